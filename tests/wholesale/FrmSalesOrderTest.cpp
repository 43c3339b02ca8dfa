/*
 * Drives the sales order window against a seeded test database as a user would, by typing, moving
 * the focus, picking rows and clicking, then checks the widgets, the messages and the stored rows
 * that result. Order SO1 is stored before a fixture test's body runs; the body may add rows or
 * settings, calls open() and then reaches the widgets by their object names. Answers to questions
 * are scripted ahead of the click that asks them. The window registry is shared by the whole
 * process, so the tests that fill it empty it again before they end.
 */
#include "SaleOrderFixture.h"

#include "core/widgets/ReportPreview.h"
#include "core/widgets/WindowHelpers.h"
#include "core/widgets/WindowRegistry.h"
#include "support/RefusedReads.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"
#include "wholesale/FrmSalesOrder.h"
#include "wholesale/WholesaleWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// The field that has the window's focus: a combo box for its typing part.
QWidget *fieldOf(QWidget *focused)
{
    // The inner line edit of an editable combo box can hold the focus, and its parent is the combo
    // box itself. Null comes back as null, so a window without focus fails the comparison instead
    // of crashing here.
    if (focused && qobject_cast<QComboBox *>(focused->parentWidget()))
        return focused->parentWidget();
    return focused;
}

// Order SO1 of RAM TRADERS, 1 Dec 2026, to the back store: 3 STRIP of
// PARACIP 500 at 100 and 1.5 TAB of ASPIRO 75 at 2.
class FrmSalesOrderTest : public SaleOrderFixture, public ::testing::Test
{
protected:
    // The rows go in before a window exists, so the first read in open() already finds SO1. Its
    // lines come to 3 x 100 + 1.5 x 2 = 303, the total the tests start from.
    FrmSalesOrderTest()
    {
        addOrder("SO1");
        addLine("SO1", "P500", 3, 100);
        addLine("SO1", "A75", 1.5, 2, "TAB");
    }

    // Destroys the previous window before building the next, so the two never exist side by side.
    // References from an earlier call dangle after a second one; m_window then points to the new
    // window.
    FrmSalesOrder &open(OrderPolicy policy = OrderPolicy::sale())
    {
        m_owner.reset();
        m_window = new FrmSalesOrder(m_state, nullptr, std::move(policy));
        m_owner.reset(m_window);
        m_window->show();
        settle();
        return *m_window;
    }

    // Walks the application's top-level widgets and keeps the visible previews, so a hidden one is
    // not counted. The pointers are borrowed and hold only as long as the previews live.
    QList<ReportPreview *> previews() const
    {
        QList<ReportPreview *> found;
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<ReportPreview *>(shown); preview && preview->isVisible())
                found << preview;
        return found;
    }

    // Reads from m_window, so open() must have run. The items keep their order in the box, which
    // lets a test check the sorting as well.
    QStringList listOf(const char *name)
    {
        auto *box = child<QComboBox>(m_window, name);
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }

    // Members are destroyed in reverse order of declaration: m_owner deletes the window while
    // m_messages still exists, and the database fixture, a base class, outlives both.
    ScriptedMessages m_messages;
    FrmSalesOrder *m_window = nullptr;
    std::unique_ptr<FrmSalesOrder> m_owner;
};

} // namespace

TEST(FrmSalesOrderRegistration, TheSaleOrderOpensByItsName)
{
    registerWholesaleWindows();
    EXPECT_TRUE(WindowRegistry::instance().has(QStringLiteral("FrmSalesOrder")));
    // The registry is a single shared instance, so names left in it would still be there for later
    // tests.
    WindowRegistry::instance().clear();
}

TEST_F(FrmSalesOrderTest, OpeningListsTheOrdersAndShowsNone)
{
    // Stored before open(), because the list is checked as it was filled on opening.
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

TEST_F(FrmSalesOrderTest, YearsOfOrdersAreListedAPageAtATime)
{
    // The recursion counts from 100 to 399 and so stores 300 orders. With SO1 that makes 301,
    // which is why a count below 301 proves that part of them was left out.
    exec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 399)"
         " INSERT INTO SO (SONo, SDate, CName, Location)"
         " SELECT 'SO' || i, '2026-11-30', 'SITA STORES', 'SHOP' FROM n");
    FrmSalesOrder &window = open();
    auto *box = child<QComboBox>(&window, "CmbPurchaseOrder");
    EXPECT_EQ(box->itemText(0), "SO1");
    EXPECT_LT(box->count(), 301); // the first page, not every order
    type(&window, "CmbPurchaseOrder", "SO399"); // typed past the page read
    EXPECT_EQ(text(&window, "CmbSupplier"), "SITA STORES");
    EXPECT_EQ(child<QDateEdit>(&window, "DTPDate")->date(), QDate(2026, 11, 30));
    // "&New Order" lists the orders afresh, a page again.
    click(&window, "CmdNewPurchaseOrder");
    EXPECT_EQ(box->itemText(0), "SO1");
    EXPECT_LT(box->count(), 301);
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

TEST_F(FrmSalesOrderTest, AutoNumberingLocksTheOrderListUntilTheWindowOpensAgain)
{
    // With SO1 stored, the prefix SO and a start of 0, the next free number is SO2.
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
    // This party belongs to the Doctor group, which is not among those offered as customers.
    EXPECT_FALSE(listOf("CmbSupplier").contains("DR SHARMA"));
    // The units offered are the main units of UnitMaster; TAB appears there only as a subunit and
    // is not listed.
    EXPECT_EQ(listOf("CmbUnit"), QStringList({"BOX", "STRIP"}));
    EXPECT_EQ(text(&window, "LblGrandTotal"), "");

    // From here on the reference taken above is dangling, so the rest of the test goes through
    // m_window.
    open();
    EXPECT_TRUE(enabled(m_window, "CmbPurchaseOrder"));

    // The setting changes while the window is open, and the next click already follows it, so the
    // numbering mode is not fixed at opening.
    exec("UPDATE settings SET soNoMode = 'MANUAL'");
    click(m_window, "CmdNewPurchaseOrder");
    EXPECT_EQ(text(m_window, "CmbPurchaseOrder"), "");
    EXPECT_TRUE(enabled(m_window, "CmbPurchaseOrder"));
}

TEST_F(FrmSalesOrderTest, ATypedNumberLoadsItsOrder)
{
    FrmSalesOrder &window = open();
    type(&window, "CmbPurchaseOrder", "SO1");
    EXPECT_EQ(text(&window, "CmbSupplier"), "RAM TRADERS");
    EXPECT_EQ(child<QDateEdit>(&window, "DTPDate")->date(), QDate(2026, 12, 1));
    EXPECT_EQ(text(&window, "cmbSubGoudown"), "BACK STORE");
    // The cells run: line number, category, code, description, unit, quantity, rate, discount per
    // cent, discount amount, amount. The first line gives 3 x 100 = 300, the second 1.5 x 2 = 3.
    EXPECT_EQ(gridRows(&window, "Grid1"),
              QStringList({"1|TAB|P500|PARACIP 500|STRIP|3|100|0|0|300",
                           "2|TAB|A75|ASPIRO 75|TAB|1.5|2|0|0|3"}));
    // Quantities are added up without regard to their units: 3 STRIP and 1.5 TAB make 4.5.
    EXPECT_EQ(text(&window, "LblTotalQty"), "4"); // 4.5 half to even
    EXPECT_EQ(text(&window, "LblTotalDiscount"), "0");
    EXPECT_EQ(text(&window, "LblGrandTotal"), "303");

    // A number not stored empties the grid's cells and leaves the rest.
    type(&window, "CmbPurchaseOrder", "SO17");
    // Nine bars separate ten empty cells. Both rows stay in the grid, and the totals keep the
    // figures of the order loaded before.
    EXPECT_EQ(gridRows(&window, "Grid1"), QStringList({"|||||||||", "|||||||||"}));
    EXPECT_EQ(text(&window, "CmbSupplier"), "RAM TRADERS");
    EXPECT_EQ(text(&window, "cmbSubGoudown"), "BACK STORE");
    EXPECT_EQ(text(&window, "LblGrandTotal"), "303");
}

TEST_F(FrmSalesOrderTest, ALineIsPricedAddedAndTheEditorEmptied)
{
    // Makes the stored date, the date box after loading and today all agree, so that adding a line
    // raises no question.
    exec("UPDATE SO SET SDate = ?", {QDate::currentDate().toString(Qt::ISODate)});
    FrmSalesOrder &window = open();
    type(&window, "CmbPurchaseOrder", "SO1");
    focusIn(&window, "CmbCategory");
    EXPECT_EQ(listOf("CmbCategory"), QStringList({"SYRUP", "TAB"}));
    type(&window, "CmbCategory", "SYRUP");
    // The chosen category narrows the code list; the two TAB items are gone from it.
    EXPECT_EQ(listOf("CmbItemCode"), QStringList{"C100"});
    type(&window, "CmbItemCode", "C100");
    EXPECT_EQ(text(&window, "LblDetail"), "COUGHEX");
    EXPECT_EQ(text(&window, "CmbUnit"), "BOTTLE");
    EXPECT_EQ(text(&window, "TxtRate"), "55");
    type(&window, "TxtQty", "4");
    type(&window, "TxtDiscount", "10");
    // 4 x 55 = 220, of which 10 per cent is 22, leaving 198.
    EXPECT_EQ(text(&window, "TxtTotalDiscount"), "22");
    EXPECT_EQ(text(&window, "TxtTotal"), "198");
    // A changed rate recomputes both amounts at once: 4 x 50 = 200, less 20, leaves 180.
    type(&window, "TxtRate", "50");
    EXPECT_EQ(text(&window, "TxtTotalDiscount"), "20");
    EXPECT_EQ(text(&window, "TxtTotal"), "180");

    // From the discount box Enter adds; the item code box takes that back.
    focusIn(&window, "TxtDiscount");
    // The add button is the default only after the discount box takes the focus. Moving to the
    // item code clears it, so Enter there cannot add a half-typed line.
    EXPECT_EQ(defaultButtonOf(child(&window, "TxtDiscount")), child(&window, "CmdAdd"));
    focusIn(&window, "CmbItemCode");
    EXPECT_EQ(defaultButtonOf(child(&window, "TxtDiscount")), nullptr);
    focusIn(&window, "TxtDiscount");

    click(&window, "CmdAdd");
    EXPECT_TRUE(m_messages.asked().isEmpty()) << "the same day";
    EXPECT_EQ(gridRows(&window, "Grid1").last(), "3|SYRUP|C100|COUGHEX|BOTTLE|4|50|10|20|180");
    // The 303 of the stored lines plus the new 180.
    EXPECT_EQ(text(&window, "LblGrandTotal"), "483");
    for (const char *emptied : {"CmbItemCode", "LblDetail", "CmbUnit", "TxtRate", "TxtQty",
                                "TxtDiscount", "TxtTotalDiscount", "TxtTotal"})
        EXPECT_EQ(text(&window, emptied), "") << emptied;
    // The category is not among the emptied fields; the focus returns to it for the next line.
    EXPECT_EQ(fieldOf(window.focusWidget()), child(&window, "CmbCategory"));
    EXPECT_EQ(defaultButtonOf(child(&window, "TxtDiscount")), nullptr);
}

// The look-up that follows each keystroke leaves the cursor where it was.
TEST_F(FrmSalesOrderTest, TypingInsideACodeKeepsTheCursor)
{
    FrmSalesOrder &window = open();
    type(&window, "CmbCategory", "TAB");
    QLineEdit *code = child<QComboBox>(&window, "CmbItemCode")->lineEdit();
    // setText() leaves the cursor at the end, so it is moved afterwards. Typing 5 behind the P
    // turns P00 into P500, and the cursor must then stand at 2; a look-up that rewrote the text
    // would push it to the end, at 4.
    code->setText("P00");
    code->setCursorPosition(1);
    QTest::keyClick(code, Qt::Key_5);
    EXPECT_EQ(text(&window, "LblDetail"), "PARACIP 500");
    EXPECT_EQ(code->cursorPosition(), 2);
}

TEST_F(FrmSalesOrderTest, AnOrderOfAnotherDayAsksBeforeItsHeaderChanges)
{
    FrmSalesOrder &window = open();
    type(&window, "CmbPurchaseOrder", "SO1");
    child<QDateEdit>(&window, "DTPDate")->setDate(QDate(2026, 12, 12));
    type(&window, "CmbSupplier", "SHYAM STORES");
    type(&window, "CmbCategory", "TAB");
    type(&window, "CmbItemCode", "P500");
    type(&window, "TxtQty", "6");
    // The answer has to be waiting before the click, since the question is asked while the click
    // is being handled.
    m_messages.answer(Answer::Yes);
    click(&window, "CmdAdd");
    EXPECT_EQ(m_messages.asked(), QStringList{"Sale Order Already Exist! Want To Update It..."});
    // After Yes the header takes both the new date and the new customer, and there is still one
    // order.
    EXPECT_EQ(rows("SELECT * FROM SO"), QStringList{"SO1|2026-12-12|SHYAM STORES|BACK STORE"});
    // A single row comes back, so adding an item the order already holds replaces its quantity, 3
    // by 6, instead of storing a second line.
    EXPECT_EQ(rows("SELECT Quantity FROM SODetails WHERE ItemCode = 'P500'"), QStringList{"6"});
}

TEST_F(FrmSalesOrderTest, APickedLineComesBackWithItsOwnUnit)
{
    FrmSalesOrder &window = open();
    type(&window, "CmbPurchaseOrder", "SO1");
    clickRow(child<QTableWidget>(&window, "Grid1"), 1);
    EXPECT_EQ(text(&window, "CmbCategory"), "TAB");
    EXPECT_EQ(text(&window, "CmbItemCode"), "A75");
    EXPECT_EQ(text(&window, "LblDetail"), "ASPIRO 75");
    // The item itself is kept in STRIP at 20. The editor must show the line's own TAB and rate of
    // 2, not the item's defaults.
    EXPECT_EQ(text(&window, "CmbUnit"), "TAB");
    EXPECT_EQ(text(&window, "TxtQty"), "1.5");
    EXPECT_EQ(text(&window, "TxtRate"), "2");
    EXPECT_EQ(text(&window, "TxtTotal"), "3");

    click(&window, "CmdDelete");
    // The remaining line is the first one, and the deleted row leaves the grid at once.
    EXPECT_EQ(gridRows(&window, "Grid1"), QStringList{"1|TAB|P500|PARACIP 500|STRIP|3|100|0|0|300"});
    EXPECT_EQ(text(&window, "CmbItemCode"), "A75") << "the editor keeps the line";
}

// The item codes of a picked line's category cannot be read: the failure is
// shown and the editor keeps what it held.
TEST_F(FrmSalesOrderTest, APickWhoseItemCodesCannotBeReadSaysSoAndChangesNothing)
{
    FrmSalesOrder &window = open();
    type(&window, "CmbPurchaseOrder", "SO1");
    // Fills the editor with a known line first, so that the checks at the end can tell unchanged
    // from empty.
    clickRow(child<QTableWidget>(&window, "Grid1"), 0);
    ASSERT_EQ(text(&window, "CmbItemCode"), "P500");
    // Counted before the failing pick, so that exactly one further message can be required.
    const int shown = m_messages.shown().size();
    {
        // The inner block keeps this object alive for the one click that has to fail.
        RefusedReads refused(db(), "ItemInfo");
        clickRow(child<QTableWidget>(&window, "Grid1"), 1);
    }
    ASSERT_EQ(m_messages.shown().size(), shown + 1);
    EXPECT_TRUE(m_messages.lastShown().contains("The item codes could not be read."))
        << m_messages.lastShown().toStdString();
    // Both lines are of category TAB, so this check alone would not tell them apart. The code and
    // the quantity do: a pick that went through would show A75 and 1.5.
    EXPECT_EQ(text(&window, "CmbCategory"), "TAB");
    EXPECT_EQ(text(&window, "CmbItemCode"), "P500");
    EXPECT_EQ(text(&window, "TxtQty"), "3");
}

TEST_F(FrmSalesOrderTest, ARefusalSaysWhyAndTakesTheFocusToTheField)
{
    FrmSalesOrder &window = open();
    type(&window, "CmbPurchaseOrder", "SO1");
    type(&window, "CmbCategory", "TAB");
    type(&window, "CmbItemCode", "P500");
    type(&window, "TxtQty", "abc");
    click(&window, "CmdAdd");
    EXPECT_EQ(m_messages.shown(), QStringList{"Please Enter Valid Quantity..."});
    EXPECT_EQ(window.focusWidget(), child(&window, "TxtQty"));
    // The quantity is checked before anything is written, so the order still has its two lines.
    EXPECT_EQ(count("SODetails"), 2);
}

TEST_F(FrmSalesOrderTest, PrintingAsksForTheFullOrderOrThePackingList)
{
    FrmSalesOrder &window = open();
    // An unknown order is refused before the choice of report is offered, hence no question.
    type(&window, "CmbPurchaseOrder", "SO9");
    click(&window, "CmdPrintR");
    EXPECT_EQ(m_messages.shown(), QStringList{"Sale Order Not Found..."});
    EXPECT_TRUE(m_messages.asked().isEmpty());

    type(&window, "CmbPurchaseOrder", "SO1");
    m_messages.answer(Answer::Cancel);
    click(&window, "CmdPrintR");
    EXPECT_EQ(m_messages.asked(), QStringList{"Press Yes for full report. No for Packing List?"});
    // Cancel is a third answer beside the two reports and opens nothing.
    EXPECT_TRUE(previews().isEmpty());

    m_messages.answer(Answer::Yes);
    click(&window, "CmdPrintR");
    // The size is asserted, not just expected, because first() on an empty list is undefined.
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews().first()->report().caption(), "Sale Order SO1");

    // The same preview shows the packing list next.
    m_messages.answer(Answer::No);
    click(&window, "CmdPrintR");
    // Still one visible preview: the second report replaces the content and opens no further
    // window.
    ASSERT_EQ(previews().size(), 1);
    EXPECT_EQ(previews().first()->report().caption(), "Packing List SO1");
}

// A field the policy alone adds to the lines, with its column: a packing note
// as text and a count of cartons as a figure.
TEST_F(FrmSalesOrderTest, AFieldThePolicyAddsIsTypedStoredPickedAndEmptied)
{
    // The policy only names the columns, so the table must have them before the window reads or
    // stores lines.
    exec("ALTER TABLE SODetails ADD COLUMN Packing TEXT");
    exec("ALTER TABLE SODetails ADD COLUMN Cartons REAL");
    // A copy of the standard policy is extended, so the boxes exist for this test alone. Each box
    // is then tied to its column by name in carried, where Cartons is also given a kind and so is
    // checked as a figure.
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
    // The blanks around the text are deliberate: the row stored below comes back without them.
    type(&window, "TxtPacking", " after Diwali ");
    type(&window, "TxtCartons", "two");
    click(&window, "CmdAdd");
    EXPECT_EQ(m_messages.shown(), QStringList{"Please enter a valid Cartons."});
    EXPECT_EQ(window.focusWidget(), child(&window, "TxtCartons"));
    // A bad figure stops the whole line, not just its own column.
    EXPECT_EQ(count("SODetails"), 2);

    // Only the refused box is typed again. The others kept their contents, as the successful add
    // below shows.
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
    // The two closing bars stand for two empty cells after the amount.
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
    // The P500 line was picked just before, so adding updates it. IS NULL yields 1 where no figure
    // is stored; a stored 0 would yield 0.
    EXPECT_EQ(rows("SELECT Packing, Cartons IS NULL FROM SODetails WHERE ItemCode = 'P500'"),
              QStringList{"urgent|1"});
}

TEST_F(FrmSalesOrderTest, F5OpensTheMasterOfTheField)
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
        // Stands in for the real master windows: each factory notes its name and returns a plain
        // widget. The name is copied into the lambda because it ends with the loop pass. FrmItems
        // is added twice, which does no harm as both factories note the same name.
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
        // Only the release of the key is sent, so the window has to react to that and not to the
        // press.
        QTest::keyRelease(child(&window, c.field), Qt::Key_F5);
        expected << c.master;
    }
    EXPECT_EQ(opened, expected);
    // The plain widgets are nobody's children and must be removed here. They are recognised as
    // visible top-level widgets without an object name that are neither the order window nor a
    // preview.
    for (QWidget *shown : QApplication::topLevelWidgets())
        if (shown != m_window && shown->objectName().isEmpty() && !qobject_cast<ReportPreview *>(shown)
            && shown->isVisible())
            shown->deleteLater();
    // The factories hold a reference to the local list of opened names, so they must be gone
    // before the test returns.
    WindowRegistry::instance().clear();
    settle();
}
