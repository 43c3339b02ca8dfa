#include "wholesale/WholesaleInvoice.h"

#include "core/Database.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "sales/PrintInvoice.h"

namespace {

// Laid out on a width of 10200 twips from the left margin.
constexpr qreal Width = 10200;
constexpr int LeastRows = 10;

QFont bold(qreal points = 9)
{
    return Print::font(QStringLiteral("Arial"), points, true);
}

// The number, title and date across the top; the company on the left, the
// customer on the right of the divider.
void addHeader(Print::Report &report, const SaleBill &bill, const Print::CompanyProfile &company)
{
    Print::Band &band = report.addBand();
    band.setHeight(2010);
    band.addBox(QRectF(0, 0, Width, 2005));
    band.addRule(QLineF(0, 367, Width, 367));
    band.addRule(QLineF(5669, 400, 5669, 2005));

    band.addText(QRectF(100, 50, 2145, 240), QStringLiteral("Inv. No.:") + bill.billNo, bold());
    band.addText(QRectF(4059, 50, 1857, 285), QStringLiteral("TAX Invoice"),
                 Print::font(QStringLiteral("Arial Black"), 9.75, true));
    band.addText(QRectF(6803, 50, 3279, 240), QStringLiteral("Date:") + Dates::display(bill.billDate),
                 bold(), Qt::AlignRight | Qt::AlignTop);

    PrintInvoice::addCompany(band, company);

    band.addText(QRectF(5800, 576, Width - 100 - 5800, 240),
                 QStringLiteral("Ms. : ") + bill.doctor, bold());
    band.addText(QRectF(5800, 864, Width - 100 - 5800, 240),
                 QStringLiteral("DL No.: ") + bill.patient, bold());
    band.addText(QRectF(5800, 1134, Width - 100 - 5800, 567),
                 bill.billTo + QStringLiteral(", Mb:") + bill.mobileNo, bold());
}

} // namespace

Loaded<Print::Report> WholesaleInvoice::report(const SaleBill &bill,
                                               const Print::CompanyProfile &company)
{
    return PrintInvoice(m_db).report(bill, company, &WholesaleInvoice::build);
}

Print::Report WholesaleInvoice::build(const SaleBill &bill, const Print::CompanyProfile &company,
                                      const QString &terms)
{
    Print::Report report = PrintInvoice::page(QStringLiteral("Wholesale Invoice"));
    addHeader(report, bill, company);
    InvoiceLines::addTable(report, PrintInvoice::linesOf(bill, &WholesaleInvoice::lineOf), LeastRows);
    // The paid and due line stays off the wholesale invoice.
    PrintInvoice::addFooter(report, bill, company, terms,
                            PrintInvoice::Footer{Width, 7850, false, false, 1280});
    return report;
}

InvoiceLine WholesaleInvoice::lineOf(const SaleLine &line, int serial)
{
    // The customer sells at the MRP: it stands under "Rate"; the free
    // quantity is not billed.
    return InvoiceLine{QString::number(serial),
                       line.description,
                       line.unit,
                       line.batchNo,
                       line.expiry,
                       line.discount,
                       line.mrp,
                       line.quantity,
                       line.totalTax,
                       line.total,
                       InvoiceLine::Total::Plain};
}
