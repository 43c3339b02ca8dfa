#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"

#include <QDate>
#include <QString>

// The batches of an item's opening stock. Each batch is kept twice: in
// LocationItem (the batch's stock, which bills and purchases later change,
// keyed by item code and batch number, without a category) and in
// OpeningStock (the opening quantity with the purchase rate and expiry date,
// keyed by batch number, item code and category).
class OpeningBatches
{
public:
    explicit OpeningBatches(Database &db) : m_db(db) {}

    // The batches of an item code, of every category: BatchNo, Location (the
    // expiry date as stored), Quantity.
    Loaded<Rows> batches(const QString &itemCode);

    struct Entry
    {
        QString itemCode;
        QString category;
        QString purchaseRate; // typed amounts
        QString batchNo;
        QDate expiry;
        QString quantity;
    };
    // Replaces the batch of that number with the entry's quantity, expiry
    // date and purchase rate; a quantity of 0 or less removes the batch. Both
    // tables change together or not at all. A finished product's godown rows
    // are not batches and stay, whatever the batch number.
    ActionResult add(const Entry &entry);

    enum class Check {
        Matched, // the batches add up to the quantity, or there is no stock and no batch
        AskForMore, // no batch at all for a quantity: question() asks whether to add some
        Unmatched, // the batches do not add up: unmatched() says so
    };
    // Whether the batches of the item code, of every category, add up to the
    // item's quantity, both rounded to 2 decimals.
    Loaded<Check> check(const QString &itemCode, const QString &quantity);

    static QString question();
    static QString unmatched();

private:
    Database &m_db;
};
