#pragma once

#include "core/Database.h"
#include "core/widgets/LongWork.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <vector>

// A list over one indexed query, read a page at a time as the view shows it.
//
// The query is one SELECT with its own ORDER BY and no LIMIT, its values
// bound to its ? marks in order. Setting it prepares it (a query that cannot
// run fails there) and runs one aggregate over it, which gives the number of
// rows and the totals; the rows themselves are read when a view asks for
// them, a page (LIMIT/OFFSET) at a time, and only a few pages are kept, so a
// list of any length holds a few hundred rows at most.
//
// An open-ended list (setOpenEnded) runs no aggregate: it grows a page at a
// time as the view reaches its end.
//
// With totals, one more row follows the rows: "Total" in the column before
// the first totalled one and each total, bold on cyan, as the grids show it.
//
// A failure is never an empty list: ok() turns false, error() says why and
// failed() is emitted once. A failed aggregate leaves the list without rows;
// a page that fails to read leaves its rows blank until the next refresh().
class PagedListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit PagedListModel(Database &db, QObject *parent = nullptr);

    // Set before setQuery(): the rows of a page, the columns totalled.
    void setPageSize(int rows);
    void setTotalColumns(const QList<int> &columns);
    // The captions shown over the columns; a column without one shows the
    // query's own name for it.
    void setCaptions(const QStringList &captions);
    // Every cell of a column, the totals row's too, takes this alignment. A
    // column not set here is aligned once from the first row read: right
    // when its field reads as a number, left otherwise.
    void setColumnAlignment(int column, Qt::Alignment alignment);
    // The column that holds each row's key (it may be hidden in the view).
    void setKeyColumn(int column);
    // Column `column` shows each row's number, counting from 1, in place of
    // the value the query leaves there: no query numbers its rows on this
    // database.
    void setRowNumberColumn(int column) { m_rowNumberColumn = column; }
    // An open-ended list counts nothing ahead: setting its query reads the
    // first page and no aggregate, and each further page is read as the
    // view scrolls to the last row read (canFetchMore, fetchMore). A search
    // that matches years of bills then costs a page, never a pass over every
    // row it matches. It has no totals row, and refresh() reads it afresh
    // from its first page. Set before setQuery().
    void setOpenEnded(bool openEnded) { m_openEnded = openEnded; }

    // Replaces the list with the rows of `sql`. False on a failure.
    bool setQuery(const QString &sql, const QVariantList &values = {});
    // Reads the count and the totals again and drops the pages read, so the
    // view reads again only the rows it shows. Rows and columns stay in place
    // (the view keeps its scroll position and its current row); rows that
    // came or went are added or taken at the end. False on a failure.
    bool refresh();

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    // The rows of the query, the totals row aside.
    int dataRowCount() const { return m_count; }
    bool isTotalsRow(int row) const { return showsTotals() && row == m_count; }
    // A field of a row as read, or an invalid value (beyond the rows, on the
    // totals row, or when its page could not be read).
    QVariant value(int row, int column) const;
    // The key of a row; invalid for the totals row and beyond the rows.
    QVariant keyAt(int row) const;
    // The total of a totalled column, rounded to two decimals half to even.
    QVariant total(int column) const;

    // Rows read from the database since the query was set, and rows held now.
    qint64 rowsRead() const { return m_rowsRead; }
    int rowsHeld() const;

    // Writing every row, its captions and its totals into the spreadsheet
    // "<folder>/Excel Files/<fileName>.xlsx", as a work to start under
    // LongWork. The rows are read afresh, a chunk each step, each chunk by a
    // statement of its own, so no read holds the file between steps (a save
    // made meanwhile shows in the chunks still to come). Nothing is written
    // before the last step, so a cancelled export leaves no file. Finished,
    // it hands on the written file's path.
    LongWork::Work exportWork(const QString &folder, const QString &fileName,
                              const QString &heading) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    void failed(const QString &error);

private:
    struct Page
    {
        std::vector<QVariantList> rows;
        quint64 lastUse = 0;
    };

    // A list that failed shows no totals row: no figure stands for rows that
    // could not be read.
    bool showsTotals() const
    {
        return !m_totalColumns.isEmpty() && m_totals.size() == m_totalColumns.size();
    }
    // The rows of page `number`, read when they are not held; nullptr when
    // the read failed.
    const Page *page(int number) const;
    void decideAlignments(const QVariantList &firstRow) const;
    // An open-ended list's first page; false with *error on a failure.
    bool readFirstPage(QString *error);
    void fail(const QString &error);
    QVariant totalsRowData(int column, int role) const;

    Database &m_db;
    QString m_sql;
    QVariantList m_values;
    QStringList m_columnNames;
    QStringList m_captions;
    QHash<int, int> m_setAlignments;
    mutable QList<int> m_alignments;
    int m_keyColumn = -1;
    int m_rowNumberColumn = -1;
    QList<int> m_totalColumns;
    QVariantList m_totals;
    int m_pageSize = 100;
    int m_count = 0;
    bool m_openEnded = false;
    bool m_allRead = true; // an open-ended list has read its last page
    QString m_error;

    mutable QHash<int, Page> m_pages;
    mutable quint64 m_useClock = 0;
    mutable qint64 m_rowsRead = 0;
};
