#include "MastersFixture.h"

#include "widgets/ClassFlexGrid.h"
#include "widgets/EntryForm.h"
#include "widgets/PagedList.h"
#include "widgets/ReportPreview.h"
#include "widgets/WindowRegistry.h"
#include "masters/FrmItems.h"
#include "masters/MastersWindows.h"
#include "masters/OpeningBatches.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QScrollBar>
#include <QTableWidget>

#include <memory>

// Holds one window at a time. list(), listRows(), pickRow() and shownRow() look into m_window, so
// open() has to run before them.
class FrmItemsTest : public MastersTest
{
protected:
    // The window loads what is stored by now.
    FrmItems &open()
    {
        // On a second call the new window is built first and the old one destroyed after it, so a
        // reference returned by an earlier open() must not be used any more.
        m_window = std::make_unique<FrmItems>(m_state);
        m_window->show();
        return *m_window;
    }

    // The view on the screen; its own list() gives the paged data behind it, which counts the rows
    // and knows how many of them were read.
    PagedList *list() { return child<PagedList>(m_window.get(), "ListView1"); }
    // Counts the rows the list has in total, including those not read yet.
    int listRows() { return list()->list()->dataRowCount(); }
    // Emits the signal itself instead of sending a mouse event, so the row, counted from 0, need
    // not be scrolled into view.
    void pickRow(int row) { emit list()->doubleClicked(list()->model()->index(row, 1)); }
    // The texts a row of the list shows, joined with '|'.
    QString shownRow(int row)
    {
        // Read from the model, so hidden columns are included and an empty last cell leaves a '|'
        // at the end.
        QStringList cells;
        for (int c = 0; c < list()->model()->columnCount(); ++c)
            cells << list()->model()->index(row, c).data().toString();
        return cells.join(QLatin1Char('|'));
    }

    // Add New and Save of an item of `quantity`, which opens batch entry.
    void saveNewItem(FrmItems &window, const QString &quantity)
    {
        // Add New comes first because the item frame is disabled in a window just opened.
        click(&window, "CmdAdd");
        type(&window, "CmbCategory", QStringLiteral("TAB"));
        type(&window, "CmbUnit", QStringLiteral("STRIP"));
        type(&window, "TxtDescription", QStringLiteral("Paracip"));
        type(&window, "TxtRate", QStringLiteral("100"));
        type(&window, "TxtQuantity", quantity);
        click(&window, "CmdSave");
    }
    using Batches = std::vector<std::pair<const char *, const char *>>;
    // Each batch typed with its quantity and added.
    static void addBatches(QWidget *window, const Batches &batches)
    {
        // A batch number typed again replaces the quantity it had: B2 with 5 and then B2 with 6
        // leaves one B2 row of 6. The tests use this to correct a total.
        for (const auto &[batch, quantity] : batches) {
            type(window, "txtBatch", QLatin1String(batch));
            type(window, "TxtLocQty", QLatin1String(quantity));
            click(window, "CmdAddL");
        }
    }

    // Declared before m_window and so destroyed after it: a message shown while the window goes
    // down still finds its recorder.
    ScriptedMessages m_messages;
    std::unique_ptr<FrmItems> m_window;
};

// Needs no database, so it runs without the fixture.
TEST(FrmItemsRegistration, TheItemWindowOpensByItsName)
{
    registerMastersWindows();
    EXPECT_TRUE(WindowRegistry::instance().has(QStringLiteral("FrmItems")));
    // The registry is one instance for the whole process; clearing it keeps these entries from
    // reaching tests that run later.
    WindowRegistry::instance().clear();
}

// Follows one item from the proposed code to the stored row and back to an empty form.
TEST_F(FrmItemsTest, AddNewProposesTheCodeAndSaveStoresTheTypedItem)
{
    FrmItems &window = open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Item Section"));
    EXPECT_FALSE(child(&window, "FramItem")->isEnabled());

    click(&window, "CmdAdd");
    EXPECT_EQ(window.entry().mode(), EntryForm::Mode::Add);
    // With no item stored the proposal is IT101; the code box is locked, so the user cannot type
    // another one.
    EXPECT_EQ(text(&window, "CmbItemcode"), QStringLiteral("IT101"));
    EXPECT_FALSE(child(&window, "CmbItemcode")->isEnabled());
    EXPECT_FALSE(child(&window, "CmdAdd")->isEnabled());

    type(&window, "CmbCategory", QStringLiteral("TAB"));
    type(&window, "CmbUnit", QStringLiteral("STRIP"));
    type(&window, "TxtDescription", QStringLiteral("Paracip"));
    type(&window, "TxtRate", QStringLiteral("100"));
    // None of these three was typed: the rate of 100 brings the purchase price 80 and the lowest
    // sale price 100, and the rack P comes with the description Paracip.
    EXPECT_EQ(text(&window, "TxtPurchasePrice"), QStringLiteral("80"));
    EXPECT_EQ(text(&window, "TxtMinSalePrice"), QStringLiteral("100"));
    EXPECT_EQ(text(&window, "txtRack"), QStringLiteral("P"));
    // With a quantity of 0 no batch is typed at all, yet the save still leaves one row in
    // LocationItem, as checked below.
    type(&window, "TxtQuantity", QStringLiteral("0"));
    click(&window, "CmdSave");

    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
    // The cells stand in table order: the quantity 0 is the fourth, the rate 100 the fifth, the
    // purchase price 80 the ninth, the rack P the last. The two bars before it enclose an empty
    // text.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM ItemInfo")),
              QStringList{"IT101|Paracip|STRIP|0|100|0|0|0|80|0|TAB|1|100|100|0||P"});
    EXPECT_EQ(count(QStringLiteral("LocationItem")), 1);
    EXPECT_EQ(window.entry().mode(), EntryForm::Mode::Browse);
    EXPECT_EQ(listRows(), 1);
    EXPECT_TRUE(text(&window, "CmbCategory").isEmpty());
}

TEST_F(FrmItemsTest, EnterOnARowPicksItAsADoubleClickDoes)
{
    exec(QStringLiteral("INSERT INTO ItemInfo VALUES ('IT101', 'Paracip', 'STRIP', 50, 100, 5, 10,"
                        " 1, 80, 1, 'TAB', 1, 95, 110, 1, '', 'R4')"));
    FrmItems &window = open();
    ASSERT_EQ(listRows(), 1);
    // The key acts on the current row, so focus and current index are set before Enter is sent.
    list()->setFocus();
    list()->setCurrentIndex(list()->model()->index(0, 1));
    QTest::keyClick(list(), Qt::Key_Return);

    EXPECT_EQ(window.entry().mode(), EntryForm::Mode::Edit);
    // The stored price of 95 differs from the 100 that typing the rate would give, so it can only
    // have come from the stored row.
    EXPECT_EQ(text(&window, "TxtMinSalePrice"), QStringLiteral("95"));
}

TEST_F(FrmItemsTest, PickedItemIsUpdatedWithItsHiddenValuesKept)
{
    // The fields the form does not show hold figures other than 0, which a new item gets in the
    // same places; an update that dropped them would show up as zeros in the row compared below.
    exec(QStringLiteral("INSERT INTO ItemInfo VALUES ('IT101', 'Paracip', 'STRIP', 50, 100, 5, 10,"
                        " 1, 80, 1, 'TAB', 1, 95, 110, 1, '', 'R4')"));
    FrmItems &window = open();
    ASSERT_EQ(listRows(), 1);
    pickRow(0);

    EXPECT_EQ(window.entry().mode(), EntryForm::Mode::Edit);
    // Save and Update are the same button: its caption follows the mode, and it reads Save again
    // once the update is done.
    auto *save = child<QPushButton>(&window, "CmdSave");
    EXPECT_EQ(save->text(), QStringLiteral("&Update"));
    EXPECT_TRUE(child(&window, "CmdDelete")->isEnabled());
    EXPECT_EQ(text(&window, "TxtMinSalePrice"), QStringLiteral("95"));
    EXPECT_EQ(text(&window, "TxtPurchasePrice"), QStringLiteral("80"));

    // Only the description is typed, but the rack changes with it, from R4 to P. The remaining
    // cells have to come back as they were inserted.
    type(&window, "TxtDescription", QStringLiteral("Paracip 650"));
    save->click();
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM ItemInfo")),
              QStringList{"IT101|Paracip 650|STRIP|50|100|5|10|1|80|1|TAB|1|95|110|1||P"});
    EXPECT_EQ(window.entry().mode(), EntryForm::Mode::Browse);
    EXPECT_EQ(save->text(), QStringLiteral("&Save"));
}

TEST_F(FrmItemsTest, OpeningStockIsTakenBatchByBatchUntilItAddsUp)
{
    FrmItems &window = open();
    saveNewItem(window, QStringLiteral("10"));
    // The item's own Save is disabled while its batches are taken, whereas Add New is already
    // enabled again.
    EXPECT_TRUE(window.takesBatches());
    EXPECT_TRUE(child(&window, "FrmLocation")->isVisible());
    EXPECT_TRUE(child(&window, "CmdAdd")->isEnabled());
    EXPECT_FALSE(child(&window, "CmdSave")->isEnabled());

    // 4 + 5 = 9, one short of the 10 in stock, so OK refuses and batch entry stays open.
    addBatches(&window, {{"B1", "4"}, {"B2", "5"}});
    EXPECT_TRUE(text(&window, "TxtLocQty").isEmpty());
    click(&window, "CmdOK");
    EXPECT_EQ(m_messages.lastShown(), QStringLiteral("Quantity not matched, add more quantity!"));
    EXPECT_TRUE(window.takesBatches());

    // Enter in the quantity adds the batch, as Add does.
    type(&window, "txtBatch", QStringLiteral("B2"));
    // B2 is already in the grid with 5; the 6 replaces it and brings the total to 4 + 6 = 10.
    type(&window, "TxtLocQty", QStringLiteral("6"));
    child(&window, "TxtLocQty")->setFocus();
    QTest::keyClick(child(&window, "TxtLocQty"), Qt::Key_Return);
    auto *grid = child<QTableWidget>(&window, "GridLocation");
    // Two batches and the total row. Had the second B2 been added as a batch of its own, there
    // would be four rows.
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(ClassFlexGrid::cellText(grid, 2, 2), QStringLiteral("Total"));
    EXPECT_EQ(ClassFlexGrid::cellText(grid, 2, 3), QStringLiteral("10"));
    click(&window, "CmdOK");
    EXPECT_FALSE(window.takesBatches());
    EXPECT_EQ(window.entry().mode(), EntryForm::Mode::Browse);
    EXPECT_FALSE(child(&window, "FrmLocation")->isVisible());
    // One opening stock row per batch.
    EXPECT_EQ(count(QStringLiteral("OpeningStock")), 2);
}

TEST_F(FrmItemsTest, DeleteAsksFirstAndKeepsAnItemOnABill)
{
    // The list is ordered by description, so Aspiro (IT1) is row 0 and Paracip (IT2) row 1.
    addItem(QStringLiteral("TAB"), QStringLiteral("IT1"), QStringLiteral("Aspiro"), 1);
    addItem(QStringLiteral("TAB"), QStringLiteral("IT2"), QStringLiteral("Paracip"), 2);
    exec(QStringLiteral("INSERT INTO SaleItems (Category, ItemCode) VALUES ('TAB', 'IT2')"));
    FrmItems &window = open();
    auto *remove = child<QPushButton>(&window, "CmdDelete");

    pickRow(1);
    remove->click();
    // An item on a bill is refused before the question, so nothing has been asked by now.
    EXPECT_TRUE(m_messages.asked().isEmpty());
    EXPECT_TRUE(m_messages.lastShown().contains(QLatin1String("cannot be deleted")));
    EXPECT_EQ(count(QStringLiteral("ItemInfo")), 2);

    pickRow(0);
    remove->click(); // answered No
    EXPECT_EQ(count(QStringLiteral("ItemInfo")), 2);
    // The item stays picked after a No, so the button can be clicked again without a new pick.
    m_messages.answer(Answer::Yes);
    remove->click();
    // IT2 moves up from priority 2 to 1, closing the gap that IT1 leaves.
    EXPECT_EQ(rows(QStringLiteral("SELECT ItemCode, Priority FROM ItemInfo")), QStringList{"IT2|1"});
    EXPECT_EQ(listRows(), 1);
    EXPECT_EQ(window.entry().mode(), EntryForm::Mode::Browse);
}

TEST_F(FrmItemsTest, PrintShowsTheStockListPreview)
{
    addItem(QStringLiteral("TAB"), QStringLiteral("IT1"), QStringLiteral("Aspiro"), 1);
    FrmItems &window = open();
    click(&window, "CmdPrint");
    // Found among the window's descendants, so the preview hangs below the item window in the
    // object tree.
    auto *preview = window.findChild<ReportPreview *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Stock List"));
    preview->close();
}

TEST_F(FrmItemsTest, LeavingFieldsOfANewItemListsItsCategoryCodesAndWarnsOfASameName)
{
    addItem(QStringLiteral("SYRUP"), QStringLiteral("IT101"), QStringLiteral("Coughex"), 1);
    addItem(QStringLiteral("TAB"), QStringLiteral("IT102"), QStringLiteral("Paracip"), 2);
    FrmItems &window = open();
    // The checks run when a field loses the focus, and focus only moves between widgets in an
    // active window; without it nothing below would be triggered.
    ASSERT_TRUE(activate(&window));
    click(&window, "CmdAdd");

    auto *category = child<QComboBox>(&window, "CmbCategory");
    category->setFocus();
    // Typed in lower case to show that the category is matched whatever its case.
    type(&window, "CmbCategory", QStringLiteral("tab"));
    // Moves the focus as the Tab key would, which makes the category field lose it and refill the
    // item codes.
    child(&window, "TxtDescription")->setFocus(Qt::TabFocusReason);
    auto *codes = child<QComboBox>(&window, "CmbItemcode");
    ASSERT_EQ(codes->count(), 1);
    // The drop-down holds the codes in use in TAB alone, so IT101 of SYRUP is missing, while the
    // text remains the code proposed for the new item.
    EXPECT_EQ(codes->itemText(0), QStringLiteral("IT102"));
    EXPECT_EQ(codes->currentText(), QStringLiteral("IT103"));

    type(&window, "TxtDescription", QStringLiteral("paracip"));
    // Leaving the description starts the search for the same name, again without regard to case;
    // the events are then processed so that anything queued by it has run before the messages are
    // compared.
    child(&window, "cmbTaxType")->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    // Once for the list, once more as the category holds it too.
    EXPECT_EQ(m_messages.shown(), QStringList({"Item Already Exist", "Item Already Exist"}));
    ASSERT_TRUE(list()->currentIndex().isValid());
    // The warning also moves the list to the item of that name; column 2 holds its code.
    EXPECT_EQ(list()->list()->value(list()->currentIndex().row(), 2), QStringLiteral("IT102"));
}

// A list that cannot be read shows the failure and leaves what the window
// showed: at the opening every drop-down list stays as it was (empty), though
// the others could be read; a refill of the item codes keeps the codes shown.
TEST_F(FrmItemsTest, AListThatCannotBeReadShowsTheFailureAndKeepsWhatItShowed)
{
    addItem(QStringLiteral("TAB"), QStringLiteral("IT101"), QStringLiteral("Paracip"), 1);
    exec(QStringLiteral("INSERT INTO UnitMaster VALUES ('STRIP', 'STRIP', 1)"));
    exec(QStringLiteral("INSERT INTO Tax VALUES ('GST 5', 5)"));
    // Looks m_window up at the time of the call, so it reads whichever window open() made last.
    const auto items = [this](const char *name) {
        auto *combo = child<QComboBox>(m_window.get(), name);
        QStringList result;
        for (int i = 0; i < combo->count(); ++i)
            result << combo->itemText(i);
        return result;
    };
    // The failures shown since `from`: each names the table that is gone.
    const auto failuresSince = [this](qsizetype from, const QString &table) {
        // At least one failure must have come. Those before `from` belong to earlier rounds and
        // are left out.
        EXPECT_GT(m_messages.shown().size(), from) << table.toStdString();
        for (qsizetype i = from; i < m_messages.shown().size(); ++i) {
            EXPECT_EQ(m_messages.kinds().at(i), MessageKind::Critical);
            EXPECT_TRUE(m_messages.shown().at(i).contains(QStringLiteral("no such table: ") + table,
                                                          Qt::CaseInsensitive))
                << m_messages.shown().at(i).toStdString();
        }
    };
    const char *const lists[] = {"CmbCategory", "CmbUnit", "cmbTaxType"};

    // One table is gone in each round. Three lists are checked every time, since one failing read
    // has to leave the other two empty as well.
    for (const char *table : {"ItemInfo", "UnitMaster", "Tax"}) {
        const QString name = QLatin1String(table);
        // Renamed rather than dropped, so its rows are still there when the name is given back.
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(name));
        // Taken before the window opens, because the failure is shown during the opening.
        const qsizetype from = m_messages.shown().size();
        open();
        failuresSince(from, name);
        for (const char *list : lists)
            EXPECT_TRUE(items(list).isEmpty()) << table << " " << list;
        // Given back before the next round, which needs the name Gone for its own table.
        exec(QStringLiteral("ALTER TABLE Gone RENAME TO %1").arg(name));
    }

    // With the three tables back the same lists do fill, so the empty ones above were due to the
    // failed read and not to missing rows.
    FrmItems &window = open();
    EXPECT_EQ(items("CmbCategory"), QStringList{"TAB"});
    EXPECT_EQ(items("CmbUnit"), QStringList{"STRIP"});
    EXPECT_EQ(items("cmbTaxType"), QStringList{"GST 5"});
    ASSERT_TRUE(activate(&window));
    click(&window, "CmdAdd");
    auto *category = child<QComboBox>(&window, "CmbCategory");
    category->setFocus();
    type(&window, "CmbCategory", QStringLiteral("TAB"));
    child(&window, "TxtDescription")->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(items("CmbItemcode"), QStringList{"IT101"});

    exec(QStringLiteral("ALTER TABLE ItemInfo RENAME TO Gone"));
    const qsizetype from = m_messages.shown().size();
    category->setFocus();
    // SYRUP has no items, so a refill that worked would empty the codes. IT101 still being there
    // shows that the failed one left them alone.
    type(&window, "CmbCategory", QStringLiteral("SYRUP"));
    child(&window, "TxtDescription")->setFocus(Qt::TabFocusReason);
    failuresSince(from, QStringLiteral("ItemInfo"));
    EXPECT_EQ(items("CmbItemcode"), QStringList{"IT101"});
    EXPECT_EQ(window.entry().mode(), EntryForm::Mode::Add);
    exec(QStringLiteral("ALTER TABLE Gone RENAME TO ItemInfo"));
}

TEST_F(FrmItemsTest, TheListNumbersItsItemsByDescriptionWithTheFiguresOnTheRight)
{
    addItem(QStringLiteral("TAB"), QStringLiteral("IT1"), QStringLiteral("Paracip"), 1);
    addItem(QStringLiteral("SYRUP"), QStringLiteral("IT2"), QStringLiteral("Aspiro"), 2, 5);
    open();
    ASSERT_EQ(listRows(), 2);
    // Aspiro was stored second but comes first by description. The 5 in column 5 is the quantity
    // given to addItem. The GST % in column 12 is empty, hence the bar at the end; the hidden
    // columns 7 and 8 appear in the text too.
    EXPECT_EQ(shownRow(0), QStringLiteral("1|SYRUP|IT2|Aspiro|STRIP|5|10|10|10|0|8|0|"));
    EXPECT_EQ(shownRow(1), QStringLiteral("2|TAB|IT1|Paracip|STRIP|0|10|10|10|0|8|0|"));
    QAbstractItemModel *shown = list()->model();
    EXPECT_EQ(shown->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Sr."));
    EXPECT_EQ(shown->headerData(12, Qt::Horizontal).toString(), QStringLiteral("GST %"));
    for (int column = 0; column < shown->columnCount(); ++column) {
        // Columns 5 to 11 are figures and stand on the right; the GST % in column 12 is on the
        // left like the texts.
        const bool figure = column >= 5 && column <= 11;
        const auto alignment = Qt::Alignment(shown->index(1, column).data(Qt::TextAlignmentRole).toInt());
        // The mask drops the vertical part of the alignment, which would otherwise make the
        // comparison fail.
        EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, figure ? Qt::AlignRight : Qt::AlignLeft)
            << column;
        EXPECT_EQ(list()->isColumnHidden(column), column == 7 || column == 8) << column;
    }
}

// A long list is read a page at a time; a pick loads the item from its table
// by category and code (not what the list shows), and the update refreshes
// the list where it was.
TEST_F(FrmItemsTest, APickLoadsTheStoredItemAndItsUpdateRefreshesTheLongListInPlace)
{
    // Makes 2000 items in one statement. The number in the description is padded to five digits so
    // that the order by description is also the order by number: row 1500, counted from 0, is Item
    // 01501. Unpadded, Item 10 would come before Item 2.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                        " INSERT INTO ItemInfo SELECT 'IT' || i, printf('Item %05d', i), 'STRIP',"
                        " 0, 10, 0, 0, 0, 8, 0, 'TAB', i, 10, 10, 0, '', '' FROM n"));
    FrmItems &window = open();
    // A fixed size, applied before the rows are counted, keeps the number of visible rows the same
    // from run to run.
    window.resize(1000, 700);
    QCoreApplication::processEvents();
    ASSERT_EQ(listRows(), 2000);
    // The full count is known although only part of the rows has been read.
    EXPECT_LT(list()->list()->rowsRead(), 2000);

    const QModelIndex far = list()->model()->index(1500, 3);
    list()->scrollTo(far, QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
    const int scrolled = list()->verticalScrollBar()->value();
    // A list that never scrolled would stay at 0 and pass the later comparison without proving
    // anything.
    ASSERT_GT(scrolled, 0);
    // The first seven cells, from the serial number to the rate.
    EXPECT_EQ(shownRow(1500).section(QLatin1Char('|'), 0, 6),
              QStringLiteral("1501|TAB|IT1501|Item 01501|STRIP|0|10"));

    // Changed behind the list, which still shows the old price.
    exec(QStringLiteral("UPDATE ItemInfo SET Rate = 12, MinSalePrice = 11, Rack = 'Z9'"
                        " WHERE ItemCode = 'IT1501'"));
    pickRow(1500);
    EXPECT_EQ(window.entry().mode(), EntryForm::Mode::Edit);
    EXPECT_EQ(window.entry().key(), QVariant(QStringList{"TAB", "IT1501"}));
    // The list still says 10; 12 can only come from reading the table at the pick.
    EXPECT_EQ(text(&window, "TxtRate"), QStringLiteral("12"));
    EXPECT_EQ(text(&window, "TxtMinSalePrice"), QStringLiteral("11"));
    EXPECT_EQ(text(&window, "txtRack"), QStringLiteral("Z9"));

    type(&window, "TxtRate", QStringLiteral("55"));
    click(&window, "CmdSave");
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
    // Lets a repaint or reload caused by the update finish before the position and the row are
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(list()->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(shownRow(1500).section(QLatin1Char('|'), 0, 6),
              QStringLiteral("1501|TAB|IT1501|Item 01501|STRIP|0|55"));
    // The rows kept in memory stay limited even after a jump to row 1500 and a refresh, well below
    // the 2000 of the list.
    EXPECT_LE(list()->list()->rowsHeld(), 600);
}

// However batch entry is left, the item's stock ends in its batches: what no
// batch takes goes into the item's unnamed batch. A picked item whose
// quantity is typed over takes its batches again.
TEST_F(FrmItemsTest, AnItemsStockAlwaysEndsInItsBatches)
{
    // The unnamed batch has an empty number, so its row begins with the bar and sorts first. In
    // "60 of 100" B1 takes 60 and the unnamed batch 40; typing 150 adds 50 to it, giving 90. In
    // "100 of 100" the batches take everything, so no unnamed row exists until the 150 creates one
    // of 50.
    const struct
    {
        const char *label;
        Batches batches;
        const char *leave; // a button, or "close" for the window's close box
        QStringList stored; // BatchNo|Quantity
        QStringList reopened; // after the quantity is typed over as 150
    } cases[] = {
        {"left at once", {}, "CmdExit", {"|100"}, {"|150"}},
        {"closed at once", {}, "close", {"|100"}, {"|150"}},
        {"OK without a batch, answered No", {}, "CmdOK", {"|100"}, {"|150"}},
        {"60 of 100", {{"B1", "60"}}, "CmdExit", {"|40", "B1|60"}, {"|90", "B1|60"}},
        {"100 of 100", {{"B1", "60"}, {"B2", "40"}}, "CmdOK", {"B1|60", "B2|40"},
         {"|50", "B1|60", "B2|40"}},
    };
    const auto leave = [this](FrmItems &window, const char *how) {
        // Wrapped in a view so that the characters are compared; == between two plain pointers
        // would compare addresses.
        if (QByteArrayView(how) == "close")
            window.close();
        else
            click(&window, how);
    };
    const auto batchRows = [this] {
        return rows(QStringLiteral("SELECT BatchNo, Quantity FROM LocationItem ORDER BY BatchNo"));
    };
    const auto stockHeld = [this] {
        // total() gives 0 for an empty table where sum() would give null, so the comparison yields
        // 1 or 0 in either case.
        return rows(QStringLiteral("SELECT (SELECT total(Quantity) FROM ItemInfo)"
                                   " = (SELECT total(Quantity) FROM LocationItem)"));
    };
    for (const auto &c : cases) {
        // Cases share one database, so each begins by emptying the tables that the one before it
        // filled.
        for (const char *table : {"ItemInfo", "LocationItem", "OpeningStock"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        FrmItems &window = open();
        saveNewItem(window, QStringLiteral("100"));
        ASSERT_TRUE(window.takesBatches()) << c.label;
        addBatches(&window, c.batches);
        // Only "60 of 100" has a single batch. OK without a batch brings a question instead of
        // this message, and with two batches the stock is used up.
        if (c.batches.size() == 1) {
            // OK holds the user while the batches fall short.
            click(&window, "CmdOK");
            EXPECT_EQ(m_messages.lastShown(), OpeningBatches::unmatched());
            EXPECT_TRUE(window.takesBatches()) << c.label;
        }
        leave(window, c.leave);
        EXPECT_FALSE(window.takesBatches()) << c.label;
        // OK ends batch entry but leaves the window open; Exit and the close box take the window
        // away with it.
        EXPECT_EQ(window.isVisible(), QByteArrayView(c.leave) == "CmdOK") << c.label;
        EXPECT_EQ(batchRows(), c.stored) << c.label;
        EXPECT_EQ(stockHeld(), QStringList{"1"}) << c.label;
        EXPECT_EQ(rows(QStringLiteral("SELECT total(Quantity) = 100 FROM OpeningStock")),
                  QStringList{"1"})
            << c.label;

        // Destroys the first window, so `window` must not be used from here on.
        FrmItems &again = open();
        pickRow(0);
        type(&again, "TxtQuantity", QStringLiteral("150"));
        click(&again, "CmdSave");
        ASSERT_TRUE(again.takesBatches()) << c.label;
        auto *grid = child<QTableWidget>(&again, "GridLocation");
        // The stored batches, the unnamed one included, are back in the grid with the total row
        // below them: {"|100"} gives two rows, "60 of 100" three.
        EXPECT_EQ(grid->rowCount(), c.stored.size() + 1) << c.label;
        click(&again, "CmdExit");
        EXPECT_FALSE(again.isVisible()) << c.label;
        EXPECT_EQ(batchRows(), c.reopened) << c.label;
        EXPECT_EQ(stockHeld(), QStringList{"1"}) << c.label;
    }
    // Checked over the five cases together: only OK without a batch asks. Its unscripted answer is
    // No, and batch entry ends all the same.
    EXPECT_EQ(m_messages.asked(), QStringList{OpeningBatches::question()});
}

// Batch entry keeps the user while leaving would lose a typed batch or keep
// batches above the stock; an item stored without batches takes them at its
// next update.
TEST_F(FrmItemsTest, BatchEntryKeepsWhatWasTypedAndReopensForAnItemWithoutBatches)
{
    exec(QStringLiteral("INSERT INTO ItemInfo VALUES ('IT101', 'Paracip', 'STRIP', 100, 100, 0, 0,"
                        " 0, 80, 0, 'TAB', 1, 100, 100, 0, '', 'P')"));
    FrmItems &window = open();
    pickRow(0);
    // Nothing was changed, but 100 in stock without a single batch is enough for the update to
    // open batch entry.
    click(&window, "CmdSave");
    ASSERT_TRUE(window.takesBatches());

    type(&window, "txtBatch", QStringLiteral("B1"));
    type(&window, "TxtLocQty", QStringLiteral("70"));
    // B1 is typed but not yet added, so leaving is refused and nothing is written.
    click(&window, "CmdExit");
    EXPECT_EQ(m_messages.lastShown(), OpeningBatches::unmatched());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(count(QStringLiteral("LocationItem")), 0);

    // Adds B1 from the fields as they stand, which works only because the refused Exit kept them.
    // With B2 the sum is 70 + 50 = 120, above the 100 in stock, so leaving is refused again.
    click(&window, "CmdAddL");
    addBatches(&window, {{"B2", "50"}});
    click(&window, "CmdExit");
    EXPECT_EQ(m_messages.lastShown(), OpeningBatches::exceeded());
    EXPECT_TRUE(window.isVisible());

    // Replaces the 50 of B2: 70 + 30 = 100 matches the stock, and Exit goes through without an
    // unnamed batch.
    addBatches(&window, {{"B2", "30"}});
    click(&window, "CmdExit");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(rows(QStringLiteral("SELECT BatchNo, Quantity FROM LocationItem ORDER BY BatchNo")),
              QStringList({"B1|70", "B2|30"}));
}

// The unnamed batch that cannot be written is shown as a failure; the
// window closes all the same, and the item asks for its batches again at its
// next update.
TEST_F(FrmItemsTest, ARemainderThatCannotBeWrittenIsShownAndTheWindowStillCloses)
{
    exec(QStringLiteral("INSERT INTO ItemInfo VALUES ('IT101', 'Paracip', 'STRIP', 100, 100, 0, 0,"
                        " 0, 80, 0, 'TAB', 1, 100, 100, 0, '', 'P')"));
    // Makes inserts into OpeningStock fail, and no others. That LocationItem is empty afterwards
    // as well shows that the remainder is written to both tables or to neither.
    exec(QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON OpeningStock"
                        " BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    FrmItems &window = open();
    pickRow(0);
    click(&window, "CmdSave");
    ASSERT_TRUE(window.takesBatches());
    click(&window, "CmdExit");
    EXPECT_EQ(m_messages.kinds().last(), MessageKind::Critical);
    EXPECT_TRUE(m_messages.lastShown().contains(QLatin1String("the disk is full")));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(count(QStringLiteral("LocationItem")), 0);

    // With the cause removed the item still has stock and no batch, so its next update opens batch
    // entry as before.
    exec(QStringLiteral("DROP TRIGGER full"));
    FrmItems &again = open();
    pickRow(0);
    click(&again, "CmdSave");
    EXPECT_TRUE(again.takesBatches());
}

// In the main window of a 1366x768 screen, at its own size and maximised:
// the item frame stands at the top, the batch grid shows every batch and its
// total row, and each column of the item list is as wide as its caption.
TEST_F(FrmItemsTest, OnASmallScreenNothingIsCutOrPushedDown)
{
    exec(QStringLiteral("INSERT INTO ItemInfo VALUES ('IT101', 'Paracip', 'STRIP', 100, 100, 0, 0,"
                        " 0, 80, 0, 'TAB', 1, 100, 100, 0, '', 'P')"));
    // The document area below the menu bar and above the status bar, as the
    // main window hosts its windows.
    QMdiArea area;
    area.resize(1366, 730);
    area.show();
    // Not kept in m_window, since the MDI area takes the window over with its frame and deletes
    // it; list() and pickRow() look into m_window and cannot be used here.
    auto *window = new FrmItems(m_state);
    // Read before the window gets its frame, which may resize it.
    const QSize own = window->size();
    QMdiSubWindow *frame = area.addSubWindow(window);
    // The frame gets the window's own size plus its borders, but no more than the area can show.
    frame->resize(own.grownBy(frame->contentsMargins()).boundedTo(area.viewport()->size()));
    frame->show();
    auto *items = child<PagedList>(window, "ListView1");
    emit items->doubleClicked(items->model()->index(0, 1));
    click(window, "CmdSave");
    ASSERT_TRUE(window->takesBatches());
    addBatches(window, {{"B1", "60"}, {"B2", "40"}});
    auto *grid = child<QTableWidget>(window, "GridLocation");
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(ClassFlexGrid::cellText(grid, 2, 2), QStringLiteral("Total"));

    // The own size is checked first, as the frame stays maximised afterwards.
    for (const bool maximised : {false, true}) {
        if (maximised)
            frame->showMaximized();
        QCoreApplication::processEvents();
        EXPECT_LE(child(window, "FramItem")->mapTo(window, QPoint()).y(), 24) << maximised;
        // Row 2 is the total below B1 and B2. Its lower edge has to lie within the visible part of
        // the grid, so that no scrolling is needed to see it.
        EXPECT_LE(grid->rowViewportPosition(2) + grid->rowHeight(2), grid->viewport()->height())
            << maximised;
    }
    // The casts give both views the common type that the braced list needs.
    for (QTableView *table : {static_cast<QTableView *>(items), static_cast<QTableView *>(grid)}) {
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            // A hidden column reports a width of 0 and would fail the comparison with its caption.
            if (!table->isColumnHidden(column)) {
                EXPECT_GE(table->columnWidth(column),
                          table->horizontalHeader()->sectionSizeHint(column))
                    << table->objectName().toStdString() << " " << column;
            }
        }
    }
}
