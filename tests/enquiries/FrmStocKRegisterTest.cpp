#include "StockFixture.h"

#include "widgets/InputFilter.h"
#include "widgets/ReportPreview.h"
#include "enquiries/FrmStocKRegister.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

class FrmStocKRegisterTest : public StockFixture, public ::testing::Test
{
protected:
    FrmStocKRegisterTest()
    {
        m_state.BusinessMode = QStringLiteral("RETAIL");
        addItem("TAB", "P1", "PARACIP 500", 12);
        addItem("TAB", "A1", "ASPIRIN");
        addItem("CAP", "C1", "CAPSULE");
        buy(1, "2026-04-01", "TAB", "P1", 20, "10", 4);
        buy(2, "2026-04-03", "TAB", "P1", 10);
        sell(1, "2026-04-02", "TAB", "P1", 30, "10");
        sell(2, "2026-04-04", "TAB", "P1", 4, "1X15");
        sell(3, "2026-04-05", "TAB", "P1", 6, "STRIP15");
        batch("P1", "B1", 12);
        exec("INSERT INTO StockDetails (Kind) VALUES ('LAST PRINT')");
        InputFilter::install();
        m_window = std::make_unique<FrmStocKRegister>(m_state);
        m_window->show();
        settle();
    }

    QWidget *window() { return m_window.get(); }
    QTableView *items() { return child<QTableView>(window(), "LstItemCode"); }
    void clickItem(int row)
    {
        const QRect cell = items()->visualRect(items()->model()->index(row, 1));
        // Apart enough from the last click not to make a double click of it.
        QTest::mouseClick(items()->viewport(), Qt::LeftButton, {}, cell.center(),
                          QApplication::doubleClickInterval() + 10);
        settle();
    }
    QStringList figures()
    {
        QStringList shown;
        for (const char *name : {"LblOpeningStock", "LblIncomings", "LblOutgoings", "LblClosingStock"})
            shown << child<QLabel>(window(), name)->text();
        return shown;
    }

    ScriptedMessages m_messages;
    std::unique_ptr<FrmStocKRegister> m_window;
};

} // namespace

// The window opens with the categories and nothing else, and empties the
// last print's work table.
TEST_F(FrmStocKRegisterTest, OpensWithTheCategoriesOnly)
{
    EXPECT_EQ(window()->windowTitle(), "-::- Stock Register -::-");
    auto *category = child<QComboBox>(window(), "CmbCategory");
    ASSERT_EQ(category->count(), 2);
    EXPECT_EQ(category->itemText(0), "CAP");
    EXPECT_EQ(category->itemText(1), "TAB");
    EXPECT_EQ(text(window(), "lblItem"), "Item Name");
    EXPECT_EQ(figures(), QStringList({"", "", "", ""}));
    EXPECT_FALSE(shown(window(), "CmdPrint"));
    EXPECT_EQ(count("StockDetails"), 0);
}

// A category lists its items, a typed beginning narrows them; a click or a
// key in an empty list does nothing; a click shows the item's figures and
// lines with their totals rows.
TEST_F(FrmStocKRegisterTest, PicksAnItemAndShowsItsRegister)
{
    type(window(), "CmbCategory", "TAB");
    settle();
    EXPECT_EQ(listRows(window(), "LstItemCode"), QStringList({"1|A1|ASPIRIN", "2|P1|PARACIP 500"}));
    type(window(), "txtItem", "D'");
    settle();
    EXPECT_EQ(listRows(window(), "LstItemCode"), QStringList());
    clickItem(0);
    QTest::keyClick(items(), Qt::Key_Space);
    settle();
    EXPECT_EQ(text(window(), "lblItem"), "Item Name");
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();

    type(window(), "txtItem", "PA");
    settle();
    ASSERT_EQ(listRows(window(), "LstItemCode"), QStringList({"1|P1|PARACIP 500"}));
    clickItem(0);
    EXPECT_EQ(text(window(), "lblItem"), "PARACIP 500");
    EXPECT_EQ(figures(), QStringList({"0", "34", "13", "12"}));
    EXPECT_EQ(listRows(window(), "ListView1"),
              QStringList({"1|01-Apr-2026|1|9|24|10|B1", "2|03-Apr-2026|2|9|10|10|B1", "3||||34||"}));
    EXPECT_EQ(listRows(window(), "ListView2").last(), "4||||13||");

    // Another category keeps the item's register in place.
    type(window(), "CmbCategory", "CAP");
    settle();
    EXPECT_EQ(text(window(), "lblItem"), "PARACIP 500");
    EXPECT_EQ(listRows(window(), "LstItemCode"), QStringList({"1|C1|CAPSULE"}));
    clickItem(0);
    EXPECT_EQ(figures(), QStringList({"0", "", "0", ""}));
    EXPECT_EQ(listRows(window(), "ListView1"), QStringList({"1||||0||"}));
}

// Tablets sold one at a time from strips of 15 show each as its share of a
// strip, to the hundredth, and the list totals to the Outgoings as shown.
TEST_F(FrmStocKRegisterTest, EachListsTotalReadsAsItsFigure)
{
    addItem("TAB", "L1", "LOOSE");
    buy(3, "2026-04-01", "TAB", "L1", 1, "15");
    for (qint64 slip : {4, 5, 6})
        sell(slip, "2026-04-02", "TAB", "L1", 1, "15");
    batch("L1", "B1", 1 - 3.0 / 15);
    type(window(), "CmbCategory", "TAB");
    settle();
    type(window(), "txtItem", "LO");
    settle();
    clickItem(0);
    EXPECT_EQ(figures(), QStringList({"0", "1", "0.2", "0.8"}));
    EXPECT_EQ(listRows(window(), "ListView1").last(), "2||||1||");
    EXPECT_EQ(listRows(window(), "ListView2"),
              QStringList({"1|02-Apr-2026|R4|9|0.07|15|B1", "2|02-Apr-2026|R5|9|0.07|15|B1",
                           "3|02-Apr-2026|R6|9|0.07|15|B1", "4||||0.2||"}));
}

// Tab from the item box goes to the items listed, as Enter does.
TEST_F(FrmStocKRegisterTest, TabInTheItemBoxGoesToTheItemsListed)
{
    ASSERT_TRUE(activate(window()));
    type(window(), "CmbCategory", "TAB");
    settle();
    child(window(), "txtItem")->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), items());
}

// The arrow keys show the register of the row the selection moved to, as
// the mouse does; going back up shows the first again.
TEST_F(FrmStocKRegisterTest, TheArrowKeysShowTheRowMovedTo)
{
    type(window(), "CmbCategory", "TAB");
    settle();
    ASSERT_EQ(listRows(window(), "LstItemCode"), QStringList({"1|A1|ASPIRIN", "2|P1|PARACIP 500"}));
    clickItem(0);
    EXPECT_EQ(text(window(), "lblItem"), "ASPIRIN");
    QTest::keyClick(items(), Qt::Key_Down);
    settle();
    EXPECT_EQ(text(window(), "lblItem"), "PARACIP 500");
    EXPECT_EQ(figures(), QStringList({"0", "34", "13", "12"}));
    QTest::keyClick(items(), Qt::Key_Up);
    settle();
    EXPECT_EQ(text(window(), "lblItem"), "ASPIRIN");
    EXPECT_EQ(listRows(window(), "ListView1"), QStringList({"1||||0||"}));
}

// The hidden print refuses without an item, and otherwise fills the work
// table and shows it.
TEST_F(FrmStocKRegisterTest, PrintFillsTheStockReport)
{
    auto *print = child<QPushButton>(window(), "CmdPrint");
    child<QLabel>(window(), "lblItem")->clear();
    print->click();
    ASSERT_TRUE(finishRun(window()));
    EXPECT_EQ(m_messages.lastShown(), "No Item Seleted");
    EXPECT_EQ(count("StockDetails"), 0);

    type(window(), "CmbCategory", "TAB");
    settle();
    clickItem(1);
    print->click();
    ASSERT_TRUE(finishRun(window()));
    EXPECT_EQ(count("StockDetails"), 7);
    ASSERT_EQ(shownPreviews().size(), 1);
    for (ReportPreview *preview : shownPreviews())
        preview->close();
}

// By keyboard alone: a category typed and left with Enter, a beginning
// typed into the item box, Enter there goes to the items listed with the
// first current, its register shown.
TEST_F(FrmStocKRegisterTest, EnterInTheItemBoxGoesToTheItemsListed)
{
    ASSERT_TRUE(activate(window()));
    child(window(), "CmbCategory")->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClicks(QApplication::focusWidget(), "TAB");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), child(window(), "txtItem"));
    QTest::keyClicks(QApplication::focusWidget(), "AS");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), items());
    EXPECT_EQ(listRows(window(), "LstItemCode"), QStringList({"1|A1|ASPIRIN"}));
    EXPECT_EQ(text(window(), "lblItem"), "ASPIRIN");
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}
