#include "StockFixture.h"

#include "enquiries/StockAnalysis.h"

namespace {

using C = StockAnalysis::Criterion;

class StockAnalysisTest : public StockFixture, public ::testing::Test
{
protected:
    static QDate april1() { return QDate(2026, 4, 1); }
    static QDate april30() { return QDate(2026, 4, 30); }

    // What the window lists for the criterion: the gathering, then the
    // ranking as its run hands it over.
    QStringList ranked(C criterion, const QString &top, const QString &mode = "RETAIL",
                       const QDate &from = april1(), const QDate &to = april30())
    {
        const ReportRun run = StockAnalysis(db(), mode).run(criterion, top, from, to);
        EXPECT_FALSE(run.refused()) << run.refusal.message().toStdString();
        WorkProgress progress;
        EXPECT_EQ(run.work(progress), WorkStep::Done);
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
    EXPECT_EQ(count("StockPosition"), 3);
}

// A Top that is no whole number above 0 is refused before anything is
// gathered: the last search's rows stay in the work table.
TEST_F(StockAnalysisTest, RefusesATopThatIsNoRowCount)
{
    addItem("TAB", "N1", "NEG ONE", -4);
    ranked(C::NegativeStock, "5");
    for (const char *top : {"abc", "", "0", "-2", "2.5", "1 OR 1=1", "99999999999"}) {
        const ReportRun run = StockAnalysis(db(), "RETAIL").run(C::TopSale, top, {}, {});
        EXPECT_TRUE(run.refused()) << top;
        EXPECT_EQ(run.refusal.message(), "Please Enter Valid Top Value!");
        EXPECT_EQ(run.refusal.focus, "TxtTop");
        EXPECT_FALSE(bool(run.work));
    }
    EXPECT_EQ(count("StockPosition"), 1);
}
