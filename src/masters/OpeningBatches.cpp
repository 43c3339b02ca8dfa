#include "masters/OpeningBatches.h"
#include "masters/GodownRows.h"
#include "masters/StockMoves.h"

#include "core/Dates.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "core/Schema.h"

QString OpeningBatches::question()
{
    return QStringLiteral("Quantity not matched!!! Do you want to add more quantity??");
}

QString OpeningBatches::unmatched()
{
    return QStringLiteral("Quantity not matched, add more quantity!");
}

QString OpeningBatches::exceeded()
{
    return QStringLiteral("Quantity not matched, lower a batch's quantity!");
}

namespace {

const QString kUnread = QStringLiteral("The batches could not be read.");

QString balanceQuery()
{
    return QStringLiteral("SELECT (SELECT total(Quantity) FROM ItemInfo WHERE ItemCode = ?1),"
                          " (SELECT total(Quantity) FROM LocationItem WHERE ItemCode = ?1),"
                          " (SELECT count(*) FROM LocationItem WHERE ItemCode = ?1 AND %1)")
        .arg(GodownRows::isBatchRow());
}

OpeningBatches::Balance balanceOf(const Row &row)
{
    return {Numbers::roundHalfEven(row.number(0), 2), Numbers::roundHalfEven(row.number(1), 2),
            int(row.number(2))};
}

} // namespace

double OpeningBatches::Balance::unassigned() const
{
    return Numbers::roundHalfEven(stock - held, 2);
}

Loaded<Rows> OpeningBatches::batches(const QString &itemCode)
{
    return m_db.read(kUnread,
                             QStringLiteral("SELECT BatchNo, Location, stockfigure(Quantity) AS Quantity"
                                            " FROM LocationItem"
                                            " WHERE ItemCode = ? AND ")
                                 + GodownRows::isBatchRow(),
                             {trimBlanks(itemCode)});
}

ActionResult OpeningBatches::add(const Entry &entry)
{
    const QString itemCode = trimBlanks(entry.itemCode);
    const QString category = trimBlanks(entry.category);
    const QString batchNo = trimBlanks(entry.batchNo);
    const QString expiry = Dates::toStored(entry.expiry);
    const double quantity = NumberRanges::counted(entry.quantity);
    // The purchase rate is the item's, checked where it was typed; an empty
    // quantity takes the batch away as 0 does.
    using namespace NumberRanges;
    if (const std::optional<ActionResult> refusal = firstRefusal(
            {{entry.quantity, Kind::Quantity, validMessage(QStringLiteral("Quantity")),
              QStringLiteral("TxtLocQty"), Presence::Optional},
             {entry.purchaseRate, Kind::Amount, validMessage(QStringLiteral("Purchase Rate")),
              QStringLiteral("TxtPurchasePrice"), Presence::Optional}}))
        return *refusal;

    Save save(m_db, QStringLiteral("The batch could not be saved."));
    const QString batchRows = QStringLiteral(" WHERE ItemCode = ? AND BatchNo = ? AND ")
        + GodownRows::isBatchRow();
    if (!save.exec(QStringLiteral("DELETE FROM OpeningStock"
                                  " WHERE BatchNo = ? AND ItemCode = ? AND Category = ?"),
                   {batchNo, itemCode, category}))
        return save.failed();
    if (quantity > 0) {
        if (!save.exec(QStringLiteral("DELETE FROM LocationItem") + batchRows, {itemCode, batchNo})
            || !save.exec(Schema::insertStatement(QStringLiteral("LocationItem")),
                          {expiry, batchNo, itemCode, quantity})
            || !save.exec(Schema::insertStatement(QStringLiteral("OpeningStock")),
                          {batchNo, category, itemCode, quantity,
                           NumberRanges::counted(entry.purchaseRate), expiry}))
            return save.failed();
    } else if (!save.exec(QStringLiteral("UPDATE LocationItem SET Quantity = 0") + batchRows,
                          {itemCode, batchNo})
               || !StockMoves::dropEmptyBatch(save, itemCode, batchNo)) {
        // At 0 the batch's row goes, unless a document names it.
        return save.failed();
    }
    return save.commit();
}

Loaded<OpeningBatches::Balance> OpeningBatches::balance(const QString &itemCode)
{
    const Loaded<Rows> rows = m_db.read(kUnread, balanceQuery(), {trimBlanks(itemCode)});
    if (!rows.ok())
        return rows.failure<Balance>();
    return balanceOf(rows->first());
}

std::optional<OpeningBatches::Balance> OpeningBatches::balance(Save &save,
                                                               const QString &itemCode)
{
    const Rows rows = save.select(balanceQuery(), {trimBlanks(itemCode)});
    if (!save.ok())
        return std::nullopt;
    return balanceOf(rows.first());
}

Loaded<OpeningBatches::Check> OpeningBatches::check(const QString &itemCode)
{
    const Loaded<Balance> read = balance(itemCode);
    if (!read.ok())
        return read.failure<Check>();
    const double unassigned = read->unassigned();
    if (unassigned == 0)
        return Check::Matched;
    if (unassigned < 0)
        return Check::Exceeded;
    return read->batches == 0 ? Check::AskForMore : Check::Unmatched;
}

ActionResult OpeningBatches::placeRemainder(const QString &itemCodeText,
                                            const QString &categoryText,
                                            std::optional<double> purchaseRate,
                                            const QDate &expiry)
{
    const QString itemCode = trimBlanks(itemCodeText);
    const QString category = trimBlanks(categoryText);
    if (const std::optional<ActionResult> refusal = NumberRanges::refusal(
            {purchaseRate, NumberRanges::Kind::Amount,
             NumberRanges::validMessage(QStringLiteral("Purchase Rate")),
             QStringLiteral("TxtPurchasePrice"), NumberRanges::Presence::Optional}))
        return *refusal;
    const QString unnamedBatch = QStringLiteral(" FROM LocationItem WHERE ItemCode = ?"
                                                " AND BatchNo = '' AND ")
        + GodownRows::isBatchRow();

    Save save(m_db, QStringLiteral("The batch could not be saved."));
    const std::optional<Balance> read = balance(save, itemCode);
    if (!read)
        return save.failed();
    const double remainder = read->unassigned();
    if (remainder == 0)
        return save.commit();
    const Rows unnamed = save.select(QStringLiteral("SELECT Quantity") + unnamedBatch, {itemCode});
    if (!save.ok())
        return save.failed();
    const double kept = Numbers::roundHalfEven(unnamed.first().number(0) + remainder, 2);
    if (kept < 0) {
        // The user lowers the batch that is too high; only stock no batch
        // can give back (a product's godown rows) leaves the unnamed batch
        // below 0.
        const Scalar lowerable = save.scalar(
            QStringLiteral("SELECT EXISTS (SELECT 1 FROM LocationItem WHERE ItemCode = ?"
                           " AND BatchNo <> '' AND Quantity > 0 AND %1)")
                .arg(GodownRows::isBatchRow()),
            {itemCode});
        if (!save.ok())
            return save.failed();
        if (lowerable.toLongLong() != 0)
            return ActionResult::refused(exceeded(), QStringLiteral("txtBatch"));
    }

    const bool written = unnamed.isEmpty()
        ? save.exec(QStringLiteral("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
                                   " VALUES (?, '', ?, ?)"),
                    {Dates::toStored(expiry), itemCode, kept})
        : save.exec(QStringLiteral("UPDATE LocationItem SET Quantity = ?"
                                   " WHERE ItemCode = ? AND BatchNo = '' AND ")
                        + GodownRows::isBatchRow(),
                    {kept, itemCode});
    if (!written)
        return save.failed();
    // The opening quantity changes by as much: a batch already sold from
    // keeps what it opened with.
    const QVariantList opening{remainder, itemCode, category};
    if (!save.exec(QStringLiteral("UPDATE OpeningStock SET Quantity = Quantity + ?"
                                  " WHERE BatchNo = '' AND ItemCode = ? AND Category = ?"),
                   opening))
        return save.failed();
    if (save.changes() == 0 && remainder > 0
        && !save.exec(QStringLiteral("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity,"
                                     " Rate, Exp) VALUES ('', ?, ?, ?, ?, ?)"),
                      {category, itemCode, remainder, NumberRanges::counted(purchaseRate),
                       Dates::toStored(expiry)}))
        return save.failed();
    if (!save.exec(QStringLiteral("DELETE FROM OpeningStock WHERE BatchNo = '' AND ItemCode = ?"
                                  " AND Category = ? AND Quantity <= 0"),
                   {itemCode, category}))
        return save.failed();
    return save.commit();
}
