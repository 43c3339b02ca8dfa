#include "core/Dates.h"
#include "widgets/InputFilter.h"
#include "widgets/ReportPreview.h"
#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"
#include "purchasing/FrmPurchaseOrder.h"
#include "purchasing/PurchaseOrderFixture.h"
#include "purchasing/PurchasingWindows.h"
#include "support/RefusedReads.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"
#include "wholesale/FrmSalesOrder.h"
#include "wholesale/SaleOrderFixture.h"
#include "wholesale/WholesaleWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <type_traits>

// The one order window over its two kinds: what the window does for every
// kind is tested once for each (the typed tests), what a kind does apart in
// that kind's own tests below.

namespace {

// The field that has the window's focus: a combo box for its typing part.
QWidget *fieldOf(QWidget *focused)
{
    if (focused && qobject_cast<QComboBox *>(focused->parentWidget()))
        return focused->parentWidget();
    return focused;
}

// The purchase orders over their fixture (see PurchaseOrderFixture.h).
struct PurchaseOrderKind
{
    using Fixture = PurchaseOrderFixture;
    using Window = FrmPurchaseOrder;
    static constexpr const char *kName = "FrmPurchaseOrder";
    static void registerWindows() { registerPurchasingWindows(); }
    static Window *make(AppState &state) { return new FrmPurchaseOrder(state); }

    // Orders PO-100 to PO-399 of Zed Supplies, in January 2026.
    static void addYearsOfOrders(Fixture &shop)
    {
        shop.exec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 399)"
                  " INSERT INTO PO (PONo, PDate, SupplierName)"
                  " SELECT 'PO-' || i, '2026-01-' || (10 + i % 20), 'Zed Supplies' FROM n");
    }
    static constexpr const char *kListedFirst = "PO-399";
    static constexpr const char *kPastThePage = "PO-100";
    static constexpr const char *kPastThePageParty = "Zed Supplies";
    static QDate pastThePageDate() { return QDate(2026, 1, 10); }
    // A typed number loads its order as the box is left.
    static constexpr bool kLoadsOnLeaving = true;

    // Order PO-7 of two lines: TAB/R2, 5 STRIP at 3; CAP/R4, 2 BOX at 7.5.
    static const char *addTwoLineOrder(Fixture &shop)
    {
        shop.addOrder("PO-7", "2026-01-15", "Zed Supplies");
        shop.addLine("PO-7", "TAB", "R2", 5, 3, "STRIP");
        shop.addLine("PO-7", "CAP", "R4", 2, 7.5, "BOX");
        return "PO-7";
    }
    static constexpr const char *kFirstLineCode = "R2";
    static constexpr const char *kFirstLineQuantity = "5";
};

// The sale orders over their fixture (see SaleOrderFixture.h), with order
// SO1 of RAM TRADERS, 1 Dec 2026, to the back store: 3 STRIP of PARACIP 500
// at 100 and 1.5 TAB of ASPIRO 75 at 2.
struct SaleOrderKind
{
    struct Fixture : SaleOrderFixture
    {
        Fixture()
        {
            addOrder("SO1");
            addLine("SO1", "P500", 3, 100);
            addLine("SO1", "A75", 1.5, 2, "TAB");
        }
    };
    using Window = FrmSalesOrder;
    static constexpr const char *kName = "FrmSalesOrder";
    static void registerWindows() { registerWholesaleWindows(); }
    static Window *make(AppState &state, OrderPolicy policy = OrderPolicy::sale())
    {
        return new FrmSalesOrder(state, nullptr, std::move(policy));
    }

    // Orders SO100 to SO399 of SITA STORES, of 30 Nov 2026.
    static void addYearsOfOrders(Fixture &shop)
    {
        shop.exec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 399)"
                  " INSERT INTO SO (SONo, SDate, CName, Location)"
                  " SELECT 'SO' || i, '2026-11-30', 'SITA STORES', 'SHOP' FROM n");
    }
    static constexpr const char *kListedFirst = "SO1";
    static constexpr const char *kPastThePage = "SO399";
    static constexpr const char *kPastThePageParty = "SITA STORES";
    static QDate pastThePageDate() { return QDate(2026, 11, 30); }
    // A typed number loads its order as it is typed.
    static constexpr bool kLoadsOnLeaving = false;

    static const char *addTwoLineOrder(Fixture &) { return "SO1"; }
    static constexpr const char *kFirstLineCode = "P500";
    static constexpr const char *kFirstLineQuantity = "3";
};

template <typename Kind>
class OrderWindowTest : public Kind::Fixture, public ::testing::Test
{
protected:
    using Window = typename Kind::Window;

    template <typename... Policy>
    Window &open(Policy &&...policy)
    {
        m_owner.reset();
        m_window = Kind::make(this->m_state, std::forward<Policy>(policy)...);
        m_owner.reset(m_window);
        m_window->show();
        settle();
        return *m_window;
    }

    // The focus leaving a field for another of the window.
    void leave(const char *name)
    {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(child(m_window, name), &event);
        settle();
    }

    // A number typed into the order box, its order loaded as the kind loads it.
    void typeNumber(const char *number)
    {
        type(m_window, "CmbPurchaseOrder", QLatin1String(number));
        if (Kind::kLoadsOnLeaving)
            leave("CmbPurchaseOrder");
    }

    QStringList listOf(const char *name)
    {
        auto *box = child<QComboBox>(m_window, name);
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }

    ScriptedMessages m_messages;
    Window *m_window = nullptr;
    std::unique_ptr<Window> m_owner;
};

using Kinds = ::testing::Types<PurchaseOrderKind, SaleOrderKind>;
TYPED_TEST_SUITE(OrderWindowTest, Kinds);

using PurchaseOrderWindowTest = OrderWindowTest<PurchaseOrderKind>;
using SaleOrderWindowTest = OrderWindowTest<SaleOrderKind>;

} // namespace

TYPED_TEST(OrderWindowTest, TheWindowOpensByItsName)
{
    TypeParam::registerWindows();
    EXPECT_TRUE(WindowRegistry::instance().has(QLatin1String(TypeParam::kName)));
    WindowRegistry::instance().clear();
}

TYPED_TEST(OrderWindowTest, YearsOfOrdersAreListedAPageAtATime)
{
    TypeParam::addYearsOfOrders(*this);
    auto &window = this->open();
    if constexpr (std::is_same_v<TypeParam, PurchaseOrderKind>) {
        EXPECT_EQ(text(&window, "CmbPurchaseOrder"), "1"); // no number reads as one
    }
    auto *box = child<QComboBox>(&window, "CmbPurchaseOrder");
    EXPECT_EQ(box->itemText(0), TypeParam::kListedFirst);
    EXPECT_LT(box->count(), 301); // the first page, not every order
    this->typeNumber(TypeParam::kPastThePage); // past the page read
    EXPECT_EQ(text(&window, "CmbSupplier"), TypeParam::kPastThePageParty);
    EXPECT_EQ(child<QDateEdit>(&window, "DTPDate")->date(), TypeParam::pastThePageDate());
    if constexpr (std::is_same_v<TypeParam, SaleOrderKind>) {
        // "&New Order" lists the orders afresh, a page again.
        click(&window, "CmdNewPurchaseOrder");
        EXPECT_EQ(box->itemText(0), TypeParam::kListedFirst);
        EXPECT_LT(box->count(), 301);
    }
    EXPECT_TRUE(this->m_messages.shown().isEmpty());
}

// The item codes of a picked line's category cannot be read: the failure is
// shown and the editor keeps what it held.
TYPED_TEST(OrderWindowTest, APickWhoseItemCodesCannotBeReadSaysSoAndChangesNothing)
{
    const char *number = TypeParam::addTwoLineOrder(*this);
    auto &window = this->open();
    this->typeNumber(number);
    clickRow(child<QTableWidget>(&window, "Grid1"), 0);
    ASSERT_EQ(text(&window, "CmbItemCode"), TypeParam::kFirstLineCode);
    const int shown = this->m_messages.shown().size();
    {
        RefusedReads refused(this->db(), "ItemInfo");
        clickRow(child<QTableWidget>(&window, "Grid1"), 1);
    }
    ASSERT_EQ(this->m_messages.shown().size(), shown + 1);
    EXPECT_TRUE(this->m_messages.lastShown().contains("The item codes could not be read."))
        << this->m_messages.lastShown().toStdString();
    EXPECT_EQ(text(&window, "CmbCategory"), "TAB");
    EXPECT_EQ(text(&window, "CmbItemCode"), TypeParam::kFirstLineCode);
    EXPECT_EQ(text(&window, "TxtQty"), TypeParam::kFirstLineQuantity);
}

// What the purchase order does apart: suggestions, its numbering, its print.

TEST_F(PurchaseOrderWindowTest, OpeningProposesANumberAndNewOrderNumbersItsOwn)
{
    addOrder("9");
    addOrder("10");
    numbering("AUTO", "PO-", 10);
    FrmPurchaseOrder &window = open();
    EXPECT_EQ(window.windowTitle(), "-::- Purchase Order -::-");
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window.focusWidget(), child(&window, "CmdNewPurchaseOrder"));
    EXPECT_EQ(text(&window, "CmbPurchaseOrder"), "11");
    EXPECT_EQ(listOf("CmbPurchaseOrder"), QStringList({"9", "10"}));
    EXPECT_EQ(listOf("CmbSupplier"), QStringList({"Medi Distributors", "Purchase A/c", "Zed Supplies"}));
    EXPECT_EQ(listOf("CmbShowITems"), QStringList({"ALL", "Supplier Wise"}));
    EXPECT_EQ(text(&window, "CmbShowITems"), "");
    EXPECT_EQ(child<QTableWidget>(&window, "Grid1")->columnCount(), 8);

    click(&window, "CmdNewPurchaseOrder");
    EXPECT_EQ(text(&window, "CmbPurchaseOrder"), "PO-11");
    EXPECT_FALSE(listOf("CmbSupplier").contains("Zed Supplies"));
    EXPECT_EQ(listOf("CmbCategory"), QStringList({"CAP", "TAB"}));
}

TEST_F(PurchaseOrderWindowTest, SuggestionsBecomeTheOrderAtTheFirstAdd)
{
    FrmPurchaseOrder &window = open();
    type(&window, "CmbPurchaseOrder", "PO-12");
    type(&window, "CmbShowITems", "ALL");
    leave("CmbShowITems");
    EXPECT_EQ(gridRows(&window, "Grid1"),
              QStringList({"1|TAB|R1|RANITAB 150|50|STRIP|4|200", "2|CAP|R4|ROXICAP|12|BOX|7.5|90"}));
    EXPECT_EQ(text(&window, "LblTotQty"), "") << "suggestions leave the totals";

    type(&window, "CmbSupplier", "Medi Distributors");
    // A click on a suggestion loads it into the editor, the unit the item's.
    clickRow(child<QTableWidget>(&window, "Grid1"), 0);
    EXPECT_EQ(text(&window, "CmbCategory"), "TAB");
    EXPECT_EQ(text(&window, "CmbItemCode"), "R1");
    EXPECT_EQ(text(&window, "TxtQty"), "50");
    EXPECT_EQ(text(&window, "CmbUnit"), "STRIP");
    type(&window, "TxtQty", "60");
    type(&window, "TxtRate", "4.2");
    EXPECT_EQ(text(&window, "TxtTotal"), "252");
    click(&window, "CmdAdd");
    EXPECT_EQ(m_messages.shown(), QStringList());
    EXPECT_EQ(gridRows(&window, "Grid1"),
              QStringList({"1|CAP|R4|ROXICAP|12|BOX|7.5|90", "2|TAB|R1|RANITAB 150|60|STRIP|4.2|252"}));
    EXPECT_EQ(text(&window, "LblTotQty"), "72");
    EXPECT_EQ(text(&window, "LblGrandTotal"), "342");
    EXPECT_EQ(text(&window, "CmbItemCode"), "");
    EXPECT_EQ(text(&window, "TxtTotal"), "0");

    // Stored now: leaving Show Items with "ALL" keeps the order's lines.
    leave("CmbShowITems");
    EXPECT_EQ(gridRows(&window, "Grid1").size(), 2);

    click(&window, "CmdPrintR");
    ASSERT_EQ(shownPreviews().size(), 1);
    shownPreviews().first()->close();
    settle();
}

TEST_F(PurchaseOrderWindowTest, RefusalsAndPickingAStoredOrder)
{
    addOrder("PO-7", "2026-01-15", "Zed Supplies");
    addLine("PO-7", "TAB", "R2", 5, 3, "STRIP");
    FrmPurchaseOrder &window = open();
    click(&window, "CmdAdd");
    EXPECT_EQ(m_messages.shown(), QStringList({"Please Select Supplier Name..."}));
    EXPECT_EQ(m_messages.kinds(), QList<MessageKind>({MessageKind::Plain}));
    EXPECT_EQ(count("PO"), 1);

    type(&window, "CmbPurchaseOrder", " PO-7");
    leave("CmbPurchaseOrder");
    EXPECT_EQ(text(&window, "CmbSupplier"), "Zed Supplies");
    EXPECT_EQ(child<QDateEdit>(&window, "DTPDate")->date(), QDate(2026, 1, 15));
    EXPECT_EQ(gridRows(&window, "Grid1"), QStringList({"1|TAB|R2|RELAXON|5|STRIP|3|15"}));
    EXPECT_EQ(text(&window, "LblGrandTotal"), "15");

    // Another day: the question, and No still writes the line.
    child<QDateEdit>(&window, "DTPDate")->setDate(QDate(2026, 1, 20));
    type(&window, "CmbCategory", "TAB");
    type(&window, "CmbItemCode", "R1");
    type(&window, "TxtQty", "10");
    m_messages.answer(Answer::No);
    click(&window, "CmdAdd");
    EXPECT_EQ(m_messages.asked(), QStringList({"PO Already Exist! Want To Update It..."}));
    EXPECT_EQ(rows("SELECT PDate FROM PO WHERE PONo = 'PO-7'"), QStringList({"2026-01-15"}));
    EXPECT_EQ(gridRows(&window, "Grid1").size(), 2);
}

TEST_F(PurchaseOrderWindowTest, TypedTextIsStoredAsShownAndAddTwiceKeepsOneLine)
{
    addItem("TAB", "R'5", "राम's TAB", 0, 10, 2, "STRIP");
    FrmPurchaseOrder &window = open();
    type(&window, "CmbPurchaseOrder", "PO'1");
    type(&window, "CmbSupplier", "राम's Traders");
    type(&window, "CmbCategory", "TAB");
    type(&window, "CmbItemCode", "R'5");
    EXPECT_EQ(text(&window, "TxtRate"), "2");

    // What the quantity box refuses writes nothing.
    for (const char *quantity : {"", "0", "-3", "abc"}) {
        type(&window, "TxtQty", quantity);
        click(&window, "CmdAdd");
        EXPECT_EQ(m_messages.lastShown(), "Please Enter Valid Quantity...") << quantity;
    }
    EXPECT_EQ(orderRows(), QStringList());

    // Nor is a rate that is no number stored as 0.
    type(&window, "TxtQty", "7");
    type(&window, "TxtRate", "abc");
    click(&window, "CmdAdd");
    EXPECT_EQ(m_messages.lastShown(), "Please enter a valid Rate.");
    EXPECT_EQ(orderRows(), QStringList());

    type(&window, "TxtRate", "2");
    click(&window, "CmdAdd");
    type(&window, "CmbCategory", "TAB");
    type(&window, "CmbItemCode", "R'5");
    type(&window, "TxtQty", "8");
    click(&window, "CmdAdd");
    EXPECT_EQ(m_messages.shown().size(), 5);
    EXPECT_EQ(orderRows(),
              QStringList({"PO'1|" + Dates::toStored(QDate::currentDate()) + "|राम's Traders",
                           "PO'1|TAB|R'5|8|2|STRIP"}));
    EXPECT_EQ(gridRows(&window, "Grid1"), QStringList({"1|TAB|R'5|राम's TAB|8|STRIP|2|16"}));
}

TEST_F(PurchaseOrderWindowTest, AStoredOrderIsChangedFromItsGridAndDeleteWithoutAPickKeepsIt)
{
    addOrder("PO-7", "2026-01-15", "Zed Supplies");
    addLine("PO-7", "TAB", "R2", 5, 3, "STRIP");
    addLine("PO-7", "CAP", "R4", 2, 7.5, "BOX");
    FrmPurchaseOrder &window = open();
    type(&window, "CmbPurchaseOrder", "PO-7");
    leave("CmbPurchaseOrder");
    click(&window, "CmdDelete");
    EXPECT_EQ(m_messages.shown(), QStringList());
    EXPECT_EQ(gridRows(&window, "Grid1").size(), 2);

    clickRow(child<QTableWidget>(&window, "Grid1"), 1);
    type(&window, "TxtQty", "4");
    m_messages.answer(Answer::No);
    click(&window, "CmdAdd");
    EXPECT_EQ(gridRows(&window, "Grid1"),
              QStringList({"1|TAB|R2|RELAXON|5|STRIP|3|15", "2|CAP|R4|ROXICAP|4|BOX|7.5|30"}));
    EXPECT_EQ(text(&window, "LblGrandTotal"), "45");

    clickRow(child<QTableWidget>(&window, "Grid1"), 0);
    click(&window, "CmdDelete");
    EXPECT_EQ(gridRows(&window, "Grid1"), QStringList({"1|CAP|R4|ROXICAP|4|BOX|7.5|30"}));
    EXPECT_EQ(count("PO"), 1);
}

TEST_F(PurchaseOrderWindowTest, PrintTwiceStoresTheOrderOnceAndEscClosesMidEdit)
{
    FrmPurchaseOrder &window = open();
    type(&window, "CmbSupplier", "Medi Distributors");
    type(&window, "CmbPurchaseOrder", "");
    click(&window, "CmdPrintR");
    EXPECT_EQ(m_messages.shown(), QStringList({"Please Enter Purchase Order No...."}));
    EXPECT_TRUE(shownPreviews().isEmpty());

    type(&window, "CmbPurchaseOrder", "PO-20");
    for (int time = 0; time < 2; ++time) {
        click(&window, "CmdPrintR");
        ASSERT_EQ(shownPreviews().size(), 1);
        shownPreviews().first()->close();
        settle();
    }
    EXPECT_EQ(count("PO"), 1);

    type(&window, "CmbCategory", "TAB");
    type(&window, "TxtQty", "3");
    QPointer<FrmPurchaseOrder> shown(&window);
    m_owner.release();
    InputFilter::install(); // as the program runs
    QTest::keyClick(child(&window, "TxtQty"), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(count("PODetails"), 0);
}

// What the sale order does apart: the customer's godown, the line's discount
// and unit, its two prints, a field its policy adds, F5.

TEST_F(SaleOrderWindowTest, OpeningListsTheOrdersAndShowsNone)
{
    addOrder("SO2");
    FrmSalesOrder &window = open();
    EXPECT_EQ(window.windowTitle(), "-::- Sales Order -::-");
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(listOf("CmbPurchaseOrder"), QStringList({"SO1", "SO2"}));
    EXPECT_EQ(text(&window, "CmbPurchaseOrder"), "");
    EXPECT_EQ(child<QDateEdit>(&window, "DTPDate")->date(), QDate::currentDate());
    EXPECT_EQ(child<QTableWidget>(&window, "Grid1")->columnCount(), 10);
    EXPECT_EQ(gridRows(&window, "Grid1"), QStringList());
    EXPECT_EQ(text(&window, "LblGrandTotal"), "");
    EXPECT_EQ(fieldOf(window.focusWidget()), child(&window, "CmbPurchaseOrder"));
    EXPECT_EQ(window.palette().color(QPalette::Window), windowBackColour());
}

TEST_F(SaleOrderWindowTest, AutoNumberingLocksTheOrderListUntilTheWindowOpensAgain)
{
    autoNumbering();
    FrmSalesOrder &window = open();
    focusIn(&window, "CmbSupplier");
    type(&window, "CmbSupplier", "RAM TRADERS");
    click(&window, "CmdNewPurchaseOrder");
    EXPECT_EQ(text(&window, "CmbPurchaseOrder"), "SO2");
    EXPECT_FALSE(enabled(&window, "CmbPurchaseOrder"));
    EXPECT_EQ(window.focusWidget(), child(&window, "DTPDate"));
    // The customer is chosen afresh from the parties, cash and bank accounts.
    EXPECT_EQ(text(&window, "CmbSupplier"), "");
    EXPECT_TRUE(listOf("CmbSupplier").contains("SBI OD"));
    EXPECT_FALSE(listOf("CmbSupplier").contains("DR SHARMA"));
    EXPECT_EQ(listOf("CmbUnit"), QStringList({"BOX", "STRIP"}));
    EXPECT_EQ(text(&window, "LblGrandTotal"), "");

    open();
    EXPECT_TRUE(enabled(m_window, "CmbPurchaseOrder"));

    exec("UPDATE settings SET soNoMode = 'MANUAL'");
    click(m_window, "CmdNewPurchaseOrder");
    EXPECT_EQ(text(m_window, "CmbPurchaseOrder"), "");
    EXPECT_TRUE(enabled(m_window, "CmbPurchaseOrder"));
}

TEST_F(SaleOrderWindowTest, ATypedNumberLoadsItsOrder)
{
    FrmSalesOrder &window = open();
    type(&window, "CmbPurchaseOrder", "SO1");
    EXPECT_EQ(text(&window, "CmbSupplier"), "RAM TRADERS");
    EXPECT_EQ(child<QDateEdit>(&window, "DTPDate")->date(), QDate(2026, 12, 1));
    EXPECT_EQ(text(&window, "cmbSubGoudown"), "BACK STORE");
    EXPECT_EQ(gridRows(&window, "Grid1"),
              QStringList({"1|TAB|P500|PARACIP 500|STRIP|3|100|0|0|300",
                           "2|TAB|A75|ASPIRO 75|TAB|1.5|2|0|0|3"}));
    EXPECT_EQ(text(&window, "LblTotalQty"), "4"); // 4.5 half to even
    EXPECT_EQ(text(&window, "LblTotalDiscount"), "0");
    EXPECT_EQ(text(&window, "LblGrandTotal"), "303");

    // A number not stored empties the grid's cells and leaves the rest.
    type(&window, "CmbPurchaseOrder", "SO17");
    EXPECT_EQ(gridRows(&window, "Grid1"), QStringList({"|||||||||", "|||||||||"}));
    EXPECT_EQ(text(&window, "CmbSupplier"), "RAM TRADERS");
    EXPECT_EQ(text(&window, "cmbSubGoudown"), "BACK STORE");
    EXPECT_EQ(text(&window, "LblGrandTotal"), "303");
}

TEST_F(SaleOrderWindowTest, ALineIsPricedAddedAndTheEditorEmptied)
{
    exec("UPDATE SO SET SDate = ?", {QDate::currentDate().toString(Qt::ISODate)});
    FrmSalesOrder &window = open();
    type(&window, "CmbPurchaseOrder", "SO1");
    focusIn(&window, "CmbCategory");
    EXPECT_EQ(listOf("CmbCategory"), QStringList({"SYRUP", "TAB"}));
    type(&window, "CmbCategory", "SYRUP");
    EXPECT_EQ(listOf("CmbItemCode"), QStringList{"C100"});
    type(&window, "CmbItemCode", "C100");
    EXPECT_EQ(text(&window, "LblDetail"), "COUGHEX");
    EXPECT_EQ(text(&window, "CmbUnit"), "BOTTLE");
    EXPECT_EQ(text(&window, "TxtRate"), "55");
    type(&window, "TxtQty", "4");
    type(&window, "TxtDiscount", "10");
    EXPECT_EQ(text(&window, "TxtTotalDiscount"), "22");
    EXPECT_EQ(text(&window, "TxtTotal"), "198");
    type(&window, "TxtRate", "50");
    EXPECT_EQ(text(&window, "TxtTotalDiscount"), "20");
    EXPECT_EQ(text(&window, "TxtTotal"), "180");

    // From the discount box Enter adds; the item code box takes that back.
    focusIn(&window, "TxtDiscount");
    EXPECT_EQ(defaultButtonOf(child(&window, "TxtDiscount")), child(&window, "CmdAdd"));
    focusIn(&window, "CmbItemCode");
    EXPECT_EQ(defaultButtonOf(child(&window, "TxtDiscount")), nullptr);
    focusIn(&window, "TxtDiscount");

    click(&window, "CmdAdd");
    EXPECT_TRUE(m_messages.asked().isEmpty()) << "the same day";
    EXPECT_EQ(gridRows(&window, "Grid1").last(), "3|SYRUP|C100|COUGHEX|BOTTLE|4|50|10|20|180");
    EXPECT_EQ(text(&window, "LblGrandTotal"), "483");
    for (const char *emptied : {"CmbItemCode", "LblDetail", "CmbUnit", "TxtRate", "TxtQty",
                                "TxtDiscount", "TxtTotalDiscount", "TxtTotal"})
        EXPECT_EQ(text(&window, emptied), "") << emptied;
    EXPECT_EQ(fieldOf(window.focusWidget()), child(&window, "CmbCategory"));
    EXPECT_EQ(defaultButtonOf(child(&window, "TxtDiscount")), nullptr);
}

// The look-up that follows each keystroke leaves the cursor where it was.
TEST_F(SaleOrderWindowTest, TypingInsideACodeKeepsTheCursor)
{
    FrmSalesOrder &window = open();
    type(&window, "CmbCategory", "TAB");
    QLineEdit *code = child<QComboBox>(&window, "CmbItemCode")->lineEdit();
    code->setText("P00");
    code->setCursorPosition(1);
    QTest::keyClick(code, Qt::Key_5);
    EXPECT_EQ(text(&window, "LblDetail"), "PARACIP 500");
    EXPECT_EQ(code->cursorPosition(), 2);
}

TEST_F(SaleOrderWindowTest, AnOrderOfAnotherDayAsksBeforeItsHeaderChanges)
{
    FrmSalesOrder &window = open();
    type(&window, "CmbPurchaseOrder", "SO1");
    child<QDateEdit>(&window, "DTPDate")->setDate(QDate(2026, 12, 12));
    type(&window, "CmbSupplier", "SHYAM STORES");
    type(&window, "CmbCategory", "TAB");
    type(&window, "CmbItemCode", "P500");
    type(&window, "TxtQty", "6");
    m_messages.answer(Answer::Yes);
    click(&window, "CmdAdd");
    EXPECT_EQ(m_messages.asked(), QStringList{"Sale Order Already Exist! Want To Update It..."});
    EXPECT_EQ(rows("SELECT SONo, SDate, CName, Location FROM SO"), QStringList{"SO1|2026-12-12|SHYAM STORES|BACK STORE"});
    EXPECT_EQ(rows("SELECT Quantity FROM SODetails WHERE ItemCode = 'P500'"), QStringList{"6"});
}

TEST_F(SaleOrderWindowTest, APickedLineComesBackWithItsOwnUnit)
{
    FrmSalesOrder &window = open();
    type(&window, "CmbPurchaseOrder", "SO1");
    clickRow(child<QTableWidget>(&window, "Grid1"), 1);
    EXPECT_EQ(text(&window, "CmbCategory"), "TAB");
    EXPECT_EQ(text(&window, "CmbItemCode"), "A75");
    EXPECT_EQ(text(&window, "LblDetail"), "ASPIRO 75");
    EXPECT_EQ(text(&window, "CmbUnit"), "TAB");
    EXPECT_EQ(text(&window, "TxtQty"), "1.5");
    EXPECT_EQ(text(&window, "TxtRate"), "2");
    EXPECT_EQ(text(&window, "TxtTotal"), "3");

    click(&window, "CmdDelete");
    EXPECT_EQ(gridRows(&window, "Grid1"), QStringList{"1|TAB|P500|PARACIP 500|STRIP|3|100|0|0|300"});
    EXPECT_EQ(text(&window, "CmbItemCode"), "A75") << "the editor keeps the line";
}

TEST_F(SaleOrderWindowTest, ARefusalSaysWhyAndTakesTheFocusToTheField)
{
    FrmSalesOrder &window = open();
    type(&window, "CmbPurchaseOrder", "SO1");
    type(&window, "CmbCategory", "TAB");
    type(&window, "CmbItemCode", "P500");
    type(&window, "TxtQty", "abc");
    click(&window, "CmdAdd");
    EXPECT_EQ(m_messages.shown(), QStringList{"Please Enter Valid Quantity..."});
    EXPECT_EQ(window.focusWidget(), child(&window, "TxtQty"));
    EXPECT_EQ(count("SODetails"), 2);
}

TEST_F(SaleOrderWindowTest, PrintingAsksForTheFullOrderOrThePackingList)
{
    FrmSalesOrder &window = open();
    type(&window, "CmbPurchaseOrder", "SO9");
    click(&window, "CmdPrintR");
    EXPECT_EQ(m_messages.shown(), QStringList{"Sale Order Not Found..."});
    EXPECT_TRUE(m_messages.asked().isEmpty());

    type(&window, "CmbPurchaseOrder", "SO1");
    m_messages.answer(Answer::Cancel);
    click(&window, "CmdPrintR");
    EXPECT_EQ(m_messages.asked(), QStringList{"Press Yes for full report. No for Packing List?"});
    EXPECT_TRUE(shownPreviews().isEmpty());

    m_messages.answer(Answer::Yes);
    click(&window, "CmdPrintR");
    ASSERT_EQ(shownPreviews().size(), 1);
    EXPECT_EQ(shownPreviews().first()->report().caption(), "Sale Order SO1");

    // The same preview shows the packing list next.
    m_messages.answer(Answer::No);
    click(&window, "CmdPrintR");
    ASSERT_EQ(shownPreviews().size(), 1);
    EXPECT_EQ(shownPreviews().first()->report().caption(), "Packing List SO1");
}

// A field the policy alone adds to the lines, with its column: a packing note
// as text and a count of cartons as a figure.
TEST_F(SaleOrderWindowTest, AFieldThePolicyAddsIsTypedStoredPickedAndEmptied)
{
    exec("ALTER TABLE SODetails ADD COLUMN Packing TEXT");
    exec("ALTER TABLE SODetails ADD COLUMN Cartons REAL");
    OrderPolicy policy = OrderPolicy::sale();
    policy.frames[1].boxes << TradeBox{"TxtPacking", BoxKind::Text, "Pac&king", 3, 0, 3, 50}
                           << TradeBox{"TxtCartons", BoxKind::Number, "Car&tons :", 3, 4};
    policy.carried = {{"TxtPacking", "Packing"},
                      {"TxtCartons", "Cartons", NumberRanges::Kind::Quantity}};
    exec("UPDATE SO SET SDate = ?", {QDate::currentDate().toString(Qt::ISODate)});
    FrmSalesOrder &window = open(policy);
    type(&window, "CmbPurchaseOrder", "SO1");
    type(&window, "CmbCategory", "SYRUP");
    type(&window, "CmbItemCode", "C100");
    type(&window, "TxtQty", "4");
    type(&window, "TxtPacking", " after Diwali ");
    type(&window, "TxtCartons", "two");
    click(&window, "CmdAdd");
    EXPECT_EQ(m_messages.shown(), QStringList{"Please enter a valid Cartons."});
    EXPECT_EQ(window.focusWidget(), child(&window, "TxtCartons"));
    EXPECT_EQ(count("SODetails"), 2);

    type(&window, "TxtCartons", "2");
    click(&window, "CmdAdd");
    EXPECT_EQ(rows("SELECT Packing, Cartons FROM SODetails WHERE ItemCode = 'C100'"),
              QStringList{"after Diwali|2"});
    EXPECT_EQ(text(&window, "TxtPacking"), "");
    EXPECT_EQ(text(&window, "TxtCartons"), "");
    // The grid shows them after the line's own cells, a line stored without
    // them empty there.
    EXPECT_EQ(captions(&window, "Grid1").mid(9),
              (QStringList{"Amount", "Packing", "Cartons"}));
    const QStringList listed = gridRows(&window, "Grid1");
    ASSERT_EQ(listed.size(), 3);
    EXPECT_TRUE(listed[0].endsWith("||")) << listed[0].toStdString();
    EXPECT_TRUE(listed[2].startsWith("3|SYRUP|C100|")) << listed[2].toStdString();
    EXPECT_TRUE(listed[2].endsWith("|after Diwali|2")) << listed[2].toStdString();

    // A line comes back with its own fields; one stored without them shows
    // them empty.
    clickRow(child<QTableWidget>(&window, "Grid1"), 2);
    EXPECT_EQ(text(&window, "TxtPacking"), "after Diwali");
    EXPECT_EQ(text(&window, "TxtCartons"), "2");
    clickRow(child<QTableWidget>(&window, "Grid1"), 0);
    EXPECT_EQ(text(&window, "TxtPacking"), "");
    EXPECT_EQ(text(&window, "TxtCartons"), "");

    // An empty figure is stored as none, not as 0.
    type(&window, "TxtPacking", "urgent");
    click(&window, "CmdAdd");
    EXPECT_EQ(rows("SELECT Packing, Cartons IS NULL FROM SODetails WHERE ItemCode = 'P500'"),
              QStringList{"urgent|1"});
}

TEST_F(SaleOrderWindowTest, F5OpensTheMasterOfTheField)
{
    const struct
    {
        const char *field;
        const char *master;
    } cases[] = {{"CmbSupplier", "FrmLedgerEntry"},
                 {"cmbSubGoudown", "FrmLocation"},
                 {"CmbCategory", "FrmItems"},
                 {"CmbItemCode", "FrmItems"}};
    QStringList opened;
    for (const auto &c : cases) {
        const QString name = QLatin1String(c.master);
        WindowRegistry::instance().add(
            name, [&opened, name] {
                opened << name;
                return new QWidget;
            },
            WindowRegistry::Instance::NewEachTime);
    }
    FrmSalesOrder &window = open();
    QStringList expected;
    for (const auto &c : cases) {
        QTest::keyRelease(child(&window, c.field), Qt::Key_F5);
        expected << c.master;
    }
    EXPECT_EQ(opened, expected);
    for (QWidget *shown : QApplication::topLevelWidgets())
        if (shown != m_window && shown->objectName().isEmpty() && !qobject_cast<ReportPreview *>(shown)
            && shown->isVisible())
            shown->deleteLater();
    WindowRegistry::instance().clear();
    settle();
}
