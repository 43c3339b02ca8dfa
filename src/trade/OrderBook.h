#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/NamedFields.h"
#include "core/NumberRanges.h"
#include "core/PagedQuery.h"
#include "trade/OrderPolicy.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// An order's header as stored and written: its number, date and party, then
// the values of the policy's header extras.
struct OrderHeaderRow
{
    QString orderNo = {};
    QDate date = {};
    QString party = {};
    QVariantList extras = {};
};

// An order line as written: then the values of the policy's line extras,
// and the fields it carries (a text taken trimmed, a figure none as NULL).
struct OrderLineRow
{
    QString category = {};
    QString itemCode = {};
    double quantity = 0;
    double rate = 0;
    QString unit = {};
    QVariantList extras = {};
    NamedFields carried = {};
};

// The boxes of a line as typed, as every order's "&Add" checks them: the
// figures none for an empty box, NaN for a text that is no number.
struct OrderLineTyped
{
    QString party = {};
    QString orderNo = {};
    QString category = {};
    QString description = {}; // empty while no valid item is chosen
    std::optional<double> quantity = {};
    std::optional<double> rate = {};
    NamedFields carried = {};
};

// The one store of orders: a header row and its lines per order, in the
// tables its OrderPolicy names. Every order store (SaleOrderStore,
// PurchaseOrders) reads and writes through it and adds only what its kind
// works out: the line's figures, the item look-up, the suggestions. Texts
// reach it trimmed by the caller where the caller says so; numbers are
// always taken trimmed.
class OrderBook
{
public:
    OrderBook(Database &db, OrderPolicy policy) : m_db(db), m_policy(std::move(policy)) {}

    // "&New Order" in mode "AUTO" (exactly that text): the prefix followed
    // by the lowest number from the start + 1 that no order holds, each
    // candidate compared trimmed. None in any other mode.
    Loaded<std::optional<QString>> autoNumber();
    Loaded<bool> isStored(const QString &orderNo);
    // The orders in which a list offers the stored numbers.
    enum class NumberOrder {
        Written,      // as the orders were written
        NumberDown,   // the greatest number (as text) first
        DateDown,     // the latest order date first, the undated last
    };
    // The stored numbers in that order, for a box that lists them a page at
    // a time (PagedCombo): its first column the number, an order without one
    // left out. A page reads on after the last row read by its number and
    // rowid, as written or by number; by date, by position.
    PagedQuery numbersQuery(NumberOrder order) const;
    // The same read whole.
    Loaded<QStringList> numbers(NumberOrder order);
    // The header of an order; none when no order has the number.
    Loaded<std::optional<OrderHeaderRow>> header(const QString &orderNo);
    // Whether the order is stored under another day than `date`.
    Loaded<bool> storedOnAnotherDay(const QString &orderNo, const QDate &date);
    // The order's lines in the fixed order `orderBy` ("p.rowid", ...):
    // Category, ItemCode, the item's Description, Unit, Quantity, Rate,
    // the line extras, then the carried fields (`carriedOf`).
    Loaded<Rows> lines(const QString &orderNo, const QString &orderBy);
    // The fields a line of `lines` carries, by column.
    NamedFields carriedOf(const Row &line) const;

    Loaded<QStringList> categories();
    // The codes of a category's items (only those in use, as the policy
    // says).
    Loaded<QStringList> itemCodes(const QString &category);

    // A stored line into a line editor, so that the editor's "&Add" writes
    // it again as it was: the line's category and code, the item looked up
    // as the editor looks it up (`lookUp`), then `keep` puts the line's own
    // figures back over what the look-up proposed, and `workOut` works the
    // amounts out from them. The order windows' pick from their grid and the
    // purchase bill's move of an order line both take a line so.
    template<typename Entry, typename Line, typename LookUp, typename Keep, typename WorkOut>
    static Done takeLine(Entry &entry, const Line &line, LookUp lookUp, Keep keep,
                         WorkOut workOut)
    {
        entry.category = line.category;
        entry.itemCode = line.itemCode;
        const Done looked = lookUp(entry);
        if (!looked.ok())
            return looked;
        keep();
        return workOut(entry);
    }

    // A grid line back into its own store's line editor (`takeLine` through
    // the store's look-up and amounts), with the fields the line carries.
    template<typename Store, typename Entry, typename Line, typename Keep>
    static Done pickInto(Store &store, Entry &entry, const Line &line, Keep keep)
    {
        return takeLine(
            entry, line, [&store](Entry &taken) { return store.lookItem(taken); },
            [&] {
                entry.carried = line.carried;
                keep();
            },
            [](Entry &taken) {
                Store::computeAmounts(taken);
                return Done();
            });
    }

    // The checks of every write of an order of that kind: the party, then
    // the number.
    static std::optional<ActionResult> orderRefusal(const OrderPolicy &policy,
                                                    const QString &party, const QString &orderNo);

    // The checks of "&Add", in order: the order's, the category (where the
    // policy checks it), the item, the quantity, the rate's range, `more`,
    // then each carried figure's range ("Please enter a valid " and its
    // box's caption; an empty box holds).
    static std::optional<ActionResult> lineRefusal(const OrderPolicy &policy,
                                                   const OrderLineTyped &line,
                                                   const std::optional<NumberRanges::Box> &more);

    // "&Add" in one transaction: a new order is stored with `withNew` (the
    // lines the grid proposed); a stored one takes the header's date and
    // party with `updateHeader` when its date is another day. Then the line
    // replaces the order's line of the same category and item code.
    ActionResult add(const OrderHeaderRow &header, const QList<OrderLineRow> &withNew,
                     const OrderLineRow &line, bool updateHeader);
    // "&Delete": the order's line of that category and item code goes; a
    // new order is first stored with `storeIfNew` when given.
    ActionResult removeLine(const OrderHeaderRow &header,
                            const std::optional<QList<OrderLineRow>> &storeIfNew,
                            const QString &category, const QString &itemCode);
    // Stores a new order with its lines; a stored one is left as it is.
    ActionResult storeIfNew(const OrderHeaderRow &header, const QList<OrderLineRow> &lines,
                            const QString &failure);

private:
    std::optional<QDate> storedDate(Save &save, const QString &orderNo);
    bool insertHeader(Save &save, const OrderHeaderRow &header, const QList<OrderLineRow> &lines);
    bool insertLine(Save &save, const QString &orderNo, const OrderLineRow &line);
    bool deleteLine(Save &save, const QString &orderNo, const QString &category,
                    const QString &itemCode);

    Database &m_db;
    const OrderPolicy m_policy;
};
