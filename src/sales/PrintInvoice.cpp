/*
 * Lays out a sale bill as a printable report: a header band, the line table and a footer band,
 * added in the order they appear on the page. report reads the terms from the database and passes
 * them with the bill and the company to a layout function, by default build, which only arranges
 * what it is given. The header, footer and page helpers take their differing positions and texts
 * as arguments, so another invoice can share them. Positions are twips measured within each band,
 * so moving one box usually means checking its neighbours.
 */
#include "sales/PrintInvoice.h"

#include "core/AmountInWords.h"
#include "core/Database.h"
#include "core/Dates.h"
#include "core/Numbers.h"

namespace {

// The invoice is laid out on a width of 10205 twips from the left margin.
constexpr qreal Width = 10205;

QFont bold(qreal points = 9)
{
    return Print::font(QStringLiteral("Arial"), points, true);
}

QFont plain(qreal points = 9.75)
{
    return Print::font(QStringLiteral("Arial"), points);
}

} // namespace

QString PrintInvoice::shown(std::optional<double> figure)
{
    return figure ? Numbers::numberText(*figure) : QString();
}

QString PrintInvoice::discountLine(const BillTotals &totals)
{
    // The percent may be empty while the amount is not; it then prints as nothing, giving
    // "Discount: %50" for an amount of 50.
    if (BillTotals::counted(totals.discountAmount) > 0)
        return QStringLiteral("Discount: ") + shown(totals.discountPercent) + QLatin1Char('%')
               + shown(totals.discountAmount);
    return QStringLiteral("Discount");
}

namespace {

// A payment of 100 with 50 due gives "Paid Rs. : 100, Due Rs. : 50 "; a due of 0 or less leaves
// only the paid part, and a missing payment is still printed as a figure.
QString paymentLine(const BillTotals &totals)
{
    const QString paid = QStringLiteral("Paid Rs. : ")
                         + Numbers::numberText(BillTotals::counted(totals.payment));
    const double due = BillTotals::counted(totals.due);
    if (due > 0)
        return paid + QStringLiteral(", Due Rs. : ") + Numbers::numberText(due) + QLatin1Char(' ');
    return paid;
}

} // namespace

void PrintInvoice::addHeader(Print::Report &report, const SaleBill &bill,
                             const Print::CompanyProfile &company, const Header &header)
{
    Print::Band &band = report.addBand();
    band.setHeight(2010);
    // The frame ends 5 twips above the bottom of the band, so its lower line stays inside it.
    band.addBox(QRectF(0, 0, header.width, 2005));
    band.addRule(QLineF(0, 367, header.width, 367));
    // The divider stands between the company texts, which end at 5569, and the party texts, which
    // start at 5800. A dividerTop of 367 starts it at the rule under the title strip.
    band.addRule(QLineF(5669, header.dividerTop, 5669, 2005));

    band.addText(QRectF(100, 50, header.numberWidth, 240), QStringLiteral("Inv. No.:") + bill.billNo,
                 bold());
    band.addText(QRectF(4059, 50, 1857, 285), QStringLiteral("TAX Invoice"),
                 Print::font(QStringLiteral("Arial Black"), 9.75, true));
    band.addText(header.dateBox, QStringLiteral("Date:") + Dates::display(bill.billDate) + header.time,
                 bold(), Qt::AlignRight | Qt::AlignTop);

    addCompany(band, company);

    // Leaves 100 twips free before the right side of the frame: a width of 10205 gives 4305.
    const qreal partyWidth = header.width - 100 - 5800;
    band.addText(QRectF(5800, 576, partyWidth, 240), header.party, bold());
    band.addText(QRectF(5800, 864, partyWidth, 240), header.partyDetail, bold());
    band.addText(QRectF(5800, 1134, partyWidth, 567),
                 bill.billTo + QStringLiteral(", Mb:") + bill.mobileNo, bold());
}

void PrintInvoice::addFooter(Print::Report &report, const SaleBill &bill,
                             const Print::CompanyProfile &company, const QString &terms,
                             const Footer &footer)
{
    const BillTotals &totals = bill.totals;
    Print::Band &band = report.addBand();
    band.setHeight(2283);
    band.addRule(QLineF(0, 2, footer.width, 2));
    band.addRule(QLineF(0, 1933, footer.width, 1933));

    addWordsAndTerms(band, totals.netPayable, terms);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    // The right edge is fixed at 10112 whatever totalsLeft is; 7650 gives a width of 2462. The net
    // amount, payment and "For" boxes below end at 10112 too, so the right-aligned texts line up.
    const QRectF totalsBox(footer.totalsLeft, 0, 10112 - footer.totalsLeft, 240);
    band.addText(totalsBox,
                 QStringLiteral("Sub Total: ")
                     + (footer.subTotalTwoPlaces ? InvoiceLines::dotTwoDecimals(totals.billAmount)
                                                 : Numbers::numberText(totals.billAmount)),
                 bold(), right);
    // Without a discount the bare caption still fills this row, so the rows under it keep their
    // places.
    band.addText(totalsBox.translated(0, 250), discountLine(totals), bold(), right);
    band.addText(totalsBox.translated(0, 500), QStringLiteral("Charges: ") + shown(totals.charges),
                 bold(), right);
    band.addRule(QLineF(8099, 700, 10099, 700));
    // The fill is set on the box that addText returns, shading the net amount between its two
    // rules.
    band.addText(QRectF(8038, 730, 2074, 270),
                 QStringLiteral("Net Amt.: ") + Numbers::numberText(totals.netPayable),
                 bold(9.75), right)
        .fill = QColor(0xC0, 0xC0, 0xC0);
    band.addRule(QLineF(8099, 1000, 10099, 1000));
    if (footer.paymentLine)
        band.addText(QRectF(7000, 1050, 3112, 240), paymentLine(totals), bold(), right);
    // Starts at 5600, to the right of the terms, which end at 5444, so the two stay apart however
    // far the terms grow downwards.
    band.addText(QRectF(5600, footer.forTop, 4512, 285), QStringLiteral("For ") + company.name,
                 bold(9.75), right);
}

void PrintInvoice::addCompany(Print::Band &band, const Print::CompanyProfile &company)
{
    band.addText(QRectF(100, 400, 5469, 300), company.name,
                 Print::font(QStringLiteral("Times New Roman"), 12, true));
    band.addText(QRectF(100, 700, 5469, 285), company.address, plain());
    band.addText(QRectF(100, 1000, 5469, 240),
                 company.contactNo + QStringLiteral(" / ") + company.contactNo1
                     + QStringLiteral(" / ") + company.mobileNo,
                 plain());
    // The licence number is held in the profile's webSite field, so whatever that field contains
    // prints here.
    band.addText(QRectF(100, 1300, 5469, 240), QStringLiteral("DL No. : ") + company.webSite, bold());
    band.addText(QRectF(100, 1600, 5469, 240), QStringLiteral("Email: ") + company.emailId, bold())
        .grows = true;
}

void PrintInvoice::addWordsAndTerms(Print::Band &band, double netPayable,
                                    const QString &terms)
{
    band.addText(QRectF(144, 50, 1875, 285), QStringLiteral("Amount in words :"), bold());
    // An amount in words can need more than one line, hence a box that may grow.
    band.addText(QRectF(100, 350, 6630, 300), AmountInWords(netPayable),
                 bold())
        .grows = true;
    band.addText(QRectF(144, 700, 1290, 285), QStringLiteral("E. &. O. E."), bold());
    // Narrower than the space under the amount so that long terms never run
    // under the "For" line.
    band.addText(QRectF(144, 900, 5300, 855), terms, plain(8.25)).grows = true;
}

Loaded<QString> PrintInvoice::terms()
{
    // The column is taken by position from SELECT *, so a new first column in TC would print in
    // place of the terms.
    const Loaded<Rows> rows = m_db.read(QStringLiteral("The terms for bills could not be read."),
                                        QStringLiteral("SELECT * FROM TC LIMIT 1"));
    if (!rows.ok())
        return rows.failure<QString>();
    // A shop that never wrote its terms still gets its invoice.
    return rows->isEmpty() ? QString() : rows->first().text(0);
}

Loaded<Print::Report> PrintInvoice::report(const SaleBill &bill,
                                           const Print::CompanyProfile &company, Layout layout)
{
    // The terms are read before any layout starts, so a failed read returns its failure and no
    // half-built invoice. failure carries it over into the result type of this method.
    const Loaded<QString> tc = terms();
    if (!tc.ok())
        return tc.failure<Print::Report>();
    // Layout is a plain function pointer and can hold no state; all that a layout needs must come
    // through these three arguments.
    return layout(bill, company, *tc);
}

Print::Report PrintInvoice::page(const QString &title)
{
    Print::Report report(title);
    report.setPage(QPageSize(QPageSize::A4), QPageLayout::Portrait);
    report.setMargins(QMarginsF(500, 500, 500, 500));
    return report;
}

QList<InvoiceLine> PrintInvoice::linesOf(const SaleBill &bill, LineLayout lineOf)
{
    QList<InvoiceLine> lines;
    lines.reserve(qsizetype(bill.lines.size()));
    int serial = 0;
    // The serial is raised before the call, so the first line gets 1, and the bill's own order is
    // kept.
    for (const SaleLine &line : bill.lines)
        lines << lineOf(line, ++serial);
    return lines;
}

// The three parts must be added in this order, as each goes into the report after the one before.
// Header and Footer are filled by position, so a field inserted in the middle of either struct
// would shift the values here. The date box comes to 4189 twips wide, 10205 less 100 and 5916, and
// the time starts with a blank because addHeader joins it straight to the date.
Print::Report PrintInvoice::build(const SaleBill &bill, const Print::CompanyProfile &company,
                                  const QString &terms)
{
    Print::Report report = page(QStringLiteral("Invoice"));
    addHeader(report, bill, company,
              Header{Width, 367, 3000, QRectF(5916, 50, Width - 100 - 5916, 240),
                     QLatin1Char(' ') + bill.billTime, QStringLiteral("Doctor: ") + bill.doctor,
                     QStringLiteral("Patient: ") + bill.patient + QStringLiteral(" Age:") + bill.age
                         + QStringLiteral(" Yrs")});
    InvoiceLines::addTable(report, linesOf(bill, &PrintInvoice::lineOf));
    addFooter(report, bill, company, terms, Footer{Width, 7650, true, true, 1380});
    return report;
}

InvoiceLine PrintInvoice::lineOf(const SaleLine &line, int serial)
{
    // Filled by position in the order of InvoiceLine's fields, several of which are doubles, so
    // swapping two figures would still compile. The line's totalTax goes into the gst place, and
    // the last value makes a total of 0.5 print as ".50".
    return InvoiceLine{QString::number(serial),
                       line.description,
                       line.unit,
                       line.batchNo,
                       line.expiry,
                       line.discount,
                       line.rate,
                       line.quantity,
                       line.totalTax,
                       line.total,
                       InvoiceLine::Total::DotTwoDecimals};
}
