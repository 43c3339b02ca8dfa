#pragma once

#include "core/Database.h"
#include "support/DatabaseInternals.h"

#include <QByteArray>

#include <sqlite3.h>

// While this lives, no statement of `db` may read `table`: a select from it,
// or a write that looks rows of it up (an UPDATE or DELETE with a WHERE),
// fails as a read of a damaged table does ("access to T.C is prohibited");
// a write that reads nothing of it (an INSERT of values) still goes through,
// so a read whose failure is taken for "no row" shows as a row written.
class RefusedReads
{
public:
    RefusedReads(Database &db, const char *table) : m_db(db), m_table(table)
    {
        sqlite3_set_authorizer(DatabaseInternals::handle(m_db), &RefusedReads::check, this);
    }
    ~RefusedReads() { sqlite3_set_authorizer(DatabaseInternals::handle(m_db), nullptr, nullptr); }
    RefusedReads(const RefusedReads &) = delete;
    RefusedReads &operator=(const RefusedReads &) = delete;

private:
    static int check(void *self, int action, const char *table, const char *, const char *,
                     const char *)
    {
        const QByteArray &refused = static_cast<RefusedReads *>(self)->m_table;
        return action == SQLITE_READ && table && qstricmp(table, refused.constData()) == 0
                   ? SQLITE_DENY
                   : SQLITE_OK;
    }

    Database &m_db;
    QByteArray m_table;
};
