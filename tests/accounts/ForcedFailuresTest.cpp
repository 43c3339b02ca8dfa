/*
 * Forces saves, renames and deletes of accounts, groups, suppliers and companies to fail at three
 * points: when the transaction begins, at the last statement, and at a read in between. Each test
 * first stores the records its cases work on, then hands a table of cases to expectNothingWritten
 * together with a function that sets up the failure, runs the save and removes the failure again.
 * That function compares the contents of the tables before and after, so a save that is only
 * partly undone shows up as a difference.
 */
#include "AccountsFixture.h"

#include "accounts/AccountGroupStore.h"
#include "accounts/AddressBook.h"
#include "accounts/LedgerAccounts.h"
#include "accounts/PartyAddresses.h"
#include "accounts/SupplierMaster.h"
#include "core/References.h"
#include "support/LockedAtBegin.h"
#include "support/RefusedReads.h"

#include <functional>

namespace {

// A save, a rename or a delete, and where its failure is forced: the table
// whose reads are refused, or when a trigger raises.
struct ForcedCase
{
    const char *label;
    std::function<ActionResult()> save;
    // Holds a table name for refused reads, or the timing, table and condition of a trigger. It
    // stays empty where the failure is the same for all cases, as with the locked database.
    QString on = {};
};

class ForcedFailuresTest : public AccountsFixture
{
protected:
    // Every row of every table the saves below write, and of every table
    // that names an account or a group.
    QStringList everything()
    {
        QStringList tables{"LedgerGroup", "ShipToAddresses", "AddressBook", "AccGroup",
                           "SupplierInfo"};
        for (Schema::Ref kind : {Schema::Ref::Account, Schema::Ref::Group}) {
            for (const References::Place &place : References().places(kind)) {
                // Several columns of one table can name an account or a group, so a table already
                // in the list is not added again.
                if (!tables.contains(place.table))
                    tables << place.table;
            }
        }
        QStringList all;
        // Each table's name goes in front of its rows, so a row that moved from one table to
        // another also counts as a change. The fixed order by rowid lets two snapshots be compared
        // as plain lists.
        for (const QString &table : tables)
            all << table << rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid")
                                     .arg(Schema::quoteName(table)));
        return all;
    }

    // Each case, run by `forced` with its failure, fails, says `reason` and
    // leaves every table as it was.
    void expectNothingWritten(const std::vector<ForcedCase> &cases, const char *reason,
                              const std::function<ActionResult(const ForcedCase &)> &forced)
    {
        for (const ForcedCase &c : cases) {
            SCOPED_TRACE(c.label);
            const QStringList before = everything();
            // The failure must be lifted by the time this returns, because the tables it may have
            // blocked are read again below.
            const ActionResult result = forced(c);
            EXPECT_FALSE(result.done);
            EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed);
            EXPECT_EQ(result.kind, MessageKind::Critical);
            EXPECT_TRUE(result.message().contains(QLatin1String(reason)))
                << result.message().toStdString();
            EXPECT_EQ(everything(), before);
            // A transaction left open would carry over into the next case and could hide or undo
            // what that case does.
            EXPECT_FALSE(db().inTransaction());
        }
    }

    // The stores are members, so they are created after the fixture's own constructor has run and
    // db() can be used.
    LedgerAccounts m_accounts{db()};
    AccountGroupStore m_groups{db()};
    AddressBook m_book{db()};
    SupplierMaster m_suppliers{db()};
};

LedgerAccount account(const char *name)
{
    LedgerAccount a;
    a.name = QString::fromLatin1(name);
    a.group = QStringLiteral("Doctor");
    a.city = QStringLiteral("Pune");
    a.address = QStringLiteral("X");
    return a;
}

// A company with only the name varying; the positions are name, city, state, address and, at 8,
// the contact person.
QStringList company(const char *name)
{
    QStringList values(25);
    values[0] = QString::fromLatin1(name);
    values[1] = QStringLiteral("Pune");
    values[2] = QStringLiteral("MH");
    values[3] = QStringLiteral("X");
    values[8] = QStringLiteral("Ravi");
    return values;
}

SupplierFields supplier(const char *name)
{
    return {QString::fromLatin1(name), "", "", "", "1 Main Road", "", "0", "0"};
}

} // namespace

// A save whose transaction cannot begin writes nothing and says why, even
// when the writes after it would have gone through one by one.
TEST_F(ForcedFailuresTest, ASaveThatCannotBeginWritesNothing)
{
    Database &database = db();
    // These records are stored before anything is locked: the rename and delete cases need
    // something that exists, or they could fail for a reason of their own.
    ASSERT_TRUE(m_accounts.add(account("Dr A")).done);
    ASSERT_TRUE(m_groups.save({}, {"Retail", "", "Yes", ""}).done);
    ASSERT_TRUE(m_suppliers.save(supplier("Ravi Traders"), true, {}).done);
    exec(QStringLiteral("INSERT INTO Payment (ChequeNo, Supplier) VALUES (1, 'Dr A')"));

    expectNothingWritten(
        {
            {"new account", [&] { return m_accounts.add(account("Dr B")); }},
            {"renamed account", [&] { return m_accounts.change("Dr A", account("Dr C")); }},
            {"deleted account", [&] { return m_accounts.remove("Dr A"); }},
            {"new group", [&] { return m_groups.save({}, {"Agents", "", "Yes", ""}); }},
            {"renamed group",
             [&] { return m_groups.save("Retail", {"Retailers", "", "Yes", ""}); }},
            {"deleted group", [&] { return m_groups.remove("Retail"); }},
            {"new supplier", [&] { return m_suppliers.save(supplier("Anand"), true, {}); }},
            {"changed supplier",
             [&] { return m_suppliers.save(supplier("Anand"), false, "Ravi Traders"); }},
            {"new company", [&] { return m_book.save(company("Beta"), {}); }},
            {"renamed company", [&] { return m_book.save(company("Gamma"), "Dr A"); }},
            {"ship-to address",
             [&] { return PartyAddresses(database).save("Dr A", {"Goa", "Y", "", ""}); }},
        },
        "database is locked", [&](const ForcedCase &c) {
            // The lock lasts until this function returns. The save's result is taken while it is
            // held, and the tables can be read again afterwards.
            LockedAtBegin locked(m_database, database);
            return c.save();
        });
}

// The last statement of a save fails (a trigger raises on the last table it
// writes): every statement before it is undone.
TEST_F(ForcedFailuresTest, ASaveWhoseLastStatementFailsWritesNothing)
{
    // SQLite fires a trigger once for each row a statement touches, so an update or delete that
    // finds no row would pass its trigger by. The records below give each of those cases a row to
    // reach.
    ASSERT_TRUE(m_accounts.add(account("Dr A")).done);
    // Deleting gets an account of its own, because Dr A is put to use in other rows further down.
    ASSERT_TRUE(m_accounts.add(account("Dr E")).done);
    ASSERT_TRUE(m_groups.save({}, {"Retail", "", "Yes", ""}).done);
    // The subgroup Walk-in and, below, the account Dr A both name Retail, so renaming it has other
    // rows to rewrite. Agents is used by nothing, so its deletion is not turned down before it
    // reaches the DELETE.
    ASSERT_TRUE(m_groups.save({}, {"Walk-in", "", "No", "Retail"}).done);
    ASSERT_TRUE(m_groups.save({}, {"Agents", "", "Yes", ""}).done);
    ASSERT_TRUE(m_suppliers.save(supplier("Ravi Traders"), true, {}).done);
    exec(QStringLiteral("UPDATE LedgerGroup SET GroupName = 'Retail' WHERE Name = 'Dr A'"));
    // A rename writes the last column the schema marks last: its trigger
    // refuses a row there that still has the old name.
    const References::Place lastAccount = References().places(Schema::Ref::Account).back();
    const References::Place lastGroup = References().places(Schema::Ref::Group).back();
    // Without a row holding 'Dr A' in this column, the rename would have nothing to update there
    // and the trigger would not fire.
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ('Dr A')")
             .arg(Schema::quoteName(lastAccount.table), Schema::quoteName(lastAccount.column)));
    // Gives the part of the trigger that differs between cases. For Retail it reads BEFORE UPDATE
    // ON the table WHEN OLD.column = 'Retail', so updates of other rows there go through.
    const auto renamedFrom = [](const References::Place &place, const char *name) {
        return QStringLiteral("BEFORE UPDATE ON %1 WHEN OLD.%2 = '%3'")
            .arg(Schema::quoteName(place.table), Schema::quoteName(place.column),
                 QLatin1String(name));
    };

    // Each trigger sits on the table its save writes last: a new account ends in AddressBook and a
    // deleted one in ShipToAddresses. A renamed company is caught by an insert, not an update, as
    // its row is written anew.
    expectNothingWritten(
        {
            {"new account", [&] { return m_accounts.add(account("Dr B")); },
             "BEFORE INSERT ON AddressBook"},
            {"renamed account", [&] { return m_accounts.change("Dr A", account("Dr C")); },
             renamedFrom(lastAccount, "Dr A")},
            {"deleted account", [&] { return m_accounts.remove("Dr E"); },
             "BEFORE DELETE ON ShipToAddresses"},
            {"new group", [&] { return m_groups.save({}, {"Brokers", "", "Yes", ""}); },
             "BEFORE INSERT ON AccGroup"},
            {"renamed group",
             [&] { return m_groups.save("Retail", {"Retailers", "", "Yes", ""}); },
             renamedFrom(lastGroup, "Retail")},
            {"deleted group", [&] { return m_groups.remove("Agents"); },
             "BEFORE DELETE ON AccGroup"},
            {"new supplier", [&] { return m_suppliers.save(supplier("Anand"), true, {}); },
             "BEFORE INSERT ON SupplierInfo"},
            {"changed supplier",
             [&] { return m_suppliers.save(supplier("Anand"), false, "Ravi Traders"); },
             "BEFORE UPDATE ON SupplierInfo"},
            {"renamed company", [&] { return m_book.save(company("Gamma"), "Dr A"); },
             "BEFORE INSERT ON AddressBook"},
        },
        "last step refused", [&](const ForcedCase &c) {
            // RAISE(ABORT) undoes only the statement that fired the trigger and leaves the
            // transaction open. The earlier statements are therefore undone only if the save rolls
            // back itself, which is what this test proves.
            exec(QStringLiteral("CREATE TRIGGER failLast %1 "
                                "BEGIN SELECT RAISE(ABORT, 'last step refused'); END")
                     .arg(c.on));
            const ActionResult result = c.save();
            // The trigger has to go before the next case, which creates one of the same name.
            exec(QStringLiteral("DROP TRIGGER failLast"));
            return result;
        });
}

// A read that fails inside a save is a failure: never "the name is free"
// nor "no account belongs to the group", which would write a second
// account, group, supplier or company of one name, or delete a group in use.
TEST_F(ForcedFailuresTest, AReadThatFailsInASaveWritesNothing)
{
    // Most cases save a name that is already stored here. If the refused read were taken for "not
    // found", the save would go on and write a duplicate.
    ASSERT_TRUE(m_accounts.add(account("Dr A")).done);
    ASSERT_TRUE(m_groups.save({}, {"Retail", "", "Yes", ""}).done);
    ASSERT_TRUE(m_suppliers.save(supplier("Ravi Traders"), true, {}).done);
    ASSERT_TRUE(m_book.save(company("Beta"), {}).done);
    // With Dr A in it, Retail is in use, so deleting it when its accounts cannot be read would
    // leave the account without its group.
    exec(QStringLiteral("UPDATE LedgerGroup SET GroupName = 'Retail' WHERE Name = 'Dr A'"));

    // The name Dr B is free and LedgerGroup can be read in its case, so that save gets past the
    // check of the name and fails only at the address book.
    expectNothingWritten(
        {
            {"account's name", [&] { return m_accounts.add(account("Dr A")); }, "LedgerGroup"},
            {"account's new name", [&] { return m_accounts.change("Dr A", account("Dr C")); },
             "LedgerGroup"},
            {"account's address-book entry", [&] { return m_accounts.add(account("Dr B")); },
             "AddressBook"},
            {"group's name", [&] { return m_groups.save({}, {"Retail", "", "Yes", ""}); },
             "AccGroup"},
            {"group's accounts", [&] { return m_groups.remove("Retail"); }, "LedgerGroup"},
            {"supplier's name",
             [&] { return m_suppliers.save(supplier("Ravi Traders"), true, {}); },
             "SupplierInfo"},
            {"company's name", [&] { return m_book.save(company("Beta"), {}); }, "AddressBook"},
        },
        "prohibited", [&](const ForcedCase &c) {
            // Reads are refused until the save has returned its result, and allowed again before
            // the tables are compared.
            RefusedReads refused(db(), c.on.toLatin1().constData());
            return c.save();
        });

    // A plain lookup outside a save keeps the same rule: Dr A exists, so a refused read must come
    // back as a failure with its reason, not as an account that was not found.
    RefusedReads refused(db(), "LedgerGroup");
    const auto found = m_accounts.find(QStringLiteral("Dr A"));
    EXPECT_FALSE(found.ok());
    EXPECT_TRUE(found.message().contains(QLatin1String("prohibited")))
        << found.message().toStdString();
}
