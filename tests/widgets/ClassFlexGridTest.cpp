/*
 * Checks the grid and list helpers: headers and column widths, filling from a statement, combo
 * boxes and export to a spreadsheet. The header tests use bare widgets and need no database. The
 * others share the small table TC that FilledLists writes, and count the messages shown to tell a
 * blank statement, which is silent, from a failing one. Headers are set before filling, since the
 * header fixes how many fields are shown.
 */
#include "core/AppState.h"
#include "widgets/ClassDBWidgets.h"
#include "widgets/ClassFlexGrid.h"
#include "support/ScriptedMessages.h"
#include "support/DatabaseFixture.h"
#include "support/XlsxReader.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Each row of the grid, its cells joined by "|".
QStringList cells(const QTableWidget &grid)
{
    QStringList rows;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.columnCount(); ++c)
            row << ClassFlexGrid::cellText(&grid, r, c);
        rows << row.join('|');
    }
    return rows;
}

} // namespace

// Widths are given in twips, 1440 to the inch, so 1440 is as many pixels as the screen has to the
// inch. A width of 0 hides the column.
TEST(ListHeader, WidthsInTwipsAndHiddenColumns)
{
    QTreeWidget list;
    ClassFlexGrid::ListView_Header(&list, {"Sr.", "Item", "Code", "Rate"}, {1440, 2880, 0});
    ASSERT_EQ(list.columnCount(), 4);
    EXPECT_EQ(list.headerItem()->text(1), "Item");
    EXPECT_EQ(list.columnWidth(0), list.logicalDpiX());
    EXPECT_EQ(list.columnWidth(1), 2 * list.logicalDpiX());
    EXPECT_TRUE(list.isColumnHidden(2));
    EXPECT_FALSE(list.isColumnHidden(3)) << "a caption without a width stays visible";

    QTableWidget grid;
    ClassFlexGrid::AdjustFLEXColumns(&grid, {"Sr.", "Item", "Code"}, {720, 1440, 0}, true, 9,
                                     ClassFlexGrid::fromBgr(16711680));
    // 720 twips are half an inch.
    EXPECT_EQ(grid.columnWidth(0), grid.logicalDpiX() / 2);
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "Item");
    EXPECT_TRUE(grid.horizontalHeaderItem(1)->font().bold());
    // The number 16711680 is 0xFF0000 with blue in its high byte, which gives pure blue.
    EXPECT_EQ(grid.horizontalHeaderItem(1)->foreground().color(), QColor(0, 0, 255));
    const int width = grid.columnWidth(1);
    ClassFlexGrid::AdjustFLEXColumns(&grid, {"Sr.", "Item", "Code"}, {5000});
    EXPECT_EQ(grid.columnWidth(1), width) << "a single width changes nothing";
}

// Half an inch is enough for "Sr." but not for the long caption, so only the second column grows
// to the size its caption asks for.
TEST(ListHeader, ACaptionWiderThanItsWidthWidensItsColumn)
{
    QTreeWidget list;
    ClassFlexGrid::ListView_Header(&list, {"Sr.", "Company Contact No."}, {720, 720});
    EXPECT_EQ(list.columnWidth(0), list.logicalDpiX() / 2);
    EXPECT_GE(list.columnWidth(1), list.header()->sectionSizeHint(1));
    EXPECT_GT(list.columnWidth(1), list.logicalDpiX() / 2);

    QTableWidget grid;
    ClassFlexGrid::AdjustFLEXColumns(&grid, {"Sr.", "Company Contact No."}, {720, 720}, true, 9);
    EXPECT_EQ(grid.columnWidth(0), grid.logicalDpiX() / 2);
    EXPECT_GE(grid.columnWidth(1), grid.horizontalHeader()->sectionSizeHint(1))
        << "measured in the caption's own bold font";
}

// Shares of the width a grid shows: kept as the grid is resized; a column
// whose caption needs more than its share takes it from the others in
// proportion to what they have beyond their captions.
TEST(ListHeader, ColumnsKeepTheirSharesAndTheirCaptionsWhole)
{
    QTableWidget grid(0, 3);
    grid.setHorizontalHeaderLabels({"A", "B", "Company Contact No."});
    // Without scroll bars the visible width depends on the grid's size alone.
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.resize(600, 200);
    // Shown first, because the shares are taken of the visible width, which is settled only by
    // then.
    grid.show();
    ClassFlexGrid::shareColumns(&grid, {0.5, 0.25, 0.25});
    const int width = grid.viewport()->width();
    // One pixel either way is allowed, as shares are rounded to whole pixels.
    EXPECT_NEAR(grid.columnWidth(0), width / 2, 1);
    EXPECT_NEAR(grid.columnWidth(2), width / 4, 1);

    // A quarter of 240 is at most 60 pixels, too few for the long caption, so the other two
    // columns must give way.
    grid.resize(240, 200);
    // Lets events raised by the resize finish before the widths are read.
    QCoreApplication::processEvents();
    QHeaderView *header = grid.horizontalHeader();
    const int narrow = grid.viewport()->width();
    EXPECT_EQ(grid.columnWidth(2), header->sectionSizeHint(2));
    EXPECT_LE(grid.columnWidth(0) + grid.columnWidth(1) + grid.columnWidth(2), narrow + 1)
        << "the others gave what the caption needed";
    EXPECT_GT(grid.columnWidth(0), grid.columnWidth(1)) << "each in proportion to its spare";
    EXPECT_GE(grid.columnWidth(1), header->sectionSizeHint(1));
}

// Fills TC with B, A, an empty text, a Null and a second A, in that order, so that sorting,
// duplicates and both kinds of blank can be told apart.
class FilledLists : public DatabaseFixture, public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The table is emptied first, so the row counts below depend on these five rows only.
        ASSERT_TRUE(db().exec("DELETE FROM TC"));
        for (const QVariant &text : {QVariant("B"), QVariant("A"), QVariant(""), QVariant(),
                                     QVariant("A")})
            ASSERT_TRUE(db().exec("INSERT INTO TC VALUES (?)", {text}));
    }

    // Takes the messages instead of the screen, so tests can count them and read their kind and
    // text.
    ScriptedMessages messages;
};

// The statement skips both A rows and so gives three, and the empty totals row makes four. The
// values fill the question marks in order: the first is a selected field, the second the text
// compared.
TEST_F(FilledLists, GridRowsNumberedFieldsInOrderAndAnEmptyTotalRow)
{
    QTableWidget grid;
    ClassFlexGrid::AdjustFLEXColumns(&grid, {"Sr.", "Condition", "Length"});
    ClassFlexGrid::ShowInAFlexGrid(&grid, db(),
                                   "SELECT conditions, length(conditions), ? FROM TC "
                                   "WHERE conditions IS NULL OR conditions <> ? ORDER BY rowid",
                                   {"not shown", "A"});
    // The third field has no column left beside the row number, so "not shown" does not appear.
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(ClassFlexGrid::cellText(&grid, 0, 0), "1");
    EXPECT_EQ(ClassFlexGrid::cellText(&grid, 0, 1), "B");
    // The empty text has length 0, while the Null in the next row has no length at all.
    EXPECT_EQ(ClassFlexGrid::cellText(&grid, 1, 2), "0");
    EXPECT_EQ(ClassFlexGrid::cellText(&grid, 2, 0), "3");
    EXPECT_EQ(ClassFlexGrid::cellText(&grid, 2, 1), "") << "a Null is an empty cell";
    EXPECT_EQ(ClassFlexGrid::cellText(&grid, 3, 0), "") << "the empty total row";
    // Numbers are aligned to the right and texts to the left.
    EXPECT_EQ(grid.item(0, 2)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(grid.item(0, 1)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    ClassFlexGrid::ShowInAFlexGrid(&grid, db(), "SELECT conditions FROM TC WHERE 0");
    // No rows found still leaves the totals row.
    EXPECT_EQ(grid.rowCount(), 1);
    // The totals are written from column 2 on, and the word "Total" goes into the column before.
    ClassFlexGrid::writeTotalsRow(&grid, 2, {0});
    EXPECT_EQ(ClassFlexGrid::cellText(&grid, 0, 2), "0");
    EXPECT_EQ(ClassFlexGrid::cellText(&grid, 0, 1), "Total");

    // A blank statement removes the totals row as well and shows no message.
    ClassFlexGrid::ShowInAFlexGrid(&grid, db(), "  ");
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_TRUE(messages.shown().isEmpty());
    ClassFlexGrid::ShowInAFlexGrid(&grid, db(), "SELECT nothing FROM TC");
    // Still 0 from the blank statement, because a failed read leaves the grid alone.
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(messages.shown().size(), 1);
}

TEST_F(FilledLists, AFailedReadIsShownAndLeavesTheGridAndTheListAsTheyWere)
{
    const QString sql = "SELECT conditions FROM TC WHERE conditions <> '' ORDER BY conditions";
    QTableWidget grid;
    ClassFlexGrid::AdjustFLEXColumns(&grid, {"Sr.", "Condition"});
    ClassFlexGrid::ShowInAFlexGrid(&grid, db(), sql);
    QTreeWidget list;
    ClassFlexGrid::ListView_Header(&list, {"Sr.", "Condition"}, {500, 1000});
    ClassDBWidgets::ShowInAListView(db(), sql, &list);
    // The last entry is the empty totals row: two empty cells joined by the bar. The list below
    // has no such row and so counts three.
    const QStringList shown = {"1|A", "2|A", "3|B", "|"};
    ASSERT_EQ(cells(grid), shown);
    ASSERT_EQ(list.topLevelItemCount(), 3);

    // The same statement now fails, while the widgets still hold what it gave before.
    exec("DROP TABLE TC");
    ClassFlexGrid::ShowInAFlexGrid(&grid, db(), sql);
    EXPECT_EQ(cells(grid), shown);
    ASSERT_EQ(messages.kinds(), QList<MessageKind>{MessageKind::Critical});
    // The database's own words are passed on in the message.
    EXPECT_TRUE(messages.lastShown().contains("no such table: TC"))
        << messages.lastShown().toStdString();

    ClassDBWidgets::ShowInAListView(db(), sql, &list);
    EXPECT_EQ(list.topLevelItemCount(), 3);
    EXPECT_EQ(list.topLevelItem(2)->text(1), "B");
    EXPECT_EQ(messages.shown().size(), 2);
}

// Alignment follows the last row, not the first. Column 1 ends in 'abc' and goes left although it
// begins with 12.5; column 2 ends in 3 and goes right although it begins with "first". The Null is
// shown as an empty cell.
TEST_F(FilledLists, ListViewRowsAlignedByTheLastRow)
{
    QTreeWidget list;
    ClassFlexGrid::ListView_Header(&list, {"Sr.", "Amount", "Note"}, {500, 1000, 1000});
    ClassDBWidgets::ShowInAListView(db(),
                                    "SELECT 12.5, ?, 'hidden' UNION ALL SELECT 7, NULL, 'x' "
                                    "UNION ALL SELECT 'abc', 3, 'y'",
                                    &list, {"first"});
    ASSERT_EQ(list.topLevelItemCount(), 3);
    EXPECT_EQ(list.topLevelItem(0)->text(0), "1");
    EXPECT_EQ(list.topLevelItem(2)->text(0), "3");
    EXPECT_EQ(list.topLevelItem(0)->text(1), "12.5");
    EXPECT_EQ(list.topLevelItem(0)->text(2), "first");
    EXPECT_EQ(list.topLevelItem(1)->text(2), "");
    EXPECT_EQ(list.columnCount(), 3) << "the third field is not shown";
    EXPECT_EQ(list.topLevelItem(0)->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignLeft)
        << "the last row's text decides";
    EXPECT_EQ(list.topLevelItem(0)->textAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // A blank statement empties the list without a message.
    ClassDBWidgets::ShowInAListView(db(), "   ", &list);
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// The five rows give two entries: A once, then B, with the empty text and the Null left out.
TEST_F(FilledLists, ComboBoxesFilledFromColumnsAndStatements)
{
    QComboBox combo;
    combo.setEditable(true);
    ClassDBWidgets::DistinctRecord(db(), "conditions", "TC", &combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "A");
    EXPECT_EQ(combo.itemText(1), "B");
    // Filling the box chooses nothing.
    EXPECT_EQ(combo.currentText(), "");

    ClassDBWidgets::addAnyCategoryInCombo(db(), 0, " ", &combo);
    EXPECT_EQ(combo.count(), 2) << "a blank statement leaves the combo box alone";
    // A failing statement shows a message and keeps the entries, unlike DistinctRecord below,
    // which clears the box before it reads.
    ClassDBWidgets::addAnyCategoryInCombo(db(), 0, "SELECT nothing FROM TC", &combo);
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(messages.shown().size(), 1);

    ClassDBWidgets::DistinctRecord(db(), "nothing", "TC", &combo);
    EXPECT_EQ(combo.count(), 0) << "emptied before the failure";
    EXPECT_EQ(messages.shown().size(), 2);
}

TEST_F(FilledLists, ExportsWriteTheShownCellsAndOpenTheFile)
{
    QTemporaryDir folder;
    QStringList opened;
    bool canOpen = true;
    // Puts the program folder back and removes the opener even if a failed ASSERT leaves the test
    // early; both outlast this test. It must be created before the folder is changed, as it notes
    // the old one. Declared after the list and the flag, it is destroyed before them, so the
    // opener never outlives what it refers to.
    struct Restore
    {
        QString folder = appState().AppFolder;
        ~Restore()
        {
            appState().AppFolder = folder;
            ClassFlexGrid::setOpener({});
        }
    } restore;
    appState().AppFolder = folder.path();
    // Stands in for starting a program: it notes the path and answers as canOpen says.
    ClassFlexGrid::setOpener([&](const QString &path) {
        opened << path;
        return canOpen;
    });

    QTableWidget grid;
    ClassFlexGrid::AdjustFLEXColumns(&grid, {"Sr.", "Condition", "Length"});
    ClassFlexGrid::ShowInAFlexGrid(&grid, db(), "SELECT conditions, length(conditions) FROM TC "
                                                "WHERE conditions <> '' ORDER BY conditions");
    // The three texts A, A and B have length 1 each, so the total is 3.
    ClassFlexGrid::writeTotalsRow(&grid, 2, {3});
    QString name = "Report1";
    ASSERT_TRUE(ClassFlexGrid::printFLEXinExcel(name, &grid, "Details of Cash"));
    ASSERT_EQ(opened.size(), 1);
    XlsxReader sheet(opened.last());
    // The sheet begins with the title, then the captions in row 2. The three data rows are 3 to 5,
    // which puts the totals in row 6.
    EXPECT_EQ(sheet.row(1), QStringList({"Details of Cash"}));
    EXPECT_EQ(sheet.row(2), QStringList({"Sr.", "Condition", "Length"}));
    EXPECT_EQ(sheet.row(3), QStringList({"1", "A", "1"}));
    EXPECT_EQ(sheet.row(6), QStringList({"", "Total", "3"}));
    EXPECT_TRUE(sheet.bold("C6"));
    // The totals row is set off by bold text and a fill; C3 shows that the data rows are not bold.
    EXPECT_EQ(sheet.fill("C6"), "00FFFF");
    EXPECT_FALSE(sheet.bold("C3"));

    QTreeWidget list;
    ClassFlexGrid::ListView_Header(&list, {"Sr.", "Condition"}, {500, 2000});
    ClassDBWidgets::ShowInAListView(db(), "SELECT conditions FROM TC WHERE conditions <> '' "
                                          "ORDER BY conditions DESC",
                                    &list);
    // The file is now written but cannot be opened. The export still counts as done and only shows
    // a message.
    canOpen = false;
    name = "Report";
    ASSERT_TRUE(ClassFlexGrid::printListViewExcel(name, &list, "Report From x to y"));
    EXPECT_EQ(messages.shown().size(), 1) << "a file no program could open is told";
    XlsxReader listSheet(opened.last());
    EXPECT_EQ(opened.last(), QDir(folder.path()).filePath("Excel Files/Report.xlsx"));
    EXPECT_EQ(listSheet.row(3), QStringList({"1", "B"}));
    // The list has no totals row, so its third and last entry is in row 5.
    EXPECT_EQ(listSheet.row(5), QStringList({"3", "A"}));
    // The row number is stored as a number and not as text.
    EXPECT_TRUE(listSheet.isNumber("A5"));

    // A file that cannot be written is told and nothing is opened.
    QFile blocker(QDir(folder.path()).filePath("Excel Files/Report.xlsx"));
    // The finished file makes way for a folder of the same name, which cannot be written as a
    // file.
    ASSERT_TRUE(QFile::remove(blocker.fileName()));
    ASSERT_TRUE(QDir(folder.path()).mkpath("Excel Files/Report.xlsx"));
    name = "Report";
    EXPECT_FALSE(ClassFlexGrid::printListViewExcel(name, &list, "Report"));
    // Still the two files from before, so the opener was not called for the failed export.
    EXPECT_EQ(opened.size(), 2);
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.kinds().last(), MessageKind::Warning);
    EXPECT_TRUE(messages.lastShown().contains("Report.xlsx"));
}
