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

#include <algorithm>
#include <vector>

namespace {

const QString kNotNumbered = QStringLiteral("The new order could not be numbered.");
const QString kNotRead = QStringLiteral("The purchase order could not be read.");
const QString kItemNotRead = QStringLiteral("The item could not be read.");
const QString kNotAdded = QStringLiteral("The order line could not be saved.");
const QString kNotRemoved = QStringLiteral("The order line could not be deleted.");
const QString kNotStored = QStringLiteral("The purchase order could not be saved.");
const QString kAll = QStringLiteral("ALL");

double lineAmount(double quantity, double rate)
{
    return AmountRules::purchaseOrderLine({.quantity = quantity, .rate = rate}).total;
}

// The grid's rows read back from a query of category, code, description,
// quantity, unit and rate, with the two totals.
PurchaseOrderLines linesOf(const Rows &rows)
{
    PurchaseOrderLines read;
    read.lines.reserve(rows.size());
    double quantity = 0;
    std::vector<double> amounts;
    amounts.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const Row row = rows.at(r);
        PurchaseOrderLine line{row.text(0), row.text(1), row.text(2), row.number(3),
                               row.text(4), row.number(5)};
        line.amount = lineAmount(line.quantity, line.rate);
        quantity += line.quantity;
        amounts.push_back(line.amount);
        read.lines << line;
    }
    read.totalQuantity = quantity;
    read.grandTotal = AmountRules::billAmount(amounts);
    return read;
}

// A new order: its header and every line the grid shows, in grid order, as
// shown. Inside the caller's save, so a line that cannot be written leaves
// no header behind.
bool storeNewOrder(Save &save, const PurchaseOrderEntry &entry,
                   const QList<PurchaseOrderLine> &shown)
{
    const QString orderNo = trimBlanks(entry.orderNo);
    if (!save.exec(QStringLiteral("INSERT INTO PO (PONo, PDate, SupplierName) VALUES (?, ?, ?)"),
                   {orderNo, Dates::toStored(entry.date), trimBlanks(entry.supplier)}))
        return false;
    for (const PurchaseOrderLine &line : shown)
        if (!save.exec(QStringLiteral("INSERT INTO PODetails (PONo, Category, ItemCode, Quantity,"
                                      " Rate, Unit) VALUES (?, ?, ?, ?, ?, ?)"),
                       {orderNo, line.category, line.itemCode, Numbers::typedQuantity(line.quantity),
                        line.rate, line.unit}))
            return false;
    return true;
}

// The stored header's date, none when the order is not stored.
std::optional<QDate> storedDate(Save &save, const QString &orderNo)
{
    const Rows stored =
        save.select(QStringLiteral("SELECT PDate FROM PO WHERE PONo = ? LIMIT 1"), {orderNo});
    if (stored.isEmpty())
        return std::nullopt;
    return Dates::fromStored(stored.first().text(0));
}

bool deleteLine(Save &save, const QString &orderNo, const PurchaseOrderEntry &entry)
{
    return save.exec(QStringLiteral("DELETE FROM PODetails"
                                    " WHERE PONo = ? AND ItemCode = ? AND Category = ?"),
                     {orderNo, trimBlanks(entry.itemCode), trimBlanks(entry.category)});
}

const QString kSuggestions = QStringLiteral(
    "SELECT i.Category, i.ItemCode, i.Description, i.ReorderLevel, i.ItemUnit, i.PurchaseRate"
    " FROM ItemInfo i WHERE i.ReorderLevel > i.Quantity AND i.PastItem = 0");

} // namespace

void PurchaseOrderEntry::clearLine()
{
    itemCode.clear();
    detail.clear();
    quantity.clear();
    rate.clear();
    unit.clear();
    PurchaseOrders::computeAmount(*this);
}

Loaded<QString> PurchaseOrders::proposedNumber()
{
    // Read as numbers, not as text: with orders 9 and 10 the text order
    // would find 9 and propose 10, a number in use.
    const Scalar greatest =
        m_db.scalar(QStringLiteral("SELECT MAX(CAST(PONo AS INTEGER)) FROM PO"));
    if (!greatest.ok())
        return Loaded<QString>::failed(kNotNumbered, greatest.error());
    return QString::number(std::max<qint64>(greatest.toLongLong(), 0) + 1);
}

Loaded<QString> PurchaseOrders::newOrderNumber()
{
    const Loaded<Rows> settings = m_db.read(
        kNotNumbered, QStringLiteral("SELECT poNoMode, PoPrefix, PoStartno FROM settings LIMIT 1"));
    if (!settings.ok())
        return settings.failure<QString>();
    const Row row = settings->first();
    if (row.text(0) != QLatin1String("AUTO"))
        return QString();
    return NumberSeries::firstFree(
        row.text(1), row.value(2).toLongLong() + 1, [this](const QString &text) -> Loaded<bool> {
            return isStored(text);
        });
}

Loaded<bool> PurchaseOrders::isStored(const QString &orderNo)
{
    const Scalar held = m_db.scalar(QStringLiteral("SELECT 1 FROM PO WHERE PONo = ? LIMIT 1"),
                                    {trimBlanks(orderNo)});
    if (!held.ok())
        return Loaded<bool>::failed(kNotRead, held.error());
    return held.hasRow();
}

Loaded<QStringList> PurchaseOrders::orderNumbers()
{
    return m_db.readColumn(QStringLiteral("The purchase orders could not be read."),
                           QStringLiteral("SELECT PONo FROM PO ORDER BY PONo DESC"));
}

Loaded<QStringList> PurchaseOrders::orderNumbersByDate()
{
    return m_db.readColumn(QStringLiteral("The purchase orders could not be read."),
                           QStringLiteral("SELECT PONo FROM PO ORDER BY PDate DESC"));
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
    return ItemStore(m_db).namedCategories();
}

Loaded<QStringList> PurchaseOrders::itemCodes(const QString &category)
{
    return m_db.readColumn(QStringLiteral("The item codes could not be read."),
                           QStringLiteral("SELECT ItemCode FROM ItemInfo"
                                          " WHERE Category = ? AND PastItem = 0 ORDER BY ItemCode"),
                           {trimBlanks(category)});
}

Done PurchaseOrders::lookItem(PurchaseOrderEntry &entry)
{
    const Loaded<Rows> item = m_db.read(
        kItemNotRead,
        QStringLiteral("SELECT Description, ReorderLevel, Quantity, PurchaseRate, ItemUnit"
                       " FROM ItemInfo WHERE ItemCode = ? AND Category = ? LIMIT 1"),
        {trimBlanks(entry.itemCode), trimBlanks(entry.category)});
    if (!item.ok())
        return item.failure<void>();
    if (item->isEmpty()) {
        entry.detail.clear();
        return {};
    }
    const Row row = item->first();
    entry.detail = row.text(0) + QStringLiteral(" Minimum Req.:-> ")
                   + Numbers::numberText(row.number(1)) + QStringLiteral(" Quantity:-> ")
                   + Numbers::stockText(row.number(2));
    entry.rate = Numbers::numberText(row.number(3));
    entry.unit = row.text(4);
    computeAmount(entry);
    return {};
}

void PurchaseOrders::computeAmount(PurchaseOrderEntry &entry)
{
    entry.total = Numbers::numberText(lineAmount(Numbers::leadingNumber(entry.quantity), Numbers::leadingNumber(entry.rate)));
}

Done PurchaseOrders::pick(PurchaseOrderEntry &entry, const PurchaseOrderLine &line)
{
    entry.category = line.category;
    entry.itemCode = line.itemCode;
    const Done looked = lookItem(entry);
    if (!looked.ok())
        return looked;
    entry.quantity = Numbers::numberText(line.quantity);
    entry.rate = Numbers::numberText(line.rate);
    computeAmount(entry);
    return {};
}

Loaded<PurchaseOrderLines> PurchaseOrders::suggestions(const std::optional<QString> &supplier)
{
    QString sql = kSuggestions;
    QVariantList values;
    if (supplier) {
        // The link's category is not compared: an item supplied under
        // another category is the same goods.
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM ItemSupplier s"
                              " WHERE s.itemcode = i.ItemCode AND s.supplier = ?)");
        values << trimBlanks(*supplier);
    }
    const Loaded<Rows> rows =
        m_db.read(QStringLiteral("The items below their reorder level could not be read."),
                  sql + QStringLiteral(" ORDER BY i.rowid"), values);
    if (!rows.ok())
        return rows.failure<PurchaseOrderLines>();
    return linesOf(*rows);
}

Loaded<std::optional<PurchaseOrderLines>>
PurchaseOrders::showItemsLeft(const PurchaseOrderEntry &entry)
{
    using Result = std::optional<PurchaseOrderLines>;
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
    if (trimBlanks(entry.showItems) == kAll)
        return Result();
    const Loaded<bool> stored = isStored(entry.orderNo);
    if (!stored.ok())
        return stored.failure<Result>();
    if (*stored)
        return Result();
    Loaded<PurchaseOrderLines> supplied = suggestions(entry.supplier);
    if (!supplied.ok())
        return supplied.failure<Result>();
    return Result(std::move(*supplied));
}

Loaded<PurchaseOrderLines> PurchaseOrders::lines(const QString &orderNo, LineOrder lineOrder)
{
    // Both orders are fixed texts; the number is bound.
    const QString sorted = lineOrder == LineOrder::ByItemCode ? QStringLiteral("p.ItemCode")
                                                              : QStringLiteral("p.rowid");
    const Loaded<Rows> rows = m_db.read(
        QStringLiteral("The order's lines could not be read."),
        QStringLiteral("SELECT p.Category, p.ItemCode,"
                       " (SELECT Description FROM ItemInfo"
                       "   WHERE ItemCode = p.ItemCode AND Category = p.Category),"
                       " p.Quantity, p.Unit, p.Rate"
                       " FROM PODetails p WHERE p.PONo = ? ORDER BY ")
            + sorted,
        {trimBlanks(orderNo)});
    if (!rows.ok())
        return rows.failure<PurchaseOrderLines>();
    return linesOf(*rows);
}

QList<QStringList> PurchaseOrders::gridCells(const QList<PurchaseOrderLine> &lines)
{
    QList<QStringList> rows;
    rows.reserve(lines.size());
    int serial = 0;
    for (const PurchaseOrderLine &line : lines)
        rows << QStringList{QString::number(++serial),
                            line.category,
                            line.itemCode,
                            line.description,
                            Numbers::numberText(line.quantity),
                            line.unit,
                            Numbers::numberText(line.rate),
                            Numbers::numberText(line.amount)};
    return rows;
}

Loaded<std::optional<PurchaseOrder>> PurchaseOrders::order(const QString &orderNo,
                                                            LineOrder lineOrder)
{
    using Result = std::optional<PurchaseOrder>;
    const Loaded<Rows> header = m_db.read(
        kNotRead,
        QStringLiteral("SELECT PONo, PDate, SupplierName FROM PO WHERE PONo = ? LIMIT 1"),
        {trimBlanks(orderNo)});
    if (!header.ok())
        return header.failure<Result>();
    if (header->isEmpty())
        return Result();
    Loaded<PurchaseOrderLines> stored = lines(orderNo, lineOrder);
    if (!stored.ok())
        return stored.failure<Result>();
    const Row row = header->first();
    return Result(PurchaseOrder{row.text(0), Dates::fromStored(row.text(1)), row.text(2),
                                std::move(*stored)});
}

std::optional<ActionResult> PurchaseOrders::orderRefusal(const PurchaseOrderEntry &entry)
{
    if (trimBlanks(entry.supplier).isEmpty())
        return ActionResult::refused(QStringLiteral("Please Select Supplier Name..."),
                                     QStringLiteral("CmbSupplier"), MessageKind::Plain);
    if (trimBlanks(entry.orderNo).isEmpty())
        return ActionResult::refused(QStringLiteral("Please Enter Purchase Order No...."),
                                     QStringLiteral("CmbPurchaseOrder"));
    return std::nullopt;
}

std::optional<ActionResult> PurchaseOrders::lineRefusal(const PurchaseOrderEntry &entry)
{
    if (std::optional<ActionResult> refused = orderRefusal(entry))
        return refused;
    if (entry.detail.isEmpty())
        return ActionResult::refused(QStringLiteral("Please Choose Valid Item Code..."),
                                     QStringLiteral("CmbItemCode"));
    if (Numbers::typedQuantity(Numbers::leadingNumber(entry.quantity)) <= 0)
        return ActionResult::refused(QStringLiteral("Please Enter Valid Quantity..."),
                                     QStringLiteral("TxtQty"));
    using namespace NumberRanges;
    return firstRefusal(
        {{entry.quantity, Kind::LineQuantity, QStringLiteral("Please Enter Valid Quantity..."),
          QStringLiteral("TxtQty")},
         {entry.rate, Kind::Amount, validMessage(QStringLiteral("Rate")), QStringLiteral("TxtRate"),
          Presence::Optional}});
}

Loaded<bool> PurchaseOrders::storedOnAnotherDay(const PurchaseOrderEntry &entry)
{
    const Loaded<Rows> stored = m_db.read(
        kNotRead, QStringLiteral("SELECT PDate FROM PO WHERE PONo = ? LIMIT 1"),
        {trimBlanks(entry.orderNo)});
    if (!stored.ok())
        return stored.failure<bool>();
    return !stored->isEmpty() && Dates::fromStored(stored->first().text(0)) != entry.date;
}

ActionResult PurchaseOrders::add(const PurchaseOrderEntry &entry,
                                 const QList<PurchaseOrderLine> &shown, bool updateHeader)
{
    if (std::optional<ActionResult> refused = lineRefusal(entry))
        return *refused;
    const QString orderNo = trimBlanks(entry.orderNo);

    Save save(m_db, kNotAdded);
    const std::optional<QDate> date = storedDate(save, orderNo);
    if (!save.ok())
        return save.failed();
    if (!date) {
        if (!storeNewOrder(save, entry, shown))
            return save.failed();
    } else if (updateHeader && *date != entry.date) {
        if (!save.exec(QStringLiteral("UPDATE PO SET PDate = ?, SupplierName = ? WHERE PONo = ?"),
                       {Dates::toStored(entry.date), trimBlanks(entry.supplier), orderNo}))
            return save.failed();
    }
    // One line per item of an order: a second one replaces the first.
    if (!deleteLine(save, orderNo, entry))
        return save.failed();
    if (!save.exec(QStringLiteral("INSERT INTO PODetails (PONo, Category, ItemCode, Quantity,"
                                  " Rate, Unit) VALUES (?, ?, ?, ?, ?, ?)"),
                   {orderNo, trimBlanks(entry.category), trimBlanks(entry.itemCode),
                    Numbers::typedQuantity(Numbers::leadingNumber(entry.quantity)),
                    Numbers::leadingNumber(entry.rate), trimBlanks(entry.unit)}))
        return save.failed();
    return save.commit();
}

ActionResult PurchaseOrders::removeLine(const PurchaseOrderEntry &entry,
                                        const QList<PurchaseOrderLine> &shown)
{
    if (std::optional<ActionResult> refused = orderRefusal(entry))
        return *refused;
    const QString orderNo = trimBlanks(entry.orderNo);
    Save save(m_db, kNotRemoved);
    const std::optional<QDate> date = storedDate(save, orderNo);
    if (!save.ok())
        return save.failed();
    if (!date && !storeNewOrder(save, entry, shown))
        return save.failed();
    if (!deleteLine(save, orderNo, entry))
        return save.failed();
    return save.commit();
}

ActionResult PurchaseOrders::storeForPrint(const PurchaseOrderEntry &entry,
                                           const QList<PurchaseOrderLine> &shown)
{
    if (std::optional<ActionResult> refused = orderRefusal(entry))
        return *refused;
    Save save(m_db, kNotStored);
    const std::optional<QDate> date = storedDate(save, trimBlanks(entry.orderNo));
    if (!save.ok())
        return save.failed();
    if (date)
        return ActionResult::succeeded();
    if (!storeNewOrder(save, entry, shown))
        return save.failed();
    return save.commit();
}
