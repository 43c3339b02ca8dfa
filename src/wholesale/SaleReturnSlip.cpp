#include "wholesale/SaleReturnSlip.h"

#include "core/Dates.h"
#include "core/Numbers.h"

namespace SaleReturnSlip {

namespace {

const QString kArial = QStringLiteral("Arial");

QString money(double value)
{
    return QString::number(Numbers::roundHalfEven(value, 2), 'f', 2);
}

} // namespace

Print::Report report(const SaleReturnBill &bill, const std::vector<ReturnedLine> &returns,
                     const Print::CompanyProfile &company)
{
    Print::Report report(QStringLiteral("Sale Return ") + bill.billNo);
    report.setPage(QPageSize(QPageSize::A4), QPageLayout::Portrait);

    Print::Band &band = report.addBand();
    Print::companyHeader(band, company);
    const qreal below = band.height() + 120;
    band.addRuleAcross(below, 20);
    band.addText(QRectF(0, below + 120, 0, 360), QStringLiteral("Sale Return"),
                 Print::font(kArial, 12, true), Qt::AlignHCenter);
    const QFont plain = Print::font(kArial, 10);
    const QFont bold = Print::font(kArial, 10, true);
    const qreal top = below + 600;
    const qreal half = report.contentWidth() / 2;
    const auto field = [&](qreal x, qreal y, const QString &caption, const QString &value) {
        band.addText(QRectF(x, y, 1500, 300), caption, bold);
        band.addText(QRectF(x + 1500, y, half - 1600, 300), value, plain);
    };
    field(0, top, QStringLiteral("Inv. No. :"), bill.billNo);
    field(half, top, QStringLiteral("Date :"), Dates::display(bill.date));
    field(0, top + 320, QStringLiteral("Doctor :"), bill.doctor);
    field(half, top + 320, QStringLiteral("Patient :"), bill.patient);
    band.setHeight(top + 760);

    Print::Table &table = report.addTable({
        {QStringLiteral("Sr."), 450, Qt::AlignRight},
        {QStringLiteral("Date"), 1250},
        {QStringLiteral("Item Code"), 1100, Qt::AlignLeft, -1, true},
        {QStringLiteral("Description"), 0, Qt::AlignLeft, -1, true},
        {QStringLiteral("Pack"), 650},
        {QStringLiteral("Batch No."), 1000, Qt::AlignLeft, -1, true},
        {QStringLiteral("Quantity"), 850, Qt::AlignRight},
        {QStringLiteral("Rate"), 850, Qt::AlignRight},
        {QStringLiteral("Disc%"), 650, Qt::AlignRight},
        {QStringLiteral("Amount"), 1000, Qt::AlignRight},
    });
    table.setFont(Print::font(kArial, 9));
    int serial = 0;
    double total = 0;
    for (const ReturnedLine &line : returns) {
        table.addRow({QString::number(++serial), Dates::display(line.date), line.itemCode,
                      line.description, line.unit, line.batchNo,
                      Numbers::numberText(line.quantity), money(line.rate),
                      Numbers::numberText(line.discount), money(line.total)});
        total += line.total;
    }
    table.addTotal({QVariant(), QVariant(), QVariant(), QStringLiteral("Total"), QVariant(),
                    QVariant(), QVariant(), QVariant(), QVariant(), money(total)});
    return report;
}

} // namespace SaleReturnSlip
