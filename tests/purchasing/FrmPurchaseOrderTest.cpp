/*
 * Drives the purchase order window as a user would and compares its boxes, grid, messages and
 * stored rows. A test first stores the items and orders it needs, then opens the window, types
 * into boxes, leaves them or clicks a button, and reads the result back. Leaving the number box
 * loads a stored order, and leaving Show Items fills the grid with suggestions. Add and Print are
 * the steps that write an order. Answers to questions are queued in m_messages before the click
 * that raises them.
 */
#include "PurchaseOrderFixture.h"

#include "core/Dates.h"
#include "core/widgets/InputFilter.h"
#include "core/widgets/ReportPreview.h"
#include "core/widgets/WindowHelpers.h"
#include "core/widgets/WindowRegistry.h"
#include "purchasing/FrmPurchaseOrder.h"
#include "purchasing/PurchasingWindows.h"
#include "support/RefusedReads.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

class FrmPurchaseOrderTest : public PurchaseOrderFixture, public ::testing::Test
{
protected:
    // Opens the window after the test has stored its orders, since the number and supplier lists
    // are read back straight after it. m_owner destroys the window at the end of the test unless a
    // test releases it first.
    FrmPurchaseOrder &open()
    {
        m_window = new FrmPurchaseOrder(m_state);
        m_owner.reset(m_window);
        m_window->show();
        settle();
        return *m_window;
    }

    // The focus leaving a field for another of the window.
    void leave(const char *name)
    {
        // The event goes straight to the widget, so the window need not be active and the real
        // focus does not move. Only the field's own reaction to being left is set off.
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(child(m_window, name), &event);
        settle();
    }

    QStringList listOf(const char *name)
    {
        auto *box = child<QComboBox>(m_window, name);
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }

    // Looks through the top-level widgets of the whole application, so a preview left open would
    // be counted again by a later call. A closed one drops out through isVisible even if its
    // object still exists.
    QList<ReportPreview *> previews() const
    {
        QList<ReportPreview *> found;
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<ReportPreview *>(shown); preview && preview->isVisible())
                found << preview;
        return found;
    }

    ScriptedMessages m_messages;
    FrmPurchaseOrder *m_window = nullptr;
    std::unique_ptr<FrmPurchaseOrder> m_owner;
};

} // namespace

// Needs no database or window, hence a plain TEST. The registry is one shared instance, so it is
// cleared afterwards to keep these entries from other tests in the same run.
TEST(FrmPurchaseOrderRegistration, ThePurchaseOrderOpensByItsName)
{
    registerPurchasingWindows();
    EXPECT_TRUE(WindowRegistry::instance().has(QStringLiteral("FrmPurchaseOrder")));
    WindowRegistry::instance().clear();
}

// Two numbers are in play. Opening proposes one more than the highest stored order, compared as
// numbers: 10 comes after 9, so 11. The New button takes the numbering's prefix and last number
// instead, "PO-" and 10, which gives PO-11.
TEST_F(FrmPurchaseOrderTest, OpeningProposesANumberAndNewOrderNumbersItsOwn)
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
    // The supplier list is also read anew by the button: 'Zed Supplies' was offered at opening and
    // is gone now.
    EXPECT_FALSE(listOf("CmbSupplier").contains("Zed Supplies"));
    EXPECT_EQ(listOf("CmbCategory"), QStringList({"CAP", "TAB"}));
}

// Suggestions are only a proposal in the grid until the first Add, which stores all of them as the
// order's lines together with the edited one.
TEST_F(FrmPurchaseOrderTest, SuggestionsBecomeTheOrderAtTheFirstAdd)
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
    // The suggested 50 at 4 is changed to 60 at 4.2, and the total follows while typing: 60 x 4.2
    // = 252.
    type(&window, "TxtQty", "60");
    type(&window, "TxtRate", "4.2");
    EXPECT_EQ(text(&window, "TxtTotal"), "252");
    click(&window, "CmdAdd");
    EXPECT_EQ(m_messages.shown(), QStringList());
    // R1 was row 1 as a suggestion and comes second now, after the untouched R4. The totals now
    // count: 60 + 12 = 72 and 252 + 90 = 342. The editor is emptied for the next line.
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
    ASSERT_EQ(previews().size(), 1);
    // Closed here so that previews() does not find it in a later test.
    previews().first()->close();
    settle();
}

TEST_F(FrmPurchaseOrderTest, YearsOfOrdersAreListedAPageAtATime)
{
    // Adds 300 orders, PO-100 to PO-399, on days 10 to 29 of January, always two digits so that
    // the dates sort as text. The brackets are needed because || binds tighter than + in SQLite.
    // PO-100 falls on day 10 + 100 % 20 = 10, PO-399 on day 29.
    exec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 399)"
         " INSERT INTO PO (PONo, PDate, SupplierName)"
         " SELECT 'PO-' || i, '2026-01-' || (10 + i % 20), 'Zed Supplies' FROM n");
    FrmPurchaseOrder &window = open();
    EXPECT_EQ(text(&window, "CmbPurchaseOrder"), "1"); // no number reads as one
    // Several orders share day 29 (PO-379 is another), so among equal dates the higher number
    // comes first.
    EXPECT_EQ(listOf("CmbPurchaseOrder").value(0), "PO-399");
    EXPECT_LT(listOf("CmbPurchaseOrder").size(), 301); // the first page, not every order
    type(&window, "CmbPurchaseOrder", "PO-100"); // past the page read
    leave("CmbPurchaseOrder");
    EXPECT_EQ(text(&window, "CmbSupplier"), "Zed Supplies");
    EXPECT_EQ(child<QDateEdit>(&window, "DTPDate")->date(), QDate(2026, 1, 10));
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

TEST_F(FrmPurchaseOrderTest, RefusalsAndPickingAStoredOrder)
{
    addOrder("PO-7", "2026-01-15", "Zed Supplies");
    addLine("PO-7", "TAB", "R2", 5, 3, "STRIP");
    FrmPurchaseOrder &window = open();
    // With nothing filled in, the supplier is the first thing Add asks for. It stops there, and
    // the order stored above remains the only one.
    click(&window, "CmdAdd");
    EXPECT_EQ(m_messages.shown(), QStringList({"Please Select Supplier Name..."}));
    EXPECT_EQ(m_messages.kinds(), QList<MessageKind>({MessageKind::Plain}));
    EXPECT_EQ(count("PO"), 1);

    // The leading blank is typed on purpose: the order must be found without it.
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
    // No refers to the order's head only: the date stays 15 January, while the new R1 line joins
    // R2 in the grid.
    EXPECT_EQ(rows("SELECT PDate FROM PO WHERE PONo = 'PO-7'"), QStringList({"2026-01-15"}));
    EXPECT_EQ(gridRows(&window, "Grid1").size(), 2);
}

// The order number, item code, names and supplier hold quotes or Devanagari letters, which must
// come back from the database unchanged. The second half adds the same item twice.
TEST_F(FrmPurchaseOrderTest, TypedTextIsStoredAsShownAndAddTwiceKeepsOneLine)
{
    addItem("TAB", "R'5", "राम's TAB", 0, 10, 2, "STRIP");
    FrmPurchaseOrder &window = open();
    type(&window, "CmbPurchaseOrder", "PO'1");
    type(&window, "CmbSupplier", "राम's Traders");
    type(&window, "CmbCategory", "TAB");
    type(&window, "CmbItemCode", "R'5");
    // Typing the item code brings the item's own rate of 2 into the box.
    EXPECT_EQ(text(&window, "TxtRate"), "2");

    // What the quantity box refuses writes nothing.
    for (const char *quantity : {"", "0", "-3", "abc"}) {
        type(&window, "TxtQty", quantity);
        click(&window, "CmdAdd");
        EXPECT_EQ(m_messages.lastShown(), "Please Enter Valid Quantity...") << quantity;
    }
    // Neither a line nor the order's head may be left behind by a refused Add.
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
    // Four refused quantities and one refused rate make five, so neither of the two good Adds
    // showed a message.
    EXPECT_EQ(m_messages.shown().size(), 5);
    // The second Add replaces the first: the line holds 8, not 7 and not 15. No date was picked,
    // so the order carries the current day.
    EXPECT_EQ(orderRows(),
              QStringList({"PO'1|" + Dates::toStored(QDate::currentDate()) + "|राम's Traders",
                           "PO'1|TAB|R'5|8|2|STRIP"}));
    EXPECT_EQ(gridRows(&window, "Grid1"), QStringList({"1|TAB|R'5|राम's TAB|8|STRIP|2|16"}));
}

TEST_F(FrmPurchaseOrderTest, AStoredOrderIsChangedFromItsGridAndDeleteWithoutAPickKeepsIt)
{
    addOrder("PO-7", "2026-01-15", "Zed Supplies");
    addLine("PO-7", "TAB", "R2", 5, 3, "STRIP");
    addLine("PO-7", "CAP", "R4", 2, 7.5, "BOX");
    FrmPurchaseOrder &window = open();
    type(&window, "CmbPurchaseOrder", "PO-7");
    leave("CmbPurchaseOrder");
    // No row has been clicked since the order was loaded, so Delete has nothing to act on and
    // passes in silence.
    click(&window, "CmdDelete");
    EXPECT_EQ(m_messages.shown(), QStringList());
    EXPECT_EQ(gridRows(&window, "Grid1").size(), 2);

    clickRow(child<QTableWidget>(&window, "Grid1"), 1);
    type(&window, "TxtQty", "4");
    m_messages.answer(Answer::No);
    click(&window, "CmdAdd");
    // The picked line is changed in place and not added beside the old one: 4 x 7.5 = 30, and with
    // R2's 15 the total is 45.
    EXPECT_EQ(gridRows(&window, "Grid1"),
              QStringList({"1|TAB|R2|RELAXON|5|STRIP|3|15", "2|CAP|R4|ROXICAP|4|BOX|7.5|30"}));
    EXPECT_EQ(text(&window, "LblGrandTotal"), "45");

    clickRow(child<QTableWidget>(&window, "Grid1"), 0);
    click(&window, "CmdDelete");
    // The line that is left is numbered from 1 again. The order's own row stays, as Delete takes
    // only the picked line.
    EXPECT_EQ(gridRows(&window, "Grid1"), QStringList({"1|CAP|R4|ROXICAP|4|BOX|7.5|30"}));
    EXPECT_EQ(count("PO"), 1);
}

// The item codes of a picked line's category cannot be read: the failure is
// shown and the editor keeps what it held.
TEST_F(FrmPurchaseOrderTest, APickWhoseItemCodesCannotBeReadSaysSoAndChangesNothing)
{
    addOrder("PO-7", "2026-01-15", "Zed Supplies");
    addLine("PO-7", "TAB", "R2", 5, 3, "STRIP");
    addLine("PO-7", "CAP", "R4", 2, 7.5, "BOX");
    FrmPurchaseOrder &window = open();
    type(&window, "CmbPurchaseOrder", "PO-7");
    leave("CmbPurchaseOrder");
    // This first pick succeeds, so the editor holds R2 with quantity 5, the values that the
    // failing pick must leave alone.
    clickRow(child<QTableWidget>(&window, "Grid1"), 0);
    ASSERT_EQ(text(&window, "CmbItemCode"), "R2");
    // Counted here so that the check below sees only what the failing pick adds.
    const int shown = m_messages.shown().size();
    {
        // Reads of ItemInfo are refused only inside these braces. The pick has to happen within
        // them, and the checks run once they are over.
        RefusedReads refused(db(), "ItemInfo");
        clickRow(child<QTableWidget>(&window, "Grid1"), 1);
    }
    ASSERT_EQ(m_messages.shown().size(), shown + 1);
    EXPECT_TRUE(m_messages.lastShown().contains("The item codes could not be read."))
        << m_messages.lastShown().toStdString();
    // The picked row is CAP, R4 and 2. Finding TAB, R2 and 5 shows that no part of it was written
    // over the editor before the failure.
    EXPECT_EQ(text(&window, "CmbCategory"), "TAB");
    EXPECT_EQ(text(&window, "CmbItemCode"), "R2");
    EXPECT_EQ(text(&window, "TxtQty"), "5");
}

// Printing stores an order that has a supplier and a number even without lines. Without a number
// it stops at the message and opens no preview.
TEST_F(FrmPurchaseOrderTest, PrintTwiceStoresTheOrderOnceAndEscClosesMidEdit)
{
    FrmPurchaseOrder &window = open();
    type(&window, "CmbSupplier", "Medi Distributors");
    type(&window, "CmbPurchaseOrder", "");
    click(&window, "CmdPrintR");
    EXPECT_EQ(m_messages.shown(), QStringList({"Please Enter Purchase Order No...."}));
    EXPECT_TRUE(previews().isEmpty());

    type(&window, "CmbPurchaseOrder", "PO-20");
    for (int time = 0; time < 2; ++time) {
        click(&window, "CmdPrintR");
        ASSERT_EQ(previews().size(), 1);
        // Closed on each turn, or the second print would find two previews where one is expected.
        previews().first()->close();
        settle();
    }
    EXPECT_EQ(count("PO"), 1);

    type(&window, "CmbCategory", "TAB");
    type(&window, "TxtQty", "3");
    // Turns null when the window is destroyed, which is how the test sees that Esc deleted it and
    // did not merely hide it.
    QPointer<FrmPurchaseOrder> shown(&window);
    // The window deletes itself on closing, so m_owner must let go first or it would delete it a
    // second time. After the key press neither window nor m_window may be used.
    m_owner.release();
    InputFilter::install(); // as the program runs
    QTest::keyClick(child(&window, "TxtQty"), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(shown.isNull());
    // The category and quantity typed above were never added, so closing must not store them as a
    // line.
    EXPECT_EQ(count("PODetails"), 0);
}
