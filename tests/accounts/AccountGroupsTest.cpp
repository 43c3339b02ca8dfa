/*
 * Checks which ledger accounts the lists of AccountGroups offer, and the group lookup used for a
 * posting. Each case calls one list function, compares the group names and sort flag it returns,
 * and then has accountNames turn that list into account names from the database. The fixture
 * stores the same thirteen accounts for every case, so a list is judged by what it leaves out as
 * well as by what it offers.
 */
#include "AccountsFixture.h"

#include "core/AccountGroups.h"

namespace {

struct ListCase
{
    const char *label;
    // A pointer to the function and not its result, so the list is made while the test runs and
    // not when the table is set up.
    AccountGroups::AccountList (*list)();
    QStringList groups;
    bool sorted;
    // The accounts of the fixture below that the list offers, in its order
    // (for an unsorted list, in the order they were added).
    QStringList accounts;
};

// Kept in the same namespace as ListCase, which is how GoogleTest finds it when it prints a failed
// case.
std::ostream &operator<<(std::ostream &out, const ListCase &c)
{
    return out << c.label;
}

// Group names are compared in order, not as a set. In "every account" dr sen stands between Dr Rao
// and HDFC, so sorting ignores letter case; a plain byte order would put it last. The new order
// list is unsorted and gives Purchases before Creditor, as they were added.
const ListCase kLists[] = {
    {"doctors", AccountGroups::doctors, {"Doctor"}, true, {"Dr Rao", "dr sen"}},
    {"customers",
     AccountGroups::customers,
     {"Sundry Debtors", "Customer", "Sale Accounts"},
     true,
     {"Debtor", "Sales", "Walk-in"}},
    {"suppliers",
     AccountGroups::suppliers,
     {"Sundry Creditors", "Purchase Accounts", "Supplier"},
     true,
     {"Creditor", "Mills", "Purchases"}},
    {"new order suppliers",
     AccountGroups::newOrderSuppliers,
     {"Purchase Accounts", "Sundry Creditors"},
     false,
     {"Purchases", "Creditor"}},
    {"cash and bank",
     AccountGroups::cashAndBank,
     {"Bank O/D Account", "Cash-in-hand", "Bank Accounts"},
     true,
     {"Cash", "HDFC", "Overdraft"}},
    {"debtors and creditors",
     AccountGroups::debtorsAndCreditors,
     {"Sundry Creditors", "Sundry Debtors"},
     true,
     {"Creditor", "Debtor"}},
    {"parties, cash and bank",
     AccountGroups::partiesCashAndBank,
     {"Sundry Creditors", "Sundry Debtors", "Bank O/D Account", "Cash-in-hand", "Bank Accounts"},
     true,
     {"Cash", "Creditor", "Debtor", "HDFC", "Overdraft"}},
    {"every account",
     AccountGroups::everyAccount,
     {},
     true,
     {"Cash", "Creditor", "Debtor", "Dr Rao", "dr sen", "HDFC", "Mills", "Overdraft",
      "Purchases", "Rent", "Sales", "Walk-in", "Wholesaler"}},
};

class AccountListTest : public AccountsFixture, public ::testing::WithParamInterface<ListCase>
{
protected:
    // Wholesaler and Rent belong to groups that no list names, so they turn up only in the list of
    // every account. Storing dr sen under "doctor" checks that groups are matched whatever their
    // letter case.
    void SetUp() override
    {
        // One account of each kind, added out of name order; one names its
        // group in other letters, one has a group of the user's own.
        const char *accounts[][2] = {
            {"Wholesaler", "Traders"},         {"Purchases", "Purchase Accounts"},
            {"Walk-in", "Customer"},           {"Sales", "Sale Accounts"},
            {"dr sen", "doctor"},              {"Dr Rao", "Doctor"},
            {"Overdraft", "Bank O/D Account"}, {"HDFC", "Bank Accounts"},
            {"Cash", "Cash-in-hand"},          {"Creditor", "Sundry Creditors"},
            {"Debtor", "Sundry Debtors"},      {"Mills", "Supplier"},
            {"Rent", "Expenses (Indirect/Admn.)"},
        };
        for (const auto &a : accounts)
            exec(QStringLiteral("INSERT INTO LedgerGroup (Name, GroupName) VALUES (?, ?)"),
                 {QString::fromUtf8(a[0]), QString::fromUtf8(a[1])});
    }
};

} // namespace

TEST_P(AccountListTest, OffersTheAccountsOfItsGroups)
{
    const ListCase &c = GetParam();
    const AccountGroups::AccountList list = c.list();
    EXPECT_EQ(list.groups, c.groups);
    EXPECT_EQ(list.sortedByName, c.sorted);
    // Each group a list names is one the delivered database holds.
    for (const QString &group : list.groups)
        EXPECT_EQ(rows(QStringLiteral("SELECT main FROM AccGroup WHERE MainGroup = ?"), {group}),
                  QStringList{QStringLiteral("1")})
            << group.toStdString();
    // An empty group list means no restriction, not an empty result: everyAccount names no groups
    // and gets all thirteen accounts. The loop above has nothing to check for it.
    const Loaded<QStringList> names = AccountGroups::accountNames(db(), list);
    ASSERT_TRUE(names.ok()) << names.message().toStdString();
    EXPECT_EQ(*names, c.accounts);
}

INSTANTIATE_TEST_SUITE_P(AccountGroups, AccountListTest, ::testing::ValuesIn(kLists));

TEST_F(AccountsFixture, AGroupIsLookedUpForAPosting)
{
    exec(QStringLiteral("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('Cash', 'Cash-in-hand')"));
    // A failed read would become an empty string here and so fail the comparison.
    EXPECT_EQ(AccountGroups::groupOf(db(), QStringLiteral("CASH")).valueOr({}),
              QStringLiteral("Cash-in-hand"));
    // An unknown account is a successful read with an empty group, which callers can tell from a
    // read that failed.
    const Loaded<QString> nobody = AccountGroups::groupOf(db(), QStringLiteral("Nobody"));
    ASSERT_TRUE(nobody.ok());
    // Qt treats a null and an empty string as equal, so this does not tell one from the other.
    EXPECT_EQ(*nobody, QString());

    EXPECT_EQ(AccountGroups::profitAndLossGroups(),
              (QStringList{"Expenses (Direct/Mfg.)", "Income (Direct/Opr.)",
                           "Expenses (Indirect/Admn.)", "Income (Indirect)"}));
    EXPECT_EQ(AccountGroups::paymentSourceGroups(),
              (QStringList{"Cash-in-hand", "Bank Accounts"}));
    // A group is matched whatever its letter case, as in the database search above.
    EXPECT_TRUE(AccountGroups::customers().offers(QStringLiteral("sale accounts")));
    EXPECT_FALSE(AccountGroups::doctors().offers(QStringLiteral("Customer")));
}
