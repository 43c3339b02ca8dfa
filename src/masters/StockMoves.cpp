/*
 * Keeps a batch's stock in LocationItem and its item's stock in ItemInfo in step, and guards the
 * batch rows around such changes. Both kinds of move run through one routine that finds the two
 * rows, checks them, and only then adds the same signed quantity to each. The refusal checks write
 * nothing and return nullopt when the change may go on. The writing functions work inside the
 * caller's Save and never commit it, so a false return must end that save.
 */
#include "masters/StockMoves.h"

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "masters/BatchCategory.h"
#include "masters/GodownRows.h"

#include <QDate>

#include <cmath>

namespace StockMoves {

namespace {

// A batch's stock this far below zero is the arithmetic of doubles, not a
// shortage.
constexpr double kBelowZero = -0.000001;

// A stock figure without the noise of binary arithmetic: a figure this close
// to one of six decimals is meant to be it. Shares of a pack (thirds, sevenths)
// lie far from any such figure and are kept as they are.
double settled(double figure)
{
    // 0.1 + 0.2 gives 0.30000000000000004, which lies within 1e-9 of 0.3 and becomes 0.3. One
    // third differs from 0.333333 by about 3e-7 and stays whole, so three thirds still add up to a
    // full pack.
    const double near = Numbers::roundHalfEven(figure, 6);
    return std::abs(figure - near) <= 1e-9 ? near : figure;
}

// Adds `quantity` to the Quantity of each row the select finds (rowid,
// Quantity).
bool moveRows(Save &save, const QString &table, const Rows &rows, double quantity)
{
    // The new figure is worked out here and not in SQL so that it can be settled before it is
    // stored. The rows must come from a select in the same save, or a change made in between would
    // be overwritten.
    for (int r = 0; r < rows.size(); ++r) {
        const Row row = rows.at(r);
        const double moved = settled(row.number(1) + quantity);
        if (!save.exec(QStringLiteral("UPDATE %1 SET Quantity = ? WHERE rowid = ?").arg(table),
                       {moved, row.value(0)}))
            return false;
    }
    return true;
}

// The quantity is signed: above 0 adds stock, below 0 takes it. Reads and refusals come before the
// first update, so a refused move has changed neither table.
bool moveBoth(Save &save, const QString &category, const QString &itemCode,
              const QString &batchNo, double quantity, bool keepAboveZero)
{
    // Nothing to move needs no row.
    if (quantity == 0)
        return true;
    const QString code = trimBlanks(itemCode);
    const QString batchName = trimBlanks(batchNo);
    const QString categoryName = trimBlanks(category);
    // One row per batch: a batch listed twice must not move twice. Godown
    // rows of a finished product are not batches.
    const Rows batch = save.select(QStringLiteral("SELECT rowid, Quantity FROM LocationItem"
                                                  " WHERE ItemCode = ? AND BatchNo = ? AND ")
                                       + GodownRows::isBatchRow()
                                       + QStringLiteral(" ORDER BY rowid LIMIT 1"),
                                   {code, batchName});
    // The category is part of the key here but not for the batch, because LocationItem has none:
    // the same code in another category keeps its item stock.
    const Rows item = save.select(QStringLiteral("SELECT rowid, Quantity FROM ItemInfo"
                                                 " WHERE ItemCode = ? AND Category = ?"),
                                  {code, categoryName});
    // Checked before the empty tests, since a failed select also gives no rows and would be
    // reported as a missing batch.
    if (!save.ok())
        return false;
    // Stock moved without its batch (or its item) would leave the two
    // figures apart for good.
    if (batch.isEmpty())
        return save.refuse(ActionResult::refused(
            QStringLiteral("Batch \"%1\" of item %2 is not in stock: its stock cannot move.")
                .arg(batchName, code)));
    if (item.isEmpty())
        return save.refuse(ActionResult::refused(
            QStringLiteral("Item (%1)%2 is not in the item list: its stock cannot move.")
                .arg(categoryName, code)));
    // A shortage is refused with its own text, while a failed read must end the save as a failure,
    // so the two outcomes are passed on differently.
    if (keepAboveZero) {
        if (const std::optional<ActionResult> refusal =
                takeBackRefusal(save.db(), categoryName, code, batchName, quantity))
            return refusal->outcome == ActionResult::Outcome::Failed ? save.fail(refusal->message())
                                                                     : save.refuse(*refusal);
    }
    // Adding one quantity to both keeps whatever difference they had: a batch at 4 and an item at
    // 10 become 1 and 7 after -3. If the second update fails, the first is undone with the
    // caller's save.
    return moveRows(save, QStringLiteral("LocationItem"), batch, quantity)
        && moveRows(save, QStringLiteral("ItemInfo"), item, quantity);
}

} // namespace

// Deletes the batch's row once its stock is zero within a millionth, either side, and no sale,
// purchase, replacement or opening row names it. A batch at -2 stays, as does one still named by a
// document, whose lines need the row to move stock. Comp_Replacement calls its batch column Batch,
// unlike the other tables. Finding nothing to delete is still a success.
bool dropEmptyBatch(Save &save, const QString &itemCode, const QString &batchNo)
{
    return save.exec(QStringLiteral("DELETE FROM LocationItem WHERE ItemCode = ?1 AND BatchNo = ?2"
                                    " AND abs(Quantity) < 0.000001 AND ")
                         + GodownRows::isBatchRow()
                         + QStringLiteral(
                             " AND NOT EXISTS (SELECT 1 FROM SaleItems"
                             "  WHERE ItemCode = ?1 AND BatchNo = ?2)"
                             " AND NOT EXISTS (SELECT 1 FROM Cust_Replacement"
                             "  WHERE ItemCode = ?1 AND BatchNo = ?2)"
                             " AND NOT EXISTS (SELECT 1 FROM PurchaseItems"
                             "  WHERE ItemCode = ?1 AND BatchNo = ?2)"
                             " AND NOT EXISTS (SELECT 1 FROM Comp_Replacement"
                             "  WHERE ItemCode = ?1 AND Batch = ?2)"
                             " AND NOT EXISTS (SELECT 1 FROM OpeningStock"
                             "  WHERE ItemCode = ?1 AND BatchNo = ?2)"),
                     {trimBlanks(itemCode), trimBlanks(batchNo)});
}

// Writes the category of sold batches into OpeningStock where namedBy gives none and the category
// otherwise worked out differs from the sale's. The quantity is 0, so no opening stock is added.
// It reads SaleItems, so the sale lines must still be stored when it runs. salesWhere becomes part
// of the SQL text and can name the sale line as s; its figures belong in values.
bool keepSoldCategory(Save &save, const QString &salesWhere, const QVariantList &values)
{
    const QString batch = QStringLiteral("l");
    // IS NOT treats NULL as a value, so a batch with no category at all is included, where <>
    // would skip it. Grouping gives one row per batch and category however many lines sold it, and
    // max() picks one rate and one expiry date.
    return save.exec(
        QStringLiteral("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity, Rate, Exp)"
                       " SELECT s.BatchNo, s.Category, s.ItemCode, 0, max(i.PurchaseRate),"
                       " max(l.Location) FROM SaleItems s"
                       " JOIN ItemInfo i ON i.ItemCode = s.ItemCode AND i.Category = s.Category"
                       " JOIN LocationItem l ON l.ItemCode = s.ItemCode AND l.BatchNo = s.BatchNo"
                       " AND %1"
                       " WHERE (%4) AND %2 IS NULL AND %3 IS NOT s.Category"
                       " GROUP BY s.ItemCode, s.BatchNo, s.Category")
            .arg(GodownRows::isBatchRow(batch), BatchCategory::namedBy(batch),
                 BatchCategory::of(batch), salesWhere),
        values);
}

std::optional<ActionResult> takeBackRefusal(Database &db, const QString &category,
                                            const QString &itemCode, const QString &batchNo,
                                            double quantity)
{
    // Only a reduction can cause a shortage. The negated test also lets NaN through without a
    // refusal.
    if (!(quantity < 0))
        return std::nullopt;
    const QString code = trimBlanks(itemCode);
    const QString batchName = trimBlanks(batchNo);
    const QString what = QStringLiteral("The stock of the batch could not be read.");
    // The batch's stock is every row of it, as the batch lists add it.
    const Scalar held = db.scalar(QStringLiteral("SELECT total(Quantity) FROM LocationItem"
                                                 " WHERE ItemCode = ? AND BatchNo = ? AND ")
                                      + GodownRows::isBatchRow(),
                                  {code, batchName});
    if (!held.ok())
        return ActionResult::failed(what, held.error());
    // With 5 held, -5 leaves 0 and passes, while -6 leaves -1 and is refused. total() gives 0 when
    // no row is found, so taking from an absent batch counts as a shortage.
    if (settled(held.toDouble() + quantity) >= kBelowZero)
        return std::nullopt;
    // The decision is already made; the bills only explain it. They are limited to the category,
    // though the stock above is the whole batch's, so the list can be empty while the batch is
    // short, and the message then names no bill.
    const Rows bills = db.select(
        QStringLiteral("SELECT s.BillType || ' ' || s.BillNo FROM Sales s WHERE s.IssueSlipNo IN"
                       " (SELECT IssueSlipNo FROM SaleItems WHERE ItemCode = ? AND Category = ?"
                       " AND BatchNo = ?) ORDER BY s.IssueSlipNo"),
        {code, trimBlanks(category), batchName});
    if (!bills.ok())
        return ActionResult::failed(what, bills.error());
    QStringList sold;
    for (int i = 0; i < bills.size(); ++i)
        sold << bills.at(i).text(0);
    const QString gone = sold.isEmpty()
        ? QStringLiteral("Batch %1 has gone out since it was bought").arg(batchName)
        : QStringLiteral("Batch %1 has been sold from (%2)")
              .arg(batchName, sold.join(QStringLiteral(", ")));
    return ActionResult::refused(gone
                                 + QStringLiteral(": without this line its stock would fall below"
                                                  " zero. The line is kept."));
}

std::optional<ActionResult> otherCategoryRefusal(Database &db, const QString &category,
                                                 const QString &itemCode, const QString &batchNo,
                                                 const QString &focus)
{
    const QString categoryName = trimBlanks(category);
    const QString code = trimBlanks(itemCode);
    const QString batchName = trimBlanks(batchNo);
    // One row answers three questions: the batch's category, its stock summed over its batch rows,
    // and whether a purchase, an opening row or a production entry names it. LIMIT 1 is enough
    // because the sum and the lookups go by code and batch number, not by the row found.
    const Loaded<Rows> owner = db.read(
        QStringLiteral("The batch could not be read."),
        QStringLiteral("SELECT %1, (SELECT total(m.Quantity) FROM LocationItem m"
                       " WHERE m.ItemCode = l.ItemCode AND m.BatchNo = l.BatchNo AND %2),"
                       " EXISTS (SELECT 1 FROM PurchaseItems p WHERE p.ItemCode = l.ItemCode"
                       " AND p.BatchNo = l.BatchNo)"
                       " OR EXISTS (SELECT 1 FROM OpeningStock o WHERE o.ItemCode = l.ItemCode"
                       " AND o.BatchNo = l.BatchNo)"
                       " OR EXISTS (SELECT 1 FROM ProductionDetails d WHERE d.PCode = l.BatchNo"
                       " AND d.ItemCode = l.ItemCode)"
                       " FROM LocationItem l WHERE l.ItemCode = ? AND l.BatchNo = ? AND %3 LIMIT 1")
            .arg(BatchCategory::of(QStringLiteral("l")),
                 GodownRows::isBatchRow(QStringLiteral("m")),
                 GodownRows::isBatchRow(QStringLiteral("l"))),
        {code, batchName});
    if (!owner.ok())
        return owner.result();
    // No batch row has this number yet, so the line may start the batch in its own category.
    if (owner->isEmpty())
        return std::nullopt;
    const Row batch = owner->first();
    // Stock below zero counts as use too, hence abs(). Sale lines are not asked for: a batch at 0
    // that only sales name is free for another category.
    const bool inUse = batch.number(2) != 0 || std::abs(batch.number(1)) > 0.000001;
    // A batch whose category cannot be told is let through, as there is nothing to compare. Case
    // is ignored, so "Tablet" and "TABLET" are one category.
    if (batch.isNull(0) || !inUse
        || batch.text(0).compare(categoryName, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return ActionResult::refused(
        QStringLiteral("Batch %1 of item %2 belongs to category %3: please give this line"
                       " another batch number.")
            .arg(batchName, code, batch.text(0)),
        focus);
}

// Logs a counted difference dated today and moves no stock itself, so the caller must change the
// batch in the same save; otherwise the log and the stock would disagree.
bool recordCount(Save &save, const QString &category, const QString &itemCode,
                 const QString &batchNo, double change)
{
    // A count that confirms the stock leaves no entry in the log.
    if (change == 0)
        return true;
    return save.exec(QStringLiteral("INSERT INTO StockMovement (MoveDate, Category, ItemCode,"
                                    " BatchNo, Kind, RefNo, Quantity)"
                                    " VALUES (?, ?, ?, ?, 'CORRECTION', '', ?)"),
                     {Dates::toStored(QDate::currentDate()), category, trimBlanks(itemCode),
                      trimBlanks(batchNo), change});
}

// Moves stock with no lower limit, so a batch may go below zero; the caller has to check
// beforehand if that matters.
bool move(Save &save, const QString &category, const QString &itemCode, const QString &batchNo,
          double quantity)
{
    return moveBoth(save, category, itemCode, batchNo, quantity, false);
}

// As move(), but refused when the batch would end below zero. A quantity above 0 passes that test
// unread, so the two differ only for reductions.
bool takeBack(Save &save, const QString &category, const QString &itemCode,
              const QString &batchNo, double quantity)
{
    return moveBoth(save, category, itemCode, batchNo, quantity, true);
}

} // namespace StockMoves
