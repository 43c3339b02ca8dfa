#pragma once

#include "core/Loaded.h"
#include "masters/UnitChange.h"

#include <QString>

class Database;

// Reads what UnitChange needs for one line: the item's rate and the factor of
// the pair (item's unit, chosen unit), in one query.
class UnitRateLookup
{
public:
    explicit UnitRateLookup(Database &db) : m_db(db) {}

    // The category, item code and chosen unit are taken trimmed of blanks;
    // the item's unit is matched as stored. Of several rows of one item the
    // last one counts.
    Loaded<UnitRateData> find(const QString &category, const QString &itemCode,
                              const QString &chosenUnit) const;

private:
    Database &m_db;
};
