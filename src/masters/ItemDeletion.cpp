#include "masters/ItemDeletion.h"
#include "masters/GodownRows.h"

#include "core/Dates.h"
#include "core/References.h"

namespace {

const QString kNotPicked = QStringLiteral("Please select the item to delete from the list.");
const QString kInUse = QStringLiteral(
    "This item is in sale bills or purchases and cannot be deleted: they would no longer add up.\n"
    "Mark it as discontinued instead.");
const QString kFailure = QStringLiteral("The item could not be deleted.");

// Whether the item is stored, whether bill or purchase lines name it, its
// place in the list, whether an item of another category has its code, and
// the first stored production that took it as a raw material (its voucher
// and day; Null where none did).
const QString kStoredItem = QStringLiteral(
    "SELECT (SELECT count(*) FROM ItemInfo WHERE Category = ?1 AND ItemCode = ?2),"
    " EXISTS (SELECT 1 FROM SaleItems WHERE Category = ?1 AND ItemCode = ?2)"
    " OR EXISTS (SELECT 1 FROM PurchaseItems WHERE Category = ?1 AND ItemCode = ?2),"
    " (SELECT Priority FROM ItemInfo WHERE Category = ?1 AND ItemCode = ?2),"
    " (SELECT count(*) FROM ItemInfo WHERE ItemCode = ?2 AND Category <> ?1),"
    " P.PCode, P.PDate FROM (SELECT 1) LEFT JOIN ProductionDetails P ON P.PCode ="
    " (SELECT min(M.PCode) FROM ProductionMaterials M"
    " WHERE M.MaterialCode = ?2 AND M.MaterialCategory = ?1)");

// Bill and purchase lines keep an item, and so does a production that took
// it as a raw material, which gives back what it took when it is reversed:
// the opening stock and purchase price history that also name it stay
// behind without it, so a count of every place that names the item is not
// this check.
ActionResult allowed(const Row &item)
{
    if (item.number(0) == 0)
        return ActionResult::refused(kNotPicked);
    if (item.number(1) != 0)
        return ActionResult::refused(kInUse);
    if (!item.isNull(4))
        return ActionResult::refused(ItemDeletion::rawMaterialMessage(
            item.text(4), Dates::display(Dates::fromStored(item.text(5)))));
    return ActionResult::succeeded();
}

// The tables whose rows of the item go with it: its price history, its
// suppliers, its order lines and its compositions, as a product and as a
// raw material. The schema marks every place that names an item, and some of
// them stay (see allowed()), so which go is said here; the columns come from
// the marks.
const QStringList kGoWithTheItem = {QStringLiteral("PriceHistory"), QStringLiteral("ItemSupplier"),
                                    QStringLiteral("PODetails"), QStringLiteral("ProductComposition"),
                                    QStringLiteral("SODetails")};

} // namespace

QString ItemDeletion::rawMaterialMessage(const QString &voucher, const QString &day)
{
    return QStringLiteral("This item is a raw material of production voucher %1 of %2 and cannot"
                          " be deleted: that production could no longer be reversed.\n"
                          "Mark it as discontinued instead.")
        .arg(voucher, day);
}

QString ItemDeletion::question()
{
    return QStringLiteral("Some records may be present in sales, purchase etc.\n"
                          "Want to delete all corresponding details.");
}

ActionResult ItemDeletion::check(const PickedItem *picked)
{
    if (!picked)
        return ActionResult::refused(kNotPicked);
    const Rows rows = m_db.select(kStoredItem, {picked->category, picked->itemCode});
    if (!rows.ok())
        return ActionResult::failed(kFailure, rows.error());
    return allowed(rows.first());
}

ActionResult ItemDeletion::remove(const PickedItem &picked)
{
    Save save(m_db, kFailure);
    const QVariantList key{picked.category, picked.itemCode};
    const Row item = save.select(kStoredItem, key).first();
    if (!save.ok())
        return save.failed();
    if (ActionResult refused = allowed(item); !refused.done)
        return refused;
    const double priority = item.number(2);
    const bool codeShared = item.number(3) > 0;

    if (priority > 0
        && !save.exec(QStringLiteral("UPDATE ItemInfo SET Priority = Priority - 1 WHERE Priority > ?"),
                      {priority}))
        return save.failed();
    if (!save.exec(QStringLiteral("DELETE FROM ItemInfo WHERE Category = ? AND ItemCode = ?"), key))
        return save.failed();
    for (const References::Place &place : References().places(Schema::Ref::ItemCategory)) {
        if (!kGoWithTheItem.contains(place.table, Qt::CaseInsensitive))
            continue;
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                                .arg(Schema::quoteName(place.table), Schema::quoteName(place.column),
                                     Schema::quoteName(place.codeColumn));
        if (!save.exec(sql, key))
            return save.failed();
    }
    // The batches go with the last item of the code; a finished product's
    // godown rows, keyed by its category, go with the product itself.
    const bool written = codeShared
        ? save.exec(QStringLiteral("DELETE FROM LocationItem WHERE ItemCode = ? AND BatchNo = ? AND ")
                        + GodownRows::isGodownRow(),
                    {picked.itemCode, picked.category})
        : save.exec(QStringLiteral("DELETE FROM LocationItem WHERE ItemCode = ?"), {picked.itemCode});
    if (!written)
        return save.failed();
    return save.commit();
}
