#include "core/StatementCache.h"

#include <sqlite3.h>

namespace {

// The first word of a statement: what it does.
QStringView firstWord(const QString &sql)
{
    qsizetype from = 0;
    while (from < sql.size() && sql.at(from).isSpace())
        ++from;
    qsizetype to = from;
    while (to < sql.size() && sql.at(to).isLetter())
        ++to;
    return QStringView(sql).mid(from, to - from);
}

bool isWord(QStringView word, QLatin1StringView name)
{
    return word.compare(name, Qt::CaseInsensitive) == 0;
}

// A pragma is run as often as it is asked and most name a table of their
// own (table_info): kept, they would crowd out the statements used again.
bool kept(QStringView word)
{
    return !isWord(word, QLatin1StringView("PRAGMA")) && !isWord(word, QLatin1StringView("VACUUM"));
}

} // namespace

bool StatementCache::changesSchema(const QString &sql)
{
    const QStringView word = firstWord(sql);
    for (const char *schema : {"CREATE", "DROP", "ALTER", "ATTACH", "DETACH"}) {
        if (isWord(word, QLatin1StringView(schema)))
            return true;
    }
    return false;
}

sqlite3_stmt *StatementCache::take(const QString &sql)
{
    const auto found = m_kept.find(sql);
    if (found == m_kept.end())
        return nullptr;
    sqlite3_stmt *statement = found->statement;
    m_used.erase(found->used);
    m_kept.erase(found);
    return statement;
}

void StatementCache::handBack(const QString &sql, sqlite3_stmt *statement)
{
    if (!statement)
        return;
    if (changesSchema(sql)) {
        sqlite3_finalize(statement);
        clear();
        return;
    }
    if (m_closed || m_kept.contains(sql) || !kept(firstWord(sql))) {
        sqlite3_finalize(statement);
        return;
    }
    // A statement left part-way holds the file's read lock until reset.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    m_used.push_front(sql);
    m_kept.insert(sql, Kept{statement, m_used.begin()});
    if (int(m_kept.size()) > kCapacity) {
        const QString oldest = m_used.back();
        sqlite3_finalize(m_kept.value(oldest).statement);
        m_kept.remove(oldest);
        m_used.pop_back();
    }
}

void StatementCache::clear()
{
    for (const Kept &kept : std::as_const(m_kept))
        sqlite3_finalize(kept.statement);
    m_kept.clear();
    m_used.clear();
}

void StatementCache::close()
{
    clear();
    m_closed = true;
}
