#include "enquiries/StockAnalysis.h"

#include "core/Dates.h"

namespace {

// What a criterion ranks by, and which way.
struct Ranking
{
    const char *value;
    bool descending;
};

Ranking rankingOf(StockAnalysis::Criterion criterion)
{
    using C = StockAnalysis::Criterion;
    switch (criterion) {
    case C::TopSale:
        return {"sum(S.Sold)", true};
    case C::TopPurchase:
        return {"sum(S.Purchased)", true};
    case C::LeastSale:
        return {"sum(S.Sold)", false};
    case C::LeastPurchase:
        return {"sum(S.Purchased)", false};
    case C::NegativeStock:
        return {"ifnull(I.Quantity, 0)", false};
    case C::TopStock:
        break;
    }
    return {"ifnull(I.Quantity, 0)", true};
}

// The quantities the bills of a period sold per category, item code and
// unit, as rows to add up by that key: its whole months from the sums the
// file keeps (SaleItemMonths), the days before its first and after its last
// whole month from the bills' lines, so a year reads a row per item and
// month rather than every line. The lines' null keys stand as '', as the
// kept sums hold them.
using Sold = StockAnalysis::Query;

Sold soldIn(const QDate &from, const QDate &to)
{
    const QString lines = QStringLiteral(
        "SELECT ifnull(SI.Category, '') AS Category, ifnull(SI.ItemCode, '') AS ItemCode,"
        " ifnull(SI.Unit, '') AS Unit, SI.Quantity AS Quantity"
        " FROM Sales S JOIN SaleItems SI ON SI.IssueSlipNo = S.IssueSlipNo WHERE ")
        + Dates::DayRange::where(QStringLiteral("S.BillDate"));
    QStringList parts;
    QVariantList values;
    const auto linesOf = [&](const QDate &first, const QDate &last) {
        parts << lines;
        values << Dates::dayRange(first, last).values();
    };
    const QDate firstMonth = !from.isValid() || from.day() == 1
        ? from
        : QDate(from.year(), from.month(), 1).addMonths(1);
    const QDate after = to.addDays(1);
    const QDate afterMonths = after.isValid() ? QDate(after.year(), after.month(), 1) : QDate();
    if (!firstMonth.isValid() || !afterMonths.isValid() || firstMonth >= afterMonths) {
        linesOf(from, to);
    } else {
        // Up to a year of months is read by month and sorted into items;
        // more is read in item order from the kept sums' index by item, every
        // month of it, which costs less than sorting years of them.
        const bool byItem = firstMonth.addYears(1) < afterMonths;
        parts << QStringLiteral("SELECT Category, ItemCode, Unit, total(Quantity) AS Quantity"
                                " FROM SaleItemMonths WHERE %1Month >= ? AND %1Month < ? AND Lines > 0"
                                " GROUP BY Category, ItemCode, Unit")
                     .arg(byItem ? QStringLiteral("+") : QString());
        values << Dates::toStored(firstMonth).left(7) << Dates::toStored(afterMonths).left(7);
        if (from < firstMonth)
            linesOf(from, firstMonth.addDays(-1));
        if (afterMonths <= to)
            linesOf(afterMonths, to);
    }
    return {parts.join(QStringLiteral(" UNION ALL ")), values};
}

} // namespace

QStringList StockAnalysis::criteria()
{
    return {QStringLiteral("Top Sale Items"),       QStringLiteral("Top Purchase Items"),
            QStringLiteral("Least Sale Items"),     QStringLiteral("Least Purchase Items"),
            QStringLiteral("Negative Stock"),       QStringLiteral("Top Stock")};
}

QStringList StockAnalysis::captions()
{
    return {QStringLiteral("Sr."),       QStringLiteral("Category"),  QStringLiteral("Item code"),
            QStringLiteral("Description"), QStringLiteral("Purchased"), QStringLiteral("Sold"),
            QStringLiteral("Stock")};
}

QList<int> StockAnalysis::widths()
{
    return {500, 1600, 1100, 3000, 1000, 1000, 1000};
}

int StockAnalysis::topOf(const QString &text)
{
    bool whole = false;
    const int top = text.trimmed().toInt(&whole);
    return whole && top > 0 ? top : 0;
}

StockAnalysis::Query StockAnalysis::ranking(Criterion criterion, const QDate &from,
                                            const QDate &to, int top) const
{
    // What each item's rows add up: a period's purchases per category, item
    // code and unit, and its sales per the same key counted in packs (the
    // unit's pack in a retail shop); or the items at 0 or below, their stock
    // as sold.
    Query position;
    if (criterion == Criterion::NegativeStock) {
        position.sql = QStringLiteral("SELECT Category, ItemCode, 0.0, Quantity FROM ItemInfo"
                                      " WHERE Quantity <= 0 AND PastItem = 0");
    } else {
        const Sold sold = soldIn(from, to);
        const QString packs = m_businessMode == QLatin1String("RETAIL")
            ? QStringLiteral("total(Quantity) / packfactor(Unit)")
            : QStringLiteral("total(Quantity)");
        position.sql = QStringLiteral("SELECT PI.Category, PI.ItemCode, total(PI.Quantity), 0.0"
                                      " FROM Purchase P JOIN PurchaseItems PI ON PI.PID = P.PID"
                                      " WHERE ")
            + Dates::DayRange::where(QStringLiteral("P.PDate"))
            + QStringLiteral(" GROUP BY PI.Category, PI.ItemCode, PI.Unit UNION ALL"
                             " SELECT Category, ItemCode, 0.0, roundhalfeven(%1, 2) FROM (")
                  .arg(packs)
            + sold.sql + QStringLiteral(") GROUP BY Category COLLATE NOCASE,"
                                        " ItemCode COLLATE NOCASE, Unit COLLATE NOCASE");
        position.values = Dates::dayRange(from, to).values() + sold.values;
    }
    // The n-th row's value is read once by the same grouping; every row whose
    // value reaches it is listed, so the rows tying with the n-th stay. Fewer
    // than n rows leave no n-th value, and then every row is listed.
    const Ranking ranking = rankingOf(criterion);
    const auto grouped = [](const QString &s, const QString &i) {
        return QStringLiteral(" FROM StockPosition %1 JOIN ItemInfo %2"
                              " ON %2.Category = %1.Category AND %2.ItemCode = %1.ItemCode"
                              " GROUP BY %1.Category COLLATE NOCASE, %1.ItemCode COLLATE NOCASE,"
                              " %2.Description, %2.Quantity")
            .arg(s, i);
    };
    const auto value = [&](const QString &s, const QString &i) {
        return QString::fromLatin1(ranking.value).replace(QLatin1String("S."), s + '.').replace(
            QLatin1String("I."), i + '.');
    };
    const QString direction = ranking.descending ? QStringLiteral("DESC") : QStringLiteral("ASC");
    const QString reaches = ranking.descending ? QStringLiteral(">=") : QStringLiteral("<=");
    const QString beyondAll = ranking.descending ? QStringLiteral("-1e308") : QStringLiteral("1e308");
    const QString s = QStringLiteral("S"), i = QStringLiteral("I");
    const QString n = QStringLiteral("S2"), m = QStringLiteral("I2");
    return {QStringLiteral("WITH StockPosition (Category, ItemCode, Purchased, Sold) AS (")
                + position.sql
                + QStringLiteral(") SELECT '' AS Sr, S.Category, S.ItemCode, I.Description,"
                                 " stockfigure(sum(S.Purchased)) AS pQty,"
                                 " stockfigure(sum(S.Sold)) AS SQty, stockfigure(I.Quantity) AS CQty")
                + grouped(s, i)
                + QStringLiteral(" HAVING %1 %2 ifnull((SELECT %3%4 ORDER BY 1 %5 LIMIT 1 OFFSET ?), %6)"
                                 " ORDER BY %1 %5, S.Category COLLATE NOCASE,"
                                 " S.ItemCode COLLATE NOCASE")
                      .arg(value(s, i), reaches, value(n, m), grouped(n, m), direction, beyondAll),
            position.values + QVariantList{top - 1}};
}

ReportRun StockAnalysis::run(Criterion criterion, const QString &top, const QDate &from,
                             const QDate &to)
{
    ReportRun run;
    const int rows = topOf(top);
    if (rows == 0) {
        run.refusal = ActionResult::refused(QStringLiteral("Please Enter Valid Top Value!"),
                                            QStringLiteral("TxtTop"));
        return run;
    }
    const Query ranked = ranking(criterion, from, to, rows);
    run.sql = ranked.sql;
    run.values = ranked.values;
    // Every row is ranked before the first shows; a count would rank them
    // all again before it.
    run.countedWhenIdle = true;
    return run;
}
