#include "enquiries/StockAnalysis.h"

#include "core/Dates.h"

namespace {

// What a criterion ranks by, and which way.
struct Ranking
{
    const char *value;  // over the grouped rows S of an item I
    const char *byItem; // over an item's row %1 of its figures
    bool descending;
};

Ranking rankingOf(StockAnalysis::Criterion criterion)
{
    using C = StockAnalysis::Criterion;
    switch (criterion) {
    case C::TopSale:
        return {"sum(S.Sold)", "ifnull(%1.Sold, 0.0)", true};
    case C::TopPurchase:
        return {"sum(S.Purchased)", "ifnull(%1.Purchased, 0.0)", true};
    case C::LeastSale:
        return {"sum(S.Sold)", "ifnull(%1.Sold, 0.0)", false};
    case C::LeastPurchase:
        return {"sum(S.Purchased)", "ifnull(%1.Purchased, 0.0)", false};
    case C::NegativeStock:
        return {"ifnull(I.Quantity, 0)", "ifnull(%1.Quantity, 0)", false};
    case C::TopStock:
        break;
    }
    return {"ifnull(I.Quantity, 0)", "ifnull(%1.Quantity, 0)", true};
}

// A period as the kept sums serve it: the whole months of the period
// [firstMonth, afterMonths) and, among them, the whole years of the books
// [firstYear, afterYears) (from 1 April); the days outside its months are
// read from the lines. A period too short for a month, or without a date,
// has no months; one without a whole year has no years.
struct Span
{
    QDate from, to;
    QDate firstMonth, afterMonths;
    QDate firstYear, afterYears;

    Span(const QDate &first, const QDate &last) : from(first), to(last)
    {
        const QDate month = !from.isValid() || from.day() == 1
            ? from
            : QDate(from.year(), from.month(), 1).addMonths(1);
        const QDate after = to.addDays(1);
        const QDate afterMonth = after.isValid() ? QDate(after.year(), after.month(), 1) : QDate();
        if (!month.isValid() || !afterMonth.isValid() || month >= afterMonth)
            return;
        firstMonth = month;
        afterMonths = afterMonth;
        QDate year(month.year(), 4, 1);
        if (year < month)
            year = year.addYears(1);
        QDate afterYear(afterMonth.year(), 4, 1);
        if (afterYear > afterMonth)
            afterYear = afterYear.addYears(-1);
        if (year < afterYear) {
            firstYear = year;
            afterYears = afterYear;
        }
    }
    bool hasMonths() const { return firstMonth.isValid(); }
    bool hasYears() const { return firstYear.isValid(); }
    // Whole years of the books and nothing else.
    bool yearsOnly() const { return hasYears() && from == firstYear && to.addDays(1) == afterYears; }
    bool oneYear() const { return hasYears() && firstYear.addYears(1) == afterYears; }
    QVariantList years() const
    {
        return {QString::number(firstYear.year()), QString::number(afterYears.year())};
    }
    // The kept sums by item and year of its whole years, as a condition on
    // the kept row K and its values: one year is read by its key alone, so
    // its rows are found without walking the item's other years.
    QString keptYears() const
    {
        return oneYear() ? QStringLiteral("K.Year = ?")
                         : QStringLiteral("K.Year >= ? AND K.Year < ?");
    }
    QVariantList keptYearValues() const
    {
        return oneYear() ? QVariantList{years().first()} : years();
    }
};

using Piece = StockAnalysis::Query;

// The ranking of the last search, its place the key: the connection's own,
// so nothing of the shop's file is written.
constexpr char kRankingTable[] = "StockRanking";

// Rows (Category, ItemCode, Unit, Quantity) to add up by that key, read
// through a UNION ALL of pieces.
struct Pieces
{
    QStringList parts;
    QVariantList values;

    void add(const QString &sql, const QVariantList &bound)
    {
        parts << sql;
        values << bound;
    }
    Piece joined() const { return {parts.join(QStringLiteral(" UNION ALL ")), values}; }
};

// The lines of the documents of the days from `first` to `last`: `lines`
// is a SELECT of them ending in its WHERE, the date its column `date`. The
// lines' null keys stand as '', as the kept sums hold them.
void addLines(Pieces &pieces, const QString &lines, const QString &date, const QDate &first,
              const QDate &last)
{
    pieces.add(lines + Dates::DayRange::where(date), Dates::dayRange(first, last).values());
}

// A kept table by item and year: its rows of the years `span` holds
// whole, added up by item and unit.
void addYears(Pieces &pieces, const char *table, const Span &span)
{
    pieces.add(QStringLiteral("SELECT Category, ItemCode, Unit, total(Quantity) AS Quantity"
                              " FROM %1 WHERE Year >= ? AND Year < ? AND Lines > 0"
                              " GROUP BY Category, ItemCode, Unit")
                   .arg(QLatin1String(table)),
               span.years());
}

// The kept sums by month of the months from `first` to before `after`.
void addMonths(Pieces &pieces, const QDate &first, const QDate &after)
{
    if (first >= after)
        return;
    // Up to a year of months is read by month and sorted into items; more is
    // read in item order from the kept sums' index by item, every month of
    // it, which costs less than sorting years of them.
    const bool byItem = first.addYears(1) < after;
    pieces.add(QStringLiteral("SELECT Category, ItemCode, Unit, total(Quantity) AS Quantity"
                              " FROM SaleItemMonths WHERE %1Month >= ? AND Month < ? AND Lines > 0"
                              " GROUP BY Category, ItemCode, Unit")
                   .arg(byItem ? QStringLiteral("+") : QString()),
               {Dates::toStored(first).left(7), Dates::toStored(after).left(7)});
}

// The quantities the bills of a period sold: its whole years of the books
// from SaleItemYears, its other whole months from SaleItemMonths, the days
// before its first and after its last whole month from the bills' lines.
Piece soldIn(const Span &span)
{
    const QString lines = QStringLiteral(
        "SELECT ifnull(SI.Category, '') AS Category, ifnull(SI.ItemCode, '') AS ItemCode,"
        " ifnull(SI.Unit, '') AS Unit, SI.Quantity AS Quantity"
        " FROM Sales S JOIN SaleItems SI ON SI.IssueSlipNo = S.IssueSlipNo WHERE ");
    const QString date = QStringLiteral("S.BillDate");
    Pieces pieces;
    if (!span.hasMonths()) {
        addLines(pieces, lines, date, span.from, span.to);
        return pieces.joined();
    }
    if (span.hasYears()) {
        addMonths(pieces, span.firstMonth, span.firstYear);
        addYears(pieces, "SaleItemYears", span);
        addMonths(pieces, span.afterYears, span.afterMonths);
    } else {
        addMonths(pieces, span.firstMonth, span.afterMonths);
    }
    if (span.from < span.firstMonth)
        addLines(pieces, lines, date, span.from, span.firstMonth.addDays(-1));
    if (span.afterMonths <= span.to)
        addLines(pieces, lines, date, span.afterMonths, span.to);
    return pieces.joined();
}

// The quantities the purchases of a period bought: its whole years of the
// books from PurchaseItemYears, the rest from the purchases' lines.
Piece boughtIn(const Span &span)
{
    const QString lines = QStringLiteral(
        "SELECT ifnull(PI.Category, '') AS Category, ifnull(PI.ItemCode, '') AS ItemCode,"
        " ifnull(PI.Unit, '') AS Unit, PI.Quantity AS Quantity"
        " FROM Purchase P JOIN PurchaseItems PI ON PI.PID = P.PID WHERE ");
    const QString date = QStringLiteral("P.PDate");
    Pieces pieces;
    if (!span.hasYears()) {
        addLines(pieces, lines, date, span.from, span.to);
        return pieces.joined();
    }
    addYears(pieces, "PurchaseItemYears", span);
    if (span.from < span.firstYear)
        addLines(pieces, lines, date, span.from, span.firstYear.addDays(-1));
    if (span.afterYears <= span.to)
        addLines(pieces, lines, date, span.afterYears, span.to);
    return pieces.joined();
}

// Whether any line of a bill or a purchase falls on the days of a period
// with whole years outside them, as one query giving 1 or 0: each piece
// the ranking would read besides the kept years (the kept sales of the
// months, the lines of the days), asked whether it holds a row.
Piece outsideYears(const Span &span)
{
    QStringList probes;
    QVariantList values;
    const auto lines = [&](const char *sql, const char *date, const QDate &first,
                           const QDate &last) {
        if (first > last)
            return;
        probes << QLatin1String(sql) + Dates::DayRange::where(QLatin1String(date));
        values << Dates::dayRange(first, last).values();
    };
    const auto months = [&](const QDate &first, const QDate &after) {
        if (first >= after)
            return;
        probes << QStringLiteral("SELECT 1 FROM SaleItemMonths WHERE Month >= ? AND Month < ?"
                                 " AND Lines > 0");
        values << Dates::toStored(first).left(7) << Dates::toStored(after).left(7);
    };
    const char *sold = "SELECT 1 FROM Sales S JOIN SaleItems SI ON SI.IssueSlipNo = S.IssueSlipNo"
                       " WHERE ";
    const char *bought = "SELECT 1 FROM Purchase P JOIN PurchaseItems PI ON PI.PID = P.PID WHERE ";
    months(span.firstMonth, span.firstYear);
    months(span.afterYears, span.afterMonths);
    lines(sold, "S.BillDate", span.from, span.firstMonth.addDays(-1));
    lines(sold, "S.BillDate", span.afterMonths, span.to);
    lines(bought, "P.PDate", span.from, span.firstYear.addDays(-1));
    lines(bought, "P.PDate", span.afterYears, span.to);
    if (probes.isEmpty())
        return {QStringLiteral("SELECT 0"), {}};
    return {QStringLiteral("SELECT EXISTS (") + probes.join(QStringLiteral(") OR EXISTS ("))
                + QLatin1Char(')'),
            values};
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
                                            const QDate &to, bool wholeHistory) const
{
    const Ranking ranking = rankingOf(criterion);
    const QString direction = ranking.descending ? QStringLiteral("DESC") : QStringLiteral("ASC");
    // A sale's packs: the quantity over the unit's pack in a retail shop, the
    // quantity itself in any other.
    const bool retail = m_businessMode == QLatin1String("RETAIL");
    const auto packs = [retail](const QString &quantity, const QString &unit) {
        return retail ? QStringLiteral("%1 / packfactor(%2)").arg(quantity, unit) : quantity;
    };
    const Span span(from, to);
    if (criterion != Criterion::NegativeStock && span.yearsOnly()) {
        // Whole years of the books: each item's purchases and sales read by
        // the item from the kept sums by item and year, a few rows an item;
        // years that hold every line there is, from the kept sums over the
        // whole history, a row an item and unit however many years.
        const bool oneRowAUnit = wholeHistory || span.oneYear();
        const QString kept = QStringLiteral(
            "FROM %1 K WHERE K.Category = I.Category AND K.ItemCode = I.ItemCode"
            " AND %2K.Lines > 0")
            .arg(QStringLiteral("%1"),
                 wholeHistory ? QString() : span.keptYears() + QStringLiteral(" AND "));
        const QString purchases =
            wholeHistory ? QStringLiteral("PurchaseItemTotals") : QStringLiteral("PurchaseItemYears");
        const QString sales =
            wholeHistory ? QStringLiteral("SaleItemTotals") : QStringLiteral("SaleItemYears");
        // Packs are rounded per unit: where an item has a row a unit they
        // are rounded as read; over more years they are added up by unit
        // first.
        const QString sold = oneRowAUnit
            ? QStringLiteral("SELECT sum(roundhalfeven(%1, 2)) %2")
                  .arg(packs(QStringLiteral("K.Quantity"), QStringLiteral("K.Unit")),
                       kept.arg(sales))
            : QStringLiteral("SELECT sum(Packs) FROM (SELECT roundhalfeven(%1, 2) AS Packs %2"
                             " GROUP BY K.Unit)")
                  .arg(packs(QStringLiteral("total(K.Quantity)"), QStringLiteral("K.Unit")),
                       kept.arg(sales));
        const QVariantList years = wholeHistory ? QVariantList() : span.keptYearValues();
        return {QStringLiteral("SELECT R.Category, R.ItemCode, R.Description,"
                               " ifnull(R.Purchased, 0.0), ifnull(R.Sold, 0.0), R.Quantity, %3"
                               " FROM (SELECT I.Category, I.ItemCode, I.Description, I.Quantity,"
                               " (SELECT sum(K.Quantity) %1) AS Purchased, (%2) AS Sold"
                               " FROM ItemInfo I LIMIT -1) R"
                               " WHERE R.Purchased IS NOT NULL OR R.Sold IS NOT NULL"
                               " ORDER BY 7 %4, R.Category COLLATE NOCASE,"
                               " R.ItemCode COLLATE NOCASE")
                    .arg(kept.arg(purchases), sold,
                         QString::fromLatin1(ranking.byItem).arg(QStringLiteral("R")), direction),
                years + years};
    }
    // What each item's rows add up: a period's purchases per category, item
    // code and unit, and its sales per the same key counted in packs; or the
    // items at 0 or below, their stock as sold.
    Query position;
    if (criterion == Criterion::NegativeStock) {
        position.sql = QStringLiteral("SELECT Category, ItemCode, 0.0, Quantity FROM ItemInfo"
                                      " WHERE Quantity <= 0 AND PastItem = 0");
    } else {
        const Piece bought = boughtIn(span);
        const Piece sold = soldIn(span);
        const QString byKey = QStringLiteral(") GROUP BY Category COLLATE NOCASE,"
                                             " ItemCode COLLATE NOCASE, Unit COLLATE NOCASE");
        position.sql = QStringLiteral("SELECT Category, ItemCode, total(Quantity), 0.0 FROM (")
            + bought.sql + byKey
            + QStringLiteral(" UNION ALL SELECT Category, ItemCode, 0.0, roundhalfeven(%1, 2) FROM (")
                  .arg(packs(QStringLiteral("total(Quantity)"), QStringLiteral("Unit")))
            + sold.sql + byKey;
        position.values = bought.values + sold.values;
    }
    // An item is listed under its category and code as the items hold them,
    // whatever case its lines wrote them in.
    return {QStringLiteral("WITH StockPosition (Category, ItemCode, Purchased, Sold) AS (")
                + position.sql
                + QStringLiteral(") SELECT I.Category, I.ItemCode, I.Description, sum(S.Purchased),"
                                 " sum(S.Sold), I.Quantity, %1 FROM StockPosition S JOIN ItemInfo I"
                                 " ON I.Category = S.Category AND I.ItemCode = S.ItemCode"
                                 " GROUP BY S.Category COLLATE NOCASE, S.ItemCode COLLATE NOCASE,"
                                 " I.Description, I.Quantity"
                                 " ORDER BY 7 %2, S.Category COLLATE NOCASE,"
                                 " S.ItemCode COLLATE NOCASE")
                      .arg(QString::fromLatin1(ranking.value), direction),
            position.values};
}

ActionResult StockAnalysis::fill(Criterion criterion, const QDate &from, const QDate &to,
                                 int top)
{
    Save save(m_db, QStringLiteral("The stock analysis could not be worked out."));
    // The days of a period outside its whole years of the books that hold
    // no line of a bill or a purchase add nothing to it (every year there
    // has been, a period begun on a day before the shop's first), so it
    // ranks as those years alone, read a few rows an item.
    const Span span(from, to);
    QDate first = from, last = to;
    if (criterion != Criterion::NegativeStock && span.hasYears() && !span.yearsOnly()) {
        const Piece outside = outsideYears(span);
        const Scalar held = save.scalar(outside.sql, outside.values);
        if (!save.ok())
            return save.failed();
        if (held.toInt() == 0) {
            first = span.firstYear;
            last = span.afterYears.addDays(-1);
        }
    }
    // Whole years outside which the kept sums hold no line of a bill or a
    // purchase (every year there has been) rank from the kept sums over the
    // whole history, which do not grow with the years.
    bool wholeHistory = false;
    const Span years(first, last);
    if (criterion != Criterion::NegativeStock && years.yearsOnly() && !years.oneYear()) {
        const Scalar outside = save.scalar(
            QStringLiteral("SELECT EXISTS (SELECT 1 FROM SaleItemYears WHERE Year < ?1 AND Lines > 0)"
                           " OR EXISTS (SELECT 1 FROM SaleItemYears WHERE Year >= ?2 AND Lines > 0)"
                           " OR EXISTS (SELECT 1 FROM PurchaseItemYears WHERE Year < ?1"
                           " AND Lines > 0)"
                           " OR EXISTS (SELECT 1 FROM PurchaseItemYears WHERE Year >= ?2"
                           " AND Lines > 0)"),
            years.years());
        if (!save.ok())
            return save.failed();
        wholeHistory = outside.toInt() == 0;
    }
    const Query ranked = ranking(criterion, first, last, wholeHistory);
    // Rows written in the ranking's order into an emptied table take their
    // places from 1 as their keys. The rows tying with the n-th follow it,
    // so the list ends at the last row whose value is the n-th's.
    if (!save.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (Position INTEGER PRIMARY"
                                  " KEY, Category, ItemCode, Description, Purchased, Sold,"
                                  " Quantity, Value)")
                       .arg(QLatin1String(kRankingTable)))
        || !save.exec(QStringLiteral("DELETE FROM temp.%1").arg(QLatin1String(kRankingTable)))
        || !save.exec(QStringLiteral("INSERT INTO temp.%1 (Category, ItemCode, Description,"
                                     " Purchased, Sold, Quantity, Value) ")
                              .arg(QLatin1String(kRankingTable))
                          + ranked.sql,
                      ranked.values)
        || !save.exec(QStringLiteral("DELETE FROM temp.%1 WHERE Position > ?1 AND Value IS NOT"
                                     " (SELECT N.Value FROM temp.%1 N WHERE N.Position = ?1)")
                          .arg(QLatin1String(kRankingTable)),
                      {top}))
        return save.failed();
    return save.commit();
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
    // The ranking is worked out once, by one statement; the list's pages
    // read its places by key.
    run.work = ReportRun::inOneStep([analysis = *this, criterion, from, to, rows]() mutable {
        return analysis.fill(criterion, from, to, rows);
    });
    run.sql = QStringLiteral("SELECT '' AS Sr, Category, ItemCode, Description,"
                             " stockfigure(Purchased) AS pQty, stockfigure(Sold) AS SQty,"
                             " stockfigure(Quantity) AS CQty FROM temp.%1 ORDER BY Position")
                  .arg(QLatin1String(kRankingTable));
    run.wholeOrder = true;
    return run;
}
