#include "statements/GoodsReport.h"

#include "core/AmountRules.h"
#include "core/AccountGroups.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "print/QueryRows.h"

#include <memory>
#include <vector>

GoodsReport::Mode GoodsReport::modeOf(const QString &caption)
{
    if (caption == QLatin1String("Ledger Preview"))
        return Mode::LedgerPreview;
    if (caption == QLatin1String("Manual Ledger"))
        return Mode::ManualLedger;
    return Mode::Goods;
}

Loaded<QStringList> GoodsReport::parties()
{
    const AccountGroups::AccountList every = AccountGroups::everyAccount();
    return m_db.readColumn(QStringLiteral("The party list could not be read."), every.sql(),
                           every.values());
}

namespace {

// The item's kept rows of the party (the slip `s`, the line `i`) over the
// period, a row a slip, in the report's order.
const QString kItemSlips = QStringLiteral(
    " FROM PartyItemSlips k WHERE k.CName = s.CName AND k.Category = ifnull(i.Category, '')"
    " AND k.ItemCode = ifnull(i.ItemCode, '') AND k.IDate >= ?2 AND k.IDate < ?3"
    " AND k.Lines > 0");

// The columns of the query's rows.
enum Field { Category, Code, Description, Quantities, TotalQty, Rate, Discount, Billed, Fields };

} // namespace

QString GoodsReport::itemsSql()
{
    // Slips by date, then number; a slip's lines as stored. A line stands
    // for its item where no line of the item comes before it in the period:
    // none on an earlier slip of the party (the kept key's range) and none
    // before it on its own slip. Its item's figures are those of all its
    // lines in the period, the quantities in the report's order. A slip that
    // names nobody (a counter sale) is no party's goods.
    return QStringLiteral(
               "SELECT i.Category, i.ItemCode,"
               " (SELECT t.Description FROM ItemInfo t"
               "  WHERE t.ItemCode = i.ItemCode AND t.Category = i.Category LIMIT 1),"
               " (SELECT group_concat(Q, '+') FROM (SELECT k.Quantities AS Q%1"
               "  ORDER BY k.IDate, k.IssueSlipNo)),"
               " (SELECT total(k.Quantity)%1), i.Rate, (SELECT total(k.Discount)%1),"
               " (SELECT total(k.Amount)%1)"
               " FROM IssueSlips s JOIN SaleItems i ON i.IssueSlipNo = s.IssueSlipNo"
               " WHERE s.CName = ?1 AND s.CName <> '' AND s.IDate >= ?2 AND s.IDate < ?3"
               " AND NOT EXISTS (SELECT 1 FROM PartyItemSlips k WHERE k.CName = s.CName"
               "  AND k.Category = ifnull(i.Category, '') AND k.ItemCode = ifnull(i.ItemCode, '')"
               "  AND k.IDate >= ?2 AND k.IDate <= s.IDate AND k.Lines > 0 AND (k.IDate < s.IDate"
               "  OR (k.IDate = s.IDate AND k.IssueSlipNo < s.IssueSlipNo)))"
               " AND NOT EXISTS (SELECT 1 FROM SaleItems e WHERE e.IssueSlipNo = i.IssueSlipNo"
               "  AND ifnull(e.ItemCode, '') = ifnull(i.ItemCode, '') COLLATE NOCASE"
               "  AND ifnull(e.Category, '') = ifnull(i.Category, '') COLLATE NOCASE"
               "  AND e.rowid < i.rowid)"
               " ORDER BY s.IDate, s.IssueSlipNo, i.rowid")
        .arg(kItemSlips);
}


const QStringList &GoodsReport::captions()
{
    static const QStringList captions = {
        QStringLiteral("Sr."),      QStringLiteral("Category"), QStringLiteral("Item Code"),
        QStringLiteral("Description"), QStringLiteral("Quantity"), QStringLiteral("Total Qty"),
        QStringLiteral("Rate"),     QStringLiteral("Total"),    QStringLiteral("Discount")};
    return captions;
}

QVariantList GoodsReport::totals(const QList<QVariantList> &rows)
{
    // The columns of items(): Total_Qty, Total and Discount.
    constexpr int kQuantity = 5;
    constexpr int kTotal = 7;
    constexpr int kDiscount = 8;
    const auto column = [&rows](int field) {
        std::vector<double> figures;
        figures.reserve(size_t(rows.size()));
        for (const QVariantList &row : rows)
            figures.push_back(row.value(field).toDouble());
        return figures;
    };
    QVariantList cells(captions().size(), QString());
    cells[kQuantity - 1] = QStringLiteral("Total");
    cells[kQuantity] = Numbers::numberText(AmountRules::quantityTotal(column(kQuantity)));
    cells[kTotal] = Numbers::numberText(AmountRules::columnTotal(column(kTotal)));
    cells[kDiscount] = Numbers::numberText(AmountRules::columnTotal(column(kDiscount)));
    return cells;
}

QVariantList GoodsReport::item(const QVariantList &read, qsizetype number)
{
    // The quantities as stored, each shown as a number is.
    QStringList quantities;
    for (const QString &quantity :
         read.value(Quantities).toString().split(QLatin1Char('+'), Qt::SkipEmptyParts))
        quantities << Numbers::numberText(quantity.toDouble());
    // The sums to the places a quantity and an amount keep: no binary
    // fraction's noise ("176.07000000000002") is printed or cut. The total
    // is what the lines were billed before their discounts, so the report
    // adds up to the bills; the first line's rate is shown beside it.
    using AmountRules::Rounding;
    const double totalQty = AmountRules::round(read.value(TotalQty).toDouble(), 3, Rounding::HalfEven);
    return {number,
            read.value(Category).toString(),
            read.value(Code).toString(),
            read.value(Description).toString(),
            quantities.join(QLatin1Char('+')),
            totalQty,
            read.value(Rate).toDouble(),
            AmountRules::round(read.value(Billed).toDouble(), 2, Rounding::HalfEven),
            AmountRules::round(read.value(Discount).toDouble(), 2, Rounding::HalfEven)};
}

QList<QVariantList> GoodsReport::items(const QList<QVariantList> &read)
{
    QList<QVariantList> rows;
    rows.reserve(read.size());
    for (const QVariantList &row : read)
        rows << item(row, rows.size() + 1);
    return rows;
}

ReportRun GoodsReport::run(const QString &party, const QDate &from, const QDate &to)
{
    ReportRun run;
    run.sql = itemsSql();
    run.values = QVariantList{party.trimmed()} + Dates::dayRange(from, to).values();
    return run;
}

Loaded<QList<QVariantList>> GoodsReport::rows(const QString &party, const QDate &from,
                                              const QDate &to)
{
    const Loaded<QList<QVariantList>> read = run(party, from, to).readRows(
        m_db, QStringLiteral("The goods report could not be worked out."));
    if (!read.ok())
        return read;
    return items(*read);
}

QString GoodsReport::heading(const QString &typedParty, const QDate &from, const QDate &to)
{
    return QStringLiteral("Item Wise Report For ") + typedParty +
           QStringLiteral(" For the Period ") + Dates::display(from) + QStringLiteral(" to ") +
           Dates::display(to);
}

ActionResult GoodsReport::manualLedger(const QString &party)
{
    if (party.trimmed().isEmpty())
        return ActionResult::refused(QStringLiteral("Please Select Valid Party Name..."),
                                     QStringLiteral("CmbParty"));
    return ActionResult::succeeded();
}

Print::Listing GoodsReport::listing(const QString &heading, const QList<QVariantList> &read)
{
    Print::Listing listing = columns(heading);
    listing.rows = items(read);
    listing.totals = totals(listing.rows);
    return listing;
}

Print::Listing GoodsReport::preview(Database &db, const QString &heading, const QString &party,
                                    const QDate &from, const QDate &to)
{
    Print::Listing listing = columns(heading);
    const ReportRun read = GoodsReport(db).run(party, from, to);
    // Each row read is an item's row whole, made as the pages are laid out;
    // the totals close the report over every row read.
    auto made = std::make_shared<QList<QVariantList>>();
    listing.source = std::make_shared<Print::QueryRows>(
        db, QStringLiteral("The goods report could not be worked out."), read.sql, read.values,
        [made](const Statement &row, QList<Print::Table::Row> &rows) {
            QVariantList fields;
            for (int c = 0; c < Fields; ++c)
                fields << row.value(c);
            made->append(item(fields, made->size() + 1));
            rows.append({Print::Table::RowKind::Detail, made->constLast()});
        },
        [made](QList<Print::Table::Row> &rows, int) {
            rows.append({Print::Table::RowKind::Total, totals(*made)});
            return false;
        });
    return listing;
}

Print::Listing GoodsReport::columns(const QString &heading)
{
    Print::Listing listing;
    listing.caption = QStringLiteral("Goods Report");
    listing.heading = heading;
    const QList<int> widths = {600, 1400, 1400, 3000, 1800, 1000, 1000, 1200, 1000};
    for (int c = 0; c < captions().size(); ++c) {
        Print::Column column;
        column.caption = captions().at(c);
        column.width = widths.at(c);
        column.wrap = c == 4;
        if (c == 0 || c >= 5)
            column.alignment = Qt::AlignRight;
        listing.columns << column;
    }
    return listing;
}
