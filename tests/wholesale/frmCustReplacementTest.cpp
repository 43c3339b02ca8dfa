#include "SaleReturnFixture.h"

#include "core/widgets/InputFilter.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"
#include "wholesale/frmCustReplacement.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

class frmCustReplacementTest : public SaleReturnFixture, public ::testing::Test
{
protected:
    frmCustReplacement &open()
    {
        m_window = std::make_unique<frmCustReplacement>(m_state);
        m_window->resize(1300, 700);
        m_window->show();
        settle();
        return *m_window;
    }

    ScriptedMessages m_messages;
    std::unique_ptr<frmCustReplacement> m_window;
};

TEST_F(frmCustReplacementTest, ReturnsAPickedLineAndListsItUnderTheBill)
{
    frmCustReplacement &window = open();
    EXPECT_EQ(gridRows(&window, "MSGrid").size(), 1); // the totals row alone
    window.loadBill(42);
    EXPECT_EQ(text(&window, "CmbslipNo"), "R/142");
    EXPECT_EQ(text(&window, "CmbCustomer"), "DR SHARMA");
    EXPECT_EQ(text(&window, "txtPatient"), "RAM");
    EXPECT_EQ(text(&window, "LblDAte"), "01-Dec-2026");
    EXPECT_EQ(gridRows(&window, "MSGrid").size(), 3);

    window.pickLine(0);
    type(&window, "TxtQuantity", "4");
    EXPECT_EQ(text(&window, "txtTotDisc"), "1.42");
    EXPECT_EQ(text(&window, "TxtTotalCost"), "13");

    m_messages.answer(Answer::Yes);
    click(&window, "CmdOK");
    EXPECT_EQ(m_messages.lastShown(), "PARACETAMOL 500 Return Successfully !");
    EXPECT_EQ(text(&window, "TxtTotalCost"), "0");
    EXPECT_EQ(text(&window, "LblDescription"), "");
    const QStringList returned = gridRows(&window, "Display");
    ASSERT_EQ(returned.size(), 2);
    EXPECT_TRUE(returned[0].contains("PARACETAMOL 500")) << returned[0].toStdString();
    EXPECT_TRUE(returned[1].contains("13")) << returned[1].toStdString();
    if (qEnvironmentVariableIsSet("SALE_RETURN_SHOT"))
        window.grab().save(qEnvironmentVariable("SALE_RETURN_SHOT"));
    expectBooksBalance(db());
}

TEST_F(frmCustReplacementTest, AnotherBillEmptiesThePickedLine)
{
    frmCustReplacement &window = open();
    window.loadBill(42);
    window.pickLine(1);
    EXPECT_EQ(text(&window, "LblDescription"), "AMOXY");
    window.loadBill(51);
    EXPECT_EQ(text(&window, "LblDescription"), "");
    EXPECT_EQ(text(&window, "CmbslipNo"), "17");
    EXPECT_EQ(text(&window, "CmbCustomer"), "DR MEHTA");
    EXPECT_EQ(text(&window, "TxtQuantity"), "");
}

TEST_F(frmCustReplacementTest, EscapeClosesWithoutAsking)
{
    open();
    // The window deletes itself on closing.
    QPointer<frmCustReplacement> window = m_window.release();
    window->loadBill(42);
    InputFilter::install(); // as the program runs
    QTest::keyClick(child<QLineEdit>(window, "TxtQuantity"), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_TRUE(m_messages.asked().isEmpty());
    delete window.data();
}

} // namespace
