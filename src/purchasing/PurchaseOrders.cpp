/*
 * Works out what the order window and the bill's order frame show, and passes their changes on to
 * be stored. Suggested lines and stored lines both come through linesOf(), which computes amounts
 * and totals the same way for each. Stored orders are read and written through an OrderBook that
 * book() makes for each call from the database and the policy. The writing methods check the entry
 * first and return the refusal before anything is stored, and a failed read is passed up to the
 * caller.
 */
#include "purchasing/PurchaseOrders.h"

#include "core/AccountGroups.h"
#include "core/AmountRules.h"
#include "core/Database.h"
#include "core/Dates.h"
#include "core/NumberSeries.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "masters/ItemStore.h"
#include "masters/ItemTerms.h"
#include "trade/ListedLines.h"

#include <algorithm>
#include <vector>

namespace {

// Compared after trimming but with case kept, so " ALL " matches and "all" does not.
const QString kAll = QStringLiteral("ALL");

// Used for the grid's lines and for the editor's total alike, so a line shows the same amount in
// both places: 3 at 12.50 gives 37.50.
double lineAmount(double quantity, double rate)
{
    return AmountRules::purchaseOrderLine({.quantity = quantity, .rate = rate}).total;
}

// The grid's rows read back from a query of category, code, description,
// unit, quantity and rate, with the two totals.
PurchaseOrderLines linesOf(const Rows &rows)
{
    PurchaseOrderLines read;
    read.lines.reserve(rows.size());
    double quantity = 0;
    std::vector<double> amounts;
    amounts.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const Row row = rows.at(r);
        // The query gives the unit before the quantity, while the struct holds the quantity first,
        // hence column 4 ahead of column 3.
        PurchaseOrderLine line{row.text(0), row.text(1), row.text(2), row.number(4),
                               row.text(3), row.number(5)};
        line.amount = lineAmount(line.quantity, line.rate);
        // Added up whatever the units: 10 boxes and 5 strips make 15.
        quantity += line.quantity;
        amounts.push_back(line.amount);
        read.lines << line;
    }
    read.totalQuantity = quantity;
    read.grandTotal = AmountRules::billAmount(amounts);
    return read;
}

// A new order's lines: every line the grid shows, in grid order, as shown.
QList<OrderLineRow> shownRows(const QList<PurchaseOrderLine> &shown)
{
    // The amount is left out, as linesOf() works it out again from quantity and rate whenever the
    // lines are read.
    QList<OrderLineRow> rows;
    rows.reserve(shown.size());
    for (const PurchaseOrderLine &line : shown)
        rows << OrderLineRow{line.category, line.itemCode, Numbers::typedQuantity(line.quantity),
                             line.rate, line.unit, {}, line.carried};
    return rows;
}

OrderHeaderRow headerOf(const PurchaseOrderEntry &entry)
{
    return {entry.orderNo, entry.date, entry.supplier, {}};
}

// The columns stand in the order linesOf() reads them, with the reorder level as the quantity: an
// item with level 50 and stock 49 is proposed at 50, not 1. Stock equal to the level is not
// listed. The text ends inside its WHERE clause so that suggestions() can append a further
// condition.
const QString kSuggestions = QStringLiteral(
    "SELECT i.Category, i.ItemCode, i.Description, i.ItemUnit, i.ReorderLevel, i.PurchaseRate"
    " FROM ItemInfo i WHERE i.ReorderLevel > i.Quantity AND i.PastItem = 0");

} // namespace

// The category stays, as do the order's number, date and supplier, ready for the next item of the
// same order.
void PurchaseOrderEntry::clearLine()
{
    itemCode.clear();
    detail.clear();
    quantity.reset();
    rate.reset();
    unit.clear();
    carried.clear();
    // Comes last, since the total is worked out from the quantity and rate just reset.
    PurchaseOrders::computeAmount(*this);
}

Loaded<QString> PurchaseOrders::proposedNumber()
{
    // Read as numbers, not as text: with orders 9 and 10 the text order
    // would find 9 and propose 10, a number in use. The greatest is the last
    // entry of the orders' index by that number (ixPONumberValue), where a
    // MAX() would read every order; an order whose number reads as none
    // sorts first.
    const Scalar greatest = m_db.scalar(
        QStringLiteral("SELECT CAST(PONo AS INTEGER) FROM PO"
                       " ORDER BY CAST(PONo AS INTEGER) DESC LIMIT 1"));
    if (!greatest.ok())
        return Loaded<QString>::failed(QStringLiteral("The new order could not be numbered."),
                                       greatest.error());
    // A greatest number of 41 proposes 42. The cast reads leading digits, so "12A" counts as 12
    // and a text without any as 0; the floor of 0 keeps a negative number from proposing less than
    // 1.
    return QString::number(std::max<qint64>(greatest.toLongLong(), 0) + 1);
}

OrderBook PurchaseOrders::book() const
{
    return OrderBook(m_db, m_policy);
}

Loaded<QString> PurchaseOrders::newOrderNumber()
{
    const Loaded<std::optional<QString>> number = book().autoNumber();
    if (!number.ok())
        return number.failure<QString>();
    // No automatic number is not a failure: it becomes an empty text, while a failed read has
    // already returned above.
    return number->value_or(QString());
}

Loaded<bool> PurchaseOrders::isStored(const QString &orderNo)
{
    return book().isStored(orderNo);
}

// The paged list here and the whole list of orderNumbers() must name the same NumberOrder, or the
// two would list the orders differently; the same holds for the pair by date.
PagedQuery PurchaseOrders::orderNumbersQuery() const
{
    return book().numbersQuery(OrderBook::NumberOrder::NumberDown);
}

PagedQuery PurchaseOrders::orderNumbersByDateQuery() const
{
    return book().numbersQuery(OrderBook::NumberOrder::DateDown);
}

Loaded<QStringList> PurchaseOrders::orderNumbers()
{
    return book().numbers(OrderBook::NumberOrder::NumberDown);
}

Loaded<QStringList> PurchaseOrders::orderNumbersByDate()
{
    return book().numbers(OrderBook::NumberOrder::DateDown);
}

Loaded<QStringList> PurchaseOrders::suppliers()
{
    return AccountGroups::accountNames(m_db, AccountGroups::suppliers());
}

Loaded<QStringList> PurchaseOrders::newOrderSuppliers()
{
    return AccountGroups::accountNames(m_db, AccountGroups::newOrderSuppliers());
}

Loaded<QStringList> PurchaseOrders::categories()
{
    return book().categories();
}

Loaded<QStringList> PurchaseOrders::itemCodes(const QString &category)
{
    return book().itemCodes(category);
}

// A failed read leaves the entry untouched. A found item overwrites the rate and unit, including
// ones the user typed.
Done PurchaseOrders::lookItem(PurchaseOrderEntry &entry)
{
    const Loaded<std::optional<ItemTerms>> item =
        ItemTermsLookup(m_db).find(entry.category, entry.itemCode);
    if (!item.ok())
        return item.failure<void>();
    // The emptied detail line marks that there is no item, and lineRefusal() hands that text to
    // the checks. Rate, unit and total keep their earlier values.
    if (!item->has_value()) {
        entry.detail.clear();
        return {};
    }
    const ItemTerms &found = **item;
    entry.detail = found.description + QStringLiteral(" Minimum Req.:-> ")
                   + Numbers::numberText(found.reorderLevel) + QStringLiteral(" Quantity:-> ")
                   + Numbers::stockText(found.stock);
    // An item without a purchase rate gets 0 rather than an empty box. The rate has to be set
    // before the amount is computed from it.
    entry.rate = found.purchaseRate.value_or(0);
    entry.unit = found.unit;
    computeAmount(entry);
    return {};
}

void PurchaseOrders::computeAmount(PurchaseOrderEntry &entry)
{
    entry.total =
        lineAmount(NumberRanges::counted(entry.quantity), NumberRanges::counted(entry.rate));
}

Done PurchaseOrders::pick(PurchaseOrderEntry &entry, const PurchaseOrderLine &line)
{
    // The unit stays the item's.
    return OrderBook::pickInto(*this, entry, line, [&] {
        // The lookup puts the item's present purchase rate into the entry, and the line's own
        // figures replace it: a line ordered at 10 is picked at 10 even if the item now costs 12.
        entry.quantity = line.quantity;
        entry.rate = line.rate;
    });
}

Loaded<PurchaseOrderLines> PurchaseOrders::suggestions(const std::optional<QString> &supplier)
{
    QString sql = kSuggestions;
    QVariantList values;
    // No supplier means no condition, but a blank one still adds it and then matches only links
    // whose supplier is empty. EXISTS lists an item once even when several links name it, which a
    // join would repeat.
    if (supplier) {
        // The link's category is not compared: an item supplied under
        // another category is the same goods.
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM ItemSupplier s"
                              " WHERE s.itemcode = i.ItemCode AND s.supplier = ?)");
        values << trimBlanks(*supplier);
    }
    // The ordering is appended after the optional condition, because SQL takes no AND behind an
    // ORDER BY. Sorting by rowid keeps the list in a steady order.
    const Loaded<Rows> rows =
        m_db.read(QStringLiteral("The items below their reorder level could not be read."),
                  sql + QStringLiteral(" ORDER BY i.rowid"), values);
    if (!rows.ok())
        return rows.failure<PurchaseOrderLines>();
    return linesOf(*rows);
}

// The caller has three answers to tell apart: a failure, no value (leave the grid alone) and a
// value with no lines (empty the grid).
Loaded<std::optional<PurchaseOrderLines>>
PurchaseOrders::showItemsLeft(const PurchaseOrderEntry &entry)
{
    using Result = std::optional<PurchaseOrderLines>;
    // Tested before the database is asked, so any other text gives the empty grid even when the
    // number belongs to a stored order.
    if (trimBlanks(entry.showItems) != kAll)
        return Result(PurchaseOrderLines{});
    const Loaded<bool> stored = isStored(entry.orderNo);
    if (!stored.ok())
        return stored.failure<Result>();
    if (*stored)
        return Result();
    Loaded<PurchaseOrderLines> all = suggestions();
    if (!all.ok())
        return all.failure<Result>();
    return Result(std::move(*all));
}

Loaded<std::optional<PurchaseOrderLines>>
PurchaseOrders::supplierLeft(const PurchaseOrderEntry &entry)
{
    using Result = std::optional<PurchaseOrderLines>;
    // The list of all items is not narrowed by supplier, so the grid keeps what it has.
    if (trimBlanks(entry.showItems) == kAll)
        return Result();
    const Loaded<bool> stored = isStored(entry.orderNo);
    if (!stored.ok())
        return stored.failure<Result>();
    if (*stored)
        return Result();
    // The supplier is passed even when blank, so the condition in suggestions() applies here in
    // every case.
    Loaded<PurchaseOrderLines> supplied = suggestions(entry.supplier);
    if (!supplied.ok())
        return supplied.failure<Result>();
    return Result(std::move(*supplied));
}

Loaded<PurchaseOrderLines> PurchaseOrders::lines(const QString &orderNo, LineOrder lineOrder)
{
    // One OrderBook serves both the query and carriedOf(), which reads the policy's fields back
    // from that query's rows.
    OrderBook orders = book();
    // The sort column becomes part of the statement, so it is chosen from fixed texts; the p
    // prefix must match the alias in the OrderBook's query. The rowid stands for the order of
    // writing.
    const Loaded<Rows> rows = orders.lines(
        orderNo, lineOrder == LineOrder::ByItemCode ? QStringLiteral("p.ItemCode")
                                                    : QStringLiteral("p.rowid"));
    if (!rows.ok())
        return rows.failure<PurchaseOrderLines>();
    PurchaseOrderLines stored = linesOf(*rows);
    // linesOf() makes exactly one line per row in the same order, so index r means the same line
    // in both. The carried fields are filled in here because the suggestions, which share
    // linesOf(), have none.
    for (int r = 0; r < rows->size(); ++r)
        stored.lines[r].carried = orders.carriedOf(rows->at(r));
    return stored;
}

QList<QStringList> PurchaseOrders::gridCells(const QList<PurchaseOrderLine> &lines)
{
    // numberedRows() puts the serial number in front of these seven cells, which makes the eight
    // columns of the grid; their order must follow the grid's captions.
    return numberedRows(lines, [](const PurchaseOrderLine &line) {
        return QStringList{line.category, line.itemCode, line.description}
               + figureCells({line.quantity}) + QStringList{line.unit}
               + figureCells({line.rate, line.amount});
    });
}

QStringList PurchaseOrders::totalCells(const PurchaseOrderLines &lines)
{
    return {Numbers::numberText(lines.totalQuantity), Numbers::numberText(lines.grandTotal)};
}

Loaded<std::optional<PurchaseOrder>> PurchaseOrders::order(const QString &orderNo,
                                                            LineOrder lineOrder)
{
    using Result = std::optional<PurchaseOrder>;
    // The header decides whether the order exists. Without one the lines are not read, as an order
    // with no lines left is still an order.
    const Loaded<std::optional<OrderHeaderRow>> header = book().header(orderNo);
    if (!header.ok())
        return header.failure<Result>();
    if (!header->has_value())
        return Result();
    Loaded<PurchaseOrderLines> stored = lines(orderNo, lineOrder);
    if (!stored.ok())
        return stored.failure<Result>();
    const OrderHeaderRow &row = **header;
    // The number comes from the stored header, not from the text the caller passed in.
    return Result(PurchaseOrder{row.orderNo, row.date, row.party, std::move(*stored)});
}

std::optional<ActionResult> PurchaseOrders::orderRefusal(const PurchaseOrderEntry &entry) const
{
    return OrderBook::orderRefusal(m_policy, entry.supplier, entry.orderNo);
}

// The checks get the detail line and not the item code, so lookItem() must have run for the
// current code: a detail left from an earlier item would speak for the wrong one.
std::optional<ActionResult> PurchaseOrders::lineRefusal(const PurchaseOrderEntry &entry) const
{
    return OrderBook::lineRefusal(m_policy,
                                  {entry.supplier, entry.orderNo, entry.category, entry.detail,
                                   entry.quantity, entry.rate, entry.carried},
                                  std::nullopt);
}

Loaded<bool> PurchaseOrders::storedOnAnotherDay(const PurchaseOrderEntry &entry)
{
    return book().storedOnAnotherDay(entry.orderNo, entry.date);
}

ActionResult PurchaseOrders::add(const PurchaseOrderEntry &entry,
                                 const QList<PurchaseOrderLine> &shown, bool updateHeader)
{
    // Checked before the OrderBook is called, so a refused line does not store a new order's
    // header either.
    if (std::optional<ActionResult> refused = lineRefusal(entry))
        return *refused;
    // The editor's line goes separately from the lines shown, and its quantity passes through
    // typedQuantity() as theirs do, so both are stored in the same form.
    return book().add(headerOf(entry), shownRows(shown),
                      {trimBlanks(entry.category), trimBlanks(entry.itemCode),
                       Numbers::typedQuantity(NumberRanges::counted(entry.quantity)),
                       NumberRanges::counted(entry.rate), trimBlanks(entry.unit), {},
                       entry.carried},
                      updateHeader);
}

ActionResult PurchaseOrders::removeLine(const PurchaseOrderEntry &entry,
                                        const QList<PurchaseOrderLine> &shown)
{
    // Only the order is checked, so a line can be deleted while the editor's quantity is empty.
    if (std::optional<ActionResult> refused = orderRefusal(entry))
        return *refused;
    return book().removeLine(headerOf(entry), shownRows(shown), entry.category, entry.itemCode);
}

ActionResult PurchaseOrders::storeForPrint(const PurchaseOrderEntry &entry,
                                           const QList<PurchaseOrderLine> &shown)
{
    if (std::optional<ActionResult> refused = orderRefusal(entry))
        return *refused;
    // Only the lines in the grid are handed over; one still being typed in the editor is not part
    // of the stored order.
    return book().storeIfNew(headerOf(entry), shownRows(shown),
                             QStringLiteral("The purchase order could not be saved."));
}
