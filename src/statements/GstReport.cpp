#include "statements/GstReport.h"

#include "core/AmountRules.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/WorkTable.h"

QString GstReport::sumsSql()
{
    // Both sums are grouped once over the period's bills and joined to the
    // master, so a name without sales gets no row from them (0), and a tax
    // type the master does not hold is joined to nothing. A line has no date
    // of its own: its bill's counts.
    const QString period = Dates::DayRange::where(QStringLiteral("s.BillDate"));
    return QStringLiteral("SELECT t.description, ifnull(h.Tax, 0), ifnull(l.Tax, 0) FROM Tax t"
                          " LEFT JOIN (SELECT s.TaxType, sum(s.TotalTax) AS Tax FROM Sales s"
                          "  WHERE %1 GROUP BY s.TaxType) h ON h.TaxType = t.description"
                          " LEFT JOIN (SELECT i.TaxType, sum(i.TotalTax) AS Tax FROM Sales s"
                          "  JOIN SaleItems i ON i.IssueSlipNo = s.IssueSlipNo"
                          "  WHERE %1 GROUP BY i.TaxType) l ON l.TaxType = t.description"
                          " ORDER BY t.rowid")
        .arg(period);
}

const QString &GstReport::rowsSql()
{
    // The closing row is the only one without a period.
    static const QString sql = QStringLiteral(
        "SELECT '', TaxName, TaxAmount FROM tmpTaxReport WHERE FromDate <> '' ORDER BY rowid");
    return sql;
}

ActionResult GstReport::fill(const QDate &from, const QDate &to)
{
    Save save(m_db, QStringLiteral("The GST report could not be worked out."));
    const Dates::DayRange period = Dates::dayRange(from, to);
    const Rows taxes = save.select(sumsSql(), period.values() + period.values());
    WorkTable report(save, QStringLiteral("tmpTaxReport"),
                     {QStringLiteral("FromDate"), QStringLiteral("ToDate"),
                      QStringLiteral("TaxName"), QStringLiteral("Reserved"),
                      QStringLiteral("TaxAmount")});
    const QString fromText = Dates::toStored(from);
    const QString toText = Dates::toStored(to);
    for (int r = 0; r < taxes.size(); ++r) {
        const Row tax = taxes.at(r);
        const double amount =
            AmountRules::gstCollected(tax.value(1).toDouble(), tax.value(2).toDouble());
        if (!report.add({fromText, toText, tax.text(0), 0, amount}))
            return save.failed();
    }
    const QString none = QStringLiteral(""); // empty text, never Null
    if (!report.add({none, none, none, 0, 0}))
        return save.failed();
    return save.commit();
}

ReportRun GstReport::run(const QDate &from, const QDate &to)
{
    ReportRun run;
    run.sql = rowsSql();
    run.work = ReportRun::inOneStep([db = &m_db, from, to] { return GstReport(*db).fill(from, to); });
    return run;
}
