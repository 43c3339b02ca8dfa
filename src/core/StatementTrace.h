#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The SQL of every statement a connection runs while this object lives, as
// prepared (with its ? marks, never the bound values), in the order run. A
// statement run twice is listed twice. For checks of what a piece of work
// asks of the database, such as the query plan of each of its statements.
class StatementTrace
{
public:
    explicit StatementTrace(Database &db);
    ~StatementTrace();
    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;

    const QStringList &statements() const { return m_statements; }
    // The same statements with their bound values written in, so they can
    // be run again elsewhere (a bench replays them on a connection of its
    // own).
    const QStringList &expanded() const { return m_expanded; }
    // Each statement that ran to its end with the milliseconds it took, in
    // the order they ended (a bench's look at where a step's time goes).
    struct Timed
    {
        QString sql;
        double ms = 0;
    };
    const QList<Timed> &timed() const { return m_timed; }

    // The steps of the plan by which SQLite runs `sql` (EXPLAIN QUERY
    // PLAN), its ? marks left unbound; empty on a failure (see the
    // connection's lastError()).
    static QStringList planOf(Database &db, const QString &sql);

private:
    static int record(unsigned kind, void *self, void *statement, void *);

    Database &m_db;
    QStringList m_statements;
    QStringList m_expanded;
    QList<Timed> m_timed;
};
