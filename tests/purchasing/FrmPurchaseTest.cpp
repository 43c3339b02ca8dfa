#include "core/Dates.h"
#include "core/widgets/InputFilter.h"
#include "core/widgets/TypeAheadList.h"
#include "core/widgets/WindowRegistry.h"
#include "purchasing/FrmPurchase.h"
#include "purchasing/PurchasingWindows.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

const QDate kToday(2026, 12, 12);

// Purchases 101, 102, 103 and 105 numbered "AUTO" from 100 with a blank
// prefix; the supplier Medi Distributors owes 650 and gives 4 %; XYLO TAB
// (code X1, also a code of the CAP category) bought on purchase 101.
class FrmPurchaseTest : public DatabaseFixture, public ::testing::Test
{
protected:
    FrmPurchaseTest()
    {
        exec("UPDATE settings SET PurchaseNoMode = 'AUTO', PurchasePrefix = ' ',"
             " PurchaseNoStart = 100");
        for (int id : {101, 102, 103, 105})
            exec("INSERT INTO PurchaseMaster (PID, PDate, SName, PONo, Location)"
                 " VALUES (?, '2026-12-01', 'Medi Distributors', '', 'MAIN')",
                 {id});
        exec("INSERT INTO LedgerGroup (Name, GroupName, MaximumDays)"
             " VALUES ('Medi Distributors', 'Sundry Creditors', 4)");
        exec("INSERT INTO Purchase (PID, PDate, SName, NetAmount, InvNo)"
             " VALUES (101, '2026-12-01', 'Medi Distributors', 950, 'M-1')");
        exec("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt)"
             " VALUES (100001, '2026-12-02', 'Medi Distributors', 300)");
        exec("INSERT INTO Tax (description, tax) VALUES ('GST 12', 12)");
        exec("INSERT INTO ItemInfo (Category, ItemCode, Description, ItemUnit, Quantity, Rate,"
             " PurchaseRate, Tax) VALUES ('TAB', 'X1', 'XYLO TAB', 'STRIP', 10, 90, 20, 'GST 12'),"
             " ('CAP', 'X1', 'XYLO CAP', 'STRIP', 0, 70, 15, 'GST 12')");
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, Rate, Unit, TaxVal,"
             " TotTax, Total, MRP, ExpDate, BatchNo, FreeQty) VALUES (101, 'TAB', 'X1', 10, 20,"
             " 'STRIP', 'GST 12', 24, 224, 90, ?, 'XB1', 1)",
             {Dates::toStored(kToday.addDays(300))});
    }

    FrmPurchase &openActive()
    {
        InputFilter::install();
        m_window = new FrmPurchase(m_state);
        m_owner.reset(m_window);
        m_window->setToday(kToday);
        m_window->resize(1366, 768);
        m_window->show();
        QApplication::setActiveWindow(m_window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window));
        settle();
        return *m_window;
    }
    QWidget *focused() const { return QApplication::focusWidget(); }
    void search(const QString &typed)
    {
        child(m_window, "TxtDescription")->setFocus(Qt::TabFocusReason);
        settle();
        QTest::keyClicks(focused(), typed);
        QTest::qWait(TypeAheadList::kPauseMs + 100);
    }
    TypeAheadList *list() { return child<TypeAheadList>(m_window, "ItemListView"); }

    ScriptedMessages m_messages;
    FrmPurchase *m_window = nullptr;
    std::unique_ptr<FrmPurchase> m_owner;
};

} // namespace

TEST(FrmPurchaseRegistration, ThePurchaseBillOpensByItsName)
{
    registerPurchasingWindows();
    EXPECT_TRUE(WindowRegistry::instance().has(QStringLiteral("FrmPurchase")));
    WindowRegistry::instance().clear();
}

TEST_F(FrmPurchaseTest, NewPurchaseNumbersTheBillAndWaitsForTheSupplier)
{
    FrmPurchase &window = openActive();
    EXPECT_EQ(window.windowTitle(), "-::- Purchase Section -::-");
    type(&window, "txtDisVal", "9");
    click(&window, "CmdNewP");
    settle();
    EXPECT_EQ(text(&window, "TxtPID"), " 106");
    EXPECT_EQ(window.header().purchaseId(), 106);
    EXPECT_EQ(focused(), child(&window, "CmbSupplier"));
    EXPECT_EQ(text(&window, "txtDisVal"), "");
    EXPECT_EQ(gridRows(&window, "MSGrid"), QStringList{"||||||||Total|0|0|0|0|0|0|0"});
    EXPECT_EQ(text(&window, "TxtNetPayable"), "0");
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

// The line's code is also a CAP code: still one row, with its own total.
TEST_F(FrmPurchaseTest, ThePurchaseIdShowsItsLinesAndTotals)
{
    FrmPurchase &window = openActive();
    type(&window, "TxtPID", "101");
    settle();
    const QStringList rows = gridRows(&window, "MSGrid");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith("1|TAB|X1|XYLO TAB|STRIP|XB1|")) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].endsWith("Total|10|1|0|0|0|24|224")) << rows[1].toStdString();
    EXPECT_EQ(text(&window, "LblTotQty"), "10");
    EXPECT_EQ(text(&window, "LblGrandTotal"), "224");
    EXPECT_EQ(text(&window, "TxtNetPayable"), "224");

    // The discount pair follows the box being typed in.
    child(&window, "TxtDiscount")->setFocus();
    settle();
    QTest::keyClicks(focused(), "12.5");
    EXPECT_EQ(text(&window, "TxtTotalDiscount"), "28");
    EXPECT_EQ(text(&window, "TxtNetPayable"), "196");
}

TEST_F(FrmPurchaseTest, APickedSupplierShowsHisBalanceButATypedOneDoesNot)
{
    FrmPurchase &window = openActive();
    click(&window, "CmdNewP");
    settle();
    QTest::keyClicks(focused(), "Medi Distributors");
    settle();
    EXPECT_FALSE(shown(&window, "lblMSG"));
    EXPECT_EQ(text(&window, "txtDisVal"), "");

    auto *supplier = child<QComboBox>(&window, "CmbSupplier");
    const int index = supplier->findText("Medi Distributors");
    ASSERT_GE(index, 0);
    supplier->setCurrentIndex(index);
    emit supplier->activated(index);
    settle();
    EXPECT_TRUE(shown(&window, "lblMSG"));
    EXPECT_EQ(text(&window, "lblMSG"), "Balance: 650");
    EXPECT_EQ(text(&window, "txtDisVal"), "4");
}

TEST_F(FrmPurchaseTest, APickFillsTheEditorAndGoesToThePack)
{
    FrmPurchase &window = openActive();
    type(&window, "txtFreeQty", "2");
    search("xylo");
    ASSERT_TRUE(list()->isVisible());
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(text(&window, "TxtDescription"), "XYLO TAB");
    EXPECT_EQ(text(&window, "txtBatchNo"), "XB1");
    EXPECT_EQ(text(&window, "TxtQuantity"), "1");
    EXPECT_EQ(text(&window, "txtFreeQty"), "2");
    EXPECT_EQ(text(&window, "TxtTotalCost"), "22.40");
    const QDate expiry = kToday.addDays(300);
    EXPECT_EQ(child<QDateEdit>(&window, "DTPExp")->date(), QDate(expiry.year(), expiry.month(), 1));
    EXPECT_EQ(window.line().itemCode, "X1");
    EXPECT_EQ(focused(), child(&window, "CmbUnit"));

    // A quantity typed reckons the line again.
    type(&window, "TxtQuantity", "10");
    EXPECT_EQ(text(&window, "TxtTotalCost"), "224.00");
}

TEST_F(FrmPurchaseTest, AnApostropheListsWhatMatchesWithoutABox)
{
    exec("INSERT INTO ItemInfo (Category, ItemCode, Description, ItemUnit)"
         " VALUES ('TAB', 'D1', 'DR. REDDY''S CALPOL', 'STRIP')");
    FrmPurchase &window = openActive();
    child<QCheckBox>(&window, "chkAll")->click();
    settle();
    search("dr. reddy's");
    ASSERT_TRUE(list()->isVisible());
    EXPECT_EQ(list()->list()->rowCount(), 1);
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

TEST_F(FrmPurchaseTest, ExitHidesTheListThenAsksAndNoKeepsTheWindow)
{
    FrmPurchase &window = openActive();
    search("xylo");
    ASSERT_TRUE(list()->isVisible());
    QTest::keyClick(focused(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(m_messages.asked().isEmpty());

    click(&window, "CmdExit");
    settle();
    EXPECT_EQ(m_messages.asked(), QStringList{"Want to Exit from Purchase?"});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(text(&window, "TxtDescription"), "xylo");

    m_messages.answer(Answer::Yes);
    m_owner.release();
    QPointer<FrmPurchase> closing(&window);
    click(&window, "CmdExit");
    settle();
    EXPECT_TRUE(closing.isNull());
}
