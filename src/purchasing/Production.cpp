#include "purchasing/Production.h"

#include "core/ClassDB.h"
#include "core/Database.h"
#include "core/Dates.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "core/Schema.h"
#include "masters/BatchCategory.h"
#include "masters/GodownRows.h"
#include "masters/StockMoves.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Line = ProductComposition::Line;

// A godown row of an item at a godown, by the batch index (code, category);
// + keeps the godown's own index, which holds many rows, out of it.
const QString kGodownRow =
    QStringLiteral(" WHERE ItemCode = ? AND BatchNo = ? AND +Location = ?");
const QString kRaiseGodownRow =
    QStringLiteral("UPDATE LocationItem SET Quantity = coalesce(Quantity, 0) + ?") + kGodownRow;
const QString kInsertGodownRow = Schema::insertStatement(QStringLiteral("LocationItem"));
// "(" category ")" code " (" description ")", as every message names a raw
// material.
QString named(const Line &line)
{
    return QStringLiteral("(%1)%2 (%3)").arg(line.category, line.itemCode, line.description);
}

// Adds `quantity` to the item's godown row at `godown`, inserting the row
// where the godown keeps none.
bool addToGodown(Save &save, const QString &godown, const QString &category,
                 const QString &itemCode, double quantity)
{
    if (!save.exec(kRaiseGodownRow, {quantity, itemCode, category, godown}))
        return false;
    return save.changes() > 0
           || save.exec(kInsertGodownRow, {godown, category, itemCode, quantity});
}

// A raw material's or a product's batches (those of its category), in the
// order the counter offers them: holding stock first, then by expiry (a batch
// without one last) and as written. ?1 is the code, ?2 the category.
QString batchesSql(const QString &order)
{
    return QStringLiteral("SELECT l.BatchNo, l.Quantity, l.Location FROM LocationItem l"
                          " WHERE l.ItemCode = ?1 AND %1 AND %2 ORDER BY %3")
        .arg(GodownRows::isBatchRow(QStringLiteral("l")),
             BatchCategory::belongsTo(QStringLiteral("l"), QStringLiteral("?2")), order);
}
const QString kCounterOrder =
    QStringLiteral("l.Quantity > 0 DESC, l.Location IS NULL, l.Location, l.rowid");
const QString kExpiryOrder = QStringLiteral("l.Location IS NULL, l.Location, l.rowid");

QString noBatchMessage(const QString &category, const QString &itemCode)
{
    return QStringLiteral("(%1)%2 has no batch to take its stock from.").arg(category, itemCode);
}

// What a voucher line took of one raw material from one batch.
struct Taken
{
    QString batch;
    double quantity = 0;
};

// Takes `need` of a raw material out of its batches as the counter would
// sell them: the earliest expiry first, each batch down to 0, and what is
// still short from the last batch drawn on (below 0, as the user agreed to
// the shortage). The earliest expiry drawn on goes into `expiry`, what each
// batch gave into `taken`. False on a failure, or with `*noBatch` when the
// material has no batch at all.
bool takeFromBatches(Save &save, const QString &category, const QString &itemCode, double need,
                     QString *expiry, bool *noBatch, std::vector<Taken> &taken)
{
    const Rows batches = save.select(batchesSql(kCounterOrder), {itemCode, category});
    if (!save.ok())
        return false;
    if (batches.isEmpty()) {
        *noBatch = true;
        return false;
    }
    double left = need;
    int last = 0;
    for (int i = 0; i < batches.size() && left > 0; ++i) {
        const Row batch = batches.at(i);
        const double held = batch.number(1);
        if (held <= 0)
            break;
        const double drawn = std::min(held, left);
        if (!StockMoves::move(save, category, itemCode, batch.text(0), -drawn))
            return false;
        taken.push_back({batch.text(0), drawn});
        left -= drawn;
        last = i;
        const QString drawnExpiry = batch.text(2);
        if (!drawnExpiry.isEmpty() && (expiry->isEmpty() || drawnExpiry < *expiry))
            *expiry = drawnExpiry;
    }
    if (left <= 0)
        return true;
    taken.push_back({batches.at(last).text(0), left});
    return StockMoves::move(save, category, itemCode, batches.at(last).text(0), -left);
}

// The record of a voucher line's takings, by the line (ixProductionMaterialsLine):
// ?1 the voucher, ?2 the product, ?3 its category.
const QString kLineTakings = QStringLiteral(
    " FROM ProductionMaterials WHERE PCode = ?1 AND ItemCode = ?2 AND Category = ?3");

// Records that the line `lineKey` (voucher, product, category) took
// `quantity` of a raw material at `godown` from `batch` (none: from its
// batches of the earliest expiry).
bool recordTaken(Save &save, const QVariantList &lineKey, const QString &godown,
                 const ProductComposition::Line &material, const QVariant &batch, double quantity)
{
    return save.exec(QStringLiteral("INSERT INTO ProductionMaterials (PCode, ItemCode, Category,"
                                    " Location, MaterialCategory, MaterialCode, BatchNo, Quantity)"
                                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     lineKey + QVariantList{godown, material.category, material.itemCode, batch,
                                            quantity});
}

// Gives `quantity` of a raw material back into its batch of the earliest
// expiry.
bool giveToBatch(Save &save, const QString &category, const QString &itemCode, double quantity,
                 bool *noBatch)
{
    const Rows batches = save.select(batchesSql(kExpiryOrder) + QStringLiteral(" LIMIT 1"),
                                     {itemCode, category});
    if (!save.ok())
        return false;
    if (batches.isEmpty()) {
        *noBatch = true;
        return false;
    }
    return StockMoves::move(save, category, itemCode, batches.first().text(0), quantity);
}

// Gives `quantity` of a raw material back into the batch it was taken from,
// or, where that batch is gone since (or was never named), into its batch of
// the earliest expiry.
bool giveBackToBatch(Save &save, const QString &category, const QString &itemCode,
                     const QString &batch, double quantity, bool *noBatch)
{
    if (batch.isEmpty())
        return giveToBatch(save, category, itemCode, quantity, noBatch);
    const Scalar kept = save.scalar(QStringLiteral("SELECT count(*) FROM LocationItem"
                                                   " WHERE ItemCode = ? AND BatchNo = ? AND ")
                                        + GodownRows::isBatchRow(),
                                    {itemCode, batch});
    if (!save.ok())
        return false;
    if (kept.toLongLong() == 0)
        return giveToBatch(save, category, itemCode, quantity, noBatch);
    return StockMoves::move(save, category, itemCode, batch, quantity);
}

// Moves the product's own batch of the voucher, made with the voucher's
// first line (no expiry where the raw materials gave none).
bool moveProductBatch(Save &save, qint64 voucher, const QString &category, const QString &product,
                      double quantity, const QString &expiry)
{
    const QString batch = BatchCategory::productionBatch(voucher);
    const Scalar held = save.scalar(QStringLiteral("SELECT count(*) FROM LocationItem"
                                                   " WHERE ItemCode = ? AND BatchNo = ? AND ")
                                        + GodownRows::isBatchRow(),
                                    {product, batch});
    if (!save.ok())
        return false;
    if (held.toLongLong() == 0
        && !save.exec(QStringLiteral("INSERT INTO LocationItem (Location, BatchNo, ItemCode,"
                                     " Quantity) VALUES (?, ?, ?, 0)"),
                      {expiry.isEmpty() ? QVariant() : QVariant(expiry), batch, product}))
        return false;
    // Undone, the product leaves its batch only as far as it is still there.
    return quantity < 0 ? StockMoves::takeBack(save, category, product, batch, quantity)
                        : StockMoves::move(save, category, product, batch, quantity);
}

// Why a voucher line (?1 voucher, ?2 product, ?3 category) cannot be
// reversed for its godowns: its stock goes back into godown rows only, and
// a godown no longer in the list would make rows that read as batches.
// None when each godown stands; a failed read as a failure.
std::optional<ActionResult> godownGone(Database &db, const QVariantList &lineKey)
{
    const Loaded<Rows> godowns = db.read(
        QStringLiteral("The production line could not be read."),
        QStringLiteral("SELECT g.Location FROM (SELECT Location, 0 AS o, rowid AS r"
                       " FROM ProductionDetails WHERE PCode = ?1 AND ItemCode = ?2"
                       " AND Category = ?3 UNION ALL SELECT Location, 1, rowid")
            + kLineTakings
            + QStringLiteral(") g WHERE NOT EXISTS (SELECT 1 FROM Location l"
                             " WHERE l.Location = g.Location) ORDER BY g.o, g.r LIMIT 1"),
        lineKey);
    if (!godowns.ok())
        return godowns.result();
    if (godowns->isEmpty())
        return std::nullopt;
    return ActionResult::refused(
        QStringLiteral("The godown \"%1\" of this production line is no longer in the"
                       " godown list.")
            .arg(godowns->first().text(0)),
        QStringLiteral("CmbLocation"));
}

} // namespace

Loaded<QStringList> Production::godowns()
{
    return m_db.readColumn(QStringLiteral("The production godowns could not be read."),
                           QStringLiteral("SELECT Location FROM Location"
                                          " WHERE production = 'YES' COLLATE NOCASE"
                                          " ORDER BY rowid"));
}

Loaded<QList<Production::Stocked>> Production::finishedGoods()
{
    const Loaded<Rows> rows =
        m_db.read(QStringLiteral("The finished goods could not be read."),
                  QStringLiteral("SELECT Category, ItemCode, Description, Quantity FROM ItemInfo"
                                 " WHERE Product = 1 AND PastItem = 0 ORDER BY rowid"));
    if (!rows.ok())
        return rows.failure<QList<Stocked>>();
    QList<Stocked> goods;
    for (int i = 0; i < rows->size(); ++i) {
        const Row row = rows->at(i);
        goods.append({row.text(0), row.text(1), row.text(2), row.number(3)});
    }
    return goods;
}

QStringList Production::categoryList(const QList<Stocked> &goods)
{
    QStringList categories;
    for (const Stocked &good : goods)
        categories << good.category;
    return categories;
}

Loaded<QStringList> Production::products(const QString &category)
{
    return m_db.readColumn(QStringLiteral("The finished goods could not be read."),
                           QStringLiteral("SELECT ItemCode FROM ItemInfo"
                                          " WHERE Category = ? AND Product = 1 ORDER BY rowid"),
                           {trimBlanks(category)});
}

Loaded<QString> Production::description(const QString &category, const QString &itemCode)
{
    const Loaded<Rows> rows =
        m_db.read(QStringLiteral("The item could not be read."),
                  QStringLiteral("SELECT Description FROM ItemInfo"
                                 " WHERE ItemCode = ? AND Category = ? LIMIT 1"),
                  {trimBlanks(itemCode), trimBlanks(category)});
    if (!rows.ok())
        return rows.failure<QString>();
    return rows->first().text(0);
}

Loaded<QList<Line>> Production::materials(const QString &category, const QString &itemCode,
                                          const QString &godown)
{
    return ProductComposition(m_db).lines(category, itemCode, godown);
}

Loaded<qint64> Production::nextVoucher()
{
    return ClassDB(m_db).getMaximumNo(QStringLiteral("PCode"),
                                      QStringLiteral("ProductionDetails"));
}

Loaded<QList<Production::VoucherLine>> Production::voucher(qint64 number)
{
    const Loaded<Rows> rows = m_db.read(
        QStringLiteral("The production voucher could not be read."),
        QStringLiteral("SELECT D.PCode, D.Location, D.PDate, D.Category, D.ItemCode,"
                       " I.Description, D.Quantity"
                       " FROM ProductionDetails D LEFT JOIN ItemInfo I"
                       " ON I.ItemCode = D.ItemCode AND I.Category = D.Category"
                       " WHERE D.PCode = ? ORDER BY D.rowid"),
        {number});
    if (!rows.ok())
        return rows.failure<QList<VoucherLine>>();
    QList<VoucherLine> lines;
    for (int i = 0; i < rows->size(); ++i) {
        const Row row = rows->at(i);
        lines.append({qint64(row.number(0)), row.text(1), Dates::fromStored(row.text(2)),
                      row.text(3), row.text(4), row.text(5), row.number(6)});
    }
    return lines;
}

QString Production::notAtGodownMessage(const Line &line)
{
    return named(line) + QStringLiteral(" is not available at Production Point.\r\n"
                                        "Please transfer this item at production point first.");
}

QString Production::shortageQuestion(const Line &line)
{
    return named(line)
           + QStringLiteral("  is not available according to requirement at Production Point.\n"
                            "Want to continue. It will make show negatice quantity");
}

QString Production::noQuantityMessage(const Line &line)
{
    return named(line) + QStringLiteral(" has no quantity in the bill of materials.");
}

bool Production::isShort(double need, double stock)
{
    const double scale = std::max({1.0, std::fabs(need), std::fabs(stock)});
    return need - stock > scale * 1e-12;
}

ActionResult Production::usableMaterials(const QString &category, const QString &product,
                                         const QString &godown, QList<Line> &bill)
{
    const Loaded<QList<Line>> read = materials(category, product, godown);
    if (!read.ok())
        return read.result();
    bill = *read;
    for (const Line &line : bill) {
        if (!line.quantityStored)
            return ActionResult::refused(noQuantityMessage(line), QStringLiteral("CmbProduct"));
    }
    return ActionResult::succeeded();
}

ActionResult Production::save(const Entry &entry, const Confirm &confirm)
{
    const QString godownText = trimBlanks(entry.godown);
    const qint64 number =
        Numbers::documentNumber(Numbers::roundHalfEven(Numbers::leadingNumber(entry.voucher), 0));
    const QString categoryText = trimBlanks(entry.category);
    const QString productText = trimBlanks(entry.product);
    const ActionResult noGodown = ActionResult::refused(
        QStringLiteral("Please select production location First"), QStringLiteral("CmbLocation"));
    const ActionResult noProduct = ActionResult::refused(
        QStringLiteral("Please Select Product Code First..."), QStringLiteral("CmbProduct"));
    if (godownText.isEmpty())
        return noGodown;
    if (trimBlanks(entry.voucher).isEmpty() || number <= 0)
        return ActionResult::refused(QStringLiteral("Please Enter Production Voucher No.."),
                                     QStringLiteral("TxtProductionCode"));
    if (categoryText.isEmpty())
        return ActionResult::refused(QStringLiteral("Please select category first..."),
                                     QStringLiteral("CmbCategory"));
    if (productText.isEmpty())
        return noProduct;
    // Letters or a figure past any stock would be made as 0 or as that
    // figure, and a quantity below 0 would undo a production.
    if (const std::optional<ActionResult> refusal = NumberRanges::refusal(
            {entry.quantity, NumberRanges::Kind::Quantity,
             NumberRanges::validMessage(QStringLiteral("Quantity")), QStringLiteral("TxtQuantity"),
             NumberRanges::Presence::Optional}))
        return *refusal;

    // Stock is kept under the godown's and the item's stored names, so a name
    // typed in another case finds the same rows.
    const Loaded<Rows> godownRow =
        m_db.read(QStringLiteral("The production godowns could not be read."),
                  QStringLiteral("SELECT Location FROM Location WHERE Location = ?"
                                 " AND production = 'YES' COLLATE NOCASE LIMIT 1"),
                  {godownText});
    if (!godownRow.ok())
        return godownRow.result();
    if (godownRow->isEmpty())
        return noGodown;
    const QString godown = godownRow->first().text(0);
    const Loaded<Rows> productRow =
        m_db.read(QStringLiteral("The finished good could not be read."),
                  QStringLiteral("SELECT Category, ItemCode FROM ItemInfo"
                                 " WHERE ItemCode = ? AND Category = ? AND Product = 1 LIMIT 1"),
                  {productText, categoryText});
    if (!productRow.ok())
        return productRow.result();
    if (productRow->isEmpty())
        return noProduct;
    const QString category = productRow->first().text(0);
    const QString product = productRow->first().text(1);

    QList<Line> bill;
    const ActionResult usable = usableMaterials(category, product, godown, bill);
    if (!usable.done)
        return usable;
    for (const Line &line : bill) {
        if (!line.godownStock)
            return ActionResult::refused(notAtGodownMessage(line), QStringLiteral("CmbProduct"));
    }
    const double made = NumberRanges::counted(entry.quantity);
    for (const Line &line : bill) {
        if (isShort(line.quantity * made, *line.godownStock)
            && !(confirm && confirm(shortageQuestion(line))))
            return ActionResult::refused(QString());
    }

    Save save(m_db, QStringLiteral("The production could not be saved."));
    // A line saved before production kept its record, raised now, has what
    // it made so far recorded by the bill of materials as it stands, to go
    // back into the batches of the earliest expiry as it always would, so
    // its reversal gives back the whole line.
    const QVariantList lineKey{number, product, category};
    const Rows unrecorded = save.select(
        QStringLiteral("SELECT Location, Quantity FROM ProductionDetails"
                       " WHERE PCode = ?1 AND ItemCode = ?2 AND Category = ?3"
                       " AND NOT EXISTS (SELECT 1") + kLineTakings +
            QStringLiteral(") LIMIT 1"),
        lineKey);
    if (!save.ok())
        return save.failed();
    if (!unrecorded.isEmpty()) {
        for (const Line &line : bill) {
            if (!recordTaken(save, lineKey, unrecorded.first().text(0), line, QVariant(),
                             line.quantity * unrecorded.first().number(1)))
                return save.failed();
        }
    }
    // The voucher line: raised where the voucher has one for the product.
    if (!save.exec(QStringLiteral("UPDATE ProductionDetails"
                                  " SET Quantity = coalesce(Quantity, 0) + ?, Location = ?"
                                  " WHERE PCode = ? AND ItemCode = ? AND Category = ?"),
                   {made, godown, number, product, category}))
        return save.failed();
    if (save.changes() == 0
        && !save.exec(Schema::insertStatement(QStringLiteral("ProductionDetails")),
                      {godown, number, Dates::toStored(entry.date), category, product, made}))
        return save.failed();
    // The raw materials out of their godown rows (which may go below zero;
    // every one has its row, checked above) and out of their batches, the
    // earliest expiry first; then the finished good into its godown row and
    // into its own batch of this voucher, which expires with the earliest of
    // the batches it was made from.
    // Each batch drawn on is recorded with the line, for its reversal.
    QString expiry;
    for (const Line &line : bill) {
        const double used = line.quantity * made;
        bool noBatch = false;
        std::vector<Taken> taken;
        if (!save.exec(kRaiseGodownRow, {-used, line.itemCode, line.category, godown}))
            return save.failed();
        if (!takeFromBatches(save, line.category, line.itemCode, used, &expiry, &noBatch, taken))
            return noBatch ? ActionResult::refused(noBatchMessage(line.category, line.itemCode),
                                                   QStringLiteral("CmbProduct"))
                           : save.failed();
        for (const Taken &from : taken) {
            if (!recordTaken(save, lineKey, godown, line, from.batch, from.quantity))
                return save.failed();
        }
    }
    if (!addToGodown(save, godown, category, product, made)
        || !moveProductBatch(save, number, category, product, made, expiry))
        return save.failed();
    return save.commit(QString(), QStringLiteral("CmbCategory"));
}

ActionResult Production::reverse(const LineKey &key)
{
    Save save(m_db, QStringLiteral("The production line could not be reversed."));
    const ActionResult reversed = reverseIn(save, key);
    if (!reversed.done)
        return reversed;
    return save.commit(QString(), QStringLiteral("CmbProduct"));
}

ActionResult Production::reverseIn(Save &save, const LineKey &key)
{
    const Rows stored = save.select(
        QStringLiteral("SELECT rowid, Location, Category, ItemCode, Quantity FROM ProductionDetails"
                       " WHERE PCode = ? AND ItemCode = ? AND Category = ?"
                       " ORDER BY rowid LIMIT 1"),
        {key.voucher, trimBlanks(key.itemCode), trimBlanks(key.category)});
    if (!save.ok())
        return save.failed();
    if (stored.isEmpty())
        return ActionResult::refused(QString());
    const Row line = stored.first();
    const QString godown = line.text(1);
    const QString category = line.text(2);
    const QString product = line.text(3);
    const double made = line.number(4);

    // What the line took, each batch of each raw material at each godown
    // once, in the order it was taken.
    const QVariantList lineKey{key.voucher, product, category};
    const Rows taken = save.select(
        QStringLiteral("SELECT Location, MaterialCategory, MaterialCode, BatchNo, total(Quantity)")
            + kLineTakings
            + QStringLiteral(" GROUP BY Location, MaterialCategory, MaterialCode, BatchNo"
                             " ORDER BY min(rowid)"),
        lineKey);
    if (!save.ok())
        return save.failed();

    if (std::optional<ActionResult> gone = godownGone(save.db(), lineKey))
        return *gone;

    // The raw materials back into their godown rows and into the batches
    // they came from; the product out of its godown row and out of the
    // batch this voucher made. A line saved before production kept its
    // record has none: its materials go back by the bill of materials as it
    // stands now, into their batches of the earliest expiry, as they always
    // did.
    const auto refusedOrFailed = [&save](bool noBatch, const QString &category,
                                         const QString &itemCode) {
        return noBatch ? ActionResult::refused(noBatchMessage(category, itemCode),
                                               QStringLiteral("CmbProduct"))
                       : save.failed();
    };
    if (taken.isEmpty()) {
        QList<Line> bill;
        const ActionResult usable = usableMaterials(category, product, godown, bill);
        if (!usable.done)
            return usable;
        for (const Line &material : bill) {
            const double used = material.quantity * made;
            bool noBatch = false;
            if (!addToGodown(save, godown, material.category, material.itemCode, used))
                return save.failed();
            if (!giveToBatch(save, material.category, material.itemCode, used, &noBatch))
                return refusedOrFailed(noBatch, material.category, material.itemCode);
        }
    }
    for (int i = 0; i < taken.size(); ++i) {
        const Row from = taken.at(i);
        const QString materialCategory = from.text(1);
        const QString material = from.text(2);
        const double quantity = from.number(4);
        bool noBatch = false;
        if (!addToGodown(save, from.text(0), materialCategory, material, quantity))
            return save.failed();
        if (!giveBackToBatch(save, materialCategory, material, from.text(3), quantity, &noBatch))
            return refusedOrFailed(noBatch, materialCategory, material);
    }
    if (!save.exec(QStringLiteral("DELETE") + kLineTakings, lineKey))
        return save.failed();
    // A batch the reversal emptied goes with its line, unless a bill or a
    // return still names it.
    if (!addToGodown(save, godown, category, product, -made)
        || !moveProductBatch(save, key.voucher, category, product, -made, QString())
        || !save.exec(QStringLiteral("DELETE FROM ProductionDetails WHERE rowid = ?"),
                      {line.value(0)})
        || !StockMoves::dropEmptyBatch(save, product, BatchCategory::productionBatch(key.voucher)))
        return save.failed();
    return ActionResult::succeeded();
}

namespace {

// A voucher's lines, as reverse() finds each: voucher, product, category,
// and the quantity made.
const QString kVoucherLines = QStringLiteral(
    "SELECT PCode, ItemCode, Category, Quantity FROM ProductionDetails WHERE PCode = ?"
    " ORDER BY rowid");

} // namespace

std::optional<ActionResult> Production::removalRefusal(Database &db, qint64 number)
{
    const QString unread = QStringLiteral("The production voucher could not be read.");
    const Loaded<Rows> lines = db.read(unread, kVoucherLines, {number});
    if (!lines.ok())
        return lines.result();
    for (int i = 0; i < lines->size(); ++i) {
        const Row line = lines->at(i);
        if (std::optional<ActionResult> gone =
                godownGone(db, {line.value(0), line.value(1), line.value(2)}))
            return gone;
        if (std::optional<ActionResult> refusal = StockMoves::takeBackRefusal(
                db, line.text(2), line.text(1), BatchCategory::productionBatch(number),
                -line.number(3)))
            return refusal;
    }
    return std::nullopt;
}

bool Production::remove(Save &save, qint64 number)
{
    const Rows lines = save.select(kVoucherLines, {number});
    for (int i = 0; save.ok() && i < lines.size(); ++i) {
        const ActionResult reversed =
            reverseIn(save, {number, lines.at(i).text(2), lines.at(i).text(1)});
        if (!reversed.done)
            return save.ok() ? save.refuse(reversed) : false;
    }
    return save.ok();
}
