/*
 * Checks how account groups are added, updated, renamed, listed and deleted through
 * AccountGroupStore, against the fixture's database. Calls are judged by the ActionResult they
 * return and then by rows read back with plain SQL, so a refusal that still wrote something would
 * be noticed. An empty first argument of save adds a group, while a name there picks the group to
 * replace. New groups run from a table of cases on a database without user groups. The update,
 * rename and delete tests build on rows stored earlier in the same test, so the order of their
 * steps matters.
 */
#include "AccountsFixture.h"

#include "accounts/AccountGroupStore.h"

namespace {

class AccountGroupStoreTest : public AccountsFixture
{
protected:
    // Built-in groups carry main '1' and are left out, so a database nobody has added to gives an
    // empty list. A row comes back as its columns joined by '|', for example Traders|T|Yes||0, and
    // rowid keeps the order in which the groups were added.
    QStringList userGroups()
    {
        return rows(QStringLiteral("SELECT * FROM AccGroup WHERE main <> '1' ORDER BY rowid"));
    }

    // Built from db() in a member initialiser, so the fixture base must have the database ready
    // once it is constructed, before any SetUp runs.
    AccountGroupStore m_store{db()};
};

// An empty stored list also means that the save must be refused, because the test derives the
// expected done flag from its size.
struct SaveCase
{
    const char *label;
    AccountGroup group;
    const char *message;
    const char *focus;
    QStringList stored; // the user groups afterwards
};

// GoogleTest prints a parameter through this operator, so a failed case is named by its label and
// not by the raw bytes of the struct.
std::ostream &operator<<(std::ostream &out, const SaveCase &c)
{
    return out << c.label;
}

class NewGroupTest : public AccountGroupStoreTest, public ::testing::WithParamInterface<SaveCase>
{
};

// Blanks around the values are dropped before they are stored: " Traders " and " T " come back as
// Traders|T. A name or parent made of blanks therefore counts as empty. The clash with a built-in
// name ignores letter case, so cash-IN-hand is refused because Cash-in-hand exists.
const SaveCase kNewGroups[] = {
    {"primary", {" Traders ", " T ", "Yes", ""}, "Account Group Saved!", "",
     {"Traders|T|Yes||0"}},
    {"under a parent", {"Retail", "", "No", " Sundry Debtors "}, "Account Group Saved!", "",
     {"Retail||No|Sundry Debtors|0"}},
    {"apostrophe kept", {"Dealer's", "", "Yes", ""}, "Account Group Saved!", "",
     {"Dealer's||Yes||0"}},
    {"only an exact No asks for a parent", {"Agents", "", "no", ""}, "Account Group Saved!", "",
     {"Agents||no||0"}},
    {"empty name", {"", "", "Yes", ""}, "please Enter Group Name!", "txtgName", {}},
    {"name of blanks", {"   ", "", "Yes", ""}, "please Enter Group Name!", "txtgName", {}},
    {"no parent", {"Retail", "", "No", ""}, "Please Select Under Group!", "cmbUnder", {}},
    {"parent of blanks", {"Retail", "", "No", "   "}, "Please Select Under Group!", "cmbUnder",
     {}},
    {"name of a built-in group", {"cash-IN-hand", "", "Yes", ""},
     "Group already exist with this name", "txtgName", {}},
};

} // namespace

TEST_P(NewGroupTest, SavesOrRefuses)
{
    const SaveCase &c = GetParam();
    const ActionResult result = m_store.save({}, c.group);
    // No user group exists before the save, so one row afterwards can only come from it and means
    // done, and none means refused.
    EXPECT_EQ(result.done, c.stored.size() > 0);
    EXPECT_EQ(result.message(), QString::fromUtf8(c.message));
    EXPECT_EQ(result.focus, QString::fromUtf8(c.focus));
    EXPECT_EQ(userGroups(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(AccountGroupStore, NewGroupTest, ::testing::ValuesIn(kNewGroups));

TEST_F(AccountGroupStoreTest, TheBuiltInGroupsAreListedByName)
{
    const Rows groups = m_store.groups();
    // Fatal on purpose, since first() and at(31) below would read outside a shorter list.
    ASSERT_EQ(groups.size(), 32);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AccGroup WHERE main = '1'")),
              QStringList{"32"});
    EXPECT_EQ(groups.first().text(0), QStringLiteral("Bank Accounts"));
    EXPECT_EQ(groups.at(31).text(0), QStringLiteral("Unsecured Loans"));
}

TEST_F(AccountGroupStoreTest, AnUpdateReplacesThePickedGroup)
{
    ASSERT_TRUE(m_store.save({}, {"Retail", "", "Yes", ""}).done);
    ASSERT_TRUE(m_store.save({}, {"Agents", "", "Yes", ""}).done);

    // A new name renames the picked group; no second group appears.
    ActionResult result =
        m_store.save(QStringLiteral("Retail"), {"Retail Buyers", "RB", "No", "Sundry Debtors"});
    EXPECT_TRUE(result.done);
    EXPECT_EQ(result.message(), QStringLiteral("Account Group Updated!"));
    EXPECT_EQ(userGroups(),
              (QStringList{"Retail Buyers|RB|No|Sundry Debtors|0", "Agents||Yes||0"}));

    // A change of letter case only keeps the one group.
    EXPECT_TRUE(m_store.save(QStringLiteral("Agents"), {"AGENTS", "", "Yes", ""}).done);
    // The clash check must not count the picked group as its own rival, or this change from Agents
    // to AGENTS would be refused.
    EXPECT_EQ(userGroups(),
              (QStringList{"Retail Buyers|RB|No|Sundry Debtors|0", "AGENTS||Yes||0"}));

    // The name of another group is refused, and so is a built-in group.
    result = m_store.save(QStringLiteral("Agents"), {"Retail Buyers", "", "Yes", ""});
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message(), QStringLiteral("Group already exist with this name"));
    result = m_store.save(QStringLiteral("Cash-in-hand"), {"Cash-in-hand", "Cash", "No",
                                                          "Current Assets"});
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message(), QStringLiteral("Sorry You Can't Change Cash-in-hand. "));
    EXPECT_EQ(result.kind, MessageKind::Critical);
    EXPECT_EQ(userGroups(),
              (QStringList{"Retail Buyers|RB|No|Sundry Debtors|0", "AGENTS||Yes||0"}));
    // userGroups() leaves out built-in rows, so this one is read by itself to show that the "Cash"
    // of the refused save did not reach it.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM AccGroup WHERE MainGroup = 'Cash-in-hand'")),
              QStringList{"Cash-in-hand||No|Current Assets|1"});
}

TEST_F(AccountGroupStoreTest, ARenamedGroupKeepsItsAccountsAndItsSubgroups)
{
    ASSERT_TRUE(m_store.save({}, {"Retail", "", "No", "Sundry Debtors"}).done);
    // The subgroup names its parent as retail and the account below names its group as RETAIL. The
    // rename has to find both whatever their letter case, or they would keep a group name that is
    // gone.
    ASSERT_TRUE(m_store.save({}, {"Walk-in", "", "No", "retail"}).done);
    exec(QStringLiteral("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('Shah', 'RETAIL'), "
                        "('Mehta', 'Sundry Debtors')"));

    ASSERT_TRUE(m_store.save(QStringLiteral("Retail"), {"Retailers", "", "No", "Sundry Debtors"})
                    .done);
    // Mehta belongs to another group, and his unchanged row shows that the rename touches no
    // accounts but those of Retail.
    EXPECT_EQ(rows(QStringLiteral("SELECT Name, GroupName FROM LedgerGroup ORDER BY rowid")),
              (QStringList{"Shah|Retailers", "Mehta|Sundry Debtors"}));
    EXPECT_EQ(userGroups(), (QStringList{"Retailers||No|Sundry Debtors|0",
                                         "Walk-in||No|Retailers|0"}));
    // The group still has its account, so it is still kept from a delete.
    EXPECT_FALSE(m_store.remove(QStringLiteral("Retailers")).done);
}

TEST_F(AccountGroupStoreTest, OnlyAnUnusedGroupOfTheUsersOwnIsDeleted)
{
    ASSERT_TRUE(m_store.save({}, {"Retail", "", "Yes", ""}).done);
    ASSERT_TRUE(m_store.save({}, {"Agents", "", "Yes", ""}).done);
    // The lower-case agents must still count as a use of the group Agents.
    exec(QStringLiteral("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('Shah', 'agents')"));

    struct
    {
        const char *typed;
        bool done;
        const char *message;
    } cases[] = {
        {"Cash-in-hand", false, "Sorry You Can't Delete Cash-in-hand. "},
        {"", false, "please Enter Group Name!"},
        {"Nothing", false, "Group not found!"},
        {"Agents", false,
         "Sorry! Some ledger accounts belong to this group, hence it can't be deleted."},
        {" retail ", true, "Group Deleted!"},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        // The check must change nothing. If it deleted " retail " itself, the remove that follows
        // would answer "Group not found!" and not "Group Deleted!".
        EXPECT_EQ(m_store.checkDelete(typed).done, c.done) << c.typed;
        const ActionResult result = m_store.remove(typed);
        EXPECT_EQ(result.done, c.done) << c.typed;
        EXPECT_EQ(result.message(), QString::fromUtf8(c.message)) << c.typed;
    }
    EXPECT_EQ(m_store.remove(QStringLiteral("Cash-in-hand")).kind, MessageKind::Critical);
    // Retail went with the last case, and Agents stays because of Shah's account.
    EXPECT_EQ(userGroups(), QStringList{"Agents||Yes||0"});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AccGroup WHERE main = '1'")),
              QStringList{"32"});
}
