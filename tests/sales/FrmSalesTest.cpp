/*
 * Opens the sale window on a database holding stored bill 42 and checks how it loads, numbers,
 * totals and closes a bill. Most checks read the boxes by name, and a few compare them with the
 * bill object behind the window. The database is filled before open() builds the window; tests
 * that depend on real keyboard focus use openActive() instead. Two derived fixtures add the
 * patient search and the master windows opened by F5. The latter share the process-wide
 * WindowRegistry, so they empty it before and after use.
 */
#include "SalesFixture.h"

#include "widgets/InputFilter.h"
#include "widgets/OpenedWithValues.h"
#include "widgets/TypeAheadList.h"
#include "widgets/WindowRegistry.h"
#include "sales/FrmSales.h"
#include "sales/SalesWindows.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"
#include "support/TypedFigures.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

#include <functional>
#include <memory>

namespace {

// Slip 42 stored after slip 41 of the retail series, with its doctor's
// account, a cash account and a tax type of 5 %.
class FrmSalesTest : public SalesFixture, public ::testing::Test
{
protected:
    // These rows must be there before open() is called. The doctor's account lets his name pass
    // the check on leaving the box, and the cash account and the 5 % tax are what a new invoice
    // proposes.
    FrmSalesTest()
    {
        retailSeries();
        addBill42();
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('DR SHARMA', 'Doctor'),"
             " ('Cash', 'Cash-in-hand')");
        exec("INSERT INTO Tax (description, tax) VALUES ('GST 5', 5)");
    }

    // A second call builds the new window first and then deletes the old one through m_owner, so a
    // reference from an earlier call is dead afterwards. Tests that loop over cases rely on this
    // to start each case with a fresh window.
    FrmSales &open()
    {
        m_window = new FrmSales(m_state);
        m_owner.reset(m_window);
        m_window->show();
        settle();
        return *m_window;
    }

    // The window in front with the keyboard, as the user has it: the focus
    // really moves, so pick lists show and hide as they do on screen.
    FrmSales &openActive()
    {
        // The filter is installed before the window exists, so it is in place for the first key.
        InputFilter::install();
        FrmSales &window = open();
        EXPECT_TRUE(activate(&window));
        return window;
    }

    // Delivers the event straight to the box without moving the real focus, so leaving a box can
    // be tested in a window that is not active. Sending is synchronous, which is why the event can
    // live on the stack.
    void focusOut(const char *name)
    {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(child(m_window, name), &event);
    }

    // The full picture of bill 42, used after every way of opening it and after a refused exit. A
    // failed ASSERT on the grid size leaves this helper alone, not the calling test.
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
        // The lines add up to 600 + 400 = 1000. A discount of 10 % takes off 100 and leaves 900,
        // and with 500 paid, 400 is still open.
        EXPECT_EQ(text(m_window, "TxtBillAmount"), "1000");
        EXPECT_EQ(text(m_window, "TxtDiscount"), "10");
        EXPECT_EQ(text(m_window, "TxtTotalDiscount"), "100");
        EXPECT_EQ(text(m_window, "TxtNetPayable"), "900");
        EXPECT_EQ(text(m_window, "TxtPayment"), "500");
        EXPECT_EQ(text(m_window, "TxtPnFCharges"), "400");
    }

    QWidget *focused() const { return QApplication::focusWidget(); }

    ScriptedMessages m_messages;
    // A plain pointer beside the owner: it stays usable when a test hands the ownership to an MDI
    // area. The owner is declared after m_messages, so the window goes before the messages do.
    FrmSales *m_window = nullptr;
    std::unique_ptr<FrmSales> m_owner;
};

} // namespace

// Needs no database, so it runs without the fixture. Clearing the registry keeps the registration
// from reaching later tests.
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
    // The clock runs on between building the window and reading it, so a difference of up to 5
    // seconds either way is accepted.
    EXPECT_LE(qAbs(child<QTimeEdit>(&window, "DtpCForm")->time().secsTo(QTime::currentTime())), 5);
    EXPECT_EQ(text(&window, "TxtIssueSlip"), "");
    EXPECT_EQ(text(&window, "TxtBillNo"), "");
    // Asks the window for its own focus child, which works although open() does not activate the
    // window; the application's focus widget would depend on that.
    EXPECT_EQ(window.focusWidget(), child(&window, "CmdNewS"));
    EXPECT_EQ(window.bill().billType, "RETAIL");
    // Before a bill is opened the grid has no rows at all, not even the totals row that a new
    // invoice brings.
    EXPECT_EQ(gridRows(&window, "MSGrid").size(), 0);
    EXPECT_EQ(child<QTableWidget>(&window, "MSGrid")->columnCount(), 15);
    // open() calls plain show(), so the maximized state comes from the window itself.
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
}

// Alt+D is the line's discount, typed on many a line; the bill's discount
// has Alt+U.
TEST_F(FrmSalesTest, AltDReachesTheLinesDiscountAndAltUTheBills)
{
    FrmSales &window = openActive();
    click(&window, "CmdNewS");
    settle();
    // The second shortcut is pressed from the box that the first one reached, so it is also shown
    // to work from inside a field.
    for (const auto &[key, box] : {std::pair{Qt::Key_D, "txtDisVal"}, {Qt::Key_U, "TxtDiscount"}}) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), child(&window, box)) << box;
    }
}

TEST_F(FrmSalesTest, NoToTheExitQuestionKeepsTheWindowAndItsBill)
{
    FrmSales &window = open();
    window.OldBillByIssueSlip(42);
    // Esc in a field presses E&xit; the close asks first.
    InputFilter::install(); // as the program runs
    // No answer is queued, so the exit question is taken as No and the bill must still be
    // complete.
    QTest::keyClick(child(&window, "txtPatient"), Qt::Key_Escape);
    settle();
    EXPECT_EQ(m_messages.asked(), QStringList{"Want to Exit from Sale?"});
    EXPECT_TRUE(window.isVisible());
    expectSlip42();

    // The main window closes its children first; this one stays with its bill.
    QMdiArea area;
    // The MDI area becomes the owner of the window, so m_owner has to let go or it would be
    // deleted twice. m_window still points to it, which expectSlip42() needs.
    m_owner.release();
    QMdiSubWindow *sub = area.addSubWindow(&window);
    area.show();
    sub->show();
    // close() returns false when the window inside refuses, and that is how a closing main window
    // learns that it has to stay open.
    EXPECT_FALSE(sub->close());
    EXPECT_EQ(m_messages.asked().size(), 2);
    EXPECT_TRUE(window.isVisible());
    expectSlip42();

    m_messages.answer(Answer::Yes);
    // The subwindow made by addSubWindow() is deleted on closing, and the sale window inside it
    // goes too, so neither may be used after this.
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
             // Typing the number is not enough; the bill is loaded when the box is left.
             type(&w, "TxtIssueSlip", "42");
             focusOut("TxtIssueSlip");
         }},
    };
    for (const auto &[way, openBill] : ways) {
        SCOPED_TRACE(way);
        // Every way starts from a new window, so a bill loaded by the previous way cannot make the
        // check pass.
        FrmSales &window = open();
        openBill(window);
        expectSlip42();
        EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
    }
}

// A slip box left with a number no slip can carry (below nothing, or past
// what a whole number holds) names no slip: the window shows what it shows
// for an empty box, never a slip or a bill number made from that figure.
TEST_F(FrmSalesTest, ASlipNumberNoSlipCanCarryReadsAsNoSlip)
{
    // Bill 42 is loaded first, so a refused number that merely left the window as it was would
    // still show "R/142" and differ from the empty case.
    const auto leaveSlipBox = [this](const char *typed) {
        FrmSales &window = open();
        window.OldBillByIssueSlip(42);
        type(&window, "TxtIssueSlip", typed);
        focusOut("TxtIssueSlip");
        return QStringList{text(&window, "TxtIssueSlip"), text(&window, "TxtBillNo"),
                           text(&window, "CmbCustomer")};
    };
    // The expected result is taken from a box left empty, so the test demands equal behaviour
    // without fixing what that behaviour is.
    const QStringList empty = leaveSlipBox("");
    // 1e20 and -1e20 lie outside the 64-bit range of about 9.2e18 either way, but 1e16 lies inside
    // it, so a check against that range alone would let it through.
    for (const char *typed : {"-5", "1e20", "-1e20", "1e16"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(leaveSlipBox(typed), empty);
        EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
    }
}

TEST_F(FrmSalesTest, NewInvoiceNumbersTheNextSlipForTheLoggedInUser)
{
    m_state.StatusBarUser = "ASHA";
    FrmSales &window = open();
    window.OldBillByIssueSlip(42);
    // The last line's discount is no part of the next customer's bill.
    type(&window, "txtDisVal", "100");
    // Together with the discount this leaves a half-entered line in the editor, which the new
    // invoice has to drop.
    type(&window, "TxtQuantity", "2");
    click(&window, "CmdNewS");
    EXPECT_EQ(text(&window, "txtDisVal"), "");
    EXPECT_EQ(text(&window, "txtTotDisc"), "0");
    EXPECT_EQ(text(&window, "TxtQuantity"), "");
    EXPECT_EQ(text(&window, "CmbmTaxType"), "GST 5");
    // The numbers follow bill 42: slip 43 and "R/143". The number box is locked, and the user is
    // the one logged in, not the CLERK of the bill shown before.
    EXPECT_EQ(text(&window, "TxtIssueSlip"), "43");
    EXPECT_EQ(text(&window, "TxtBillNo"), "R/143");
    EXPECT_FALSE(enabled(&window, "TxtBillNo"));
    EXPECT_EQ(text(&window, "lblUser"), "ASHA");
    EXPECT_EQ(text(&window, "txtPatient"), "");
    EXPECT_EQ(text(&window, "CmbCustomer"), "");
    EXPECT_EQ(text(&window, "CmbTransaction"), "Cash");
    // A new invoice has no lines but already shows its totals row, with both sums at 0.
    EXPECT_EQ(gridRows(&window, "MSGrid"), QStringList{"||||||||||||Total|0|0"});
    EXPECT_EQ(text(&window, "TxtNetPayable"), "0");
    EXPECT_EQ(window.focusWidget(), child(&window, "DTPDate"));
    // The settings hold 43 right after the click, with no bill saved yet.
    EXPECT_EQ(rows("SELECT issueslipno FROM settings"), QStringList{"43"});
}

TEST_F(FrmSalesTest, TheDoctorIsCheckedOnLeavingItsBox)
{
    // Three outcomes: a known doctor is described in the label, an unknown one is refused with a
    // message, and an empty box is accepted silently.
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
        // A fresh script for each case, so the message of the refused doctor is not still the last
        // one shown when the empty name is checked.
        ScriptedMessages messages;
        FrmSales &window = open();
        focusIn(&window, "CmbCustomer");
        type(&window, "CmbCustomer", c.typed);
        focusOut("CmbCustomer");
        settle();
        EXPECT_EQ(child<QLabel>(&window, "LblMsg")->text(), c.message);
        EXPECT_EQ(messages.lastShown(), c.refused);
        // The focus must be on the box exactly when the name was refused: the right side is true
        // if the expected message is not empty.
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

    // Percentage and amount are two views of one discount and each sets the other, so the box
    // being typed in is entered first. 20 % of 1000 gives 200.
    focusIn(&window, "TxtDiscount");
    type(&window, "TxtDiscount", "20");
    EXPECT_EQ(text(&window, "TxtTotalDiscount"), "200");
    type(&window, "TxtDiscount", "10");
    focusOut("TxtDiscount");
    type(&window, "TxtOctroi", "12.5");
    EXPECT_EQ(text(&window, "TxtTotalDiscount"), "100");
    // The tax is taken after the discount: 5 % of 1000 - 100 is 45.
    EXPECT_EQ(text(&window, "TxtTotalTax"), "45");
    // 900 + 45 + 12.5 = 957.5 is rounded to 958, while 11.5 below gives 956.5 and 956. Halves go
    // to the even number; rounding halves up would give 957 in the second case. With 500 paid, 458
    // is open.
    EXPECT_EQ(text(&window, "TxtNetPayable"), "958");
    EXPECT_EQ(text(&window, "TxtPnFCharges"), "458");
    type(&window, "TxtOctroi", "11.5");
    EXPECT_EQ(text(&window, "TxtNetPayable"), "956");

    focusIn(&window, "TxtTotalDiscount");
    type(&window, "TxtTotalDiscount", "150");
    focusOut("TxtTotalDiscount");
    // The other direction: 150 of 1000 is 15 %, and the tax follows at 5 % of 850 = 42.5.
    EXPECT_EQ(text(&window, "TxtDiscount"), "15");
    EXPECT_EQ(text(&window, "TxtTotalTax"), "42.5");

    type(&window, "TxtPayment", "1000");
    // The net payable is now 850 + 42.5 + 11.5 = 904, so a payment of 1000 leaves -96. An
    // overpayment is shown as a negative figure, not cut to 0.
    EXPECT_EQ(text(&window, "TxtPnFCharges"), "-96");
    click(&window, "cmdFullPay");
    EXPECT_EQ(text(&window, "TxtPayment"), text(&window, "TxtNetPayable"));
    EXPECT_EQ(text(&window, "TxtPnFCharges"), "0");
    // The window's bill holds what the boxes show.
    EXPECT_EQ(QString::fromStdString(shown(window.bill().totals.netPayable)), text(&window, "TxtNetPayable"));
}

namespace {

// Patients of earlier bills besides RAM of bill 42 (age 30, MG ROAD, due 7).
class PatientSearch : public FrmSalesTest
{
protected:
    PatientSearch()
    {
        // The two RAMs differ in age, mobile and address, so they are different patients. Slip 52
        // has no due at all (NULL), and the doubled quote is how SQL writes the one in O'BRIEN.
        exec("INSERT INTO Sales (IssueSlipNo, Patient, CForm, MobileNo, BillTo, PnF) VALUES"
             " (50, 'RAM', '30', '', 'MG ROAD', 100), (51, 'RAM', '31', '98', 'HILL', 20),"
             " (52, 'RAMESH', '50', '77', 'CHOWK', NULL), (53, 'O''BRIEN', '40', '', '', 5),"
             " (54, 'SITA', '20', '', '', 1)");
        // With an empty mobile number, bill 42 agrees with slip 50 in name, age, mobile and
        // address, so the two are listed as one patient.
        exec("UPDATE Sales SET MobileNo = '' WHERE IssueSlipNo = 42");
    }

    TypeAheadList *list() { return child<TypeAheadList>(m_window, "patientListView"); }

    // Types into the patient box at a person's pace and waits for the list.
    void typePatient(const QString &typed)
    {
        auto *box = child<QLineEdit>(m_window, "txtPatient");
        box->setFocus();
        // Emptying the box first makes the result depend on the given text alone. The wait is
        // three times the list's own pause, which leaves room for the search to run.
        box->clear();
        QTest::keyClicks(box, typed, Qt::NoModifier, 10);
        QTest::qWait(3 * TypeAheadList::kPauseMs);
    }

    // One string per data row, its cells joined by bars as displayed; the first cell is the row
    // number. An empty result means that the list has no patients, not that it is hidden.
    QStringList listed()
    {
        QStringList rows;
        PagedListModel *model = list()->list();
        for (int row = 0; row < model->dataRowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            rows << cells.join('|');
        }
        return rows;
    }
};

} // namespace

TEST_F(PatientSearch, TypingListsEachNameAgeMobileAndAddressWithItsDueAndAPickFillsThem)
{
    FrmSales &window = openActive();
    // A stored bill writes its patient into the box: no search.
    window.OldBillByIssueSlip(42);
    // As long a wait as after real typing, so a search started by loading the bill would have
    // shown its list by now.
    QTest::qWait(3 * TypeAheadList::kPauseMs);
    EXPECT_FALSE(list()->isVisible());

    typePatient("ra");
    ASSERT_TRUE(list()->isVisible());
    // Small letters find the capital names. RAM of MG ROAD owes 100 from slip 50 and 7 from bill
    // 42, together 107, and the missing due of RAMESH counts as 0.
    EXPECT_EQ(listed(), (QStringList{"1|RAM|30||MG ROAD|107", "2|RAM|31|98|HILL|20",
                                     "3|RAMESH|50|77|CHOWK|0"}));
    // It lies under the patient box, in front of what is below.
    const QPoint under = child(&window, "txtPatient")->mapTo(&window, QPoint(0, 0));
    EXPECT_GT(list()->mapTo(&window, QPoint(0, 0)).y(), under.y());

    // Values that the pick has to overwrite; without them a box left untouched could not be told
    // from one filled.
    type(&window, "txtAge", "99");
    type(&window, "txtMobileNo", "12345");
    child(&window, "txtPatient")->setFocus();
    // The first Down moves from the box into the list on its first row, the second goes on to the
    // RAM aged 31, and Return picks him.
    QTest::keyClick(focused(), Qt::Key_Down);
    ASSERT_EQ(focused(), list());
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(text(&window, "txtPatient"), "RAM");
    EXPECT_EQ(text(&window, "txtAge"), "31");
    EXPECT_EQ(text(&window, "txtMobileNo"), "98");
    EXPECT_EQ(text(&window, "TxtBillTo"), "HILL");
    EXPECT_EQ(focused(), child(&window, "TxtDescription"));
    // The address must reach the bill object too, not just the box.
    EXPECT_EQ(window.bill().billTo, "HILL");

    // The picked name written into the box lists nothing.
    QTest::qWait(3 * TypeAheadList::kPauseMs);
    EXPECT_FALSE(list()->isVisible());

    // A new patient: Enter where the list has no row copies nothing and
    // goes on to the age, so his age and mobile are typed next.
    typePatient("ZZ");
    // The list opens even when no patient matches, and that is the state in which Enter means a
    // new name.
    ASSERT_TRUE(list()->isVisible());
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(focused(), child(&window, "txtAge"));
    EXPECT_EQ(text(&window, "txtPatient"), "ZZ");
    // The age of the patient picked before stays until it is typed over.
    EXPECT_EQ(text(&window, "txtAge"), "31");
    // Enter before the pause has listed acts on the name typed, not on the
    // rows of its first letters still shown.
    typePatient("RA");
    ASSERT_EQ(listed().size(), 3);
    // No pause is left between the X and Enter, so the three rows found for "RA" are still listed.
    // Enter must not pick RAM from them but treat "RAX" as a new patient.
    QTest::keyClicks(focused(), QStringLiteral("X"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(focused(), child(&window, "txtAge"));
    EXPECT_EQ(text(&window, "txtPatient"), "RAX");
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

TEST_F(PatientSearch, AnApostropheInTheNameBreaksNothing)
{
    FrmSales &window = openActive();
    // The first text is part of a stored name; the second matches none, so an empty list there
    // could also hide a failed query. That is why ok() is checked as well.
    for (const char *typed : {"O'B", "RAM'"}) {
        SCOPED_TRACE(typed);
        typePatient(typed);
        EXPECT_EQ(text(&window, "txtPatient"), typed);
        ASSERT_TRUE(list()->isVisible());
        EXPECT_TRUE(list()->list()->ok()) << list()->list()->error().toStdString();
    }
    // Refers to "RAM'", the last text typed in the loop.
    EXPECT_TRUE(listed().isEmpty());
    typePatient("O'B");
    EXPECT_EQ(listed(), QStringList{"1|O'BRIEN|40|||5"});
    // The first Return enters the list and the second picks its row; focused() is read anew for
    // each, as the focus moves in between.
    QTest::keyClick(focused(), Qt::Key_Return);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(text(&window, "txtPatient"), "O'BRIEN");
    // Lets pending events run, so a message raised late would be noted before the check.
    QApplication::processEvents();
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

TEST_F(PatientSearch, EscAndExitHideAShownListBeforeAskingToExit)
{
    FrmSales &window = openActive();
    // Three ways out that must all close the open list first: from the box, from inside the list
    // after Down has moved there, and with the mouse on the exit button.
    const std::vector<std::pair<const char *, std::function<void()>>> ways{
        {"Esc in the patient box", [this] { QTest::keyClick(focused(), Qt::Key_Escape); }},
        {"Esc in the list",
         [this] {
             QTest::keyClick(focused(), Qt::Key_Down);
             QTest::keyClick(focused(), Qt::Key_Escape);
         }},
        {"a click on E&xit",
         [&window] {
             auto *exit = child<QPushButton>(&window, "CmdExit");
             QTest::mouseClick(exit, Qt::LeftButton);
         }},
    };
    for (const auto &[way, exit] : ways) {
        SCOPED_TRACE(way);
        typePatient("RA");
        ASSERT_TRUE(list()->isVisible());
        exit();
        settle();
        EXPECT_FALSE(list()->isVisible());
        EXPECT_TRUE(m_messages.asked().isEmpty());
        // The focus is back in the patient box whichever way was used, even after the click on the
        // button, so typing can simply go on.
        EXPECT_EQ(focused(), child(&window, "txtPatient"));
    }
    // With no list shown, Esc asks.
    QTest::keyClick(focused(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(m_messages.asked(), QStringList{"Want to Exit from Sale?"});
    EXPECT_TRUE(window.isVisible());
}

namespace {

// One call to open a master: the name it is registered under and the values passed along, which
// may be empty.
struct Opened
{
    QString name;
    QVariantMap values;
};

// A master window that notes what the sale bill handed it.
class RecordingWindow : public QWidget, public OpenedWithValues
{
public:
    // Keeps a reference to the fixture's list, so that list must outlive the window.
    RecordingWindow(QString name, QList<Opened> &opened) : m_name(std::move(name)), m_opened(opened)
    {
    }
    // As the real master windows, it takes no values.
    QList<QLatin1String> valuesTaken() const override { return {}; }
    // The note is made here and not in the constructor, so a window that was built but never
    // handed its values would be missing from the list.
    void openWith(const QVariantMap &values) override { m_opened.append({m_name, values}); }

private:
    QString m_name;
    QList<Opened> &m_opened;
};

// The masters F5 opens, registered to record what they were handed.
class MasterLookups : public FrmSalesTest
{
protected:
    MasterLookups()
    {
        WindowRegistry &registry = WindowRegistry::instance();
        registry.clear();
        // The host owns the windows the registry creates, and they stay alive until the destructor
        // clears m_hosted.
        registry.setHost([this](QWidget *w) { m_hosted.emplace_back(w); }, [](QWidget *) {});
        for (const char *name : {"FrmLedgerEntry", "FrmTaxes"})
            registry.add(name, [this, name] { return new RecordingWindow(name, m_opened); });
        // The address master is registered as a callback instead of a window factory, so the
        // values are noted directly and no window is created.
        registry.addStandalone("FrmPartyAddresses", {OpenValue::ShipToParty},
                               [this](const QVariantMap &values) {
                                   m_opened.append({"FrmPartyAddresses", values});
                               });
    }
    // The sale window goes first, then the opened masters, which refer to m_opened. The registry
    // is cleared last, because its callbacks hold a pointer to this fixture.
    ~MasterLookups() override
    {
        m_owner.reset();
        m_hosted.clear();
        WindowRegistry::instance().clear();
    }

    // Uses the real focus, so the window must come from openActive(). The key goes to whatever has
    // the focus, which is not the named box if that box cannot take it.
    void pressF5In(const char *name)
    {
        child(m_window, name)->setFocus();
        QTest::keyPress(focused(), Qt::Key_F5);
        QTest::keyRelease(focused(), Qt::Key_F5);
        settle();
    }

    // Names in the order of opening, repeated when a master was opened twice.
    QStringList openedNames() const
    {
        QStringList names;
        for (const Opened &o : m_opened)
            names << o.name;
        return names;
    }

    QList<Opened> m_opened;
    std::vector<std::unique_ptr<QWidget>> m_hosted;
};

} // namespace

TEST_F(MasterLookups, F5OpensTheMasterOfTheDoctorTheBillToAndTheTaxBoxes)
{
    FrmSales &window = openActive();
    pressF5In("CmbCustomer");
    EXPECT_EQ(text(&window, "LblMessage"), "Press F5 to add new or edit existing Account ...");
    EXPECT_TRUE(child(&window, "LblMessage")->isVisible());
    // The spaces around the name are there to be trimmed: the address master is handed "DR
    // SHARMA".
    type(&window, "CmbCustomer", "  DR SHARMA ");
    pressF5In("TxtBillTo");
    // The hint belongs to the box with the focus and goes away in the bill-to box, although F5
    // works there too.
    EXPECT_FALSE(child(&window, "LblMessage")->isVisible());
    pressF5In("CmbTaxType");
    EXPECT_EQ(text(&window, "LblMessage"), "Press F5 to add new or edit existing Tax Type");
    // An ASSERT, since the entries are read by index next.
    ASSERT_EQ(openedNames(), (QStringList{"FrmLedgerEntry", "FrmPartyAddresses", "FrmTaxes"}));
    EXPECT_TRUE(m_opened[0].values.isEmpty());
    EXPECT_EQ(m_opened[1].values, (QVariantMap{{OpenValue::ShipToParty, "DR SHARMA"}}));

    // After "&New Invoice" every line carries its tax: the bill's tax type
    // is not chosen, and F5 there opens nothing. The other two still open,
    // the bill-to box with the doctor as it reads now (none).
    click(&window, "CmdNewS");
    // Sent straight to the tax box and not through pressF5In(), which could hit another box if
    // this one does not take the focus.
    QTest::keyRelease(child(&window, "CmbTaxType"), Qt::Key_F5);
    pressF5In("CmbCustomer");
    pressF5In("TxtBillTo");
    EXPECT_EQ(openedNames(), (QStringList{"FrmLedgerEntry", "FrmPartyAddresses", "FrmTaxes",
                                          "FrmLedgerEntry", "FrmPartyAddresses"}));
    // With no doctor entered the value is still handed over, as an empty name, and the address
    // master opens without a complaint.
    EXPECT_EQ(m_opened.last().values, (QVariantMap{{OpenValue::ShipToParty, ""}}));
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}
