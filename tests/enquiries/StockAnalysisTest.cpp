#include "StockFixture.h"

#include "core/Dates.h"
#include "core/StatementTrace.h"
#include "enquiries/StockAnalysis.h"
#include "support/KeptTotalsCheck.h"

namespace {

using C = StockAnalysis::Criterion;

class StockAnalysisTest : public StockFixture, public ::testing::Test
{
protected:
    static QDate april1() { return QDate(2026, 4, 1); }
    static QDate april30() { return QDate(2026, 4, 30); }

    // What the window lists for the criterion: the run's work done, then
    // its query read. Nothing of the shop's file is written.
    QStringList ranked(C criterion, const QString &top, const QString &mode = "RETAIL",
                       const QDate &from = april1(), const QDate &to = april30())
    {
        const ReportRun run = StockAnalysis(db(), mode).run(criterion, top, from, to);
        EXPECT_FALSE(run.refused()) << run.refusal.message().toStdString();
        if (!run.work)
            return {"no work"};
        WorkProgress progress;
        EXPECT_EQ(run.work(progress), WorkStep::Done) << progress.message().toStdString();
        EXPECT_EQ(count("StockPosition"), 0);
        return rows(run.sql, run.values);
    }
};

} // namespace

// Sales count in packs by their unit in a retail shop and as sold in any
// other; purchases are never divided; an item sold under two units is one
// row; an item bought but unsold in the period comes first among the least
// sold, and one neither bought nor sold in it is not ranked.
TEST_F(StockAnalysisTest, RanksWhatWasBoughtAndSoldInThePeriod)
{
    addItem("TAB", "A1", "ALPHA", 5);
    addItem("TAB", "B1", "BETA", 2);
    addItem("TAB", "C1", "GAMMA", 9);
    addItem("TAB", "D1", "DELTA", 1);
    buy(1, "2026-04-02", "TAB", "A1", 30, "10", 5);
    buy(1, "2026-04-02", "TAB", "C1", 4);
    sell(1, "2026-04-03 11:00:00", "TAB", "A1", 30, "10");
    sell(1, "2026-04-03 11:00:00", "TAB", "A1", 5, "STRIP15");
    sell(2, "2026-04-30 18:00:00", "TAB", "B1", 25, "10");
    sell(3, "2026-05-01", "TAB", "D1", 100, "1X15");
    buy(2, "2026-03-31", "TAB", "D1", 100);

    EXPECT_EQ(ranked(C::TopSale, "100"),
              QStringList({"|TAB|A1|ALPHA|30|8|5", "|TAB|B1|BETA|0|2.5|2", "|TAB|C1|GAMMA|4|0|9"}));
    EXPECT_EQ(ranked(C::LeastSale, "100"),
              QStringList({"|TAB|C1|GAMMA|4|0|9", "|TAB|B1|BETA|0|2.5|2", "|TAB|A1|ALPHA|30|8|5"}));
    EXPECT_EQ(ranked(C::TopPurchase, "1"), QStringList({"|TAB|A1|ALPHA|30|8|5"}));
    EXPECT_EQ(ranked(C::LeastPurchase, "1"), QStringList({"|TAB|B1|BETA|0|2.5|2"}));
    EXPECT_EQ(ranked(C::TopStock, "2"), QStringList({"|TAB|C1|GAMMA|4|0|9", "|TAB|A1|ALPHA|30|8|5"}));
    EXPECT_EQ(ranked(C::TopSale, "100", "WHOLESALE").first(), "|TAB|A1|ALPHA|30|35|5");
    EXPECT_EQ(ranked(C::TopSale, "100", "RETAIL", QDate(2026, 5, 1), QDate(2026, 5, 1)),
              QStringList({"|TAB|D1|DELTA|0|100|1"}));
    // A period that ends before it starts ranks nothing.
    EXPECT_TRUE(ranked(C::TopSale, "100", "RETAIL", april30(), april1()).isEmpty());
}

// The first n rows, and every row that ties with the n-th.
TEST_F(StockAnalysisTest, KeepsTheRowsTyingWithTheLast)
{
    const double sold[] = {8, 6, 6, 3};
    for (int i = 0; i < 4; ++i) {
        const QString code = QStringLiteral("I%1").arg(i);
        addItem("TAB", code, code);
        sell(i + 1, "2026-04-05", "TAB", code, sold[i], "STRIP");
    }
    const struct
    {
        const char *top;
        int rows;
    } cases[] = {{"1", 1}, {"2", 3}, {"3", 3}, {"4", 4}, {"100", 4}, {" 2 ", 3}};
    for (const auto &c : cases)
        EXPECT_EQ(ranked(C::TopSale, c.top).size(), c.rows) << c.top;
    EXPECT_EQ(ranked(C::LeastSale, "1"), QStringList({"|TAB|I3|I3|0|3|0"}));
}

// Rows of equal value follow the category and the item code compared
// without regard to case (a lower-case code among upper-case ones), lines
// that write an item's or a unit's key in another case than the item count
// as one, and an item with no category matches no line.
TEST_F(StockAnalysisTest, OrdersAndAddsUpWithoutRegardToCase)
{
    addItem("tab", "b2", "LOWER");
    addItem("TAB", "A3", "UPPER");
    addItem("TAB", "C1", "LAST");
    addItem("CAP", "Z9", "FIRST CATEGORY");
    exec("INSERT INTO ItemInfo (Category, ItemCode, Description, Quantity, PastItem)"
         " VALUES (NULL, 'N1', 'NO CATEGORY', 0, 0)");
    sell(1, "2026-04-05", "TAB", "B2", 2, "strip");
    sell(1, "2026-04-05", "tab", "b2", 3, "STRIP");
    sell(2, "2026-04-06", "tab", "a3", 5, "STRIP");
    sell(3, "2026-04-07", "TAB", "C1", 5, "STRIP");
    sell(4, "2026-04-08", "cap", "z9", 5, "STRIP");
    sell(5, "2026-04-08", "", "N1", 9, "STRIP");
    const QStringList expected{"|CAP|Z9|FIRST CATEGORY|0|5|0", "|TAB|A3|UPPER|0|5|0",
                               "|tab|b2|LOWER|0|5|0", "|TAB|C1|LAST|0|5|0"};
    EXPECT_EQ(ranked(C::TopSale, "1"), expected);
    // The same from the kept sums of a whole year and of its months.
    EXPECT_EQ(ranked(C::TopSale, "1", "RETAIL", QDate(2026, 4, 1), QDate(2027, 3, 31)), expected);
    EXPECT_EQ(ranked(C::TopSale, "1", "RETAIL", QDate(2026, 4, 1), QDate(2026, 6, 30)), expected);
}

// Rows of items that share a code or a category and alternate in the order
// the rows are read (lines of one bill or purchase, kept months and years in
// item order, an item under two units) are each added to their own item,
// whichever way the period is read.
TEST_F(StockAnalysisTest, AddsAlternatingItemsEachToItsOwn)
{
    addItem("AAA", "X1", "ONE");
    addItem("BBB", "X1", "OTHER");
    addItem("AAA", "X2", "TWO");
    sell(1, "2026-04-05", "AAA", "X1", 2, "STRIP");
    sell(1, "2026-04-05", "BBB", "X1", 3, "STRIP");
    sell(1, "2026-04-05", "AAA", "X1", 4, "BOX");
    sell(2, "2026-05-10", "BBB", "X1", 5, "STRIP");
    sell(2, "2026-05-10", "AAA", "X2", 6, "STRIP");
    sell(2, "2026-05-10", "aaa", "x1", 1, "STRIP");
    buy(1, "2026-04-06", "AAA", "X1", 10);
    buy(1, "2026-04-06", "BBB", "X1", 20);
    buy(1, "2026-04-06", "AAA", "X1", 5, "BOX");
    const QStringList april{"|AAA|X1|ONE|15|6|0", "|BBB|X1|OTHER|20|3|0"};
    const QStringList all{"|BBB|X1|OTHER|20|8|0", "|AAA|X1|ONE|15|7|0", "|AAA|X2|TWO|0|6|0"};
    const struct
    {
        QDate from, to;
        QStringList expected;
    } cases[] = {
        {QDate(2026, 4, 5), QDate(2026, 4, 5), {"|AAA|X1|ONE|0|6|0", "|BBB|X1|OTHER|0|3|0"}},
        {april1(), april30(), april},
        {april1(), QDate(2026, 5, 31), all},
        {QDate(2026, 4, 5), QDate(2026, 5, 31), all},
        {april1(), QDate(2027, 3, 31), all},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ranked(C::TopSale, "100", "WHOLESALE", c.from, c.to), c.expected)
            << c.from.toString(Qt::ISODate).toStdString() << " "
            << c.to.toString(Qt::ISODate).toStdString();
    }
}

// Among thousands of items each is summed under its own key whether the
// period is read from the lines, the kept months or the kept years, and an
// item the catalogue holds twice in another case is listed twice, with the
// sums of its one key, in the order the items were written.
TEST_F(StockAnalysisTest, RanksThousandsOfItemsEachUnderItsKey)
{
    constexpr int kItems = 3000;
    exec("INSERT INTO ItemInfo (Category, ItemCode, Description, Quantity, PastItem)"
         " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
         " SELECT 'TAB', printf('I%04d', i), printf('ITEM %04d', i), 0, 0 FROM n",
         {kItems});
    addItem("tab", "i0005", "TWIN");
    exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate, Party, Patient)"
         " VALUES (1, 'RETAIL', 'R1', '2026-04-10', 'CASH', 'RAM')");
    exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity, Unit, Rate, MRP,"
         " BatchNo) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
         " SELECT 1, 'tab', printf('i%04d', i), i, 'STRIP', 4, 9, 'B1' FROM n",
         {kItems});
    QStringList expected;
    for (int i = kItems; i >= 1; --i) {
        expected << QStringLiteral("|TAB|I%1|ITEM %1|0|%2|0").arg(i, 4, 10, QChar('0')).arg(i);
        if (i == 5)
            expected << "|tab|i0005|TWIN|0|5|0";
    }
    const QDate periods[][2] = {{april1(), april30()},
                                {QDate(2026, 4, 1), QDate(2027, 3, 31)},
                                {QDate(2026, 3, 20), QDate(2026, 5, 20)}};
    for (const auto &period : periods)
        EXPECT_EQ(ranked(C::TopSale, QString::number(kItems + 1), "WHOLESALE", period[0],
                         period[1]),
                  expected)
            << period[0].toString(Qt::ISODate).toStdString();
}

// The items at 0 or below that are not discontinued, most negative first,
// their stock shown as Sold and as Stock; the period plays no part.
TEST_F(StockAnalysisTest, ListsNegativeStock)
{
    addItem("TAB", "N1", "NEG ONE", -4);
    addItem("CAP", "N2", "NEG TWO", -4);
    addItem("TAB", "Z1", "ZERO", 0);
    addItem("TAB", "P1", "PLUS", 3);
    addItem("TAB", "X1", "GONE", -9, 1);
    EXPECT_EQ(ranked(C::NegativeStock, "1"),
              QStringList({"|CAP|N2|NEG TWO|0|-4|-4", "|TAB|N1|NEG ONE|0|-4|-4"}));
    EXPECT_EQ(ranked(C::NegativeStock, "100").size(), 3);
}

// A Top that is no whole number above 0 is refused before anything is
// ranked.
TEST_F(StockAnalysisTest, RefusesATopThatIsNoRowCount)
{
    for (const char *top : {"abc", "", "0", "-2", "2.5", "1 OR 1=1", "99999999999"}) {
        const ReportRun run = StockAnalysis(db(), "RETAIL").run(C::TopSale, top, {}, {});
        EXPECT_TRUE(run.refused()) << top;
        EXPECT_EQ(run.refusal.message(), "Please Enter Valid Top Value!");
        EXPECT_EQ(run.refusal.focus, "TxtTop");
        EXPECT_TRUE(run.sql.isEmpty()) << top;
    }
}

// The sales the analysis reads from the kept sums by item and month equal
// what the bills' lines give for the same period, however the period falls
// on the months and years (whole years with nothing on the days beyond them
// read as those years alone), after each change a bill goes through: lines written
// before their bill, a slip billed twice, lines edited, a bill moved to
// another month or slip, a return (which changes no line), a line and bills
// deleted in either order. The books check's comparison of the kept sums
// holds after each.
TEST_F(StockAnalysisTest, KeptSalesGiveWhatTheLinesGive)
{
    for (const char *code : {"A1", "B1", "C1", "D1"})
        addItem("TAB", code, code);
    sell(1, "2026-03-31 23:00:00", "TAB", "A1", 10);
    sell(2, "2026-04-01", "TAB", "A1", 5);
    sell(2, "2026-04-01", "TAB", "B1", 3, "STRIP");
    sell(3, "2026-04-15 10:00:00", "tab", "b1", 2, "strip");
    sell(3, "2026-04-15 10:00:00", "TAB", "C1", 7);
    sell(4, "2026-05-31", "TAB", "A1", 1);
    sell(5, "2026-06-01", "TAB", "C1", 4);
    sell(5, "2026-06-01", "TAB", "B1", 0); // a line of nothing is still a line
    // A slip's lines before its bill, and a slip with no bill.
    exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity, Unit)"
         " VALUES (6, 'TAB', 'D1', 9, '10'), (6, 'TAB', 'A1', 2, '10'), (7, 'TAB', 'D1', 50, '10')");
    exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate) VALUES"
         " (6, 'RETAIL', 'R6', '2026-04-20'), (2, 'RETAIL', 'R2B', '2026-05-02')");
    // A bill without a date lies in no period: while it stands, every year
    // there has been is not the whole history the kept totals hold.
    exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate) VALUES (8, 'RETAIL', 'R8', NULL)");
    exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity, Unit)"
         " VALUES (8, 'TAB', 'A1', 40, '10')");

    const QDate d[][2] = {{{2026, 4, 1}, {2026, 4, 30}},  {{2026, 3, 31}, {2026, 6, 1}},
                          {{2026, 4, 15}, {2026, 5, 31}}, {{2026, 4, 2}, {2026, 4, 30}},
                          {{2026, 4, 1}, {2027, 3, 31}},  {{2026, 5, 1}, {2026, 5, 1}},
                          {{2000, 1, 1}, {2030, 12, 31}}, {{2026, 5, 1}, {2026, 4, 1}},
                          // Whole years with a month, a day before them or a
                          // day after them holding a bill.
                          {{2026, 3, 1}, {2028, 3, 31}},  {{2026, 3, 31}, {2027, 3, 31}},
                          {{2025, 3, 15}, {2026, 4, 1}},
                          // Years cut in the middle of a month: most of a year
                          // (its other months taken away from it), and, once
                          // no bill is without a date, the whole history less
                          // the days outside the period.
                          {{2025, 6, 10}, {2026, 5, 20}}, {{2025, 4, 10}, {2026, 6, 15}}};
    const auto same = [&](const char *after) {
        for (const auto &period : d) {
            const QString range = period[0].toString(Qt::ISODate) + " - "
                + period[1].toString(Qt::ISODate) + " after " + after;
            QStringList sold;
            for (const QString &row : ranked(C::TopSale, "1000", "WHOLESALE", period[0], period[1])) {
                const QStringList f = row.split('|');
                sold << QStringList{f[1].toUpper(), f[2].toUpper(), f[5]}.join('|');
            }
            sold.sort();
            EXPECT_EQ(sold,
                      rows("SELECT upper(SI.Category), upper(SI.ItemCode), total(SI.Quantity)"
                           " FROM Sales S JOIN SaleItems SI ON SI.IssueSlipNo = S.IssueSlipNo"
                           " WHERE S.BillDate >= ? AND S.BillDate < ? GROUP BY 1, 2 ORDER BY 1, 2",
                           Dates::dayRange(period[0], period[1]).values()))
                << range.toStdString();
        }
        QStringList faults;
        keptTotalsFaults(db(), faults);
        EXPECT_TRUE(faults.isEmpty()) << after << ": " << faults.join('\n').toStdString();
    };
    same("the bills");
    exec("UPDATE SaleItems SET Quantity = 8 WHERE IssueSlipNo = 3 AND ItemCode = 'C1'");
    exec("UPDATE SaleItems SET Unit = 'STRIP', ItemCode = 'D1' WHERE IssueSlipNo = 4");
    same("lines edited");
    exec("UPDATE Sales SET BillDate = '2026-05-10' WHERE IssueSlipNo = 3");
    exec("UPDATE Sales SET IssueSlipNo = 7 WHERE IssueSlipNo = 5");
    same("bills moved");
    exec("INSERT INTO Cust_Replacement (IssueSlipNo, BatchNo, ItemCode, Unit, Quantity, Rate,"
         " Customer, Rep_Date, Total) VALUES (2, 'B1', 'A1', '10', 2, 4, 'RAM', '2026-04-03', 8)");
    same("a return");
    exec("DELETE FROM SaleItems WHERE IssueSlipNo = 6 AND ItemCode = 'A1'");
    exec("DELETE FROM Sales WHERE IssueSlipNo = 2 AND BillNo = 'R2'");
    exec("DELETE FROM SaleItems WHERE IssueSlipNo = 7");
    exec("DELETE FROM Sales WHERE IssueSlipNo = 7");
    exec("DELETE FROM Sales WHERE IssueSlipNo = 1");
    exec("DELETE FROM SaleItems WHERE IssueSlipNo = 1");
    exec("DELETE FROM Sales WHERE IssueSlipNo = 8");
    same("deletions");
    EXPECT_GT(count("SaleItemMonths WHERE Quantity <> 0"), 0);
    // Every year there has been now holds every bill: it reads the sums
    // kept over the whole history.
    StatementTrace trace(db());
    ranked(C::TopSale, "1000", "WHOLESALE", QDate(2000, 1, 1), QDate(2030, 12, 31));
    EXPECT_TRUE(trace.statements().join('\n').contains("SaleItemTotals"))
        << trace.statements().join('\n').toStdString();
    // A period cut in the middle of a month was read as the whole history
    // less kept sums taken away: the comparisons above went through them.
    StatementTrace cut(db());
    ranked(C::TopSale, "1000", "WHOLESALE", QDate(2025, 6, 10), QDate(2026, 5, 20));
    const QString read = cut.statements().join('\n');
    EXPECT_TRUE(read.contains("FROM SaleItemTotals") && read.contains("-Quantity AS Sold"))
        << read.toStdString();
    // The days at its edges came from the kept sums by day, no line read.
    EXPECT_TRUE(read.contains("FROM SaleItemDays")) << read.toStdString();
    EXPECT_FALSE(read.contains("SELECT ifnull(SI.Category")) << read.toStdString();
}

// A period of whole years of the books (April to March) is ranked item by
// item from the kept sums by year; a period that holds the same documents
// but not only whole years (a day more with nothing on it, a day less) is
// ranked from the months and lines: every criterion, Top and business mode
// lists the same rows. The fixture has items sold under two units (packs
// rounded per unit), bought only, sold only, tying, idle, and documents
// just outside the year.
TEST_F(StockAnalysisTest, AWholeYearRanksAsItsMonthsAndDays)
{
    addItem("TAB", "A1", "ALPHA", 5);
    addItem("TAB", "B1", "BETA", 2);
    addItem("CAP", "C1", "GAMMA", 9);
    addItem("TAB", "D1", "DELTA", -1);
    addItem("TAB", "E1", "IDLE", 3);
    addItem("SYR", "F1", "PHI", 0);
    buy(1, "2025-04-01", "TAB", "A1", 30, "10", 5);
    buy(1, "2025-04-01", "CAP", "C1", 4);
    buy(2, "2026-03-31", "TAB", "D1", 7, "STRIP");
    buy(3, "2026-04-01", "TAB", "E1", 50); // the next year
    buy(4, "2025-03-30", "TAB", "B1", 60); // the year before
    sell(1, "2025-04-01 09:00:00", "TAB", "A1", 25, "10");
    sell(1, "2025-04-01 09:00:00", "TAB", "A1", 1, "3");
    sell(2, "2025-12-31 18:00:00", "TAB", "A1", 2, "3");
    sell(2, "2025-12-31 18:00:00", "TAB", "B1", 25, "10");
    sell(3, "2026-03-31 23:00:00", "tab", "b1", 5, "10");
    sell(3, "2026-03-31 23:00:00", "SYR", "F1", 3, "STRIP");
    sell(4, "2026-04-01", "CAP", "C1", 40);
    sell(5, "2025-03-31", "TAB", "E1", 90);

    const QDate yearFrom(2025, 4, 1), yearTo(2026, 3, 31);
    const struct
    {
        QDate from, to;
    } alike[] = {{yearFrom.addDays(-1), yearTo}, {yearFrom, yearTo.addDays(1)}};
    for (const char *mode : {"RETAIL", "WHOLESALE"}) {
        for (int c = 0; c < StockAnalysis::criteria().size(); ++c) {
            for (const char *top : {"1", "2", "100"}) {
                const C criterion = C(c);
                const QStringList year = ranked(criterion, top, mode, yearFrom, yearTo);
                EXPECT_FALSE(year.isEmpty());
                for (const auto &other : alike) {
                    // The days added hold nothing of these items but E1's
                    // and C1's, which are left out of the comparison.
                    QStringList same;
                    for (const QString &row : ranked(criterion, "100", mode, other.from, other.to)) {
                        if (!row.contains("|E1|") && !row.contains("|C1|"))
                            same << row;
                    }
                    QStringList expected;
                    for (const QString &row : ranked(criterion, "100", mode, yearFrom, yearTo)) {
                        if (!row.contains("|E1|") && !row.contains("|C1|"))
                            expected << row;
                    }
                    EXPECT_EQ(same, expected)
                        << mode << " " << c << " " << other.from.toString(Qt::ISODate).toStdString();
                }
            }
        }
    }
    EXPECT_EQ(ranked(C::TopSale, "100", "RETAIL", yearFrom, yearTo),
              QStringList({"|TAB|A1|ALPHA|30|3.5|5", "|SYR|F1|PHI|0|3|0", "|TAB|B1|BETA|0|3|2",
                           "|CAP|C1|GAMMA|4|0|9", "|TAB|D1|DELTA|7|0|-1"}));
    EXPECT_EQ(ranked(C::TopSale, "2", "WHOLESALE", yearFrom, yearTo),
              QStringList({"|TAB|B1|BETA|0|30|2", "|TAB|A1|ALPHA|30|28|5"}));
    EXPECT_EQ(ranked(C::LeastPurchase, "1", "RETAIL", yearFrom, yearTo),
              QStringList({"|SYR|F1|PHI|0|3|0", "|TAB|B1|BETA|0|3|2"}));
    EXPECT_EQ(ranked(C::TopStock, "1", "RETAIL", yearFrom, yearTo),
              QStringList({"|CAP|C1|GAMMA|4|0|9"}));
}

// The purchases the analysis reads from the kept sums by year equal what the
// purchases' lines give, over whole years and periods that are not, after
// each change a purchase goes through: lines written before their purchase,
// lines edited, a purchase moved to another year or renumbered, lines and
// purchases deleted in either order. The books check's comparison of the
// kept sums holds after each.
TEST_F(StockAnalysisTest, KeptPurchasesGiveWhatTheLinesGive)
{
    for (const char *code : {"A1", "B1", "C1"})
        addItem("TAB", code, code);
    buy(1, "2025-03-31", "TAB", "A1", 10);
    buy(2, "2025-04-01", "TAB", "A1", 5);
    buy(2, "2025-04-01", "TAB", "B1", 3, "STRIP");
    buy(3, "2026-01-15", "tab", "b1", 2, "strip");
    buy(4, "2026-04-01", "TAB", "C1", 7);
    exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, Unit)"
         " VALUES (5, 'TAB', 'C1', 9, '10'), (5, 'TAB', 'A1', 2, '10')");
    exec("INSERT INTO Purchase (PID, PDate, SName) VALUES (5, '2025-06-20', 'ACME')");
    // A purchase without a date, in no period until it goes.
    exec("INSERT INTO Purchase (PID, PDate, SName) VALUES (9, NULL, 'ACME')");
    exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, Unit)"
         " VALUES (9, 'TAB', 'B1', 40, '10')");

    const QDate d[][2] = {{{2025, 4, 1}, {2026, 3, 31}}, {{2024, 4, 1}, {2027, 3, 31}},
                          {{2025, 3, 31}, {2026, 4, 1}}, {{2025, 4, 2}, {2026, 3, 31}},
                          {{2000, 1, 1}, {2030, 12, 31}},
                          // Most of a year (the lines of its other days taken
                          // away from it), and years cut on both sides.
                          {{2025, 4, 20}, {2026, 3, 10}}, {{2024, 6, 5}, {2026, 2, 27}}};
    const auto same = [&](const char *after) {
        for (const auto &period : d) {
            const QString range = period[0].toString(Qt::ISODate) + " - "
                + period[1].toString(Qt::ISODate) + " after " + after;
            QStringList bought;
            for (const QString &row :
                 ranked(C::TopPurchase, "1000", "WHOLESALE", period[0], period[1])) {
                const QStringList f = row.split('|');
                bought << QStringList{f[1].toUpper(), f[2].toUpper(), f[4]}.join('|');
            }
            bought.sort();
            EXPECT_EQ(bought,
                      rows("SELECT upper(PI.Category), upper(PI.ItemCode), total(PI.Quantity)"
                           " FROM Purchase P JOIN PurchaseItems PI ON PI.PID = P.PID"
                           " WHERE P.PDate >= ? AND P.PDate < ? GROUP BY 1, 2 ORDER BY 1, 2",
                           Dates::dayRange(period[0], period[1]).values()))
                << range.toStdString();
        }
        QStringList faults;
        keptTotalsFaults(db(), faults);
        EXPECT_TRUE(faults.isEmpty()) << after << ": " << faults.join('\n').toStdString();
    };
    same("the purchases");
    exec("UPDATE PurchaseItems SET Quantity = 8 WHERE PID = 3");
    exec("UPDATE PurchaseItems SET Unit = 'STRIP', ItemCode = 'C1' WHERE PID = 1");
    same("lines edited");
    exec("UPDATE Purchase SET PDate = '2024-12-10' WHERE PID = 2");
    exec("UPDATE Purchase SET PID = 6 WHERE PID = 3");
    same("purchases moved");
    exec("DELETE FROM PurchaseItems WHERE PID = 5 AND ItemCode = 'A1'");
    exec("DELETE FROM Purchase WHERE PID = 4");
    exec("DELETE FROM PurchaseItems WHERE PID = 1");
    exec("DELETE FROM Purchase WHERE PID = 1");
    exec("DELETE FROM Purchase WHERE PID = 9");
    same("deletions");
    EXPECT_GT(count("PurchaseItemYears WHERE Quantity <> 0"), 0);
}
