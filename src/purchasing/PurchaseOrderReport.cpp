/*
 * Lays out a stored order as a printable report: a heading band with the order's particulars, a
 * table with a row for each line, a total row and page numbers. It only formats; amounts and
 * totals arrive already worked out in the order.
 */
#include "purchasing/PurchaseOrderReport.h"

#include "core/Dates.h"
#include "core/Numbers.h"

namespace {

const QString kArial = QStringLiteral("Arial");

} // namespace

namespace PurchaseOrderReport {

Print::Report build(const PurchaseOrder &order, const Print::CompanyProfile &company)
{
    Print::Report report(QStringLiteral("Purchase Order ") + order.orderNo);
    report.setPage(QPageSize(QPageSize::A4), QPageLayout::Portrait);

    Print::Band &band = Print::documentHeading(report, company, QStringLiteral("Purchase Order"));
    // The heading's present height is where the order's own fields start, so it has to be read
    // before the band is made taller below.
    const qreal top = band.height();
    const qreal whole = report.contentWidth();
    const qreal half = whole / 2;
    Print::addCaptionedField(band, 0, top, half, 1500, QStringLiteral("Order No. :"), order.orderNo);
    Print::addCaptionedField(band, half, top, half, 1500, QStringLiteral("P.O. Date :"),
                             Dates::display(order.date));
    Print::addCaptionedField(band, 0, top + 320, whole, 1500, QStringLiteral("Supplier :"),
                             order.supplier);
    // The supplier's row starts at 320, which leaves 440 for it and the gap above the table.
    band.setHeight(top + 760);

    // Rows and the total must give six cells in this order. The fixed widths add up to 500 + 1200
    // + 1000 + 1200 + 1500 = 5400, and Description alone is given 0.
    Print::Table &table = report.addTable({
        {QStringLiteral("Sr."), 500, Qt::AlignRight},
        {QStringLiteral("Description"), 0, Qt::AlignLeft, -1, true},
        {QStringLiteral("Quantity"), 1200, Qt::AlignRight},
        {QStringLiteral("Unit"), 1000},
        {QStringLiteral("Rate"), 1200, Qt::AlignRight},
        {QStringLiteral("Amount"), 1500, Qt::AlignRight},
    });
    table.setFont(Print::font(kArial, 9));
    int serial = 0;
    for (const PurchaseOrderLine &line : order.lines.lines) {
        // An item since removed from the catalogue still shows what was
        // ordered.
        const QString description = line.description.isEmpty()
                                        ? line.category + QLatin1Char(' ') + line.itemCode
                                        : line.description;
        table.addRow({QString::number(++serial), description, Numbers::numberText(line.quantity),
                      line.unit, Numbers::moneyText(line.rate), Numbers::moneyText(line.amount)});
    }
    // The empty cells hold the places of Sr., Unit and Rate, so that each total stands under its
    // own column.
    table.addTotal({QVariant(), QStringLiteral("Grand Total"),
                    Numbers::numberText(order.lines.totalQuantity), QVariant(), QVariant(),
                    Numbers::moneyText(order.lines.grandTotal)});
    Print::addPageOfPages(report);
    return report;
}

} // namespace PurchaseOrderReport
