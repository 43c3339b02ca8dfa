/*
 * Copies what a table or tree widget shows into plain headers and rows, has SpreadsheetExport
 * write them to a file, and opens that file for the user. Both exports end in finishExport, which
 * takes an empty path as failure and shows the exporter's error, and otherwise passes the path to
 * openSpreadsheet. The function that opens files is one shared value, replaced through setOpener
 * and read at each opening.
 */
#include "widgets/GridExport.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/SpreadsheetExport.h"
#include "widgets/GridCells.h"

#include <QDesktopServices>
#include <QDir>
#include <QTableWidget>
#include <QTreeWidget>
#include <QUrl>

#include <memory>

namespace ClassFlexGrid {

namespace {

using Cells::WaitCursor;
using Cells::cellFont;

Opener &opener()
{
    // Starts empty, which openSpreadsheet takes to mean the desktop.
    static Opener current;
    return current;
}

bool openWithDesktop(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Tells why no file was written, or opens the written one for the user.
bool finishExport(const SpreadsheetExport &exporter, const QString &path)
{
    if (path.isEmpty()) {
        Messages::warning(exporter.error());
        return false;
    }
    // The result is dropped on purpose of the return value: true means the file was written, even
    // if no program opened it.
    ClassFlexGrid::openSpreadsheet(path);
    return true;
}

} // namespace

bool printFLEXinExcel(QString &fileName, QTableWidget *grid, const QString &heading,
                      int stFrmRow, int stFrmCol)
{
    if (!grid)
        return false;
    // Held by pointer so that the wait cursor can end before finishExport shows a message or
    // starts a program; an earlier return would still restore it.
    auto wait = std::make_unique<WaitCursor>();
    SpreadsheetExport::Grid sheet;
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QTableWidgetItem *header = grid->horizontalHeaderItem(c);
        sheet.headers << (header ? header->text() : QString());
    }
    sheet.rows.reserve(grid->rowCount());
    for (int r = 0; r < grid->rowCount(); ++r) {
        QList<SpreadsheetExport::Cell> row;
        row.reserve(grid->columnCount());
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QTableWidgetItem *item = grid->item(r, c);
            SpreadsheetExport::Cell cell;
            const QFont font = cellFont(grid, item);
            cell.text = item ? item->text() : QString();
            // A font sized in pixels reports a point size of -1, which goes out as 0.
            cell.fontSize = font.pointSizeF() > 0 ? font.pointSizeF() : 0;
            cell.bold = font.bold();
            // An item without a background has a NoBrush brush whose colour is black, so it is
            // skipped and the cell keeps its default. The mask drops the alpha byte: 0xFFFFCC00
            // becomes 0xFFCC00.
            if (item && item->background().style() != Qt::NoBrush)
                cell.background = item->background().color().rgb() & 0xFFFFFF;
            row << cell;
        }
        sheet.rows << row;
    }
    SpreadsheetExport exporter(appState().AppFolder);
    const QString path = exporter.printFLEXinExcel(fileName, sheet, heading, stFrmRow, stFrmCol);
    wait.reset();
    return finishExport(exporter, path);
}

bool printListViewExcel(QString &fileName, QTreeWidget *list, const QString &heading,
                        int stFrmRow, int stFrmCol)
{
    if (!list)
        return false;
    auto wait = std::make_unique<WaitCursor>();
    SpreadsheetExport::List sheet;
    const QTreeWidgetItem *header = list->headerItem();
    const int dpi = list->logicalDpiX() > 0 ? list->logicalDpiX() : 96;
    for (int c = 0; c < list->columnCount(); ++c) {
        sheet.headers << header->text(c);
        // Widths are scaled to 96 dpi, so 150 pixels at 144 dpi give 100. A hidden column keeps
        // its place with width 0, so headers, widths and texts stay aligned by index.
        sheet.widths << (list->isColumnHidden(c) ? 0 : qRound(list->columnWidth(c) * 96.0 / dpi));
    }
    sheet.rows.reserve(list->topLevelItemCount());
    // Top-level items only; nested children are not copied.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        QStringList texts;
        texts.reserve(list->columnCount());
        for (int c = 0; c < list->columnCount(); ++c)
            texts << item->text(c);
        sheet.rows << texts;
    }
    SpreadsheetExport exporter(appState().AppFolder);
    const QString path = exporter.printListViewExcel(fileName, sheet, heading, stFrmRow, stFrmCol);
    wait.reset();
    return finishExport(exporter, path);
}

bool openSpreadsheet(const QString &path)
{
    const Opener &open = opener();
    const bool opened = open ? open(path) : openWithDesktop(path);
    if (!opened)
        Messages::info(QStringLiteral("The spreadsheet was saved as \"%1\", but no program "
                                      "could be started to open it.")
                           .arg(QDir::toNativeSeparators(path)));
    return opened;
}

void setOpener(Opener open)
{
    opener() = std::move(open);
}

} // namespace ClassFlexGrid
