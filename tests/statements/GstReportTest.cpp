#include "GstFixture.h"

#include "core/Dates.h"
#include "statements/GstReport.h"
#include "support/KeptTotalsCheck.h"

namespace {

class GstReportTest : public GstFixture, public ::testing::Test
{
protected:
    QStringList fill(const QDate &from, const QDate &to)
    {
        const ActionResult result = GstReport(db()).fill(from, to);
        EXPECT_TRUE(result.done) << result.message().toStdString();
        return reportRows();
    }
    // What the report's run lists: the rows the grid shows, without totals.
    QStringList listed() { return rows(GstReport::rowsSql()); }
};

} // namespace

// Header and line tax of the period's bills add up per name, half to even;
// bills a day outside the period and tax types outside the master count
// nowhere; a second run rewrites the same rows.
TEST_F(GstReportTest, SumsHeaderAndLineTaxPerNameOfThePeriod)
{
    addMay();
    EXPECT_EQ(fill(mayFirst(), mayLast()), mayRows());
    EXPECT_EQ(fill(mayFirst(), mayLast()), mayRows());
    EXPECT_EQ(listed(), QStringList({"|GST 12|48", "|GST 5|10", "|GST 18|0"}));
}

// The period's edges and the rounding of a name's amount before it is added.
TEST_F(GstReportTest, CountsThePeriodsDaysAndRoundsEachName)
{
    const struct
    {
        const char *what;
        QDate from, to;
        QStringList amounts; // GST 12, GST 5, GST 18
    } cases[] = {
        {"the day before From alone", QDate(2025, 4, 30), QDate(2025, 4, 30), {"200", "0", "0"}},
        {"the day after To alone", QDate(2025, 6, 1), QDate(2025, 6, 1), {"200", "0", "0"}},
        {"the To day's bill at 19:05", mayLast(), mayLast(), {"0", "4", "0"}},
        {"From later than To", mayLast(), mayFirst(), {"0", "0", "0"}},
        {"April to June", QDate(2025, 4, 30), QDate(2025, 6, 1), {"448", "10", "0"}},
    };
    addMay();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList written = fill(c.from, c.to);
        ASSERT_EQ(written.size(), 4);
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ(written.at(t).section('|', 4), c.amounts.at(t)) << t;
        EXPECT_EQ(written.at(0).section('|', 0, 1),
                  c.from.toString(Qt::ISODate) + '|' + c.to.toString(Qt::ISODate));
    }
}

// 12.5 gives 12 and 13.5 gives 14; two names of 0.6 each give 1 and 1.
TEST_F(GstReportTest, RoundsEachNameHalfToEvenBeforeTheTotal)
{
    exec("INSERT INTO Tax (description, tax) VALUES ('A', 1), ('B', 2), ('C', 3), ('D', 4)");
    addBill(1, "2025-05-02", "A", 10);
    addLine(1, "X1", "A", 2.5);
    addBill(2, "2025-05-02", "B", 13.5);
    addBill(3, "2025-05-02", "C", 0.6);
    addLine(3, "X2", "D", 0.6);
    fill(mayFirst(), mayLast());
    EXPECT_EQ(listed(), QStringList({"|A|12", "|B|14", "|C|1", "|D|1"}));
}

// A name with an apostrophe is bound like any other and gets its sums.
TEST_F(GstReportTest, ANameWithAnApostropheGetsItsRow)
{
    exec("INSERT INTO Tax (description, tax) VALUES ('GST''S 12', 12)");
    addBill(1, "2025-05-03", "GST'S 12", 7);
    addLine(1, "A1", "GST'S 12", 3);
    EXPECT_EQ(fill(mayFirst(), mayLast()),
              QStringList({"2025-05-01|2025-05-31|GST'S 12|0|10", "|||0|0"}));
}

// An empty tax master leaves only the closing row, whatever was sold.
TEST_F(GstReportTest, AnEmptyMasterLeavesTheClosingRow)
{
    addBill(1, "2025-05-03", "GST 12", 7);
    EXPECT_EQ(fill(mayFirst(), mayLast()), QStringList{"|||0|0"});
    EXPECT_EQ(listed(), QStringList());
}

// A statement failing half-way leaves the last run's rows and says why.
TEST_F(GstReportTest, AFailedRewriteLeavesTheLastRunsRows)
{
    addMay();
    fill(QDate(2025, 4, 30), QDate(2025, 4, 30));
    const QStringList before = reportRows();
    exec("CREATE TEMP TRIGGER thirdRowFails BEFORE INSERT ON main.tmpTaxReport"
         " WHEN (SELECT count(*) FROM main.tmpTaxReport) >= 2"
         " BEGIN SELECT RAISE(ABORT, 'report table full'); END");
    const ActionResult result = GstReport(db()).fill(mayFirst(), mayLast());
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.message().contains("report table full")) << result.message().toStdString();
    EXPECT_EQ(reportRows(), before);
}

// The sums the report reads are kept as bills and lines are written,
// changed and removed, in whatever order: after each change they equal the
// period's bills and lines added up directly, and the books check finds the
// kept rows whole.
TEST_F(GstReportTest, TheKeptSumsFollowEveryChangeOfBillsAndLines)
{
    // Each name's header and line tax of May, straight from the bills.
    const QString direct = QStringLiteral(
        "SELECT t.description, (SELECT total(s.TotalTax) FROM Sales s WHERE s.TaxType = t.description"
        " AND s.BillDate >= ?1 AND s.BillDate < ?2), (SELECT total(i.TotalTax) FROM Sales s"
        " JOIN SaleItems i ON i.IssueSlipNo = s.IssueSlipNo WHERE i.TaxType = t.description"
        " AND s.BillDate >= ?1 AND s.BillDate < ?2) FROM Tax t ORDER BY t.rowid");
    const QString rounded = QStringLiteral("WITH r(a, b, c) AS (%1) SELECT a, round(b, 6), round(c, 6) FROM r");
    const Dates::DayRange may = Dates::dayRange(mayFirst(), mayLast());
    addMay();
    const struct
    {
        const char *what;
        const char *sql;
    } changes[] = {
        {"lines written before their bill",
         "INSERT INTO SaleItems (IssueSlipNo, ItemCode, TaxType, TotalTax) VALUES"
         " (10, 'A1', 'GST 18', 3.3), (10, 'A2', 'gst 18', 1.1), (10, 'A3', NULL, 9)"},
        {"their bill", "INSERT INTO Sales (IssueSlipNo, BillDate, TaxType, TotalTax)"
                       " VALUES (10, '2025-05-20 10:00:00', 'GST 5', 2)"},
        {"a second bill of the same slip",
         "INSERT INTO Sales (IssueSlipNo, BillDate, TaxType, TotalTax) VALUES (10, '2025-05-21', NULL, 1)"},
        {"a bill moved out of May", "UPDATE Sales SET BillDate = '2025-06-02' WHERE IssueSlipNo = 1"},
        {"a bill moved into May", "UPDATE Sales SET BillDate = '2025-05-02' WHERE IssueSlipNo = 3"},
        {"a bill's tax and name", "UPDATE Sales SET TotalTax = 7.5, TaxType = 'gst 12' WHERE IssueSlipNo = 2"},
        {"a line's tax and name", "UPDATE SaleItems SET TotalTax = 4.4, TaxType = 'GST 5'"
                                  " WHERE IssueSlipNo = 10 AND ItemCode = 'A2'"},
        {"a line moved to another bill",
         "UPDATE SaleItems SET IssueSlipNo = 3 WHERE IssueSlipNo = 10 AND ItemCode = 'A1'"},
        {"a bill renumbered", "UPDATE Sales SET IssueSlipNo = 11 WHERE IssueSlipNo = 3"},
        {"a line removed", "DELETE FROM SaleItems WHERE ItemCode = 'A2'"},
        {"a bill removed", "DELETE FROM Sales WHERE BillDate = '2025-05-21'"},
        {"every line removed", "DELETE FROM SaleItems"},
        {"every bill removed", "DELETE FROM Sales"},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        exec(c.sql);
        EXPECT_EQ(rows(rounded.arg(GstReport::sumsSql()), may.values()),
                  rows(rounded.arg(direct), may.values()));
        QStringList faults;
        keptTotalsFaults(db(), faults);
        EXPECT_EQ(faults, QStringList());
    }
    // Nothing is left but what adding and taking away leaves in binary.
    EXPECT_EQ(rows("SELECT * FROM SaleTaxDays WHERE abs(BillTax) > 1e-9 OR abs(LineTax) > 1e-9"),
              QStringList());
}
