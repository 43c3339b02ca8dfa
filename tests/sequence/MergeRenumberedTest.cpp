#include "MergeThroughWindow.h"
#include "StockFigures.h"

#include "enquiries/StockCorrection.h"
#include "purchasing/PurchaseBillStore.h"
#include "sales/SaleBillStore.h"
#include "support/BooksCheck.h"
#include "support/TypedLine.h"
#include "trade/ItemSearch.h"
#include "trade/OrderBook.h"

#include <gtest/gtest.h>

// A copy whose documents come in under numbers this file gave its own: what
// the copy's other rows name of them (a sale's or a return's batch made by a
// production voucher, a correction of that batch, a bill's sale order, a
// purchase's order) names them here by their new numbers.

namespace renumbered {

const QDate kDay{2026, 4, 10};

// An order of the shop's doctor (a sale order) or supplier (a purchase
// order) of ten tablets, stored under `number` on `day`, as its window's
// "&Add" stores it.
void order(Sequence &shop, bool sale, const QString &number, const QDate &day)
{
    const OrderPolicy policy = sale ? OrderPolicy::sale() : OrderPolicy::purchase();
    OrderHeaderRow header{number, day, sale ? shop.doctor : shop.supplier, {}};
    OrderLineRow line{QStringLiteral("TAB"), QStringLiteral("P500"), 10, 5, QStringLiteral("10")};
    if (sale) {
        header.extras = {Sequence::kStore};
        line.extras = {0, 0};
    }
    const ActionResult added = OrderBook(shop.db(), policy).add(header, {}, line, false);
    EXPECT_TRUE(added.done) << added.message().toStdString();
}

// The bill on `slip` opened, its sale order typed in and a line of one
// tablet of batch B1 added, which writes the slip with the order, saved.
void billOnOrder(Sequence &shop, qint64 slip, const QString &number)
{
    SaleBillStore store(shop.db(), BillPolicy::retail());
    SaleBill shown;
    shown.billType = shop.column("SELECT BillType FROM Sales WHERE IssueSlipNo = ?", {slip}).value(0);
    const Loaded<SaleBill> loaded = store.load(shown, slip);
    ASSERT_TRUE(loaded.ok()) << loaded.message().toStdString();
    SaleBill bill = *loaded;
    bill.saleOrder = number;
    SaleLineEditor line = store.newLine();
    bool picked = false;
    for (const QVariantList &row : shop.read(ItemSearch::sql(true), ItemSearch::values(QString()))) {
        if (row.value(1).toString() == QLatin1String("TAB") && row.value(7).toString() == "B1")
            picked = line.pickBatch(row);
    }
    ASSERT_TRUE(picked);
    ASSERT_TRUE(store.takeLineTax(line).ok());
    typeQuantity(line, QStringLiteral("1"));
    line.calculate();
    const ActionResult added = store.addLine(bill, line, shop.yes, kDay);
    ASSERT_TRUE(added.done) << added.message().toStdString();
    store.calGrandTotal(bill);
    const ActionResult saved = store.save(bill);
    ASSERT_TRUE(saved.done) << saved.message().toStdString();
}

// The purchase of `pid` opened, its order typed in and saved again.
void purchaseOnOrder(Sequence &shop, qint64 pid, const QString &number)
{
    purchaseHeaderSaved(shop, pid, [&](PurchaseHeader &header) { header.orderNo = number; });
}

// Each production voucher's batch of the balm, in the vouchers' order: what
// it made, what is left of it by the documents that name the batch (less its
// sales, plus their returns and the corrections counted into it), and what
// its batch row holds.
QStringList productBatches(Sequence &shop)
{
    return shop.column(
        "SELECT d.Quantity || ' made, ' || (d.Quantity"
        " - (SELECT total(Quantity) FROM SaleItems WHERE ItemCode = d.ItemCode AND BatchNo = d.b)"
        " + (SELECT total(Quantity) FROM Cust_Replacement WHERE ItemCode = d.ItemCode"
        "    AND BatchNo = d.b)"
        " + (SELECT total(Quantity) FROM StockMovement WHERE ItemCode = d.ItemCode"
        "    AND BatchNo = d.b)) || ' left, '"
        " || (SELECT total(Quantity) FROM LocationItem WHERE ItemCode = d.ItemCode"
        "    AND BatchNo = d.b) || ' in its row'"
        " FROM (SELECT *, CAST(PCode AS TEXT) AS b FROM ProductionDetails) d ORDER BY d.PCode");
}

// What is left of each batch by its documents is what its row holds.
void expectEachBatchAsItsDocuments(Sequence &shop)
{
    for (const QString &batch : productBatches(shop)) {
        const QStringList parts = batch.split(QStringLiteral(", "));
        ASSERT_EQ(parts.size(), 3) << batch.toStdString();
        EXPECT_EQ(parts[1].section(' ', 0, 0).toDouble(), parts[2].section(' ', 0, 0).toDouble())
            << batch.toStdString();
    }
}

struct RenumberedCase
{
    const char *name;
    // What each counter does after the copy was taken: both number a
    // document alike, and the copy names its own.
    std::function<void(Sequence &open, Sequence &copy)> apart;
    // What the rows naming the renumbered documents read, each file's in the
    // order of its documents: merged, the open shop's then the copy's.
    const char *naming;
    // What the merged shop then does with what came in.
    std::function<void(Sequence &open)> after = {};
};

void PrintTo(const RenumberedCase &c, std::ostream *out)
{
    *out << c.name;
}

// Each sale line of the balm by the production that made its batch.
constexpr char kSoldFrom[] = "SELECT d.Quantity FROM SaleItems l JOIN ProductionDetails d"
                             " ON l.ItemCode = d.ItemCode AND l.BatchNo = CAST(d.PCode AS TEXT)"
                             " ORDER BY l.IssueSlipNo";

const RenumberedCase kCases[] = {
    // The sale comes in naming the batch its production came in as; a
    // return of it made here goes back into that batch.
    {"ASaleFromTheCopysRenumberedProduction",
     [](Sequence &open, Sequence &copy) {
         produce(open, kDay, 1, 4);
         sell(open, kDay, {{"OWN", "1", "1"}});
         produce(copy, kDay, 1, 3);
         sell(copy, kDay, {{"OWN", "1", "1"}});
     },
     kSoldFrom,
     [](Sequence &open) { returnSold(open, kDay, 2, "2", 1); }},
    {"AReturnAtTheCopyOfASaleFromItsRenumberedProduction",
     [](Sequence &open, Sequence &copy) {
         produce(open, kDay, 1, 4);
         produce(copy, kDay, 1, 3);
         const qint64 slip = sell(copy, kDay, {{"OWN", "1", "2"}}).issueSlip;
         returnSold(copy, kDay, slip, "1", 1);
     },
     "SELECT d.Quantity || ' ' || r.Quantity FROM Cust_Replacement r JOIN ProductionDetails d"
     " ON r.ItemCode = d.ItemCode AND r.BatchNo = CAST(d.PCode AS TEXT) ORDER BY r.rowid"},
    {"ACorrectionAtTheCopyOfItsRenumberedProductionsBatch",
     [](Sequence &open, Sequence &copy) {
         produce(open, kDay, 1, 4);
         produce(copy, kDay, 1, 3);
         const ActionResult counted = StockCorrection(copy.db()).apply("F1", "1", "5");
         EXPECT_TRUE(counted.done) << counted.message().toStdString();
     },
     "SELECT d.Quantity || ' ' || m.Quantity FROM StockMovement m JOIN ProductionDetails d"
     " ON m.ItemCode = d.ItemCode AND m.BatchNo = CAST(d.PCode AS TEXT) ORDER BY m.rowid"},
    // Both counters number an order 1: the copy's bill names its own.
    {"ABillOnTheCopysRenumberedSaleOrder",
     [](Sequence &open, Sequence &copy) {
         order(open, true, QStringLiteral("1"), kDay);
         billOnOrder(open, sell(open, kDay, {{"TAB", "B1", "2"}}).issueSlip, QStringLiteral("1"));
         order(copy, true, QStringLiteral("1"), kDay.addDays(1));
         billOnOrder(copy, sell(copy, kDay, {{"TAB", "B1", "3"}}).issueSlip, QStringLiteral("1"));
     },
     "SELECT ifnull(o.SDate, 'no order') FROM IssueSlips s LEFT JOIN SO o"
     " ON o.SONo = s.SaleOrder ORDER BY s.IssueSlipNo"},
    {"APurchaseOnTheCopysRenumberedPurchaseOrder",
     [](Sequence &open, Sequence &copy) {
         order(open, false, QStringLiteral("1"), kDay);
         purchaseOnOrder(open, buy(open, kDay, "TAB", "P500", "B2", 10), QStringLiteral("1"));
         order(copy, false, QStringLiteral("1"), kDay.addDays(1));
         purchaseOnOrder(copy, buy(copy, kDay, "TAB", "P500", "B3", 10), QStringLiteral("1"));
     },
     "SELECT ifnull(o.PDate, 'no order') || ' ' || (p.PONo IS m.PONo) FROM PurchaseMaster m"
     " JOIN Purchase p ON p.PID = m.PID LEFT JOIN PO o ON o.PONo = m.PONo"
     " WHERE m.PONo <> '' ORDER BY m.PID"},
};

class MergeRenumberedTest : public ::testing::TestWithParam<RenumberedCase>
{
};

} // namespace renumbered

using renumbered::MergeRenumberedTest;

INSTANTIATE_TEST_SUITE_P(Renumbered, MergeRenumberedTest, ::testing::ValuesIn(renumbered::kCases),
                         [](const ::testing::TestParamInfo<renumbered::RenumberedCase> &info) {
                             return std::string(info.param.name);
                         });

// The shop buys the materials and copies its file; each counter then
// numbers a document alike. Merged through the back-up window: every party
// report and register reads both shops, the rows naming the renumbered
// documents read as in each file (the open shop's, then the copy's), each
// production's batch holds what it made less what its documents took, and
// a second merge changes nothing.
TEST_P(MergeRenumberedTest, WhatTheCopyNamesOfItFollowsTheNewNumber)
{
    Sequence open(1);
    Sequence copy(2);
    addBank(open);
    buy(open, renumbered::kDay, "TAB", "P500", "B1", 100);
    buy(open, renumbered::kDay, "SYP", "C20", "S1", 50);
    copy.copyOf(open);
    const ShopFigures shared = ShopFigures::of(copy);
    GetParam().apart(open, copy);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const QString naming = QLatin1String(GetParam().naming);
    const QStringList named = open.column(naming) + copy.column(naming);
    const QStringList batches = renumbered::productBatches(open) + renumbered::productBatches(copy);
    for (Sequence *shop : {&open, &copy}) {
        SCOPED_TRACE(shop == &open ? "the open shop" : "the copy");
        expectBooksBalance(shop->db());
        renumbered::expectEachBatchAsItsDocuments(*shop);
    }
    ASSERT_FALSE(named.isEmpty());

    const QString report = expectMergeAddsUp(open, copy, shared, mergeAndReadTheReports);
    EXPECT_EQ(open.column(naming), named) << report.toStdString();
    EXPECT_EQ(renumbered::productBatches(open), batches) << report.toStdString();
    renumbered::expectEachBatchAsItsDocuments(open);
    if (GetParam().after) {
        GetParam().after(open);
        renumbered::expectEachBatchAsItsDocuments(open);
        expectBooksBalance(open.db());
        EXPECT_EQ(registerFaults(open), QStringList());
    }
}
