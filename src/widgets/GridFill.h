#pragma once

#include "core/Database.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QHeaderView;
class QTableView;
class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

// Filling the two list controls the windows show: a grid (QTableWidget, its
// captions in the horizontal header and its data rows counted from 0) and a
// list view (QTreeWidget used as a flat list with column headers): their
// columns, rows, alignments and totals rows. Widths are given in twips
// (GridUnits). Nothing is kept between calls.
namespace ClassFlexGrid {

// Sets up a grid's columns: one per caption, every cell emptied (the row
// count stays), the header 500 twips high with the captions in the given
// font size, boldness and colour. With more than one width, column i takes
// width i (0 hides it); with one width or none the widths stay. With
// `alignLeft` every column is left-aligned.
void AdjustFLEXColumns(QTableWidget *grid, const QStringList &captions,
                       const QList<int> &widthsTwips = {}, bool fontBold = false,
                       int fontSize = 8, const QColor &fontColor = Qt::black,
                       bool alignLeft = false);

// Gives section `section` of a list's header `pixels` of width, or more where
// its caption needs more to be read whole.
void setSectionWidth(QHeaderView *header, int section, int pixels);

// Keeps the first columns of `view` at the given shares of the width it
// shows, again whenever that width changes. No column is narrower than its
// caption: what a short column needs more is taken from the others in
// proportion to what they have beyond their captions.
void shareColumns(QTableView *view, const QList<double> &shares);

// Right-aligns columns `from` through `upto`.
void setRightAlignFLEXColumns(QTableWidget *grid, int from, int upto);

// Fills a grid from `sql`: every earlier row is dropped, then one row per
// result row with the running number (1, 2, ...) in column 0 and the fields
// in order from column 1 (fields beyond the grid's columns are not shown; a
// Null is an empty cell). With `extraRow` one empty row follows, where
// writeTotalsRow writes the totals. A blank statement leaves the grid
// without rows; a failing one shows its failure and leaves the grid as it was.
void ShowInAFlexGrid(QTableWidget *grid, Database &db, const QString &sql,
                     const QVariantList &values = {}, bool extraRow = true);
// The same from rows the window has already read; rows whose read failed
// leave the grid as it was.
void ShowInAFlexGrid(QTableWidget *grid, const Rows &rows, bool extraRow = true);

// Replaces the grid's rows with `rows`, each the texts of its cells from
// column 0 (texts beyond the grid's columns are not shown).
void setGridRows(QTableWidget *grid, const QList<QStringList> &rows);
// The texts of a grid row made from a row read from the database.
using RowCells = std::function<QStringList(const Row &row)>;
// The same from rows read: one grid row for each, its cells the texts that
// `cells` makes of it, or without `cells` the fields' texts in order. A failed
// read leaves the grid as it was and gives false.
bool fillGrid(QTableWidget *grid, const Rows &rows, const RowCells &cells = {});

// Makes a grid a list that is read, not edited, and picked a whole row at a
// time: one row selected, no row numbers, no word wrap.
void setPickList(QTableWidget *grid);
// Makes each row of a grid one line of text high.
void setOneLineRows(QTableWidget *grid);

// Writes `totals` into the grid's last row from column `fromCol` on, each
// as number text, bold on cyan; with `printTotal`, "Total" goes into column
// `fromCol` - 1, also bold on cyan. The figures come from the rows the grid
// was filled from (AmountRules::columnTotal), never from its cells.
void writeTotalsRow(QTableWidget *grid, int fromCol, const QList<double> &totals,
                    bool printTotal = true);

// Sets a list's columns: one per caption, left-aligned; width i when it is
// above 0, else the column is hidden. A caption without a width keeps the
// list's default width.
void ListView_Header(QTreeWidget *list, const QStringList &captions,
                     const QList<int> &widthsTwips);

// A grid cell's text ("" for a cell never written), and writing one with its
// column's alignment.
QString cellText(const QTableWidget *grid, int row, int col);
QTableWidgetItem *setCellText(QTableWidget *grid, int row, int col, const QString &text);

// A column's alignment for every cell in it, and for cells written later.
void setColumnAlignment(QTableWidget *grid, int col, Qt::Alignment alignment);
void setColumnAlignment(QTreeWidget *list, int col, Qt::Alignment alignment);

} // namespace ClassFlexGrid
