// A row read and a prepared statement: binding values, stepping and reading
// fields (the classes are declared in core/Database.h).

#include "core/Database.h"

#include "core/Dates.h"
#include "core/StatementCache.h"

#include <sqlite3.h>

namespace {

// The position of a result column by name, ignoring case. A column taken
// from a view through an alias ("I.StockQty") is named by its text, so a
// name without a match is also looked for after the alias.
template<typename NameAt>
int findColumn(int count, NameAt nameAt, const QString &column)
{
    // The full names of every column are tried before any part after a dot, so with columns
    // "I.StockQty" and "StockQty" a search for "stockqty" gives 1, not 0. Among equal matches the
    // leftmost wins.
    for (int i = 0; i < count; ++i) {
        if (nameAt(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    for (int i = 0; i < count; ++i) {
        const QString name = nameAt(i);
        // The last dot counts, so "main.I.StockQty" is found as "StockQty" but not as
        // "I.StockQty". A name without a dot gives -1 and is passed over.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && QStringView(name).mid(dot + 1).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

int Row::indexOf(const QString &column) const
{
    return findColumn(
        int(m_columns.size()), [this](int i) { return m_columns.at(i); }, column);
}

QVariant Row::value(int index) const
{
    // An unknown column name arrives here as -1 from indexOf() and gives an invalid value instead
    // of reading outside the list.
    if (index < 0 || index >= m_values.size())
        return {};
    return m_values.at(index);
}

QVariant Row::value(const QString &column) const
{
    return value(indexOf(column));
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db),
      m_stmt(other.m_stmt),
      m_error(std::move(other.m_error)),
      m_cache(std::move(other.m_cache)),
      m_sql(std::move(other.m_sql))
{
    // Only one object may give the statement back. The moved-from one still runs release() in its
    // destructor, which does nothing with a null statement.
    other.m_stmt = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        // The old statement has to go back first, while m_cache and m_sql still belong to it;
        // after the assignments below it would be filed under the other statement's text.
        release();
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_error = std::move(other.m_error);
        m_cache = std::move(other.m_cache);
        m_sql = std::move(other.m_sql);
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

void Statement::release()
{
    // handBack() either keeps the statement for a later caller or finalizes it, so the pointer is
    // dropped below in both cases. Without a cache this object finalizes it itself.
    if (m_cache)
        m_cache->handBack(m_sql, m_stmt);
    else
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

void Statement::bind(int index, const QVariant &value)
{
    if (!m_stmt)
        return;
    // Callers count parameters from 0, SQLite from 1: bind(0, ...) fills the first ? mark.
    const int pos = index + 1;
    // Only an invalid or nullptr variant becomes NULL here. A null QString is still a valid
    // variant, so it reaches the default case and is stored as empty text.
    if (!value.isValid() || value.metaType().id() == QMetaType::Nullptr) {
        sqlite3_bind_null(m_stmt, pos);
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(m_stmt, pos, value.toLongLong());
        break;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(m_stmt, pos, qint64(value.toULongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(m_stmt, pos, value.toDouble());
        break;
    case QMetaType::QDate:
        // The UTF-8 bytes are a temporary that is gone after this call, so SQLITE_TRANSIENT makes
        // SQLite take its own copy. The -1 lets it measure the text up to the closing zero.
        sqlite3_bind_text(m_stmt, pos, Dates::toStored(value.toDate()).toUtf8().constData(), -1,
                          SQLITE_TRANSIENT);
        break;
    case QMetaType::QDateTime:
        sqlite3_bind_text(m_stmt, pos, Dates::toStored(value.toDateTime()).toUtf8().constData(),
                          -1, SQLITE_TRANSIENT);
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(m_stmt, pos, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text(m_stmt, pos, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    }
}

int Statement::parameterIndex(const QString &name) const
{
    // SQLite answers 0 for a name it does not find, which becomes -1 here; a found parameter 1
    // becomes 0, ready for bind(). The name includes its prefix, as in ":id".
    return m_stmt ? sqlite3_bind_parameter_index(m_stmt, name.toUtf8().constData()) - 1 : -1;
}

void Statement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i, values.at(i));
}

bool Statement::fail()
{
    // SQLite keeps only the code of the connection's latest call, so this runs directly after the
    // failed step and before any reset.
    m_error = m_db->describe(sqlite3_errcode(m_db->handle()));
    m_db->setLastError(m_error);
    return false;
}

bool Statement::exec()
{
    if (!m_stmt)
        return false;
    if (m_db->refusedWhileTelling()) {
        m_error = m_db->lastError();
        return false;
    }
    int rc;
    // Rows that come back are thrown away; the loop only drives the statement to its end.
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        fail();
        sqlite3_reset(m_stmt);
        return false;
    }
    // The reset ends the run and lets the statement be executed again. Bound values survive it, so
    // a repeat needs to bind only what changes.
    sqlite3_reset(m_stmt);
    return true;
}

bool Statement::next()
{
    if (!m_stmt)
        return false;
    if (m_db->refusedWhileTelling()) {
        m_error = m_db->lastError();
        return false;
    }
    // False means either the end of the rows or a failure, and only a failure sets m_error. The
    // statement is not reset here, so a cursor stays active until reset() or release().
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

void Statement::reset()
{
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        // sqlite3_reset() alone keeps the old values; once cleared, a parameter not bound again
        // reads as NULL.
        sqlite3_clear_bindings(m_stmt);
    }
}

int Statement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int index) const
{
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, index)) : QString();
}

int Statement::indexOf(const QString &column) const
{
    return findColumn(columnCount(), [this](int i) { return columnName(i); }, column);
}

QVariant Statement::value(int index) const
{
    if (!m_stmt || index < 0 || index >= columnCount())
        return {};
    // The stored type of this row's value decides, not the column's declared type, so one column
    // may give a number in one row and text in the next.
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(m_stmt, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, index);
    case SQLITE_NULL:
        return {};
    case SQLITE_BLOB: {
        const void *data = sqlite3_column_blob(m_stmt, index);
        return QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(m_stmt, index));
    }
    default:
        return text(index);
    }
}

QVariant Statement::value(const QString &column) const
{
    return value(indexOf(column));
}

bool Statement::isNull(int index) const
{
    return !m_stmt || sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}

QString Statement::text(int index) const
{
    if (!m_stmt)
        return {};
    // The text is fetched before its size, because fetching may convert the value, and the byte
    // count must be that of the converted text.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    const int size = sqlite3_column_bytes(m_stmt, index);
    if (!data)
        return {};
    QString result = QString::fromUtf8(data, size);
    // A null QString stands for SQL NULL, so stored empty text is made empty but not null and the
    // two stay distinguishable.
    if (result.isNull())
        result = QStringLiteral("");
    return result;
}

QByteArrayView Statement::utf8(int index) const
{
    if (!m_stmt)
        return {};
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    // The view points into SQLite's own memory without a copy; it must be used before the next
    // step, reset or release of this statement.
    return data ? QByteArrayView(data, sqlite3_column_bytes(m_stmt, index)) : QByteArrayView();
}

double Statement::number(int index) const
{
    return m_stmt ? sqlite3_column_double(m_stmt, index) : 0.0;
}

qint64 Statement::integer(int index) const
{
    // SQLite converts as needed: NULL gives 0 and a stored 3.9 gives 3.
    return m_stmt ? sqlite3_column_int64(m_stmt, index) : 0;
}
