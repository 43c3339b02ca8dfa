#include "ShopFigures.h"
#include "support/TypedLine.h"

#include "core/Numbers.h"
#include "enquiries/StockCorrection.h"
#include "maintenance/Rebuilds.h"
#include "purchasing/Production.h"
#include "purchasing/PurchaseBillStore.h"
#include "trade/ItemSearch.h"
#include "sales/SaleBillStore.h"
#include "wholesale/SaleReturnStore.h"
#include "support/BooksCheck.h"

namespace {

// The changes that moved stock away from its batches, each on the shop of
// the generated sequence, each ending with the books check: stock equal to
// its batches per category and code, each sale pair equal to its header.
class StockCasesTest : public ::testing::Test
{
public:
    Sequence shop{1};
    const QDate today{2026, 12, 12};

    Database &db() { return shop.db(); }

    // One purchase of `quantity` of an item into a batch, saved.
    qint64 buy(const QString &category, const QString &code, const QString &batch,
               double quantity, const QDate &expiry = QDate(2027, 6, 1))
    {
        return ::buy(shop, today, category, code, batch, quantity, expiry);
    }

    // A retail bill of DR SHARMA selling each (category, batch, quantity),
    // saved.
    SaleBill sell(const std::vector<Sold> &lines) { return ::sell(shop, today, lines); }

    double stock(const QString &category, const QString &code)
    {
        return db().scalar("SELECT Quantity FROM ItemInfo WHERE Category = ? AND ItemCode = ?",
                           {category, code})
            .toDouble();
    }
    // The only line of the purchase removed, as the purchase window removes it.
    ActionResult deleteOnlyLine(qint64 purchase)
    {
        PurchaseBillStore store(db());
        const Loaded<ReopenedPurchase> opened = store.openByPurchaseId(purchase);
        EXPECT_TRUE(opened.ok() && opened->lines.size() == 1);
        PurchaseHeader header = opened->header;
        PurchaseLine line;
        EXPECT_TRUE(*store.pickLine(header, opened->lines.front(), line));
        return store.deleteLine(header, line, shop.yes);
    }
    double batch(const QString &code, const QString &batchNo)
    {
        return db().scalar("SELECT total(Quantity) FROM LocationItem WHERE ItemCode = ?"
                           " AND BatchNo = ? AND Location <> 'Works'",
                           {code, batchNo})
            .toDouble();
    }
};

TEST_F(StockCasesTest, OneUnitOfAPackOfThreeSoldThenRefreshed)
{
    buy("TAB", "X1", "T1", 10);
    sell({{"TAB", "T1", "1"}});
    EXPECT_NEAR(batch("X1", "T1"), 29.0 / 3, 1e-9);
    ASSERT_TRUE(Rebuilds::refreshStock(db()).done);
    // Exactly the batch: a third of a pack, not 9.67.
    EXPECT_NEAR(stock("TAB", "X1"), 29.0 / 3, 1e-9);
    expectBooksBalance(db());
}

TEST_F(StockCasesTest, OneCodeInTwoCategoriesRefreshedAndCorrected)
{
    buy("TAB", "X1", "T1", 10);
    buy("CAP", "X1", "C1", 4);
    shop.exec("UPDATE ItemInfo SET Quantity = 99 WHERE ItemCode = 'X1'");
    ASSERT_TRUE(Rebuilds::refreshStock(db()).done);
    EXPECT_EQ(stock("TAB", "X1"), 10);
    EXPECT_EQ(stock("CAP", "X1"), 4);
    expectBooksBalance(db());

    ASSERT_TRUE(StockCorrection(db()).apply("X1", "C1", "12").done);
    EXPECT_EQ(stock("TAB", "X1"), 10);
    EXPECT_EQ(stock("CAP", "X1"), 12);
    // A batch counted below zero counts as it stands.
    ASSERT_TRUE(StockCorrection(db()).apply("X1", "T1", "-2").done);
    EXPECT_EQ(stock("TAB", "X1"), -2);
    EXPECT_EQ(stock("CAP", "X1"), 12);
    expectBooksBalance(db());
}

TEST_F(StockCasesTest, APurchaseDeletedAfterASaleFromItsBatch)
{
    const qint64 pid = buy("TAB", "P500", "B1", 40);
    const qint64 untouched = buy("TAB", "P500", "B2", 5);
    const SaleBill bill = sell({{"TAB", "B1", "20"}});

    // Its batch sold 2 packs: taking the 40 out again would leave it at -2.
    const ActionResult refused = deleteOnlyLine(pid);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message(),
              QStringLiteral("Batch B1 has been sold from (RETAIL %1): without this line its stock"
                             " would fall below zero. The line is kept.")
                  .arg(bill.billNo));
    EXPECT_EQ(batch("P500", "B1"), 38);
    EXPECT_EQ(stock("TAB", "P500"), 43);
    expectBooksBalance(db());

    // A batch nothing went out of goes with its purchase and its postings.
    ASSERT_TRUE(deleteOnlyLine(untouched).done);
    EXPECT_EQ(stock("TAB", "P500"), 38);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM AccountLedger WHERE Type = 'Purchase'"
                          " AND BillNo = ?",
                          {untouched})
                  .toInt(),
              0);
    expectBooksBalance(db());
}

// One code in two categories: a batch that no purchase names any more would
// count under CAP, the first of them, had its count not been made under TAB.
TEST_F(StockCasesTest, APurchaseLineRemovedAfterItsBatchWasCountedUp)
{
    buy("CAP", "X1", "C1", 4);
    const qint64 pid = buy("TAB", "X1", "T1", 10);
    ASSERT_TRUE(StockCorrection(db()).apply("X1", "T1", "11").done);
    EXPECT_EQ(stock("TAB", "X1"), 11);

    // The line's 10 go back; the one the count found stays with the tablets.
    ASSERT_TRUE(deleteOnlyLine(pid).done);
    EXPECT_EQ(batch("X1", "T1"), 1);
    EXPECT_EQ(stock("TAB", "X1"), 1);
    EXPECT_EQ(stock("CAP", "X1"), 4);
    EXPECT_EQ(registerFaults(shop), QStringList());
    expectBooksBalance(db());
}

// The bill and the return that name the batch a voucher made keep it, emptied,
// when the voucher is reversed.
TEST_F(StockCasesTest, AProductionReversedAfterItsBatchWasSoldAndReturned)
{
    buy("TAB", "P500", "B1", 100);
    buy("SYP", "C20", "S1", 50);
    Production production(db());
    ASSERT_TRUE(production.save({Sequence::kWorks, "1", "OWN", "F1", 10, today}, shop.yes).done);
    const SaleBill bill = sell({{"OWN", "1", "2"}});
    SaleReturnStore returns(db());
    const Loaded<std::optional<SaleReturnBill>> sold = returns.bill(bill.issueSlip);
    const Loaded<std::vector<SoldLine>> lines = returns.soldLines(bill.issueSlip);
    ASSERT_TRUE(sold.ok() && sold->has_value() && lines.ok() && lines->size() == 1);
    SaleReturnEntry entry;
    entry.bill = **sold;
    entry.date = today;
    entry.pick(lines->front());
    entry.setQuantity(2);
    SaleReturnStore::calculate(entry);
    ASSERT_TRUE(returns.makeReturn(entry, shop.yes).done);
    EXPECT_EQ(batch("F1", "1"), 10);

    ASSERT_TRUE(production.reverse({1, "OWN", "F1"}).done);
    EXPECT_EQ(stock("OWN", "F1"), 0);
    EXPECT_EQ(shop.column("SELECT Quantity FROM LocationItem WHERE ItemCode = 'F1'"
                          " AND BatchNo = '1'"),
              QStringList{"0"});
    expectBooksBalance(db());
}

TEST_F(StockCasesTest, AProductionVoucherMadeChangedAndDeleted)
{
    buy("TAB", "P500", "B1", 100, QDate(2027, 3, 1));
    buy("TAB", "P500", "B2", 100, QDate(2027, 1, 1));
    buy("SYP", "C20", "S1", 50);
    Production production(db());
    Production::Entry entry{Sequence::kWorks, "1", "OWN", "F1", 10, today};

    // Two of paracetamol a balm come out of the batch expiring first.
    ASSERT_TRUE(production.save(entry, shop.yes).done);
    EXPECT_EQ(batch("P500", "B2"), 80);
    EXPECT_EQ(batch("P500", "B1"), 100);
    EXPECT_EQ(batch("C20", "S1"), 45);
    EXPECT_EQ(batch("F1", "1"), 10);
    EXPECT_EQ(stock("OWN", "F1"), 10);
    EXPECT_EQ(shop.column("SELECT Location FROM LocationItem WHERE ItemCode = 'F1'"
                          " AND BatchNo = '1'"),
              QStringList{"2027-01-01"});
    // The balm's batch is offered at the counter.
    EXPECT_FALSE(shop.read(ItemSearch::sql(false), ItemSearch::values("OWN BALM")).empty());
    expectBooksBalance(db());

    // More on the same voucher: past what B2 holds, on into B1.
    entry.quantity = 45;
    ASSERT_TRUE(production.save(entry, shop.yes).done);
    EXPECT_EQ(batch("P500", "B2"), 0);
    EXPECT_EQ(batch("P500", "B1"), 90);
    EXPECT_EQ(batch("C20", "S1"), 22.5);
    EXPECT_EQ(batch("F1", "1"), 55);
    expectBooksBalance(db());

    // Deleted: the materials come back, the balm's batch goes.
    ASSERT_TRUE(production.reverse({1, "OWN", "F1"}).done);
    EXPECT_EQ(stock("TAB", "P500"), 200);
    EXPECT_EQ(stock("SYP", "C20"), 50);
    EXPECT_EQ(stock("OWN", "F1"), 0);
    EXPECT_EQ(shop.column("SELECT Quantity FROM LocationItem WHERE ItemCode = 'F1'"
                          " AND Location <> 'Works'"),
              QStringList());
    expectBooksBalance(db());
}

TEST_F(StockCasesTest, ALineRemovedFromASavedBill)
{
    buy("TAB", "P500", "B1", 40);
    buy("SYP", "C20", "S1", 10);
    SaleBill bill = sell({{"TAB", "B1", "20"}, {"SYP", "S1", "3"}});
    SaleBillStore store(db());
    SaleLineEditor line = store.newLine();
    ASSERT_TRUE(store.pickLine(bill, 1, line).ok());
    ASSERT_TRUE(store.deleteLine(bill, line, shop.yes).done);
    // The pair follows the header the removal wrote.
    EXPECT_EQ(shop.column("SELECT NetAmount FROM Sales"),
              shop.column("SELECT Debit FROM AccountLedger WHERE Type = 'Sale' AND Debit > 0"));
    EXPECT_EQ(stock("SYP", "C20"), 10);
    expectBooksBalance(db());
}

} // namespace
