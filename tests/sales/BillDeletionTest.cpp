/*
 * Checks that deleting a sales bill removes its lines, slip, header and postings and returns its
 * stock, or else changes nothing. The fixture builds two posted bills for one client, slips 7 and
 * 8, and the tests delete slip 7 and compare the remaining rows and both stock figures. A bill
 * with returns is refused, a database failure undoes the whole deletion, and the parameterized
 * test shows how the bill type decides the quantity given back.
 */
#include "SalesFixture.h"

#include "core/Postings.h"
#include "sales/BillDeletion.h"
#include "sales/SaleReturnPair.h"
#include "support/BooksCheck.h"

namespace {

class BillDeletionTest : public SalesFixture, public ::testing::Test
{
protected:
    BillDeletionTest()
    {
        addParacetamol();
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('DR RAO', 'Sundry Debtors'),"
             " ('Sale Accounts', 'Sales Accounts')");
        // Slip 7: a line of 15 at unit "10", which took 1.5 of stock.
        addSlip(7, "DR RAO");
        // The rate of 35 is for a pack of 10, so 15 pieces cost 15 / 10 * 35 = 52.5.
        exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity, Rate, Total,"
             " BatchNo) VALUES (7, 'TAB', 'P500', '10', 15, 35, 52.5, 'B1')");
        // The line was inserted directly, so its stock has to be taken by hand: 20 - 15 / 10 =
        // 18.5, in the batch and the item alike.
        exec("UPDATE LocationItem SET Quantity = 18.5");
        exec("UPDATE ItemInfo SET Quantity = 18.5");
        addBill(7, "RETAIL", "R/7");
        // Another bill of the client stays.
        addSlip(8, "DR RAO");
        addBill(8, "RETAIL", "R/8");
        post("R/7");
        post("R/8");
    }

    // ASSERT_TRUE needs a void function, so it can stand here but not in the constructor itself.
    void post(const QString &billNo)
    {
        Save save(db(), QStringLiteral("posting"));
        // Writes two ledger rows of 52.5, one for the client and one for the sales account, which
        // is why a whole bill shows "posting" twice below.
        ASSERT_TRUE(Postings::replacePair(save, {"Sale", "RETAIL", billNo}, QDate(2026, 12, 1),
                                          {"Sundry Debtors", "DR RAO"},
                                          {"Sales Accounts", "Sale Accounts"}, 52.5));
        ASSERT_TRUE(save.commit().done);
        // The header as the save that posted it left it.
        exec("UPDATE Sales SET Party = 'DR RAO', NetAmount = 52.5 WHERE BillNo = ?", {billNo});
    }

    QStringList rowsOfSlip7()
    {
        // UNION ALL keeps equal rows; a plain UNION would merge the two postings into one and hide
        // a half-deleted pair.
        return rows("SELECT 'line' FROM SaleItems WHERE IssueSlipNo = 7"
                    " UNION ALL SELECT 'slip' FROM IssueSlips WHERE IssueSlipNo = 7"
                    " UNION ALL SELECT 'bill' FROM Sales WHERE IssueSlipNo = 7"
                    " UNION ALL SELECT 'posting' FROM AccountLedger WHERE BillNo = 'R/7'");
    }
    QStringList stock()
    {
        // Batch first, then item. The two figures are normally equal, so UNION ALL is needed here
        // as well.
        return rows("SELECT Quantity FROM LocationItem UNION ALL SELECT Quantity FROM ItemInfo");
    }
};

TEST_F(BillDeletionTest, DeletesTheBillGivesItsStockBackAndDropsItsPostings)
{
    const ActionResult result = BillDeletion(db()).deleteBill("DR RAO", "7");
    ASSERT_TRUE(result.done) << result.message().toStdString();
    EXPECT_EQ(result.message(), QStringLiteral("Record of  DR RAO with Issue Slip No.: 7 Deleteded !"));
    EXPECT_EQ(result.kind, MessageKind::Plain);
    EXPECT_EQ(rowsOfSlip7(), QStringList());
    EXPECT_EQ(stock(), QStringList({"20", "20"}));
    // Slip 8 belongs to the same client, so its survival shows that the deletion goes by slip and
    // bill number and not by client alone.
    EXPECT_EQ(rows("SELECT IssueSlipNo FROM Sales"), QStringList({"8"}));
    EXPECT_EQ(rows("SELECT DISTINCT BillNo FROM AccountLedger"), QStringList({"R/8"}));
    expectBooksBalance(db());
}

TEST_F(BillDeletionTest, ABillWithAReturnKeepsEveryRow)
{
    // Only the return's row and postings are added; stock is left alone, so 18.5 remains the
    // figure to expect after the refusal.
    exec("INSERT INTO Cust_Replacement (IssueSlipNo, BatchNo, ItemCode, Unit, Quantity, Total)"
         " VALUES (7, 'B1', 'P500', '10', 5, 17.5)");
    {
        Save save(db(), QStringLiteral("return"));
        ASSERT_TRUE(SaleReturnPair::post(save, 7, QDate(2026, 12, 2)));
        ASSERT_TRUE(save.commit().done);
    }
    const ActionResult result = BillDeletion(db()).deleteBill("DR RAO", "7");
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message(), QStringLiteral("This bill has returns and cannot be deleted."));
    EXPECT_EQ(rowsOfSlip7(), QStringList({"line", "slip", "bill", "posting", "posting"}));
    EXPECT_EQ(stock(), QStringList({"18.5", "18.5"}));
    expectBooksBalance(db());
}

TEST_F(BillDeletionTest, AFailureLeavesTheBillWhole)
{
    // The last statement fails: the stock given back and the lines and
    // postings deleted before it come back.
    exec("CREATE TRIGGER keepBill BEFORE DELETE ON Sales BEGIN SELECT RAISE(ABORT, 'kept'); END");
    const ActionResult result = BillDeletion(db()).deleteBill("DR RAO", "7");
    // Failed marks the database error, where the refusal above is a rule with its own message.
    EXPECT_EQ(result.outcome, ActionResult::Outcome::Failed);
    EXPECT_TRUE(result.message().contains(QStringLiteral("kept")));
    EXPECT_EQ(rowsOfSlip7(), QStringList({"line", "slip", "bill", "posting", "posting"}));
    EXPECT_EQ(stock(), QStringList({"18.5", "18.5"}));
}

// The stock a line gives back is what its window took: the retail window
// takes a line sold in a pack of 10 as a tenth per piece, the wholesale
// window takes the quantity as sold.
struct StockBackCase
{
    const char *billType;
    // Expected in both stock tables, written as the text the query returns.
    const char *stockAfter;
};

class BillDeletionStockTest : public BillDeletionTest,
                              public ::testing::WithParamInterface<StockBackCase>
{
};

TEST_P(BillDeletionStockTest, EachLineGivesBackWhatItsBillTook)
{
    const QString type = QString::fromLatin1(GetParam().billType);
    // The type is changed in the header and the ledger together, because postings are filed under
    // bill type and number and would otherwise no longer belong to this bill.
    exec("UPDATE Sales SET BillType = ? WHERE IssueSlipNo = 7", {type});
    exec("UPDATE AccountLedger SET BillType = ? WHERE BillNo = 'R/7'", {type});
    const ActionResult result = BillDeletion(db()).deleteBill("DR RAO", "7");
    ASSERT_TRUE(result.done) << result.message().toStdString();
    const QString after = QString::fromLatin1(GetParam().stockAfter);
    EXPECT_EQ(stock(), QStringList({after, after}));
    EXPECT_EQ(rowsOfSlip7(), QStringList());
    expectBooksBalance(db());
}

// All cases start from 18.5 with a line of 15. RETAIL and ESTIMATE give back 15 / 10 = 1.5 and
// reach 20; TAX gives back the full 15 and reaches 33.5.
INSTANTIATE_TEST_SUITE_P(BillTypes, BillDeletionStockTest,
                         ::testing::Values(StockBackCase{"RETAIL", "20"},
                                           StockBackCase{"ESTIMATE", "20"},
                                           StockBackCase{"TAX", "33.5"}));

} // namespace
