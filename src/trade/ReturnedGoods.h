#pragma once

#include <QString>

// The goods a return takes back: the item (its category, code and
// description), the pack and the batch, as a sold or bought line names them
// and as a return window's boxes show them. A picked line hands them to the
// boxes whole.
struct ReturnedGoods
{
    QString category = {}; // whose stock the return moves
    QString itemCode = {};
    QString description = {};
    QString unit = {};
    QString batchNo = {};
};
