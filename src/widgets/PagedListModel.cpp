#include "widgets/PagedListModel.h"

#include "core/ClassDB.h"
#include "core/ListQueries.h"
#include "core/Numbers.h"
#include "core/SpreadsheetExport.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>

#include <algorithm>
#include <memory>

namespace {

// Enough pages for any screen of rows and a little scrolling either way.
constexpr int kHeldPages = 6;
// Rows an export reads in one step.
constexpr int kExportChunk = 500;

// A list longer than its first page is counted while the program waits for
// the user, a slice at a time: the first page shows before anything is
// counted, and no list holds the keyboard up while it counts.
constexpr int kCountSliceMs = 8;
// While another statement runs and tells its progress, the count waits.
constexpr int kCountWaitMs = 20;
// A count cut off by a rollback of another piece of work starts again, but
// not for ever.
constexpr int kCountRestarts = 3;

const QColor kTotalBackground(0, 255, 255);

// A statement of another piece of work runs and tells its progress, and the
// connection refuses any other meanwhile (a blank statement is refused too,
// and prepares to nothing otherwise): a count that can wait waits.
bool busyTelling(Database &db)
{
    return !db.prepare(QString()).error().isEmpty();
}

// Reads the count and the totals; false with *error on a failure.
bool readAggregate(Database &db, const QString &sql, const QVariantList &values, int columns,
                   const QList<int> &totalColumns, int *count, QVariantList *totals,
                   QString *error)
{
    Statement statement = db.prepare(ListQueries::aggregate(sql, columns, totalColumns));
    if (!statement.isValid()) {
        *error = statement.error();
        return false;
    }
    statement.bindAll(values);
    if (!statement.next()) {
        *error = statement.error();
        return error->isEmpty();
    }
    *count = int(statement.integer(0));
    totals->clear();
    for (int i = 0; i < totalColumns.size(); ++i)
        *totals << Numbers::roundHalfEven(statement.number(1 + i), 2);
    return true;
}

// Steps a bound statement to its end, appending each row's fields to
// *rows; false with *error on a failure.
bool collectRows(Statement &statement, std::vector<QVariantList> *rows, QString *error)
{
    const int columns = statement.columnCount();
    while (statement.next()) {
        QVariantList fields;
        fields.reserve(columns);
        for (int c = 0; c < columns; ++c)
            fields << statement.value(c);
        rows->push_back(std::move(fields));
    }
    *error = statement.error();
    return error->isEmpty();
}

// Reads `limit` rows from `offset` on into *rows; false with *error on a
// failure. With `columns`, the names of the query's columns too, from the
// same statement: a list shown anew prepares its query once. A query of no
// columns (blank, or no SELECT) reads nothing and fails nothing.
bool readRows(Database &db, const QString &sql, const QVariantList &values, qint64 offset,
              int limit, std::vector<QVariantList> *rows, QString *error,
              QStringList *columns = nullptr)
{
    if (columns && sql.isEmpty())
        return true;
    Statement statement = db.prepare(ListQueries::page(sql));
    if (!statement.isValid()) {
        *error = statement.error();
        return false;
    }
    if (columns) {
        for (int c = 0; c < statement.columnCount(); ++c)
            *columns << statement.columnName(c);
        if (columns->isEmpty())
            return true;
    }
    statement.bindAll(values);
    statement.bind(statement.parameterIndex(ListQueries::kPageRows), limit);
    statement.bind(statement.parameterIndex(ListQueries::kPageOffset), offset);
    return collectRows(statement, rows, error);
}

// Whether the rows after `last` can be read by `keyset`: a field of none
// compares as nothing, so after a row holding one they are read by place.
bool readsOnAfter(const KeysetOrder &keyset, const QVariantList &last)
{
    return std::none_of(keyset.columns.begin(), keyset.columns.end(),
                        [&](int c) { return last.value(c).isNull(); });
}

// Reads `limit` rows after `last`, a row read before, by the list's keyset
// order into *rows; false with *error on a failure.
bool readRowsAfter(Database &db, const KeysetOrder &keyset, const QVariantList &values,
                   const QVariantList &last, int limit, std::vector<QVariantList> *rows,
                   QString *error)
{
    Statement statement = db.prepare(keyset.sql + QStringLiteral(" LIMIT ") + ListQueries::kPageRows);
    if (!statement.isValid()) {
        *error = statement.error();
        return false;
    }
    QVariantList bound = values;
    for (int c : keyset.columns)
        bound << last.value(c);
    statement.bindAll(bound);
    statement.bind(statement.parameterIndex(ListQueries::kPageRows), limit);
    return collectRows(statement, rows, error);
}

} // namespace

// An every-row work's own copy of the query and the list's shape, and where
// it has got to.
struct PagedListModel::Reading
{
    Database *db = nullptr;
    QString sql;
    QString countSql;
    QVariantList values;
    int columnCount = 0;
    Shape shape;
    std::optional<KeysetOrder> keyset;
    RowsDone done;

    bool counted = false;
    bool allRead = false;
    int count = 0;
    QVariantList totals;
    ShownRows shown;
    double balance = 0; // the running balance after the rows read
    QVariantList last; // the last row read, as read
    int rowsRead = 0;
};

// A count under way: its statement, held between slices, and what it has
// counted and added up so far (added in the order SQLite's sum adds).
struct PagedListModel::Counting
{
    Statement statement;
    qint64 rows = 0;
    std::vector<double> sums;
    int restarts = 0;
};

PagedListModel::PagedListModel(Database &db, QObject *parent)
    : QAbstractTableModel(parent), m_db(db)
{
    m_countTimer.setSingleShot(true);
    connect(&m_countTimer, &QTimer::timeout, this, [this] { countOn(kCountSliceMs); });
}

PagedListModel::~PagedListModel() = default;

void PagedListModel::setPageSize(int rows)
{
    m_pageSize = qMax(rows, 1);
}

void PagedListModel::setTotalColumns(const QList<int> &columns)
{
    m_shape.totalColumns = columns;
    std::sort(m_shape.totalColumns.begin(), m_shape.totalColumns.end());
}

void PagedListModel::setCaptions(const QStringList &captions)
{
    m_captions = captions;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void PagedListModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    m_setAlignments.insert(column, int(alignment));
    if (rowCount() > 0 && column >= 0 && column < columnCount())
        emit dataChanged(index(0, column), index(rowCount() - 1, column),
                         {Qt::TextAlignmentRole});
}

bool PagedListModel::setQuery(const QString &sql, const QVariantList &values)
{
    if (m_openEnded)
        return setOpenEndedQuery(sql, values, std::nullopt);
    Prepared prepared;
    const QString error = readPrepared(sql, values, &prepared);
    prepared.wholeOrder = prepared.wholeOrder || m_wholeOrder;
    // The captions stay over a failure where the query could be read.
    showPrepared(std::move(prepared), error.isEmpty());
    if (!error.isEmpty())
        fail(error);
    return error.isEmpty();
}

bool PagedListModel::setQuery(const QString &sql, const QVariantList &values,
                              const KeysetOrder &readOn)
{
    if (m_openEnded)
        return setOpenEndedQuery(sql, values, readOn);
    Prepared prepared;
    const QString error = readPrepared(sql, values, &prepared);
    prepared.keyset = readOn;
    // The captions stay over a failure where the query could be read.
    showPrepared(std::move(prepared), error.isEmpty());
    if (!error.isEmpty())
        fail(error);
    return error.isEmpty();
}

bool PagedListModel::setOpenEndedQuery(const QString &sql, const QVariantList &values,
                                       std::optional<KeysetOrder> readOn)
{
    stopCounting();
    beginResetModel();
    m_sql = ListQueries::bare(sql);
    m_countSql = m_sql;
    m_values = values;
    m_columnNames.clear();
    m_alignments.clear();
    m_totals.clear();
    m_counted = false;
    m_shape.rewritten.clear();
    m_shape.running.reset();
    m_keyset = std::move(readOn);
    m_reversedSql.clear();
    m_rowsKnown = false;
    m_pages.clear();
    m_count = 0;
    m_rowsRead = 0;
    m_error.clear();
    m_allRead = true;
    QString error;
    // A blank query reads no rows and fails nothing.
    if (!readFirstPage(&error, &m_columnNames)) {
        m_pages.clear();
        m_count = 0;
    }
    endResetModel();
    if (!error.isEmpty())
        fail(error);
    return error.isEmpty();
}

QString PagedListModel::readPrepared(const QString &sql, const QVariantList &values,
                                     Prepared *prepared) const
{
    prepared->sql = ListQueries::bare(sql);
    prepared->values = values;
    // A blank query reads no rows and fails nothing.
    QString error;
    if (!readRows(m_db, prepared->sql, values, 0, m_pageSize, &prepared->firstPage, &error,
                  &prepared->columns)) {
        prepared->firstPage.clear();
        return error;
    }
    if (prepared->columns.isEmpty())
        return {};
    if (int(prepared->firstPage.size()) < m_pageSize) {
        // Every row is read: counted and totalled here, with no second pass
        // over the query.
        prepared->counted = true;
        prepared->count = int(prepared->firstPage.size());
        prepared->totals = totalsOf(prepared->firstPage);
    }
    // A longer list is counted once it shows its first page.
    return {};
}

Loaded<PagedListModel::Prepared> PagedListModel::prepare(const QString &sql,
                                                         const QVariantList &values,
                                                         const QString &what) const
{
    Prepared prepared;
    const QString error = readPrepared(sql, values, &prepared);
    if (!error.isEmpty())
        return Loaded<Prepared>::failed(what, error);
    return prepared;
}

void PagedListModel::show(Prepared prepared)
{
    showPrepared(std::move(prepared), true);
}

void PagedListModel::showPrepared(Prepared prepared, bool read)
{
    // A list that failed shows no row and no totals: no figure stands for
    // rows that could not be read.
    stopCounting();
    beginResetModel();
    m_sql = std::move(prepared.sql);
    m_countSql = prepared.countSql.isEmpty() ? m_sql : ListQueries::bare(prepared.countSql);
    m_values = std::move(prepared.values);
    m_columnNames = std::move(prepared.columns);
    const bool shown = read && !m_columnNames.isEmpty();
    m_counted = shown && prepared.counted;
    m_count = !shown ? 0 : m_counted ? prepared.count : int(prepared.firstPage.size());
    m_totals = m_counted ? std::move(prepared.totals) : QVariantList();
    m_alignments.clear();
    m_shape.rewritten.clear();
    m_shape.running = std::move(prepared.running);
    m_keyset = std::move(prepared.keyset);
    m_reversedSql = m_keyset || prepared.wholeOrder ? ListQueries::reversedOrder(m_sql) : QString();
    m_rowsKnown = false;
    m_pages.clear();
    m_rowsRead = 0;
    m_error.clear();
    m_allRead = true;
    QString error;
    if (shown && !prepared.firstPage.empty()) {
        Page first;
        first.rows = std::move(prepared.firstPage);
        m_rowsRead = qint64(first.rows.size());
        if (carryBalance(0, first, &error)) {
            decideAlignments(first.rows.front());
            first.lastUse = ++m_useClock;
            m_pages.insert(0, std::move(first));
        }
    }
    endResetModel();
    if (!error.isEmpty()) {
        fail(error);
        return;
    }
    if (m_counted)
        emit counted();
    else if (shown)
        startCounting();
}

void PagedListModel::stopCounting()
{
    m_countTimer.stop();
    m_counting.reset();
}

void PagedListModel::startCounting()
{
    const int restarts = m_counting ? m_counting->restarts : 0;
    stopCounting();
    m_rowsKnown = false;
    auto counting = std::make_unique<Counting>();
    counting->restarts = restarts;
    counting->statement =
        m_db.prepare(ListQueries::counting(m_countSql, columnCount(), m_shape.totalColumns));
    if (!counting->statement.isValid()) {
        const QString error = counting->statement.error().isEmpty()
            ? m_db.lastError()
            : counting->statement.error();
        showCount(0, {}, error);
        return;
    }
    counting->statement.bindAll(m_values);
    counting->sums.assign(size_t(m_shape.totalColumns.size()), 0.0);
    m_counting = std::move(counting);
    m_countTimer.start(0);
}

void PagedListModel::countOn(int milliseconds)
{
    if (!m_counting)
        return;
    if (busyTelling(m_db)) {
        // Another piece of work runs a long statement and shows its
        // progress: the count goes on once it has ended.
        m_countTimer.start(kCountWaitMs);
        return;
    }
    Counting &counting = *m_counting;
    QElapsedTimer clock;
    clock.start();
    const size_t fields = counting.sums.size();
    bool more = false;
    while ((more = counting.statement.next())) {
        ++counting.rows;
        for (size_t i = 0; i < fields; ++i)
            counting.sums[i] += counting.statement.number(int(i));
        if (milliseconds > 0 && (counting.rows & 255) == 0 && clock.elapsed() >= milliseconds)
            break;
    }
    if (!more && !counting.statement.error().isEmpty()) {
        const QString error = counting.statement.error();
        if (milliseconds > 0 && counting.restarts < kCountRestarts && !busyTelling(m_db)) {
            // Another piece of work rolled back while the program was idle
            // between slices (which ends every read of the connection):
            // counted again from the start.
            ++counting.restarts;
            startCounting();
            return;
        }
        stopCounting();
        showCount(0, {}, error);
        return;
    }
    if (more) {
        // The rows counted so far can be scrolled to while the rest is
        // counted.
        if (counting.rows > m_count) {
            beginInsertRows({}, m_count, int(counting.rows) - 1);
            m_count = int(counting.rows);
            endInsertRows();
        }
        m_countTimer.start(0);
        return;
    }
    QVariantList totals;
    for (double sum : std::as_const(counting.sums))
        totals << Numbers::roundHalfEven(sum, 2);
    const int count = int(counting.rows);
    stopCounting();
    showCount(count, totals, {});
}

bool PagedListModel::countRowsNow()
{
    if (!m_counting || m_rowsKnown)
        return ok();
    if (busyTelling(m_db))
        return false;
    int count = 0;
    QVariantList noTotals;
    QString error;
    if (!readAggregate(m_db, m_countSql, m_values, columnCount(), {}, &count, &noTotals,
                       &error)) {
        stopCounting();
        showCount(0, {}, error);
        return false;
    }
    m_rowsKnown = true;
    // Rows gone since the count began are taken off when it ends.
    if (count > m_count) {
        beginInsertRows({}, m_count, count - 1);
        m_count = count;
        endInsertRows();
    }
    return true;
}

bool PagedListModel::finishCounting()
{
    while (m_counting) {
        if (busyTelling(m_db))
            return false;
        countOn(0);
    }
    return ok();
}

void PagedListModel::showCount(int count, const QVariantList &totals, const QString &error)
{
    if (!error.isEmpty()) {
        dropRows();
        fail(error);
        return;
    }
    if (count > m_count) {
        beginInsertRows({}, m_count, count - 1);
        m_count = count;
        endInsertRows();
    } else if (count < m_count) {
        beginRemoveRows({}, count, m_count - 1);
        m_count = count;
        endRemoveRows();
    }
    m_totals = totals;
    if (!m_counted) {
        // The totals row follows the rows once they are all counted.
        const bool totalsRow = !m_openEnded && m_shape.hasTotalsRow();
        if (totalsRow)
            beginInsertRows({}, m_count, m_count);
        m_counted = true;
        if (totalsRow)
            endInsertRows();
    } else if (showsTotals() && columnCount() > 0) {
        emit dataChanged(index(m_count, 0), index(m_count, columnCount() - 1));
    }
    emit counted();
}

bool PagedListModel::carryBalance(int number, Page &page, QString *error) const
{
    if (!m_shape.running || page.rows.empty())
        return true;
    const RunningBalance &running = *m_shape.running;
    const auto before = m_pages.find(number - 1);
    double balance = 0;
    if (number > 0 && before != m_pages.end()) {
        balance = before->closing;
    } else {
        const std::optional<double> read = running.before(page.rows.front(), error);
        if (!read)
            return false;
        balance = *read;
    }
    page.closing = running.carry(page.rows, balance);
    return true;
}

bool PagedListModel::readFirstPage(QString *error, QStringList *columns)
{
    Page first;
    if (!readRows(m_db, m_sql, m_values, 0, m_pageSize, &first.rows, error, columns))
        return false;
    if (columns && columns->isEmpty())
        return true;
    m_count = int(first.rows.size());
    m_allRead = m_count < m_pageSize;
    m_rowsRead += m_count;
    if (!first.rows.empty())
        decideAlignments(first.rows.front());
    first.lastUse = ++m_useClock;
    m_pages.insert(0, std::move(first));
    return true;
}

bool PagedListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_openEnded && !m_allRead && ok();
}

void PagedListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // While rows are still to come, every page read so far was full.
    const Page *next = page(m_count / m_pageSize);
    if (!next)
        return;
    const int rows = int(next->rows.size());
    m_allRead = rows < m_pageSize;
    if (rows == 0)
        return;
    beginInsertRows({}, m_count, m_count + rows - 1);
    m_count += rows;
    endInsertRows();
}

bool PagedListModel::refresh()
{
    if (m_openEnded)
        return setOpenEndedQuery(m_sql, m_values, m_keyset);
    if (m_columnNames.isEmpty())
        return setQuery(m_sql, m_values);
    // A page that failed before is read again with the rest; a list that
    // failed to count is counted again, its rows and totals row coming back.
    m_error.clear();
    m_shape.rewritten.clear();
    m_pages.clear();
    // A list that now ends within its first page is counted from it at once,
    // as when it was first shown (a row a save added shows with it); a longer
    // one is counted again while the program is idle.
    stopCounting();
    const Page *first = page(0);
    if (!first) {
        dropRows();
        return false;
    }
    if (int(first->rows.size()) < m_pageSize)
        showCount(int(first->rows.size()), totalsOf(first->rows), {});
    else
        startCounting();
    if (!ok())
        return false;
    // The view asks again for what it shows, and only that is read.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    return true;
}

void PagedListModel::dropRows()
{
    // No figure stands for rows that could not be read or counted.
    beginResetModel();
    m_count = 0;
    m_totals.clear();
    m_counted = false;
    m_pages.clear();
    endResetModel();
}

QVariantList PagedListModel::totalsOf(const std::vector<QVariantList> &rows) const
{
    // In the order and by the reading of the count.
    QVariantList totals;
    for (int c : m_shape.totalColumns) {
        double sum = 0;
        for (const QVariantList &row : rows)
            sum += Numbers::storedNumber(row.value(c));
        totals << Numbers::roundHalfEven(sum, 2);
    }
    return totals;
}

void PagedListModel::fail(const QString &error)
{
    m_error = error;
    emit failed(error);
}

const PagedListModel::Page *PagedListModel::page(int number) const
{
    const auto held = m_pages.find(number);
    if (held != m_pages.end()) {
        held->lastUse = ++m_useClock;
        return &*held;
    }
    if (!ok())
        return nullptr;
    Page read;
    QString error;
    // A page just after a full one held reads on from its last row where
    // the order allows; any other skips the rows before it.
    const auto before = m_keyset && number > 0 ? m_pages.constFind(number - 1) : m_pages.cend();
    const bool readOn = before != m_pages.cend() && int(before->rows.size()) == m_pageSize
        && readsOnAfter(*m_keyset, before->rows.back());
    // Where the rows are known, a page in the list's second half is read from
    // its end in the order turned round: past the rows after it, not before.
    const qint64 from = qint64(number) * m_pageSize;
    // (A count under way after a refresh leaves the last count standing,
    // which rows saved since may have moved.)
    const bool known = (m_counted && !m_counting) || m_rowsKnown;
    const bool fromEnd = !readOn && known && !m_reversedSql.isEmpty() && from > 0
        && from >= m_count / 2 && from < m_count;
    bool done = false;
    if (readOn) {
        done = readRowsAfter(m_db, *m_keyset, m_values, before->rows.back(), m_pageSize,
                             &read.rows, &error);
    } else if (fromEnd) {
        const int rows = int(qMin<qint64>(m_pageSize, m_count - from));
        done = readRows(m_db, m_reversedSql, m_values, m_count - from - rows, rows, &read.rows,
                        &error);
        std::reverse(read.rows.begin(), read.rows.end());
    } else {
        done = readRows(m_db, m_sql, m_values, from, m_pageSize, &read.rows, &error);
    }
    if (!done) {
        // Asked while a view paints: the failure is told, the rows stay as
        // they are until the list is read again.
        const_cast<PagedListModel *>(this)->fail(error);
        return nullptr;
    }
    if (!carryBalance(number, read, &error)) {
        const_cast<PagedListModel *>(this)->fail(error);
        return nullptr;
    }
    m_rowsRead += qint64(read.rows.size());
    if (m_alignments.isEmpty() && !read.rows.empty())
        decideAlignments(read.rows.front());
    while (m_pages.size() >= kHeldPages) {
        auto oldest = m_pages.begin();
        for (auto p = m_pages.begin(); p != m_pages.end(); ++p) {
            if (p->lastUse < oldest->lastUse)
                oldest = p;
        }
        m_pages.erase(oldest);
    }
    read.lastUse = ++m_useClock;
    return &*m_pages.insert(number, std::move(read));
}

void PagedListModel::decideAlignments(const QVariantList &firstRow) const
{
    m_alignments.clear();
    for (int c = 0; c < columnCount(); ++c) {
        const Qt::Alignment horizontal =
            Numbers::readsAsNumber(firstRow.value(c)) ? Qt::AlignRight : Qt::AlignLeft;
        m_alignments << int(horizontal | Qt::AlignVCenter);
    }
}

int PagedListModel::rowsHeld() const
{
    int rows = 0;
    for (const Page &held : m_pages)
        rows += int(held.rows.size());
    return rows;
}

QVariant PagedListModel::value(int row, int column) const
{
    if (row < 0 || row >= m_count || column < 0 || column >= columnCount())
        return {};
    const Page *held = page(row / m_pageSize);
    const size_t at = size_t(row % m_pageSize);
    if (!held || at >= held->rows.size())
        return {};
    return held->rows[at].value(column);
}

QVariant PagedListModel::keyAt(int row) const
{
    return m_keyColumns.isEmpty() ? QVariant() : value(row, m_keyColumns.first());
}

QVariantList PagedListModel::keysAt(int row) const
{
    if (row < 0 || row >= m_count)
        return {};
    QVariantList keys;
    for (int column : m_keyColumns)
        keys << value(row, column);
    return keys;
}

void PagedListModel::rewriteCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    m_shape.rewritten.insert(Shape::cellKey(row, column), text);
    emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole, Qt::EditRole});
}

QVariant PagedListModel::total(int column) const
{
    const int at = int(m_shape.totalColumns.indexOf(column));
    return at < 0 ? QVariant() : m_totals.value(at);
}

int PagedListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_count + (showsTotals() ? 1 : 0);
}

int PagedListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columnNames.size());
}

QString PagedListModel::Shape::text(int row, int column, const QVariant &field) const
{
    const auto rewrite = rewritten.find(cellKey(row, column));
    if (rewrite != rewritten.end())
        return *rewrite;
    if (column == rowNumberColumn)
        return QString::number(row + 1);
    if (stockColumns.contains(column) && Numbers::readsAsNumber(field))
        return Numbers::stockText(Numbers::storedNumber(field));
    return ClassDB::valueText(field);
}

QString PagedListModel::Shape::totalsText(int dataRows, int column,
                                          const QVariantList &totals) const
{
    const auto rewrite = rewritten.find(cellKey(dataRows, column));
    if (rewrite != rewritten.end())
        return *rewrite;
    const int at = int(totalColumns.indexOf(column));
    if (at >= 0)
        return Numbers::numberText(totals.value(at).toDouble());
    if (totalsRow == TotalsRow::Numbered)
        return column == rowNumberColumn ? QString::number(dataRows + 1) : QString();
    if (!totalColumns.isEmpty() && column == totalColumns.first() - 1)
        return totalsCaption;
    return QString();
}

bool PagedListModel::Shape::totalsMarked(int column) const
{
    if (totalsRow == TotalsRow::Numbered)
        return totalColumns.contains(column);
    return totalColumns.contains(column) || totalColumns.contains(column + 1);
}

QVariant PagedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    if (isTotalsRow(row))
        return totalsRowData(column, role);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: // what an editable combo box reads as its items' texts
        // The row number needs no page read.
        return m_shape.text(row, column,
                            column == m_shape.rowNumberColumn ? QVariant() : value(row, column));
    case Qt::TextAlignmentRole:
        // A column's alignment comes from the first row read, so that row is
        // read first.
        if (!m_setAlignments.contains(column))
            page(row / m_pageSize);
        return alignment(column);
    default:
        return {};
    }
}

int PagedListModel::alignment(int column) const
{
    if (m_setAlignments.contains(column))
        return m_setAlignments.value(column);
    // A list view's totalled column stands right, its totals under figures
    // whatever its first field reads as ("5%").
    if (m_shape.totalsRow == TotalsRow::Numbered && m_shape.totalColumns.contains(column))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return m_alignments.value(column, int(Qt::AlignLeft | Qt::AlignVCenter));
}

QVariant PagedListModel::totalsRowData(int column, int role) const
{
    const bool marked = m_shape.totalsMarked(column);
    const bool numbered = m_shape.totalsRow == TotalsRow::Numbered;
    switch (role) {
    case Qt::DisplayRole:
        return m_shape.totalsText(m_count, column, m_totals);
    case Qt::TextAlignmentRole:
        return alignment(column);
    case Qt::FontRole:
        if (marked) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ForegroundRole:
        if (marked && numbered)
            return QColor(Qt::red);
        return {};
    case Qt::BackgroundRole:
        if (marked && !numbered)
            return kTotalBackground;
        return {};
    default:
        return {};
    }
}

QVariant PagedListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString caption = m_captions.value(section);
    return caption.isEmpty() ? m_columnNames.value(section) : caption;
}

bool PagedListModel::readCount(Reading &reading, QString *error)
{
    if (!readAggregate(*reading.db, reading.countSql, reading.values, reading.columnCount,
                       reading.shape.totalColumns, &reading.count, &reading.totals, error))
        return false;
    reading.counted = true;
    return true;
}

bool PagedListModel::readChunk(Reading &reading, QString *error)
{
    std::vector<QVariantList> rows;
    const int first = reading.rowsRead;
    const bool readOn = reading.keyset && !reading.last.isEmpty()
        && readsOnAfter(*reading.keyset, reading.last);
    if (!(readOn ? readRowsAfter(*reading.db, *reading.keyset, reading.values, reading.last,
                                 kExportChunk, &rows, error)
                 : readRows(*reading.db, reading.sql, reading.values, first, kExportChunk,
                            &rows, error)))
        return false;
    if (const std::optional<RunningBalance> &running = reading.shape.running;
        running && !rows.empty()) {
        // Carried on from the chunk before; the first from the balance
        // before the list's first row.
        if (first == 0) {
            const std::optional<double> opening = running->before(rows.front(), error);
            if (!opening)
                return false;
            reading.balance = *opening;
        }
        reading.balance = running->carry(rows, reading.balance);
    }
    if (!rows.empty())
        reading.last = rows.back();
    for (size_t r = 0; r < rows.size(); ++r) {
        QStringList texts;
        texts.reserve(reading.shown.columns.size());
        for (int c : std::as_const(reading.shown.columns))
            texts << reading.shape.text(first + int(r), c, rows[r].value(c));
        reading.shown.rows << texts;
    }
    reading.rowsRead += int(rows.size());
    if (int(rows.size()) < kExportChunk)
        reading.allRead = true;
    return true;
}

void PagedListModel::putTotals(Reading &reading)
{
    if (!reading.shape.hasTotalsRow())
        return;
    for (int c : std::as_const(reading.shown.columns)) {
        reading.shown.totals << reading.shape.totalsText(reading.rowsRead, c, reading.totals);
        reading.shown.marked << reading.shape.totalsMarked(c);
    }
}

LongWork::Step PagedListModel::readStep(Reading &reading, LongWork::Progress &progress)
{
    QString error;
    if (!reading.counted) {
        if (!readCount(reading, &error)) {
            progress.setMessage(error);
            return LongWork::Step::Failed;
        }
        progress.setTotal(reading.count);
        progress.setStep(QStringLiteral("Reading the rows"));
        return LongWork::Step::More;
    }
    if (!reading.allRead) {
        if (!readChunk(reading, &error)) {
            progress.setMessage(error);
            return LongWork::Step::Failed;
        }
        progress.setDone(reading.rowsRead);
        return LongWork::Step::More;
    }
    putTotals(reading);
    return reading.done(reading.shown, progress);
}

// The rows of a list as a print's pages ask for them: a chunk at a time,
// each by a statement of its own; once every row is read, the count and
// the totals, read from the rows stored, for the totals row.
class PagedListModel::ShownRowsSource : public Print::RowSource
{
public:
    ShownRowsSource(std::shared_ptr<Reading> reading, QString what)
        : m_reading(std::move(reading)), m_what(std::move(what))
    {
    }

    Status read(QList<Print::Table::Row> &rows, int) override
    {
        Reading &reading = *m_reading;
        if (busyTelling(*reading.db)) {
            m_failure = reading.db->prepare(QString()).error();
            return Status::Busy;
        }
        QString error;
        if (!reading.allRead) {
            if (!readChunk(reading, &error))
                return failed(error);
            for (const QStringList &texts : std::as_const(reading.shown.rows))
                rows.append({Print::Table::RowKind::Detail, QVariantList(texts.begin(), texts.end())});
            // Handed on: the table keeps them.
            const bool any = !reading.shown.rows.isEmpty();
            reading.shown.rows.clear();
            if (any || !reading.allRead)
                return Status::More;
        }
        if (reading.shape.hasTotalsRow()) {
            if (!readCount(reading, &error))
                return failed(error);
            putTotals(reading);
            rows.append({Print::Table::RowKind::Total,
                         QVariantList(reading.shown.totals.begin(), reading.shown.totals.end())});
        }
        return Status::End;
    }
    QString failure() const override { return m_failure; }

private:
    Status failed(const QString &error)
    {
        m_failure = ActionResult::failed(m_what, error).message();
        return Status::Failed;
    }

    std::shared_ptr<Reading> m_reading;
    QString m_what;
    QString m_failure;
};

std::shared_ptr<Print::RowSource> PagedListModel::shownRowsSource(const QList<int> &columns,
                                                                 const QString &what) const
{
    return std::make_shared<ShownRowsSource>(reading(columns, {}), what);
}

LongWork::Work PagedListModel::shownRowsWork(const QList<int> &columns, RowsDone done) const
{
    std::shared_ptr<Reading> reading = this->reading(columns, std::move(done));

    LongWork::Work work;
    work.kind = QStringLiteral("list reading");
    work.title = QStringLiteral("Reading the list");
    work.form = LongWork::Form::Background;
    work.step = [reading](LongWork::Progress &progress) { return readStep(*reading, progress); };
    return work;
}

std::shared_ptr<PagedListModel::Reading> PagedListModel::reading(const QList<int> &columns,
                                                                 RowsDone done) const
{
    auto reading = std::make_shared<Reading>();
    reading->db = &m_db;
    reading->sql = m_sql;
    reading->countSql = m_countSql;
    reading->values = m_values;
    reading->columnCount = columnCount();
    reading->shape = m_shape;
    reading->keyset = m_keyset;
    reading->done = std::move(done);
    if (columns.isEmpty()) {
        for (int c = 0; c < columnCount(); ++c)
            reading->shown.columns << c;
    } else {
        reading->shown.columns = columns;
    }
    return reading;
}

LongWork::Work PagedListModel::exportWork(const QString &folder, const QString &fileName,
                                          const QString &heading,
                                          const QList<int> &columns) const
{
    SpreadsheetExport::Grid grid;
    for (int c = 0; c < columnCount(); ++c) {
        if (columns.isEmpty())
            grid.headers << headerData(c, Qt::Horizontal).toString();
    }
    for (int c : columns)
        grid.headers << headerData(c, Qt::Horizontal).toString();
    const bool numbered = m_shape.totalsRow == TotalsRow::Numbered;
    LongWork::Work work = shownRowsWork(
        columns, [grid, folder, fileName, heading, numbered](const ShownRows &shown,
                                                             LongWork::Progress &progress) mutable {
            progress.setStep(QStringLiteral("Writing the spreadsheet"));
            for (const QStringList &texts : shown.rows) {
                QList<SpreadsheetExport::Cell> cells;
                cells.reserve(texts.size());
                for (const QString &text : texts) {
                    SpreadsheetExport::Cell cell;
                    cell.text = text;
                    cells << cell;
                }
                grid.rows << cells;
            }
            if (!shown.totals.isEmpty()) {
                QList<SpreadsheetExport::Cell> cells;
                for (int i = 0; i < shown.totals.size(); ++i) {
                    SpreadsheetExport::Cell cell;
                    cell.text = shown.totals.at(i);
                    if (shown.marked.value(i)) {
                        cell.bold = true;
                        if (!numbered)
                            cell.background = kTotalBackground.rgb() & 0xFFFFFF;
                    }
                    cells << cell;
                }
                grid.rows << cells;
            }
            SpreadsheetExport exporter(folder);
            QString name = fileName;
            const QString path = exporter.printFLEXinExcel(name, grid, heading);
            if (path.isEmpty()) {
                progress.setMessage(exporter.error());
                return LongWork::Step::Failed;
            }
            progress.setMessage(path);
            return LongWork::Step::Done;
        });
    work.kind = QStringLiteral("spreadsheet export");
    work.title = QStringLiteral("Export");
    return work;
}
