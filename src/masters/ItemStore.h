#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"
#include "core/References.h"
#include "masters/ItemForm.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What saving an item tells the window; `enterBatches` is set when the item
// was stored but the batches of its code do not hold its stock (a new item's
// opening stock, a quantity typed over), which are entered next.
struct ItemSaveResult : ActionResult
{
    ItemSaveResult(const ActionResult &result, bool enterBatches = false)
        : ActionResult(result), enterBatches(enterBatches)
    {
    }

    bool enterBatches = false;
};

// The item catalogue, ItemInfo, as the item window reads and writes it: the
// item list, the lists of its drop-down fields, the load of a picked item and
// the save of a new or picked one.
class ItemStore
{
public:
    explicit ItemStore(Database &db) : m_db(db) {}

    // The item list as the item window shows it: one indexed query, ordered
    // by description (items of one description in the order they were
    // stored), one row per item with the columns of ListColumn, the stock at
    // two decimals. The first
    // column is left blank for the list's serial number.
    static QString listQuery();
    enum ListColumn {
        Serial,
        Category,
        ItemCode,
        Description,
        Unit,
        Quantity,
        Rate,
        MinSalePrice,
        MaxSalePrice,
        Discount,
        PurchaseRate,
        ReorderLevel,
        Tax,
    };

    // The categories in use, in order: with `listedOnly` only those of items
    // whose priority is above 0.
    Loaded<QStringList> categories(bool listedOnly);
    // The categories that have a name, each once, in order: the category
    // lists of the order windows.
    Loaded<QStringList> namedCategories();
    // The item codes of a category.
    Loaded<QStringList> itemCodes(const QString &category);
    // The pack units of UnitMaster.
    Loaded<QStringList> units();

    struct TaxRate
    {
        QString description;
        double percent;
    };
    Loaded<QList<TaxRate>> taxes();

    // Every stored field of an item, the stock as shown at two decimals;
    // nullopt when there is no such item.
    Loaded<std::optional<ItemForm>> load(const QString &category, const QString &itemCode);

    // The warning while a new item's description is typed: an item with the
    // same description in any category (the first by category and code) with
    // its row in the item list (from 0), and whether one is in `category`
    // itself.
    struct DescriptionMatch
    {
        QString category; // empty when no item has the description
        QString itemCode;
        int listRow = -1;
        bool inCategory = false;
    };
    Loaded<DescriptionMatch> sameDescription(const QString &description, const QString &category);

    // Stores the item. Without `picked` it adds a new item at the place its
    // priority names (the items from there on move one place on) and, when
    // it has no opening stock, gives it one empty batch row expiring on
    // `expiry`. With `picked` it rewrites that item and carries a changed
    // category or item code into the tables that name the item; a new item
    // code is refused while batches of another item are stored under it,
    // since the item's own batches would be mixed into them. Either way the
    // result asks for the batches while they do not hold the item's stock.
    //
    // A price, a purchase rate or a discount below 0 is refused, naming its
    // field; so is a number box that holds no number or a figure past its
    // range (NumberRanges), an empty one standing for 0.
    //
    // The checks come first; a pack unit missing from UnitMaster is then
    // added as (pack, pack, 1) and is kept even when the item is refused as a
    // duplicate. Everything else is written in one transaction: a failure
    // keeps nothing and says why.
    ItemSaveResult save(const ItemForm &form, const PickedItem *picked, const QDate &expiry);

    // A stored item's category or code changed from `from` to `to`, as the
    // save of a picked item changes it, inside `save`: refused where another
    // item holds the new category and code (Taken), or where a new code
    // would mix the item's batches into another item's batches under it;
    // else whether every batch row follows the new code (unless an item of
    // another category still has the old one: then only those that belong
    // to the item's category do). None on a failed read (the save holds it).
    struct KeyChange
    {
        enum class Refused { No, Taken, BatchesOfAnotherItem };
        Refused refused = Refused::No;
        bool batchesFollow = false;
    };
    static std::optional<KeyChange> keyChange(Save &save, const References::Item &from,
                                              const References::Item &to);
    // Every place that names the item follows its new category and code: a
    // finished product's godown rows, every marked column, every batch row
    // of the old code where `batchesFollow`, else those of the item's
    // category; the change recorded (RenameRecord), under `recordedAs` where
    // given. Called before the item's own row changes, which tells the
    // category a batch belongs to.
    static bool followKey(Save &save, const References::Item &from, const References::Item &to,
                          bool batchesFollow, const QString &recordedAs = QString());
    // followKey, then the item's own row takes the new category and code.
    static bool changeKey(Save &save, const References::Item &from, const References::Item &to,
                          bool batchesFollow, const QString &recordedAs = QString());

private:
    ItemSaveResult add(Save &save, const ItemForm &form, const QDate &expiry);
    ItemSaveResult update(Save &save, const ItemForm &form, const PickedItem &picked);

    Database &m_db;
};
