#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"
#include "core/NamedFields.h"
#include "trade/ReturnPolicy.h"
#include "trade/ReturnedGoods.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

// A purchased batch as the return search lists it and a pick takes it.
// Its category is the purchase line's: the item whose stock the return
// lowers.
struct PurchaseReturnPick : ReturnedGoods
{
    QString invoice;     // the supplier's invoice number of the purchase
    QDate invoiceDate;   // the purchase's date
    QDate expiry;
    double stock = 0;    // the batch's stock when picked: the most that can go back
    double mrp = 0;
    double rate = 0;
    double discount = 0; // per cent
};

// The line editor of the return window as the user left it, its figures
// numbers: none for an empty box, NaN for a typed text that is no number,
// which the return refuses with the box's message. The invoice, category,
// code, batch and stock limit of a return come from `pick`, never from the
// boxes, which the user may have typed over.
struct PurchaseReturnEntry : ReturnedGoods
{
    QString slip; // the slip box's text
    QDate date;
    QString supplier;

    std::optional<PurchaseReturnPick> pick; // the batch picked since the line was last emptied

    // The goods of the picked batch, then what the boxes show of it.
    QDate expiry;
    QString invoice;
    QString invoiceDate; // as shown, "dd-MMM-yyyy"
    std::optional<double> quantity;
    std::optional<double> mrp;
    std::optional<double> rate;
    std::optional<double> amount; // "S. Total", before the discount; worked out
    std::optional<double> discountPercent;
    std::optional<double> discountAmount; // worked out; the box may be typed over
    QString taxType;                      // hidden and normally empty
    std::optional<double> taxAmount;      // worked out
    std::optional<double> total;          // worked out; the box may be typed over
    // Whether a Tax row had the tax type when the line was worked out: the
    // tax and the total then show with two places.
    bool taxed = false;
    QString remarks;
    // The fields the policy adds to a return line (ReturnPolicy::carried).
    NamedFields carried;

    // Empties the line: the picked batch, the boxes a return fills and the
    // fields the policy adds; the date, the slip, the supplier, the remark
    // and the expiry stay.
    void clear();
    // Puts a picked batch into the boxes, its whole stock (at two decimals)
    // as the quantity.
    void take(const PurchaseReturnPick &picked);

    // A worked-out figure as the editor shows it: the discount with two
    // places; the tax and the total with two where a Tax row taxed the line,
    // plain number text where none did.
    static QString discountShown(const PurchaseReturnEntry &entry, double figure);
    static QString taxedShown(const PurchaseReturnEntry &entry, double figure);
};

// The rules of the purchase return window: goods sent back to a supplier out
// of a purchased batch, recorded on numbered return slips. A return writes
// its Comp_Replacement row and lowers the batch's stock and the item's
// running stock, all in one transaction; it posts nothing to the accounts.
// The fields the policy adds to a return line are written with it.
class PurchaseReturns
{
public:
    explicit PurchaseReturns(Database &db, ReturnPolicy policy = ReturnPolicy::purchase())
        : m_db(db), m_policy(std::move(policy))
    {
    }

    // The slip numbers in use, ascending.
    Loaded<QStringList> slips();
    // The number a new slip takes: the highest in use plus one, 1 at first.
    Loaded<qint64> nextSlip();

    // A slip's supplier and date: those of its first row. None for a slip
    // without rows, and for a text that is empty or no number.
    struct SlipHeader
    {
        QString supplier;
        QDate date;
    };
    Loaded<std::optional<SlipHeader>> slipHeader(const QString &slipText);
    // The slip of the entry's slip text chosen: its supplier (none for a
    // slip not yet written) and, `withDate`, its day. Fails, changing
    // nothing, when the slip cannot be read.
    Done chooseSlip(PurchaseReturnEntry &entry, bool withDate);
    // The slip number a slip text lists: 0 (no slip) for a text that is no
    // whole number.
    static qint64 slipNumber(const QString &slipText);

    // The accounts a return can go to, by name.
    Loaded<QStringList> suppliers();
    // Every remark used before, once each, sorted.
    Loaded<QStringList> remarks();

    struct Query
    {
        QString sql;
        QVariantList values;
    };
    // The returned lines of a slip and of a supplier, in the order they were
    // made: an empty column the list numbers, Rep.Date, Inv. No., Item Code,
    // Description, Pack, Batch, Exp. Date, Qty, MRP, Rate, Dis%, Dis Amt,
    // Total, Remarks, then the fields `carried` (a policy's) adds to the
    // lines. Each line once, described by the item its purchase line names,
    // else by the first item holding its code.
    static Query slipLines(qint64 slip, const QList<CarriedField> &carried = {});
    static Query supplierLines(const QString &supplier, const QList<CarriedField> &carried = {});
    // The columns the lists total: Qty, Dis Amt and Total.
    static QList<int> totalledColumns() { return {8, 12, 13}; }

    // The batches bought from `supplier` that still hold stock, of the items
    // whose description starts with the typed text (matched as typed: a % or
    // _ is no wildcard), by description and then by the expiry as "MM-YY". A
    // batch bought on two invoices is listed for each. The columns the list
    // shows (SearchColumn) and, hidden after them, what a pick needs.
    //
    // The rows can be reached two ways, each fast where the other is slow: a
    // supplier of a few purchases through those purchases, a supplier of
    // many through the items in description order, whose first screenful
    // then needs only the first items' purchase lines.
    enum class Walk { SupplierPurchases, ItemsByDescription };
    static Query search(const QString &supplier, const QString &typed,
                        Walk walk = Walk::SupplierPurchases);
    // The search, by the walk that suits the supplier's number of purchases
    // (counted on its index); a count that fails takes the supplier's
    // purchases.
    Query searchFor(const QString &supplier, const QString &typed);
    static constexpr int kManyPurchases = 500;
    enum SearchColumn {
        Serial,
        InvNo,
        PurDate,
        ItemCode,
        Description,
        Pack,
        Batch,
        ExpText,
        Qty,
        Mrp,
        Rate,
        DiscPercent,
        DiscAmount,
        TaxType,
        Tax,
        Total,
        Rack,
        Category,      // hidden
        ExpiryStored,  // hidden
        PurDateStored, // hidden
        Key,           // hidden: the purchase line
        Stock,         // hidden: the batch's stock as stored, which Qty shows at two decimals
    };
    // The pick of a listed row's fields.
    static PurchaseReturnPick pickOf(const QVariantList &fields);

    // The line's amount, discount amount and total, plus the tax of the tax
    // type where a Tax row has that description (0 where none has), by
    // AmountRules::purchaseReturnLine; a quantity, rate or discount that is
    // none or no number counts as 0. Fails, changing nothing, only when the
    // tax rate cannot be read.
    Done calculate(PurchaseReturnEntry &entry);

    using Ask = std::function<bool(const QString &question)>;
    // Returns the picked line: refused without a picked batch, with a
    // quantity not above 0 or above the batch's stock when picked, with a
    // figure out of its range (those the policy adds last), with a slip text
    // that is no number, and when the slip already holds this
    // invoice, item and batch (the line is then emptied). Then asks; on Yes
    // writes the return row and lowers the batch and the item by the
    // quantity at two decimals, in one transaction. A quantity that reads at
    // two decimals as the batch's stock when picked (what the box proposed)
    // takes the whole batch, with the fraction of a pack it may hold. The line is emptied after
    // a Yes that was written and after a No.
    ActionResult makeReturn(PurchaseReturnEntry &entry, const Ask &ask);

    // Inside the caller's Save, the return slip `slip` taken off whole: each
    // line's goods go back into the batch they left, under the category of
    // the purchase line they were bought on, then its rows go. Nothing here
    // refuses it; false on a failure (a batch no longer held), which the
    // Save holds.
    static bool remove(Save &save, qint64 slip);

private:
    Database &m_db;
    const ReturnPolicy m_policy;
};
