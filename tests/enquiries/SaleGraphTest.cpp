#include "StockFixture.h"

#include "core/Dates.h"
#include "enquiries/SaleGraph.h"
#include "support/KeptTotalsCheck.h"

namespace {

using By = SaleGraph::By;

class SaleGraphTest : public StockFixture, public ::testing::Test
{
protected:
    QStringList grid(By by, const QDate &from, const QDate &to)
    {
        const SaleGraph::Query query = SaleGraph::grid(by, SaleGraph::period(by, from, to));
        QStringList shown;
        for (const QString &row : rows(query.sql, query.values))
            shown << row.section(QLatin1Char('|'), 1); // the serial number's empty column
        return shown;
    }
    QStringList points(By by, const QDate &from, const QDate &to)
    {
        const Loaded<QList<SaleGraph::Point>> read =
            SaleGraph(db()).points(by, SaleGraph::period(by, from, to));
        EXPECT_TRUE(read.ok()) << read.message().toStdString();
        QStringList shown;
        if (read.ok())
            for (const SaleGraph::Point &point : *read)
                shown << QStringLiteral("%1|%2|%3").arg(point.label).arg(point.purchase).arg(point.sale);
        return shown;
    }

    // Purchases 1120 on 1 Apr, sales 52 on 1 Apr (two bills, one at a time
    // of day) and 60 on 3 Apr; March and May around them; a payment and a
    // receipt, which the graph leaves out.
    void addApril()
    {
        buy(1, "2026-04-01", "TAB", "P1", 1, "10", 0, 1000);
        buy(2, "2026-04-01", "TAB", "P1", 1, "10", 0, 120);
        sell(1, "2026-04-01 09:30:00", "TAB", "P1", 1, "10", 50);
        sell(2, "2026-04-01", "TAB", "P1", 1, "10", 2);
        sell(3, "2026-04-03", "TAB", "P1", 1, "10", 60);
        sell(4, "2026-03-15", "TAB", "P1", 1, "10", 7);
        buy(3, "2026-05-01", "TAB", "P1", 1, "10", 0, 9);
        exec("INSERT INTO Payment (Supplier, PayDate, ChequeNo, PayAmt) VALUES ('ACME', '2026-04-01', 1, 500)");
        exec("INSERT INTO Receipt (Customer, PayDate, ChequeNo, PayAmt) VALUES ('CASH', '2026-04-01', 1, 70)");
    }
};

} // namespace

TEST_F(SaleGraphTest, SetsPurchasesAgainstSalesDayByDayAndMonthByMonth)
{
    addApril();
    EXPECT_EQ(grid(By::Day, QDate(2026, 4, 1), QDate(2026, 4, 30)),
              QStringList({"01-Apr-2026|1120|52", "03-Apr-2026|0|60"}));
    EXPECT_EQ(points(By::Day, QDate(2026, 4, 1), QDate(2026, 4, 30)),
              QStringList({"01-Apr-2026|1120|52", "03-Apr-2026|0|60"}));
    // The month pickers hold any day of their months.
    EXPECT_EQ(grid(By::Month, QDate(2026, 3, 20), QDate(2026, 4, 2)),
              QStringList({"3-2026|0|7", "4-2026|1120|112"}));
    EXPECT_EQ(points(By::Month, QDate(2026, 3, 1), QDate(2026, 4, 1)),
              QStringList({"Mar-2026|0|7", "Apr-2026|1120|112"}));
    EXPECT_EQ(grid(By::Month, QDate(2026, 5, 1), QDate(2026, 5, 1)), QStringList({"5-2026|9|0"}));
    // An empty period, and one that ends before it starts.
    EXPECT_TRUE(grid(By::Day, QDate(2026, 6, 1), QDate(2026, 6, 30)).isEmpty());
    EXPECT_TRUE(points(By::Day, QDate(2026, 4, 3), QDate(2026, 4, 1)).isEmpty());
}

// The days and months the graph reads from the sums the file keeps give
// what the account details' purchase and sale rows give, after bills are
// changed in amount and day, removed (a day and a month left without a
// bill show no point) and added without an amount (which shows).
TEST_F(SaleGraphTest, KeptSumsGiveWhatTheBillsGive)
{
    addApril();
    exec("UPDATE Sales SET NetAmount = 12.5 WHERE IssueSlipNo = 2");
    exec("UPDATE Sales SET BillDate = '2026-04-05 12:00:00' WHERE IssueSlipNo = 3");
    exec("DELETE FROM Sales WHERE IssueSlipNo IN (1, 4)");
    exec("INSERT INTO Sales (IssueSlipNo, BillDate) VALUES (9, '2026-04-30')");
    exec("INSERT INTO Sales (IssueSlipNo, BillDate, NetAmount) VALUES (10, '2026-04-30', 4),"
         " (11, NULL, 3)");
    for (const By by : {By::Day, By::Month}) {
        const QString period = by == By::Day ? "substr(PDate, 1, 10)" : "substr(PDate, 1, 7)";
        const SaleGraph::Period months = SaleGraph::period(by, QDate(2026, 3, 2), QDate(2026, 5, 1));
        const Loaded<QList<SaleGraph::Point>> read = SaleGraph(db()).points(by, months);
        ASSERT_TRUE(read.ok());
        QStringList kept;
        for (const SaleGraph::Point &point : *read)
            kept << QStringLiteral("%1|%2").arg(point.purchase).arg(point.sale);
        EXPECT_EQ(kept, rows("SELECT total(Debit), total(Credit) FROM VW_AccountDetails"
                             " WHERE Type IN ('PURCHASE', 'SALE') AND PDate >= ? AND PDate < ?"
                             " GROUP BY " + period + " ORDER BY " + period,
                             Dates::dayRange(months.from, months.to).values()));
    }
    QStringList faults;
    keptTotalsFaults(db(), faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_F(SaleGraphTest, MonthPeriodRunsFromTheFirstToTheLastDay)
{
    const struct
    {
        QDate from, to, first, last;
    } cases[] = {
        {QDate(2026, 3, 15), QDate(2026, 4, 1), QDate(2026, 3, 1), QDate(2026, 4, 30)},
        {QDate(2026, 2, 1), QDate(2026, 2, 10), QDate(2026, 2, 1), QDate(2026, 2, 28)},
        {QDate(2025, 12, 9), QDate(2025, 12, 31), QDate(2025, 12, 1), QDate(2025, 12, 31)},
    };
    for (const auto &c : cases) {
        const SaleGraph::Period period = SaleGraph::period(By::Month, c.from, c.to);
        EXPECT_EQ(period.from, c.first);
        EXPECT_EQ(period.to, c.last);
    }
    const SaleGraph::Period days = SaleGraph::period(By::Day, QDate(2026, 3, 15), QDate(2026, 4, 1));
    EXPECT_EQ(days.from, QDate(2026, 3, 15));
    EXPECT_EQ(days.to, QDate(2026, 4, 1));
}

// Each type text names its kind, its depth and its number.
TEST_F(SaleGraphTest, ChartTypesNameTheirKindDepthAndNumber)
{
    using Chart = SaleGraph::Chart;
    using Type = SaleGraph::ChartType;
    const struct
    {
        const char *text;
        std::optional<Type> type;
    } cases[] = {{"3D Bar", Type{Chart::Bar, true, 0}},
                 {"2D Bar", Type{Chart::Bar, false, 1}},
                 {"3D Line", Type{Chart::Line, true, 2}},
                 {"2D Line", Type{Chart::Line, false, 3}},
                 {"3D Area", Type{Chart::Area, true, 4}},
                 {"2D Area", Type{Chart::Area, false, 5}},
                 {"3D Step", Type{Chart::Step, true, 6}},
                 {"2D Step", Type{Chart::Step, false, 7}},
                 {"3D Combination", Type{Chart::Combination, true, 8}},
                 {"2D Combination", Type{Chart::Combination, false, 9}},
                 {"2D Pie", Type{Chart::Pie, false, 14}},
                 {"3D Pie", std::nullopt},
                 {"Foo", std::nullopt},
                 {"Chart Type", std::nullopt},
                 {"2d bar", std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(SaleGraph::chartTypeOf(c.text), c.type) << c.text;
    for (const QString &listed : SaleGraph::chartTypes())
        EXPECT_TRUE(SaleGraph::chartTypeOf(listed).has_value()) << listed.toStdString();
    EXPECT_EQ(SaleGraph::firstChartType(), *SaleGraph::chartTypeOf("2D Bar"));
}

// The caption of the last graph's period, or none when gDate has no row or
// an empty date.
TEST_F(SaleGraphTest, PeriodCaptionFromTheStoredPeriod)
{
    exec("DELETE FROM gDate");
    EXPECT_EQ(*SaleGraph(db()).storedPeriodCaption(), "");
    exec("INSERT INTO gDate (FromDate, ToDate) VALUES ('2026-04-01', '')");
    EXPECT_EQ(*SaleGraph(db()).storedPeriodCaption(), "");
    exec("UPDATE gDate SET ToDate = '2026-04-30'");
    EXPECT_EQ(*SaleGraph(db()).storedPeriodCaption(), "01-Apr-2026 To 30-Apr-2026");
}
