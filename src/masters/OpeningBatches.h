#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"

#include <QDate>
#include <QString>

#include <optional>

// The batches of an item's opening stock. Each batch is kept twice: in
// LocationItem (the batch's stock, which bills and purchases later change,
// keyed by item code and batch number, without a category) and in
// OpeningStock (the opening quantity with the purchase rate and expiry date,
// keyed by batch number, item code and category).
//
// An item's stock lives in its batch rows of LocationItem; a finished
// product's godown rows, and a raw material's at the works, say where stock
// lies, not how much the item holds. As LocationItem has no category, the
// stock of every item with one item code is held by that code's batches.
class OpeningBatches
{
public:
    explicit OpeningBatches(Database &db) : m_db(db) {}

    // The batches of an item code, of every category, as the batch grid shows
    // them: BatchNo, Location (the expiry date as stored), Quantity (at two
    // decimals).
    Loaded<Rows> batches(const QString &itemCode);

    // A batch as typed, the figures as numbers: none for an empty box, NaN
    // for a text that is no number, which the add refuses.
    struct Entry
    {
        QString itemCode;
        QString category;
        std::optional<double> purchaseRate; // the item's
        QString batchNo;
        QDate expiry;
        std::optional<double> quantity;
    };
    // Sets the batch of that number to the entry's quantity: what it holds
    // now, as counted (none or 0 empties it). Refused, as a purchase line
    // is, where the batch belongs to another category of the code and is in
    // use (StockMoves::otherCategoryRefusal). A batch no document has moved
    // is opening stock: both tables take the quantity, expiry date and
    // purchase rate, and at 0 the batch goes from both. A batch that a bill,
    // a purchase, a return, production or a count has moved keeps what they
    // did, its opening row and its expiry date; the change is logged as a
    // count (StockMoves::recordCount), so the stock register's opening + in
    // - out still reaches the batch. The item's row is left as it stands:
    // the batches are entered to hold the stock the item was saved with.
    // One transaction. A finished product's godown rows are not batches and
    // stay, whatever the batch number.
    ActionResult add(const Entry &entry);

    // The stock of an item code against the batches that hold it, both
    // rounded to 2 decimals. A godown row (a finished product's, or a raw
    // material's at the works) is no batch and holds none of it: the item's
    // stock is the sum of its batches, as every stock move keeps it.
    struct Balance
    {
        double stock = 0; // ItemInfo.Quantity of every item with the code
        double held = 0; // its batch rows in LocationItem
        int batches = 0; // its batch rows
        // What no row holds yet; below 0 when the rows hold more.
        double unassigned() const;
        bool matched() const { return unassigned() == 0; }
    };
    Loaded<Balance> balance(const QString &itemCode);
    // The same read inside a save; nullopt when it failed, which fails the
    // save.
    static std::optional<Balance> balance(Save &save, const QString &itemCode);

    enum class Check {
        Matched, // the rows hold the stock
        AskForMore, // stock without a single batch: question() asks whether to add some
        Unmatched, // the batches hold less: unmatched() says so
        Exceeded, // the batches hold more: exceeded() says so
    };
    // Whether the batches of the item code hold the stock of its items.
    Loaded<Check> check(const QString &itemCode);

    // Puts what the batches of the item code lack of its stock into the
    // item's unnamed batch (batch number empty), set as add() sets a batch:
    // as opening stock at `purchaseRate` where no document has moved it, as a
    // count where one has; a new unnamed batch expires on `expiry`. Where
    // the batches hold more, the unnamed batch gives up the excess; refused
    // with exceeded() while it cannot and a named batch can be lowered
    // instead, and as add() is where the unnamed batch is another
    // category's. Done at once when the rows hold the stock. Either way each
    // item of the code then takes the exact sum of its category's batches
    // where it lies within the check's rounding of it, so a stock typed to
    // the hundredth leaves no share of a pack between item and batches.
    ActionResult placeRemainder(const QString &itemCode, const QString &category,
                                std::optional<double> purchaseRate, const QDate &expiry);

    static QString question();
    static QString unmatched();
    static QString exceeded();

private:
    Database &m_db;
};
