#pragma once

#include "core/Database.h"
#include "core/KeysetOrder.h"
#include "core/Loaded.h"
#include "core/RunningBalance.h"
#include "print/Report.h"
#include "widgets/LongWork.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A list over one indexed query, read a page at a time as the view shows it.
//
// The query is one SELECT with its own ORDER BY and no LIMIT, its values
// bound to its ? marks in order. Setting it prepares it (a query that cannot
// run fails there) and reads its first page. A list that ends within that
// page is counted and totalled from it. A longer one shows that page at once
// and is counted afterwards, over the query without its order (which changes
// no count or sum): nothing before the call returns, then a few milliseconds
// at a time while the program waits for the user, so neither the first page
// nor the keyboard waits for a long count. The rows grow as they are counted
// (the scroll range with them); a jump to the end (countRowsNow, which the
// list view's Ctrl+End and scroll bar call) learns the count at once. The
// totals row follows the rows once the last is counted (counted() is emitted
// then). The other rows are
// read when a view asks for them, a page (LIMIT/OFFSET) at a time, and only a
// few pages are kept, so a list of any length holds a few hundred rows at
// most.
//
// An open-ended list (setOpenEnded) runs no aggregate: it grows a page at a
// time as the view reaches its end.
//
// With totals, one more row follows the rows, as the grids show it: "Total"
// (or the list's own caption) in the column before the first totalled one and
// each total, bold on cyan. A list view's totals row (TotalsRow::Numbered)
// is there whatever the rows, even with no row and no totalled column: the
// next row number in the row-number column and each total in red bold, its
// totalled columns right-aligned unless set otherwise. A
// total is the sum of the leading numbers of the column's fields, rounded
// half to even to two decimals, read by the one aggregate that counts the
// rows.
//
// A failure is never an empty list: ok() turns false, error() says why and
// failed() is emitted once. A failed aggregate leaves the list without rows;
// a page that fails to read leaves its rows blank until the next refresh().
class PagedListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit PagedListModel(Database &db, QObject *parent = nullptr);
    ~PagedListModel() override;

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
    void setKeyColumn(int column) { setKeyColumns({column}); }
    // The columns whose fields together are a row's keys (a slip and a
    // purchase id; a document's type, bill type and number), in the order
    // keysAt gives them. They may be hidden in the view.
    void setKeyColumns(const QList<int> &columns) { m_keyColumns = columns; }
    // Column `column` shows each row's number, counting from 1, in place of
    // the value the query leaves there: no query numbers its rows on this
    // database.
    void setRowNumberColumn(int column) { m_shape.rowNumberColumn = column; }
    // Column `column` holds stock figures, which may be fractions of a pack
    // (a tablet of a strip of 15): each shows to the hundredth
    // (Numbers::stockText), while its total sums the figures as read.
    void setStockColumn(int column) { m_shape.stockColumns.append(column); }
    // An open-ended list counts nothing ahead: setting its query reads the
    // first page and no aggregate, and each further page is read as the
    // view scrolls to the last row read (canFetchMore, fetchMore). A search
    // that matches years of bills then costs a page, never a pass over every
    // row it matches. It has no totals row, and refresh() reads it afresh
    // from its first page. Set before setQuery().
    void setOpenEnded(bool openEnded) { m_openEnded = openEnded; }
    // How the totals row reads (see above); Captioned unless set. The
    // caption stands in a Captioned row ("Total" unless set).
    enum class TotalsRow { Captioned, Numbered };
    void setTotalsRow(TotalsRow style) { m_shape.totalsRow = style; }
    void setTotalsCaption(const QString &caption) { m_shape.totalsCaption = caption; }

    // The queries setQuery() is given order their rows wholly (their ORDER
    // BY ends in a key, as a rowid): once counted, a page of the second half
    // is read from the end (see Prepared::wholeOrder). Set before setQuery().
    void setWholeOrder(bool whole) { m_wholeOrder = whole; }

    // Replaces the list with the rows of `sql`. False on a failure.
    bool setQuery(const QString &sql, const QVariantList &values = {});
    // The same, for a query whose order gives every row a place of its own
    // and that reads on after a row by `readOn` (its values then that row's
    // fields, as KeysetOrder says): each page just after one held is read
    // on from that page's last row, not past every row before it by OFFSET.
    // An open-ended list scrolled to the end of a long pick list then reads
    // each page as fast as its first.
    bool setQuery(const QString &sql, const QVariantList &values, const KeysetOrder &readOn);

    // A query made ready to be shown, its first page read: a report reads it
    // under its progress, and the list changes only once it is read, so a
    // failure or a Cancel leaves the list as it was. Not for an open-ended
    // list.
    struct Prepared
    {
        QString sql;
        QVariantList values;
        QStringList columns;
        // The rows and totals, where the first page held every row; a longer
        // list is counted once it is shown.
        bool counted = false;
        int count = 0;
        QVariantList totals;
        // The rows of the first page, read before anything is counted: a
        // list that ends within it is counted and totalled from them, and
        // the view shows them without reading them again.
        std::vector<QVariantList> firstPage;
        // A column whose balance is carried down the rows as each page is
        // read (RunningBalance); the list shows it from its first page on.
        std::optional<RunningBalance> running;
        // How a page just after one read, and each chunk of an export after
        // the first, reads on from the last row before it (KeysetOrder).
        std::optional<KeysetOrder> keyset;
        // The same rows as `sql` read another way for the count and totals
        // (ReportRun::countSql); empty: `sql`.
        QString countSql;
        // Every row has a place of its own in the order (ReportRun::wholeOrder;
        // a keyset order is whole too).
        bool wholeOrder = false;
    };
    // Prepares `sql` with this list's totalled columns; the list is left as
    // it is. A failure says `what` could not be read, and the database's text.
    Loaded<Prepared> prepare(const QString &sql, const QVariantList &values,
                             const QString &what) const;
    // Shows a prepared query as setQuery would, reading no row until a view
    // asks for it, and counts a longer list.
    void show(Prepared prepared);
    // Counts and totals the rows again and drops the pages read, so the view
    // reads again only the rows it shows (and the first page, which tells
    // whether the list now ends within it: then it is counted from it at
    // once). Rows and columns stay in place (the view keeps its scroll
    // position and its current row); rows that came or went are added or
    // taken at the end as the count ends. False on a failure.
    bool refresh();

    // The rows are still being counted: dataRowCount() is the rows counted
    // so far (the first page at least), and no totals are known yet.
    bool counting() const { return bool(m_counting); }
    // Counts what is left at once (a print or a test that needs the whole
    // count now). False on a failure.
    bool finishCounting();
    // While the rows are being counted, learns how many there are at once,
    // by one aggregate over the query (no figure added up, which the
    // counting goes on doing while the program waits), so a jump to the end
    // reaches the list's last row without waiting for the totals. The
    // totals row still comes once they are counted. A page nearer the end
    // than the start of a list whose order reads on from a row (a keyset
    // order, which is an index's and whole) is then read from the end, by
    // the order turned round, rather than past every row before it. False
    // on a failure, or while another piece of work's statement runs.
    bool countRowsNow();

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    // The rows of the query, the totals row aside.
    int dataRowCount() const { return m_count; }
    bool isTotalsRow(int row) const { return showsTotals() && row == m_count; }
    // A field of a row as read, or an invalid value (beyond the rows, on the
    // totals row, or when its page could not be read).
    QVariant value(int row, int column) const;
    // The key of a row (the first of its keys); invalid for the totals row
    // and beyond the rows.
    QVariant keyAt(int row) const;
    // Every key of a row, in the order of setKeyColumns; empty for the totals
    // row and beyond the rows.
    QVariantList keysAt(int row) const;
    // Shows `text` in a cell in place of what was read, the totals row's
    // cells too (a batch's stock counted again, shown without reading the
    // list again), until the list is read again (setQuery, show, refresh).
    void rewriteCell(int row, int column, const QString &text);
    // The total of a totalled column, rounded to two decimals half to even.
    QVariant total(int column) const;

    // Rows read from the database since the query was set, and rows held now.
    qint64 rowsRead() const { return m_rowsRead; }
    int rowsHeld() const;

    // Every row as the list shows it (the texts of `columns`, or of every
    // column when none are named; row numbers and rewritten cells as shown)
    // and its totals row, as a work to start under LongWork. The rows are
    // read afresh, a chunk each step, each chunk by a statement of its own,
    // so no read holds the file between steps (a save made meanwhile shows
    // in the chunks still to come). The count and totals are read again
    // first. Once every row is read, `done` gets the rows and the totals
    // row's texts (empty where the list has none) and says how the work ends.
    struct ShownRows
    {
        QList<int> columns;
        QList<QStringList> rows;
        QStringList totals;
        // Which of the totals row's texts are totals or the caption beside
        // them: the cells it marks.
        QList<bool> marked;
    };
    using RowsDone = std::function<LongWork::Step(const ShownRows &rows,
                                                  LongWork::Progress &progress)>;
    LongWork::Work shownRowsWork(const QList<int> &columns, RowsDone done) const;
    // The same rows, and the totals row last, read as a print's pages are
    // laid out (Print::Table::readFrom): a chunk at a time, each by a
    // statement of its own, the count and totals read from the rows stored
    // once every row is read. `what` says in the user's words what could not
    // be read.
    std::shared_ptr<Print::RowSource> shownRowsSource(const QList<int> &columns,
                                                      const QString &what) const;

    // Writing every row, its captions and its totals (those of `columns`, or
    // of every column) into the spreadsheet "<folder>/Excel
    // Files/<fileName>.xlsx", as shownRowsWork reads them. Nothing is
    // written before the last step, so a cancelled export leaves no file.
    // Finished, it hands on the written file's path.
    LongWork::Work exportWork(const QString &folder, const QString &fileName,
                              const QString &heading, const QList<int> &columns = {}) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    void failed(const QString &error);
    // The count and the totals of the query shown are known (after a
    // setQuery, show or refresh whose list ran past its first page, as soon
    // as the counting ends; at once otherwise).
    void counted();

private:
    struct Page
    {
        std::vector<QVariantList> rows;
        quint64 lastUse = 0;
        // The running balance after the page's last row, where the list
        // carries one.
        double closing = 0;
    };

    // What the list shows in place of a field, and how its totals row reads:
    // kept apart so that a work reading every row afresh shows them alike.
    struct Shape
    {
        int rowNumberColumn = -1;
        QList<int> stockColumns;
        QList<int> totalColumns;
        TotalsRow totalsRow = TotalsRow::Captioned;
        QString totalsCaption = QStringLiteral("Total");
        QHash<quint64, QString> rewritten; // by row << 32 | column
        std::optional<RunningBalance> running;

        static quint64 cellKey(int row, int column) { return quint64(row) << 32 | quint32(column); }
        bool hasTotalsRow() const
        {
            return totalsRow == TotalsRow::Numbered || !totalColumns.isEmpty();
        }
        QString text(int row, int column, const QVariant &field) const;
        QString totalsText(int dataRows, int column, const QVariantList &totals) const;
        bool totalsMarked(int column) const;
    };

    struct Reading;
    struct Counting;
    class ShownRowsSource;
    std::shared_ptr<Reading> reading(const QList<int> &columns, RowsDone done) const;
    static LongWork::Step readStep(Reading &reading, LongWork::Progress &progress);
    // The parts of a reading of every row: the count and totals, the next
    // chunk of rows (allRead after the last), the totals row's texts. False
    // with *error on a failure.
    static bool readCount(Reading &reading, QString *error);
    static bool readChunk(Reading &reading, QString *error);
    static void putTotals(Reading &reading);

    // A list that failed shows no totals row: no figure stands for rows that
    // could not be read.
    bool showsTotals() const { return !m_openEnded && m_counted && m_shape.hasTotalsRow(); }
    // The rows of page `number`, read when they are not held; nullptr when
    // the read failed.
    const Page *page(int number) const;
    void decideAlignments(const QVariantList &firstRow) const;
    // Carries the running balance over `page`, the page `number`: on from
    // the page before where it is held, else from the balance before its
    // first row. False with *error when that balance could not be read.
    bool carryBalance(int number, Page &page, QString *error) const;
    bool setOpenEndedQuery(const QString &sql, const QVariantList &values,
                           std::optional<KeysetOrder> readOn);
    // Shows the query; one that could not be read shows without rows.
    void showPrepared(Prepared prepared, bool read);
    // Prepares and counts `sql` into *prepared as far as it gets; the
    // failure's text, or empty.
    QString readPrepared(const QString &sql, const QVariantList &values,
                         Prepared *prepared) const;
    // Starts counting the query shown while the event loop is idle.
    void startCounting();
    void stopCounting();
    // Counts on for at most `milliseconds` (0: to the end); grows the rows
    // counted and, at the end, shows the count and the totals.
    void countOn(int milliseconds);
    // A failure (`error`) leaves the list without rows.
    void showCount(int count, const QVariantList &totals, const QString &error);
    // An open-ended list's first page; false with *error on a failure.
    // With `columns`, the query's column names too (see readRows).
    bool readFirstPage(QString *error, QStringList *columns = nullptr);
    void fail(const QString &error);
    // Leaves the list without rows, after a failure.
    void dropRows();
    // The totals of rows read, as the count adds them up.
    QVariantList totalsOf(const std::vector<QVariantList> &rows) const;
    QVariant totalsRowData(int column, int role) const;
    // A column's alignment, as TextAlignmentRole gives it.
    int alignment(int column) const;

    Database &m_db;
    QString m_sql;
    // What the count and totals read: m_sql, or the same rows another way.
    QString m_countSql;
    QVariantList m_values;
    QStringList m_columnNames;
    QStringList m_captions;
    QHash<int, int> m_setAlignments;
    mutable QList<int> m_alignments;
    QList<int> m_keyColumns;
    Shape m_shape;
    QVariantList m_totals;
    std::optional<KeysetOrder> m_keyset;
    // The query in the order turned round, where the list has a keyset order.
    QString m_reversedSql;
    bool m_rowsKnown = false; // the rows were counted at once, the totals not yet
    bool m_counted = false; // the count and totals of the query shown were read
    int m_pageSize = 100;
    int m_count = 0;
    bool m_openEnded = false;
    bool m_wholeOrder = false; // setWholeOrder
    bool m_allRead = true; // an open-ended list has read its last page
    QString m_error;

    std::unique_ptr<Counting> m_counting;
    QTimer m_countTimer;

    mutable QHash<int, Page> m_pages;
    mutable quint64 m_useClock = 0;
    mutable qint64 m_rowsRead = 0;
};
