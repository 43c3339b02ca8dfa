#include "GstFixture.h"

#include "widgets/InputFilter.h"
#include "statements/frmVatReport.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

class FrmVatReportTest : public GstFixture, public ::testing::Test
{
protected:
    FrmVatReportTest()
    {
        // Logged in for the year 2025-26.
        m_state.FinYearStart = QDate(2025, 4, 1);
        InputFilter::install(); // as the program runs
        m_window = std::make_unique<frmVatReport>(m_state);
        m_window->show();
        settle();
    }

    QWidget *window() { return m_window.get(); }
    void runMay()
    {
        child<QDateEdit>(window(), "DTPFrom")->setDate(mayFirst());
        child<QDateEdit>(window(), "DTPTo")->setDate(mayLast());
        click(window(), "cmdOK");
        ASSERT_TRUE(finishRun(window()));
    }
    QStringList grid() { return gridRows(window(), "MSGrid"); }

    static QStringList mayGrid()
    {
        return {"1|GST 12|48", "2|GST 5|10", "3|GST 18|0", "|Total GST|58"};
    }

    ScriptedMessages m_messages;
    std::unique_ptr<frmVatReport> m_window;
};

} // namespace

// The period starts at the year's first day and ends today, Enter moves on,
// and nothing is worked out until "&OK".
TEST_F(FrmVatReportTest, OpensOnTheYearToTodayWithNothingWorkedOut)
{
    addMay();
    EXPECT_EQ(window()->windowTitle(), "Sale Account Report");
    EXPECT_EQ(child<QDateEdit>(window(), "DTPFrom")->text(), "01-Apr-2025");
    EXPECT_EQ(child<QDateEdit>(window(), "DTPTo")->date(), QDate::currentDate());
    EXPECT_EQ(child<QDateEdit>(window(), "DTPTo")->displayFormat(), "dd-MMM-yyyy");
    EXPECT_EQ(text(window(), "cmdOK"), "&OK");
    EXPECT_EQ(text(window(), "cmdExit"), "E&xit");
    EXPECT_TRUE(child<QPushButton>(window(), "cmdExit")->font().bold());
    EXPECT_EQ(grid(), QStringList());
    EXPECT_EQ(count("tmpTaxReport"), 0);

    ASSERT_TRUE(activate(window()));
    child(window(), "DTPFrom")->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), child(window(), "DTPFrom"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), child(window(), "DTPTo"))
        << QApplication::focusWidget()->objectName().toStdString();
}

// "&OK" shows a row per tax with its total and rewrites the work table; a
// second press gives the same, and the window shown again keeps both.
TEST_F(FrmVatReportTest, OKShowsEachTaxAndTheTotal)
{
    addMay();
    runMay();
    EXPECT_EQ(grid(), mayGrid());
    EXPECT_EQ(reportRows(), mayRows());
    click(window(), "cmdOK");
    ASSERT_TRUE(finishRun(window()));
    EXPECT_EQ(grid(), mayGrid());
    EXPECT_EQ(reportRows(), mayRows());

    window()->hide();
    window()->show();
    settle();
    EXPECT_EQ(child<QDateEdit>(window(), "DTPFrom")->text(), "01-May-2025");
    EXPECT_EQ(grid(), mayGrid());
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

TEST_F(FrmVatReportTest, AnEmptyMasterShowsATotalOfNothing)
{
    addBill(1, "2025-05-03", "GST 12", 7);
    runMay();
    EXPECT_EQ(grid(), QStringList{"|Total GST|0"});
    EXPECT_EQ(reportRows(), QStringList{"|||0|0"});
}

// A statement failing half-way is shown with the database's text; the work
// table and the grid keep the last run.
TEST_F(FrmVatReportTest, AFailedRunIsShownAndChangesNothing)
{
    addMay();
    runMay();
    exec("CREATE TEMP TRIGGER thirdRowFails BEFORE INSERT ON main.tmpTaxReport"
         " WHEN (SELECT count(*) FROM main.tmpTaxReport) >= 2"
         " BEGIN SELECT RAISE(ABORT, 'report table full'); END");
    addBill(6, "2025-05-20", "GST 18", 9);
    click(window(), "cmdOK");
    ASSERT_TRUE(finishRun(window()));
    EXPECT_TRUE(m_messages.lastShown().contains("report table full"))
        << m_messages.lastShown().toStdString();
    EXPECT_EQ(reportRows(), mayRows());
    EXPECT_EQ(grid(), mayGrid());
}
