/*
 * Drives the stock analysis window through its own widgets against the fixture's test database.
 * Each test builds a new window, adds items and sales, runs the search by button or by Enter, and
 * reads the rows back from the list. The StockPosition table serves as the trace of a search:
 * while it is empty, nothing has been gathered.
 */
#include "StockFixture.h"

#include "core/Dates.h"
#include "widgets/InputFilter.h"
#include "enquiries/FrmStockAnalysis.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QTest>

#include <memory>

namespace {

class FrmStockAnalysisTest : public StockFixture, public ::testing::Test
{
protected:
    FrmStockAnalysisTest()
    {
        m_state.BusinessMode = QStringLiteral("RETAIL");
        InputFilter::install();
        m_window = std::make_unique<FrmStockAnalysis>(m_state);
        m_window->show();
        settle();
    }
    QWidget *window() { return m_window.get(); }
    void search()
    {
        click(window(), "CmdOK");
        // A failed ASSERT leaves only this helper, so the calling test still goes on to its own
        // checks.
        ASSERT_TRUE(finishRun(window()));
    }

    // Declared before the window, so it is in place when the window is built and is destroyed
    // after it.
    ScriptedMessages m_messages;
    std::unique_ptr<FrmStockAnalysis> m_window;
};

} // namespace

TEST_F(FrmStockAnalysisTest, OpensOnTopSaleItemsOfToday)
{
    EXPECT_EQ(window()->windowTitle(), "-::- Stock Analysis -::-");
    auto *criteria = child<QComboBox>(window(), "CmbCriteria");
    EXPECT_EQ(criteria->currentText(), "Top Sale Items");
    EXPECT_EQ(criteria->count(), 6);
    EXPECT_EQ(text(window(), "TxtTop"), "100");
    EXPECT_EQ(child<QDateEdit>(window(), "DtpFrom")->date(), QDate::currentDate());
    EXPECT_EQ(child<QDateEdit>(window(), "DtpTo")->date(), QDate::currentDate());
    EXPECT_EQ(text(window(), "CmdOK"), "&Search");

    // Enter in the To date runs the search; in the criterion it moves on.
    ASSERT_TRUE(activate(window()));
    child(window(), "CmbCriteria")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), child(window(), "TxtTop"));
    // Still empty, so Enter in the criterion moved the focus without starting a search.
    EXPECT_EQ(count("StockPosition"), 0);
    addItem("TAB", "A1", "ALPHA");
    sell(1, Dates::toStored(QDate::currentDate()), "TAB", "A1", 5, "STRIP");
    child(window(), "DtpTo")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(finishRun(window()));
    EXPECT_EQ(listRows(window(), "ItemListView"), QStringList({"1|TAB|A1|ALPHA|0|5|0"}));
}

// "Negative Stock" hides the period and the Top, another criterion shows
// them again; the search lists the items at 0 or below.
TEST_F(FrmStockAnalysisTest, NegativeStockHidesThePeriodAndTop)
{
    addItem("TAB", "N1", "NEG ONE", -4);
    addItem("TAB", "Z1", "ZERO", 0);
    auto *criteria = child<QComboBox>(window(), "CmbCriteria");
    criteria->setCurrentText("Negative Stock");
    for (const char *name : {"LblFrom", "DtpFrom", "LblTo", "DtpTo", "LblTop", "TxtTop"})
        EXPECT_FALSE(shown(window(), name)) << name;
    // The Top is set while its box is hidden: two items stand at 0 or below, yet one row is
    // expected.
    type(window(), "TxtTop", "1");
    search();
    EXPECT_EQ(listRows(window(), "ItemListView"), QStringList({"1|TAB|N1|NEG ONE|0|-4|-4"}));
    criteria->setCurrentText("Top Stock");
    for (const char *name : {"LblFrom", "DtpFrom", "LblTo", "DtpTo", "LblTop", "TxtTop"})
        EXPECT_TRUE(shown(window(), name)) << name;
}

// A Top that is no row count is refused and nothing is gathered.
TEST_F(FrmStockAnalysisTest, RefusesATopThatIsNoRowCount)
{
    addItem("TAB", "A1", "ALPHA");
    // Sold today, inside the period the window opens with, so an empty StockPosition below comes
    // from the refusal and not from a lack of sales. Once the Top is valid, 25 sold from packs of
    // 10 reads as 25 / 10 = 2.5.
    sell(1, Dates::toStored(QDate::currentDate()), "TAB", "A1", 25, "10");
    type(window(), "TxtTop", "abc");
    search();
    EXPECT_EQ(m_messages.lastShown(), "Please Enter Valid Top Value!");
    EXPECT_EQ(count("StockPosition"), 0);
    type(window(), "TxtTop", "5");
    search();
    EXPECT_EQ(listRows(window(), "ItemListView"), QStringList({"1|TAB|A1|ALPHA|0|2.5|0"}));
}
