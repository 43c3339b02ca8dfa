#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SheetWriter;

// Writes what a window's grid or list shows into a spreadsheet file,
// "Excel Files/<name>.xlsx" in the data folder, as a fresh file each time.
// Telling the user of a failure and opening the file are the caller's
// business (the widget side shows the reason and hands the file to the
// desktop's default program).
//
// Sheet layout, rows and columns counted from 1: the heading in row
// `stFrmRow`, column 1 (left out when it is blank); the header row in row
// `stFrmRow` + 1; the data rows from row `stFrmRow` + 2 on, one a row, in
// order. A cell text that is a plain number ("12.5", "-3") is written as a
// number, as a spreadsheet reads a typed number; any other text (a date, a
// code with leading zeros) stays text.
class SpreadsheetExport
{
public:
    struct Cell
    {
        QString text;
        double fontSize = 0; // points; 0 keeps the sheet's own size
        bool bold = false;
        std::optional<unsigned> background; // 0xRRGGBB
    };

    // A grid: its header texts and its data rows, every column of each.
    struct Grid
    {
        QStringList headers;
        QList<QList<Cell>> rows;
    };

    // A list: its column captions and widths (in pixels at 96 dots an inch;
    // 0 hides the column) and the texts of each item, one a column.
    struct List
    {
        QStringList headers;
        QList<int> widths;
        QList<QStringList> rows;
    };

    explicit SpreadsheetExport(const QString &appFolder) : m_appFolder(appFolder) {}

    // <data folder>/Excel Files
    QString folder() const;

    // The grid's columns from `stFrmCol` (0 = the first) on, with each data
    // cell's font size, boldness and background. `fileName` gets ".xlsx"
    // appended. Gives the path of the written file, or an empty text when it
    // could not be written (error() says why; no other file is left behind).
    QString printFLEXinExcel(QString &fileName, const Grid &grid, const QString &heading,
                             int stFrmRow = 1, int stFrmCol = 0);

    // The list's columns from position `stFrmCol` (1 = the first) on: a bold,
    // size-10 header row with the list's column widths, then each item
    // numbered from 1 in the first sheet column (the item's own first text is
    // not copied) followed by its texts from column `stFrmCol` on.
    QString printListViewExcel(QString &fileName, const List &list, const QString &heading,
                               int stFrmRow = 1, int stFrmCol = 1);

    // Why the last export wrote no file, in words for the user.
    const QString &error() const { return m_error; }

private:
    // Writes a fresh sheet into "<folder>/<fileName>.xlsx" (`fileName` gets
    // ".xlsx" appended): the heading in row `stFrmRow` unless it is blank, then
    // what `body` writes from `headerRow`, the row after it (rows and columns
    // of the sheet counted from 0 there).
    QString writeSheet(QString &fileName, const QString &heading, int stFrmRow,
                       const std::function<void(SheetWriter &sheet, int headerRow)> &body);

    QString m_appFolder;
    QString m_error;
};
