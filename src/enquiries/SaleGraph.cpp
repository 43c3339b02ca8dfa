#include "enquiries/SaleGraph.h"

#include "core/Dates.h"

namespace {

// The rows the graph counts, in the period: the purchases (their
// NetAmount as Debit), the date compared as stored so the purchases' date
// index serves it, and the sales as the file keeps them summed a row a day
// (SaleDays; their NetAmount as Credit, a day with bills only): the account
// details' figures without reading every bill of the period. Months are
// whole, so the days of a month's row are those of its month.
QString periodRows(SaleGraph::By by)
{
    const int length = by == SaleGraph::By::Month ? 7 : 10;
    return QStringLiteral(" FROM (SELECT substr(PDate, 1, %1) AS PDate, NetAmount AS Debit,"
                          " 0 AS Credit FROM Purchase WHERE ")
               .arg(length)
        + Dates::DayRange::where(QStringLiteral("PDate"))
        + QStringLiteral(" UNION ALL SELECT substr(Day, 1, %1), 0, NetAmount FROM SaleDays"
                         " WHERE Day >= ? AND Day < ? AND Bills > 0)")
              .arg(length);
}

QVariantList periodValues(SaleGraph::By by, const SaleGraph::Period &period)
{
    // By month, whole months on both sides, as the graph's months are.
    const SaleGraph::Period shown =
        by == SaleGraph::By::Month ? SaleGraph::period(by, period.from, period.to) : period;
    const Dates::DayRange range = Dates::dayRange(shown.from, shown.to);
    return QVariantList{range.from, range.after, range.from, range.after};
}

QString dayOf()
{
    return QStringLiteral("substr(PDate, 1, 10)");
}

QString monthOf()
{
    return QStringLiteral("substr(PDate, 1, 7)");
}

} // namespace

SaleGraph::Period SaleGraph::period(By by, const QDate &from, const QDate &to)
{
    if (by == By::Day)
        return {from, to};
    const QDate first(from.year(), from.month(), 1);
    const QDate toMonth(to.year(), to.month(), 1);
    return {first, toMonth.addMonths(1).addDays(-1)};
}

SaleGraph::Query SaleGraph::grid(By by, const Period &period)
{
    // The grouped day or month is a column of the inner query, so the outer
    // one shows it without reading a date again.
    const QString shown = by == By::Day
        ? Dates::displaySql(QStringLiteral("Period"))
        : QStringLiteral("(CAST(substr(Period, 6, 2) AS INTEGER) || '-' || substr(Period, 1, 4))");
    // The serial number's column first, empty: the list numbers the rows.
    return {QStringLiteral("SELECT NULL, %1, Purchase, Sale FROM (SELECT %2 AS Period,"
                           " total(Debit) AS Purchase, total(Credit) AS Sale")
                    .arg(shown, by == By::Day ? dayOf() : monthOf())
                + periodRows(by) + QStringLiteral(" GROUP BY Period) ORDER BY Period"),
            periodValues(by, period)};
}

ReportRun SaleGraph::values(By by, const Period &period)
{
    const Query query = grid(by, period);
    ReportRun run;
    run.sql = query.sql;
    run.values = query.values;
    return run;
}

QStringList SaleGraph::gridCaptions()
{
    return {QStringLiteral("Sr."), QStringLiteral("Date"), QStringLiteral("Purchase"),
            QStringLiteral("Sale")};
}

QList<int> SaleGraph::gridWidths()
{
    return {500, 3000, 2000, 2000};
}

Loaded<QList<SaleGraph::Point>> SaleGraph::points(By by, const Period &period)
{
    const Loaded<Rows> rows = m_db.read(
        QStringLiteral("The purchases and sales of the period could not be read."),
        QStringLiteral("SELECT %1 AS Period, total(Debit), total(Credit)")
                .arg(by == By::Day ? dayOf() : monthOf())
            + periodRows(by) + QStringLiteral(" GROUP BY Period ORDER BY Period"),
        periodValues(by, period));
    if (!rows.ok())
        return rows.failure<QList<Point>>();
    QList<Point> points;
    points.reserve(rows->size());
    for (int r = 0; r < rows->size(); ++r) {
        const Row row = rows->at(r);
        const QString period = row.text(0);
        const QString label = by == By::Day
            ? Dates::display(Dates::fromStored(period))
            : Dates::displayMonth(Dates::fromStored(period + QStringLiteral("-01")));
        points.append({label, row.number(1), row.number(2)});
    }
    return points;
}

Loaded<QString> SaleGraph::storedPeriodCaption()
{
    const Loaded<Rows> rows =
        m_db.read(QStringLiteral("The period of the graph could not be read."),
                  QStringLiteral("SELECT FromDate, ToDate FROM gDate ORDER BY rowid LIMIT 1"));
    if (!rows.ok())
        return rows.failure<QString>();
    const QDate from = Dates::fromStored(rows->first().text(0));
    const QDate to = Dates::fromStored(rows->first().text(1));
    if (!from.isValid() || !to.isValid())
        return QString();
    return Dates::display(from) + QStringLiteral(" To ") + Dates::display(to);
}

QStringList SaleGraph::chartTypes()
{
    return {QStringLiteral("2D Area"), QStringLiteral("2D Bar"),  QStringLiteral("2D Combination"),
            QStringLiteral("2D Line"), QStringLiteral("2D Step"), QStringLiteral("3D Area"),
            QStringLiteral("3D Bar"),  QStringLiteral("3D Combination"), QStringLiteral("3D Line"),
            QStringLiteral("3D Step")};
}

std::optional<SaleGraph::ChartType> SaleGraph::chartTypeOf(const QString &text)
{
    static const struct
    {
        const char *text;
        ChartType type;
    } types[] = {{"3D Bar", {Chart::Bar, true, 0}},
                 {"2D Bar", {Chart::Bar, false, 1}},
                 {"3D Line", {Chart::Line, true, 2}},
                 {"2D Line", {Chart::Line, false, 3}},
                 {"3D Area", {Chart::Area, true, 4}},
                 {"2D Area", {Chart::Area, false, 5}},
                 {"3D Step", {Chart::Step, true, 6}},
                 {"2D Step", {Chart::Step, false, 7}},
                 {"3D Combination", {Chart::Combination, true, 8}},
                 {"2D Combination", {Chart::Combination, false, 9}},
                 {"2D Pie", {Chart::Pie, false, 14}}};
    for (const auto &type : types)
        if (text == QLatin1String(type.text))
            return type.type;
    return std::nullopt;
}
