/*
 * Prepares the settings and items the master tests start from. MastersFixture holds the helpers
 * without being a test, and MastersTest joins it to GoogleTest.
 */
#pragma once

#include "support/DatabaseFixture.h"

// Items numbered automatically as IT101, IT102, ...
class MastersFixture : public DatabaseFixture
{
protected:
    MastersFixture() { setNumbering(QStringLiteral("AUTO"), QStringLiteral("IT"), 101); }

    void setNumbering(const QString &mode, const QString &prefix, const QVariant &start)
    {
        exec(QStringLiteral("UPDATE settings SET itemnomode = ?, ItemNoPrefix = ?, ItemNoStart = ?"),
             {mode, prefix, start});
    }

    // A stored item with everything else at 0 or empty.
    void addItem(const QString &category, const QString &itemCode, const QString &description,
                 int priority, double quantity = 0)
    {
        // Values go in by column position, so the bound list follows the table's order (code,
        // description, quantity, category, priority), not that of the parameters.
        exec(QStringLiteral("INSERT INTO ItemInfo VALUES"
                            " (?, ?, 'STRIP', ?, 10, 0, 0, 0, 8, 0, ?, ?, 10, 10, 0, '', '')"),
             {itemCode, description, quantity, category, priority});
    }
};

class MastersTest : public MastersFixture, public ::testing::Test
{
};
