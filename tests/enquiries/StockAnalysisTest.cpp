#include "StockFixture.h"

#include "core/Dates.h"
#include "enquiries/StockAnalysis.h"
#include "support/KeptTotalsCheck.h"

namespace {

using C = StockAnalysis::Criterion;

class StockAnalysisTest : public StockFixture, public ::testing::Test
{
protected:
    static QDate april1() { return QDate(2026, 4, 1); }
    static QDate april30() { return QDate(2026, 4, 30); }

    // What the window lists for the criterion: the ranking's query as its
    // run hands it over, with nothing to work out or write first.
    QStringList ranked(C criterion, const QString &top, const QString &mode = "RETAIL",
                       const QDate &from = april1(), const QDate &to = april30())
    {
        const ReportRun run = StockAnalysis(mode).run(criterion, top, from, to);
        EXPECT_FALSE(run.refused()) << run.refusal.message().toStdString();
        EXPECT_FALSE(bool(run.work));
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
        const ReportRun run = StockAnalysis("RETAIL").run(C::TopSale, top, {}, {});
        EXPECT_TRUE(run.refused()) << top;
        EXPECT_EQ(run.refusal.message(), "Please Enter Valid Top Value!");
        EXPECT_EQ(run.refusal.focus, "TxtTop");
        EXPECT_TRUE(run.sql.isEmpty()) << top;
    }
}

// The sales the analysis reads from the kept sums by item and month equal
// what the bills' lines give for the same period, however the period falls
// on the months, after each change a bill goes through: lines written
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

    const QDate d[][2] = {{{2026, 4, 1}, {2026, 4, 30}},  {{2026, 3, 31}, {2026, 6, 1}},
                          {{2026, 4, 15}, {2026, 5, 31}}, {{2026, 4, 2}, {2026, 4, 30}},
                          {{2026, 4, 1}, {2027, 3, 31}},  {{2026, 5, 1}, {2026, 5, 1}},
                          {{2000, 1, 1}, {2030, 12, 31}}, {{2026, 5, 1}, {2026, 4, 1}}};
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
    same("deletions");
    EXPECT_GT(count("SaleItemMonths WHERE Quantity <> 0"), 0);
}
