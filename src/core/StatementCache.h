#pragma once

#include <QHash>
#include <QString>

#include <list>

struct sqlite3_stmt;

// The prepared statements of one connection kept for the text's next use:
// compiling a write to a table with many triggers costs several times running
// it, and a bill runs the same few texts again and again. Only a statement no
// caller holds is kept here, one a text, so a cursor still stepping is never
// handed to a second caller (Database::prepare compiles a fresh one then).
// What changes the schema (CREATE, DROP, ALTER, ATTACH, DETACH) is never kept
// and empties the cache once run: SQLite would compile a kept statement again
// at its next step anyway, but a statement naming what is gone, or holding
// trigger programs no longer there, would only take memory. The connection
// closes the cache before it closes, since a connection with a statement left
// unfinalized stays open on the file.
class StatementCache
{
public:
    // The texts kept at most, the least lately used given up first: a bill
    // runs some forty texts, a window a few, and a write with many triggers
    // compiles to a few hundred kilobytes, so a text made anew for each use
    // (a list with its filter written in) never fills the memory.
    static constexpr int kCapacity = 128;

    StatementCache() = default;
    ~StatementCache() { close(); }
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // The kept statement of `sql`, taken out of the cache, ready to bind and
    // step; null where none is kept.
    sqlite3_stmt *take(const QString &sql);
    // A statement of `sql` its caller is done with: reset, its bindings
    // cleared and kept, or finalized where the text is not kept, one is
    // kept already or the cache is closed.
    void handBack(const QString &sql, sqlite3_stmt *statement);
    // Finalizes every statement kept.
    void clear();
    // Clears, and finalizes every statement handed back from now on: the
    // connection is closing.
    void close();
    int size() const { return int(m_kept.size()); }

    // Whether running `sql` may change the schema of the connection.
    static bool changesSchema(const QString &sql);

private:
    struct Kept
    {
        sqlite3_stmt *statement = nullptr;
        std::list<QString>::iterator used;
    };
    QHash<QString, Kept> m_kept;
    // The kept texts, the latest handed back first.
    std::list<QString> m_used;
    bool m_closed = false;
};
