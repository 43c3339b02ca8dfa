#pragma once

#include "masters/GodownRows.h"

#include <QString>

// A batch row of LocationItem names its item code and batch number, not the
// item's category, while an item's stock (ItemInfo) is kept per category and
// code. A batch belongs to the category of the documents that brought it in:
// the purchase lines and opening batches naming its code and batch number,
// or the production voucher whose number it carries. Of the categories that
// hold the code in ItemInfo, the first (in order) that one of them names
// takes the batch. A batch none of them names (written by hand, or its
// purchase line removed) belongs to the first category its stock was
// counted under (a stock correction), so that what a count added stays
// where it was counted once the line that brought the batch in has gone;
// a batch never counted belongs to the first category that holds the code.
// So every batch of an item code held in ItemInfo counts in exactly one
// category, and an item's stock in a category is the sum of the batches
// that belong to it.
namespace BatchCategory {

// An SQL expression giving the category of the LocationItem row `alias`
// (a batch row), each look-up served by an index; Null when no ItemInfo row
// holds its code. Without `corrected` the stock corrections are not looked
// at: a file written before they were kept has no StockMovement.
inline QString of(const QString &alias, bool corrected = true)
{
    const QString a = alias + QLatin1Char('.');
    const QString named = QStringLiteral(
        "(SELECT min(bi.Category) FROM ItemInfo bi WHERE bi.ItemCode = %1ItemCode"
        " AND (EXISTS (SELECT 1 FROM PurchaseItems bp WHERE bp.ItemCode = %1ItemCode"
        " AND bp.BatchNo = %1BatchNo AND bp.Category = bi.Category)"
        " OR EXISTS (SELECT 1 FROM OpeningStock bo WHERE bo.ItemCode = %1ItemCode"
        " AND bo.Category = bi.Category AND bo.BatchNo = %1BatchNo)"
        " OR EXISTS (SELECT 1 FROM ProductionDetails bd WHERE bd.PCode = %1BatchNo"
        " AND bd.ItemCode = %1ItemCode AND bd.Category = bi.Category)))").arg(a);
    const QString counted = corrected
        ? QStringLiteral("(SELECT min(bi.Category) FROM ItemInfo bi WHERE bi.ItemCode = %1ItemCode"
                         " AND EXISTS (SELECT 1 FROM StockMovement bm WHERE bm.ItemCode = %1ItemCode"
                         " AND bm.Category = bi.Category AND bm.BatchNo = %1BatchNo)), ").arg(a)
        : QString();
    return QStringLiteral("coalesce(") + named + QStringLiteral(", ") + counted
        + QStringLiteral("(SELECT min(bi.Category) FROM ItemInfo bi WHERE bi.ItemCode = %1ItemCode))")
              .arg(a);
}

// The category the documents that brought the batch row `alias` in name
// (a purchase line, an opening row, the production voucher it is named
// after), whether or not an item of that category is held: another file's
// batch, before its items come in. Null where none names it.
inline QString namedBy(const QString &alias)
{
    return QStringLiteral(
               "coalesce((SELECT min(nbp.Category) FROM PurchaseItems nbp WHERE nbp.ItemCode = %1.ItemCode"
               " AND nbp.BatchNo = %1.BatchNo),"
               " (SELECT min(nbo.Category) FROM OpeningStock nbo WHERE nbo.ItemCode = %1.ItemCode"
               " AND nbo.BatchNo = %1.BatchNo),"
               " (SELECT min(nbd.Category) FROM ProductionDetails nbd WHERE nbd.PCode = %1.BatchNo"
               " AND nbd.ItemCode = %1.ItemCode))")
        .arg(alias);
}

// A condition true when the batch row `alias` counts in its category: it
// holds stock, or a purchase line, an opening row or a production voucher
// names its batch.
inline QString inUse(const QString &alias)
{
    return QStringLiteral("(abs(ifnull(%1.Quantity, 0)) > 0.000001"
                          " OR EXISTS (SELECT 1 FROM PurchaseItems up WHERE up.ItemCode = %1.ItemCode"
                          " AND up.BatchNo = %1.BatchNo)"
                          " OR EXISTS (SELECT 1 FROM OpeningStock uo WHERE uo.ItemCode = %1.ItemCode"
                          " AND uo.BatchNo = %1.BatchNo)"
                          " OR EXISTS (SELECT 1 FROM ProductionDetails ud WHERE ud.PCode = %1.BatchNo"
                          " AND ud.ItemCode = %1.ItemCode))")
        .arg(alias);
}

// A condition true when the batch row `alias` belongs to the category held
// by `categoryExpression` (of an ItemInfo row holding the row's code). A code
// held by one category only needs no look-up.
inline QString belongsTo(const QString &alias, const QString &categoryExpression)
{
    return QStringLiteral("(NOT EXISTS (SELECT 1 FROM ItemInfo bc WHERE bc.ItemCode = %1.ItemCode"
                          " AND bc.Category <> %2) OR %3 = %2)")
        .arg(alias, categoryExpression, of(alias));
}

// An SQL expression giving the stock of the ItemInfo row `item` (an alias
// or the table's name) from its batches: the exact sum of the batch rows of
// its code that belong to its category, 0 where none does.
inline QString stockOf(const QString &item)
{
    return QStringLiteral("(SELECT total(sl.Quantity) FROM LocationItem sl"
                          " WHERE sl.ItemCode = %1.ItemCode AND %2 AND %3)")
        .arg(item, GodownRows::isBatchRow(QStringLiteral("sl")),
             belongsTo(QStringLiteral("sl"), item + QStringLiteral(".Category")));
}

// An SQL expression giving the category whose stock the purchase return
// row `alias` (of Comp_Replacement) took its goods from: that of the
// supplier's purchase line on the invoice returned against, as the return
// window picks it; failing that (the line no longer there) the category
// its batch row belongs to, and failing that the first holding its code.
inline QString ofPurchaseReturn(const QString &alias)
{
    return QStringLiteral(
               "coalesce((SELECT rpi.Category FROM PurchaseItems rpi JOIN Purchase rp"
               " ON rp.PID = rpi.PID WHERE rpi.ItemCode = %1.ItemCode AND rpi.BatchNo = %1.Batch"
               " AND rp.SName = %1.Supplier AND ifnull(rp.InvNo, '') = ifnull(%1.IssueSlipNo, '')"
               " LIMIT 1), (SELECT %2 FROM LocationItem rl WHERE rl.ItemCode = %1.ItemCode"
               " AND rl.BatchNo = %1.Batch AND %3 LIMIT 1),"
               " (SELECT min(ri.Category) FROM ItemInfo ri WHERE ri.ItemCode = %1.ItemCode))")
        .arg(alias, of(QStringLiteral("rl")), GodownRows::isBatchRow(QStringLiteral("rl")));
}

// The batch number of the batch a production voucher makes: the voucher's
// number, as the window has no batch of its own to give.
inline QString productionBatch(qint64 voucher)
{
    return QString::number(voucher);
}

} // namespace BatchCategory
