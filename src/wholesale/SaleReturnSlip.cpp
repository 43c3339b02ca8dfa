/*
 * Turns a bill and its returns, both already loaded by the caller, into a print report without
 * reading the database or changing its inputs. The heading band comes first and is then extended
 * to hold the bill's fields; the table follows with one row per return, and a single pass over the
 * returns fills both the rows and the figures for the closing total.
 */
#include "wholesale/SaleReturnSlip.h"

#include "core/AmountRules.h"
#include "core/Dates.h"
#include "core/Numbers.h"

namespace SaleReturnSlip {

namespace {

const QString kSlipFamily = QStringLiteral("Arial");

} // namespace

Print::Report report(const SaleReturnBill &bill, const std::vector<ReturnedLine> &returns,
                     const Print::CompanyProfile &company)
{
    Print::Report report(QStringLiteral("Sale Return ") + bill.billNo);
    report.setPage(QPageSize(QPageSize::A4), QPageLayout::Portrait);

    Print::Band &band = Print::documentHeading(report, company, QStringLiteral("Sale Return"));
    // Taken before the band grows, so the fields start just below the company heading whatever its
    // height.
    const qreal top = band.height();
    const qreal half = report.contentWidth() / 2;
    const auto field = [&](qreal x, qreal y, const QString &caption, const QString &value) {
        Print::addCaptionedField(band, x, y, half, 1500, caption, value);
    };
    field(0, top, QStringLiteral("Inv. No. :"), bill.billNo);
    field(half, top, QStringLiteral("Date :"), Dates::display(bill.date));
    field(0, top + 320, QStringLiteral("Doctor :"), bill.doctor);
    field(half, top + 320, QStringLiteral("Patient :"), bill.patient);
    // Both field rows must fit: with a heading of 1000 they start at 1000 and 1320, and the band
    // ends at 1760.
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
    table.setFont(Print::font(kSlipFamily, 9));
    int serial = 0;
    std::vector<double> totals;
    totals.reserve(returns.size());
    for (const ReturnedLine &line : returns) {
        table.addRow({QString::number(++serial), Dates::display(line.date), line.itemCode,
                      line.description, line.unit, line.batchNo,
                      Numbers::numberText(line.quantity), Numbers::moneyText(line.rate),
                      Numbers::numberText(line.discount), Numbers::moneyText(line.total)});
        // The total is worked out from the stored amounts, not from the texts printed in the rows.
        totals.push_back(line.total);
    }
    // Cells go by position, so a column added above needs one here and in each row.
    table.addTotal({QVariant(), QVariant(), QVariant(), QStringLiteral("Total"), QVariant(),
                    QVariant(), QVariant(), QVariant(), QVariant(), Numbers::moneyText(AmountRules::billAmount(totals))});
    return report;
}

} // namespace SaleReturnSlip
