/*
 * Records what a connection runs by registering a callback with SQLite for as long as the object
 * lives. SQLite calls record() when a statement starts, which adds its text to two parallel lists,
 * and again when it ends, which adds its duration. The plan lookup is separate and needs no trace
 * object.
 */
#include "core/StatementTrace.h"

#include "core/Database.h"

#include <sqlite3.h>

StatementTrace::StatementTrace(Database &db) : m_db(db)
{
    sqlite3_trace_v2(m_db.m_db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &StatementTrace::record,
                     this);
}

StatementTrace::~StatementTrace()
{
    // SQLite holds a bare pointer to this object, so the callback has to be removed before the
    // object is gone.
    sqlite3_trace_v2(m_db.m_db, 0, nullptr, nullptr);
}

int StatementTrace::record(unsigned kind, void *self, void *statement, void *text)
{
    auto *trace = static_cast<StatementTrace *>(self);
    if (kind == SQLITE_TRACE_PROFILE) {
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
        // For a profile event the last argument points to nanoseconds: 2500000 becomes 2.5 ms.
        if (sql)
            trace->m_timed.push_back(
                {QString::fromUtf8(sql), double(*static_cast<sqlite3_int64 *>(text)) / 1e6});
        return 0;
    }
    // A trigger's start is told with the statement that fired it; that
    // statement is kept once, when it begins.
    const char *told = static_cast<const char *>(text);
    if (told && told[0] == '-' && told[1] == '-')
        return 0;
    if (kind == SQLITE_TRACE_STMT) {
        auto *stmt = static_cast<sqlite3_stmt *>(statement);
        const char *sql = sqlite3_sql(stmt);
        if (!sql)
            return 0;
        trace->m_statements << QString::fromUtf8(sql);
        char *expanded = sqlite3_expanded_sql(stmt);
        // Expansion can give null, for instance when memory runs out; the plain text then keeps
        // both lists in step.
        trace->m_expanded << (expanded ? QString::fromUtf8(expanded) : QString::fromUtf8(sql));
        sqlite3_free(expanded);
    }
    return 0;
}

QStringList StatementTrace::planOf(Database &db, const QString &sql)
{
    // With this prefix SQLite returns the plan as rows and does not run the statement itself.
    const Rows plan = db.select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    QStringList steps;
    for (int i = 0; i < plan.size(); ++i)
        steps << plan.at(i).text(QStringLiteral("detail"));
    return steps;
}
