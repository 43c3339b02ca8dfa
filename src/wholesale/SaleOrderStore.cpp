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
#include "masters/UnitRateLookup.h"

namespace {

const QString kNotNumbered = QStringLiteral("The new order could not be numbered.");
const QString kNotRead = QStringLiteral("The sale order could not be read.");
const QString kNotAdded = QStringLiteral("The order line could not be saved.");
const QString kNotRemoved = QStringLiteral("The order line could not be deleted.");
const QString kItemNotRead = QStringLiteral("The item could not be read.");

} // namespace

void SaleOrderEntry::clearLine()
{
    itemCode.clear();
    description.clear();
    quantity.clear();
    rate.clear();
    unit.clear();
    discount.clear();
    totalDiscount.clear();
    total.clear();
}

Loaded<SaleOrderStore::NewNumber> SaleOrderStore::newOrderNumber()
{
    const Loaded<Rows> settings = m_db.read(
        kNotNumbered, QStringLiteral("SELECT soNoMode, soPrefix, soStartno FROM settings LIMIT 1"));
    if (!settings.ok())
        return settings.failure<NewNumber>();
    const Row row = settings->first();
    if (row.text(0) != QLatin1String("AUTO"))
        return NewNumber{};
    // No start reads 0; the first number is the one after the start.
    const Loaded<QString> number = NumberSeries::firstFree(
        row.text(1), row.value(2).toLongLong() + 1, [this](const QString &text) -> Loaded<bool> {
            const Scalar held = m_db.scalar(
                QStringLiteral("SELECT 1 FROM SO WHERE SONo = ? LIMIT 1"), {text});
            if (!held.ok())
                return Loaded<bool>::failed(kNotNumbered, held.error());
            return held.hasRow();
        });
    if (!number.ok())
        return number.failure<NewNumber>();
    return NewNumber{*number, true};
}

Loaded<QStringList> SaleOrderStore::orderNumbers()
{
    return m_db.readColumn(QStringLiteral("The sale orders could not be read."),
                           QStringLiteral("SELECT SONo FROM SO ORDER BY rowid"));
}

Loaded<std::optional<SaleOrderHeader>> SaleOrderStore::header(const QString &orderNo)
{
    const Loaded<Rows> rows = m_db.read(
        kNotRead, QStringLiteral("SELECT SONo, SDate, CName, Location FROM SO WHERE SONo = ? LIMIT 1"),
        {trimBlanks(orderNo)});
    if (!rows.ok())
        return rows.failure<std::optional<SaleOrderHeader>>();
    if (rows->isEmpty())
        return std::optional<SaleOrderHeader>();
    const Row row = rows->first();
    return std::optional<SaleOrderHeader>(SaleOrderHeader{
        row.text(0), Dates::fromStored(row.text(1)), row.text(2), row.text(3)});
}

Loaded<SaleOrderLines> SaleOrderStore::lines(const QString &orderNo)
{
    const Loaded<Rows> rows = m_db.read(
        QStringLiteral("The order's lines could not be read."),
        QStringLiteral("SELECT p.Category, p.ItemCode,"
                       " (SELECT Description FROM ItemInfo"
                       "   WHERE ItemCode = p.ItemCode AND Category = p.Category),"
                       " p.Unit, p.Quantity, p.Rate, p.Discount, p.TotalDis"
                       " FROM SODetails p WHERE p.SONo = ? ORDER BY p.rowid"),
        {trimBlanks(orderNo)});
    if (!rows.ok())
        return rows.failure<SaleOrderLines>();
    SaleOrderLines order;
    order.lines.reserve(rows->size());
    std::vector<AmountRules::OrderFigures> ordered;
    ordered.reserve(rows->size());
    for (int r = 0; r < rows->size(); ++r) {
        const Row row = rows->at(r);
        const double quantity = row.number(4);
        const double totalDiscount = row.number(7);
        const AmountRules::Figures figures = AmountRules::storedSaleOrderLine(
            quantity, row.number(5), totalDiscount, AmountRules::Rounding::None);
        order.lines.push_back({row.text(0), row.text(1), row.text(2), row.text(3), quantity,
                               row.number(5), row.number(6), totalDiscount, figures.total});
        ordered.push_back({quantity, totalDiscount, figures.total});
    }
    const AmountRules::OrderFigures totals = AmountRules::saleOrderTotals(ordered);
    order.totalQuantity = totals.quantity;
    order.totalDiscount = totals.discount;
    order.grandTotal = totals.amount;
    return order;
}

Loaded<QStringList> SaleOrderStore::customers()
{
    return AccountGroups::accountNames(m_db, AccountGroups::partiesCashAndBank());
}

Loaded<QStringList> SaleOrderStore::subLocations()
{
    return m_db.readColumn(
        QStringLiteral("The godowns could not be read."),
        QStringLiteral("SELECT Location FROM Location WHERE salepoint = 'No' ORDER BY rowid"));
}

Loaded<QStringList> SaleOrderStore::categories()
{
    return ItemStore(m_db).namedCategories();
}

Loaded<QStringList> SaleOrderStore::itemCodes(const QString &category)
{
    return m_db.readColumn(
        QStringLiteral("The item codes could not be read."),
        QStringLiteral("SELECT ItemCode FROM ItemInfo WHERE Category = ? ORDER BY ItemCode"),
        {trimBlanks(category)});
}

Loaded<QStringList> SaleOrderStore::units()
{
    return m_db.readColumn(QStringLiteral("The units could not be read."),
                           QStringLiteral("SELECT unit FROM UnitMaster ORDER BY unit"));
}

Done SaleOrderStore::lookItem(SaleOrderEntry &entry)
{
    const QString category = trimBlanks(entry.category);
    const QString itemCode = trimBlanks(entry.itemCode);
    const Loaded<Rows> item = m_db.read(
        kItemNotRead,
        QStringLiteral("SELECT Description, Rate, Discount, ItemUnit FROM ItemInfo"
                       " WHERE ItemCode = ? AND Category = ? LIMIT 1"),
        {itemCode, category});
    if (!item.ok())
        return item.failure<void>();
    if (item->isEmpty()) {
        entry.description.clear();
        entry.rate.clear();
        entry.discount.clear();
        entry.unit.clear();
        computeAmounts(entry);
        return {};
    }
    const Row row = item->first();
    entry.description = row.text(0);
    entry.rate = Numbers::numberText(row.number(1));
    entry.discount = Numbers::numberText(row.number(2));
    entry.unit = row.text(3);
    // The item's own unit may have a pair of its own in the unit master.
    const Done rated = unitChanged(entry);
    if (!rated.ok())
        return rated;

    const Loaded<Rows> last = m_db.read(
        kItemNotRead,
        QStringLiteral("SELECT Rate, Discount FROM PriceHistory"
                       " WHERE CName = ? AND ItemCode = ? AND Category = ? LIMIT 1"),
        {trimBlanks(entry.customer), itemCode, category});
    if (!last.ok())
        return last.failure<void>();
    if (!last->isEmpty()) {
        entry.rate = Numbers::numberText(last->first().number(0));
        entry.discount = Numbers::numberText(last->first().number(1));
    }
    computeAmounts(entry);
    return {};
}

Done SaleOrderStore::unitChanged(SaleOrderEntry &entry)
{
    const Loaded<UnitRateData> data =
        UnitRateLookup(m_db).find(entry.category, entry.itemCode, entry.unit);
    if (!data.ok())
        return data.failure<void>();
    if (const std::optional<QString> rate = UnitChange(*data, RateText::TwoDecimals))
        entry.rate = *rate;
    computeAmounts(entry);
    return {};
}

void SaleOrderStore::computeAmounts(SaleOrderEntry &entry)
{
    // Both follow every change of the quantity, the rate and the discount,
    // so the discount amount stored with the line is never a stale one.
    const AmountRules::Figures figures =
        AmountRules::saleOrderLine({.quantity = Numbers::leadingNumber(entry.quantity),
                                    .rate = Numbers::leadingNumber(entry.rate),
                                    .discountPercent = Numbers::leadingNumber(entry.discount)});
    entry.totalDiscount = Numbers::numberText(figures.discount);
    entry.total = Numbers::numberText(figures.total);
}

Done SaleOrderStore::pick(SaleOrderEntry &entry, const SaleOrderLine &line)
{
    entry.category = line.category;
    entry.itemCode = line.itemCode;
    const Done looked = lookItem(entry);
    if (!looked.ok())
        return looked;
    // The line keeps the unit it was stored with; its rate is a rate of
    // that unit.
    entry.unit = line.unit;
    entry.quantity = Numbers::numberText(line.quantity);
    entry.rate = Numbers::numberText(line.rate);
    entry.discount = Numbers::numberText(line.discount);
    computeAmounts(entry);
    return {};
}

std::optional<ActionResult> SaleOrderStore::orderRefusal(const SaleOrderEntry &entry)
{
    if (trimBlanks(entry.customer).isEmpty())
        return ActionResult::refused(QStringLiteral("Please Select Customer Name..."),
                                     QStringLiteral("CmbSupplier"));
    if (trimBlanks(entry.orderNo).isEmpty())
        return ActionResult::refused(QStringLiteral("Please Enter Sale Order No...."),
                                     QStringLiteral("CmbPurchaseOrder"));
    return std::nullopt;
}

std::optional<ActionResult> SaleOrderStore::lineRefusal(const SaleOrderEntry &entry)
{
    if (std::optional<ActionResult> refused = orderRefusal(entry))
        return refused;
    if (trimBlanks(entry.category).isEmpty())
        return ActionResult::refused(QStringLiteral("Please choose valid category..."),
                                     QStringLiteral("CmbCategory"));
    if (entry.description.isEmpty())
        return ActionResult::refused(QStringLiteral("Please Choose Valid Item Code..."),
                                     QStringLiteral("CmbItemCode"));
    if (Numbers::typedQuantity(Numbers::leadingNumber(entry.quantity)) <= 0)
        return ActionResult::refused(QStringLiteral("Please Enter Valid Quantity..."),
                                     QStringLiteral("TxtQty"));
    using namespace NumberRanges;
    return firstRefusal(
        {{entry.quantity, Kind::LineQuantity, QStringLiteral("Please Enter Valid Quantity..."),
          QStringLiteral("TxtQty")},
         {entry.rate, Kind::Amount, validMessage(QStringLiteral("Sale Rate")),
          QStringLiteral("TxtRate"), Presence::Optional},
         {entry.discount, Kind::Percentage, validMessage(QStringLiteral("Discount")),
          QStringLiteral("TxtDiscount"), Presence::Optional}});
}

Loaded<bool> SaleOrderStore::storedOnAnotherDay(const SaleOrderEntry &entry)
{
    const Loaded<std::optional<SaleOrderHeader>> stored = header(entry.orderNo);
    if (!stored.ok())
        return stored.failure<bool>();
    return stored->has_value() && (*stored)->date != entry.date;
}

ActionResult SaleOrderStore::add(const SaleOrderEntry &entry, bool updateHeader)
{
    if (std::optional<ActionResult> refused = lineRefusal(entry))
        return *refused;
    const QString orderNo = trimBlanks(entry.orderNo);
    const QString category = trimBlanks(entry.category);
    const QString itemCode = trimBlanks(entry.itemCode);
    // The discount stored with the line is worked out on the quantity it
    // stores, so the line's amount read back agrees with it.
    SaleOrderEntry line = entry;
    const double quantity = Numbers::typedQuantity(Numbers::leadingNumber(entry.quantity));
    line.quantity = Numbers::numberText(quantity);
    computeAmounts(line);

    Save save(m_db, kNotAdded);
    const Rows stored =
        save.select(QStringLiteral("SELECT SDate FROM SO WHERE SONo = ? LIMIT 1"), {orderNo});
    if (!save.ok())
        return save.failed();
    if (stored.isEmpty()) {
        if (!save.exec(QStringLiteral("INSERT INTO SO (SONo, SDate, CName, Location)"
                                      " VALUES (?, ?, ?, ?)"),
                       {orderNo, Dates::toStored(entry.date), trimBlanks(entry.customer),
                        trimBlanks(entry.subLocation)}))
            return save.failed();
    } else if (updateHeader && Dates::fromStored(stored.first().text(0)) != entry.date) {
        if (!save.exec(QStringLiteral("UPDATE SO SET SDate = ?, CName = ? WHERE SONo = ?"),
                       {Dates::toStored(entry.date), trimBlanks(entry.customer), orderNo}))
            return save.failed();
    }
    // One line per item of an order: a second one replaces the first.
    if (!save.exec(QStringLiteral("DELETE FROM SODetails"
                                  " WHERE SONo = ? AND ItemCode = ? AND Category = ?"),
                   {orderNo, itemCode, category}))
        return save.failed();
    if (!save.exec(QStringLiteral("INSERT INTO SODetails (SONo, Category, ItemCode, Quantity,"
                                  " Rate, Unit, Discount, TotalDis) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {orderNo, category, itemCode, quantity, Numbers::leadingNumber(line.rate),
                    trimBlanks(line.unit), Numbers::leadingNumber(line.discount), Numbers::leadingNumber(line.totalDiscount)}))
        return save.failed();
    return save.commit();
}

ActionResult SaleOrderStore::removeLine(const SaleOrderEntry &entry)
{
    if (std::optional<ActionResult> refused = orderRefusal(entry))
        return *refused;
    Save save(m_db, kNotRemoved);
    if (!save.exec(QStringLiteral("DELETE FROM SODetails"
                                  " WHERE SONo = ? AND ItemCode = ? AND Category = ?"),
                   {trimBlanks(entry.orderNo), trimBlanks(entry.itemCode),
                    trimBlanks(entry.category)}))
        return save.failed();
    return save.commit();
}
