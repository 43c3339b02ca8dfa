#pragma once

#include <QString>

// LocationItem holds two kinds of row under an item code: the batches of the
// item window (the batch number in BatchNo, the expiry date in Location) and
// the godown rows of a finished product (its category in BatchNo, a godown's
// name in Location). A row is a godown row when its Location names a godown.
namespace GodownRows {

// A condition on LocationItem's Location column, true for godown rows.
inline QString isGodownRow()
{
    return QStringLiteral("Location IN (SELECT Location FROM Location WHERE Location IS NOT NULL)");
}

// The same, true for batch rows (a batch written with no expiry has no
// Location at all, and is a batch all the same).
inline QString isBatchRow()
{
    return QStringLiteral("(Location IS NULL OR Location NOT IN"
                          " (SELECT Location FROM Location WHERE Location IS NOT NULL))");
}

} // namespace GodownRows
