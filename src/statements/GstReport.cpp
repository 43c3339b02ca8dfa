#include "statements/GstReport.h"

#include "core/AmountRules.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/WorkTable.h"

QString GstReport::sumsSql()
{
    // The tax of the bills and of their lines is kept summed by day and name
    // (SaleTaxDays) as the bills are written, so a year reads a row a day
    // and name, not every line of the year. The period's sums are grouped
    // once and joined to the master, so a name without sales gets no row
    // from them (0), and a tax type the master does not hold is joined to
    // nothing. A line has no date of its own: its bill's counts.
    return QStringLiteral("SELECT t.description, ifnull(k.BillTax, 0), ifnull(k.LineTax, 0)"
                          " FROM Tax t LEFT JOIN (SELECT TaxType, total(BillTax) AS BillTax,"
                          " total(LineTax) AS LineTax FROM SaleTaxDays WHERE %1 GROUP BY TaxType) k"
                          " ON k.TaxType = t.description ORDER BY t.rowid")
        .arg(Dates::DayRange::where(QStringLiteral("Day")));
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
    const Rows taxes = save.select(sumsSql(), period.values());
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
