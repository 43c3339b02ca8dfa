#include "SaleReturnFixture.h"

#include "core/widgets/InputFilter.h"
#include "core/widgets/ReportPreview.h"
#include "support/PrintedReports.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"
#include "wholesale/frmCustReplacement.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

class frmCustReplacementTest : public SaleReturnFixture,
                               public PrintedReports,
                               public ::testing::Test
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

    static QList<ReportPreview *> previews()
    {
        QList<ReportPreview *> found;
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<ReportPreview *>(shown); preview && preview->isVisible())
                found << preview;
        return found;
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

// The slip prints the bill shown with the returns made against it, in one
// preview that the next print reuses.
TEST_F(frmCustReplacementTest, TheSlipPrintsTheShownBillWithItsReturns)
{
    frmCustReplacement &window = open();
    click(&window, "cmdPrint");
    EXPECT_TRUE(previews().isEmpty()) << "no bill, no slip";

    window.loadBill(42);
    window.pickLine(0);
    type(&window, "TxtQuantity", "4");
    m_messages.answer(Answer::Yes);
    click(&window, "CmdOK");
    click(&window, "cmdPrint");
    ASSERT_EQ(previews().size(), 1);
    const QString slip = printedLines(previews().first()->report()).join('/');
    for (const char *expected : {"Sale Return", "Inv. No. : R/142", "Doctor : DR SHARMA",
                                 "Patient : RAM", "PARACETAMOL 500", "Total"})
        EXPECT_TRUE(slip.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << slip.toStdString();
    EXPECT_TRUE(slip.contains(QRegularExpression("\\b13(\\.00)?\\b"))) << slip.toStdString();

    // Another bill, without returns: its own heading and none of the other's.
    window.loadBill(43);
    click(&window, "cmdPrint");
    ASSERT_EQ(previews().size(), 1);
    const QString other = printedLines(previews().first()->report()).join('/');
    EXPECT_TRUE(other.contains("Inv. No. : R/143")) << other.toStdString();
    EXPECT_TRUE(other.contains("Patient : SITA")) << other.toStdString();
    EXPECT_FALSE(other.contains("PARACETAMOL")) << other.toStdString();
    for (ReportPreview *preview : previews())
        delete preview;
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
