/*
 * Connects the order window's entry with the order book, the item and unit masters and the account
 * lists. Choosing an item or a unit fills the entry in place and ends in computeAmounts(), which
 * derives the discount amount and the total. Adding a line first checks it, then works the amounts
 * out again on the quantity to be stored and hands the row to OrderBook. Read failures are
 * returned to the caller and not shown here.
 */
#include "wholesale/SaleOrderStore.h"

#include "core/AccountGroups.h"
#include "core/AmountRules.h"
#include "core/Dates.h"
#include "core/NumberSeries.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "masters/ItemStore.h"
#include "masters/UnitChange.h"
#include "masters/ItemTerms.h"
#include "masters/UnitRateLookup.h"
#include "trade/ListedLines.h"

namespace {

const QString kItemNotRead = QStringLiteral("The item could not be read.");

} // namespace

// The order number, date, customer, sub-location and category stay, so the next line can be
// entered in the same order and category. The carried fields must go too, because add() would
// otherwise write them with the next line.
void SaleOrderEntry::clearLine()
{
    itemCode.clear();
    description.clear();
    quantity.reset();
    rate.reset();
    unit.clear();
    discount.reset();
    totalDiscount.reset();
    total.reset();
    carried.clear();
}

// Built anew for each call from the database and the policy, so the store holds no order state
// between calls.
OrderBook SaleOrderStore::book() const
{
    return OrderBook(m_db, m_policy);
}

Loaded<SaleOrderStore::NewNumber> SaleOrderStore::newOrderNumber()
{
    const Loaded<std::optional<QString>> number = book().autoNumber();
    if (!number.ok())
        return number.failure<NewNumber>();
    // The automatic flag makes the order window lock its number list. Without an automatic number
    // a default NewNumber is returned, which is a success and not a failure.
    return number->has_value() ? NewNumber{**number, true} : NewNumber{};
}

PagedQuery SaleOrderStore::orderNumbersQuery() const
{
    return book().numbersQuery(OrderBook::NumberOrder::Written);
}

Loaded<QStringList> SaleOrderStore::orderNumbers()
{
    return book().numbers(OrderBook::NumberOrder::Written);
}

Loaded<std::optional<SaleOrderHeader>> SaleOrderStore::header(const QString &orderNo)
{
    const Loaded<std::optional<OrderHeaderRow>> stored = book().header(orderNo);
    if (!stored.ok())
        return stored.failure<std::optional<SaleOrderHeader>>();
    if (!stored->has_value())
        return std::optional<SaleOrderHeader>();
    // The sub-location is the first extra field of the header, the position add() writes it to.
    // value(0) gives an empty text when there are no extras, where at(0) would be out of range.
    const OrderHeaderRow &row = **stored;
    return std::optional<SaleOrderHeader>(
        SaleOrderHeader{row.orderNo, row.date, row.party, row.extras.value(0).toString()});
}

Loaded<SaleOrderLines> SaleOrderStore::lines(const QString &orderNo)
{
    OrderBook orders = book();
    return SaleOrderLines::read(orders, orderNo, AmountRules::Rounding::None);
}

QList<QStringList> SaleOrderStore::gridCells(const SaleOrderLines &lines)
{
    // Gives four texts and then five figures, the same order as the columns of the full print
    // after its serial number.
    return numberedRows(lines.lines, [](const SaleOrderLine &line) {
        return QStringList{line.category, line.itemCode, line.description, line.unit}
               + figureCells({line.quantity, line.rate, line.discount, line.totalDiscount,
                              line.amount});
    });
}

QStringList SaleOrderStore::totalCells(const SaleOrderLines &lines)
{
    return {Numbers::numberText(lines.totalQuantity), Numbers::numberText(lines.totalDiscount),
            Numbers::numberText(lines.grandTotal)};
}

Loaded<QStringList> SaleOrderStore::customers()
{
    return AccountGroups::accountNames(m_db, AccountGroups::partiesCashAndBank());
}

Loaded<QStringList> SaleOrderStore::subLocations()
{
    // The rowid order follows the table and not the alphabet. A location whose salepoint is null
    // does not match 'No' and is left out.
    return m_db.readColumn(
        QStringLiteral("The godowns could not be read."),
        QStringLiteral("SELECT Location FROM Location WHERE salepoint = 'No' ORDER BY rowid"));
}

Loaded<QStringList> SaleOrderStore::categories()
{
    return book().categories();
}

Loaded<QStringList> SaleOrderStore::itemCodes(const QString &category)
{
    return book().itemCodes(category);
}

Loaded<QStringList> SaleOrderStore::units()
{
    return m_db.readColumn(QStringLiteral("The units could not be read."),
                           QStringLiteral("SELECT unit FROM UnitMaster ORDER BY unit"));
}

// Fills the line from three sources, each over the one before: the item's own terms, the rate of
// its unit, then the customer's last price. The typed quantity is left alone.
Done SaleOrderStore::lookItem(SaleOrderEntry &entry)
{
    const ItemTermsLookup terms(m_db);
    const Loaded<std::optional<ItemTerms>> item = terms.find(entry.category, entry.itemCode);
    if (!item.ok())
        return item.failure<void>();
    // An item not found is no error: what the previous item filled in is emptied, so its rate or
    // unit cannot stay beside the new code.
    if (!item->has_value()) {
        entry.description.clear();
        entry.rate.reset();
        entry.discount.reset();
        entry.unit.clear();
        computeAmounts(entry);
        return {};
    }
    const ItemTerms &found = **item;
    entry.description = found.description;
    entry.rate = found.rate;
    entry.discount = found.discount;
    // Must be set before unitChanged(), which looks the rate up by the unit in the entry and
    // replaces the rate set above.
    entry.unit = found.unit;
    // The item's own unit may have a pair of its own in the unit master.
    const Done rated = unitChanged(entry);
    if (!rated.ok())
        return rated;

    const Loaded<std::optional<PartyPrice>> last =
        terms.lastPrice(kItemNotRead, entry.customer, entry.category, entry.itemCode);
    if (!last.ok())
        return last.failure<void>();
    // Comes last so that it wins: with a unit rate of 50 and a discount of 5, a last price of 45
    // with 2 leaves 45 and 2. Without a last price the 50 and 5 stay.
    if (const std::optional<PartyPrice> &price = *last) {
        entry.rate = price->rate;
        entry.discount = price->discount;
    }
    // unitChanged() worked the amounts out before the last price was applied, so they are worked
    // out again.
    computeAmounts(entry);
    return {};
}

// A failed lookup returns before anything is written, so the entry stays as it was. On success the
// rate is replaced, even one typed by hand.
Done SaleOrderStore::unitChanged(SaleOrderEntry &entry)
{
    const Loaded<UnitRateData> data =
        UnitRateLookup(m_db).find(entry.category, entry.itemCode, entry.unit);
    if (!data.ok())
        return data.failure<void>();
    // An unknown item empties the rate.
    entry.rate = unitRate(*data, RateText::TwoDecimals);
    computeAmounts(entry);
    return {};
}

void SaleOrderStore::computeAmounts(SaleOrderEntry &entry)
{
    // Both follow every change of the quantity, the rate and the discount,
    // so the discount amount stored with the line is never a stale one.
    using NumberRanges::counted;
    // Reads the quantity, rate and percentage and writes only the two derived fields, so calling
    // it again changes nothing.
    const AmountRules::Figures figures =
        AmountRules::saleOrderLine({.quantity = counted(entry.quantity),
                                    .rate = counted(entry.rate),
                                    .discountPercent = counted(entry.discount)});
    entry.totalDiscount = figures.discount;
    entry.total = figures.total;
}

Done SaleOrderStore::pick(SaleOrderEntry &entry, const SaleOrderLine &line)
{
    return OrderBook::pickInto(*this, entry, line, [&] {
        // The line keeps the unit it was stored with; its rate is a rate of
        // that unit.
        entry.unit = line.unit;
        // Only the inputs are copied from the stored line; the discount amount and the total are
        // not, being figures computeAmounts() derives.
        entry.quantity = line.quantity;
        entry.rate = line.rate;
        entry.discount = line.discount;
    });
}

std::optional<ActionResult> SaleOrderStore::orderRefusal(const SaleOrderEntry &entry) const
{
    return OrderBook::orderRefusal(m_policy, entry.customer, entry.orderNo);
}

// An empty result means the line may be added. The discount is checked as an optional percentage,
// so leaving it empty is allowed, and its refusal is tied to the box TxtDiscount.
std::optional<ActionResult> SaleOrderStore::lineRefusal(const SaleOrderEntry &entry) const
{
    return OrderBook::lineRefusal(
        m_policy,
        {entry.customer, entry.orderNo, entry.category, entry.description, entry.quantity,
         entry.rate, entry.carried},
        NumberRanges::Box{entry.discount, NumberRanges::Kind::Percentage,
                          NumberRanges::validMessage(QStringLiteral("Discount")),
                          QStringLiteral("TxtDiscount"), NumberRanges::Presence::Optional});
}

Loaded<bool> SaleOrderStore::storedOnAnotherDay(const SaleOrderEntry &entry)
{
    return book().storedOnAnotherDay(entry.orderNo, entry.date);
}

// A refused line returns before anything is written. The work is done on a copy, so the caller's
// entry keeps the quantity as typed.
ActionResult SaleOrderStore::add(const SaleOrderEntry &entry, bool updateHeader)
{
    if (std::optional<ActionResult> refused = lineRefusal(entry))
        return *refused;
    // The discount stored with the line is worked out on the quantity it
    // stores, so the line's amount read back agrees with it.
    SaleOrderEntry line = entry;
    const double quantity = Numbers::typedQuantity(NumberRanges::counted(entry.quantity));
    line.quantity = quantity;
    computeAmounts(line);
    // The extras go by position: the sub-location is the header's first, which header() reads
    // back, and the line has the percentage before the discount amount. Texts come trimmed from
    // the entry, figures from the recomputed copy.
    return book().add(
        {entry.orderNo, entry.date, entry.customer, {trimBlanks(entry.subLocation)}}, {},
        {trimBlanks(entry.category), trimBlanks(entry.itemCode), quantity,
         NumberRanges::counted(line.rate), trimBlanks(line.unit),
         {NumberRanges::counted(line.discount), NumberRanges::counted(line.totalDiscount)},
         entry.carried},
        updateHeader);
}

ActionResult SaleOrderStore::removeLine(const SaleOrderEntry &entry)
{
    // Only the order is checked, not the line: a quantity or rate that add() would refuse does not
    // stand in the way of deleting.
    if (std::optional<ActionResult> refused = orderRefusal(entry))
        return *refused;
    // The line is named by order number, category and item code; the other header fields are
    // passed empty.
    return book().removeLine({entry.orderNo, {}, {}, {}}, std::nullopt, entry.category, entry.itemCode);
}
