#pragma once

#include "masters/FinishedGoods.h"
#include "core/ActionResult.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

class Database;

// The raw materials a finished good is made of: one line per raw material,
// naming the product and the raw material each by category and item code,
// with a unit, the quantity of raw material in one unit of the product and
// its rate. The product's raw price is the sum of quantity x rate over its
// lines, so it always follows what is stored.
class ProductComposition
{
public:
    explicit ProductComposition(Database &db) : m_db(db) {}

    // A stored line.
    struct Line
    {
        QString category; // the raw material's
        QString itemCode;
        QString description; // empty when no item has the category and code
        double rate = 0;
        double quantity = 0; // 0 when none is stored
        QString unit;
        // Whether the line holds a quantity at all: a line written by hand
        // may hold none, or a text that is no number.
        bool quantityStored = true;
        // The raw material's stock in the godown the lines were read for:
        // the Quantity of its godown row there (its category in BatchNo);
        // nullopt when the godown keeps no row of it, the row holds no
        // number, or no godown was asked for.
        std::optional<double> godownStock;
    };
    // The line editor as typed, the figures as numbers (none for an empty
    // box, NaN for a text that is no number).
    struct Entry
    {
        QString category;
        QString itemCode;
        QString unit;
        std::optional<double> rate;
        std::optional<double> quantity;
    };

    // The lines of a product, in the order they were added, and with a
    // godown each raw material's stock there, all in one query.
    Loaded<QList<Line>> lines(const QString &category, const QString &itemCode,
                              const QString &godown = {});
    // The product's line of that raw material; nullopt when it has none.
    Loaded<std::optional<Line>> line(const QString &category, const QString &itemCode,
                                     const QString &rawCategory, const QString &rawItemCode);

    // The sum of the lines' quantity x rate (AmountRules::productionLine and
    // rawPrice: nothing rounded).
    static double rawPrice(const QList<Line> &lines);
    // A line's quantity x rate (2 and 12.5 give 25); none or no number
    // counts as 0.
    static double lineTotal(std::optional<double> quantity, std::optional<double> rate);

    // Stores the entry as the product's line of that raw material, in place
    // of the line it had (same product and raw material, by category and
    // code). Refused with the product checks, then without a raw category or
    // code, for a raw material that no item is, for a quantity not above 0
    // or past the quantity range and for a rate that is not an amount of 0
    // or more. One transaction.
    ActionResult add(const FinishedGoods::Product &product, const Entry &entry);
    // Deletes the product's line of that raw material (none when the names
    // match no line). One transaction.
    ActionResult remove(const QString &category, const QString &itemCode,
                        const QString &rawCategory, const QString &rawItemCode);

private:
    // The lines of the product that `condition` (on P, the line) keeps, its
    // values after the product's.
    Loaded<QList<Line>> read(const QString &category, const QString &itemCode,
                             const QString &condition, const QVariantList &values,
                             const QString &godown = {});

    Database &m_db;
};
