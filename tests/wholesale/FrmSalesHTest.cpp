/*
 * Drives the wholesale bill window through real clicks and key presses on a test database, then
 * checks the window's texts and the rows it stored. The fixture seeds the shop before a window is
 * made; a test may add bills or orders, then opens the window, acts on child widgets found by name
 * and calls settle() before it reads the result. Message boxes are answered and recorded by a
 * script, so an answer has to be queued before the click that asks. The last test runs the retail
 * and wholesale windows side by side on the same books, to show how they share slip numbers.
 */
#include "print/ReportPainter.h"
#include "widgets/InputFilter.h"
#include "widgets/ReportPreview.h"
#include "widgets/TypeAheadList.h"
#include "widgets/WindowRegistry.h"
#include "sales/FrmSales.h"
#include "support/BooksCheck.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"
#include "wholesale/FrmSalesH.h"
#include "wholesale/WholesaleWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// Highest slip 77, TAX bills numbered "AUTO" from WS- 500; AMOXY 250 in
// stock as batch A1; the customer Bharat Traders.
class FrmSalesHTest : public DatabaseFixture, public ::testing::Test
{
protected:
    // Every figure the tests expect starts from these rows. With 77 as the highest slip, the first
    // new bill is slip 78, and with SaleNoStart at 500 its number is WS-501. Changing a value here
    // shifts the expected texts further down.
    FrmSalesHTest()
    {
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder)"
             " VALUES (77, '', '2026-12-01', '')");
        exec("UPDATE settings SET SaleBillMode = 'AUTO', SaleBillPrefix = 'WS-', SaleNoStart = 500");
        exec("INSERT INTO Tax (description, tax) VALUES ('GST 5', 5), ('GST 12', 12)");
        // MaximumDays is what the window puts in txtDisVal, and the line pricing takes it as a
        // percentage: the 3 here becomes a 3 % discount on each line sold to this customer.
        exec("INSERT INTO LedgerGroup (Name, GroupName, Address, City, ContactNo, EmailId, TinNo,"
             " LSTNo, DLNO, MaximumDays) VALUES ('Bharat Traders', 'Sundry Debtors', 'MG Road',"
             " 'Nashik', '0253-111', 'bt@x.in', 'T1', 'L1', 'D1', 3)");
        exec("INSERT INTO ItemInfo (ItemCode, Category, Description, ItemUnit, Quantity, Rate, Tax)"
             " VALUES ('AMX1', 'CAP', 'AMOXY 250', 'STRIP', 50, 80, 'GST 5')");
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Unit, MRP, ExpDate, BatchNo,"
             " TaxVal, Quantity) VALUES (1, 'CAP', 'AMX1', 'STRIP', 80, '2027-08-20', 'A1',"
             " 'GST 5', 50)");
        // The batch's stock must match in the three tables: 50 in ItemInfo, PurchaseItems and
        // LocationItem. Location carries the batch's expiry date, the same text as ExpDate above.
        exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
             " VALUES ('2027-08-20', 'A1', 'AMX1', 50)");
        m_state.StatusBarUser = QStringLiteral("CLERK");
    }

    // Call this before search() or list(), which work on m_window and find it null until then. It
    // comes after a test's own inserts, so the window opens on the finished data.
    FrmSalesH &openActive()
    {
        InputFilter::install();
        m_window = new FrmSalesH(m_state);
        m_owner.reset(m_window);
        m_window->resize(1366, 768);
        // Keys are sent to QApplication::focusWidget(), which is null while no window of the
        // application is active. The check is an EXPECT because ASSERT needs a function returning
        // void.
        EXPECT_TRUE(activate(m_window));
        settle();
        return *m_window;
    }
    QWidget *focused() const { return QApplication::focusWidget(); }
    // Types into the item name as the user does and waits for the list.
    void search(const QString &typed) { typeAhead(m_window, "TxtDescription", typed); }
    TypeAheadList *list() { return child<TypeAheadList>(m_window, "ItemListView"); }

    // Members are destroyed in reverse order, and the bases after them. The window held by m_owner
    // therefore goes first, while the message script and the database it may still use exist. Keep
    // m_owner declared last.
    ScriptedMessages m_messages;
    FrmSalesH *m_window = nullptr;
    std::unique_ptr<FrmSalesH> m_owner;
};

} // namespace

TEST(FrmSalesHRegistration, TheWholesaleBillOpensByItsName)
{
    // The registry is one instance for the whole process, so the test empties it again. The check
    // above the clear is an EXPECT, so the clearing also runs after a failure.
    registerWholesaleWindows();
    EXPECT_TRUE(WindowRegistry::instance().has(QStringLiteral("FrmSalesH")));
    WindowRegistry::instance().clear();
}

// New Invoice numbers the bill; the customer fills the header and the line
// discount; a pick proposes the wholesale rate and prices the line.
TEST_F(FrmSalesHTest, ANewBillTakesACustomerAndAPick)
{
    FrmSalesH &window = openActive();
    EXPECT_EQ(window.windowTitle(), "-::- Whole Sales Section -::-");
    QTest::mouseClick(child(&window, "CmdNewS"), Qt::LeftButton);
    settle();
    EXPECT_EQ(text(&window, "TxtIssueSlip"), "78");
    EXPECT_EQ(text(&window, "TxtBillNo"), "WS-501");
    // In 'AUTO' mode the window numbers the bill itself, so the number box is closed to typing.
    EXPECT_FALSE(child(&window, "TxtBillNo")->isEnabled());
    EXPECT_EQ(text(&window, "lblUser"), "CLERK");
    // A bill without lines still shows its totals row, so the grid's row count is the number of
    // lines plus one.
    EXPECT_EQ(gridRows(&window, "MSGrid"), QStringList{"|||||||||||||Total|0"});

    child(&window, "CmbCustomer")->setFocus();
    settle();
    QTest::keyClicks(focused(), "Bharat Traders");
    settle();
    // The line reads Address, City, ContactNo, EmailId, TinNo, LSTNo and DLNO of the customer's
    // ledger row, joined by commas. The City also becomes the bill's station, checked below.
    EXPECT_EQ(text(&window, "LblMessage"), "MG Road,Nashik,0253-111,bt@x.in,T1,L1,D1");
    EXPECT_EQ(text(&window, "txtDisVal"), "3");
    EXPECT_EQ(window.bill().station, "Nashik");

    search("amo");
    ASSERT_TRUE(list()->isVisible());
    QTest::keyClick(focused(), Qt::Key_Return);
    QTest::keyClick(list(), Qt::Key_Return);
    settle();
    // The pricing of one strip: 60 less 3 % is 58.20, the discount being 1.80; 5 % GST on 58.20 is
    // 2.91; together 61.11. The tax is worked out after the discount, not on the full 60.
    EXPECT_EQ(text(&window, "TxtRate"), "60");
    EXPECT_EQ(text(&window, "TxtQuantity"), "1");
    EXPECT_EQ(text(&window, "TxtMRP"), "80");
    EXPECT_EQ(text(&window, "txtTotDisc"), "1.8");
    EXPECT_EQ(text(&window, "txtMTaxAmount"), "2.91");
    EXPECT_EQ(text(&window, "TxtTotalCost"), "61.11");
    EXPECT_EQ(text(&window, "LblMsg"), " AMOXY 250, Only 50 STRIP Remaining...");
    EXPECT_EQ(focused(), child(&window, "TxtQuantity"));
}

TEST_F(FrmSalesHTest, EscHidesTheListThenAsksAndNoKeepsEverything)
{
    FrmSalesH &window = openActive();
    search("amo");
    ASSERT_TRUE(list()->isVisible());
    QTest::keyClick(focused(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(list()->isVisible());
    // The first Esc is used up by the open list. Were it passed on to the window as well, the exit
    // question would already have been asked here.
    EXPECT_TRUE(m_messages.asked().isEmpty());

    QTest::keyClick(focused(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(m_messages.asked(), QStringList{"Want to Exit from Sale?"});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(text(&window, "TxtDescription"), "amo");
}

TEST_F(FrmSalesHTest, TheF5FieldsShowTheirHint)
{
    FrmSalesH &window = openActive();
    struct Case
    {
        const char *field;
        const char *hint;
    } cases[] = {
        {"CmbUnit", "Press F5 to add new or edit existing Unit ..."},
        {"CmbTaxType", "Press F5 to add new or edit existing Tax Type"},
    };
    // LblMessage also carries the customer's address, so each round moves the focus on to TxtRate
    // and checks that the hint goes away with it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        child(&window, c.field)->setFocus();
        settle();
        EXPECT_TRUE(child(&window, "LblMessage")->isVisible());
        EXPECT_EQ(text(&window, "LblMessage"), c.hint);
        child(&window, "TxtRate")->setFocus();
        settle();
        EXPECT_FALSE(child(&window, "LblMessage")->isVisible());
    }
}

TEST_F(FrmSalesHTest, TheSaleOrderFillsTheCustomerAndItsGrid)
{
    exec("INSERT INTO SO (SONo, SDate, CName, Location) VALUES ('SO1', '2026-12-01',"
         " 'Bharat Traders', 'BACK')");
    exec("INSERT INTO SODetails (SONo, Category, ItemCode, Quantity, Rate, Unit, Discount,"
         " TotalDis) VALUES ('SO1', 'CAP', 'AMX1', 3, 12.5, 'STRIP', 2, 0.75)");
    FrmSalesH &window = openActive();
    window.setSaleOrder("SO1");
    settle();
    EXPECT_EQ(text(&window, "CmbCustomer"), "Bharat Traders");
    EXPECT_TRUE(child(&window, "FrameSO")->isVisible());
    // SODetails has no description, so AMOXY 250 comes from the item's own row. The amount is 3 at
    // 12.50, which is 37.50, less the stored discount 0.75: 36.75.
    EXPECT_EQ(gridRows(&window, "GridSaleOrder"),
              QStringList{"1|CAP|AMX1|AMOXY 250|3|12.5|2|0.75|36.75|STRIP"});
    // No order SO9 exists: an unknown number hides the frame instead of leaving the rows of SO1 on
    // view.
    window.setSaleOrder("SO9");
    settle();
    EXPECT_FALSE(child(&window, "FrameSO")->isVisible());
}

namespace {

// The bill of the window scenario: slip 78, WS-501, Bharat Traders, 12 of
// AMOXY 250 batch A1 added through the window.
void addTwelve(FrmSalesH &window)
{
    // Leaves a numbered bill with its customer and no line yet; the callers pick the item and type
    // the quantity themselves. The customer comes first because his discount enters the price of
    // the lines picked afterwards.
    click(&window, "CmdNewS");
    child(&window, "CmbCustomer")->setFocus();
    settle();
    QTest::keyClicks(QApplication::focusWidget(), "Bharat Traders");
    settle();
}

} // namespace

// Add, the grid pick by Space and by double click, Cancel and Update, then
// Save without printing: each one call to the service, the window showing
// what it did.
TEST_F(FrmSalesHTest, TheLineButtonsAndSave)
{
    FrmSalesH &window = openActive();
    addTwelve(window);
    search("amo");
    QTest::keyClick(focused(), Qt::Key_Return);
    QTest::keyClick(list(), Qt::Key_Return);
    settle();
    type(&window, "TxtQuantity", "12");
    click(&window, "CmdAdd");
    settle();
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.shown().join('\n').toStdString();
    // 12 at 60 is 720, less 3 % is 698.40, plus 5 % GST is 733.32. The row is in SaleItems as soon
    // as Add is clicked, before the bill is saved.
    EXPECT_EQ(rows("SELECT Quantity, Rate, Total FROM SaleItems"), QStringList{"12|60|733.32"});
    EXPECT_EQ(gridRows(&window, "MSGrid").size(), 2);
    EXPECT_EQ(text(&window, "TxtBillAmount"), "733.32");
    EXPECT_EQ(text(&window, "TxtDescription"), "");

    auto *grid = child<QTableWidget>(&window, "MSGrid");
    grid->setFocus();
    grid->setCurrentCell(0, 3);
    QTest::keyClick(grid, Qt::Key_Space);
    settle();
    EXPECT_EQ(text(&window, "CmdAdd"), "U&pdate");
    EXPECT_EQ(text(&window, "TxtDescription"), "AMOXY 250");
    // While a stored line is being changed its item stays fixed; the name box is locked until
    // Cancel or Update returns the editor to adding.
    EXPECT_TRUE(child<QLineEdit>(&window, "TxtDescription")->isReadOnly());
    click(&window, "cmdCancel");
    settle();
    EXPECT_EQ(text(&window, "CmdAdd"), "&Add");
    EXPECT_EQ(text(&window, "TxtDescription"), "");

    // The totals row holds no line: picking it leaves the editor adding.
    grid->setCurrentCell(1, 3);
    QTest::keyClick(grid, Qt::Key_Space);
    settle();
    EXPECT_EQ(text(&window, "CmdAdd"), "&Add");

    clickRow(grid, 0);
    // The signal is emitted by hand, so this covers the window's answer to a double click and not
    // the mouse handling of the table.
    emit grid->cellDoubleClicked(0, 3);
    settle();
    // An ASSERT, because in adding mode the 30 typed next would go in as a fresh Add and the
    // checks after it would mislead.
    ASSERT_EQ(text(&window, "CmdAdd"), "U&pdate");
    type(&window, "TxtQuantity", "30");
    click(&window, "CmdAdd");
    settle();
    EXPECT_EQ(rows("SELECT Quantity, Total FROM SaleItems"), QStringList{"30|1833.3"});
    // An update replaces what the line took before: 50 less 30 leaves 20. Taking 30 on top of the
    // first 12 would leave 8.
    EXPECT_EQ(rows("SELECT Quantity FROM LocationItem"), QStringList{"20"});
    EXPECT_EQ(text(&window, "CmdAdd"), "&Add");

    m_messages.answer(Answer::No);
    click(&window, "CmdPrint");
    settle();
    EXPECT_EQ(m_messages.asked().last(), "Want to Print?");
    // The bill is posted in whole rupees: 30 at 60 is 1800, less 3 % is 1746, plus 5 % is 1833.30,
    // stored as 1833. The line itself keeps its 1833.3.
    EXPECT_EQ(rows("SELECT BillNo, BillType, NetAmount FROM Sales"),
              QStringList{"WS-501|TAX|1833"});
    EXPECT_EQ(count("AccountLedger"), 2);
    EXPECT_EQ(focused(), child(&window, "CmdNewS"));

    // Delete without a picked line refuses.
    click(&window, "CmdDelete");
    settle();
    EXPECT_EQ(m_messages.lastShown(), "Please select a record from List Frist");
}

// The slip in TxtBillNo opens its bill; a retail bill opens but is never
// changed here, and the next New Invoice is the window's own type.
TEST_F(FrmSalesHTest, AStoredBillOpensBySlip)
{
    // A stored bill is spread over three tables joined by the slip: the customer in IssueSlips,
    // the lines in SaleItems, the header in Sales. Slip 60 lies below 77, so it does not move the
    // next new slip.
    exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (60, 'Bharat Traders', '2026-12-10', '')");
    // There is no column list, so the values must follow the table's column order and fill each
    // column. The figures agree among themselves: 10 at 60 is 600, plus 30 tax is 630.
    exec("INSERT INTO SaleItems VALUES (60, 'CAP', 'AMX1', 'STRIP', 10, 60, 0, 0, 'GST 5', 30,"
         " 630, '2027-08-01', 'A1', 2, 80)");
    exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, DiscountValue, BillType, TaxType,"
         " Octroi, user) VALUES (60, 'R-9', '2026-12-10', 0, 'RETAIL', '', 0, 'ADMIN')");
    FrmSalesH &window = openActive();
    // The box takes a slip number here, not a bill number; once the bill is open it shows that
    // bill's own number, R-9.
    type(&window, "TxtBillNo", "60");
    window.shoOldBill();
    settle();
    EXPECT_EQ(text(&window, "TxtIssueSlip"), "60");
    EXPECT_EQ(text(&window, "TxtBillNo"), "R-9");
    EXPECT_EQ(text(&window, "CmbCustomer"), "Bharat Traders");
    EXPECT_EQ(text(&window, "TxtNetPayable"), "630");
    EXPECT_EQ(gridRows(&window, "MSGrid").size(), 2);

    // Both tables are copied whole before the refused save, so a change to any column would show
    // in the comparison, not just one in the totals.
    const QStringList before = rows("SELECT * FROM SaleItems") + rows("SELECT * FROM Sales");
    click(&window, "CmdPrint");
    settle();
    EXPECT_EQ(m_messages.lastShown(), "This bill belongs to the retail sale window.");
    EXPECT_EQ(rows("SELECT * FROM SaleItems") + rows("SELECT * FROM Sales"), before);

    click(&window, "CmdNewS");
    settle();
    EXPECT_EQ(window.bill().billType, "TAX");
    // The stored retail bill R-9 leaves the numbering of the TAX bills alone, so the first of them
    // is still WS-501.
    EXPECT_EQ(text(&window, "TxtBillNo"), "WS-501");

    // Opened read-only, nothing can be changed until the next New Invoice.
    window.openBySlip(60, true);
    settle();
    EXPECT_EQ(text(&window, "TxtBillNo"), "R-9");
    EXPECT_FALSE(enabled(&window, "CmdAdd"));
    EXPECT_FALSE(enabled(&window, "CmdPrint"));
}

// Yes to "Want to Print?": the invoice is printed once and its preview shown.
TEST_F(FrmSalesHTest, YesPrintsTheInvoiceAndShowsIt)
{
    // Answering Yes really prints, so the test runs only where no printer would receive the page.
    if (Print::hasPrinter())
        GTEST_SKIP() << "a printer is installed; printing would go to it";
    exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (60, 'Bharat Traders', '2026-12-10', '')");
    exec("INSERT INTO SaleItems VALUES (60, 'CAP', 'AMX1', 'STRIP', 10, 60, 0, 0, 'GST 5', 30,"
         " 630, '2027-08-01', 'A1', 2, 80)");
    exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, DiscountValue, BillType, TaxType,"
         " Octroi, user) VALUES (60, 'WS-9', '2026-12-10', 0, 'TAX', '', 0, 'ADMIN')");
    m_state.CompName = "JAIN DISTRIBUTORS";
    FrmSalesH &window = openActive();
    window.openBySlip(60);
    settle();
    m_messages.answer(Answer::Yes);
    click(&window, "CmdPrint");
    settle();
    // The preview is looked up among the window's children, so it has to be created with the
    // window as its parent to be found.
    ReportPreview *preview = window.findChild<ReportPreview *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), "Wholesale Invoice");
    // With this variable set to a file path, the preview is also saved as a picture for a person
    // to look at; unset, nothing is written and no check depends on it.
    const QString shot = qEnvironmentVariable("WHOLESALE_PREVIEW_PNG");
    if (!shot.isEmpty()) {
        preview->resize(1000, 740);
        settle();
        preview->grab().save(shot);
    }
}

// A figure typed past seven places reaches the bill whole: a rate of
// 12345678 is that rate, never 1234567, and a quantity past its range is
// refused, never stored as its first seven figures.
TEST_F(FrmSalesHTest, AFigureTypedPastSevenPlacesIsTakenWhole)
{
    FrmSalesH &window = openActive();
    addTwelve(window);
    search("amo");
    QTest::keyClick(focused(), Qt::Key_Return);
    QTest::keyClick(list(), Qt::Key_Return);
    settle();
    for (const char *box : {"TxtRate", "TxtQuantity"}) {
        child(&window, box)->setFocus(Qt::TabFocusReason);
        settle();
        // Ctrl+A selects what the pick proposed, so the typed figure replaces it. Without it the
        // digits would join the 60 or the 1 already in the box.
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused(), "12345678");
        settle();
        EXPECT_EQ(text(&window, box), "12345678") << box;
    }
    // The line's rate is optional; an empty one reads as 0 here and fails the comparison plainly.
    EXPECT_EQ(window.line().rate.value_or(0), 12345678.0);
    click(&window, "CmdAdd");
    settle();
    EXPECT_EQ(m_messages.lastShown(), "Please enter quantity data");
    EXPECT_EQ(count("SaleItems"), 0);
}

namespace {

// A bill window driven by the keyboard as the clerk drives it: each step in
// the window made the active one.
struct Counter
{
    QWidget *window;

    QWidget *focused() const { return QApplication::focusWidget(); }
    void activateIt() const
    {
        // A failed ASSERT leaves only the function it stands in: the failure is recorded, but
        // newInvoice() or sellOne() still carries on with its keys.
        ASSERT_TRUE(activate(window));
        settle();
    }
    void newInvoice() const
    {
        activateIt();
        QTest::keyClick(focused(), Qt::Key_N, Qt::AltModifier);
        settle();
    }
    // The party typed, AMOXY picked from the list, one strip added.
    void sellOne(const QString &party) const
    {
        activateIt();
        child(window, "CmbCustomer")->setFocus(Qt::TabFocusReason);
        settle();
        QTest::keyClicks(focused(), party);
        // Tab moves the focus out of the customer box, so the party is entered as a clerk would
        // finish it before the item is searched.
        QTest::keyClick(focused(), Qt::Key_Tab);
        settle();
        typeAhead(window, "TxtDescription", "amo");
        QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClick(child<TypeAheadList>(window, "ItemListView"), Qt::Key_Return);
        settle();
        // The next keys go to whichever widget has the focus, so the test stops here unless the
        // pick has moved it to the quantity.
        ASSERT_EQ(focused(), child(window, "TxtQuantity"));
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused(), "1");
        // Alt+A is the shortcut of the button while it reads "&Add". With a picked line it reads
        // "U&pdate" and the shortcut is another letter.
        QTest::keyClick(focused(), Qt::Key_A, Qt::AltModifier);
        settle();
    }
};

} // namespace

// Retail Enter, wholesale Enter: both windows show the next slip, which
// New Invoice hands out without holding. The first to add a line keeps it;
// the other's first Add takes the next slip and number, says so and stores
// its line there, whichever window comes first.
TEST_F(FrmSalesHTest, TwoBillWindowsNeverStoreOnOneNewSlip)
{
    // This test builds its windows itself and not through openActive(), so it installs the filter
    // here; m_window stays null, and Counter searches through its own window pointer.
    InputFilter::install();
    exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('DR SHARMA', 'Doctor')");
    exec("UPDATE settings SET RetailInvoiceMode = 'AUTO', RetailInvoicePrefix = 'R/',"
         " RetailNoStart = 100");
    FrmSales retail(m_state);
    FrmSalesH wholesale(m_state);
    // The casts give the braced list a single element type; pointers to two different classes
    // would not compile in it.
    for (QWidget *window : {static_cast<QWidget *>(&retail), static_cast<QWidget *>(&wholesale)})
        window->resize(1366, 768);
    // The cases run in order on the same books. The first uses up slips 78 and 79, so the second
    // has to start at 80; swapping or adding cases changes these numbers.
    const struct
    {
        Counter first, second;
        QString firstParty, secondParty;
        int slip;
    } cases[] = {
        {{&wholesale}, {&retail}, "Bharat Traders", "DR SHARMA", 78},
        {{&retail}, {&wholesale}, "DR SHARMA", "Bharat Traders", 80},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slip);
        // Both windows ask for a new bill before either adds a line. That makes them show the same
        // slip, which the two ASSERTs confirm before the contest begins.
        c.second.newInvoice();
        c.first.newInvoice();
        ASSERT_EQ(text(c.first.window, "TxtIssueSlip"), QString::number(c.slip));
        ASSERT_EQ(text(c.second.window, "TxtIssueSlip"), QString::number(c.slip));
        const qsizetype told = m_messages.shown().size();

        c.first.sellOne(c.firstParty);
        c.second.sellOne(c.secondParty);
        const QString next = QString::number(c.slip + 1);
        EXPECT_EQ(text(c.second.window, "TxtIssueSlip"), next);
        // Only messages since this case began are compared, and there must be exactly one: the
        // second window reports its move and the first says nothing.
        EXPECT_EQ(m_messages.shown().mid(told),
                  QStringList{QStringLiteral("Slip %1 was taken by another bill meanwhile:"
                                             " this bill is now slip %2, bill %3.")
                                  .arg(c.slip)
                                  .arg(next, text(c.second.window, "TxtBillNo"))});
        // The bound on the slip keeps out the lines of the earlier case. Each slip must hold one
        // line under its own party, so a line stored on the other window's slip would show.
        EXPECT_EQ(rows("SELECT i.IssueSlipNo, s.CName FROM SaleItems i JOIN IssueSlips s"
                       " ON s.IssueSlipNo = i.IssueSlipNo WHERE i.IssueSlipNo >= ?"
                       " ORDER BY i.IssueSlipNo",
                       {c.slip}),
                  (QStringList{QStringLiteral("%1|%2").arg(c.slip).arg(c.firstParty),
                               QStringLiteral("%1|%2").arg(next, c.secondParty)}));
        expectBooksBalance(db());
    }
}
