#pragma once

#include "widgets/PagedListModel.h"

#include <QList>
#include <QTableView>

class LongWork;

// A read-only list of whole rows over a PagedListModel, looking like the
// grids of the program: captions in a header 500 twips high, one line a row,
// widths in twips, a row picked whole. A window picks a record by the key of
// the row (keyAt, currentKey), never by reading back the texts of cells.
// Every failure of the list is shown in a box (through Messages) as soon as
// the current event is done, so a window need not show it again.
class PagedList : public QTableView
{
    Q_OBJECT
public:
    explicit PagedList(Database &db, QWidget *parent = nullptr);

    PagedListModel *list() const { return m_model; }

    // Column i takes width i, in twips, or more where its caption needs it;
    // 0 hides it. Set after the list's query, which lays the columns out
    // afresh.
    void setColumnWidths(const QList<int> &widthsTwips);

    // The key of the row at `index`, and of the current row; invalid on the
    // totals row and where there is no row.
    QVariant keyAt(const QModelIndex &index) const;
    QVariant currentKey() const;
    // Every key of the row at `index` (PagedListModel::keysAt).
    QVariantList keysAt(const QModelIndex &index) const;

    // The columns not hidden, in order: what the user reads, and what an
    // export or a print takes.
    QList<int> shownColumns() const;

    // In each of `columns` a cell that reads as the cell above it shows
    // empty, so neighbouring rows of one state, or one city, read as one
    // block. The top row in view always shows its value.
    void showRepeatsOnce(const QList<int> &columns);

    // Reads the list again after a save, keeping the scroll position and the
    // current row; only the rows in view are read. False on a failure.
    bool refresh();

    // Starts writing every row into "Excel Files/<fileName>.xlsx" in the data
    // folder under a progress dialog that leaves the program usable: the
    // shown columns, as they read. Gives nullptr when an export is already
    // running. A failure is shown in a box; the written file's path is
    // handed on by exported().
    LongWork *exportRows(const QString &fileName, const QString &heading);
    // The same for any list model (a report's small grid reads its rows
    // through one) over `parent`'s window: the texts of `columns`, the
    // written file's path handed to `written`.
    static LongWork *exportRows(QWidget *parent, const PagedListModel &model,
                                const QList<int> &columns, const QString &fileName,
                                const QString &heading,
                                const std::function<void(const QString &path)> &written);

signals:
    void exported(const QString &path);

protected:
    // Ctrl+End goes to the list's last row, not to the last one counted so
    // far: the rows are counted at once (PagedListModel::countRowsNow).
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    // The scroll bar's thumb taken to the bottom while the rows are counted:
    // the rows are counted at once and the list shows its end.
    void scrolledToBottom(int action);

    PagedListModel *m_model;
};
