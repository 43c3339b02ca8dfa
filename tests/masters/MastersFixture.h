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

// A fresh database opened as the program opens it, numbering items
// automatically as IT101, IT102, ...
class MastersFixture
{
protected:
    MastersFixture()
    {
        EXPECT_TRUE(m_database.openInto(m_state));
        setNumbering(QStringLiteral("AUTO"), QStringLiteral("IT"), 101);
    }

    Database &db() { return m_state.db(); }

    void exec(const QString &sql, const QVariantList &values = {})
    {
        EXPECT_TRUE(db().exec(sql, values)) << sql.toStdString() << ": "
                                            << db().lastError().toStdString();
    }

    void setNumbering(const QString &mode, const QString &prefix, const QVariant &start)
    {
        exec(QStringLiteral("UPDATE settings SET itemnomode = ?, ItemNoPrefix = ?, ItemNoStart = ?"),
             {mode, prefix, start});
    }

    // A stored item with everything else at 0 or empty.
    void addItem(const QString &category, const QString &itemCode, const QString &description,
                 int priority, double quantity = 0)
    {
        exec(QStringLiteral("INSERT INTO ItemInfo VALUES"
                            " (?, ?, 'STRIP', ?, 10, 0, 0, 0, 8, 0, ?, ?, 10, 10, 0, '', '')"),
             {itemCode, description, quantity, category, priority});
    }

    // Every field of every row of a query, as text ("<null>" for Null).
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

class MastersTest : public MastersFixture, public ::testing::Test
{
};
