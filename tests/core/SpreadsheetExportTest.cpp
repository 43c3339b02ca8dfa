/*
 * Exports grids and lists to workbooks in a temporary folder, then reopens each workbook with
 * XlsxReader to compare cell text, number typing, fonts, fills and hidden columns. The export
 * calls take the file name by reference and hand back the full path, so a test keeps the name in a
 * variable and reads the sheet through the returned path. An empty path means failure, with the
 * reason in error(). The last test provokes two such failures by putting something in the way on
 * disk.
 */
#include "core/SpreadsheetExport.h"
#include "support/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Without a background the cell gets no fill, which the reader reports as an empty string. A
// colour is written as red, green, blue, so 0x00FFFF reads back as "00FFFF".
SpreadsheetExport::Cell cell(const QString &text, bool bold = false,
                             std::optional<unsigned> background = std::nullopt)
{
    SpreadsheetExport::Cell c;
    c.text = text;
    c.fontSize = 8;
    c.bold = bold;
    c.background = background;
    return c;
}

// A ledger grid: a serial column, then date, particulars and amount, with a
// bold cyan total row as the totals leave it.
SpreadsheetExport::Grid ledgerGrid()
{
    SpreadsheetExport::Grid grid;
    grid.headers = {"Sr.", "Date", "Particulars", "Amount"};
    // The amount "007" is there to look like a number and yet stay text. The total still counts it
    // as 7: 1250.5 + 7 = 1257.5.
    grid.rows = {
        {cell("1"), cell("05-Apr-2026"), cell("Cash"), cell("1250.5")},
        {cell("2"), cell("06-Apr-2026"), cell("Bank"), cell("007")},
        {cell(""), cell(""), cell("Total", true, 0x00FFFF), cell("1257.5", true, 0x00FFFF)},
    };
    return grid;
}

class SpreadsheetExportTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so every test starts with an empty
    // folder, which is removed when the object is destroyed.
    QTemporaryDir folder;
};

} // namespace

TEST_F(SpreadsheetExportTest, GridLandsBelowItsHeadingWithTheCellsFormatting)
{
    SpreadsheetExport exporter(folder.path());
    QString name = "Report1";
    const QString path = exporter.printFLEXinExcel(name, ledgerGrid(), "Details of Ram Traders");
    // The call changes the caller's variable: "Report1" comes back with its extension added.
    EXPECT_EQ(name, "Report1.xlsx");
    EXPECT_EQ(path, QDir(folder.path()).filePath("Excel Files/Report1.xlsx"));

    XlsxReader sheet(path);
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(sheet.row(1), QStringList({"Details of Ram Traders"}));
    EXPECT_EQ(sheet.row(2), QStringList({"Sr.", "Date", "Particulars", "Amount"}));
    EXPECT_EQ(sheet.row(3), QStringList({"1", "05-Apr-2026", "Cash", "1250.5"}));
    EXPECT_EQ(sheet.row(4), QStringList({"2", "06-Apr-2026", "Bank", "007"}));
    // Heading in row 1, headers in row 2 and three grid rows make row 5 the last.
    EXPECT_EQ(sheet.lastRow(), 5);
    EXPECT_TRUE(sheet.isNumber("D3"));
    EXPECT_FALSE(sheet.isNumber("D4")) << "a code with a leading zero stays text";
    EXPECT_FALSE(sheet.isNumber("B3"));
    EXPECT_EQ(sheet.fontSize("C3"), 8);
    EXPECT_FALSE(sheet.bold("D3"));
    EXPECT_TRUE(sheet.bold("D5"));
    EXPECT_EQ(sheet.fill("D5"), "00FFFF");
    EXPECT_EQ(sheet.fill("D3"), "");
    EXPECT_FALSE(sheet.bold("A2")) << "the header row carries no formatting";
    // The name with ".part" added must be gone once the export has succeeded.
    EXPECT_FALSE(QFileInfo::exists(path + ".part"));
    EXPECT_TRUE(exporter.error().isEmpty());
}

TEST_F(SpreadsheetExportTest, GridStartRowAndColumnAndABlankHeading)
{
    SpreadsheetExport exporter(folder.path());
    QString name = "Report1";
    // Start row 4 puts the heading in row 4, the headers in row 5 and the first data in row 6.
    // Start column 1 counts from zero, so "Sr." at index 0 is left out.
    XlsxReader sheet(exporter.printFLEXinExcel(name, ledgerGrid(), "Profit & Loss A/c", 4, 1));
    EXPECT_EQ(sheet.row(4), QStringList({"Profit & Loss A/c"}));
    EXPECT_EQ(sheet.row(5), QStringList({"Date", "Particulars", "Amount"}));
    EXPECT_EQ(sheet.row(6), QStringList({"05-Apr-2026", "Cash", "1250.5"}));
    EXPECT_FALSE(sheet.has("A1"));

    // Again under the same name, blank heading and no rows: a fresh file.
    SpreadsheetExport::Grid empty;
    empty.headers = {"Sr.", "Date"};
    // The first export changed the variable, so it is set back to make the second call write to
    // the same name.
    name = "Report1";
    XlsxReader again(exporter.printFLEXinExcel(name, empty, "   "));
    // A heading of spaces only counts as blank and writes no cell, yet row 1 stays reserved and
    // the headers still go to row 2.
    EXPECT_FALSE(again.has("A1"));
    EXPECT_EQ(again.row(2), QStringList({"Sr.", "Date"}));
    // The first export ran to row 8 (4 for the heading, 5 for the headers, 6 to 8 for data), so a
    // last row of 2 shows that the old content was replaced.
    EXPECT_EQ(again.lastRow(), 2) << "nothing of the first export is left";
}

TEST_F(SpreadsheetExportTest, ListNumbersItsRowsUnderABoldHeader)
{
    SpreadsheetExport::List list;
    list.headers = {"Sr.", "Bill No", "Party", "Hidden", "Amount"};
    // One width for each header, in the same order. The 0 hides "Hidden", which is column 4 when
    // the reader counts from 1, while its text is still written to the sheet.
    list.widths = {40, 80, 160, 0, 90};
    // The first field of the first two rows must not reach the sheet: the serials 1 and 2 are
    // written there instead, as numbers.
    list.rows = {
        {"ignored", "S-101", "Ram Traders", "x", "120.5"},
        {"ignored", "S-102", "Shyam & Co", "y", "80"},
        {"3", "", "", "", "200.5"},
    };
    SpreadsheetExport exporter(folder.path());
    QString name = "Sale Summary Report";
    const QString path = exporter.printListViewExcel(
        name, list, "Sale Summary Report  from  01-Apr-2026 to 30-Apr-2026");
    EXPECT_EQ(name, "Sale Summary Report.xlsx");

    XlsxReader sheet(path);
    ASSERT_TRUE(sheet.ok());
    EXPECT_EQ(sheet.text("A1"), "Sale Summary Report  from  01-Apr-2026 to 30-Apr-2026");
    EXPECT_EQ(sheet.row(2), QStringList({"Sr.", "Bill No", "Party", "Hidden", "Amount"}));
    EXPECT_TRUE(sheet.bold("B2"));
    EXPECT_EQ(sheet.fontSize("B2"), 10);
    EXPECT_EQ(sheet.row(3), QStringList({"1", "S-101", "Ram Traders", "x", "120.5"}));
    EXPECT_EQ(sheet.row(4), QStringList({"2", "S-102", "Shyam & Co", "y", "80"}));
    EXPECT_EQ(sheet.row(5), QStringList({"3", "", "", "", "200.5"}));
    EXPECT_TRUE(sheet.isNumber("A3"));
    EXPECT_TRUE(sheet.isNumber("A4"));
    EXPECT_FALSE(sheet.bold("B3"));
    EXPECT_TRUE(sheet.columnHidden(4));
    EXPECT_FALSE(sheet.columnHidden(3));
}

TEST_F(SpreadsheetExportTest, AFileThatCannotBeWrittenIsReported)
{
    // "Excel Files" is taken by a plain file, so no folder can be made.
    {
        // The inner block closes the file before the export runs, leaving an empty file that holds
        // the folder's name.
        QFile blocker(QDir(folder.path()).filePath("Excel Files"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    SpreadsheetExport exporter(folder.path());
    QString name = "Report";
    EXPECT_TRUE(exporter.printFLEXinExcel(name, ledgerGrid(), "Heading").isEmpty());
    EXPECT_TRUE(exporter.error().contains("Excel Files")) << exporter.error().toStdString();

    // A folder in the way of the file itself.
    QTemporaryDir other;
    // Here the folder can be made, but a directory already has the workbook's own name, so the
    // failure comes at the file and the error names it.
    ASSERT_TRUE(QDir(other.path()).mkpath("Excel Files/Report.xlsx"));
    QString again = "Report";
    SpreadsheetExport blocked(other.path());
    EXPECT_TRUE(blocked.printListViewExcel(again, {}, "").isEmpty());
    EXPECT_TRUE(blocked.error().contains("Report.xlsx")) << blocked.error().toStdString();
    // QDir::Files leaves out the blocking directory itself, so an empty list means that the failed
    // export left no file behind.
    EXPECT_EQ(QDir(other.path() + "/Excel Files").entryList(QDir::Files), QStringList())
        << "no part-written file is left";
}
