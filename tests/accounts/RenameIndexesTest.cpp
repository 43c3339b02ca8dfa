/*
 * Renames a ledger account and an account group while a StatementTrace collects the SQL, then
 * lists the writes among it that use no index. The record is stored before the trace begins, so
 * only the rename is judged.
 */
#include "AccountsFixture.h"

#include "accounts/AccountGroupStore.h"
#include "accounts/LedgerAccounts.h"
#include "support/IndexedWrites.h"

// A new name is carried into every row that holds the old one; over years of
// bills each of those writes must find its rows through an index.
class RenameIndexesTest : public AccountsFixture
{
};

TEST_F(RenameIndexesTest, ALedgerRenameSearchesEveryTableItChanges)
{
    LedgerAccounts accounts(db());
    LedgerAccount doctor;
    doctor.name = QStringLiteral("Dr A");
    doctor.group = QStringLiteral("Doctor");
    doctor.city = QStringLiteral("Pune");
    doctor.address = QStringLiteral("X");
    ASSERT_TRUE(accounts.add(doctor).done);

    LedgerAccount renamed = doctor;
    renamed.name = QStringLiteral("Dr B");
    QStringList ran;
    {
        // The block ends the trace before the checks, and ran keeps the statements for them.
        StatementTrace trace(db());
        ASSERT_TRUE(accounts.change(QStringLiteral("Dr A"), renamed).done);
        ran = trace.statements();
    }
    // A rename that wrote nothing would also leave the list below empty, so a least number of
    // UPDATEs is asked for first.
    EXPECT_GE(ran.filter(QStringLiteral("UPDATE")).size(), 10);
    EXPECT_EQ(writesWithoutIndex(db(), ran), QStringList());
}

TEST_F(RenameIndexesTest, AGroupRenameSearchesEveryTableItChanges)
{
    AccountGroupStore groups(db());
    ASSERT_TRUE(groups.save({}, {"Retail", "", "No", "Sundry Debtors"}).done);
    QStringList ran;
    {
        StatementTrace trace(db());
        ASSERT_TRUE(groups.save(QStringLiteral("Retail"), {"Retailers", "", "No", "Sundry Debtors"})
                        .done);
        ran = trace.statements();
    }
    EXPECT_GE(ran.filter(QStringLiteral("UPDATE")).size(), 3);
    EXPECT_EQ(writesWithoutIndex(db(), ran), QStringList());
}
