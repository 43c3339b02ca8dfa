#pragma once

#include <QStringList>

class Save;
namespace Schema {
struct Kept;
}

// The tables the file keeps itself (Schema::kept) when what they follow is
// changed wholesale rather than a document at a time.
namespace KeptTables {

// Works one kept table out again from the rows it follows, inside `save`.
bool refill(Save &save, const Schema::Kept &kept);

// Empties `tables` whole, inside `save`. A kept table that follows one of
// them is not told of each row going (millions of a bill's lines for one
// kept row each time): its triggers on the emptied tables are set aside,
// the tables emptied, the kept table worked out again from what is left and
// its triggers made again. A rollback of the save brings the triggers back
// with the rows.
bool emptyTables(Save &save, const QStringList &tables);

} // namespace KeptTables
