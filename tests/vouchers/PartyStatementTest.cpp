/*
 * Checks a supplier's running statement, from stored documents to the lines shown. The tests save
 * purchases and payments, call rebuild for one party, then compare two results: the figures it
 * returns and the lines it leaves in a scratch table, read back through linesQuery. That table
 * holds one statement at a time, so a rebuild replaces the last one, unless the party is blank or
 * the rebuild fails.
 */
#include "VouchersFixture.h"

#include "vouchers/PartyStatement.h"
#include "vouchers/VoucherStore.h"

namespace {

class PartyStatementTest : public VouchersFixture
{
protected:
    void pay(const QString &number, const QDate &date, const QString &amount)
    {
        VoucherStore payments(db(), VoucherPolicy::payment(), QStringLiteral("WHOLESALE"));
        // A fatal assertion leaves only this helper; after a failed save the test itself runs on
        // to its own checks.
        ASSERT_TRUE(payments.save({number, date, "Zen", typed(amount), "Cash", copied(amount), ""}).done);
    }
    QStringList lines() { return rows(PartyStatement::linesQuery()); }
};

} // namespace

TEST_F(PartyStatementTest, RunsTheBalanceThroughPurchasesAndPayments)
{
    purchase(QStringLiteral("Zen"), QDate(2026, 3, 1), QStringLiteral("INV-7"), 5000, 41);
    pay(QStringLiteral("100000"), march5(), QStringLiteral("1500"));

    PartyStatement statement(db());
    // The name comes with spaces around it and must still find Zen's documents.
    Loaded<StatementFigures> figures = statement.rebuild(QStringLiteral(" Zen "));
    ASSERT_TRUE(figures.ok()) << figures.message().toStdString();
    EXPECT_EQ(figures->group, "Sundry Creditors");
    EXPECT_EQ(figures->opening, "0");
    EXPECT_EQ(figures->debit, 5000);
    EXPECT_EQ(figures->credit, 1500);
    // 0 opening + 5000 purchased - 1500 paid leaves 3500 owed, which shows as "Dr".
    EXPECT_EQ(figures->closing, 3500);
    EXPECT_EQ(figures->side, "Dr");
    EXPECT_EQ(lines(), QStringList({"|Opening Balance| | |0 ||0",
                                    "01-Mar-2026|PURCHASE| |INV-7 |5000 |0 |5000",
                                    "05-Mar-2026|PAYMENT| |100000 |0 |1500 |3500"}));

    // Paid off: nothing is owed, which shows as "Cr".
    pay(QStringLiteral("100001"), QDate(2026, 3, 9), QStringLiteral("3500"));
    figures = statement.rebuild(QStringLiteral("Zen"));
    ASSERT_TRUE(figures.ok());
    EXPECT_EQ(figures->closing, 0);
    EXPECT_EQ(figures->side, "Cr");
    // The opening line, one purchase and two payments.
    EXPECT_EQ(figures->lines, 4);
    expectBooksBalance(db());
}

TEST_F(PartyStatementTest, AnOpeningBalanceAloneIsOneLine)
{
    // Owed 2000 from before: a credit opening in his account, which his
    // statement shows as owed.
    account(QStringLiteral("Om Pharma"), QStringLiteral("Supplier"), -2000);
    // Another party's statement stood in the scratch table before.
    purchase(QStringLiteral("Zen"), march5(), QStringLiteral("1"), 10, 1);
    PartyStatement statement(db());
    ASSERT_TRUE(statement.rebuild(QStringLiteral("Zen")).ok());

    const Loaded<StatementFigures> figures = statement.rebuild(QStringLiteral("Om Pharma"));
    ASSERT_TRUE(figures.ok());
    EXPECT_EQ(lines(), QStringList{"|Opening Balance| | |2000 ||2000"});
    // An opening of -2000 in the account turns to 2000 here and counts into the debit total, with
    // no document behind it.
    EXPECT_EQ(figures->debit, 2000);
    EXPECT_EQ(figures->credit, 0);
    EXPECT_EQ(figures->closing, 2000);
    EXPECT_EQ(figures->side, "Dr");

    // A blank party leaves the last statement standing.
    const Loaded<StatementFigures> blank = statement.rebuild(QStringLiteral("  "));
    ASSERT_TRUE(blank.ok());
    EXPECT_EQ(blank->lines, 0);
    EXPECT_EQ(lines().size(), 1);
}

TEST_F(PartyStatementTest, AFailedRebuildKeepsTheLastStatement)
{
    purchase(QStringLiteral("Zen"), march5(), QStringLiteral("INV-1"), 700, 1);
    PartyStatement statement(db());
    ASSERT_TRUE(statement.rebuild(QStringLiteral("Zen")).ok());
    const QStringList before = lines();
    // Only the purchase line is refused, so the rebuild fails while writing; the old lines must
    // still stand whole and no transaction may stay open.
    exec(QStringLiteral("CREATE TRIGGER refuseLines BEFORE INSERT ON Ledger"
                        " WHEN NEW.Particulars = 'PURCHASE' BEGIN SELECT RAISE(ABORT, 'no room'); END"));
    const Loaded<StatementFigures> failed = statement.rebuild(QStringLiteral("Zen"));
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.message().contains("no room"));
    EXPECT_EQ(lines(), before);
    EXPECT_FALSE(db().inTransaction());
}
