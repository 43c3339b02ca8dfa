#pragma once

#include "core/ActionResult.h"
#include "core/Loaded.h"
#include "masters/ProductComposition.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Database;
class Save;

// Production vouchers: a quantity of a finished good made at a production
// godown out of the raw materials of its bill of materials. A voucher line
// adds the finished good to the godown's stock and takes each raw material
// out of it; production posts nothing to the accounts.
//
// Stock at a godown is kept in godown rows of LocationItem (the godown's
// name in Location, the item's category in BatchNo). The item's running
// stock stays the sum of its batches: the raw materials leave their batches
// as the counter sells them (the earliest expiry first), and the finished
// good comes in as a batch of its own, numbered by the voucher
// (BatchCategory::productionBatch), which the counter then offers.
// Quantities are taken as the bill and the stock hold them: no unit is
// converted and no quantity rounded.
class Production
{
public:
    explicit Production(Database &db) : m_db(db) {}

    // The godowns marked as production points (production 'Yes' in any
    // case), in the order of the table; the window picks the last.
    Loaded<QStringList> godowns();

    // A finished good with its running stock.
    struct Stocked
    {
        QString category;
        QString itemCode;
        QString description;
        double quantity = 0;
    };
    // The current finished goods (Product 1, PastItem 0), in the order of the
    // table.
    Loaded<QList<Stocked>> finishedGoods();
    // The category list the window offers: one entry per finished good, so a
    // category with several finished goods is listed once for each.
    static QStringList categoryList(const QList<Stocked> &goods);
    // The item codes of the finished goods of a category, discontinued ones
    // included, in the order of the table.
    Loaded<QStringList> products(const QString &category);
    // An item's description; empty when no item has the code and category.
    Loaded<QString> description(const QString &category, const QString &itemCode);

    // The bill of materials of a finished good, each raw material with its
    // stock at the godown (one query).
    Loaded<QList<ProductComposition::Line>> materials(const QString &category,
                                                      const QString &itemCode,
                                                      const QString &godown);

    // The number of the next voucher: the highest stored plus one, 1 for the
    // first.
    Loaded<qint64> nextVoucher();

    // A stored voucher line, with its item's description.
    struct VoucherLine
    {
        qint64 voucher = 0;
        QString godown;
        QDate date;
        QString category;
        QString itemCode;
        QString description;
        double quantity = 0;
    };
    // The lines of a voucher, in the order they were saved.
    Loaded<QList<VoucherLine>> voucher(qint64 number);

    // The fields of the window as typed, the quantity as a number (none for
    // an empty box, NaN for a text that is no number).
    struct Entry
    {
        QString godown;
        QString voucher;
        QString category;
        QString product;
        std::optional<double> quantity;
        QDate date;
    };

    // Asked about each raw material that falls short, in order; true goes
    // on, false stops the save.
    using Confirm = std::function<bool(const QString &question)>;

    // Saves a voucher line. Refused, with nothing written, when a required
    // field is empty (godown, voucher number, category, product, in that
    // order, with the field to focus), when the quantity is no number or out
    // of the quantity range (an empty one makes 0), when the godown is not a
    // production godown or the product not a finished good, when a line of
    // the bill holds no quantity, and when the godown keeps no row of a raw
    // material.
    // Then `confirm` is asked about each raw material whose need exceeds its
    // stock there; a No stops the save with nothing written. The voucher line
    // is inserted, or raised where the voucher has one for the product; each
    // raw material's godown row is lowered by its quantity in the bill times
    // the quantity made, and so is its stock, out of its batches, the
    // earliest expiry first, what is short taken below zero from the last
    // batch drawn on (refused, with nothing written, for a raw material
    // with no batch at all); the product's godown row is raised (inserted
    // where there is none) and so is its stock, in the voucher's batch of
    // it (made with the first line, expiring with the earliest batch drawn
    // on). One transaction; no message on success.
    ActionResult save(const Entry &entry, const Confirm &confirm);

    // A stored voucher line, by its key.
    struct LineKey
    {
        qint64 voucher = 0;
        QString category;
        QString itemCode;
    };
    // Reverses a stored voucher line: what the line took of each raw
    // material goes back to the godown it came from (a godown row is
    // inserted where there is none) and into the batch it was taken from, or
    // the batch of the earliest expiry where that batch is gone; a line saved
    // before that record gives back by the product's current bill of
    // materials times the quantity made, to the line's godown and the
    // earliest expiry. The product comes out of its godown row (inserted
    // negative where there is none) and out of the voucher's batch, which
    // goes when emptied unless a bill or a return names it. What the line
    // made that has gone out since (sold from the voucher's batch) is not
    // there to take back: the reversal is refused, naming the bills
    // (StockMoves::takeBack), and nothing is written, so no batch is left
    // below zero. The line is deleted, so it cannot be reversed twice. A line
    // that is not stored (any more) is refused without a message. One
    // transaction.
    ActionResult reverse(const LineKey &key);

    // Why the voucher `number` may not be taken off whole, as reversing each
    // of its lines would take it: a godown of it no longer in the list, or
    // goods it made gone out since. None when it may go; a failed read as a
    // failure.
    static std::optional<ActionResult> removalRefusal(Database &db, qint64 number);
    // Inside the caller's Save, each line of the voucher `number` reversed
    // as reverse() reverses it; false on a failure or a refusal, which the
    // Save holds.
    bool remove(Save &save, qint64 number);

    // The messages of the save, built from a line of the bill.
    static QString notAtGodownMessage(const ProductComposition::Line &line);
    static QString shortageQuestion(const ProductComposition::Line &line);
    static QString noQuantityMessage(const ProductComposition::Line &line);

    // Whether `need` exceeds `stock`. A need equal to the stock is no
    // shortage, also where the product of the two quantities carries the
    // last binary digit of a decimal fraction (0.1 x 3 against 0.3).
    static bool isShort(double need, double stock);

private:
    // reverse() inside the caller's Save, not committed: succeeded, refused
    // (nothing more to be written) or the Save's failure.
    ActionResult reverseIn(Save &save, const LineKey &key);
    // The bill of materials into `bill`, done() when every line holds a
    // quantity; else the read's failure or the refusal of the first line
    // without one.
    ActionResult usableMaterials(const QString &category, const QString &product,
                                 const QString &godown, QList<ProductComposition::Line> &bill);

    Database &m_db;
};
