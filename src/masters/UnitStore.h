#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"

#include <QString>

#include <optional>

// The units of table UnitMaster: each unit with its one sub-unit and how many
// sub-units make one unit. A save replaces the unit's row; nothing else names
// a unit by this table, so a delete is carried nowhere.
class UnitStore
{
public:
    explicit UnitStore(Database &db) : m_db(db) {}

    // unit, subunit, Factor of every unit, by unit.
    Loaded<Rows> list() const;

    struct Unit
    {
        QString unit;
        QString subunit;
        double factor = 1;
    };
    // The stored unit of that name; nullopt when there is none.
    Loaded<std::optional<Unit>> find(const QString &unit) const;

    // The factor a typed text stands for: its number, 1 for an empty box.
    static double factorOf(const QString &typed);

    // Stores the unit (trimmed) with its sub-unit and factor in place of any
    // row it had. An empty sub-unit makes the unit its own sub-unit. A factor
    // that is not a whole number above 0 is refused.
    ActionResult save(const QString &unit, const QString &subunit, const QString &factor);
    // Deletes the unit's row (nothing for an empty name); items keep naming it.
    ActionResult remove(const QString &unit);

private:
    Database &m_db;
};
