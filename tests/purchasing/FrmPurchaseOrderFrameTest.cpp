/*
 * Gives the purchase window an order number and checks what follows on the screen and in the
 * database. The fixture stores two orders and some batch stock, a test adds its own rows and opens
 * the window, and setOrderNumber or openByPurchaseId brings the order up. From there the tests
 * follow its lines into the order grid, then into the line editor or the purchase itself, and at
 * the end through a save into the ledger. Orders meant for the window's number list go in before
 * open().
 */
#include "widgets/InputFilter.h"
#include "purchasing/FrmPurchase.h"
#include "PurchaseOrderFixture.h"
#include "support/BooksCheck.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QComboBox>
#include <QTableWidget>

#include <memory>

namespace {

// Handed to setToday in open(), so the window's day does not follow the clock. It lies after both
// stored orders and after the purchase of 2026-03-09 in the last test.
const QDate kOrderDay(2026, 3, 10);

// Order PO-12 to 'Medi Distributors' of R1 (60 x 4.2) and R4 (12 x 7.5); an
// older order PO-7 to 'Zed Supplies' without lines.
class FrmPurchaseOrderFrameTest : public PurchaseOrderFixture, public ::testing::Test
{
protected:
    // The batch rows are where later sums start: R1 has 10 in B0, so moving the order's 60 into a
    // purchase must leave 70 on the item.
    FrmPurchaseOrderFrameTest()
    {
        addOrder("PO-12", "2026-03-02");
        addLine("PO-12", "TAB", "R1", 60, 4.2, "STRIP");
        addLine("PO-12", "CAP", "R4", 12, 7.5, "BOX");
        addOrder("PO-7", "2026-02-01", "Zed Supplies");
        exec("INSERT INTO Location (Location) VALUES ('MAIN')");
        // The items' stock is held in batch rows (their expiry where a
        // godown row has its godown), as the books have it.
        exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity) VALUES"
             " ('2027-06-01', 'B0', 'R1', 10), ('2027-06-01', 'B0', 'R2', 20),"
             " ('2027-06-01', 'B0', 'R4', 2)");
    }

    // Opens the window on the rows stored so far. m_owner takes ownership, and m_window stays a
    // plain pointer to the same object for the probes.
    FrmPurchase &open()
    {
        InputFilter::install();
        m_window = new FrmPurchase(m_state);
        m_owner.reset(m_window);
        m_window->setToday(kOrderDay);
        m_window->resize(1366, 768);
        m_window->show();
        settle();
        return *m_window;
    }
    QTableWidget *orderGrid() { return child<QTableWidget>(m_window, "GridPO"); }

    ScriptedMessages m_messages;
    FrmPurchase *m_window = nullptr;
    // Declared last and so destroyed first: the window goes while m_messages and the fixture's
    // m_state, which it was built on, still exist.
    std::unique_ptr<FrmPurchase> m_owner;
};

// FramePO and FrameTax take turns: at opening and after each number exactly one of them shows.
TEST_F(FrmPurchaseOrderFrameTest, TheOrderNumberShowsTheOrderFrameOrTheTotals)
{
    FrmPurchase &window = open();
    EXPECT_FALSE(shown(&window, "FramePO"));
    EXPECT_TRUE(shown(&window, "FrameTax"));
    // The box is the window's own: never seen, its list newest order first.
    EXPECT_FALSE(shown(&window, "CmbPONo"));
    auto *box = child<QComboBox>(&window, "CmbPONo");
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), "PO-12");

    // The cases run in order on one window and alternate between found and not found, so each call
    // must flip the frames left by the one before. " PO-12 " finds its order despite the blanks,
    // yet the header keeps them as typed. PO'7 holds a quote and must simply find nothing, with no
    // message.
    const struct
    {
        QString number;
        bool found;
    } cases[] = {{"PO-12", true}, {"PO-99", false}, {" PO-12 ", true}, {"", false},
                 {"PO-7", true},  {"PO'7", false}};
    for (const auto &c : cases) {
        window.setOrderNumber(c.number);
        EXPECT_EQ(shown(&window, "FramePO"), c.found) << c.number.toStdString();
        EXPECT_EQ(shown(&window, "GridPO"), c.found) << c.number.toStdString();
        EXPECT_NE(shown(&window, "FrameTax"), c.found) << c.number.toStdString();
        // Whatever the box holds is what the purchase stores.
        EXPECT_EQ(window.header().orderNo, c.number);
    }
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

TEST_F(FrmPurchaseOrderFrameTest, YearsOfOrdersAreListedAPageAtATime)
{
    // Adds 300 orders, PO-100 to PO-399, all dated 2025, so PO-12 of March 2026 stays the latest.
    // With the fixture's two that makes 302, the count the list must stay below. PO-108 gets month
    // 1 + 108 % 12 = 1, January, the earliest date among them.
    exec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 399)"
         " INSERT INTO PO (PONo, PDate, SupplierName)"
         " SELECT 'PO-' || i, printf('2025-%02d-01', 1 + i % 12), 'Zed Supplies' FROM n");
    exec("INSERT INTO PODetails (PONo, Category, ItemCode, Quantity, Rate, Unit)"
         " VALUES ('PO-108', 'TAB', 'R2', 4, 3, 'STRIP')");
    FrmPurchase &window = open();
    auto *box = child<QComboBox>(&window, "CmbPONo");
    EXPECT_EQ(box->itemText(0), "PO-12"); // the latest order first
    EXPECT_LT(box->count(), 302); // the first page, not every order
    // The number is found in the stored orders even when the list has not reached it, and its
    // supplier and line come with it.
    window.setOrderNumber("PO-108"); // among the oldest, past the page read
    EXPECT_TRUE(shown(&window, "FramePO"));
    EXPECT_EQ(text(&window, "CmbSupplier"), "Zed Supplies");
    EXPECT_EQ(gridRows(&window, "GridPO"), (QStringList{"1|TAB|R2|RELAXON|4|STRIP|3|12"}));
    EXPECT_TRUE(m_messages.shown().isEmpty());
}

TEST_F(FrmPurchaseOrderFrameTest, ShowPOFillsTheGridTheTotalsAndTheSupplier)
{
    FrmPurchase &window = open();
    // Typed first so that the order has something to replace: showing PO-12 puts its own supplier
    // over this one.
    type(&window, "CmbSupplier", "Other Pharma");
    window.setOrderNumber("PO-12");

    EXPECT_EQ(text(&window, "CmbSupplier"), "Medi Distributors");
    EXPECT_EQ(gridRows(&window, "GridPO"),
              (QStringList{"1|TAB|R1|RANITAB 150|60|STRIP|4.2|252",
                           "2|CAP|R4|ROXICAP|12|BOX|7.5|90"}));
    QTableWidget *grid = orderGrid();
    const QStringList captions{"Sr. No.",  "Category", "Item Code", "Description",
                               "Quantity", "Unit",     "Rate",      "Amount"};
    ASSERT_EQ(grid->columnCount(), captions.size());
    for (int col = 0; col < captions.size(); ++col)
        EXPECT_EQ(grid->horizontalHeaderItem(col)->text(), captions.at(col));
    // Sums over both lines: 60 + 12 = 72 pieces, and 252 + 90 = 342 in amount.
    EXPECT_EQ(text(&window, "LblTotalQO"), "72");
    EXPECT_EQ(text(&window, "LblTotalAmtO"), "342");
    EXPECT_FALSE(shown(&window, "LblMessage"));

    // A stored order without lines empties the cells; the totals stay.
    window.setOrderNumber("PO-7");
    EXPECT_EQ(text(&window, "CmbSupplier"), "Zed Supplies");
    // The two rows of PO-12 stay in the grid with all eight cells blank, which is why each reads
    // as seven bars.
    EXPECT_EQ(gridRows(&window, "GridPO"), (QStringList{"|||||||", "|||||||"}));
    EXPECT_EQ(text(&window, "LblTotalQO"), "72");
    EXPECT_EQ(text(&window, "LblTotalAmtO"), "342");

    // The public ShowPO reads the order again: a line added since shows.
    exec("INSERT INTO PODetails (PONo, Category, ItemCode, Quantity, Rate, Unit)"
         " VALUES ('PO-7', 'TAB', 'R2', 4, 3, 'STRIP')");
    // The number is not set again. ShowPO works from the one the window already holds, cuts the
    // grid to the single line and brings the totals up to date: 4 x 3 = 12.
    window.ShowPO();
    EXPECT_EQ(gridRows(&window, "GridPO"), (QStringList{"1|TAB|R2|RELAXON|4|STRIP|3|12"}));
    EXPECT_EQ(text(&window, "LblTotalAmtO"), "12");
}

TEST_F(FrmPurchaseOrderFrameTest, MoveSelectedFillsTheEditorFromTheClickedRow)
{
    FrmPurchase &window = open();
    window.setOrderNumber("PO-12");
    type(&window, "txtBatchNo", "B-1");
    // Rows count from 0, so this is the order's second line, R4.
    clickRow(orderGrid(), 1);
    click(&window, "CmDAddToPurchase");

    EXPECT_EQ(window.line().category, "CAP");
    EXPECT_EQ(window.line().itemCode, "R4");
    EXPECT_EQ(text(&window, "TxtDescription"), "ROXICAP");
    EXPECT_EQ(text(&window, "CmbUnit"), "BOX");
    EXPECT_EQ(text(&window, "TxtQuantity"), "12");
    EXPECT_EQ(text(&window, "TxtRate"), "7.5");
    EXPECT_EQ(text(&window, "TxtTotalCost"), "90");
    // An order line has no batch, so the one typed before the move must survive it.
    EXPECT_EQ(text(&window, "txtBatchNo"), "B-1");
    // Without a purchase the Add refuses the moved line and keeps it.
    EXPECT_EQ(m_messages.shown(), QStringList{"Please Create A New Purchase Record First"});
    EXPECT_EQ(count("PurchaseItems"), 0);
}

// Moving all rows adds them one at a time: a refused row does not undo or stop the others. The
// refused row here is R4, the accepted one R1.
TEST_F(FrmPurchaseOrderFrameTest, MoveAllAddsEachRowByItselfAndTheBooksBalanceAfterSave)
{
    // Purchase 7 to 'Zed Supplies' came from order PO-12; nothing added yet.
    exec("INSERT INTO PurchaseMaster (PID, PDate, SName, PONo, Location)"
         " VALUES (7, '2026-03-09', 'Zed Supplies', 'PO-12', 'MAIN')");
    FrmPurchase &window = open();
    window.openByPurchaseId(7);
    EXPECT_TRUE(shown(&window, "FramePO"));
    EXPECT_FALSE(shown(&window, "FrameTax"));
    // The purchase was stored under 'Zed Supplies', but opening it shows its order, and the
    // order's supplier takes the box.
    EXPECT_EQ(text(&window, "CmbSupplier"), "Medi Distributors");
    EXPECT_EQ(gridRows(&window, "GridPO"),
              (QStringList{"1|TAB|R1|RANITAB 150|60|STRIP|4.2|252",
                           "2|CAP|R4|ROXICAP|12|BOX|7.5|90"}));
    EXPECT_EQ(text(&window, "LblTotalQO"), "72");
    EXPECT_EQ(text(&window, "LblTotalAmtO"), "342");

    // R4 leaves the master (and its stock with it) while the order shows.
    exec("DELETE FROM ItemInfo WHERE ItemCode = 'R4'");
    // The batch row goes together with the item; otherwise stock would remain for an item the
    // master no longer has when the books are checked at the end.
    exec("DELETE FROM LocationItem WHERE ItemCode = 'R4'");
    click(&window, "CmdAddAllToPurchase");

    EXPECT_EQ(m_messages.shown(), QStringList{"Please select valid Item."});
    EXPECT_EQ(rows("SELECT PID, Category, ItemCode, Quantity, Rate, Unit, BatchNo"
                   " FROM PurchaseItems"),
              QStringList{"7|TAB|R1|60|4.2|STRIP|"});
    EXPECT_EQ(rows("SELECT Quantity FROM ItemInfo WHERE ItemCode = 'R1'"), QStringList{"70"});
    // The 60 moved strips go into a row of their own with an empty batch number, as no batch was
    // typed. B0 keeps its 10.
    EXPECT_EQ(rows("SELECT BatchNo, Quantity FROM LocationItem WHERE ItemCode = 'R1'"
                   " ORDER BY BatchNo"),
              (QStringList{"|60", "B0|10"}));
    // The order itself is left as it was.
    EXPECT_EQ(rows("SELECT ItemCode, Quantity FROM PODetails WHERE PONo = 'PO-12'"
                   " ORDER BY ItemCode"),
              (QStringList{"R1|60", "R4|12"}));
    // The stored purchase has taken the order's supplier too, in place of 'Zed Supplies', even
    // before the save.
    EXPECT_EQ(rows("SELECT SName, PONo FROM PurchaseMaster"),
              QStringList{"Medi Distributors|PO-12"});

    type(&window, "txtInvNo", "MD-501");
    click(&window, "cmdSave");
    EXPECT_EQ(rows("SELECT PONo, SName FROM Purchase WHERE PID = 7"),
              QStringList{"PO-12|Medi Distributors"});
    // The ledger rows are found by the purchase id 7 in BillNo, not by the invoice number MD-501.
    EXPECT_EQ(rows("SELECT count(*) FROM AccountLedger WHERE BillNo = 7"), QStringList{"2"});
    expectBooksBalance(db());
}

} // namespace
