#include "masters/ItemDeletion.h"
#include "masters/GodownRows.h"

namespace {

const QString kNotPicked = QStringLiteral("Please select the item to delete from the list.");
const QString kInUse = QStringLiteral(
    "This item is in sale bills or purchases and cannot be deleted: they would no longer add up.\n"
    "Mark it as discontinued instead.");
const QString kFailure = QStringLiteral("The item could not be deleted.");

// The tables whose rows of the item go with it, by their category and item
// code columns.
struct NamingColumns
{
    const char *table;
    const char *category;
    const char *itemCode;
};

const NamingColumns kDeletedFrom[] = {
    {"ItemInfo", "Category", "ItemCode"},
    {"PriceHistory", "Category", "ItemCode"},
    {"ItemSupplier", "category", "itemcode"},
    {"PODetails", "Category", "ItemCode"},
    {"ProductComposition", "category", "itemcode"},
    {"ProductComposition", "rowmaterialcategory", "rowmaterialcode"},
    {"SODetails", "Category", "ItemCode"},
};

} // namespace

QString ItemDeletion::question()
{
    return QStringLiteral("Some records may be present in sales, purchase etc.\n"
                          "Want to delete all corresponding details.");
}

ActionResult ItemDeletion::check(const PickedItem *picked)
{
    if (!picked)
        return ActionResult::refused(kNotPicked);
    const Rows rows = m_db.select(
        QStringLiteral("SELECT (SELECT count(*) FROM ItemInfo WHERE Category = ?1 AND ItemCode = ?2),"
                       " EXISTS (SELECT 1 FROM SaleItems WHERE Category = ?1 AND ItemCode = ?2)"
                       " OR EXISTS (SELECT 1 FROM PurchaseItems WHERE Category = ?1 AND ItemCode = ?2)"),
        {picked->category, picked->itemCode});
    if (!rows.ok())
        return ActionResult::failed(kFailure, rows.error());
    if (rows.first().number(0) == 0)
        return ActionResult::refused(kNotPicked);
    if (rows.first().number(1) != 0)
        return ActionResult::refused(kInUse);
    return ActionResult::succeeded();
}

ActionResult ItemDeletion::remove(const PickedItem &picked)
{
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return ActionResult::failed(kFailure, m_db.lastError());
    ActionResult allowed = check(&picked);
    if (!allowed.done)
        return allowed;

    const QVariantList key{picked.category, picked.itemCode};
    const Rows stored = m_db.select(QStringLiteral("SELECT Priority,"
                                                   " (SELECT count(*) FROM ItemInfo"
                                                   "  WHERE ItemCode = ?2 AND Category <> ?1)"
                                                   " FROM ItemInfo WHERE Category = ?1 AND ItemCode = ?2"),
                                    key);
    if (!stored.ok())
        return ActionResult::failed(kFailure, stored.error());
    const double priority = stored.first().number(0);
    const bool codeShared = stored.first().number(1) > 0;

    if (priority > 0
        && !m_db.exec(QStringLiteral("UPDATE ItemInfo SET Priority = Priority - 1 WHERE Priority > ?"),
                      {priority}))
        return ActionResult::failed(kFailure, m_db.lastError());
    for (const NamingColumns &named : kDeletedFrom) {
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?")
                                .arg(QLatin1String(named.table), QLatin1String(named.category),
                                     QLatin1String(named.itemCode));
        if (!m_db.exec(sql, key))
            return ActionResult::failed(kFailure, m_db.lastError());
    }
    // The batches go with the last item of the code; a finished product's
    // godown rows, keyed by its category, go with the product itself.
    if (!codeShared
        && !m_db.exec(QStringLiteral("DELETE FROM LocationItem WHERE ItemCode = ?"), {picked.itemCode}))
        return ActionResult::failed(kFailure, m_db.lastError());
    if (codeShared
        && !m_db.exec(QStringLiteral("DELETE FROM LocationItem WHERE ItemCode = ? AND BatchNo = ? AND ")
                          + GodownRows::isGodownRow(),
                      {picked.itemCode, picked.category}))
        return ActionResult::failed(kFailure, m_db.lastError());
    if (!transaction.commit())
        return ActionResult::failed(kFailure, m_db.lastError());
    return ActionResult::succeeded();
}
