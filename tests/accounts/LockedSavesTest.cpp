/*
 * Runs each kind of accounts save while its transaction cannot begin and checks that it fails with
 * the database's own reason and writes nothing. The cases share one set of rows and one loop:
 * snapshot, save under the lock, release, compare. As every save is expected to fail, each case
 * finds the rows the first one found.
 */
#include "AccountsFixture.h"

#include "accounts/AccountGroupStore.h"
#include "accounts/AddressBook.h"
#include "accounts/LedgerAccounts.h"
#include "accounts/PartyAddresses.h"
#include "support/LockedAtBegin.h"

#include <functional>

namespace {

// What the saves below write.
const char *const kContents[] = {
    "SELECT Name, GroupName, City FROM LedgerGroup", "SELECT CName, City FROM ShipToAddresses",
    "SELECT companyname, city FROM AddressBook", "SELECT * FROM AccGroup WHERE main = '0'",
    "SELECT Supplier FROM Payment"};

class LockedSavesTest : public AccountsFixture
{
protected:
    QStringList everything()
    {
        QStringList all;
        // The order is appended here, so a query in kContents must not bring an ORDER BY of its
        // own.
        for (const char *query : kContents)
            all << rows(QLatin1String(query) + QStringLiteral(" ORDER BY rowid"));
        return all;
    }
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

QStringList company(const char *name)
{
    // The entries not set here stay null strings; the list has its full length because the values
    // go by position.
    QStringList values(25);
    values[0] = QString::fromLatin1(name);
    values[1] = QStringLiteral("Pune");
    values[2] = QStringLiteral("MH");
    values[3] = QStringLiteral("X");
    values[8] = QStringLiteral("Ravi");
    return values;
}

} // namespace

// A save whose transaction cannot begin writes nothing and says why, even
// when the writes after it would have gone through one by one.
TEST_F(LockedSavesTest, ASaveThatCannotBeginWritesNothing)
{
    Database &database = db();
    ASSERT_TRUE(LedgerAccounts(database).add(account("Dr A")).done);
    ASSERT_TRUE(AccountGroupStore(database).save({}, {"Retail", "", "Yes", ""}).done);
    // Gives the rename a row to update outside the account's own tables, so a cascade that ran
    // without its transaction would show in the snapshot.
    exec(QStringLiteral("INSERT INTO Payment (ChequeNo, Supplier) VALUES (1, 'Dr A')"));

    const struct
    {
        const char *label;
        std::function<ActionResult()> save;
    } cases[] = {
        {"new account", [&] { return LedgerAccounts(database).add(account("Dr B")); }},
        {"renamed account",
         [&] { return LedgerAccounts(database).change("Dr A", account("Dr C")); }},
        {"deleted account", [&] { return LedgerAccounts(database).remove("Dr A"); }},
        {"new group",
         [&] { return AccountGroupStore(database).save({}, {"Agents", "", "Yes", ""}); }},
        {"renamed group",
         [&] { return AccountGroupStore(database).save("Retail", {"Retailers", "", "Yes", ""}); }},
        {"deleted group", [&] { return AccountGroupStore(database).remove("Retail"); }},
        {"new company", [&] { return AddressBook(database).save(company("Beta"), {}); }},
        {"renamed company", [&] { return AddressBook(database).save(company("Gamma"), "Dr A"); }},
        {"ship-to address",
         [&] { return PartyAddresses(database).save("Dr A", {"Goa", "Y", "", ""}); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QStringList before = everything();
        ActionResult result;
        {
            // The inner block ends the lock's life before the checks, so everything() reads and
            // the next case starts without it. The result is declared outside to outlive the
            // block.
            LockedAtBegin locked(m_database, database);
            result = c.save();
        }
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed);
        EXPECT_TRUE(result.message().contains(QStringLiteral("database is locked")))
            << result.message().toStdString();
        EXPECT_EQ(everything(), before);
        // A failed begin must not leave the connection marked as being in a transaction, which
        // would carry over into the next case.
        EXPECT_FALSE(database.inTransaction());
    }
}
