#pragma once

#include "core/AppState.h"
#include "support/TestDatabase.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest prints QString values as text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A fresh database opened as the program opens it, with a few ways of
// looking into it. Mixed into a test fixture (with ::testing::Test or
// ::testing::TestWithParam).
class DatabaseFixture
{
protected:
    DatabaseFixture() { EXPECT_TRUE(m_database.openInto(m_state)); }

    Database &db() { return m_state.db(); }

    void exec(const QString &sql, const QVariantList &values = {})
    {
        EXPECT_TRUE(db().exec(sql, values)) << sql.toStdString() << ": "
                                            << db().lastError().toStdString();
    }

    // Every field of every row of a query, as text ("<null>" for Null),
    // fields joined by '|'.
    QStringList rows(const QString &sql, const QVariantList &values = {})
    {
        QStringList result;
        const Rows found = db().select(sql, values);
        EXPECT_TRUE(found.ok()) << found.error().toStdString();
        for (int r = 0; r < found.size(); ++r) {
            QStringList fields;
            for (int c = 0; c < found.at(r).columnCount(); ++c)
                fields << (found.at(r).isNull(c) ? QStringLiteral("<null>") : found.at(r).text(c));
            result << fields.join(QLatin1Char('|'));
        }
        return result;
    }

    qint64 count(const QString &table)
    {
        return db().scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
    }

    TestDatabase m_database;
    AppState m_state;
};
