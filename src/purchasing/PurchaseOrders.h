#pragma once

#include "core/ActionResult.h"
#include "core/Loaded.h"
#include "trade/OrderBook.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

// The purchase order window's boxes as the user left them. Texts are kept as
// shown and every statement takes them trimmed of blanks; the quantity and
// rate are numbers, none for an empty box and NaN for a text that is no
// number, which "&Add" refuses with the box's message.
struct PurchaseOrderEntry
{
    QString showItems; // "ALL" lists every item below its reorder level
    QString orderNo;   // shown untrimmed: a blank prefix shows as a leading blank
    QDate date;
    QString supplier;

    // The line editor.
    QString category;
    QString itemCode;
    QString detail; // the found item's detail line; empty while no item is found
    QString unit;
    std::optional<double> quantity;
    std::optional<double> rate;
    double total = 0; // worked out: quantity x rate
    // The fields the policy adds to a line (OrderPolicy::carried).
    NamedFields carried;

    // Empties what "&Add" empties after a line is written.
    void clearLine();
};

// A line of the order grid: a stored line or a proposed one.
struct PurchaseOrderLine
{
    QString category;
    QString itemCode;
    QString description;
    double quantity = 0;
    QString unit;
    double rate = 0;
    double amount = 0; // quantity x rate, to 2 decimals; never stored
    NamedFields carried = {};
};

// The lines of the grid with the total quantity and the total amount.
struct PurchaseOrderLines
{
    QList<PurchaseOrderLine> lines;
    double totalQuantity = 0;
    double grandTotal = 0;
};

// A stored order: its PO row and its lines.
struct PurchaseOrder
{
    QString orderNo;
    QDate date;
    QString supplier;
    PurchaseOrderLines lines;
};

// Purchase orders to suppliers: one PO header and its PODetails lines per
// order, kept through the one OrderBook under OrderPolicy::purchase().
// "&Add", "&Delete" and "P&rint" write at once; the first of them for a new
// number stores the header with every line the grid shows (the re-order
// suggestions, as a rule), all in one transaction.
class PurchaseOrders
{
public:
    using Entry = PurchaseOrderEntry;
    using Lines = PurchaseOrderLines;
    static OrderPolicy policy() { return OrderPolicy::purchase(); }

    // Another policy is the purchase order with more fields on its lines.
    explicit PurchaseOrders(Database &db, OrderPolicy policy = OrderPolicy::purchase())
        : m_db(db), m_policy(std::move(policy))
    {
    }

    // The number proposed as the window opens: the greatest stored number
    // read as a number, plus one ("1" when none reads as a number).
    Loaded<QString> proposedNumber();
    // "&New Order": in mode "AUTO" (exactly that text) the prefix followed by
    // the lowest number from the start + 1 that no order holds, untrimmed;
    // in any other mode empty, for the user to type.
    Loaded<QString> newOrderNumber();

    // The stored order numbers, the newest text first (the order window's
    // list), and the latest order date first (the purchase window's): each
    // as a box lists it a page at a time, and read whole.
    PagedQuery orderNumbersQuery() const;
    PagedQuery orderNumbersByDateQuery() const;
    Loaded<QStringList> orderNumbers();
    Loaded<QStringList> orderNumbersByDate();
    // The suppliers as the window opens (sorted) and after "&New Order".
    Loaded<QStringList> suppliers();
    Loaded<QStringList> newOrderSuppliers();
    // The item categories, each once; the codes of a category's current
    // items.
    Loaded<QStringList> categories();
    Loaded<QStringList> itemCodes(const QString &category);

    // The item of the editor's category and code: its detail line, its unit
    // and its purchase rate. No such item empties the detail line and
    // changes nothing else. The amount follows.
    Done lookItem(PurchaseOrderEntry &entry);
    // The amount from the quantity and the rate as typed.
    static void computeAmount(PurchaseOrderEntry &entry);
    // All the order window works out of a line: a purchase order line has
    // no discount, so the amount alone.
    static void computeAmounts(PurchaseOrderEntry &entry) { computeAmount(entry); }
    // A grid line into the editor: the item looked up (its unit stays the
    // item's), then the line's quantity and rate.
    Done pick(PurchaseOrderEntry &entry, const PurchaseOrderLine &line);

    // The items below their reorder level that are not discontinued, with
    // their reorder level as the quantity and their purchase rate; only
    // those linked to `supplier` (by item code) when one is given.
    Loaded<PurchaseOrderLines> suggestions(const std::optional<QString> &supplier = std::nullopt);
    // What the grid shows after Show Items is left: the suggestions for all
    // items when it reads "ALL" and the number is not stored; an empty grid
    // for any other text; none (the grid stays) for a stored order.
    Loaded<std::optional<PurchaseOrderLines>> showItemsLeft(const PurchaseOrderEntry &entry);
    // What the grid shows after the supplier box is left: the supplier's
    // suggestions unless Show Items reads "ALL" or the number is stored.
    Loaded<std::optional<PurchaseOrderLines>> supplierLeft(const PurchaseOrderEntry &entry);

    // The order of an order's lines: as they were written, or by item code.
    enum class LineOrder { Written, ByItemCode };
    // The stored order of that number (trimmed) with its lines; none when no
    // order has it.
    Loaded<std::optional<PurchaseOrder>> order(const QString &orderNo,
                                               LineOrder lineOrder = LineOrder::Written);
    // The stored lines of an order with their totals (an unknown number has
    // none).
    Loaded<PurchaseOrderLines> lines(const QString &orderNo,
                                     LineOrder lineOrder = LineOrder::Written);
    // The cells of an order grid's rows: the serial number from 1, category,
    // item code, description, quantity, unit, rate and amount.
    static QList<QStringList> gridCells(const QList<PurchaseOrderLine> &lines);
    static QList<QStringList> gridCells(const PurchaseOrderLines &lines)
    {
        return gridCells(lines.lines);
    }
    // The two totals' cells: the quantity and the amount.
    static QStringList totalCells(const PurchaseOrderLines &lines);

    // The checks of "&Delete" and "P&rint" (supplier, then order number);
    // those of "&Add" go on with the item and the quantity.
    std::optional<ActionResult> orderRefusal(const PurchaseOrderEntry &entry) const;
    std::optional<ActionResult> lineRefusal(const PurchaseOrderEntry &entry) const;

    // Whether the order is stored under another day than the entry's, so
    // the user is asked "PO Already Exist! Want To Update It...".
    Loaded<bool> storedOnAnotherDay(const PurchaseOrderEntry &entry);
    // "&Add": stores a new order with the grid's lines, or takes the entry's
    // date and supplier into a stored header with `updateHeader` when its
    // date is another day; then writes the editor's line over the order's
    // line of that item. One transaction.
    ActionResult add(const PurchaseOrderEntry &entry, const QList<PurchaseOrderLine> &shown,
                     bool updateHeader);
    // "&Delete": stores a new order with the grid's lines, then deletes the
    // order's line of the editor's item (none for an item it does not hold).
    ActionResult removeLine(const PurchaseOrderEntry &entry, const QList<PurchaseOrderLine> &shown);
    // "P&rint": stores a new order with the grid's lines; a stored order is
    // left as it is.
    ActionResult storeForPrint(const PurchaseOrderEntry &entry,
                               const QList<PurchaseOrderLine> &shown);

private:
    OrderBook book() const;
    Loaded<bool> isStored(const QString &orderNo);

    Database &m_db;
    OrderPolicy m_policy;
};
