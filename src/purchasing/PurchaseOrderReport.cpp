#include "purchasing/PurchaseOrderReport.h"

#include "core/Dates.h"
#include "core/Numbers.h"

namespace {

const QString kArial = QStringLiteral("Arial");

QString money(double value)
{
    return QString::number(Numbers::roundHalfEven(value, 2), 'f', 2);
}

} // namespace

namespace PurchaseOrderReport {

Print::Report build(const PurchaseOrder &order, const Print::CompanyProfile &company)
{
    Print::Report report(QStringLiteral("Purchase Order ") + order.orderNo);
    report.setPage(QPageSize(QPageSize::A4), QPageLayout::Portrait);

    Print::Band &band = report.addBand();
    Print::companyHeader(band, company);
    const qreal below = band.height() + 120;
    band.addRuleAcross(below, 20);
    band.addText(QRectF(0, below + 120, 0, 360), QStringLiteral("Purchase Order"),
                 Print::font(kArial, 12, true), Qt::AlignHCenter);
    const QFont plain = Print::font(kArial, 10);
    const QFont bold = Print::font(kArial, 10, true);
    const qreal top = below + 600;
    const qreal half = report.contentWidth() / 2;
    const auto field = [&](qreal x, qreal y, qreal width, const QString &caption,
                           const QString &value) {
        band.addText(QRectF(x, y, 1500, 300), caption, bold);
        band.addText(QRectF(x + 1500, y, width - 1600, 300), value, plain);
    };
    field(0, top, half, QStringLiteral("Order No. :"), order.orderNo);
    field(half, top, half, QStringLiteral("P.O. Date :"), Dates::display(order.date));
    field(0, top + 320, report.contentWidth(), QStringLiteral("Supplier :"), order.supplier);
    band.setHeight(top + 760);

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
                      line.unit, money(line.rate), money(line.amount)});
    }
    table.addTotal({QVariant(), QStringLiteral("Grand Total"),
                    Numbers::numberText(order.lines.totalQuantity), QVariant(), QVariant(),
                    money(order.lines.grandTotal)});
    report.pageFooter().appendText(QStringLiteral("Page ") + Print::PageNumber
                                       + QStringLiteral(" Of ") + Print::PageCount,
                                   Print::font(kArial, 8), Qt::AlignHCenter, 60);
    return report;
}

} // namespace PurchaseOrderReport
