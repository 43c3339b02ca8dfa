#include "ReportListFixture.h"

#include "books/ReportList.h"
#include "core/Dates.h"
#include "core/StatementTrace.h"
#include "support/KeptTotalsCheck.h"

namespace {

class ReportListTest : public ReportListFixture, public ::testing::Test
{
protected:
    QStringList show(const QString &mode, const QDate &from, const QDate &to,
                     const QString &businessMode = QStringLiteral("RETAIL"),
                     const QStringList &ticked = {}, const QString &party = {})
    {
        ReportCriteria criteria;
        criteria.from = from;
        criteria.to = to;
        criteria.ticked = ticked;
        criteria.party = party;
        return listed(ReportList(db(), businessMode).run(mode, criteria));
    }

    // Two purchase returns to Zen and one to Om in May; Zen's first is of a
    // batch bought twice (a code both categories hold, the later purchase
    // under TAB).
    void addPurchaseReturns()
    {
        addItem("CAP", "P1", "Paracap");
        addItem("TAB", "P1", "Paratab");
        addPurchaseLine(1, "2026-01-10", "Zen", "CAP", "P1", "B1", "2027-03-01");
        addPurchaseLine(2, "2026-02-10", "Zen", "TAB", "P1", "B1", "2027-03-01");
        const QString insert =
            "INSERT INTO Comp_Replacement (SR, Rep_Date, Supplier, IssueSlipNo, Batch, ItemCode,"
            " Unit, Quantity, MRP, Rate, Discount, TotalDis, TaxType, TaxAmt, Total, Remarks, Exp)"
            " VALUES (?, ?, ?, ?, ?, 'P1', '10', ?, 10, 8, 0, 0, 'GST 12', 0, ?, '', ?)";
        exec(insert, {1, "2026-05-04", "Zen", "INV1", "B1", 2, 16, "2027-03-01"});
        exec(insert, {2, "2026-05-05 09:00:00", "Zen", "INV2", "B9", 1, 8, "2026-11-01"});
        exec(insert, {3, "2026-05-06", "Om", "INV3", "B1", 3, 24, "2027-03-01"});
    }
};

} // namespace

// The day book of 3 May: the money taken (bills for a retail shop, receipt
// vouchers for any other), the payments and the cash sheets' expenses, each
// counted per day; a bill stored with a time of day counts on its day.
TEST_F(ReportListTest, TheDayBookCountsEachKindOfMoneyPerDay)
{
    addDayBookDocuments();
    const struct
    {
        const char *businessMode;
        const char *moneyIn;
    } cases[] = {
        {"RETAIL", "|Sales|03-May-2026|2|200|0"},
        {"WHOLESALE", "|Receipt|03-May-2026|1|700|0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.businessMode);
        EXPECT_EQ(show(ReportList::DayBook, may(3), may(3), c.businessMode),
                  QStringList({c.moneyIn, "|Payment|03-May-2026|1|0|250",
                               "|Expenses|03-May-2026|1|0|75"}));
    }
    // Over the month the days of a kind follow one another; From after To
    // lists no day.
    EXPECT_EQ(show(ReportList::DayBook, may(1), may(31)).mid(0, 2),
              QStringList({"|Sales|02-May-2026|1|40|0", "|Sales|03-May-2026|2|200|0"}));
    EXPECT_EQ(show(ReportList::DayBook, may(4), may(2)), QStringList());
}

// A period without documents lists nothing in any mode; a kind without a
// layout of its own (the hidden voucher reports) lists nothing whatever the
// period.
TEST_F(ReportListTest, AnEmptyPeriodOrAnUnknownKindListsNothing)
{
    addDayBookDocuments();
    for (const QString &mode :
         {ReportList::DayBook, ReportList::Payments, ReportList::Receipts, ReportList::PriceHistory,
          ReportList::SaleReturns, ReportList::PurchaseReturns, ReportList::Expiry}) {
        SCOPED_TRACE(mode.toStdString());
        EXPECT_EQ(show(mode, may(10), may(20)), QStringList());
    }
    EXPECT_EQ(show("Journal Report", may(1), may(31)), QStringList());
    EXPECT_EQ(ReportList::layout("Journal Report").captions, QStringList{"Sr."});
    EXPECT_EQ(ReportList::layout("Journal Report").totalColumns(), QList<int>());
}

// Payments and receipts list each voucher; only the amount is totalled.
TEST_F(ReportListTest, PaymentsAndReceiptsListEachVoucher)
{
    addVoucher("Payment", "Supplier", 100001, "2026-05-04", "Zen", 300, "");
    addVoucher("Payment", "Supplier", 100000, "2026-05-03 12:00:00", "Om", 500, "2 boxes back");
    addVoucher("Receipt", "Customer", 100000, "2026-05-03", "Ram", 700, "cash");
    EXPECT_EQ(show(ReportList::Payments, may(1), may(31)),
              QStringList({"|03-May-2026|100000|Om|500|2 boxes back",
                           "|04-May-2026|100001|Zen|300|"}));
    EXPECT_EQ(show(ReportList::Receipts, may(1), may(31)),
              QStringList({"|03-May-2026|100000|Ram|700|cash"}));
    const ReportList::Layout payments = ReportList::layout(ReportList::Payments);
    EXPECT_EQ(payments.totalColumns(), QList<int>{4});
    EXPECT_EQ(payments.captions.at(3), "Name");
}

// "&Party :" ticked lists the supplier's returns only, ticked with an empty
// box none, unticked every supplier's; a batch bought twice lists its return
// once, under the latest purchase's category, with the return's own expiry.
TEST_F(ReportListTest, PurchaseReturnsByTheTickedSupplierOnceALine)
{
    addPurchaseReturns();
    const QString zenFirst =
        "|Zen|04-May-2026|INV1|TAB|P1|Paratab|10|Mar-2027|2|10|8|0|0|GST 12|0|16|";
    const QString zenSecond = "|Zen|05-May-2026|INV2||P1||10|Nov-2026|1|10|8|0|0|GST 12|0|8|";
    const QString om = "|Om|06-May-2026|INV3|TAB|P1|Paratab|10|Mar-2027|3|10|8|0|0|GST 12|0|24|";
    const struct
    {
        const char *what;
        QStringList ticked;
        QString party;
        QStringList rows;
    } cases[] = {
        {"ticked with Zen", {"chkName"}, "Zen", {zenFirst, zenSecond}},
        {"ticked with an empty box", {"chkName"}, "", {}},
        {"unticked", {}, "Zen", {zenFirst, zenSecond, om}},
        {"a name with an apostrophe", {"chkName"}, "Zen's", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(show(ReportList::PurchaseReturns, may(1), may(31), "RETAIL", c.ticked, c.party),
                  c.rows);
    }
}

// A sale return takes its category from the bill line it came back from: a
// code held by two categories lists the return once. Its customer is the
// party the return credited: the retail bill's doctor (not the patient the
// return row keeps), the tax invoice's buyer (whose bill has no patient); the
// patient only where the bill is gone.
TEST_F(ReportListTest, ASaleReturnIsListedOnceUnderItsBillLinesCategoryAndParty)
{
    addItem("CAP", "P1", "Paracap");
    addItem("TAB", "P1", "Paratab");
    exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillType, Party, Patient) VALUES"
         " (7, '7', 'RETAIL', 'DR SHARMA', 'Ram'), (8, '1', 'TAX', 'Bharat Traders', '')");
    exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity, BatchNo)"
         " VALUES (7, 'CAP', 'P1', '10', 4, 'B1'), (7, 'TAB', 'P1', '10', 2, 'B2'),"
         " (8, 'CAP', 'P1', '10', 5, 'B1')");
    const QString insert =
        "INSERT INTO Cust_Replacement (IssueSlipNo, BatchNo, ItemCode, Unit, Quantity, Rate,"
        " Discount, TotalDis, Customer, Rep_Date, Total) VALUES (?, ?, 'P1', '10', ?, 12, 0, 0,"
        " ?, ?, ?)";
    exec(insert, {7, "B2", 1, "Ram", "2026-05-09 11:00:00", 12});
    exec(insert, {8, "B1", 2, "", "2026-05-09 12:00:00", 24});
    exec(insert, {9, "B1", 3, "Sita", "2026-05-09 13:00:00", 36});
    EXPECT_EQ(show(ReportList::SaleReturns, may(9), may(9)),
              QStringList({"|DR SHARMA|09-May-2026|7|TAB|P1|Paratab|10|1|12|0|0|12",
                           "|Bharat Traders|09-May-2026|8|CAP|P1|Paracap|10|2|12|0|0|24",
                           "|Sita|09-May-2026|9||P1||10|3|12|0|0|36"}));
}

// An item whose price rose in the period is listed with all its history,
// the rows outside the period too; the same code of another category, and an
// item that rose only before the period, are not.
TEST_F(ReportListTest, PriceHistoryListsTheRisenItemsWholeHistory)
{
    addItem("TAB", "P1", "Paratab");
    addItem("CAP", "P1", "Paracap");
    addItem("TAB", "A1", "Aspirin");
    const QString insert = "INSERT INTO PurPriceHistory (pDate, Category, ItemCode, Rate, RateHigh,"
                           " Unit) VALUES (?, ?, ?, ?, ?, '10')";
    exec(insert, {"2026-01-05", "TAB", "P1", 10, 0});
    exec(insert, {"2026-05-07", "TAB", "P1", 12, 2});
    exec(insert, {"2026-06-01", "TAB", "P1", 12, 0});
    exec(insert, {"2026-01-05", "CAP", "P1", 9, 0});
    exec(insert, {"2026-04-20", "TAB", "A1", 5, 1});
    EXPECT_EQ(show(ReportList::PriceHistory, may(1), may(31)),
              QStringList({"|05-Jan-2026|TAB|P1|Paratab|10|10|0",
                           "|07-May-2026|TAB|P1|Paratab|10|12|2",
                           "|01-Jun-2026|TAB|P1|Paratab|10|12|0"}));
}

// The expiry list as the window opens lists the batches in stock expired by
// To, whatever From; "&Show" those expiring within the period.
TEST_F(ReportListTest, TheExpiryListAtOpeningAndOnShow)
{
    const QDate today(2026, 5, 15);
    addItem("TAB", "P1", "Paratab");
    addItem("TAB", "A1", "Aspirin");
    addPurchaseLine(1, "2026-01-10", "Zen", "TAB", "P1", "OLD", "2026-05-14");
    addPurchaseLine(1, "2026-01-10", "Zen", "TAB", "A1", "NEW", "2026-06-14");
    addPurchaseLine(2, "2026-02-10", "Om", "TAB", "A1", "GONE", "2026-05-01");
    addStock("P1", "OLD", 3);
    addStock("A1", "NEW", 2);
    const QString old = "|1|10-Jan-2026|Zen|TAB|P1|Paratab|10|OLD|10|14-May-2026|3|30";
    const QString next = "|1|10-Jan-2026|Zen|TAB|A1|Aspirin|10|NEW|10|14-Jun-2026|2|20";
    const ReportList list(db(), "RETAIL");
    EXPECT_EQ(listed(list.expiringBy(today)), QStringList{old});
    EXPECT_EQ(show(ReportList::Expiry, QDate(2026, 4, 1), today.addMonths(2)),
              QStringList({next, old}));
    EXPECT_EQ(show(ReportList::Expiry, may(15), today.addMonths(2)), QStringList{next});

    // As it opens, a few expired purchase lines are read through the
    // expiry's index; past the few (sold-out batches here), the items are
    // walked by name, each item's expired lines found through its index by
    // expiry. Either way the same rows.
    const auto opening = [&] {
        const ReportRun run = list.expiringBy(today);
        return std::make_pair(listed(run), StatementTrace::planOf(db(), run.sql).join('\n'));
    };
    const auto [few, fewPlan] = opening();
    EXPECT_EQ(few, QStringList{old});
    EXPECT_TRUE(fewPlan.contains("INDEX ixPurchaseItemsExpiryDate (ExpDate>? AND ExpDate<?)"))
        << fewPlan.toStdString();
    exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Unit, Quantity, MRP, ExpDate,"
         " BatchNo) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
         " SELECT 2, 'TAB', 'A1', '10', 5, 10, '2026-03-01', 'SOLD' || i FROM n",
         {ReportList::kFewExpiredLines});
    const auto [many, manyPlan] = opening();
    EXPECT_EQ(many, QStringList{old});
    EXPECT_TRUE(manyPlan.contains("SCAN TABLE ItemInfo AS I USING INDEX ixItemInfoDescription"))
        << manyPlan.toStdString();
    EXPECT_TRUE(manyPlan.contains("INDEX ixPurchaseItemsExpiry (ItemCode=? AND ExpDate<?)"))
        << manyPlan.toStdString();
}

// The expiry list reads each batch's stock from its kept sum, however the
// stock rows came and went, and lists exactly the rows and order that adding
// up each line's godown rows gave: a batch in two godowns, one moved, one
// emptied, one gone below nought, a code stored in another case, a batch
// bought twice, a line entered twice, a line of no expiry; whether the lines
// are found through the expiry's index (a few) or item by item (many).
TEST_F(ReportListTest, TheExpiryListListsWhatAddingUpEachLinesGodownsListed)
{
    addItem("TAB", "P1", "Paratab");
    addItem("CAP", "P1", "Paratab");
    addItem("TAB", "A1", "Aspirin");
    addItem("TAB", "Z1", "Zinc");
    addPurchaseLine(1, "2026-01-10", "Zen", "TAB", "P1", "B1", "2026-05-14");
    addPurchaseLine(1, "2026-01-10", "Zen", "TAB", "P1", "B1", "2026-05-14");
    addPurchaseLine(1, "2026-01-10", "Zen", "CAP", "P1", "B2", "2026-07-01", 12);
    addPurchaseLine(2, "2026-02-10", "Om", "TAB", "P1", "B1", "2026-05-14", 11);
    addPurchaseLine(2, "2026-02-10", "Om", "TAB", "A1", "EMPTY", "2026-04-01");
    addPurchaseLine(2, "2026-02-10", "Om", "TAB", "A1", "BELOW", "2026-04-01");
    addPurchaseLine(3, "2026-03-10", "Zen", "TAB", "A1", "MOVED", "2026-06-20");
    addPurchaseLine(3, "2026-03-10", "Zen", "TAB", "Z1", "Z", "");
    addStock("P1", "B1", 3);
    exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
         " VALUES ('Shop', 'b1', 'p1', 2.5)");
    addStock("P1", "B2", 4);
    addStock("A1", "EMPTY", 6);
    exec("UPDATE LocationItem SET Quantity = 0 WHERE BatchNo = 'EMPTY'");
    addStock("A1", "BELOW", 1);
    exec("UPDATE LocationItem SET Quantity = -2 WHERE BatchNo = 'BELOW'");
    addStock("A1", "ELSEWHERE", 5);
    exec("UPDATE LocationItem SET BatchNo = 'MOVED' WHERE BatchNo = 'ELSEWHERE'");
    addStock("A1", "MOVED", 1);
    exec("DELETE FROM LocationItem WHERE BatchNo = 'MOVED' AND Quantity = 1");
    addStock("Z1", "Z", 9);
    QStringList faults;
    keptTotalsFaults(db(), faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

    // The statement the list ran before, over the saved query that adds up
    // each line's godown rows.
    const auto before = [&](const QString &range, const QVariantList &values) {
        ReportRun run;
        run.sql = QStringLiteral(
                      "SELECT DISTINCT '' AS Sr, I.PID, %1 AS PDate, P.SName, I.Category,"
                      " I.ItemCode, I.Description, I.unit, I.BatchNo, I.MRP, %2 AS ExpDate,"
                      " stockfigure(I.StockQty) AS StockQty, I.StockValue"
                      " FROM VW_ItemDetails I JOIN Purchase P ON P.PID = I.PID"
                      " WHERE I.StockQty > 0 AND %3 ORDER BY I.Description, I.ExpDate, I.PID,"
                      " I.ItemCode, I.BatchNo, I.Category")
                      .arg(Dates::displaySql("P.PDate"), Dates::displaySql("I.ExpDate"), range);
        run.values = values;
        return listed(run);
    };
    const ReportList list(db(), "RETAIL");
    const auto compare = [&](int expectedRows) {
        for (const QDate &to : {QDate(2026, 5, 15), QDate(2026, 12, 31)}) {
            SCOPED_TRACE(to.toString().toStdString());
            const QStringList opening = listed(list.expiringBy(to));
            EXPECT_EQ(opening, before("I.ExpDate < ?", {Dates::dayRange(to, to).after}));
            const QStringList shown = show(ReportList::Expiry, QDate(2026, 1, 1), to);
            EXPECT_EQ(shown, before(Dates::DayRange::where("I.ExpDate"),
                                    Dates::dayRange(QDate(2026, 1, 1), to).values()));
            if (to.year() == 2026 && to.month() == 12) {
                EXPECT_EQ(opening.size(), expectedRows) << opening.join('\n').toStdString();
            }
        }
    };
    // Paratab's B1 (the line entered twice listed once) under Zen and Om,
    // its B2, Aspirin's moved batch, Zinc's line of no expiry.
    compare(5);
    exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Unit, Quantity, MRP, ExpDate,"
         " BatchNo) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
         " SELECT 2, 'TAB', 'A1', '10', 5, 10, '2026-03-01', 'SOLD' || i FROM n",
         {ReportList::kFewExpiredLines});
    compare(5);
}

// Each mode's statement finds its period through an index of its date
// column; the day book adds up the bills', payments' and receipts' money
// of each day from their date's index alone.
TEST_F(ReportListTest, EachModeSearchesAnIndexOfItsDateColumn)
{
    ReportCriteria criteria;
    criteria.from = may(1);
    criteria.to = may(31);
    const struct
    {
        QString mode;
        QString business;
        QStringList indexes;
        QStringList covering = {};
    } cases[] = {
        {ReportList::DayBook, "RETAIL", {"ixCashInHandDate"}, {"ixSalesDatePaid", "ixPaymentDatePaid"}},
        {ReportList::DayBook, "WHOLESALE", {}, {"ixReceiptDatePaid", "ixPaymentDatePaid"}},
        {ReportList::Payments, "RETAIL", {"ixPaymentDatePaid"}},
        {ReportList::Receipts, "RETAIL", {"ixReceiptDatePaid"}},
        {ReportList::PriceHistory, "RETAIL", {"ixPurPriceHistoryDate"}},
        {ReportList::SaleReturns, "RETAIL", {"ixCustReplacementDate"}},
        {ReportList::PurchaseReturns, "RETAIL", {"ixCompReplacementDate"}},
        {ReportList::Expiry, "RETAIL", {"ixPurchaseItemsExpiryDate"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.mode + " " + c.business).toStdString());
        const QString plan =
            StatementTrace::planOf(db(), ReportList(db(), c.business).run(c.mode, criteria).sql)
                .join('\n');
        for (const QString &index : c.indexes)
            EXPECT_TRUE(plan.contains("INDEX " + index + " (")) << plan.toStdString();
        for (const QString &index : c.covering) {
            EXPECT_TRUE(plan.contains("COVERING INDEX " + index + " (")) << plan.toStdString();
            EXPECT_FALSE(plan.contains("USING INDEX " + index + " (")) << plan.toStdString();
        }
        // The day book reads each day as a range of the index: no document
        // of a year is sorted to group it by day.
        if (c.mode == ReportList::DayBook) {
            EXPECT_FALSE(plan.contains("GROUP BY")) << plan.toStdString();
        }
    }
}
