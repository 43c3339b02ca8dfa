#include "SalesFixture.h"

#include "core/widgets/InputFilter.h"
#include "core/widgets/WindowRegistry.h"
#include "sales/FrmSales.h"
#include "sales/SalesWindows.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Slip 42 stored after slip 41 of the retail series, with its doctor's
// account, a cash account and a tax type of 5 %.
class FrmSalesTest : public SalesFixture, public ::testing::Test
{
protected:
    FrmSalesTest()
    {
        retailSeries();
        addBill42();
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('DR SHARMA', 'Doctor'),"
             " ('Cash', 'Cash-in-hand')");
        exec("INSERT INTO Tax (description, tax) VALUES ('GST 5', 5)");
    }

    FrmSales &open()
    {
        m_window = new FrmSales(m_state);
        m_owner.reset(m_window);
        m_window->show();
        settle();
        return *m_window;
    }

    void focusOut(const char *name)
    {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(child(m_window, name), &event);
    }

    void expectSlip42()
    {
        EXPECT_EQ(text(m_window, "TxtIssueSlip"), "42");
        EXPECT_EQ(text(m_window, "TxtBillNo"), "R/142");
        EXPECT_EQ(text(m_window, "CmbCustomer"), "DR SHARMA");
        EXPECT_EQ(text(m_window, "txtPatient"), "RAM");
        EXPECT_EQ(text(m_window, "lblUser"), "CLERK");
        const QStringList grid = gridRows(m_window, "MSGrid");
        ASSERT_EQ(grid.size(), 3);
        EXPECT_EQ(grid[0], "1|TABLETS|A1|ITEM A1|10|B1|03-27|6|0|100|0||0|600|0");
        EXPECT_EQ(grid[1], "2|TABLETS|B2|ITEM B2|10|B7|05-27|4|0|100|0||0|400|0");
        EXPECT_EQ(grid[2], "||||||||||||Total|1000|0");
        EXPECT_EQ(text(m_window, "TxtBillAmount"), "1000");
        EXPECT_EQ(text(m_window, "TxtDiscount"), "10");
        EXPECT_EQ(text(m_window, "TxtTotalDiscount"), "100");
        EXPECT_EQ(text(m_window, "TxtNetPayable"), "900");
        EXPECT_EQ(text(m_window, "TxtPayment"), "500");
        EXPECT_EQ(text(m_window, "TxtPnFCharges"), "400");
    }

    ScriptedMessages m_messages;
    FrmSales *m_window = nullptr;
    std::unique_ptr<FrmSales> m_owner;
};

} // namespace

TEST(FrmSalesRegistration, TheSaleBillOpensByItsName)
{
    registerSalesWindows();
    EXPECT_TRUE(WindowRegistry::instance().has(QStringLiteral("FrmSales")));
    WindowRegistry::instance().clear();
}

TEST_F(FrmSalesTest, FirstOpeningHoldsNoBill)
{
    FrmSales &window = open();
    EXPECT_EQ(window.windowTitle(), "-::- Retail Sales Section -::-");
    EXPECT_EQ(child<QDateEdit>(&window, "DTPDate")->date(), QDate::currentDate());
    EXPECT_EQ(text(&window, "TxtIssueSlip"), "");
    EXPECT_EQ(text(&window, "TxtBillNo"), "");
    EXPECT_EQ(window.focusWidget(), child(&window, "CmdNewS"));
    EXPECT_EQ(window.bill().billType, "RETAIL");
    EXPECT_EQ(gridRows(&window, "MSGrid").size(), 0);
    EXPECT_EQ(child<QTableWidget>(&window, "MSGrid")->columnCount(), 15);
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
}

TEST_F(FrmSalesTest, NoToTheExitQuestionKeepsTheWindowAndItsBill)
{
    FrmSales &window = open();
    window.OldBillByIssueSlip(42);
    // Esc in a field presses E&xit; the close asks first.
    InputFilter::install(); // as the program runs
    QTest::keyClick(child(&window, "txtPatient"), Qt::Key_Escape);
    settle();
    EXPECT_EQ(m_messages.asked(), QStringList{"Want to Exit from Sale?"});
    EXPECT_TRUE(window.isVisible());
    expectSlip42();

    // The main window closes its children first; this one stays with its bill.
    QMdiArea area;
    m_owner.release();
    QMdiSubWindow *sub = area.addSubWindow(&window);
    area.show();
    sub->show();
    EXPECT_FALSE(sub->close());
    EXPECT_EQ(m_messages.asked().size(), 2);
    EXPECT_TRUE(window.isVisible());
    expectSlip42();

    m_messages.answer(Answer::Yes);
    EXPECT_TRUE(sub->close());
    settle();
}

TEST_F(FrmSalesTest, AStoredBillOpensBySlipByNumberAndByLeavingTheSlipBox)
{
    const std::vector<std::pair<const char *, std::function<void(FrmSales &)>>> ways{
        {"by slip", [](FrmSales &w) { w.OldBillByIssueSlip(42); }},
        {"by number", [](FrmSales &w) { w.shoOldBill("R/142"); }},
        {"leaving the slip box",
         [this](FrmSales &w) {
             type(&w, "TxtIssueSlip", "42");
             focusOut("TxtIssueSlip");
         }},
    };
    for (const auto &[way, openBill] : ways) {
        SCOPED_TRACE(way);
        FrmSales &window = open();
        openBill(window);
        expectSlip42();
        EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
    }
}

TEST_F(FrmSalesTest, NewInvoiceNumbersTheNextSlipForTheLoggedInUser)
{
    m_state.StatusBarUser = "ASHA";
    FrmSales &window = open();
    window.OldBillByIssueSlip(42);
    click(&window, "CmdNewS");
    EXPECT_EQ(text(&window, "TxtIssueSlip"), "43");
    EXPECT_EQ(text(&window, "TxtBillNo"), "R/143");
    EXPECT_FALSE(enabled(&window, "TxtBillNo"));
    EXPECT_EQ(text(&window, "lblUser"), "ASHA");
    EXPECT_EQ(text(&window, "txtPatient"), "");
    EXPECT_EQ(text(&window, "CmbCustomer"), "");
    EXPECT_EQ(text(&window, "CmbTransaction"), "Cash");
    EXPECT_EQ(gridRows(&window, "MSGrid"), QStringList{"||||||||||||Total|0|0"});
    EXPECT_EQ(text(&window, "TxtNetPayable"), "0");
    EXPECT_EQ(window.focusWidget(), child(&window, "DTPDate"));
    EXPECT_EQ(rows("SELECT issueslipno FROM settings"), QStringList{"43"});
}

TEST_F(FrmSalesTest, TheDoctorIsCheckedOnLeavingItsBox)
{
    const struct
    {
        const char *typed;
        const char *message; // in LblMsg
        const char *refused; // in a box
    } cases[] = {
        {"DR SHARMA", "DR SHARMA @ Account : Doctor", ""},
        {"DR X", "", "Please Select from List!"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedMessages messages;
        FrmSales &window = open();
        focusIn(&window, "CmbCustomer");
        type(&window, "CmbCustomer", c.typed);
        focusOut("CmbCustomer");
        settle();
        EXPECT_EQ(child<QLabel>(&window, "LblMsg")->text(), c.message);
        EXPECT_EQ(messages.lastShown(), c.refused);
        EXPECT_EQ(window.focusWidget() == child(&window, "CmbCustomer"), *c.refused != '\0');
    }
}

TEST_F(FrmSalesTest, TheTotalsBoxesRecompute)
{
    FrmSales &window = open();
    window.OldBillByIssueSlip(42);
    type(&window, "CmbTaxType", "GST 5");
    EXPECT_EQ(text(&window, "TxtTax"), "5");
    EXPECT_EQ(text(&window, "LblTax"), "GST 5");

    focusIn(&window, "TxtDiscount");
    type(&window, "TxtDiscount", "20");
    EXPECT_EQ(text(&window, "TxtTotalDiscount"), "200");
    type(&window, "TxtDiscount", "10");
    focusOut("TxtDiscount");
    type(&window, "TxtOctroi", "12.5");
    EXPECT_EQ(text(&window, "TxtTotalDiscount"), "100");
    EXPECT_EQ(text(&window, "TxtTotalTax"), "45");
    EXPECT_EQ(text(&window, "TxtNetPayable"), "958");
    EXPECT_EQ(text(&window, "TxtPnFCharges"), "458");
    type(&window, "TxtOctroi", "11.5");
    EXPECT_EQ(text(&window, "TxtNetPayable"), "956");

    focusIn(&window, "TxtTotalDiscount");
    type(&window, "TxtTotalDiscount", "150");
    focusOut("TxtTotalDiscount");
    EXPECT_EQ(text(&window, "TxtDiscount"), "15");
    EXPECT_EQ(text(&window, "TxtTotalTax"), "42.5");

    type(&window, "TxtPayment", "1000");
    EXPECT_EQ(text(&window, "TxtPnFCharges"), "-96");
    click(&window, "cmdFullPay");
    EXPECT_EQ(text(&window, "TxtPayment"), text(&window, "TxtNetPayable"));
    EXPECT_EQ(text(&window, "TxtPnFCharges"), "0");
    // The window's bill holds what the boxes show.
    EXPECT_EQ(window.bill().totals.netPayable, text(&window, "TxtNetPayable"));
}
