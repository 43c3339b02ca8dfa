/*
 * Turns a typed count into the stored stock of one batch. The text is first tested without
 * touching the database; the write path runs the same test, reads the batch's old total, then
 * updates the batch rows, the item totals and the movement log inside a single Save. The order
 * matters: the logged change needs the total from before the update, and the item totals need the
 * batches from after it.
 */
#include "enquiries/StockCorrection.h"

#include "core/Database.h"
#include "masters/BatchCategory.h"
#include "masters/GodownRows.h"
#include "masters/StockMoves.h"

#include <cmath>

QString StockCorrection::prompt(const QString &quantity)
{
    return QStringLiteral("Stock Quantity is :") + quantity
        + QStringLiteral("\r\n Enter Current Quantity:");
}

QString StockCorrection::refusal(const QString &answer)
{
    bool number = false;
    const double value = answer.trimmed().toDouble(&number);
    // The conversion accepts "inf" and "nan" as numbers, so finiteness is tested as well; empty
    // text fails the conversion.
    if (!number || !std::isfinite(value))
        return QStringLiteral("Type mismatch");
    // Rounding serves the range test only: 32767.4 rounds to 32767 and passes, 32767.6 rounds to
    // 32768 and is refused.
    const double rounded = std::nearbyint(value);
    if (rounded < -32768 || rounded > 32767)
        return QStringLiteral("Overflow");
    return {};
}

ActionResult StockCorrection::apply(const QString &itemCode, const QString &batchNo,
                                    const QString &answer)
{
    const QString typed = answer.trimmed();
    const QString refused = refusal(typed);
    if (!refused.isEmpty())
        return ActionResult::refused(refused);
    Save save(m_db, QStringLiteral("The stock quantity could not be updated."));
    // The batch rows only: a godown row of a finished product may carry the
    // same text as its category.
    const QString batch = QStringLiteral(" WHERE ItemCode = ? AND BatchNo = ? AND ")
        + GodownRows::isBatchRow();
    const Scalar batches =
        save.scalar(QStringLiteral("SELECT count(*) FROM LocationItem") + batch, {itemCode, batchNo});
    if (!save.ok())
        return save.failed();
    // An UPDATE that matches no rows still succeeds in SQL, so without this test an unknown batch
    // would be reported as updated.
    if (batches.toLongLong() == 0)
        return ActionResult::refused(QStringLiteral("Data not available"));
    // What the count changes, logged for the stock register under the
    // batch's category.
    const Rows before = save.select(QStringLiteral("SELECT total(l.Quantity), count(*), max(%1)"
                                                   " FROM LocationItem l WHERE l.ItemCode = ?"
                                                   " AND l.BatchNo = ? AND %2")
                                        .arg(BatchCategory::of(QStringLiteral("l")),
                                             GodownRows::isBatchRow(QStringLiteral("l"))),
                                    {itemCode, batchNo});
    if (!save.ok())
        return save.failed();
    // Each matching row receives the full answer, hence the multiplication by the row count: two
    // rows holding 3 and 4, answered with 5, change by 2 * 5 - 7 = 3. A positive change is listed
    // among the register's incomings, a negative one among its outgoings.
    const double change =
        before.first().number(1) * typed.toDouble() - before.first().number(0);
    // The quantity is kept as typed, decimals included; each category's stock
    // is then the exact sum of its batches, those below zero included.
    if (!save.exec(QStringLiteral("UPDATE LocationItem SET Quantity = ?") + batch,
                   {typed.toDouble(), itemCode, batchNo})
        || !save.exec(QStringLiteral("UPDATE ItemInfo SET Quantity = ")
                          + BatchCategory::stockOf(QStringLiteral("ItemInfo"))
                          + QStringLiteral(" WHERE ItemCode = ?"),
                      {itemCode})
        || !StockMoves::recordCount(save, before.first().text(2), itemCode, batchNo, change))
        return save.failed();
    return save.commit(QStringLiteral(" Quantity Successfully Updated!") + typed);
}
