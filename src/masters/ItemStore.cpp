#include "masters/ItemStore.h"
#include "masters/BatchCategory.h"
#include "masters/GodownRows.h"
#include "masters/OpeningBatches.h"

#include "core/Dates.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/References.h"
#include "core/RequiredValues.h"
#include "core/SafeText.h"
#include "core/Schema.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const QString kSaveFailure = QStringLiteral("The item could not be saved.");
const QString kBatchesOfAnotherItem =
    QStringLiteral("Batches of another item are stored under this Item-Code.\n"
                   "Please enter another Item Code.");

// A figure as stored: none counts as 0 (the save has refused a figure that
// is no number before anything is written).
double number(ItemForm::Figure figure)
{
    return NumberRanges::counted(figure);
}

qint64 whole(double figure)
{
    return qint64(std::llround(figure));
}

// Whether a typed quantity is the one the box showed when loaded.
bool sameQuantity(ItemForm::Figure typed, ItemForm::Figure loaded)
{
    if (typed && std::isnan(*typed))
        return false;
    return number(typed) == number(loaded);
}

// A refusal once the pack unit may have been added: the unit stays.
ActionResult refuseKeepingTheUnit(Save &save, const QString &message, const QString &focus)
{
    const ActionResult kept = save.commit();
    return kept.done ? ActionResult::refused(message, focus) : kept;
}

bool addUnit(Save &save, const QString &unit)
{
    return save.exec(QStringLiteral("INSERT INTO UnitMaster (unit, subunit, Factor) SELECT ?1, ?1, 1"
                                    " WHERE NOT EXISTS (SELECT 1 FROM UnitMaster WHERE unit = ?1)"),
                     {unit});
}

bool insertItem(Save &save, const ItemForm &form)
{
    return save.exec(Schema::insertStatement(QStringLiteral("ItemInfo")),
                     {trimBlanks(form.itemCode), trimBlanks(form.description),
                      trimBlanks(form.unit), number(form.quantity), number(form.rate),
                      number(form.discount), number(form.reorderLevel), form.pastItem,
                      number(form.purchaseRate), form.product, trimBlanks(form.category),
                      whole(form.priority), number(form.minSalePrice),
                      number(form.maxSalePrice), form.service, trimBlanks(form.tax),
                      trimBlanks(form.rack)});
}

bool updateItem(Save &save, const ItemForm &form, const PickedItem &picked)
{
    QString sql = QStringLiteral("UPDATE ItemInfo SET ItemCode = ?, Description = ?, ItemUnit = ?,");
    QVariantList values{trimBlanks(form.itemCode), trimBlanks(form.description),
                        trimBlanks(form.unit)};
    // The stock as loaded stays as stored: a sale since the pick has lowered
    // it, and the box showed it at two decimals only, not the fraction of a
    // pack it may hold.
    if (!sameQuantity(form.quantity, picked.quantity)) {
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
    return save.exec(sql, values);
}

// Commits the item; its batches are asked for while the rows of its code
// do not hold the code's stock: a new item's opening stock, a quantity
// typed over, or batches an earlier window never took.
ItemSaveResult commitAskingForBatches(Save &save, const QString &itemCode)
{
    const std::optional<OpeningBatches::Balance> balance = OpeningBatches::balance(save, itemCode);
    if (!balance)
        return save.failed();
    const ActionResult saved = save.commit();
    return ItemSaveResult(saved, saved.done && !balance->matched());
}

} // namespace

QString ItemStore::listQuery()
{
    // The rowid settles the order of one description within the index, so a
    // row keeps its place from one page to the next.
    return QStringLiteral("SELECT NULL AS Sr, Category, ItemCode, Description, ItemUnit,"
                          " stockfigure(Quantity) AS Quantity,"
                          " Rate, MinSalePrice, MaxSalePrice, Discount, PurchaseRate,"
                          " ReorderLevel, Tax"
                          " FROM ItemInfo ORDER BY Description, rowid");
}

Loaded<QStringList> ItemStore::categories(bool listedOnly)
{
    return m_db.readColumn(QStringLiteral("The item categories could not be read."),
                               listedOnly ? QStringLiteral("SELECT DISTINCT Category FROM ItemInfo"
                                                           " WHERE Priority > 0 ORDER BY Category")
                                          : QStringLiteral("SELECT DISTINCT Category FROM ItemInfo"
                                                           " ORDER BY Category"));
}

Loaded<QStringList> ItemStore::namedCategories()
{
    return m_db.readColumn(
        QStringLiteral("The item categories could not be read."),
        QStringLiteral("SELECT DISTINCT Category FROM ItemInfo WHERE Category <> ''"
                       " ORDER BY Category"));
}

Loaded<QStringList> ItemStore::itemCodes(const QString &category)
{
    return m_db.readColumn(QStringLiteral("The item codes could not be read."),
                               QStringLiteral("SELECT ItemCode FROM ItemInfo WHERE Category = ?"),
                               {trimBlanks(category)});
}

Loaded<QStringList> ItemStore::units()
{
    return m_db.readColumn(QStringLiteral("The units could not be read."),
                               QStringLiteral("SELECT unit FROM UnitMaster"));
}

Loaded<QList<ItemStore::TaxRate>> ItemStore::taxes()
{
    const Loaded<Rows> rows = m_db.read(QStringLiteral("The taxes could not be read."),
                                                QStringLiteral("SELECT description, tax FROM Tax ORDER BY tax, description"));
    if (!rows.ok())
        return rows.failure<QList<TaxRate>>();
    QList<TaxRate> result;
    for (int i = 0; i < rows->size(); ++i) {
        const Row row = rows->at(i);
        if (!row.isNull(0))
            result.append({row.text(0), row.number(1)});
    }
    return result;
}

Loaded<std::optional<ItemForm>> ItemStore::load(const QString &category, const QString &itemCode)
{
    const Loaded<Rows> rows = m_db.read(QStringLiteral("The item could not be read."),
                                                QStringLiteral("SELECT * FROM ItemInfo"
                                                               " WHERE ItemCode = ? AND Category = ?"),
                                                {itemCode, category});
    if (!rows.ok())
        return rows.failure<std::optional<ItemForm>>();
    if (rows->isEmpty())
        return std::optional<ItemForm>();
    const Row row = rows->first();
    const auto amount = [&row](const char *column) -> ItemForm::Figure {
        return row.number(QLatin1String(column));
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
    // The stock as the box shows it.
    form.quantity = Numbers::roundHalfEven(row.number(QStringLiteral("Quantity")), 2);
    form.reorderLevel = amount("ReorderLevel");
    form.rack = row.text(QStringLiteral("Rack"));
    form.priority = row.number(QStringLiteral("Priority"));
    form.maxSalePrice = amount("MaxSalePrice");
    form.pastItem = int(row.number(QStringLiteral("PastItem")));
    form.product = int(row.number(QStringLiteral("Product")));
    form.service = int(row.number(QStringLiteral("Service")));
    return std::optional<ItemForm>(form);
}

Loaded<ItemStore::DescriptionMatch> ItemStore::sameDescription(const QString &description,
                                                               const QString &category)
{
    // The rows before an item in the list's order, counted on the index of
    // the description.
    const Loaded<Rows> rows = m_db.read(
        QStringLiteral("The items of this description could not be read."),
        QStringLiteral("SELECT Category, ItemCode,"
                       " (SELECT count(*) FROM ItemInfo WHERE Description < I.Description)"
                       " + (SELECT count(*) FROM ItemInfo"
                       "    WHERE Description = I.Description AND rowid < I.rowid)"
                       " FROM ItemInfo I WHERE Description = ? ORDER BY Category, ItemCode"),
        {trimBlanks(description)});
    if (!rows.ok())
        return rows.failure<DescriptionMatch>();
    DescriptionMatch match;
    const QString wanted = trimBlanks(category);
    for (int i = 0; i < rows->size(); ++i) {
        const Row row = rows->at(i);
        if (i == 0) {
            match.category = row.text(0);
            match.itemCode = row.text(1);
            match.listRow = int(row.number(2));
        }
        if (!wanted.isEmpty() && row.text(0).compare(wanted, Qt::CaseInsensitive) == 0)
            match.inCategory = true;
    }
    return match;
}

ItemSaveResult ItemStore::save(const ItemForm &form, const PickedItem *picked, const QDate &expiry)
{
    const QString category = trimBlanks(form.category);
    const QString itemCode = trimBlanks(form.itemCode);
    const QString unit = trimBlanks(form.unit);
    const double quantity = number(form.quantity);

    if (const std::optional<ActionResult> missing = firstMissing({
            {category, QStringLiteral("Please enter or select category..."),
             QStringLiteral("CmbCategory")},
            {itemCode, QStringLiteral("Please Enter Item Code"), QStringLiteral("CmbItemcode")},
            {unit, QStringLiteral("Please Select Item Unit"), QStringLiteral("CmbUnit")},
            {trimBlanks(form.description), QStringLiteral("Please Enter Description For The Item."),
             QStringLiteral("TxtDescription")},
        }))
        return *missing;
    if (quantity > 0 && number(form.purchaseRate) <= 0)
        return ActionResult::refused(
            QStringLiteral("Please Enter Purchase Price for Opening Stock"),
            QStringLiteral("TxtPurchasePrice"));
    const struct
    {
        ItemForm::Figure typed;
        const char *message;
        const char *focus;
    } belowZero[] = {
        {form.rate, "The sale price cannot be below 0.", "TxtRate"},
        {form.minSalePrice, "The minimum sale price cannot be below 0.", "TxtMinSalePrice"},
        {form.purchaseRate, "The purchase rate cannot be below 0.", "TxtPurchasePrice"},
        {form.discount, "The discount cannot be below 0.", "TxtDiscount"},
    };
    for (const auto &field : belowZero) {
        if (number(field.typed) < 0)
            return ActionResult::refused(QLatin1String(field.message),
                                         QLatin1String(field.focus));
    }
    if (!picked && quantity < 0)
        return ActionResult::refused(QStringLiteral("The opening quantity cannot be below 0."),
                                     QStringLiteral("TxtQuantity"));
    // A quantity typed over a stored item's corrects its stock and may go
    // below 0; a new item's is its opening stock. A stored item's quantity
    // left as loaded is not written, and may hold a share of a pack past
    // three decimals.
    using namespace NumberRanges;
    const bool quantityTyped = !picked || !sameQuantity(form.quantity, picked->quantity);
    if (const std::optional<ActionResult> refusal = firstRefusal(
            {{form.rate, Kind::Amount, validMessage(QStringLiteral("Sale Price")),
              QStringLiteral("TxtRate"), Presence::Optional},
             {form.minSalePrice, Kind::Amount, validMessage(QStringLiteral("Min. Sale Price")),
              QStringLiteral("TxtMinSalePrice"), Presence::Optional},
             {form.purchaseRate, Kind::Amount, validMessage(QStringLiteral("Purchase Rate")),
              QStringLiteral("TxtPurchasePrice"), Presence::Optional},
             {form.discount, Kind::Percentage, validMessage(QStringLiteral("Discount %")),
              QStringLiteral("TxtDiscount"), Presence::Optional},
             {quantityTyped ? form.quantity : std::nullopt,
              picked ? Kind::SignedQuantity : Kind::Quantity,
              validMessage(QStringLiteral("Quantity")), QStringLiteral("TxtQuantity"),
              Presence::Optional},
             {form.reorderLevel, Kind::Quantity, validMessage(QStringLiteral("Reorder-Level")),
              QStringLiteral("TxtMinLevel"), Presence::Optional}}))
        return *refusal;
    // The tax is picked from the master's list: a description it does not
    // hold would price every bill of the item at no tax. An item keeps the
    // tax it was stored with (a finished good stores a rate there).
    if (const QString tax = trimBlanks(form.tax); !tax.isEmpty()) {
        const Loaded<Rows> known = m_db.read(
            kSaveFailure,
            QStringLiteral("SELECT 1 FROM Tax WHERE description = ?1"
                           " UNION ALL SELECT 1 FROM ItemInfo"
                           " WHERE ItemCode = ?2 AND Category = ?3 AND Tax = ?1 LIMIT 1"),
            {tax, picked ? picked->itemCode : QString(), picked ? picked->category : QString()});
        if (!known.ok())
            return known.result();
        if (known->isEmpty())
            return ActionResult::refused(validMessage(QStringLiteral("Tax Type")),
                                         QStringLiteral("cmbTaxType"));
    }

    Save save(m_db, kSaveFailure);
    if (!addUnit(save, unit))
        return save.failed();
    return picked ? update(save, form, *picked) : add(save, form, expiry);
}

ItemSaveResult ItemStore::add(Save &save, const ItemForm &form, const QDate &expiry)
{
    const QString category = trimBlanks(form.category);
    const QString itemCode = trimBlanks(form.itemCode);
    const Scalar same = save.scalar(QStringLiteral("SELECT count(*) FROM ItemInfo"
                                                   " WHERE ItemCode = ? AND Category = ?"),
                                    {itemCode, category});
    if (!save.ok())
        return save.failed();
    if (same.toLongLong() > 0)
        return refuseKeepingTheUnit(save,
                                    QStringLiteral("An Item with this Item Code already exist in"
                                                   " the selected category"),
                                    QString());
    if (!save.exec(QStringLiteral("UPDATE ItemInfo SET Priority = Priority + 1"
                                  " WHERE Priority >= ?"),
                   {whole(form.priority)})
        || !insertItem(save, form))
        return save.failed();
    // The one empty batch of an item without stock, unless an item of
    // another category with this code has it already.
    const double quantity = number(form.quantity);
    if (quantity <= 0
        && !save.exec(QStringLiteral("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
                                     " SELECT ?1, '', ?2, 0"
                                     " WHERE NOT EXISTS (SELECT 1 FROM LocationItem"
                                     "                   WHERE ItemCode = ?2 AND BatchNo = '')"),
                      {Dates::toStored(expiry), itemCode}))
        return save.failed();
    return commitAskingForBatches(save, itemCode);
}

namespace {

// The tables that name an item by its code alone, each with its batch column:
// the batch rows, and the returns, whose item is their batch's (a sale line's
// batch belongs to the line's category). The batch rows come last, as the
// others are told by them.
struct NamedByBatch
{
    const char *table;
    const char *batch;
};
constexpr NamedByBatch kNamedByBatch[] = {
    {"Cust_Replacement", "BatchNo"},
    {"Comp_Replacement", "Batch"},
    {"LocationItem", "BatchNo"},
};

// Where another category keeps the old code, the batches of the item's own
// category, and the returns of them, take the new code; the other's stay.
// Which batch is whose is read from the item's row and documents as they
// stand, so this runs before either changes.
bool followOwnBatches(Save &save, const References::Item &from, const References::Item &to)
{
    for (const References::Place &place : References().places(Schema::Ref::ItemCode)) {
        const auto known = std::ranges::find_if(kNamedByBatch, [&](const NamedByBatch &n) {
            return place.table.compare(QLatin1String(n.table), Qt::CaseInsensitive) == 0;
        });
        if (known == std::end(kNamedByBatch))
            return save.fail(QStringLiteral("%1 names an item by its code alone, and which"
                                            " category's it is cannot be told.")
                                 .arg(place.table));
    }
    for (const NamedByBatch &named : kNamedByBatch) {
        const QString table = QLatin1String(named.table);
        const QString own = table == QLatin1String("LocationItem")
            ? QStringLiteral("%1 AND %2 = ?3")
                  .arg(GodownRows::isBatchRow(), BatchCategory::of(table))
            : QStringLiteral("EXISTS (SELECT 1 FROM LocationItem l WHERE l.ItemCode = ?2"
                             " AND l.BatchNo = %1.%2 AND %3 AND %4 = ?3)")
                  .arg(table, QLatin1String(named.batch),
                       GodownRows::isBatchRow(QStringLiteral("l")),
                       BatchCategory::of(QStringLiteral("l")));
        if (!save.exec(QStringLiteral("UPDATE %1 SET ItemCode = ?1 WHERE ItemCode = ?2 AND %2")
                           .arg(table, own),
                       {to.code, from.code, from.category}))
            return false;
    }
    return true;
}

} // namespace

std::optional<ItemStore::KeyChange> ItemStore::keyChange(Save &save, const References::Item &from,
                                                        const References::Item &to)
{
    KeyChange change;
    // Every item with the new key but the item itself, which may only
    // change the letter case of its key.
    const Rows clash = save.select(
        QStringLiteral("SELECT 1 FROM ItemInfo WHERE ItemCode = ? AND Category = ?"
                       " AND NOT (ItemCode = ? AND Category = ?)"),
        {to.code, to.category, from.code, from.category});
    if (!save.ok())
        return std::nullopt;
    if (!clash.isEmpty()) {
        change.refused = KeyChange::Refused::Taken;
        return change;
    }
    if (to.code == from.code)
        return change;
    // Batch rows carry no category: every one of the old code follows while
    // no item of another category has that code, else those that belong to
    // the item's category (followKey); never into the batches of another item.
    const Row batches =
        save.select(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM ItemInfo"
                                   "                   WHERE ItemCode = ?1 AND Category <> ?2),"
                                   " EXISTS (SELECT 1 FROM LocationItem B WHERE B.ItemCode = ?1"
                                   "         AND %1 AND %2)"
                                   " AND EXISTS (SELECT 1 FROM LocationItem"
                                   "             WHERE ItemCode = ?3 AND ItemCode <> ?1 AND %3)")
                        .arg(GodownRows::isBatchRow(QStringLiteral("B")),
                             BatchCategory::belongsTo(QStringLiteral("B"), QStringLiteral("?2")),
                             GodownRows::isBatchRow()),
                    {from.code, from.category, to.code})
            .first();
    if (!save.ok())
        return std::nullopt;
    change.batchesFollow = batches.number(0) != 0;
    if (batches.number(1) != 0)
        change.refused = KeyChange::Refused::BatchesOfAnotherItem;
    return change;
}

bool ItemStore::followKey(Save &save, const References::Item &from, const References::Item &to,
                          bool batchesFollow, const QString &recordedAs)
{
    // A finished product's godown rows name it by its category in BatchNo,
    // which no mark of the schema says: they are renamed here, before the
    // batch rows follow the code.
    if (!save.exec(QStringLiteral("UPDATE LocationItem SET ItemCode = ?, BatchNo = ?"
                                  " WHERE ItemCode = ? AND BatchNo = ? AND ")
                       + GodownRows::isGodownRow(),
                   {to.code, to.category, from.code, from.category}))
        return false;
    if (!batchesFollow && to.code != from.code && !followOwnBatches(save, from, to))
        return false;
    return References().renameItem(save, from, to, batchesFollow, recordedAs);
}

bool ItemStore::changeKey(Save &save, const References::Item &from, const References::Item &to,
                          bool batchesFollow, const QString &recordedAs)
{
    return followKey(save, from, to, batchesFollow, recordedAs)
        && save.exec(QStringLiteral("UPDATE ItemInfo SET Category = ?, ItemCode = ?"
                                    " WHERE Category = ? AND ItemCode = ?"),
                     {to.category, to.code, from.category, from.code});
}

ItemSaveResult ItemStore::update(Save &save, const ItemForm &form, const PickedItem &picked)
{
    const References::Item from{picked.category, picked.itemCode};
    const References::Item to{trimBlanks(form.category), trimBlanks(form.itemCode)};
    const bool keyChanged = to.category != from.category || to.code != from.code;
    KeyChange change;
    if (keyChanged) {
        const std::optional<KeyChange> checked = keyChange(save, from, to);
        if (!checked)
            return save.failed();
        change = *checked;
        if (change.refused == KeyChange::Refused::Taken)
            return refuseKeepingTheUnit(save, QStringLiteral("Category and Item-Code Already Exist"),
                                        QStringLiteral("CmbCategory"));
        if (change.refused == KeyChange::Refused::BatchesOfAnotherItem)
            return refuseKeepingTheUnit(save, kBatchesOfAnotherItem, QStringLiteral("CmbItemcode"));
    }

    const qint64 oldPriority = qint64(std::llround(picked.priority));
    const qint64 newPriority = whole(form.priority);
    if (oldPriority != newPriority
        && (!save.exec(QStringLiteral("UPDATE ItemInfo SET Priority = Priority - 1"
                                      " WHERE Priority >= ?"),
                       {oldPriority})
            || !save.exec(QStringLiteral("UPDATE ItemInfo SET Priority = Priority + 1"
                                         " WHERE Priority >= ?"),
                          {newPriority})))
        return save.failed();

    if (keyChanged && !followKey(save, from, to, change.batchesFollow))
        return save.failed();
    if (!updateItem(save, form, picked))
        return save.failed();
    if (save.changes() == 0)
        return ActionResult::refused(QStringLiteral("This item is no longer stored; it may have"
                                                    " been deleted meanwhile."));
    return commitAskingForBatches(save, to.code);
}
