/*
 * Builds and fills the table and list widgets: columns first, then rows, then an optional totals
 * row. Row data reaches the grid through setCellText, which creates missing items and picks each
 * cell's alignment. A column's chosen alignment is kept on its header item under kAlignmentRole,
 * so cells written later find it there. AdjustFLEXColumns puts in new header items, so alignments
 * must be set after it. Shared widths work apart from this, through an object owned by the view
 * that refits the columns on every resize of the viewport.
 */
#include "widgets/GridFill.h"

#include "core/ClassDB.h"
#include "core/Numbers.h"
#include "widgets/GridCells.h"
#include "widgets/GridUnits.h"
#include "widgets/WindowHelpers.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>

namespace ClassFlexGrid {

namespace {

using Cells::WaitCursor;
using Cells::cellFont;

// Holds the alignment for a column's cells, apart from the header item's own text alignment, so
// the caption is not moved by it.
constexpr int kAlignmentRole = Qt::UserRole + 0x51A;

const QColor kTotalBackground(0, 255, 255); // &HFFFF00

// Refits a view's columns to their shares whenever its visible width changes.
class ColumnShares : public QObject
{
public:
    static constexpr QLatin1StringView kName{"_columnShares"};

    ColumnShares(QTableView *view, const QList<double> &shares)
        : QObject(view), m_view(view), m_viewport(view->viewport()), m_shares(shares)
    {
        setObjectName(kName);
        m_viewport->installEventFilter(this);
        // The view may already have its final size, so the first fit does not wait for a resize
        // event.
        fit();
    }

    void setShares(const QList<double> &shares)
    {
        m_shares = shares;
        fit();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Compared with the viewport kept: events still reach it while the
        // view is destroyed, when the view is no view to ask.
        if (watched == m_viewport && event->type() == QEvent::Resize)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    // Works in three passes: wanted widths and caption needs, then cuts that make room for the
    // short columns, then the resizing. Columns beyond the list of shares are not touched.
    void fit()
    {
        QHeaderView *header = m_view->horizontalHeader();
        const int width = m_view->viewport()->width();
        const int count = qMin(int(m_shares.size()), header->count());
        QList<int> widths(count, 0);
        QList<int> needs(count, 0);
        int missing = 0;
        int spare = 0;
        for (int c = 0; c < count; ++c) {
            // A hidden column keeps 0 in both lists, so it neither asks for pixels nor gives any;
            // its share stays unassigned.
            if (header->isSectionHidden(c))
                continue;
            needs[c] = header->sectionSizeHint(c);
            widths[c] = qRound(width * m_shares.at(c));
            missing += qMax(0, needs[c] - widths[c]);
            widths[c] = qMax(widths[c], needs[c]);
            spare += widths[c] - needs[c];
        }
        // What the short columns need more is taken from the others, each
        // giving in proportion to its spare; the pixels left by rounding
        // down come from the first that still have spare.
        const int taken = qMin(missing, spare);
        // When the spare pixels cannot cover what is missing, every visible column ends at its
        // caption's need and the total is wider than the viewport.
        QList<int> spares(count, 0);
        int given = 0;
        for (int c = 0; c < count; ++c) {
            spares[c] = widths[c] - needs[c];
            // The 64-bit product cannot overflow as an int product might, and the test on spare
            // avoids dividing by zero. As taken is at most spare, no cut exceeds the column's own
            // spare.
            const int cut = spare > 0 ? int(qint64(taken) * spares[c] / spare) : 0;
            widths[c] -= cut;
            spares[c] -= cut;
            given += cut;
        }
        // Width 300 with shares 0.5, 0.3, 0.2 and needs 50, 60, 90: the wanted widths are 150, 90,
        // 60, so 30 are missing and the spares are 100 and 30. The cuts round down to 23 and 6,
        // this loop takes the last pixel from the first column, and the result is 126, 84, 90,
        // again 300.
        for (int c = 0; c < count && given < taken; ++c) {
            const int cut = qMin(spares[c], taken - given);
            widths[c] -= cut;
            given += cut;
        }
        for (int c = 0; c < count; ++c) {
            if (!header->isSectionHidden(c))
                header->resizeSection(c, widths[c]);
        }
    }

    QTableView *m_view;
    QObject *m_viewport;
    // Fractions of the viewport width by column: 0.25 of 400 pixels asks for 100.
    QList<double> m_shares;
};

QTableWidgetItem *headerItem(QTableWidget *grid, int col)
{
    QTableWidgetItem *item = grid->horizontalHeaderItem(col);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setHorizontalHeaderItem(col, item);
    }
    return item;
}

// A cell's alignment: its column's when one was set, else numbers to the
// right and other text to the left.
Qt::Alignment cellAlignment(const QTableWidget *grid, int col, const QString &text)
{
    if (const QTableWidgetItem *header = grid->horizontalHeaderItem(col)) {
        const QVariant set = header->data(kAlignmentRole);
        if (set.isValid())
            return Qt::Alignment(set.toInt());
    }
    return (Numbers::readsAsNumber(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QTableWidgetItem *itemAt(QTableWidget *grid, int row, int col)
{
    QTableWidgetItem *item = grid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        // A cell made without text still gets its column's alignment; setCellText works it out
        // again once there is text.
        item->setTextAlignment(cellAlignment(grid, col, QString()));
        grid->setItem(row, col, item);
    }
    return item;
}

// Changes only font and background, so text and alignment written before it stay.
void markTotal(QTableWidget *grid, int row, int col)
{
    QTableWidgetItem *item = itemAt(grid, row, col);
    QFont font = cellFont(grid, item);
    font.setBold(true);
    item->setFont(font);
    item->setBackground(kTotalBackground);
}

} // namespace

void AdjustFLEXColumns(QTableWidget *grid, const QStringList &captions,
                       const QList<int> &widthsTwips, bool fontBold, int fontSize,
                       const QColor &fontColor, bool alignLeft)
{
    if (!grid)
        return;
    grid->setColumnCount(int(captions.size()));
    grid->clearContents();
    grid->verticalHeader()->hide();
    // At 96 dpi, 500 twips come to 33 pixels.
    grid->horizontalHeader()->setFixedHeight(twipsToPixels(grid, 500, Qt::Vertical));

    QFont font = grid->font();
    // A size of 0 or less keeps the grid's own font size.
    if (fontSize > 0)
        font.setPointSize(fontSize);
    font.setBold(fontBold);
    for (int i = 0; i < captions.size(); ++i) {
        auto *header = new QTableWidgetItem(captions.at(i));
        header->setFont(font);
        header->setForeground(fontColor);
        if (alignLeft)
            header->setData(kAlignmentRole, int(Qt::AlignLeft | Qt::AlignVCenter));
        // The grid owns the new item and deletes the old one, along with any alignment stored on
        // it. It must be in place before setSectionWidth, which measures the caption through the
        // size hint.
        grid->setHorizontalHeaderItem(i, header);
        // A single width counts as none. Columns past the end of the list keep both their width
        // and their hidden state.
        if (widthsTwips.size() > 1 && i < widthsTwips.size()) {
            const int width = widthsTwips.at(i);
            grid->setColumnHidden(i, width <= 0);
            if (width > 0)
                setSectionWidth(grid->horizontalHeader(), i, twipsToPixels(grid, width));
        }
    }
}

void setSectionWidth(QHeaderView *header, int section, int pixels)
{
    header->resizeSection(section, qMax(pixels, header->sectionSizeHint(section)));
}

void shareColumns(QTableView *view, const QList<double> &shares)
{
    // A view has one ColumnShares at most: a second would fit the same columns to other shares on
    // each resize. It is looked up by name as a plain QObject and then cast, since the class has
    // no Q_OBJECT macro. A new one belongs to the view.
    if (auto *kept = dynamic_cast<ColumnShares *>(
            view->findChild<QObject *>(ColumnShares::kName, Qt::FindDirectChildrenOnly)))
        kept->setShares(shares);
    else
        new ColumnShares(view, shares);
}

void setRightAlignFLEXColumns(QTableWidget *grid, int from, int upto)
{
    if (!grid)
        return;
    // The range is clipped to the grid: -2 through 99 on five columns covers 0 to 4, and `from`
    // above `upto` does nothing.
    for (int c = qMax(from, 0); c <= upto && c < grid->columnCount(); ++c)
        setColumnAlignment(grid, c, Qt::AlignRight | Qt::AlignVCenter);
}

void setColumnAlignment(QTableWidget *grid, int col, Qt::Alignment alignment)
{
    if (!grid || col < 0 || col >= grid->columnCount())
        return;
    // Cells without an item are skipped below; itemAt reads this stored value when it creates
    // them.
    headerItem(grid, col)->setData(kAlignmentRole, int(alignment));
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (QTableWidgetItem *item = grid->item(r, col))
            item->setTextAlignment(alignment);
    }
}

void setColumnAlignment(QTreeWidget *list, int col, Qt::Alignment alignment)
{
    if (!list || col < 0 || col >= list->columnCount())
        return;
    QTreeWidgetItem *header = list->headerItem();
    header->setData(col, kAlignmentRole, int(alignment));
    header->setTextAlignment(col, alignment | Qt::AlignVCenter);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setTextAlignment(col, alignment);
}

QString cellText(const QTableWidget *grid, int row, int col)
{
    // A position outside the grid has no item either, so it also reads as empty text.
    const QTableWidgetItem *item = grid ? grid->item(row, col) : nullptr;
    return item ? item->text() : QString();
}

QTableWidgetItem *setCellText(QTableWidget *grid, int row, int col, const QString &text)
{
    // Callers rely on this check: setGridRows passes texts beyond the last column and they are
    // dropped here.
    if (!grid || row < 0 || col < 0 || row >= grid->rowCount() || col >= grid->columnCount())
        return nullptr;
    QTableWidgetItem *item = itemAt(grid, row, col);
    item->setText(text);
    // Worked out on every write, so without a column alignment a cell changes sides when its text
    // turns from words to a number.
    item->setTextAlignment(cellAlignment(grid, col, text));
    return item;
}

void ShowInAFlexGrid(QTableWidget *grid, Database &db, const QString &sql,
                     const QVariantList &values, bool extraRow)
{
    if (!grid)
        return;
    if (sql.trimmed().isEmpty()) {
        grid->setRowCount(0);
        return;
    }
    // The lambda ends the wait cursor's scope before a failure message can open.
    const Rows rows = [&] {
        WaitCursor wait;
        return db.select(sql, values);
    }();
    if (!rows.ok()) {
        showReadFailure(QStringLiteral("The list could not be read.\n\n") + rows.error());
        return;
    }
    ShowInAFlexGrid(grid, rows, extraRow);
}

void ShowInAFlexGrid(QTableWidget *grid, const Rows &rows, bool extraRow)
{
    if (!grid || !rows.ok())
        return;
    const bool sorting = grid->isSortingEnabled();
    // With sorting on, a row could move as soon as its sort column is written, and the remaining
    // fields would land in another row.
    grid->setSortingEnabled(false);
    grid->setUpdatesEnabled(false);
    // Dropping to 0 rows first deletes the old items; otherwise Null fields, which are not written
    // below, would show earlier text.
    grid->setRowCount(0);
    grid->setRowCount(rows.size());
    const int fields = int(rows.columns().size());
    const int lastCol = grid->columnCount() - 1;
    for (int r = 0; r < rows.size(); ++r) {
        const Row row = rows.at(r);
        setCellText(grid, r, 0, QString::number(r + 1));
        // Field c - 1 goes to column c: a grid of three columns shows fields 0 and 1 beside the
        // running number.
        for (int c = 1; c <= lastCol && c - 1 < fields; ++c) {
            if (!row.isNull(c - 1))
                setCellText(grid, r, c, ClassDB::valueText(row.value(c - 1)));
        }
    }
    // Added after the data so that writeTotalsRow, which uses the last row, does not overwrite a
    // record. An empty result still gets this one row.
    if (extraRow)
        grid->setRowCount(grid->rowCount() + 1);
    grid->setUpdatesEnabled(true);
    grid->setSortingEnabled(sorting);
}

void setGridRows(QTableWidget *grid, const QList<QStringList> &rows)
{
    if (!grid)
        return;
    grid->setRowCount(0);
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &cells = rows.at(r);
        for (int c = 0; c < cells.size(); ++c)
            setCellText(grid, r, c, cells.at(c));
    }
}

bool fillGrid(QTableWidget *grid, const Rows &rows, const RowCells &cells)
{
    if (!rows.ok())
        return false;
    // All texts are made before the grid changes, so `cells` runs while the old rows are still
    // there.
    QList<QStringList> texts;
    texts.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const Row row = rows.at(r);
        if (cells) {
            texts << cells(row);
        } else {
            QStringList fieldTexts;
            for (int c = 0; c < row.columnCount(); ++c)
                fieldTexts << row.text(c);
            texts << fieldTexts;
        }
    }
    setGridRows(grid, texts);
    return true;
}

void setPickList(QTableWidget *grid)
{
    if (!grid)
        return;
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
}

void setOneLineRows(QTableWidget *grid)
{
    // Measured from the grid's font at the time of the call; a later font change needs another
    // call.
    if (grid)
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
}

void writeTotalsRow(QTableWidget *grid, int fromCol, const QList<double> &totals,
                    bool printTotal)
{
    if (!grid || grid->rowCount() == 0)
        return;
    const int last = grid->rowCount() - 1;
    for (int i = 0; i < totals.size(); ++i) {
        const int c = fromCol + i;
        // Skips rather than stops, as a negative `fromCol` can still reach column 0 with a later
        // total.
        if (c < 0 || c >= grid->columnCount())
            continue;
        setCellText(grid, last, c, Numbers::numberText(totals.at(i)));
        markTotal(grid, last, c);
    }
    // With `fromCol` 3 and two totals, the figures go to columns 3 and 4 and the label to column
    // 2; with `fromCol` 0 there is no label.
    if (printTotal && fromCol - 1 >= 0 && fromCol - 1 < grid->columnCount()) {
        setCellText(grid, last, fromCol - 1, QStringLiteral("Total"));
        markTotal(grid, last, fromCol - 1);
    }
}

void ListView_Header(QTreeWidget *list, const QStringList &captions,
                     const QList<int> &widthsTwips)
{
    if (!list)
        return;
    list->setRootIsDecorated(false);
    list->setColumnCount(int(captions.size()));
    auto *header = new QTreeWidgetItem(captions);
    for (int i = 0; i < captions.size(); ++i)
        header->setTextAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
    // The list takes ownership of the item. It comes before the widths because setSectionWidth
    // measures the captions.
    list->setHeaderItem(header);
    for (int i = 0; i < captions.size(); ++i) {
        if (i >= widthsTwips.size()) {
            // Shown explicitly, so a column hidden by an earlier setup comes back;
            // AdjustFLEXColumns leaves such a column as it was.
            list->setColumnHidden(i, false);
            continue;
        }
        const int width = widthsTwips.at(i);
        list->setColumnHidden(i, width <= 0);
        if (width > 0)
            setSectionWidth(list->header(), i, twipsToPixels(list, width));
    }
}

} // namespace ClassFlexGrid
