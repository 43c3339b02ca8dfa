/*
 * Drives a real FrmSales window with keys and clicks, then checks its boxes, the messages it
 * raised and the rows left in the database. Stock goes in before the window is built, a slip is
 * opened or numbered next, and lines then go from the search list or the sale order through the
 * editor to the grid. Answers to questions are queued in m_messages before the click that raises
 * them; a question with none queued counts as No. The save tests add a numbered, paid bill on top
 * of the same fixture.
 */
#include "SalesFixture.h"

#include "print/ReportPainter.h"
#include "widgets/InputFilter.h"
#include "widgets/ReportPreview.h"
#include "widgets/TypeAheadList.h"
#include "widgets/WindowRegistry.h"
#include "sales/FrmSales.h"
#include "support/PdfText.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// Slip 42 of DR SHARMA, not stored yet, open in the window, with
// PARACETAMOL 500 in stock.
class FrmSalesLinesTest : public SalesFixture, public ::testing::Test
{
protected:
    // The stock must be in the database before the window is built, and the window must be active
    // because the tests read the application's focus widget. The check is an EXPECT because a
    // fatal ASSERT cannot be used in a constructor.
    FrmSalesLinesTest()
    {
        InputFilter::install();
        addParacetamol();
        m_window = std::make_unique<FrmSales>(m_state);
        m_window->resize(1366, 700);
        EXPECT_TRUE(activate(m_window.get()));
        settle();
    }

    FrmSales &window() { return *m_window; }

    // Slip 42 has no stored bill to fill the doctor's box, so the name is typed after the slip is
    // opened.
    void openSlip42()
    {
        window().OldBillByIssueSlip(42);
        type(&window(), "CmbCustomer", "DR SHARMA");
    }

    TypeAheadList *itemList() { return child<TypeAheadList>(&window(), "ItemListView"); }

    // Types into the item name as the user does and waits for the list.
    void search(const QString &typed) { typeAhead(&window(), "TxtDescription", typed); }

    // Needs a slip already open. The first Return goes to the item box and the second to the list,
    // which takes its current row into the editor. A failed ASSERT here leaves this helper but not
    // the test that called it.
    void pickFirstBatch()
    {
        search("PARA");
        ASSERT_TRUE(itemList()->isVisible());
        QLineEdit *box = child<QLineEdit>(&window(), "TxtDescription");
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(itemList(), Qt::Key_Return);
        settle();
    }

    // The caption tells the editor's mode: "&Add" for a new line, "U&pdate" while a grid line is
    // being changed.
    QString addCaption() { return child<QPushButton>(&window(), "CmdAdd")->text(); }

    // Declared before the window, so the scripted messages exist before it is built and are still
    // there when it is destroyed.
    ScriptedMessages m_messages;
    std::unique_ptr<FrmSales> m_window;
};

TEST_F(FrmSalesLinesTest, TheSearchListsAndAPickFillsTheEditor)
{
    openSlip42();
    search("PARA");
    ASSERT_TRUE(itemList()->isVisible());
    // One batch is in stock, so one row is listed. value() reads the row's fourth value, the name,
    // while data() reads what the first column displays, the row's number.
    EXPECT_EQ(itemList()->list()->dataRowCount(), 1);
    EXPECT_EQ(itemList()->list()->value(0, 3).toString(), "PARACETAMOL 500");
    EXPECT_EQ(itemList()->list()->data(itemList()->list()->index(0, 0)).toString(), "1");

    QTest::keyClick(child(&window(), "TxtDescription"), Qt::Key_Return);
    QTest::keyClick(itemList(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(itemList()->isVisible());
    EXPECT_EQ(text(&window(), "TxtDescription"), "PARACETAMOL 500");
    // A pick proposes one full pack: 10 tablets in a pack of 10 at 35 a pack cost 35, and 12 % of
    // that is 4.2.
    EXPECT_EQ(text(&window(), "CmbUnit"), "10");
    EXPECT_EQ(text(&window(), "TxtQuantity"), "10");
    EXPECT_EQ(text(&window(), "TxtRate"), "35");
    EXPECT_EQ(text(&window(), "txtBatchNo"), "B1");
    EXPECT_EQ(child<QDateEdit>(&window(), "DTPExp")->date(), QDate(2027, 3, 1));
    EXPECT_EQ(text(&window(), "TxtTotalCost"), "35");
    EXPECT_EQ(text(&window(), "txtMTaxAmount"), "4.2");
    EXPECT_EQ(text(&window(), "LblMsg"), " PARACETAMOL 500, Only 20 10 Remaining...");
    // The quantity is the next thing to type, so the focus waits there after a pick.
    EXPECT_EQ(QApplication::focusWidget(), child(&window(), "TxtQuantity"));
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();

    // Typing the quantity prices the loose tablets.
    QLineEdit *quantity = child<QLineEdit>(&window(), "TxtQuantity");
    // Selecting the proposed 10 lets the typed digits replace it. The totals follow the keystrokes
    // without leaving the box: 15 tablets are 1.5 packs, 1.5 x 35 = 52.5, and 12 % of that is 6.3.
    quantity->selectAll();
    QTest::keyClicks(quantity, "15");
    EXPECT_EQ(text(&window(), "TxtTotalCost"), "52.5");
    EXPECT_EQ(text(&window(), "txtMTaxAmount"), "6.3");
}

TEST_F(FrmSalesLinesTest, EscHidesTheListBeforeItAsksToExit)
{
    openSlip42();
    search("P");
    ASSERT_TRUE(itemList()->isVisible());
    // The first Esc is used up by the open list: no question is asked and the window stays. The
    // second finds no list and reaches the exit question.
    QTest::keyClick(child(&window(), "TxtDescription"), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(itemList()->isVisible());
    EXPECT_TRUE(m_messages.asked().isEmpty());
    EXPECT_TRUE(window().isVisible());

    QTest::keyClick(child(&window(), "TxtDescription"), Qt::Key_Escape);
    settle();
    EXPECT_EQ(m_messages.asked(), QStringList{"Want to Exit from Sale?"});
}

// The item's tax gone from the master (a file damaged or written elsewhere):
// the line is refused naming the tax, never stored at 0 %.
TEST_F(FrmSalesLinesTest, ALineOfATaxTheMasterDoesNotHoldIsRefused)
{
    // The row goes after the window was built, while the item still names "GST 12", so the check
    // has to notice a tax that was there when the window opened.
    exec("DELETE FROM Tax");
    openSlip42();
    pickFirstBatch();
    type(&window(), "TxtQuantity", "3");
    click(&window(), "CmdAdd");
    settle();
    EXPECT_EQ(m_messages.shown(),
              QStringList{"The tax \"GST 12\" is not in the GST Master: the line cannot be"
                          " charged it.\nAdd the tax there, or choose another."});
    // A refusal leaves no trace: no line is stored, the stock stays at 20 packs, and the editor
    // keeps what was entered.
    EXPECT_TRUE(rows("SELECT * FROM SaleItems").isEmpty());
    EXPECT_EQ(rows("SELECT Quantity FROM ItemInfo"), QStringList{"20"});
    EXPECT_EQ(text(&window(), "TxtDescription"), "PARACETAMOL 500");
}

TEST_F(FrmSalesLinesTest, AddPickFromTheGridCancelAndDelete)
{
    openSlip42();
    pickFirstBatch();
    type(&window(), "TxtQuantity", "15");
    click(&window(), "CmdAdd");
    settle();
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
    QStringList grid = gridRows(&window(), "MSGrid");
    // One line plus the totals row. It is an ASSERT because grid[0] is read next.
    ASSERT_EQ(grid.size(), 2);
    EXPECT_EQ(grid[0], "1|TAB|P500|PARACETAMOL 500|10|B1|03-27|15|0|35|0|GST 12|6.3|52.5|0");
    EXPECT_EQ(text(&window(), "TxtBillAmount"), "52.5");
    // Once a line is added the editor is empty and the focus is back on the item name, ready for
    // the next line.
    EXPECT_EQ(text(&window(), "TxtDescription"), "");
    EXPECT_EQ(QApplication::focusWidget(), child(&window(), "TxtDescription"));

    // A double click takes the line into the editor; its item stays fixed.
    auto *msGrid = child<QTableWidget>(&window(), "MSGrid");
    // Emitting the signal by hand does not move the current cell as a real double click would, so
    // the cell is set first.
    msGrid->setCurrentCell(0, 3);
    emit msGrid->cellDoubleClicked(0, 3);
    EXPECT_EQ(addCaption(), "U&pdate");
    EXPECT_EQ(text(&window(), "TxtQuantity"), "15");
    EXPECT_TRUE(child<QLineEdit>(&window(), "TxtDescription")->isReadOnly());
    // Cancel leaves the stored line alone and puts the editor back to adding, with the item name
    // open for typing again.
    click(&window(), "cmdCancel");
    EXPECT_EQ(addCaption(), "&Add");
    EXPECT_EQ(text(&window(), "TxtDescription"), "");
    EXPECT_FALSE(child<QLineEdit>(&window(), "TxtDescription")->isReadOnly());
    // The totals row picks nothing.
    msGrid->setCurrentCell(1, 3);
    QTest::keyClick(msGrid, Qt::Key_Space);
    EXPECT_EQ(addCaption(), "&Add");

    // Space picks too; the change is written by "U&pdate".
    msGrid->setCurrentCell(0, 3);
    QTest::keyClick(msGrid, Qt::Key_Space);
    EXPECT_EQ(addCaption(), "U&pdate");
    type(&window(), "TxtQuantity", "10");
    click(&window(), "CmdAdd");
    settle();
    EXPECT_EQ(addCaption(), "&Add");
    // The change replaces the stored line instead of adding a second one. Its stock is counted in
    // packs: 10 tablets take one, so 20 becomes 19. Had the first 15 tablets not been given back,
    // 17.5 would remain.
    EXPECT_EQ(rows("SELECT Quantity, Total FROM SaleItems"), QStringList{"10|35"});
    EXPECT_EQ(rows("SELECT Quantity FROM ItemInfo"), QStringList{"19"});

    // Delete without a picked line refuses; with one it asks twice.
    click(&window(), "CmdDelete");
    EXPECT_EQ(m_messages.lastShown(), "Please select a record from Grid Frist");
    msGrid->setCurrentCell(0, 3);
    QTest::keyClick(msGrid, Qt::Key_Space);
    // Both answers are queued before the click, because the two questions come up while it is
    // being handled.
    m_messages.answer(Answer::Yes);
    m_messages.answer(Answer::Yes);
    click(&window(), "CmdDelete");
    settle();
    EXPECT_EQ(m_messages.lastShown(), "Deleted");
    // This was the slip's one line, so the slip and doctor boxes are emptied too, and the pack it
    // held returns to stock: 19 + 1 = 20.
    EXPECT_EQ(text(&window(), "TxtIssueSlip"), "");
    EXPECT_EQ(text(&window(), "CmbCustomer"), "");
    EXPECT_EQ(addCaption(), "&Add");
    EXPECT_EQ(rows("SELECT Quantity FROM ItemInfo"), QStringList{"20"});
}

// Scenario A in the window: "&New Invoice" numbers slip 42 "R/142", fifteen
// PARACETAMOL 500 for DR SHARMA, paid in full; then "&Save".
class FrmSalesSaveTest : public FrmSalesLinesTest
{
protected:
    // The series must exist before "&New Invoice" is clicked, as the number comes from it. The
    // line totals 52.5 and the net payable is rounded to 52; the 6.3 of tax is not added on top.
    // Full payment then covers those 52.
    void enterScenarioA()
    {
        retailSeries();
        click(&window(), "CmdNewS");
        ASSERT_EQ(text(&window(), "TxtBillNo"), "R/142");
        type(&window(), "CmbCustomer", "DR SHARMA");
        pickFirstBatch();
        type(&window(), "TxtQuantity", "15");
        click(&window(), "CmdAdd");
        click(&window(), "cmdFullPay");
        settle();
        ASSERT_EQ(text(&window(), "TxtNetPayable"), "52");
        ASSERT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
    }

    // The tests compare this listing with none or one file, so they count on the folder being
    // empty when they start.
    QStringList pdfs() { return QDir(ReportPreview::pdfFolder()).entryList({"*.pdf"}, QDir::Files); }

    // The previews shown on their own.
    QList<ReportPreview *> previews()
    {
        // The application's top-level widgets include hidden ones, hence the visibility check. The
        // pointers are borrowed; a test that opens a preview deletes it.
        QList<ReportPreview *> shown;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<ReportPreview *>(top); preview && preview->isVisible())
                shown << preview;
        return shown;
    }
};

TEST_F(FrmSalesSaveTest, AFreshWindowAsksForTheBillNumber)
{
    click(&window(), "CmdPrint");
    EXPECT_EQ(m_messages.shown(), QStringList{"Please Enter Bill No."});
    EXPECT_TRUE(m_messages.asked().isEmpty());
    // Counts cannot be negative, so a sum of 0 proves that all three tables are empty.
    EXPECT_EQ(count("Sales") + count("AccountLedger") + count("BalanceSheet"), 0);
}

TEST_F(FrmSalesSaveTest, NoToPrintingLeavesTheBillOnScreenAndTheFocusOnNewInvoice)
{
    enterScenarioA();
    const QStringList grid = gridRows(&window(), "MSGrid");
    click(&window(), "CmdPrint");
    settle();
    // No answer is queued, so the print question is taken as No. The bill is stored all the same:
    // declining affects the printing, not the save.
    EXPECT_EQ(m_messages.plainAsked(), QStringList{"Want to Print?"});
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
    EXPECT_EQ(rows("SELECT NetAmount, Payment, PnF FROM Sales"), QStringList{"52|52|0"});
    // Two ledger rows, a single pair: saving does not leave a second pair beside the one written
    // for the line.
    EXPECT_EQ(count("AccountLedger"), 2);
    EXPECT_EQ(QApplication::focusWidget(), child(&window(), "CmdNewS"));
    EXPECT_EQ(gridRows(&window(), "MSGrid"), grid);
    EXPECT_EQ(text(&window(), "TxtBillNo"), "R/142");
    EXPECT_EQ(text(&window(), "TxtNetPayable"), "52");
    EXPECT_EQ(pdfs(), QStringList());
    EXPECT_TRUE(previews().isEmpty());
}

TEST_F(FrmSalesSaveTest, YesPrintsTheInvoiceOnceAndShowsIt)
{
    // The skip comes before anything is entered, so no paper is printed on a machine with a
    // printer. Without one the invoice ends up as a PDF that can be read back.
    if (Print::hasPrinter())
        GTEST_SKIP() << "a printer is installed; printing would go to it";
    enterScenarioA();
    m_messages.answer(Answer::Yes);
    click(&window(), "CmdPrint");
    settle();
    const QStringList printed = pdfs();
    ASSERT_EQ(printed.size(), 1);
    const QString text = PdfText::pages(QDir(ReportPreview::pdfFolder()).filePath(printed.first()))
                             .join('\n');
    for (const char *expected : {"Inv. No.:R/142", "Doctor: DR SHARMA", "Net Amt.: 52", "Fifty Two"})
        EXPECT_TRUE(text.contains(expected)) << expected;
    const QList<ReportPreview *> shown = previews();
    ASSERT_EQ(shown.size(), 1);
    // Another round of events gives a late second print the chance to show up before the files are
    // counted again.
    settle();
    EXPECT_EQ(pdfs().size(), 1); // nothing sends the preview a second print
    // The local variable text hides the helper of the same name, so the helper is called with its
    // global scope.
    EXPECT_EQ(::text(&window(), "TxtBillNo"), "R/142");
    // The preview is a window of its own that would outlive this test and be found by previews()
    // in a later one.
    delete shown.first();
}

TEST_F(FrmSalesSaveTest, AFailedSaveIsTitledErrorAndPrintsNothing)
{
    enterScenarioA();
    // The trigger makes SQLite abort the insert into the print table, a failure in the middle of
    // the save. It is created after the bill is entered, so that the entry itself goes through.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON tmpSaleItems"
         " BEGIN SELECT RAISE(ABORT, 'print table locked'); END");
    // The pair its line wrote stays as it was.
    const QStringList posted = rows("SELECT * FROM AccountLedger ORDER BY rowid");
    // With a Yes waiting, a print question asked in spite of the failure would go on to print. The
    // empty list of questions below shows that the save fails before it is reached.
    m_messages.answer(Answer::Yes);
    click(&window(), "CmdPrint");
    settle();
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_TRUE(m_messages.lastShown().contains("print table locked"));
    EXPECT_EQ(m_messages.titles().last(), "Error");
    EXPECT_TRUE(m_messages.asked().isEmpty());
    EXPECT_EQ(rows("SELECT * FROM AccountLedger ORDER BY rowid"), posted);
    EXPECT_EQ(count("BalanceSheet"), 0);
    EXPECT_EQ(pdfs(), QStringList());
}

TEST_F(FrmSalesLinesTest, TheSaleOrderFrame)
{
    exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('DR RAO', 'Doctor')");
    exec("INSERT INTO SO (SONo, SDate, CName, Location) VALUES ('SO1', '2026-12-01', 'DR RAO', 'Main')");
    exec("INSERT INTO SODetails VALUES ('SO1', 'TAB', 'P500', 5, 35, '10', 10, 17.5)");
    // The slip names DR SHARMA but its order belongs to DR RAO. The window shows the order's
    // doctor, which tells the two sources apart.
    exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (42, 'DR SHARMA', '2026-12-12', 'SO1')");
    addBill(42, "RETAIL", "R/142");
    window().OldBillByIssueSlip(42);
    EXPECT_TRUE(shown(&window(), "FrameSO"));
    EXPECT_EQ(text(&window(), "CmbCustomer"), "DR RAO");
    // The order prices 5 x 35 = 175; 10 % off is 17.5, which leaves 157.5.
    EXPECT_EQ(gridRows(&window(), "GridSaleOrder"),
              QStringList{"1|TAB|P500|PARACETAMOL 500|5|35|10|17.5|157.5|10"});

    // The current row of the order grid is the line to be taken, so it is set before the button is
    // clicked.
    child<QTableWidget>(&window(), "GridSaleOrder")->setCurrentCell(0, 3);
    m_messages.answer(Answer::Yes);
    click(&window(), "CmdUp");
    settle();
    EXPECT_EQ(m_messages.asked(), QStringList{"Want to Sale from Sale Order??"});
    EXPECT_EQ(text(&window(), "TxtDescription"), "PARACETAMOL 500");
    EXPECT_EQ(text(&window(), "TxtQuantity"), "5");
    EXPECT_EQ(text(&window(), "TxtRate"), "35");
    EXPECT_EQ(text(&window(), "txtDisVal"), "10");
    EXPECT_EQ(text(&window(), "CmbUnit"), "10");
    EXPECT_EQ(text(&window(), "LblMsg"), " PARACETAMOL 500,  Only 20 10 Remaining.. At Main ");
    // The order already gives quantity, rate and discount, so the focus goes to the add button and
    // not to the quantity, as it does after a pick from the list.
    EXPECT_EQ(QApplication::focusWidget(), child(&window(), "CmdAdd"));

    click(&window(), "Command3");
    EXPECT_FALSE(shown(&window(), "FrameSO"));
}

TEST_F(FrmSalesLinesTest, F5InThePackOpensTheUnitMaster)
{
    QStringList opened;
    WindowRegistry &registry = WindowRegistry::instance();
    // The registry is shared by the whole process, so it is emptied before and after. The
    // callbacks hold references to local variables and must not stay registered once the test
    // ends.
    registry.clear();
    std::vector<std::unique_ptr<QWidget>> hosted;
    // The host takes ownership of the window the registry creates; hosted deletes it below.
    registry.setHost([&](QWidget *w) { hosted.emplace_back(w); }, [](QWidget *) {});
    registry.add("FrmUnitMaster", [&] {
        opened << "FrmUnitMaster";
        return new QWidget;
    });
    QComboBox *unit = child<QComboBox>(&window(), "CmbUnit");
    unit->setFocus(Qt::MouseFocusReason);
    settle();
    // An editable combo box has its keyboard input in its inner line edit, so the key goes there
    // when there is one. The release alone is enough to open the master.
    QTest::keyRelease(unit->lineEdit() ? static_cast<QWidget *>(unit->lineEdit()) : unit, Qt::Key_F5);
    EXPECT_EQ(opened, QStringList{"FrmUnitMaster"});
    hosted.clear();
    registry.clear();
}

} // namespace
