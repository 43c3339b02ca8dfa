#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "trade/OrderBook.h"
#include "trade/SaleOrderLines.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The sale order window's boxes as the user left them. Texts are kept as
// shown and every statement takes them trimmed of blanks; the figures are
// numbers, none for an empty box and NaN for a text that is no number, which
// "&Add" refuses with the box's message.
struct SaleOrderEntry
{
    QString orderNo; // shown untrimmed: a blank prefix shows as a leading blank
    QDate date;
    QString customer;
    QString subLocation;

    // The line editor.
    QString category;
    QString itemCode;
    QString description; // empty while no valid item is chosen
    QString unit;
    std::optional<double> rate;
    std::optional<double> quantity;
    std::optional<double> discount; // percent
    // Worked out; none once "&Add" has emptied the line.
    std::optional<double> totalDiscount;
    std::optional<double> total;
    // The fields the policy adds to a line (OrderPolicy::carried).
    NamedFields carried;

    // Empties what "&Add" empties after a line is written.
    void clearLine();
};

// The SO row of an order.
struct SaleOrderHeader
{
    QString orderNo;
    QDate date;
    QString customer;
    QString subLocation;
};

// The sale orders: one SO header and its SODetails lines per order, kept
// through the one OrderBook under OrderPolicy::sale(). Each "&Add" writes
// the line (and the header of a new order) at once; there is no separate
// save.
class SaleOrderStore
{
public:
    // Another policy is the sale order with more fields on its lines.
    explicit SaleOrderStore(Database &db, OrderPolicy policy = OrderPolicy::sale())
        : m_db(db), m_policy(std::move(policy))
    {
    }

    // What the order window keeps and shows of a sale order.
    using Entry = SaleOrderEntry;
    using Lines = SaleOrderLines;
    static OrderPolicy policy() { return OrderPolicy::sale(); }

    // "&New Order": in mode "AUTO" (exactly that text) the prefix followed by
    // the lowest number from the start + 1 that no order holds, each
    // candidate compared trimmed; in any other mode an empty number, which
    // the user types. `automatic` says the number was given.
    struct NewNumber
    {
        QString number; // untrimmed
        bool automatic = false;
    };
    Loaded<NewNumber> newOrderNumber();

    // The stored order numbers, in the order they were written: the order
    // box's list, read a page at a time, and the same read whole.
    PagedQuery orderNumbersQuery() const;
    Loaded<QStringList> orderNumbers();
    // The header of an order (number trimmed); none when no order has it.
    Loaded<std::optional<SaleOrderHeader>> header(const QString &orderNo);
    // The order's lines in the order they were written, with the totals.
    Loaded<SaleOrderLines> lines(const QString &orderNo);
    // The cells of the grid's rows: the serial number from 1, category,
    // item code, description, unit, quantity, rate, discount, discount
    // amount and amount; and of its three totals.
    static QList<QStringList> gridCells(const SaleOrderLines &lines);
    static QStringList totalCells(const SaleOrderLines &lines);

    // The lists the window offers.
    Loaded<QStringList> customers();    // parties, cash and bank accounts, by name
    Loaded<QStringList> subLocations(); // the godowns that are not the sale point
    Loaded<QStringList> categories();   // the item categories
    Loaded<QStringList> itemCodes(const QString &category);
    Loaded<QStringList> units();

    // The item of the line editor's category and code, looked up: its
    // description, its own unit, its rate in that unit and its discount;
    // then the last rate and discount the customer was billed for the item,
    // when there is one. An unknown item empties the description, rate,
    // discount and unit. The line amounts follow.
    Done lookItem(SaleOrderEntry &entry);
    // The rate of the chosen unit (the unit rate rule, two decimals); an
    // unknown item empties the rate. The line amounts follow.
    Done unitChanged(SaleOrderEntry &entry);
    // The discount amount and the amount from the quantity, rate and
    // discount as typed (AmountRules::saleOrderLine; none and no number
    // count as 0), shown with all their decimals.
    static void computeAmounts(SaleOrderEntry &entry);
    // A line picked from the grid into the editor: the item looked up, then
    // the line's own unit, quantity, rate and discount put back, so "&Add"
    // writes it again as stored.
    Done pick(SaleOrderEntry &entry, const SaleOrderLine &line);

    // The checks of "&Add", in order; none when the line may be written.
    std::optional<ActionResult> lineRefusal(const SaleOrderEntry &entry) const;
    // The checks of "&Delete" (customer, then order number).
    std::optional<ActionResult> orderRefusal(const SaleOrderEntry &entry) const;

    // Whether the order is stored under another date than the entry's, so
    // the user is asked "Sale Order Already Exist! Want To Update It...".
    Loaded<bool> storedOnAnotherDay(const SaleOrderEntry &entry);
    // Writes the line, replacing the order's line of the same category and
    // item code, and the header of a new order, in one transaction. A
    // stored header takes the entry's date and customer only with
    // `updateHeader` and only when its date is another day; its
    // sub-location is never rewritten.
    ActionResult add(const SaleOrderEntry &entry, bool updateHeader);
    // Removes the order's line of the editor's category and item code (none
    // for empty texts). The header stays, also when no line is left.
    ActionResult removeLine(const SaleOrderEntry &entry);

private:
    OrderBook book() const;

    Database &m_db;
    OrderPolicy m_policy;
};
