#pragma once

#include "core/Loaded.h"

#include <QString>

#include <optional>

class Database;

// What the item master holds that a new trade line of the item starts from:
// the sale bill, the sale order, the purchase bill and the purchase order
// each take their figures from here.
struct ItemTerms
{
    QString description;
    QString unit;                       // ItemUnit
    double rate = 0;                    // the sale price
    double discount = 0;                // percent
    std::optional<double> purchaseRate; // none when the master holds none
    double reorderLevel = 0;
    double stock = 0;                   // Quantity
};

// The rate and discount a party was last given for an item (PriceHistory),
// which a sale line offers him again.
struct PartyPrice
{
    double rate = 0;
    double discount = 0;
};

// Reads the terms of one item by its key, one row by the item's index.
class ItemTermsLookup
{
public:
    explicit ItemTermsLookup(Database &db) : m_db(db) {}

    // The item of that category and code, both taken trimmed of blanks;
    // none when the master has no such item.
    Loaded<std::optional<ItemTerms>> find(const QString &category, const QString &itemCode) const;
    // The party's last price of the item; none when he was never given one.
    // `what` says what could not be read.
    Loaded<std::optional<PartyPrice>> lastPrice(const QString &what, const QString &party,
                                                const QString &category,
                                                const QString &itemCode) const;

private:
    Database &m_db;
};
