/*
 * Reads, prices and edits the lines that tie a product to its raw materials. Both public reads
 * narrow one shared query, which adds the item's description and, for a named godown, the stock
 * lying there. An edit runs its checks before a Save is opened, then deletes the old line and
 * inserts the new one inside it, so a refused entry leaves the stored line alone. Product and raw
 * material names are trimmed of blanks before they are bound, so reads, inserts and deletes meet
 * on the same keys. The price functions work on figures already in memory and read nothing.
 */
#include "masters/ProductComposition.h"

#include "core/AmountRules.h"
#include "core/Database.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/RequiredValues.h"
#include "core/SafeText.h"
#include "core/Schema.h"
#include "masters/GodownRows.h"

#include <vector>

namespace {

// Shared by add() and remove(), so both mean the same line. Values are bound as product category,
// product code, raw category, raw code; swapping a pair would match nothing and raise no error.
// Should a raw material be stored twice for the product, both rows go.
const QString kDeleteLine = QStringLiteral(
    "DELETE FROM ProductComposition WHERE category = ? AND itemcode = ?"
    " AND rowmaterialcategory = ? AND rowmaterialcode = ?");

} // namespace

Loaded<QList<ProductComposition::Line>> ProductComposition::lines(const QString &category,
                                                                  const QString &itemCode,
                                                                  const QString &godown)
{
    // The condition is joined with AND, so the constant 1 keeps every line of the product.
    return read(category, itemCode, QStringLiteral("1"), {}, godown);
}

Loaded<std::optional<ProductComposition::Line>>
ProductComposition::line(const QString &category, const QString &itemCode,
                         const QString &rawCategory, const QString &rawItemCode)
{
    // The two values here are bound after the product's code and category, matching the place of
    // the condition at the end of the WHERE clause.
    const Loaded<QList<Line>> found =
        read(category, itemCode,
             QStringLiteral("P.rowmaterialcategory = ? AND P.rowmaterialcode = ?"),
             {trimBlanks(rawCategory), trimBlanks(rawItemCode)});
    // A failed read is passed on as a failure, so the caller can tell it from a product that has
    // no such line.
    if (!found.ok())
        return found.failure<std::optional<Line>>();
    return found->isEmpty() ? std::optional<Line>() : std::optional<Line>(found->first());
}

Loaded<QList<ProductComposition::Line>> ProductComposition::read(const QString &category,
                                                                 const QString &itemCode,
                                                                 const QString &condition,
                                                                 const QVariantList &values,
                                                                 const QString &godown)
{
    // A godown of blanks only counts as none: the stock column is then a plain NULL and
    // godownStock stays nullopt.
    const QString place = trimBlanks(godown);
    // The stock is a godown row's (the place must name a godown), never a
    // batch of the same code; each is found on the batch index by code and
    // category (+ keeps the godown's own index out of it: a godown holds many
    // rows), so the lines and their stock are one query. ?1 is the place, the
    // other values follow it.
    const QString stock =
        place.isEmpty()
            ? QStringLiteral("NULL")
            : QStringLiteral("CASE WHEN %1 THEN (SELECT S.Quantity FROM LocationItem S"
                             " WHERE S.ItemCode = P.rowmaterialcode"
                             " AND S.BatchNo = P.rowmaterialcategory AND +S.Location = ?1"
                             " LIMIT 1) END")
                  .arg(GodownRows::namesGodown(QStringLiteral("?1")));
    // The order matters. With a place, ?1 stands in the select list and SQLite numbers the plain ?
    // marks after it from 2; without one they start at 1. So the place goes first, then item code
    // before category, then the condition's values.
    QVariantList bound;
    if (!place.isEmpty())
        bound << place;
    bound << trimBlanks(itemCode) << trimBlanks(category);
    // The LEFT JOIN keeps a line whose raw material is no longer an item, with an empty
    // description; an inner join would drop it from the list and from the price.
    const Loaded<Rows> rows = m_db.read(
        QStringLiteral("The raw materials could not be read."),
        QStringLiteral("SELECT P.rowmaterialcategory, P.rowmaterialcode, I.Description,"
                       " P.rate, P.quantity, P.unit, %1"
                       " FROM ProductComposition P LEFT JOIN ItemInfo I"
                       " ON I.ItemCode = P.rowmaterialcode AND I.Category = P.rowmaterialcategory"
                       " WHERE P.itemcode = ? AND P.category = ? AND (%2)"
                       " ORDER BY P.rowid")
            .arg(stock, condition),
        bound + values);
    if (!rows.ok())
        return rows.failure<QList<Line>>();
    QList<Line> result;
    for (int i = 0; i < rows->size(); ++i) {
        const Row row = rows->at(i);
        // A missing or unreadable quantity is read as 0, which alone would look like a stored 0;
        // the flag keeps the two apart.
        const bool quantityStored = Numbers::readsAsNumber(row.value(4));
        Line line{row.text(0), row.text(1), row.text(2), row.number(3),
                  quantityStored ? row.number(4) : 0, row.text(5), quantityStored,
                  std::nullopt};
        // NULL, from no godown row or no godown asked for, leaves nullopt, while a row holding 0
        // gives 0: unknown stock is not the same as none.
        if (Numbers::readsAsNumber(row.value(6)))
            line.godownStock = row.number(6);
        result.append(line);
    }
    return result;
}

double ProductComposition::rawPrice(const QList<Line> &lines)
{
    // Each line is priced by itself before the sum: 2 at 12.5 and 3 at 4 give 25 and 12, so a raw
    // price of 37.
    std::vector<double> totals;
    totals.reserve(lines.size());
    for (const Line &line : lines)
        totals.push_back(
            AmountRules::productionLine({.quantity = line.quantity, .rate = line.rate}).total);
    return AmountRules::rawPrice(totals);
}

double ProductComposition::lineTotal(std::optional<double> quantity, std::optional<double> rate)
{
    using NumberRanges::counted;
    return AmountRules::productionLine({.quantity = counted(quantity), .rate = counted(rate)})
        .total;
}

ActionResult ProductComposition::add(const FinishedGoods::Product &product, const Entry &entry)
{
    // The product is checked before the raw material, so of several mistakes the product's is
    // reported first.
    const ActionResult checked = FinishedGoods::checkProduct(product);
    if (!checked.done)
        return checked;
    const QString rawCategory = trimBlanks(entry.category);
    const QString rawCode = trimBlanks(entry.itemCode);
    if (const std::optional<ActionResult> missing = firstMissing({
            {rawCategory, QStringLiteral("Please select category..."),
             QStringLiteral("CmbDCategory")},
            {rawCode, QStringLiteral("Select Item Code..."), QStringLiteral("CmbDItemCode")},
        }))
        return *missing;
    // Code and category must match the same item, as one code can exist in several categories.
    const Scalar known = m_db.scalar(QStringLiteral("SELECT count(*) FROM ItemInfo"
                                                      " WHERE ItemCode = ? AND Category = ?"),
                                       {rawCode, rawCategory});
    if (!known.ok())
        return ActionResult::failed(QStringLiteral("The raw material could not be read."),
                                    known.error());
    if (known.toLongLong() == 0)
        return ActionResult::refused(QStringLiteral("Invalid Item Code..."),
                                     QStringLiteral("CmbDItemCode"));
    const QString noQuantity = QStringLiteral("Please Enter Quantity...");
    const QString invalidRate = QStringLiteral("Please Enter Valid Rate...");
    // An empty box and a text that is no number both count as 0 here, so they meet the same
    // refusal as a typed 0. Compared directly, NaN would pass, since NaN <= 0 is false.
    const double quantity = NumberRanges::counted(entry.quantity);
    if (quantity <= 0)
        return ActionResult::refused(noQuantity, QStringLiteral("TxtSubQty"));
    // Written as a negated >= so that NaN is refused too. A rate of 0 is allowed, and past this
    // point the rate is known to hold a value, which the insert relies on.
    if (!entry.rate || !(*entry.rate >= 0))
        return ActionResult::refused(invalidRate, QStringLiteral("TxtSubRate"));
    using NumberRanges::Kind;
    if (const std::optional<ActionResult> refusal = NumberRanges::firstRefusal(
            {{entry.quantity, Kind::LineQuantity, noQuantity, QStringLiteral("TxtSubQty")},
             {entry.rate, Kind::Amount, invalidRate, QStringLiteral("TxtSubRate")}}))
        return *refusal;

    const QString category = trimBlanks(product.category);
    const QString itemCode = trimBlanks(product.itemCode);
    Save save(m_db, QStringLiteral("The raw material could not be saved."));
    // Deleting first keeps one line per raw material, and the shared Save brings the old line back
    // if the insert fails. The values must follow the table's column order, as the insert names
    // none here. A replaced line moves to the end of the list, which is sorted by rowid.
    if (!save.exec(kDeleteLine, {category, itemCode, rawCategory, rawCode})
        || !save.exec(Schema::insertStatement(QStringLiteral("ProductComposition")),
                      {category, itemCode, rawCategory, rawCode, trimBlanks(entry.unit), quantity,
                       *entry.rate}))
        return save.failed();
    return save.commit(QString(), QStringLiteral("CmbDCategory"));
}

ActionResult ProductComposition::remove(const QString &category, const QString &itemCode,
                                        const QString &rawCategory, const QString &rawItemCode)
{
    Save save(m_db, QStringLiteral("The raw material could not be deleted."));
    if (!save.exec(kDeleteLine, {trimBlanks(category), trimBlanks(itemCode),
                                 trimBlanks(rawCategory), trimBlanks(rawItemCode)}))
        return save.failed();
    return save.commit();
}
