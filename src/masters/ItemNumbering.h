#pragma once

#include "core/Loaded.h"

#include <QString>

class Database;

// The number and the place in the item list that a new item gets.
//
// Items are numbered by the one row of `settings`: in "MANUAL" mode (exactly
// so written) the user types the item code; in any other mode the code is
// the prefix followed by the first free number from the start number plus the
// number of stored items. A code is taken when an item of any category has
// it, letters compared without regard to case.
class ItemNumbering
{
public:
    explicit ItemNumbering(Database &db) : m_db(db) {}

    struct NewItem
    {
        bool ok = false;
        QString message; // why there is no new item (the numbering is not set), when not ok
        bool manual = false; // the user types the code
        QString itemCode; // the proposed code in automatic mode
        qint64 priority = 1; // after the last item of the list
    };

    // Add New: the code (or the manual mode) and the place of a new item.
    Loaded<NewItem> newItem();

    // The place after the last item: the highest priority plus 1, or 1 when
    // no item has a priority.
    Loaded<qint64> nextPriority();

private:
    Database &m_db;
};
