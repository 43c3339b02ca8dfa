#pragma once

#include "core/AppState.h"
#include "support/TestDatabase.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A fresh database opened as the program opens it.
class MastersFixture
{
protected:
    MastersFixture() { EXPECT_TRUE(m_database.openInto(m_state)); }

    Database &db() { return m_state.db(); }

    void exec(const QString &sql, const QVariantList &values = {})
    {
        ASSERT_TRUE(db().exec(sql, values)) << db().lastError().toStdString();
    }

    // Every field of every row of a query, joined by "|" ("<null>" for Null).
    QStringList rows(const QString &sql)
    {
        QStringList result;
        const Rows found = db().select(sql);
        EXPECT_TRUE(found.ok()) << found.error().toStdString();
        for (int r = 0; r < found.size(); ++r) {
            QStringList fields;
            for (int c = 0; c < found.at(r).columnCount(); ++c)
                fields << (found.at(r).isNull(c) ? QStringLiteral("<null>") : found.at(r).text(c));
            result << fields.join(QLatin1Char('|'));
        }
        return result;
    }

    TestDatabase m_database;
    AppState m_state;
};

class MastersTest : public MastersFixture, public ::testing::Test
{
};
