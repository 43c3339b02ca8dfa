/*
 * Serves the rows of a query to a Qt view a page at a time and holds the few pages last used.
 * setQuery reads the count and totals or, for an open-ended list, just the first page; data and
 * value then get a row's page through page(), and fetchMore lengthens an open-ended list. Page
 * size, total columns and open-endedness belong before setQuery, which works from them. A failure
 * is kept and signalled until the list is read again. An export runs in steps on its own copy of
 * the query.
 */
#include "core/widgets/PagedListModel.h"

#include "core/ClassDB.h"
#include "core/Numbers.h"
#include "core/SpreadsheetExport.h"

#include <QColor>
#include <QFont>

#include <algorithm>
#include <memory>

namespace {

// Enough pages for any screen of rows and a little scrolling either way.
constexpr int kHeldPages = 6;
// Rows an export reads in one step.
constexpr int kExportChunk = 500;

const QColor kTotalBackground(0, 255, 255);

// The query without trailing blanks and semicolons, so that a LIMIT can
// follow it and an aggregate can wrap it.
QString bareQuery(const QString &sql)
{
    // Trimmed again after each semicolon, as blanks may stand between them: "SELECT 1 ; ;" becomes
    // "SELECT 1".
    QString bare = sql.trimmed();
    while (bare.endsWith(QLatin1Char(';')))
        bare = bare.chopped(1).trimmed();
    return bare;
}

// The two marks follow the query's own, so the limit and offset are bound after its values. Each
// page is a statement of its own, so the query needs a settled order for the pages to fit
// together.
QString pageQuery(const QString &sql)
{
    return sql + QStringLiteral(" LIMIT ? OFFSET ?");
}

// The count of the query's rows and the totals of `totalColumns`, in one
// statement over the query. Its fields are named by position, so columns of
// the same name, or named through an alias, are totalled alike. A text field
// counts as the number it starts with, as the grids add up their cells.
QString aggregateQuery(const QString &sql, int columns, const QList<int> &totalColumns)
{
    // Three columns with a total on column 2 give `WITH paged_list_rows(f0, f1, f2) AS (...)
    // SELECT count(*), SUM(val(f2)) FROM paged_list_rows`.
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << QStringLiteral("f%1").arg(c);
    QStringList fields{QStringLiteral("count(*)")};
    for (int c : totalColumns)
        fields << QStringLiteral("SUM(val(f%1))").arg(c);
    // One arg call with all three texts fills the places in a single pass, so a %1 or %2 inside
    // the query's own text is left alone.
    return QStringLiteral("WITH paged_list_rows(%1) AS (%2) SELECT %3 FROM paged_list_rows")
        .arg(names.join(QStringLiteral(", ")), sql, fields.join(QStringLiteral(", ")));
}

// Reads the count and the totals; false with *error on a failure.
bool readAggregate(Database &db, const QString &sql, const QVariantList &values, int columns,
                   const QList<int> &totalColumns, int *count, QVariantList *totals,
                   QString *error)
{
    Statement statement = db.prepare(aggregateQuery(sql, columns, totalColumns));
    if (!statement.isValid()) {
        *error = statement.error();
        return false;
    }
    statement.bindAll(values);
    // A count gives one row even over an empty query, so having none here points to a failure.
    if (!statement.next()) {
        *error = statement.error();
        return error->isEmpty();
    }
    *count = int(statement.integer(0));
    totals->clear();
    // Field 0 is the count, which puts total i in field i + 1.
    for (int i = 0; i < totalColumns.size(); ++i)
        *totals << Numbers::roundHalfEven(statement.number(1 + i), 2);
    return true;
}

// Reads `limit` rows from `offset` on into *rows; false with *error on a
// failure.
bool readRows(Database &db, const QString &sql, const QVariantList &values, qint64 offset,
              int limit, std::vector<QVariantList> *rows, QString *error)
{
    Statement statement = db.prepare(pageQuery(sql));
    if (!statement.isValid()) {
        *error = statement.error();
        return false;
    }
    statement.bindAll(values);
    // Positions count from 0: after two values of the query, the limit goes to 2 and the offset to
    // 3.
    statement.bind(int(values.size()), limit);
    statement.bind(int(values.size()) + 1, offset);
    const int columns = statement.columnCount();
    // The loop ends alike on the last row and on a failure; the statement's error afterwards tells
    // which it was.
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

// The totals row as the grids write it: "Total" before the first totalled
// column, each total in its column, and those cells and the one before each
// marked bold on cyan.
QString totalsCellText(const QList<int> &totalColumns, const QVariantList &totals, int column)
{
    // Relies on the columns being in rising order. With totals on columns 3 and 5, "Total" stands
    // in column 2 and column 4 stays empty; with the first total in column 0 there is no cell left
    // for the word.
    const int at = int(totalColumns.indexOf(column));
    if (at >= 0)
        return Numbers::numberText(totals.value(at).toDouble());
    if (!totalColumns.isEmpty() && column == totalColumns.first() - 1)
        return QStringLiteral("Total");
    return QString();
}

// For totals on columns 3 and 5 this marks 2, 3, 4 and 5.
bool totalsCellMarked(const QList<int> &totalColumns, int column)
{
    return totalColumns.contains(column) || totalColumns.contains(column + 1);
}

// An export's own copy of the query and where it has got to.
struct ExportState
{
    Database *db = nullptr;
    QString sql;
    QVariantList values;
    int columns = 0;
    QList<int> totalColumns;
    QString folder;
    QString fileName;
    QString heading;

    // These two flags choose the phase of the next step: counting, then reading, then writing.
    bool counted = false;
    bool allRead = false;
    // Rows read so far, which is also the offset of the next chunk.
    qint64 read = 0;
    QVariantList totals;
    // Gathers the whole export in memory; the file is written from it in the last step.
    SpreadsheetExport::Grid grid;
};

// One call does one bounded piece. An export of 1200 rows takes five: the count with the totals,
// reads of 500, 500 and 200 rows, then the writing.
LongWork::Step exportStep(ExportState &state, LongWork::Progress &progress)
{
    QString error;
    if (!state.counted) {
        int count = 0;
        if (!readAggregate(*state.db, state.sql, state.values, state.columns, state.totalColumns,
                           &count, &state.totals, &error)) {
            progress.setMessage(error);
            return LongWork::Step::Failed;
        }
        state.counted = true;
        // The count serves the progress display; the reading ends by a short chunk, whatever was
        // counted.
        progress.setTotal(count);
        progress.setStep(QStringLiteral("Reading the rows"));
        return LongWork::Step::More;
    }
    if (!state.allRead) {
        std::vector<QVariantList> rows;
        if (!readRows(*state.db, state.sql, state.values, state.read, kExportChunk, &rows,
                      &error)) {
            progress.setMessage(error);
            return LongWork::Step::Failed;
        }
        for (const QVariantList &fields : rows) {
            QList<SpreadsheetExport::Cell> cells;
            cells.reserve(state.columns);
            for (int c = 0; c < state.columns; ++c) {
                SpreadsheetExport::Cell cell;
                cell.text = ClassDB::valueText(fields.value(c));
                cells << cell;
            }
            state.grid.rows << cells;
        }
        state.read += qint64(rows.size());
        progress.setDone(state.read);
        // Exactly 1000 rows need a third read, which finds none and ends the reading.
        if (int(rows.size()) < kExportChunk) {
            state.allRead = true;
            progress.setStep(QStringLiteral("Writing the spreadsheet"));
        }
        return LongWork::Step::More;
    }
    if (!state.totalColumns.isEmpty()) {
        QList<SpreadsheetExport::Cell> cells;
        for (int c = 0; c < state.columns; ++c) {
            SpreadsheetExport::Cell cell;
            cell.text = totalsCellText(state.totalColumns, state.totals, c);
            if (totalsCellMarked(state.totalColumns, c)) {
                cell.bold = true;
                // Drops the alpha byte that rgb() sets: 0xFF00FFFF becomes 0x00FFFF.
                cell.background = kTotalBackground.rgb() & 0xFFFFFF;
            }
            cells << cell;
        }
        state.grid.rows << cells;
    }
    SpreadsheetExport exporter(state.folder);
    QString name = state.fileName;
    const QString path = exporter.printFLEXinExcel(name, state.grid, state.heading);
    if (path.isEmpty()) {
        progress.setMessage(exporter.error());
        return LongWork::Step::Failed;
    }
    // The message of a finished export is the path of its file.
    progress.setMessage(path);
    return LongWork::Step::Done;
}

} // namespace

PagedListModel::PagedListModel(Database &db, QObject *parent)
    : QAbstractTableModel(parent), m_db(db)
{
}

void PagedListModel::setPageSize(int rows)
{
    // At least one row, since the paging divides by this size.
    m_pageSize = qMax(rows, 1);
}

void PagedListModel::setTotalColumns(const QList<int> &columns)
{
    m_totalColumns = columns;
    // The order matters twice: the first entry must be the leftmost for the word "Total", and
    // m_totals is read in this same order. Totals already read are not worked out again here.
    std::sort(m_totalColumns.begin(), m_totalColumns.end());
}

void PagedListModel::setCaptions(const QStringList &captions)
{
    m_captions = captions;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void PagedListModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    // Kept apart from the alignments decided from the data, so it outlasts a new query and wins
    // over them.
    m_setAlignments.insert(column, int(alignment));
    if (rowCount() > 0 && column >= 0 && column < columnCount())
        emit dataChanged(index(0, column), index(rowCount() - 1, column),
                         {Qt::TextAlignmentRole});
}

void PagedListModel::setKeyColumn(int column)
{
    m_keyColumn = column;
}

// The whole change lies inside one model reset, so a view sees either the old list or the new one.
// Gives false on a failure, which leaves the list without rows.
bool PagedListModel::setQuery(const QString &sql, const QVariantList &values)
{
    beginResetModel();
    m_sql = bareQuery(sql);
    m_values = values;
    m_columnNames.clear();
    m_alignments.clear();
    m_totals.clear();
    m_pages.clear();
    m_count = 0;
    m_rowsRead = 0;
    m_error.clear();
    QString error;
    {
        // A blank query prepares to no statement and no failure: no rows.
        Statement statement = m_db.prepare(m_sql);
        // Preparing is enough for the column names, so a query without rows still has its headers.
        // The scope lets the statement go before the reading starts.
        error = statement.error();
        for (int c = 0; c < statement.columnCount(); ++c)
            m_columnNames << statement.columnName(c);
    }
    // Stands for a blank or failed query, which then offers nothing more to fetch; readFirstPage
    // sets it anew from what it finds.
    m_allRead = true;
    if (error.isEmpty() && !m_columnNames.isEmpty()) {
        // An open-ended list skips the count, which would have to run through the whole query
        // before the first row shows.
        if (m_openEnded)
            readFirstPage(&error);
        else
            readAggregate(m_db, m_sql, m_values, columnCount(), m_totalColumns, &m_count,
                          &m_totals, &error);
    }
    if (!error.isEmpty()) {
        // The column names stay, so a list whose reading failed keeps its headers.
        m_pages.clear();
        m_count = 0;
        m_totals.clear();
    }
    endResetModel();
    // Told after the reset has ended, so that whoever hears the signal finds the model settled and
    // may ask it for rows.
    if (!error.isEmpty())
        fail(error);
    return error.isEmpty();
}

bool PagedListModel::readFirstPage(QString *error)
{
    Page first;
    if (!readRows(m_db, m_sql, m_values, 0, m_pageSize, &first.rows, error))
        return false;
    m_count = int(first.rows.size());
    // A full page leaves open whether more follows: with pages of 100, 37 rows end the list and
    // 100 do not.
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
    // The page is read before the insertion is announced, because the number of new rows must be
    // known by then. A list of exactly 200 rows in pages of 100 ends here with an empty third
    // page.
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
    // An open-ended list goes back to its first page, having no count to compare with.
    if (m_columnNames.isEmpty() || m_openEnded)
        return setQuery(m_sql, m_values);
    // A page that failed before is read again with the rest.
    m_error.clear();
    // Read into locals, so that the model changes only after the outcome is known and inside the
    // matching signals.
    int count = 0;
    QVariantList totals;
    QString error;
    if (!readAggregate(m_db, m_sql, m_values, columnCount(), m_totalColumns, &count, &totals,
                       &error)) {
        beginResetModel();
        m_count = 0;
        m_totals.clear();
        m_pages.clear();
        endResetModel();
        fail(error);
        return false;
    }
    // Dropped before any signal goes out, so a view that asks at once gets rows read anew.
    m_pages.clear();
    if (!showsTotals() && !m_totalColumns.isEmpty()) {
        // The totals row comes back after a failure: the list starts afresh.
        beginResetModel();
        m_count = count;
        m_totals = totals;
        endResetModel();
        return true;
    }
    m_totals = totals;
    // The difference is announced at the end of the rows, wherever the change was: from 120 to 123
    // rows, 120 to 122 are inserted ahead of any totals row. The dataChanged below covers rows
    // that moved or changed. Unlike a reset, this lets a view keep its place and selection.
    if (count > m_count) {
        beginInsertRows({}, m_count, count - 1);
        m_count = count;
        endInsertRows();
    } else if (count < m_count) {
        beginRemoveRows({}, count, m_count - 1);
        m_count = count;
        endRemoveRows();
    }
    // The view asks again for what it shows, and only that is read.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    return true;
}

void PagedListModel::fail(const QString &error)
{
    m_error = error;
    emit failed(error);
}

// Gives a held page or reads it, and nullptr on a failure. The page belongs to m_pages and may go
// when another is read, so the pointer is for use at once. Const because views ask while painting;
// what it changes is the cache and its bookkeeping.
const PagedListModel::Page *PagedListModel::page(int number) const
{
    const auto held = m_pages.find(number);
    if (held != m_pages.end()) {
        // The clock goes up at every use, so the smallest lastUse marks the page left alone
        // longest.
        held->lastUse = ++m_useClock;
        return &*held;
    }
    if (!ok())
        return nullptr;
    Page read;
    QString error;
    // Page 3 of 100 rows starts at offset 300. The number is widened before the multiplication, so
    // a far page does not overflow an int.
    if (!readRows(m_db, m_sql, m_values, qint64(number) * m_pageSize, m_pageSize, &read.rows,
                  &error)) {
        // Asked while a view paints: the failure is told, the rows stay as
        // they are until the list is read again.
        const_cast<PagedListModel *>(this)->fail(error);
        return nullptr;
    }
    m_rowsRead += qint64(read.rows.size());
    // Decided once for a query, by the first page that has rows, so columns do not change sides as
    // the user scrolls.
    if (m_alignments.isEmpty() && !read.rows.empty())
        decideAlignments(read.rows.front());
    // Makes room before the new page goes in, so that page cannot be the one put out. With six
    // pages at most, a plain search for the oldest will do.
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

// With pages of 100, row 250 is at place 50 of page 2. The totals row lies past m_count and gives
// an empty value here.
QVariant PagedListModel::value(int row, int column) const
{
    if (row < 0 || row >= m_count || column < 0 || column >= columnCount())
        return {};
    const Page *held = page(row / m_pageSize);
    const size_t at = size_t(row % m_pageSize);
    // A page can be shorter than the count promised, when rows were deleted after the counting.
    if (!held || at >= held->rows.size())
        return {};
    return held->rows[at].value(column);
}

QVariant PagedListModel::keyAt(int row) const
{
    // A negative key column means that none is set.
    return m_keyColumn < 0 ? QVariant() : value(row, m_keyColumn);
}

QVariant PagedListModel::total(int column) const
{
    const int at = int(m_totalColumns.indexOf(column));
    return at < 0 ? QVariant() : m_totals.value(at);
}

int PagedListModel::rowCount(const QModelIndex &parent) const
{
    // A table has no rows beneath its cells; a valid parent asks for just those.
    if (parent.isValid())
        return 0;
    return m_count + (showsTotals() ? 1 : 0);
}

int PagedListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columnNames.size());
}

QVariant PagedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    // Turned aside before any paging: this row exists in no page, and its texts come from
    // m_totals.
    if (isTotalsRow(row))
        return totalsRowData(column, role);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: // what an editable combo box reads as its items' texts
        // Numbered by the place in the list, from 1, in place of whatever the query has in that
        // column.
        if (column == m_rowNumberColumn)
            return QString::number(row + 1);
        return ClassDB::valueText(value(row, column));
    case Qt::TextAlignmentRole: {
        // Comes first so that a column with a set alignment needs no page read for it.
        if (m_setAlignments.contains(column))
            return m_setAlignments.value(column);
        // A column's alignment comes from the first row read, so that row is
        // read first.
        page(row / m_pageSize);
        // Left is the answer as long as no row has been read, as after a failure.
        return m_alignments.value(column, int(Qt::AlignLeft | Qt::AlignVCenter));
    }
    default:
        return {};
    }
}

QVariant PagedListModel::totalsRowData(int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return totalsCellText(m_totalColumns, m_totals, column);
    case Qt::TextAlignmentRole:
        // The same precedence as in the rows above, so a total lines up with its column.
        return m_setAlignments.value(column,
                                     m_alignments.value(column, int(Qt::AlignLeft | Qt::AlignVCenter)));
    case Qt::FontRole:
        if (totalsCellMarked(m_totalColumns, column)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::BackgroundRole:
        if (totalsCellMarked(m_totalColumns, column))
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
    // A column without a caption, or with an empty one, shows the query's own name for it.
    const QString caption = m_captions.value(section);
    return caption.isEmpty() ? m_columnNames.value(section) : caption;
}

LongWork::Work PagedListModel::exportWork(const QString &folder, const QString &fileName,
                                          const QString &heading) const
{
    // Holds copies, so the model may take another query or go away while the export runs. The
    // database is held by pointer and must outlive the work. Copies of the step share this one
    // state and so carry on from the same place.
    auto state = std::make_shared<ExportState>();
    state->db = &m_db;
    state->sql = m_sql;
    state->values = m_values;
    state->columns = columnCount();
    state->totalColumns = m_totalColumns;
    state->folder = folder;
    state->fileName = fileName;
    state->heading = heading;
    // Taken now, as the captions live in the model and the steps do not go back to it.
    for (int c = 0; c < columnCount(); ++c)
        state->grid.headers << headerData(c, Qt::Horizontal).toString();

    LongWork::Work work;
    work.kind = QStringLiteral("spreadsheet export");
    work.title = QStringLiteral("Export");
    work.form = LongWork::Form::Background;
    work.step = [state](LongWork::Progress &progress) { return exportStep(*state, progress); };
    return work;
}
