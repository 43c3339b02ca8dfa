#include "masters/ItemStore.h"
#include "masters/GodownRows.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/SafeText.h"

#include <cmath>

namespace {

// Until the lists report their failure themselves.
QStringList orStoredError(const Loaded<QStringList> &list, QString &error)
{
    if (!list.ok())
        error = list.error();
    return list.ok() ? list.value() : QStringList();
}

const QString kSaveFailure = QStringLiteral("The item could not be saved.");
const QString kBatchesOfAnotherItem =
    QStringLiteral("Batches of another item are stored under this Item-Code.\n"
                   "Please enter another Item Code.");

double number(const QString &text)
{
    return Numbers::leadingNumber(text);
}

qint64 whole(const QString &text)
{
    return qint64(std::llround(Numbers::leadingNumber(text)));
}

// The tables that name an item by category and item code, and the columns
// that do so, in the order a rename reaches them.
struct NamingColumns
{
    const char *table;
    const char *category;
    const char *itemCode;
};

const NamingColumns kNamedBy[] = {
    {"ItemSupplier", "category", "itemcode"},
    {"PODetails", "Category", "ItemCode"},
    {"PriceHistory", "Category", "ItemCode"},
    {"ProductComposition", "category", "itemcode"},
    {"ProductComposition", "rowmaterialcategory", "rowmaterialcode"},
    {"ProductionDetails", "Category", "ItemCode"},
    {"PurchaseItems", "Category", "ItemCode"},
    {"SaleItems", "Category", "ItemCode"},
    {"SODetails", "Category", "ItemCode"},
    {"PurPriceHistory", "Category", "ItemCode"},
    {"OpeningStock", "Category", "ItemCode"},
};

} // namespace

std::optional<Rows> ItemStore::list()
{
    Rows rows = m_db.select(QStringLiteral(
        "SELECT Category, ItemCode, Description, ItemUnit, Quantity, Rate, MinSalePrice,"
        " MaxSalePrice, Discount, PurchaseRate, ReorderLevel, Tax"
        " FROM ItemInfo ORDER BY Description"));
    if (!rows.ok()) {
        m_error = rows.error();
        return std::nullopt;
    }
    return rows;
}

QStringList ItemStore::categories(bool listedOnly)
{
    return orStoredError(m_db.firstColumn(listedOnly ? QStringLiteral("SELECT DISTINCT Category FROM ItemInfo"
                                                        " WHERE Priority > 0 ORDER BY Category")
                                       : QStringLiteral("SELECT DISTINCT Category FROM ItemInfo"
                                                        " ORDER BY Category"),
                            {}), m_error);
}

QStringList ItemStore::itemCodes(const QString &category)
{
    return orStoredError(m_db.firstColumn(QStringLiteral("SELECT ItemCode FROM ItemInfo WHERE Category = ?"),
                            {trimBlanks(category)}), m_error);
}

QStringList ItemStore::units()
{
    return orStoredError(m_db.firstColumn(QStringLiteral("SELECT unit FROM UnitMaster"), {}), m_error);
}

QList<ItemStore::TaxRate> ItemStore::taxes()
{
    QList<TaxRate> result;
    const Rows rows = m_db.select(QStringLiteral("SELECT description, tax FROM Tax"));
    if (!rows.ok()) {
        m_error = rows.error();
        return result;
    }
    for (int i = 0; i < rows.size(); ++i) {
        const Row row = rows.at(i);
        if (!row.isNull(0))
            result.append({row.text(0), Numbers::numberText(row.number(1))});
    }
    return result;
}

std::optional<ItemForm> ItemStore::load(const QString &category, const QString &itemCode)
{
    const Rows rows = m_db.select(QStringLiteral("SELECT * FROM ItemInfo"
                                                 " WHERE ItemCode = ? AND Category = ?"),
                                  {itemCode, category});
    if (!rows.ok()) {
        m_error = rows.error();
        return std::nullopt;
    }
    if (rows.isEmpty()) {
        m_error.clear();
        return std::nullopt;
    }
    const Row row = rows.first();
    const auto amount = [&row](const char *column) {
        return Numbers::numberText(row.number(QLatin1String(column)));
    };
    ItemForm form;
    form.category = row.text(QStringLiteral("Category"));
    form.itemCode = row.text(QStringLiteral("ItemCode"));
    form.unit = row.text(QStringLiteral("ItemUnit"));
    form.description = row.text(QStringLiteral("Description"));
    form.tax = row.text(QStringLiteral("Tax"));
    form.rate = amount("Rate");
    form.minSalePrice = amount("MinSalePrice");
    form.purchaseRate = amount("PurchaseRate");
    form.discount = amount("Discount");
    form.quantity = amount("Quantity");
    form.reorderLevel = amount("ReorderLevel");
    form.rack = row.text(QStringLiteral("Rack"));
    form.priority = amount("Priority");
    form.maxSalePrice = amount("MaxSalePrice");
    form.pastItem = int(row.number(QStringLiteral("PastItem")));
    form.product = int(row.number(QStringLiteral("Product")));
    form.service = int(row.number(QStringLiteral("Service")));
    return form;
}

ItemStore::DescriptionMatch ItemStore::sameDescription(const QString &description,
                                                       const QString &category)
{
    DescriptionMatch match;
    const Rows rows = m_db.select(QStringLiteral("SELECT Category, ItemCode FROM ItemInfo"
                                                 " WHERE Description = ?"
                                                 " ORDER BY Category, ItemCode"),
                                  {trimBlanks(description)});
    if (!rows.ok()) {
        m_error = rows.error();
        return match;
    }
    const QString wanted = trimBlanks(category);
    for (int i = 0; i < rows.size(); ++i) {
        const Row row = rows.at(i);
        if (i == 0) {
            match.category = row.text(0);
            match.itemCode = row.text(1);
        }
        if (!wanted.isEmpty() && row.text(0).compare(wanted, Qt::CaseInsensitive) == 0)
            match.inCategory = true;
    }
    return match;
}

bool ItemStore::addUnit(const QString &unit)
{
    const Rows found = m_db.select(QStringLiteral("SELECT 1 FROM UnitMaster WHERE unit = ?"), {unit});
    if (!found.ok())
        return false;
    return !found.isEmpty()
        || m_db.exec(QStringLiteral("INSERT INTO UnitMaster VALUES (?, ?, 1)"), {unit, unit});
}

bool ItemStore::insertItem(const ItemForm &form)
{
    return m_db.exec(QStringLiteral("INSERT INTO ItemInfo VALUES"
                                    " (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {trimBlanks(form.itemCode), trimBlanks(form.description),
                      trimBlanks(form.unit), number(form.quantity), number(form.rate),
                      number(form.discount), number(form.reorderLevel), form.pastItem,
                      number(form.purchaseRate), form.product, trimBlanks(form.category),
                      whole(form.priority), number(form.minSalePrice),
                      number(form.maxSalePrice), form.service, trimBlanks(form.tax),
                      trimBlanks(form.rack)});
}

bool ItemStore::updateItem(const ItemForm &form, const PickedItem &picked)
{
    QString sql = QStringLiteral("UPDATE ItemInfo SET ItemCode = ?, Description = ?, ItemUnit = ?,");
    QVariantList values{trimBlanks(form.itemCode), trimBlanks(form.description),
                        trimBlanks(form.unit)};
    // The stock as loaded stays as stored: a sale since the pick has lowered it.
    if (number(form.quantity) != number(picked.quantity)) {
        sql += QStringLiteral(" Quantity = ?,");
        values << number(form.quantity);
    }
    sql += QStringLiteral(" Rate = ?, Discount = ?, ReorderLevel = ?, PastItem = ?,"
                          " PurchaseRate = ?, Product = ?, Category = ?, Priority = ?,"
                          " MinSalePrice = ?, MaxSalePrice = ?, Service = ?, Tax = ?, Rack = ?"
                          " WHERE ItemCode = ? AND Category = ?");
    values << number(form.rate) << number(form.discount) << number(form.reorderLevel)
           << form.pastItem << number(form.purchaseRate) << form.product
           << trimBlanks(form.category) << whole(form.priority) << number(form.minSalePrice)
           << number(form.maxSalePrice) << form.service << trimBlanks(form.tax)
           << trimBlanks(form.rack) << picked.itemCode << picked.category;
    return m_db.exec(sql, values);
}

bool ItemStore::renameEverywhere(const PickedItem &picked, const QString &category,
                                 const QString &itemCode, bool renameBatches)
{
    for (const NamingColumns &named : kNamedBy) {
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %2 = ? AND %3 = ?")
                                .arg(QLatin1String(named.table), QLatin1String(named.category),
                                     QLatin1String(named.itemCode));
        if (!m_db.exec(sql, {category, itemCode, picked.category, picked.itemCode}))
            return false;
    }
    // A finished product's godown rows carry its category and code.
    if (!m_db.exec(QStringLiteral("UPDATE LocationItem SET ItemCode = ?, BatchNo = ?"
                                  " WHERE ItemCode = ? AND BatchNo = ? AND ")
                       + GodownRows::isGodownRow(),
                   {itemCode, category, picked.itemCode, picked.category}))
        return false;
    // The batch rows, when they follow the code.
    return !renameBatches
        || m_db.exec(QStringLiteral("UPDATE LocationItem SET ItemCode = ? WHERE ItemCode = ?"),
                     {itemCode, picked.itemCode});
}

ItemSaveResult ItemStore::save(const ItemForm &form, const PickedItem *picked, const QDate &expiry)
{
    const QString category = trimBlanks(form.category);
    const QString itemCode = trimBlanks(form.itemCode);
    const QString unit = trimBlanks(form.unit);
    const double quantity = number(form.quantity);

    if (category.isEmpty())
        return ActionResult::refused(QStringLiteral("Please enter or select category..."),
                                     QStringLiteral("CmbCategory"));
    if (itemCode.isEmpty())
        return ActionResult::refused(QStringLiteral("Please Enter Item Code"),
                                     QStringLiteral("CmbItemcode"));
    if (unit.isEmpty())
        return ActionResult::refused(QStringLiteral("Please Select Item Unit"),
                                     QStringLiteral("CmbUnit"));
    if (trimBlanks(form.description).isEmpty())
        return ActionResult::refused(QStringLiteral("Please Enter Description For The Item."),
                                     QStringLiteral("TxtDescription"));
    if (quantity > 0 && number(form.purchaseRate) <= 0)
        return ActionResult::refused(
            QStringLiteral("Please Enter Purchase Price for Opening Stock"),
            QStringLiteral("TxtPurchasePrice"));
    if (!picked && quantity < 0)
        return ActionResult::refused(QStringLiteral("The opening quantity cannot be below 0."),
                                     QStringLiteral("TxtQuantity"));

    const auto failed = [this] { return ActionResult::failed(kSaveFailure, m_db.lastError()); };
    Transaction transaction(m_db);
    if (!transaction.isActive() || !addUnit(unit))
        return failed();
    // A refusal from here on keeps the unit just added.
    const auto refuse = [&](const QString &message, const QString &focus) {
        return transaction.commit() ? ActionResult::refused(message, focus) : failed();
    };

    if (!picked) {
        const Scalar same = m_db.scalar(QStringLiteral("SELECT count(*) FROM ItemInfo"
                                                         " WHERE ItemCode = ? AND Category = ?"),
                                          {itemCode, category});
        if (!same.ok())
            return failed();
        if (same.toLongLong() > 0)
            return refuse(QStringLiteral("An Item with this Item Code already exist in the"
                                         " selected category"),
                          QString());
        if (!m_db.exec(QStringLiteral("UPDATE ItemInfo SET Priority = Priority + 1"
                                      " WHERE Priority >= ?"),
                       {whole(form.priority)})
            || !insertItem(form))
            return failed();
        if (quantity <= 0) {
            // The one empty batch of an item without stock, unless an item of
            // another category with this code has it already.
            const Rows empty = m_db.select(QStringLiteral("SELECT 1 FROM LocationItem"
                                                          " WHERE ItemCode = ? AND BatchNo = ''"),
                                           {itemCode});
            if (!empty.ok())
                return failed();
            if (empty.isEmpty()
                && !m_db.exec(QStringLiteral("INSERT INTO LocationItem VALUES (?, '', ?, 0)"),
                              {Dates::toStored(expiry), itemCode}))
                return failed();
        }
    } else {
        const bool categoryChanged = category != picked->category;
        const bool codeChanged = itemCode != picked->itemCode;
        if (categoryChanged || codeChanged) {
            // Every item with the new key but the picked one itself, which may
            // only change the letter case of its key.
            const Rows clash = m_db.select(
                QStringLiteral("SELECT 1 FROM ItemInfo WHERE ItemCode = ? AND Category = ?"
                               " AND NOT (ItemCode = ? AND Category = ?)"),
                {itemCode, category, picked->itemCode, picked->category});
            if (!clash.ok())
                return failed();
            if (!clash.isEmpty())
                return refuse(QStringLiteral("Category and Item-Code Already Exist"),
                              QStringLiteral("CmbCategory"));
        }

        // Batch rows carry no category: they follow a new code unless an item
        // of another category still has the old one, and never into the
        // batches of another item.
        bool renameBatches = false;
        if (codeChanged) {
            const Rows batches = m_db.select(
                QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM ItemInfo"
                               "                   WHERE ItemCode = ?1 AND Category <> ?2),"
                               " EXISTS (SELECT 1 FROM LocationItem WHERE ItemCode = ?1 AND %1)"
                               " AND EXISTS (SELECT 1 FROM LocationItem"
                               "             WHERE ItemCode = ?3 AND ItemCode <> ?1 AND %1)")
                    .arg(GodownRows::isBatchRow()),
                {picked->itemCode, picked->category, itemCode});
            if (!batches.ok())
                return failed();
            renameBatches = batches.first().number(0) != 0;
            if (renameBatches && batches.first().number(1) != 0)
                return refuse(kBatchesOfAnotherItem, QStringLiteral("CmbItemcode"));
        }

        const qint64 oldPriority = qint64(std::llround(picked->priority));
        const qint64 newPriority = whole(form.priority);
        if (oldPriority != newPriority
            && (!m_db.exec(QStringLiteral("UPDATE ItemInfo SET Priority = Priority - 1"
                                          " WHERE Priority >= ?"),
                           {oldPriority})
                || !m_db.exec(QStringLiteral("UPDATE ItemInfo SET Priority = Priority + 1"
                                             " WHERE Priority >= ?"),
                              {newPriority})))
            return failed();

        if (!updateItem(form, *picked))
            return failed();
        if (m_db.changes() == 0) {
            transaction.rollback();
            return ActionResult::refused(QStringLiteral("This item is no longer stored; it may have"
                                                        " been deleted meanwhile."));
        }
        if ((categoryChanged || codeChanged)
            && !renameEverywhere(*picked, category, itemCode, renameBatches))
            return failed();
    }

    if (!transaction.commit())
        return failed();
    return ItemSaveResult(ActionResult::succeeded(), !picked && quantity > 0);
}
