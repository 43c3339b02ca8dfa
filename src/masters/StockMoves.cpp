#include "masters/StockMoves.h"

#include "core/Database.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "masters/GodownRows.h"

#include <cmath>

namespace StockMoves {

namespace {

// A stock figure without the noise of binary arithmetic: a figure this close
// to one of six decimals is meant to be it. Shares of a pack (thirds, sevenths)
// lie far from any such figure and are kept as they are.
double settled(double figure)
{
    const double near = Numbers::roundHalfEven(figure, 6);
    return std::abs(figure - near) <= 1e-9 ? near : figure;
}

// Adds `quantity` to the Quantity of each row the select finds (rowid,
// Quantity).
bool moveRows(Save &save, const QString &table, const Rows &rows, double quantity)
{
    for (int r = 0; r < rows.size(); ++r) {
        const Row row = rows.at(r);
        const double moved = settled(row.number(1) + quantity);
        if (!save.exec(QStringLiteral("UPDATE %1 SET Quantity = ? WHERE rowid = ?").arg(table),
                       {moved, row.value(0)}))
            return false;
    }
    return true;
}

} // namespace

bool move(Save &save, const QString &category, const QString &itemCode, const QString &batchNo,
          double quantity)
{
    const QString code = trimBlanks(itemCode);
    // One row per batch: a batch listed twice must not move twice. Godown
    // rows of a finished product are not batches.
    const Rows batch = save.select(QStringLiteral("SELECT rowid, Quantity FROM LocationItem"
                                                  " WHERE ItemCode = ? AND BatchNo = ? AND ")
                                       + GodownRows::isBatchRow()
                                       + QStringLiteral(" ORDER BY rowid LIMIT 1"),
                                   {code, trimBlanks(batchNo)});
    if (!save.ok() || !moveRows(save, QStringLiteral("LocationItem"), batch, quantity))
        return false;
    const Rows item = save.select(QStringLiteral("SELECT rowid, Quantity FROM ItemInfo"
                                                 " WHERE ItemCode = ? AND Category = ?"),
                                  {code, trimBlanks(category)});
    return save.ok() && moveRows(save, QStringLiteral("ItemInfo"), item, quantity);
}

} // namespace StockMoves
