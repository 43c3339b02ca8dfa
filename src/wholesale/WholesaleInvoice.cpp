#include "wholesale/WholesaleInvoice.h"

#include "core/Database.h"
#include "sales/PrintInvoice.h"

namespace {

// Laid out on a width of 10200 twips from the left margin.
constexpr qreal Width = 10200;
constexpr int LeastRows = 10;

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
    PrintInvoice::addHeader(report, bill, company,
                            PrintInvoice::Header{Width, 400, 2145, QRectF(6803, 50, 3279, 240), {},
                                                 QStringLiteral("Ms. : ") + bill.doctor,
                                                 QStringLiteral("DL No.: ") + bill.patient});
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
    InvoiceLine printed = PrintInvoice::lineOf(line, serial);
    printed.rate = line.mrp;
    printed.totalPrints = InvoiceLine::Total::Plain;
    return printed;
}
