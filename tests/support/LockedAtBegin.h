#pragma once

#include "core/Database.h"
#include "support/DatabaseInternals.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

// Another program's save holds the file's write lock when a transaction of
// `db` begins, and lets go just as `db` stops waiting for it: the BEGIN fails
// with "database is locked", while writes made after it would go through one
// by one, each on its own. While this lives, the next BEGIN of `db` meets it;
// afterwards `db` no longer waits for locks at all (a test's own connection
// meets none).
class LockedAtBegin
{
public:
    LockedAtBegin(const TestDatabase &file, Database &db) : m_other(file.open()), m_db(db)
    {
        EXPECT_TRUE(m_other->exec(QStringLiteral("BEGIN IMMEDIATE")));
        sqlite3_busy_handler(DatabaseInternals::handle(m_db), &LockedAtBegin::letGo, this);
    }
    ~LockedAtBegin()
    {
        sqlite3_busy_handler(DatabaseInternals::handle(m_db), nullptr, nullptr);
        if (m_other->inTransaction())
            m_other->exec(QStringLiteral("ROLLBACK"));
    }
    LockedAtBegin(const LockedAtBegin &) = delete;
    LockedAtBegin &operator=(const LockedAtBegin &) = delete;

private:
    // `db` found the file locked: the other save ends and `db` gives up.
    static int letGo(void *self, int)
    {
        static_cast<LockedAtBegin *>(self)->m_other->exec(QStringLiteral("ROLLBACK"));
        return 0;
    }

    std::unique_ptr<Database> m_other;
    Database &m_db;
};
