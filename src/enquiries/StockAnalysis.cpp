#include "enquiries/StockAnalysis.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/WorkTable.h"
#include "enquiries/StockRegister.h"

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

// What the bills of a period sold per category, item code and unit: its
// whole months from the sums the file keeps (SaleItemMonths), the days
// before its first and after its last whole month from the bills' lines, so
// a year reads a row per item and month rather than every line. The lines'
// null keys stand as '', as the kept sums hold them.
struct Sold
{
    QString sql;
    QVariantList values;
};

Sold soldIn(const QDate &from, const QDate &to)
{
    const QString lines = QStringLiteral(
        "SELECT ifnull(SI.Category, '') AS Category, ifnull(SI.ItemCode, '') AS ItemCode,"
        " ifnull(SI.Unit, '') AS Unit, SI.Quantity AS Quantity FROM Sales S JOIN SaleItems SI ON SI.IssueSlipNo = S.IssueSlipNo WHERE ")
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
        parts << QStringLiteral("SELECT Category, ItemCode, Unit, Quantity FROM SaleItemMonths"
                                " WHERE Month >= ? AND Month < ? AND Lines > 0");
        values << Dates::toStored(firstMonth).left(7) << Dates::toStored(afterMonths).left(7);
        if (from < firstMonth)
            linesOf(from, firstMonth.addDays(-1));
        if (afterMonths <= to)
            linesOf(afterMonths, to);
    }
    return {QStringLiteral("SELECT Category, ItemCode, total(Quantity), Unit FROM (")
                + parts.join(QStringLiteral(" UNION ALL "))
                + QStringLiteral(") GROUP BY Category COLLATE NOCASE, ItemCode COLLATE NOCASE,"
                                 " Unit COLLATE NOCASE"),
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

QString StockAnalysis::rankingSql(Criterion criterion)
{
    // The n-th row's value is read once by the same grouping; every row whose
    // value reaches it is listed, so the rows tying with the n-th stay. Fewer
    // than n rows leave no n-th value, and then every row is listed.
    const Ranking ranking = rankingOf(criterion);
    const auto grouped = [](const QString &s, const QString &i) {
        return QStringLiteral(" FROM StockPosition %1 JOIN ItemInfo %2"
                              " ON %2.Category = %1.Category AND %2.ItemCode = %1.ItemCode"
                              " GROUP BY %1.Category, %1.ItemCode, %2.Description, %2.Quantity")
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
    return QStringLiteral("SELECT '' AS Sr, S.Category, S.ItemCode, I.Description,"
                          " stockfigure(sum(S.Purchased)) AS pQty, stockfigure(sum(S.Sold)) AS SQty,"
                          " stockfigure(I.Quantity) AS CQty")
        + grouped(s, i)
        + QStringLiteral(" HAVING %1 %2 ifnull((SELECT %3%4 ORDER BY 1 %5 LIMIT 1 OFFSET ?), %6)"
                         " ORDER BY %1 %5, S.Category, S.ItemCode")
              .arg(value(s, i), reaches, value(n, m), grouped(n, m), direction, beyondAll);
}

ActionResult StockAnalysis::gather(Criterion criterion, const QDate &from, const QDate &to)
{
    Save save(m_db, QStringLiteral("The stock analysis could not be worked out."));
    WorkTable position(save, QStringLiteral("StockPosition"),
                       {QStringLiteral("Category"), QStringLiteral("ItemCode"),
                        QStringLiteral("Reserved1"), QStringLiteral("Purchased"),
                        QStringLiteral("Sold"), QStringLiteral("Reserved2")});
    if (criterion == Criterion::NegativeStock) {
        if (!position.addSelected(QStringLiteral("SELECT Category, ItemCode, 0, 0, Quantity, 0"
                                                 " FROM ItemInfo WHERE Quantity <= 0 AND PastItem = 0")))
            return save.failed();
        return save.commit();
    }
    const Dates::DayRange period = Dates::dayRange(from, to);
    if (!position.addSelected(
            QStringLiteral("SELECT PI.Category, PI.ItemCode, 0, total(PI.Quantity), 0, 0"
                           " FROM Purchase P JOIN PurchaseItems PI ON PI.PID = P.PID WHERE ")
                + Dates::DayRange::where(QStringLiteral("P.PDate"))
                + QStringLiteral(" GROUP BY PI.Category, PI.ItemCode, PI.Unit"),
            period.values()))
        return save.failed();
    // A sale is counted in packs by the unit it was sold under, which only
    // the rules know; the database gives each item's sum per unit.
    const Sold soldQuery = soldIn(from, to);
    const Rows sold = save.select(soldQuery.sql, soldQuery.values);
    if (!save.ok())
        return save.failed();
    for (int r = 0; r < sold.size(); ++r) {
        const Row row = sold.at(r);
        const double packs = Numbers::roundHalfEven(
            row.number(2) / StockRegister::packNumber(m_businessMode, row.text(3)), 2);
        if (!position.add({row.value(0), row.value(1), 0, 0, packs, 0}))
            return save.failed();
    }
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
    run.sql = rankingSql(criterion);
    run.values = rankingValues(rows);
    run.work = ReportRun::inOneStep([db = &m_db, mode = m_businessMode, criterion, from, to] {
        return StockAnalysis(*db, mode).gather(criterion, from, to);
    });
    return run;
}
