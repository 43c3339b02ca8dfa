#include "SalesFixture.h"

#include "widgets/InputFilter.h"
#include "widgets/TypeAheadList.h"
#include "sales/FrmSales.h"
#include "support/BooksCheck.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// Slip 42 of DR SHARMA, billed as R/142 under its order SO1 holding COUGH
// SYRUP x 2 (the window shows a slip's order only once the slip has its
// bill); PARACETAMOL 500 in batch B1 (expiring March 2027) and COUGH SYRUP
// in batch CS1 (September 2027) in stock.
class FrmSalesOrderLineTest : public SalesFixture, public ::testing::Test
{
protected:
    FrmSalesOrderLineTest()
    {
        InputFilter::install();
        addParacetamol();
        addItem("SYP", "C100", "COUGH SYRUP", 10, "BOTTLE", 60);
        addPurchasedBatch("SYP", "C100", "CS1", "BOTTLE", 60, "2027-09-20", 10);
        exec("INSERT INTO SO (SONo, SDate, CName, Location) VALUES ('SO1', '2026-12-01', 'DR SHARMA', 'Main')");
        exec("INSERT INTO SODetails VALUES ('SO1', 'SYP', 'C100', 2, 60, 'BOTTLE', 0, 0)");
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (42, 'DR SHARMA', '2026-12-12', 'SO1')");
        addBill(42, "RETAIL", "R/142");
        m_window = std::make_unique<FrmSales>(m_state);
        m_window->resize(1366, 700);
        EXPECT_TRUE(activate(m_window.get()));
        settle();
    }

    FrmSales &window() { return *m_window; }
    QWidget *focused() const { return QApplication::focusWidget(); }

    ScriptedMessages m_messages;
    std::unique_ptr<FrmSales> m_window;
};

// A line taken from the order after a batch was picked and added by keys
// sells from the syrup's own batch with its expiry, never the editor's
// leftovers, and moves that batch with the item.
TEST_F(FrmSalesOrderLineTest, AnOrderLineTakenIntoTheBillSellsFromItsBatch)
{
    window().OldBillByIssueSlip(42);
    typeAhead(&window(), "TxtDescription", "PARA");
    auto *description = child<QLineEdit>(&window(), "TxtDescription");
    auto *list = child<TypeAheadList>(&window(), "ItemListView");
    ASSERT_TRUE(list->isVisible());
    QTest::keyClick(description, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    child(&window(), "CmdAdd")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focused(), Qt::Key_Space);
    settle();
    ASSERT_EQ(rows("SELECT ItemCode, BatchNo FROM SaleItems"), QStringList{"P500|B1"});

    auto *order = child<QTableWidget>(&window(), "GridSaleOrder");
    order->setFocus(Qt::TabFocusReason);
    order->setCurrentCell(0, 3);
    m_messages.answer(Answer::Yes);
    child(&window(), "CmdUp")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focused(), Qt::Key_Space);
    settle();
    ASSERT_EQ(focused(), child(&window(), "CmdAdd"));
    QTest::keyClick(focused(), Qt::Key_Space);
    settle();
    EXPECT_EQ(rows("SELECT ItemCode, BatchNo, ExpDate, Quantity FROM SaleItems"
                   " WHERE ItemCode = 'C100'"),
              QStringList{"C100|CS1|2027-09-01|2"});
    EXPECT_EQ(rows("SELECT Quantity FROM LocationItem WHERE BatchNo = 'CS1'"),
              rows("SELECT Quantity FROM ItemInfo WHERE ItemCode = 'C100'"));
    expectBooksBalance(db());
}

} // namespace
