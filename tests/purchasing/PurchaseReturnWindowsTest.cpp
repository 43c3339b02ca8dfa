/*
 * Drives the purchase return window, the number picker and the back-log window as a user would, by
 * keys, clicks and typed text, then checks boxes, messages and stored rows. A return runs from
 * supplier to description search, batch pick, quantity and a confirming question, and ends in
 * Comp_Replacement with the batch stock lowered. The picker hands its choice to a purchase window
 * made through the window registry, which all tests share and which is therefore cleared after
 * use. Answers to questions have to be queued before the click that asks them. Windows that may
 * close themselves are held by QPointer, so a null pointer means closed.
 */
#include "PurchaseReturnFixture.h"

#include "widgets/InputFilter.h"
#include "widgets/PagedList.h"
#include "widgets/ReportPreview.h"
#include "widgets/TypeAheadList.h"
#include "widgets/WindowRegistry.h"
#include "purchasing/FrmBackLog.h"
#include "purchasing/FrmPDiAlog.h"
#include "purchasing/FrmPurchase.h"
#include "purchasing/PurchasingWindows.h"
#include "purchasing/frmCompReplacement.h"
#include "support/KeyedBoxes.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

namespace {

// Saves a look at a window where the variable names a folder.
void shoot(QWidget *window, const char *file)
{
    // The result of `save` is ignored, so a folder that cannot be written to does not fail a test.
    if (qEnvironmentVariableIsSet("PURCHASE_RETURN_SHOTS"))
        window->grab().save(qEnvironmentVariable("PURCHASE_RETURN_SHOTS") + "/" + file);
}

class PurchaseReturnWindowTest : public PurchaseReturnFixture, public ::testing::Test
{
protected:
    ~PurchaseReturnWindowTest() override
    {
        // The window goes before the database fixture it was opened on. If it has already closed
        // and deleted itself, the pointer is null and the delete does nothing.
        delete m_window.data();
        WindowRegistry::instance().clear();
    }

    frmCompReplacement &open(ReturnPolicy policy = ReturnPolicy::purchase())
    {
        m_window = new frmCompReplacement(m_state, nullptr, std::move(policy));
        // The window has to be active, since the tests read the application's focus widget and
        // send keys to it.
        EXPECT_TRUE(activate(m_window));
        settle();
        return *m_window;
    }

    // Types into the description as the user does and waits for the list.
    void search(frmCompReplacement &window, const QString &typed)
    {
        auto *box = child<QLineEdit>(&window, "TxtDescription");
        box->setFocus();
        settle();
        box->clear();
        QTest::keyClicks(box, typed);
        // The list searches only after a pause in typing; the extra 100 ms lets its timer run out
        // before anything is checked.
        QTest::qWait(TypeAheadList::kPauseMs + 100);
        settle();
    }

    ScriptedMessages m_messages;
    QPointer<frmCompReplacement> m_window;
};

TEST_F(PurchaseReturnWindowTest, OpensOnSlipOneWithOnlyTheTotalRows)
{
    frmCompReplacement &window = open();
    EXPECT_EQ(window.windowTitle(), "-::-Company Replacement -::-");
    // With no returns stored, the slip box already proposes 1 while its list is still empty.
    EXPECT_EQ(text(&window, "CmbslipNo"), "1");
    EXPECT_EQ(child<QComboBox>(&window, "CmbslipNo")->count(), 0);
    for (const char *name : {"ListView1", "ListView2"}) {
        SCOPED_TRACE(name);
        auto *list = child<PagedList>(&window, name)->list();
        ASSERT_EQ(list->rowCount(), 1);
        EXPECT_TRUE(list->isTotalsRow(0));
        for (int column : PurchaseReturns::totalledColumns())
            EXPECT_EQ(list->total(column).toDouble(), 0);
    }
    EXPECT_FALSE(shown(&window, "CmbmTaxType"));
    EXPECT_FALSE(shown(&window, "cmdPrint"));
    // Zen and Agra Pharma are offered; RAM, whose ledger group is Doctor, is not.
    EXPECT_EQ(child<QComboBox>(&window, "CmbCustomer")->count(), 2);
}

TEST_F(PurchaseReturnWindowTest, SearchesPicksAndReturnsALine)
{
    InputFilter::install();
    frmCompReplacement &window = open();
    child<QComboBox>(&window, "CmbCustomer")->setEditText("Zen");
    search(window, "PARA");
    auto *batches = child<TypeAheadList>(&window, "ItemListView");
    ASSERT_TRUE(batches->isVisible());
    // Only B9 came in on a purchase from Zen. B0 is opening stock of the same item and is not
    // listed.
    ASSERT_EQ(batches->list()->rowCount(), 1);
    shoot(&window, "search.png");

    QTest::keyClick(child<QLineEdit>(&window, "TxtDescription"), Qt::Key_Down);
    settle();
    QTest::keyClick(batches, Qt::Key_Return);
    settle();
    EXPECT_FALSE(batches->isVisible());
    EXPECT_EQ(text(&window, "txtInv"), "INV7");
    EXPECT_EQ(text(&window, "txtBatchNo"), "B9");
    // The pick proposes 12, which is both the quantity bought and what the batch holds.
    EXPECT_EQ(text(&window, "TxtQuantity"), "12");
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "TxtQuantity");

    child<QLineEdit>(&window, "TxtQuantity")->clear();
    // Real key strokes make the window reckon again: 4 at 25 is 100, less 10 % is 10.00, leaving
    // 90.
    QTest::keyClicks(child<QLineEdit>(&window, "TxtQuantity"), "4");
    EXPECT_EQ(text(&window, "txtSTotal"), "100");
    EXPECT_EQ(text(&window, "txtTotDisc"), "10.00");
    EXPECT_EQ(text(&window, "TxtTotalCost"), "90");
    shoot(&window, "picked.png");

    child<QComboBox>(&window, "cmbRemarks")->setEditText("DAMAGED");
    m_messages.answer(Answer::Yes);
    click(&window, "CmdOK");
    EXPECT_EQ(m_messages.asked(), QStringList{"Want to Return this Item?"});
    EXPECT_EQ(rows("SELECT Remarks FROM Comp_Replacement"), QStringList{"DAMAGED"});
    // The remark just stored is now offered for the next line.
    ASSERT_EQ(child<QComboBox>(&window, "cmbRemarks")->count(), 1);
    EXPECT_EQ(child<QComboBox>(&window, "cmbRemarks")->itemText(0), "DAMAGED");
    // The number in this message is the invoice of the purchase, INV7, not slip 1.
    EXPECT_EQ(m_messages.lastShown(), "PARACIP 500 with Issue Slip No.: INV7 Return!");
    // The item's boxes are emptied, but slip and supplier stay so that another line can be added
    // to the same slip.
    EXPECT_EQ(text(&window, "TxtDescription"), "");
    EXPECT_EQ(text(&window, "txtInv"), "");
    EXPECT_EQ(text(&window, "CmbslipNo"), "1");
    EXPECT_EQ(text(&window, "CmbCustomer"), "Zen");
    const QStringList slip = listRows(&window, "ListView1");
    ASSERT_EQ(slip.size(), 2);
    EXPECT_TRUE(slip[0].startsWith("1|")) << slip[0].toStdString();
    EXPECT_TRUE(slip[0].contains("|PARACIP 500|STRIP|B9|")) << slip[0].toStdString();
    // The totals row adds up quantity 4, discount 10 and total 90; the cells between them stay
    // blank.
    EXPECT_TRUE(slip[1].endsWith("|Total|4||||10|90|")) << slip[1].toStdString();
    EXPECT_EQ(listRows(&window, "ListView2").size(), 2);
    EXPECT_DOUBLE_EQ(batchStock("B9"), 8);
    shoot(&window, "returned.png");

    // The slip chosen again shows its supplier and date.
    child<QComboBox>(&window, "CmbCustomer")->setEditText("Agra Pharma");
    // Agra Pharma has no returns, so its list holds the totals row alone.
    EXPECT_EQ(listRows(&window, "ListView2").size(), 1);
    // Slip 2 does not exist yet, so the supplier is cleared. Going back to 1 then proves that Zen
    // is read from the stored slip.
    child<QComboBox>(&window, "CmbslipNo")->setEditText("2");
    EXPECT_EQ(text(&window, "CmbCustomer"), "");
    child<QComboBox>(&window, "CmbslipNo")->setEditText("1");
    EXPECT_EQ(text(&window, "CmbCustomer"), "Zen");
    EXPECT_EQ(child<QDateEdit>(&window, "DTPDate")->date(), QDate::currentDate());
    // Text that is no slip number, here with a quote in it, counts as an unknown slip and raises
    // no message.
    child<QComboBox>(&window, "CmbslipNo")->setEditText("x'");
    EXPECT_EQ(text(&window, "CmbCustomer"), "");
    EXPECT_EQ(listRows(&window, "ListView1").size(), 1);
    EXPECT_EQ(m_messages.shown().size(), 1); // no error box
    expectBooksBalance(db());
}

// A return made by the keyboard alone, Enter from the quantity to the
// Return button, its question and message answered by keys in real boxes;
// then one Esc closes the window.
TEST_F(PurchaseReturnWindowTest, TheFirstEscAfterAReturnCloses)
{
    InputFilter::install();
    QMdiArea area;
    m_window = new frmCompReplacement(m_state, nullptr, ReturnPolicy::purchase());
    frmCompReplacement &window = *m_window;
    // The window sits in an MDI area here because closing it must also take its sub-window away.
    QPointer<QMdiSubWindow> sub = hostInArea(area, &window);
    child<QComboBox>(&window, "CmbCustomer")->setEditText("Zen");
    search(window, "PARA");
    auto *batches = child<TypeAheadList>(&window, "ItemListView");
    QTest::keyClick(child<QLineEdit>(&window, "TxtDescription"), Qt::Key_Down);
    settle();
    QTest::keyClick(batches, Qt::Key_Return);
    settle();
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "TxtQuantity");
    // Selects the proposed 12, so that the 4 replaces it instead of being added to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "4");
    KeyedBoxes boxes;
    // Each Enter moves on one step towards the Return button, until both boxes have been seen. The
    // limit of 12 ends the loop if the focus never gets there.
    for (int enter = 0; enter < 12 && boxes.said.size() < 2; ++enter) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settleUntil([&] { return QApplication::activeModalWidget() == nullptr; });
    }
    EXPECT_EQ(boxes.said, (QStringList{"Want to Return this Item?",
                                       "PARACIP 500 with Issue Slip No.: INV7 Return!"}));
    EXPECT_DOUBLE_EQ(batchStock("B9"), 8);
    // After the last box the area must be active again; an Esc sent sooner could miss the return
    // window.
    ASSERT_TRUE(settleUntil([&] { return QApplication::activeWindow() == &area; }));
    QWidget *focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    SCOPED_TRACE(focus->objectName().toStdString());
    QTest::keyClick(focus, Qt::Key_Escape);
    settle();
    // Closing may delete the sub-window or only hide it; either counts.
    EXPECT_TRUE(sub.isNull() || !sub->isVisible());
}

// The worked-out boxes show their figures as the line was reckoned: the
// discount with two places, the tax and the total with two where a Tax row
// taxed the line. A worked-out box typed over with letters is refused.
TEST_F(PurchaseReturnWindowTest, ATaxedLineShowsTwoPlacesAndATypedOverBoxIsChecked)
{
    // The tax is taken after the discount: 5 % of 90 is 4.50, for a total of 94.50. Taken before
    // it, the tax would be 5.00.
    exec("INSERT INTO Tax (description, tax) VALUES ('', 5)");
    frmCompReplacement &window = open();
    child<QComboBox>(&window, "CmbCustomer")->setEditText("Zen");
    // Hands the found row straight to the window, since the typed search and its list are not
    // under test here.
    window.pickBatch(found("PARA").first());
    auto *quantity = child<QLineEdit>(&window, "TxtQuantity");
    quantity->clear();
    QTest::keyClicks(quantity, "4");
    EXPECT_EQ(text(&window, "txtSTotal"), "100");
    EXPECT_EQ(text(&window, "txtTotDisc"), "10.00");
    EXPECT_EQ(text(&window, "txtMTaxAmount"), "4.50");
    EXPECT_EQ(text(&window, "TxtTotalCost"), "94.50");

    // No answer is queued for this click: the check has to refuse the line before the question is
    // asked. The wrong text stays in the box to be corrected.
    type(&window, "txtTotDisc", "ten");
    click(&window, "CmdOK");
    EXPECT_EQ(m_messages.lastShown(), "Please enter a valid Tot. Disc.");
    EXPECT_EQ(text(&window, "txtTotDisc"), "ten");
    EXPECT_EQ(count("Comp_Replacement"), 0);
    type(&window, "txtTotDisc", "10");
    m_messages.answer(Answer::Yes);
    click(&window, "CmdOK");
    EXPECT_EQ(rows("SELECT Quantity, TotalDis, TaxAmt, Total FROM Comp_Replacement"),
              QStringList{"4|10|4.5|94.5"});
    expectBooksBalance(db());
}

// A field the policy alone adds to a return line, with its column: the
// supplier's credit note as text and a count of cartons as a figure.
TEST_F(PurchaseReturnWindowTest, AFieldThePolicyAddsIsTypedCheckedStoredAndEmptied)
{
    // Both columns must exist before a return is stored, because the policy's extra fields are
    // written to them by name.
    exec("ALTER TABLE Comp_Replacement ADD COLUMN CreditNote TEXT");
    exec("ALTER TABLE Comp_Replacement ADD COLUMN Cartons REAL");
    ReturnPolicy policy = ReturnPolicy::purchase();
    policy.frames[1].boxes << TradeBox{"TxtCreditNote", BoxKind::Text, " Cr. &Note :", 4, 0, 1, 20}
                           << TradeBox{"TxtCartons", BoxKind::Number, " Car&tons :", 4, 2};
    // Ties each box to its column by name. The kind given for Cartons has it checked as a
    // quantity, which is why -1 is refused below; CreditNote is carried as text.
    policy.carried = {{"TxtCreditNote", "CreditNote"},
                      {"TxtCartons", "Cartons", NumberRanges::Kind::Quantity}};
    frmCompReplacement &window = open(policy);
    child<QComboBox>(&window, "CmbCustomer")->setEditText("Zen");
    window.pickBatch(found("PARA").first());
    type(&window, "TxtQuantity", "4");
    type(&window, "TxtCreditNote", " CN-5 ");
    type(&window, "TxtCartons", "-1");
    click(&window, "CmdOK");
    // The field's name in the message is its caption without the ampersand, the colon and the
    // outer spaces: " Car&tons :" becomes "Cartons".
    EXPECT_EQ(m_messages.lastShown(), "Please enter a valid Cartons.");
    EXPECT_EQ(QApplication::focusWidget(), child(&window, "TxtCartons"));
    EXPECT_EQ(count("Comp_Replacement"), 0);

    type(&window, "TxtCartons", "1");
    m_messages.answer(Answer::Yes);
    click(&window, "CmdOK");
    // The credit note is stored trimmed: " CN-5 " was typed.
    EXPECT_EQ(rows("SELECT Quantity, CreditNote, Cartons FROM Comp_Replacement"),
              QStringList{"4|CN-5|1"});
    EXPECT_EQ(text(&window, "TxtCreditNote"), "");
    EXPECT_EQ(text(&window, "TxtCartons"), "");

    // The batch goes back once a slip: the next line on a new one.
    click(&window, "CmdNew");
    child<QComboBox>(&window, "CmbCustomer")->setEditText("Zen");
    window.pickBatch(found("PARA").first());
    type(&window, "TxtQuantity", "2");
    m_messages.answer(Answer::Yes);
    click(&window, "CmdOK");
    // Cartons is left empty on the second line and must be stored as NULL, not as 0. The last
    // figure of each row is the answer to IS NULL: 0 for the first line, 1 for the second.
    EXPECT_EQ(rows("SELECT Quantity, CreditNote, Cartons IS NULL FROM Comp_Replacement"
                   " ORDER BY rowid"),
              (QStringList{"4|CN-5|0", "2||1"}));
    // Both lists show them after the line's own cells: the slip's its own
    // line, the supplier's both.
    for (const char *name : {"ListView1", "ListView2"})
        EXPECT_EQ(captions(&window, name).mid(14),
                  (QStringList{"Remarks", "Cr. Note", "Cartons"}))
            << name;
    const QStringList slip = listRows(&window, "ListView1");
    ASSERT_EQ(slip.size(), 2);
    // The 20 and 180 belong to the 8 left in the batch (8 at 25 is 200, less 10 %), not to the 2
    // entered. A quantity set through `type` leaves the worked-out boxes as the pick filled them.
    // The first line likewise shows 30 and 270, from 12 at 25.
    EXPECT_TRUE(slip[0].endsWith("|B9|31-Mar-2026|2|40|25|10|20|180|||")) << slip[0].toStdString();
    const QStringList supplier = listRows(&window, "ListView2");
    ASSERT_EQ(supplier.size(), 3);
    EXPECT_TRUE(supplier[0].endsWith("|4|40|25|10|30|270||CN-5|1")) << supplier[0].toStdString();
    EXPECT_TRUE(supplier[1].endsWith("|2|40|25|10|20|180|||")) << supplier[1].toStdString();
    // 12 less the 4 and the 2 returned: stock follows the quantity stored, not the totals.
    EXPECT_DOUBLE_EQ(batchStock("B9"), 6);
}

TEST_F(PurchaseReturnWindowTest, EnterInAnEmptyListPicksNothing)
{
    InputFilter::install();
    frmCompReplacement &window = open();
    child<QComboBox>(&window, "CmbCustomer")->setEditText("Zen");
    search(window, "ZZZ");
    auto *batches = child<TypeAheadList>(&window, "ItemListView");
    // Unlike the slip lists, this one has no totals row, so an empty search leaves no row for
    // Enter to take.
    EXPECT_EQ(batches->list()->rowCount(), 0);
    batches->setFocus();
    QTest::keyClick(batches, Qt::Key_Return);
    settle();
    EXPECT_EQ(text(&window, "txtInv"), "");
    // Without a picked batch the window stops at this message; no question is asked and nothing is
    // stored.
    click(&window, "CmdOK");
    EXPECT_EQ(m_messages.lastShown(), "Please Slect Item from Grid!");
    EXPECT_EQ(count("Comp_Replacement"), 0);
}

// A listed slip left by Tab shows its supplier again; the supplier picked
// after it stays through the batch pick by keyboard, whose list, folding
// away with the focus, hands it on through the slip box: that is no leaving
// of the slip box, and the return is stored under the supplier picked.
TEST_F(PurchaseReturnWindowTest, TheSupplierPickedStaysThroughTheBatchPick)
{
    InputFilter::install();
    // The doubled quote is SQL's way of writing one quote. A supplier name with a quote in it has
    // to pass through search, storing and display unharmed.
    exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('O''Neil Pharma', 'Supplier')");
    // The same batch B9 is also bought from a second supplier, so the stored invoice shows which
    // purchase the pick came from.
    purchase(15, "INV8", "O'Neil Pharma", "2026-12-02");
    purchaseLine(15, "TAB", "P1", "B9", "2026-03-31", 5, 20, 0, 40);
    frmCompReplacement &window = open();
    // Slip 1 holds a return to Zen.
    child<QComboBox>(&window, "CmbCustomer")->setEditText("Zen");
    window.pickBatch(found("PARA").first());
    type(&window, "TxtQuantity", "1");
    m_messages.answer(Answer::Yes);
    click(&window, "CmdOK");
    ASSERT_EQ(rows("SELECT SR, Supplier FROM Comp_Replacement"), QStringList{"1|Zen"});

    auto *slip = child<QComboBox>(&window, "CmbslipNo");
    auto *supplier = child<QComboBox>(&window, "CmbCustomer");
    // Emptied first, so that Zen can only come back through leaving the slip box.
    supplier->setEditText(QString());
    slip->setFocus(Qt::TabFocusReason);
    slip->setEditText("1");
    QTest::keyClick(slip, Qt::Key_Tab);
    settle();
    EXPECT_EQ(supplier->currentText(), "Zen") << "Tab out of a listed slip shows its supplier";

    supplier->setCurrentIndex(supplier->findText("O'Neil Pharma"));
    ASSERT_EQ(supplier->currentText(), "O'Neil Pharma");
    bool throughSlip = false;
    // Notes whether the focus really passes through the slip box during the pick. Without that the
    // supplier would stay anyway and the test would prove nothing.
    const QMetaObject::Connection watch = QObject::connect(
        qApp, &QApplication::focusChanged,
        [&](QWidget *, QWidget *now) { throughSlip = throughSlip || now == slip; });
    search(window, "PARA");
    QTest::keyClick(child<QLineEdit>(&window, "TxtDescription"), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    // The watcher refers to local variables, so it must be gone before the test ends and later
    // focus changes call it.
    QObject::disconnect(watch);
    EXPECT_TRUE(throughSlip) << "the folded list no longer hands the focus through the slip box";
    EXPECT_EQ(supplier->currentText(), "O'Neil Pharma");
    ASSERT_EQ(QApplication::focusWidget(), child(&window, "TxtQuantity"));
    QTest::keyClicks(QApplication::focusWidget(), "1");
    m_messages.answer(Answer::Yes);
    // Alt+R presses the Return button without moving the focus there by mouse or Tab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    settle();
    // Both lines are on slip 1, each with its own supplier and invoice.
    EXPECT_EQ(rows("SELECT SR, Supplier, Quantity, IssueSlipNo FROM Comp_Replacement ORDER BY rowid"),
              (QStringList{"1|Zen|1|INV7", "1|O'Neil Pharma|1|INV8"}));
    expectBooksBalance(db());
}

class PickerWindowTest : public PurchaseReturnWindowTest
{
protected:
    PickerWindowTest()
    {
        exec("INSERT INTO PO (PONo, PDate, SupplierName) VALUES ('PO1', '2026-12-01', 'Zen'),"
             " ('PO2', '2026-12-02', 'Zen')");
        purchase(20, "INV9", "Zen", "2026-12-03", "PO2");
        // The factory holds on to this fixture, so it must not outlive it; the base destructor
        // clears the registry.
        WindowRegistry::instance().add(QStringLiteral("FrmPurchase"),
                                       [this] { return new FrmPurchase(m_state); });
    }
    ~PickerWindowTest() override
    {
        delete m_picker.data();
        // The purchase window is found through the registry, so it has to be deleted here, before
        // the base destructor clears that.
        delete purchaseWindow();
    }

    FrmPDiAlog &openPicker()
    {
        m_picker = new FrmPDiAlog(m_state);
        m_picker->show();
        settle();
        return *m_picker;
    }

    FrmPurchase *purchaseWindow() const
    {
        // Gives null while no purchase window is open, which the tests use to show that Proceed
        // did nothing. The cast relies on the factory above being the one registered under this
        // name.
        return static_cast<FrmPurchase *>(
            WindowRegistry::instance().find(QStringLiteral("FrmPurchase")));
    }

    QPointer<FrmPDiAlog> m_picker;
};

TEST_F(PickerWindowTest, PurchaseOrderModeHandsOverAPendingOrder)
{
    FrmPDiAlog &picker = openPicker();
    picker.setMode(FrmPDiAlog::Mode::PurchaseOrders);
    EXPECT_EQ(picker.windowTitle(), "-::- Purchase Orders -::-");
    auto *numbers = child<QComboBox>(&picker, "CmbPONo");
    // PO2 is named by purchase 20 and is therefore no longer pending.
    ASSERT_EQ(numbers->count(), 1);
    EXPECT_EQ(numbers->itemText(0), "PO1");

    click(&picker, "CmdProceed"); // nothing chosen yet
    EXPECT_FALSE(m_picker.isNull());
    // An unknown number blanks both labels, and Proceed then neither closes the picker nor opens a
    // purchase window.
    numbers->setEditText("PO7");
    EXPECT_EQ(text(&picker, "LblDate"), "");
    EXPECT_EQ(text(&picker, "LblSupplier"), "");
    click(&picker, "CmdProceed");
    EXPECT_FALSE(m_picker.isNull());
    EXPECT_EQ(purchaseWindow(), nullptr);

    numbers->setEditText(" PO1 ");
    EXPECT_EQ(text(&picker, "LblDate"), "01-Dec-2026");
    EXPECT_EQ(text(&picker, "LblSupplier"), "Zen");
    click(&picker, "CmdProceed");
    settle();
    ASSERT_NE(purchaseWindow(), nullptr);
    // The order arrives trimmed, although it was typed with spaces around it.
    EXPECT_EQ(purchaseWindow()->pickedOrder(), "PO1");
    EXPECT_TRUE(m_picker.isNull());
}

TEST_F(PickerWindowTest, OldPurchaseModeShowsThePurchaseInThePurchaseWindow)
{
    InputFilter::install(); // Enter in the number box presses Proceed
    FrmPDiAlog &picker = openPicker();
    // This is the mode the picker opens in; no `setMode` call is needed.
    EXPECT_EQ(picker.mode(), FrmPDiAlog::Mode::OldPurchases);
    auto *numbers = child<QComboBox>(&picker, "CmbPONo");
    EXPECT_EQ(numbers->count(), 2);
    numbers->setEditText("14");
    EXPECT_EQ(text(&picker, "LblDate"), "01-Dec-2026");
    EXPECT_EQ(text(&picker, "LblSupplier"), "Zen");
    shoot(&picker, "picker.png");
    QTest::keyClick(numbers, Qt::Key_Return); // Proceed is the default button
    settle();
    FrmPurchase *purchases = purchaseWindow();
    ASSERT_NE(purchases, nullptr);
    EXPECT_EQ(purchases->header().purchaseId(), 14);
    EXPECT_EQ(child<QLineEdit>(purchases, "TxtPID")->text(), "14");
    EXPECT_EQ(child<QComboBox>(purchases, "CmbSupplier")->currentText(), "Zen");
    // An old purchase is shown through the header, so no picked order may be left behind as if a
    // new bill were being started.
    EXPECT_EQ(purchases->pickedOrder(), "");
    EXPECT_TRUE(m_picker.isNull());
}

TEST_F(PickerWindowTest, YearsOfPurchasesAreListedAPageAtATime)
{
    // Adds purchases 100 to 399, which is 300; with 14 and 20 the table holds 302.
    exec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 399)"
         " INSERT INTO PurchaseMaster (PID, SName, PDate) SELECT i, 'Om', '2026-11-30' FROM n");
    FrmPDiAlog &picker = openPicker();
    auto *numbers = child<QComboBox>(&picker, "CmbPONo");
    EXPECT_EQ(numbers->itemText(0), "14");
    EXPECT_LT(numbers->count(), 302); // the first page, not every purchase
    // The list starts at 14 and is not complete, so 399 has to be looked up in the table rather
    // than among the entries read.
    numbers->setEditText("399"); // typed past the page read
    EXPECT_EQ(text(&picker, "LblDate"), "30-Nov-2026");
    EXPECT_EQ(text(&picker, "LblSupplier"), "Om");
}

TEST_F(PickerWindowTest, WithoutPurchasesProceedDoesNothing)
{
    exec("DELETE FROM PurchaseMaster");
    FrmPDiAlog &picker = openPicker();
    EXPECT_EQ(child<QComboBox>(&picker, "CmbPONo")->count(), 0);
    click(&picker, "CmdProceed");
    EXPECT_FALSE(m_picker.isNull());
    EXPECT_EQ(purchaseWindow(), nullptr);
}

TEST_F(PickerWindowTest, BackLogPrintsTheDayAndCloses)
{
    exec("INSERT INTO PODetails (PONo, Category, ItemCode, Quantity) VALUES ('PO1', 'TAB', 'P1', 10)");
    // A row left from an earlier run; opening the window must clear it before anything is printed.
    exec("INSERT INTO BackLog VALUES ('old', 'old', 'old', '1', '1')");
    QPointer<FrmBackLog> window = new FrmBackLog(m_state);
    window->show();
    settle();
    EXPECT_EQ(count("BackLog"), 0);
    EXPECT_EQ(window->windowTitle(), "-::- Back Log -::-");
    shoot(window, "backlog.png");
    child<QDateEdit>(window, "DtpDate")->setDate(QDate(2026, 12, 1));
    click(window, "cmdPrint");
    // Printing is a run that has to finish before its rows, the closed window and the preview can
    // be checked.
    ASSERT_TRUE(finishRun(window));
    // Nothing is received against PO1 here, as purchase 20 names PO2 in this fixture.
    EXPECT_EQ(rows("SELECT * FROM BackLog ORDER BY rowid"),
              (QStringList{"PO1|TAB|P1|10|0", " | | | | "}));
    EXPECT_TRUE(window.isNull());
    // The previews are gathered before any is deleted, so the walk over the top-level widgets
    // never meets one that has just gone.
    QList<QPointer<ReportPreview>> previews;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *preview = qobject_cast<ReportPreview *>(top))
            previews << preview;
    }
    EXPECT_EQ(previews.size(), 1);
    for (const QPointer<ReportPreview> &preview : previews) {
        shoot(preview, "backlog-report.png");
        delete preview.data();
    }
    // Does nothing after a normal run, since the window has closed itself; it cleans up if the
    // window is still open.
    delete window.data();
}

TEST(PurchaseReturnRegistration, TheMenuItemsFindTheirWindows)
{
    // No database fixture is needed, because the test looks only at whether the names are
    // registered.
    registerPurchasingWindows();
    for (const char *name : {"frmCompReplacement", "FrmPDiAlog", "FrmBackLog"})
        EXPECT_TRUE(WindowRegistry::instance().has(QLatin1String(name))) << name;
    // The registry lasts as long as the process, so these entries would otherwise be seen by the
    // tests that follow.
    WindowRegistry::instance().clear();
}

} // namespace

