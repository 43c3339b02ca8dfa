#pragma once

#include <QString>

// LocationItem holds two kinds of row under an item code: the batches of the
// item window (the batch number in BatchNo, the expiry date in Location) and
// the godown rows of a finished product (its category in BatchNo, a godown's
// name in Location). A row is a godown row when its Location names a godown.
namespace GodownRows {

// A condition true when the value of `expression` (a column, a bound
// value) is the name of a godown.
inline QString namesGodown(const QString &expression)
{
    return expression
           + QStringLiteral(" IN (SELECT Location FROM Location WHERE Location IS NOT NULL)");
}

// A condition on LocationItem's Location column, true for godown rows.
inline QString isGodownRow()
{
    return namesGodown(QStringLiteral("Location"));
}

// The same, true for batch rows (a batch written with no expiry has no
// Location at all, and is a batch all the same).
inline QString isBatchRow(const QString &alias = QString())
{
    const QString column = alias.isEmpty() ? QStringLiteral("Location")
                                           : alias + QStringLiteral(".Location");
    return QStringLiteral("(%1 IS NULL OR %1 NOT IN"
                          " (SELECT Location FROM Location WHERE Location IS NOT NULL))")
        .arg(column);
}

} // namespace GodownRows
