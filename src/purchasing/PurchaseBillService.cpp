#include "purchasing/PurchaseBillService.h"

#include "core/AccountGroups.h"
#include "core/AmountRules.h"
#include "core/Dates.h"
#include "core/NumberSeries.h"
#include "core/Numbers.h"
#include "masters/ItemTerms.h"
#include "trade/ItemSearch.h"
#include "vouchers/PartyStatement.h"

#include <cmath>

namespace {

// A typed figure as the totals count it: one that holds no number is 0.
double counted(double figure)
{
    return std::isfinite(figure) ? figure : 0;
}

// A line's figure as its reckoning counts it: none and no number are 0.
using NumberRanges::counted;

// A number read from the database as a box holds it: none for Null or an
// empty text.
std::optional<double> figureOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull() || value.toString().isEmpty())
        return std::nullopt;
    return value.toDouble();
}

// Only blanks and digits can stand in front of a number and leave a number.
bool joinsANumber(const QString &prefix)
{
    for (const QChar c : prefix)
        if (!c.isDigit() && c != QLatin1Char(' '))
            return false;
    return true;
}

// "MM-YY" of a stored date (the database's strftime has no two-digit year).
QString monthYearSql(const QString &column)
{
    return QStringLiteral("strftime('%m-', %1) || substr(strftime('%Y', %1), 3, 2)").arg(column);
}

const QString kTaxRateSql =
    QStringLiteral("SELECT tax FROM Tax WHERE description = ? LIMIT 1");

} // namespace

std::optional<ActionResult> discountTaxTotalRefusal(const NumberRanges::Box::Typed &percent,
                                                    const NumberRanges::Box::Typed &discount,
                                                    const NumberRanges::Box::Typed &tax,
                                                    const NumberRanges::Box::Typed &total,
                                                    const QString &totalFocus)
{
    using namespace NumberRanges;
    return firstRefusal(
        {{percent, Kind::Percentage, validMessage(QStringLiteral("Disc%")),
          QStringLiteral("txtDisVal"), Presence::Optional},
         {discount, Kind::Amount, validMessage(QStringLiteral("Tot. Disc")),
          QStringLiteral("txtTotDisc"), Presence::Optional},
         {tax, Kind::Amount, validMessage(QStringLiteral("Tot. Tax")),
          QStringLiteral("txtMTaxAmount"), Presence::Optional},
         {total, Kind::Amount, validMessage(QStringLiteral("Total")), totalFocus,
          Presence::Optional}});
}

qint64 PurchaseHeader::purchaseId() const
{
    return Numbers::documentNumber(Numbers::leadingNumber(pid.trimmed()));
}

void PurchaseLine::calculate(std::optional<double> taxRate)
{
    const AmountRules::Figures figures = AmountRules::purchaseLine(
        {counted(quantity), counted(rate), counted(discountPercent), taxRate, std::nullopt});
    reckoned = taxRate ? Reckoned::Taxed : Reckoned::Untaxed;
    discountAmount = figures.discount;
    taxAmount = taxRate ? figures.tax : 0;
    total = figures.total;
}

QString PurchaseLine::discountShown(const PurchaseLine &line, double figure)
{
    return line.reckoned == Reckoned::Stored ? Numbers::numberText(figure)
                                             : Numbers::fixedText(figure, 2);
}

QString PurchaseLine::taxedShown(const PurchaseLine &line, double figure)
{
    return line.reckoned == Reckoned::Taxed ? Numbers::fixedText(figure, 2)
                                            : Numbers::numberText(figure);
}

void PurchaseLine::blank()
{
    const std::optional<double> keptDiscount = discountPercent;
    const QDate keptExpiry = expiry;
    *this = PurchaseLine();
    discountPercent = keptDiscount;
    expiry = keptExpiry;
    calculate(std::nullopt);
}

void PurchaseTotals::grCalculation(bool percentActive, bool amountActive,
                                   std::optional<double> billTaxRate)
{
    const AmountRules::DiscountPair pair =
        AmountRules::discountPair(counted(grandTotal), counted(discountPercent),
                                  counted(discountAmount), percentActive, amountActive);
    if (pair.discount)
        discountAmount = *pair.discount;
    if (pair.percent)
        discountPercent = *pair.percent;
    const AmountRules::PurchaseBillTotals totals = AmountRules::purchaseBillTotals(
        {counted(grandTotal), counted(discountAmount), billTaxRate, counted(taxAmount),
         counted(carrying), counted(transport)});
    if (billTaxRate)
        taxAmount = totals.tax;
    netPayable = totals.netPayable;
}

Loaded<PurchaseBillService::Lists> PurchaseBillService::showData()
{
    Lists lists;
    const AccountGroups::AccountList suppliers = AccountGroups::suppliers();
    const Loaded<QStringList> parties = m_db.readColumn(
        QStringLiteral("The suppliers could not be read."), suppliers.sql(), suppliers.values());
    if (!parties.ok())
        return parties.failure<Lists>();
    lists.suppliers = *parties;
    const Loaded<QStringList> units = m_db.readColumn(
        QStringLiteral("The units could not be read."),
        QStringLiteral("SELECT unit FROM UnitMaster ORDER BY unit"));
    if (!units.ok())
        return units.failure<Lists>();
    lists.units = *units;
    const Loaded<QStringList> taxes = m_db.readColumn(
        QStringLiteral("The tax types could not be read."),
        QStringLiteral("SELECT description FROM Tax ORDER BY tax, description"));
    if (!taxes.ok())
        return taxes.failure<Lists>();
    lists.taxes = *taxes;
    // Every bill goes to the first godown by name; a shop without godowns
    // still buys, into none.
    const Loaded<QStringList> godown = m_db.readColumn(
        QStringLiteral("The godowns could not be read."),
        QStringLiteral("SELECT Location FROM Location WHERE Location <> ''"
                       " ORDER BY Location LIMIT 1"));
    if (!godown.ok())
        return godown.failure<Lists>();
    lists.godown = godown->value(0);
    return lists;
}

Loaded<PurchaseBillService::NewPurchase> PurchaseBillService::newPurchase()
{
    const QString notNumbered = QStringLiteral("The next purchase id could not be found.");
    const Loaded<Rows> settings = m_db.read(
        notNumbered,
        QStringLiteral("SELECT PurchaseNoMode, PurchasePrefix, PurchaseNoStart FROM settings LIMIT 1"));
    if (!settings.ok())
        return settings.failure<NewPurchase>();
    const Row row = settings->first();
    NewPurchase result;
    if (row.text(0) == QLatin1String("MANUAL")) {
        result.manual = true;
        return result;
    }
    QString prefix = row.text(1);
    if (!joinsANumber(prefix))
        prefix.clear();
    const qint64 start = row.value(2).toLongLong(); // no start reads 0
    const Loaded<Rows> counted =
        m_db.read(notNumbered, QStringLiteral("SELECT count(*) FROM PurchaseMaster"));
    if (!counted.ok())
        return counted.failure<NewPurchase>();
    const qint64 purchases = counted->first().value(0).toLongLong();
    const Loaded<QString> pid = NumberSeries::firstFree(
        prefix, purchases + start + 1, [&](const QString &text) -> Loaded<bool> {
            const Loaded<Rows> held = m_db.read(
                notNumbered, QStringLiteral("SELECT 1 FROM PurchaseMaster WHERE PID = ? LIMIT 1"),
                {Numbers::documentNumber(Numbers::leadingNumber(text))});
            if (!held.ok())
                return held.failure<bool>();
            return !held->isEmpty();
        });
    if (!pid.ok())
        return pid.failure<NewPurchase>();
    result.pid = *pid;
    return result;
}

Loaded<PurchaseBillService::SupplierFacts>
PurchaseBillService::chooseSupplier(const QString &supplier)
{
    const QString name = supplier.trimmed();
    // What the shop owes him as his statement and the supplier sheet close:
    // his opening, purchases and payments, and what he bought, paid and gave
    // back as a customer and the vouchers naming him, each found by his
    // name's index (the purchases and payments as the file keeps them
    // summed), so the figure comes as fast after years of trade.
    const Loaded<Rows> balance =
        m_db.read(QStringLiteral("The supplier's balance could not be read."),
                  PartyStatement::supplierBalanceSql(),
                  PartyStatement::supplierValues() << name);
    if (!balance.ok())
        return balance.failure<SupplierFacts>();
    const Loaded<Rows> discount = m_db.read(
        QStringLiteral("The supplier's discount could not be read."),
        QStringLiteral("SELECT MaximumDays FROM LedgerGroup WHERE Name = ? LIMIT 1"), {name});
    if (!discount.ok())
        return discount.failure<SupplierFacts>();
    SupplierFacts facts;
    facts.balance = figureOf(balance->first().value(0));
    facts.discount = figureOf(discount->first().value(0));
    return facts;
}

Loaded<std::optional<double>> PurchaseBillService::taxRate(const QString &description)
{
    const Loaded<Rows> tax = m_db.read(QStringLiteral("The tax type could not be read."),
                                       kTaxRateSql, {description.trimmed()});
    if (!tax.ok())
        return tax.failure<std::optional<double>>();
    if (tax->isEmpty())
        return std::optional<double>();
    return std::optional<double>(tax->first().number(0));
}

Done PurchaseBillService::Calculation(PurchaseLine &line)
{
    const Loaded<std::optional<double>> rate = taxRate(line.taxType);
    if (!rate.ok())
        return rate.failure<void>();
    line.calculate(*rate);
    return {};
}

Done PurchaseBillService::GrCalculation(PurchaseTotals &totals, const QString &billTaxType,
                                        bool percentActive, bool amountActive)
{
    const Loaded<std::optional<double>> rate = taxRate(billTaxType);
    if (!rate.ok())
        return rate.failure<void>();
    totals.grCalculation(percentActive, amountActive, *rate);
    return {};
}

Loaded<Rows> PurchaseBillService::gridRows(qint64 pid)
{
    // The lines by id (ixPurchaseItemsPurchase), each to its own item by code
    // and category (ixItemInfoCode): a code kept in two categories is still
    // one line, and a line whose item has left the master still shows (with
    // no name), so the grid adds up to what a save stores.
    return m_db.read(
        QStringLiteral("The purchase's lines could not be read."),
        QStringLiteral(
            "SELECT PI.Category, PI.ItemCode, I.Description, PI.Unit, PI.BatchNo,"
            " %1, PI.MRP, PI.Rate, PI.Quantity, PI.FreeQty,"
            " PI.DisVal, PI.TotDisc, PI.TaxVal, PI.TotTax, PI.Total, PI.ExpDate"
            " FROM PurchaseItems PI"
            " LEFT JOIN ItemInfo I ON I.ItemCode = PI.ItemCode AND I.Category = PI.Category"
            " WHERE PI.PID = ? ORDER BY PI.rowid")
            .arg(monthYearSql(QStringLiteral("PI.ExpDate"))),
        {pid});
}

QStringList PurchaseBillService::gridCaptions()
{
    return {"Sr.",  "Category", "ItemCode", "Description", "Pack", "Batch No.",
            "Exp.Date ", "MRP", "Rate", "Qty", "Free Qty", "Dis%",
            "Tot. Disc", "Tax%", "Tot. Tax", "Total"};
}

QList<int> PurchaseBillService::gridWidths()
{
    return {400, 0, 800, 4000, 900, 1500, 900, 900, 900, 700, 700, 800, 900, 900, 900, 1000};
}

PurchaseBillService::Query PurchaseBillService::search(const QString &typed, bool showAll,
                                                       const QDate &today)
{
    // Both walk the items in description order from the typed text on
    // (ixItemInfoDescription) and reach each item's purchase lines by its
    // code: the default by code and expiry, the only lines it wants.
    QVariantList values = ItemSearch::values(typed);
    if (showAll)
        return {QStringLiteral(
                    "SELECT DISTINCT NULL AS Serial, I.Category AS Category,"
                    " I.ItemCode AS ItemCode, I.Description AS Description,"
                    " coalesce(PI.Unit, I.ItemUnit) AS Pack, stockfigure(I.Quantity) AS Stock,"
                    " coalesce(PI.MRP, I.Rate) AS MRP, PI.Rate AS PRate, PI.BatchNo AS BatchNo,"
                    " %1 AS Expiry, I.Tax AS GST, I.Rack AS Rack"
                    " FROM ItemInfo I"
                    " LEFT JOIN PurchaseItems PI"
                    " ON PI.ItemCode = I.ItemCode AND PI.Category = I.Category"
                    " WHERE I.Description >= ?1 AND I.Description < ?2"
                    " AND I.Description LIKE ?3 ESCAPE '\\'"
                    " ORDER BY Description, Expiry, BatchNo")
                    .arg(monthYearSql(QStringLiteral("PI.ExpDate"))),
                values};
    // The second place among an item code's lines by expiry, over every
    // category; without one, its only line. Every batch with a line at or
    // after it counts, so lines tied on the second place all do. An item
    // never bought, as every item of a new shop is, has no batch to leave
    // out: it is listed once, with its own pack and prices.
    values << Dates::toStored(today.addDays(60));
    return {QStringLiteral(
                "SELECT DISTINCT NULL AS Serial, I.Category AS Category,"
                " I.ItemCode AS ItemCode, I.Description AS Description,"
                " coalesce(PI.Unit, I.ItemUnit) AS Pack,"
                " stockfigure(I.Quantity) AS Stock, coalesce(PI.MRP, I.Rate) AS MRP,"
                " coalesce(PI.Rate, I.PurchaseRate) AS PRate, PI.BatchNo AS BatchNo,"
                " PI.ExpDate AS Expiry, I.Tax AS GST, I.Rack AS Rack"
                " FROM ItemInfo I"
                " LEFT JOIN PurchaseItems PI ON PI.ItemCode = I.ItemCode AND PI.Category = I.Category"
                " AND PI.ExpDate > ?4"
                " AND PI.BatchNo IN (SELECT B.BatchNo FROM PurchaseItems B"
                " WHERE B.ItemCode = PI.ItemCode AND B.ExpDate > ?4"
                " AND B.ExpDate >= coalesce((SELECT S.ExpDate FROM PurchaseItems S"
                " WHERE S.ItemCode = PI.ItemCode AND S.ExpDate > ?4"
                " ORDER BY S.ExpDate DESC LIMIT 1 OFFSET 1), ''))"
                " WHERE I.Description >= ?1 AND I.Description < ?2"
                " AND I.Description LIKE ?3 ESCAPE '\\'"
                " AND (PI.ItemCode IS NOT NULL OR NOT EXISTS (SELECT 1 FROM PurchaseItems N"
                " WHERE N.ItemCode = I.ItemCode AND N.Category = I.Category))"
                " ORDER BY Description, Expiry DESC, BatchNo"),
            values};
}

QStringList PurchaseBillService::searchCaptions()
{
    return {"Sr.",    "Category", "Code",     "Description", "Pack", "Stock Qty.",
            "MRP",    "P.Rate",   "Batch No", "Exp. Date",   "GST",  "Rack"};
}

QList<int> PurchaseBillService::searchWidths()
{
    return {650, 1000, 1000, 4000, 1000, 900, 900, 900, 2000, 1200, 1440, 1000};
}

namespace {

// The first of the expiry month of a search row: a stored date, or the
// "MM-YY" of the list of every batch.
QDate expiryMonth(const QString &cell)
{
    const QString text = cell.trimmed();
    QDate date = Dates::fromStored(text);
    if (!date.isValid()) {
        const QStringList parts = text.split(QLatin1Char('-'));
        if (parts.size() == 2) {
            bool monthOk = false, yearOk = false;
            const int month = parts[0].toInt(&monthOk);
            const int year = parts[1].toInt(&yearOk);
            if (monthOk && yearOk && parts[1].size() == 2)
                date = QDate(2000 + year, month, 1);
        }
    }
    return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

} // namespace

Done PurchaseBillService::pick(PurchaseLine &line, const QVariantList &fields, const QDate &today)
{
    if (fields.size() <= Rack)
        return {};
    const auto cell = [&](int column) { return fields.at(column).toString(); };
    const auto number = [&](int column) { return figureOf(fields.at(column)); };
    line.category = cell(Category);
    line.itemCode = cell(ItemCode);
    line.description = cell(Description);
    line.unit = cell(Pack);
    line.mrp = number(Mrp);
    line.rate = number(PurchaseRate);
    line.batchNo = cell(BatchNo);
    const QDate expiry = expiryMonth(cell(Expiry));
    if (expiry.isValid()) {
        line.expiry = expiry;
    } else {
        const QDate ahead = today.addMonths(12);
        line.expiry = QDate(ahead.year(), ahead.month(), 1);
    }
    line.taxType = cell(Gst);
    line.quantity = 1;
    return Calculation(line);
}

Done PurchaseBillService::lookUpItem(PurchaseLine &line)
{
    const Loaded<std::optional<ItemTerms>> item =
        ItemTermsLookup(m_db).find(line.category, line.itemCode);
    if (!item.ok())
        return item.failure<void>();
    // Without an item only the description goes: the rest stays as typed.
    line.description.clear();
    if (const std::optional<ItemTerms> &found = *item) {
        line.description = found->description;
        line.unit = found->unit;
        line.rate = found->purchaseRate;
    }
    return {};
}
