#include "statements/GoodsReport.h"

#include "core/AmountRules.h"
#include "core/AccountGroups.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "print/QueryRows.h"

#include <QHash>

#include <memory>
#include <vector>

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

// The party's lines folded into one row an item, in the order each item
// first occurs.
class ItemFold
{
public:
    // One line as linesSql reads it: category, item code, description,
    // quantity, rate and discount.
    void add(const QVariant &category, const QVariant &code, const QVariant &description,
             const QVariant &quantity, const QVariant &rate, const QVariant &discount)
    {
        const QString key = itemKey(category.toString(), code.toString());
        const double taken = quantity.toDouble();
        auto found = m_byKey.constFind(key);
        if (found == m_byKey.constEnd()) {
            found = m_byKey.insert(key, m_items.size());
            Item item;
            item.category = category.toString();
            item.code = code.toString();
            item.description = description.toString();
            item.rate = rate.toDouble();
            m_items << item;
        }
        Item &item = m_items[*found];
        item.quantities << Numbers::numberText(taken);
        item.totalQty += taken;
        item.discount += discount.toDouble();
    }

    qsizetype size() const { return m_items.size(); }

    // Item i's row, numbered from 1, in the columns of captions().
    QVariantList row(qsizetype i) const
    {
        const Item &item = m_items.at(i);
        return {i + 1,
                item.category,
                item.code,
                item.description,
                item.quantities.join(QLatin1Char('+')),
                item.totalQty,
                item.rate,
                AmountRules::quantityAtRate(item.totalQty, item.rate),
                item.discount};
    }

    // The totals row over every item (GoodsReport::totals of every row).
    QVariantList totals() const
    {
        std::vector<double> quantities, totals, discounts;
        for (const Item &item : m_items) {
            quantities.push_back(item.totalQty);
            totals.push_back(AmountRules::quantityAtRate(item.totalQty, item.rate));
            discounts.push_back(item.discount);
        }
        return totalsRow(quantities, totals, discounts);
    }

    static QVariantList totalsRow(const std::vector<double> &quantities,
                                  const std::vector<double> &totals,
                                  const std::vector<double> &discounts)
    {
        // The columns of row(): Total_Qty, Total and Discount.
        constexpr int kQuantity = 5;
        constexpr int kTotal = 7;
        constexpr int kDiscount = 8;
        QVariantList cells(GoodsReport::captions().size(), QString());
        cells[kQuantity - 1] = QStringLiteral("Total");
        cells[kQuantity] = Numbers::numberText(AmountRules::quantityTotal(quantities));
        cells[kTotal] = Numbers::numberText(AmountRules::columnTotal(totals));
        cells[kDiscount] = Numbers::numberText(AmountRules::columnTotal(discounts));
        return cells;
    }

private:
    QList<Item> m_items;
    QHash<QString, qsizetype> m_byKey;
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
    const auto column = [&rows](int field) {
        std::vector<double> figures;
        figures.reserve(size_t(rows.size()));
        for (const QVariantList &row : rows)
            figures.push_back(row.value(field).toDouble());
        return figures;
    };
    return ItemFold::totalsRow(column(5), column(7), column(8));
}

QList<QVariantList> GoodsReport::items(const QList<QVariantList> &lines)
{
    ItemFold fold;
    for (const QVariantList &line : lines)
        fold.add(line.value(0), line.value(1), line.value(2), line.value(3), line.value(4),
                 line.value(5));
    QList<QVariantList> rows;
    rows.reserve(fold.size());
    for (qsizetype i = 0; i < fold.size(); ++i)
        rows << fold.row(i);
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
    Print::Listing listing = columns(heading);
    listing.rows = items(lines);
    listing.totals = totals(listing.rows);
    return listing;
}

Print::Listing GoodsReport::preview(Database &db, const QString &heading, const QString &party,
                                    const QDate &from, const QDate &to)
{
    Print::Listing listing = columns(heading);
    const ReportRun read = GoodsReport(db).run(party, from, to);
    // Every line goes into the items before the first item's row is whole;
    // the rows are made as the pages are laid out.
    auto fold = std::make_shared<ItemFold>();
    auto made = std::make_shared<qsizetype>(0);
    listing.source = std::make_shared<Print::QueryRows>(
        db, QStringLiteral("The goods report could not be worked out."), read.sql, read.values,
        [fold](const Statement &line, QList<Print::Table::Row> &) {
            fold->add(line.value(0), line.value(1), line.value(2), line.value(3), line.value(4),
                      line.value(5));
        },
        [fold, made](QList<Print::Table::Row> &rows, int wanted) {
            for (int n = 0; n < wanted && *made < fold->size(); ++n)
                rows.append({Print::Table::RowKind::Detail, fold->row((*made)++)});
            if (*made < fold->size())
                return true;
            rows.append({Print::Table::RowKind::Total, fold->totals()});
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
