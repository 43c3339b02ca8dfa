#pragma once

#include "masters/ItemStore.h"
#include "core/ActionResult.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

// A finished good: an item of the catalogue marked as a product (Product 1),
// made of raw materials (see ProductComposition), and the spread of its
// opening stock over the godowns.
//
// A godown row of a product is a LocationItem row with the godown's name in
// Location, the product's category in BatchNo and its item code; the rows of
// a product are those whose Location names a godown, which tells them apart
// from the batch rows of the same item code (their Location holds an expiry
// date).
class FinishedGoods
{
public:
    explicit FinishedGoods(Database &db) : m_db(db) {}

    // The product fields as typed, the figures as numbers (none for an
    // empty box, NaN for a text that is no number, which the save refuses).
    struct Product
    {
        QString category;
        QString itemCode;
        QString description;
        QString unit;
        std::optional<double> quantity; // the opening stock
        std::optional<double> rate;     // the sale price
        QString tax;                    // a tax description
    };

    // The categories that hold products, and those of the other items (the
    // raw materials), each once, in order.
    Loaded<QStringList> productCategories();
    Loaded<QStringList> rawMaterialCategories();
    // Every godown name, in the order of the table.
    Loaded<QStringList> godowns();

    // The checks that OK and the raw-material Add share: a category, an item
    // code and a description. done() when they pass.
    static ActionResult checkProduct(const Product &product);

    // The sale price that a raw price and a miscellaneous amount give (40
    // and 12.5 give 52.5); none or no number counts as 0.
    static double salePrice(std::optional<double> rawPrice, std::optional<double> miscellaneous);

    // The tax description an item's Tax column names, with its rate: the
    // description itself, or, in older rows that hold a rate, the first
    // description of that rate. nullopt when it names neither.
    static std::optional<ItemStore::TaxRate> taxOf(const QString &stored,
                                                   const QList<ItemStore::TaxRate> &taxes);

    // Stores the product after the checks (a sale price above 0 and an
    // opening stock in the quantity range, below 0 only for a stored item
    // whose sales took it there): a new item is added with Product
    // 1 and Priority 0 (no other item moves); an item of that category and
    // code already stored is updated in place (description, unit, stock,
    // prices, tax; Product becomes 1), keeping its place in the list and the
    // fields this window does not show. A stock typed as the stored one shows
    // at two decimals keeps the stored figure, which may hold a fraction of a
    // pack. One transaction.
    ActionResult save(const Product &product);

    struct GodownRow
    {
        QString godown;
        double quantity = 0;
    };
    // The godown rows of a product, by godown name.
    Loaded<QList<GodownRow>> godownRows(const QString &category, const QString &itemCode);

    // Puts the typed quantity in the godown for the product, in place of what
    // it held there; a quantity of 0 (or none) removes the godown's row.
    // Refused without a godown, and for a quantity that is no number or out
    // of the quantity range.
    ActionResult setGodownStock(const QString &category, const QString &itemCode,
                                const QString &godown, std::optional<double> quantity);

    enum class Spread {
        Matched, // the godown rows add up to the opening stock (none for no stock)
        Unmatched, // they do not: spreadQuestion() asks whether to add more
    };
    // Whether the product's godown rows add up to the typed opening stock,
    // both rounded to 2 decimals.
    Loaded<Spread> spread(const QString &category, const QString &itemCode,
                          std::optional<double> openingStock);
    static QString spreadQuestion();

private:
    Database &m_db;
};
