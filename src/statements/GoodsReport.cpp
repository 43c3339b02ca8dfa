#include "statements/GoodsReport.h"

#include "core/AmountRules.h"
#include "core/AccountGroups.h"
#include "core/Dates.h"
#include "core/Numbers.h"

#include <QHash>

namespace {

// Item codes and categories compare as the text columns do: ASCII letters
// without regard to case.
QString itemKey(const QString &category, const QString &code)
{
    QString key = category + QChar(0x1F) + code;
    for (QChar &c : key)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return key;
}

struct Item
{
    QString category;
    QString code;
    QString description;
    QStringList quantities;
    double totalQty = 0;
    double rate = 0;
    double discount = 0;
};

} // namespace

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

QString GoodsReport::linesSql()
{
    // Slips in the order they were stored, each slip's lines likewise. A
    // slip that names nobody (a counter sale) is no party's goods.
    return QStringLiteral("SELECT i.Category, i.ItemCode,"
                          " (SELECT t.Description FROM ItemInfo t"
                          "  WHERE t.ItemCode = i.ItemCode AND t.Category = i.Category LIMIT 1),"
                          " i.Quantity, i.Rate, i.TotalDis"
                          " FROM IssueSlips s JOIN SaleItems i ON i.IssueSlipNo = s.IssueSlipNo"
                          " WHERE s.CName = ? AND s.CName <> '' AND %1"
                          " ORDER BY s.rowid, i.rowid")
        .arg(Dates::DayRange::where(QStringLiteral("s.IDate")));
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
    double quantity = 0;
    double total = 0;
    double discount = 0;
    for (const QVariantList &row : rows) {
        quantity += row.value(kQuantity).toDouble();
        total += row.value(kTotal).toDouble();
        discount += row.value(kDiscount).toDouble();
    }
    QVariantList cells(captions().size(), QString());
    cells[kQuantity - 1] = QStringLiteral("Total");
    cells[kQuantity] = Numbers::numberText(Numbers::roundHalfEven(quantity, 3));
    cells[kTotal] = Numbers::numberText(Numbers::roundHalfEven(total, 2));
    cells[kDiscount] = Numbers::numberText(Numbers::roundHalfEven(discount, 2));
    return cells;
}

QList<QVariantList> GoodsReport::items(const QList<QVariantList> &lines)
{
    QList<Item> items; // in the order each first occurs
    QHash<QString, qsizetype> byKey;
    for (const QVariantList &line : lines) {
        const QString key = itemKey(line.value(0).toString(), line.value(1).toString());
        const double quantity = line.value(3).toDouble();
        auto found = byKey.constFind(key);
        if (found == byKey.constEnd()) {
            found = byKey.insert(key, items.size());
            Item item;
            item.category = line.value(0).toString();
            item.code = line.value(1).toString();
            item.description = line.value(2).toString();
            item.rate = line.value(4).toDouble();
            items << item;
        }
        Item &item = items[*found];
        item.quantities << Numbers::numberText(quantity);
        item.totalQty += quantity;
        item.discount += line.value(5).toDouble();
    }
    QList<QVariantList> rows;
    rows.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item &item = items.at(i);
        rows << QVariantList{i + 1,
                             item.category,
                             item.code,
                             item.description,
                             item.quantities.join(QLatin1Char('+')),
                             item.totalQty,
                             item.rate,
                             AmountRules::quantityAtRate(item.totalQty, item.rate),
                             item.discount};
    }
    return rows;
}

ReportRun GoodsReport::run(const QString &party, const QDate &from, const QDate &to)
{
    ReportRun run;
    run.sql = linesSql();
    run.values = QVariantList{party.trimmed()} + Dates::dayRange(from, to).values();
    return run;
}

Loaded<QList<QVariantList>> GoodsReport::rows(const QString &party, const QDate &from,
                                              const QDate &to)
{
    const Loaded<QList<QVariantList>> lines = run(party, from, to).readRows(
        m_db, QStringLiteral("The goods report could not be worked out."));
    if (!lines.ok())
        return lines;
    return items(*lines);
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

Print::Listing GoodsReport::listing(const QString &heading, const QList<QVariantList> &lines)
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
    listing.rows = items(lines);
    listing.totals = totals(listing.rows);
    return listing;
}
