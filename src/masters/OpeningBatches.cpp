#include "masters/OpeningBatches.h"
#include "masters/BatchCategory.h"
#include "masters/GodownRows.h"
#include "masters/StockMoves.h"

#include "core/Dates.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "core/Schema.h"

#include <cmath>
#include <optional>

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
    // The godown rows of a finished product or of a raw material kept at
    // the works follow the batches, they hold none of the item's stock.
    return QStringLiteral("SELECT (SELECT total(Quantity) FROM ItemInfo WHERE ItemCode = ?1),"
                          " (SELECT total(Quantity) FROM LocationItem WHERE ItemCode = ?1 AND %1),"
                          " (SELECT count(*) FROM LocationItem WHERE ItemCode = ?1 AND %1)")
        .arg(GodownRows::isBatchRow());
}

// How a batch stands before a figure is set: its stock over its rows, the
// expiry of its first row, its opening row of the category, and whether a
// document has moved it (a bill, a purchase, a return either way, a
// production voucher, a count, or another category's opening row).
struct Standing
{
    bool exists = false;
    QVariant expiry;
    double stock = 0;
    bool hasOpening = false;
    double opening = 0;
    bool moved = false;
};

std::optional<Standing> standingOf(Save &save, const QString &itemCode, const QString &category,
                                   const QString &batchNo)
{
    const Rows rows = save.select(
        QStringLiteral(
            "SELECT (SELECT count(*) FROM LocationItem WHERE ItemCode = ?1 AND BatchNo = ?2 AND %1),"
            " (SELECT Location FROM LocationItem WHERE ItemCode = ?1 AND BatchNo = ?2 AND %1"
            "  ORDER BY rowid LIMIT 1),"
            " (SELECT total(Quantity) FROM LocationItem WHERE ItemCode = ?1 AND BatchNo = ?2 AND %1),"
            " (SELECT count(*) FROM OpeningStock"
            "  WHERE BatchNo = ?2 AND ItemCode = ?1 AND Category = ?3),"
            " (SELECT total(Quantity) FROM OpeningStock"
            "  WHERE BatchNo = ?2 AND ItemCode = ?1 AND Category = ?3),"
            " EXISTS (SELECT 1 FROM SaleItems WHERE ItemCode = ?1 AND BatchNo = ?2)"
            " OR EXISTS (SELECT 1 FROM Cust_Replacement WHERE ItemCode = ?1 AND BatchNo = ?2)"
            " OR EXISTS (SELECT 1 FROM PurchaseItems WHERE ItemCode = ?1 AND BatchNo = ?2)"
            " OR EXISTS (SELECT 1 FROM Comp_Replacement WHERE ItemCode = ?1 AND Batch = ?2)"
            " OR EXISTS (SELECT 1 FROM ProductionDetails WHERE PCode = ?2 AND ItemCode = ?1)"
            " OR EXISTS (SELECT 1 FROM ProductionMaterials"
            "  WHERE MaterialCode = ?1 AND BatchNo = ?2)"
            " OR EXISTS (SELECT 1 FROM StockMovement WHERE ItemCode = ?1 AND BatchNo = ?2)"
            " OR EXISTS (SELECT 1 FROM OpeningStock"
            "  WHERE ItemCode = ?1 AND BatchNo = ?2 AND Category <> ?3)")
            .arg(GodownRows::isBatchRow()),
        {itemCode, batchNo, category});
    if (!save.ok())
        return std::nullopt;
    const Row row = rows.first();
    Standing standing;
    standing.exists = row.number(0) > 0;
    standing.expiry = row.value(1);
    standing.stock = row.number(2);
    standing.hasOpening = row.number(3) > 0;
    standing.opening = row.number(4);
    standing.moved = row.number(5) != 0;
    return standing;
}

// What a batch set anew is given besides its stock.
struct Terms
{
    QString expiry; // as stored
    double rate = 0; // the opening row's purchase rate
    bool replace = false; // an existing opening batch takes the expiry and rate too
};

// Sets the batch of the item code to `stock`, the quantity it holds now,
// leaving the item's row to the caller. A batch no document has moved is
// opening stock: its opening row moves with it (taken away at 0), and with
// `terms.replace` takes the expiry and rate given. A batch a document has
// moved keeps what each document did, its opening row and its expiry: the
// change is a count, logged as the item enquiry's count logs it. Either way
// opening + in - out still reaches the batch. A batch emptied goes unless a
// document names it.
bool setStock(Save &save, const QString &itemCode, const QString &category,
              const QString &batchNo, double stock, const Terms &terms)
{
    const std::optional<Standing> was = standingOf(save, itemCode, category, batchNo);
    if (!was)
        return false;
    const double change = std::abs(stock - was->stock) < 1e-9 ? 0 : stock - was->stock;
    const double opening = Numbers::roundHalfEven(was->opening + change, 6);
    const bool asOpening = !was->moved && opening >= 0;
    const QVariant expiry = was->exists && !(asOpening && terms.replace)
        ? was->expiry
        : QVariant(terms.expiry);
    // One row for the batch, however many held it.
    const QString batchRows = QStringLiteral(" WHERE ItemCode = ? AND BatchNo = ? AND ")
        + GodownRows::isBatchRow();
    if (!save.exec(QStringLiteral("DELETE FROM LocationItem") + batchRows, {itemCode, batchNo})
        || !save.exec(Schema::insertStatement(QStringLiteral("LocationItem")),
                      {expiry, batchNo, itemCode, stock}))
        return false;
    if (!asOpening) {
        if (!StockMoves::recordCount(save, category, itemCode, batchNo, change))
            return false;
    } else {
        const QVariantList key{batchNo, itemCode, category};
        bool written = true;
        if (opening <= 0)
            written = save.exec(QStringLiteral("DELETE FROM OpeningStock"
                                               " WHERE BatchNo = ? AND ItemCode = ? AND Category = ?"),
                                key);
        else if (!was->hasOpening)
            written = save.exec(Schema::insertStatement(QStringLiteral("OpeningStock")),
                                {batchNo, category, itemCode, opening, terms.rate, expiry});
        else if (terms.replace)
            written = save.exec(QStringLiteral("UPDATE OpeningStock SET Quantity = ?, Rate = ?,"
                                               " Exp = ?"
                                               " WHERE BatchNo = ? AND ItemCode = ? AND Category = ?"),
                                QVariantList{opening, terms.rate, expiry} + key);
        else
            written = save.exec(QStringLiteral("UPDATE OpeningStock SET Quantity = ?"
                                               " WHERE BatchNo = ? AND ItemCode = ? AND Category = ?"),
                                QVariantList{opening} + key);
        if (!written)
            return false;
    }
    return stock != 0 || StockMoves::dropEmptyBatch(save, itemCode, batchNo);
}

// Once the batches hold the stock as the check reads it (to 2 decimals),
// each item of the code takes the exact sum of its category's batches: a
// stock typed to the hundredth leaves no share of a pack (a third of a strip)
// between the item and its batches.
bool settleItems(Save &save, const QString &itemCode)
{
    const QString batches = BatchCategory::stockOf(QStringLiteral("ItemInfo"));
    return save.exec(QStringLiteral("UPDATE ItemInfo SET Quantity = %1"
                                    " WHERE ItemCode = ? AND abs(Quantity - %1) < 0.005")
                         .arg(batches),
                     {itemCode});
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
    const double quantity = NumberRanges::counted(entry.quantity);
    // The purchase rate is the item's, checked where it was typed; an empty
    // quantity counts the batch at 0 as 0 does.
    using namespace NumberRanges;
    if (const std::optional<ActionResult> refusal = firstRefusal(
            {{entry.quantity, Kind::Quantity, validMessage(QStringLiteral("Quantity")),
              QStringLiteral("TxtLocQty"), Presence::Optional},
             {entry.purchaseRate, Kind::Amount, validMessage(QStringLiteral("Purchase Rate")),
              QStringLiteral("TxtPurchasePrice"), Presence::Optional}}))
        return *refusal;
    if (const std::optional<ActionResult> refusal = StockMoves::otherCategoryRefusal(
            m_db, category, itemCode, batchNo, QStringLiteral("txtBatch")))
        return *refusal;

    Save save(m_db, QStringLiteral("The batch could not be saved."));
    if (!setStock(save, itemCode, category, batchNo, quantity,
                  {Dates::toStored(entry.expiry), NumberRanges::counted(entry.purchaseRate), true}))
        return save.failed();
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
        return settleItems(save, itemCode) ? save.commit() : save.failed();
    // The unnamed batch of another category is not this item's to fill.
    if (const std::optional<ActionResult> refusal = StockMoves::otherCategoryRefusal(
            save.db(), category, itemCode, QString(), QStringLiteral("txtBatch")))
        return *refusal;
    const Rows unnamed = save.select(QStringLiteral("SELECT total(Quantity)") + unnamedBatch, {itemCode});
    if (!save.ok())
        return save.failed();
    const double kept = Numbers::roundHalfEven(unnamed.first().number(0) + remainder, 2);
    if (kept < 0) {
        // The user lowers the batch that is too high; only a stock typed
        // below what no named batch can give back leaves the unnamed batch
        // below 0, as a count.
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

    if (!setStock(save, itemCode, category, QString(), kept,
                  {Dates::toStored(expiry), NumberRanges::counted(purchaseRate), false})
        || !settleItems(save, itemCode))
        return save.failed();
    return save.commit();
}
