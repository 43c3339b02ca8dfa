/*
 * Reads a sale order through SaleOrderStore and lays it out as one of two prints. read() gathers
 * the header and the lines into one Order; full() and packingList() work from that alone, without
 * the database, so the choice of print can be made after reading. Both start from headed(), then
 * add their own table, its rows and total, and the page numbers.
 */
#include "wholesale/SaleOrderReport.h"

#include "core/Dates.h"
#include "core/Numbers.h"

namespace {

const QString kArial = QStringLiteral("Arial");

// The company, the report's title and the order it prints.
Print::Report headed(const QString &title, const SaleOrderReport::Order &order,
                     const Print::CompanyProfile &company)
{
    // The report's name carries the number, as in "Sale Order 12", while the heading printed below
    // gets the title alone.
    Print::Report report(title + QStringLiteral(" ") + order.header.orderNo);
    report.setPage(QPageSize(QPageSize::A4), QPageLayout::Portrait);

    Print::Band &band = Print::documentHeading(report, company, title);
    // Taken before the band grows, since the fields are placed below what the heading already
    // holds. With a band 1000 high, the two rows start at 1000 and 1320 and the band ends at 1760.
    const qreal top = band.height();
    const qreal half = report.contentWidth() / 2;
    const auto field = [&](qreal x, qreal y, const QString &caption, const QString &value) {
        Print::addCaptionedField(band, x, y, half, 1700, caption, value);
    };
    const SaleOrderHeader &h = order.header;
    field(0, top, QStringLiteral("Order No. :"), h.orderNo);
    field(half, top, QStringLiteral("Date :"), Dates::display(h.date));
    field(0, top + 320, QStringLiteral("Party's Name :"), h.customer);
    field(half, top + 320, QStringLiteral("Sub Location :"), h.subLocation);
    band.setHeight(top + 760);
    return report;
}

// What to pack is counted exactly; the grid's total is rounded to a whole
// number.
QString quantityTotal(const SaleOrderLines &lines)
{
    // Quantities of 0.5, 0.5 and 0.5 add up to 1.5, where a whole-number total would lose the
    // half. An order without lines gives 0.
    double total = 0;
    for (const SaleOrderLine &line : lines.lines)
        total += line.quantity;
    return Numbers::numberText(total);
}

} // namespace

// Has three outcomes: a failure, an empty optional when the number is not stored, and the order.
// The lines are read only once the header is found, so an empty list of lines still counts as an
// order.
Loaded<std::optional<SaleOrderReport::Order>> SaleOrderReport::read(const QString &orderNo)
{
    SaleOrderStore store(m_db);
    const Loaded<std::optional<SaleOrderHeader>> header = store.header(orderNo);
    if (!header.ok())
        return header.failure<std::optional<Order>>();
    if (!header->has_value())
        return std::optional<Order>();
    Loaded<SaleOrderLines> lines = store.lines(orderNo);
    if (!lines.ok())
        return lines.failure<std::optional<Order>>();
    // The header is copied because its result is const; the lines are moved, which is why their
    // result is not.
    return std::optional<Order>(Order{**header, std::move(*lines)});
}

Print::Report SaleOrderReport::full(const Order &order, const Print::CompanyProfile &company)
{
    Print::Report report = headed(QStringLiteral("Sale Order"), order, company);
    Print::Table &table = report.addTable({
        {QStringLiteral("Sr."), 450, Qt::AlignRight},
        {QStringLiteral("Category"), 1250, Qt::AlignLeft, -1, true},
        {QStringLiteral("Item Code"), 1150, Qt::AlignLeft, -1, true},
        {QStringLiteral("Description"), 0, Qt::AlignLeft, -1, true},
        {QStringLiteral("Unit"), 700},
        {QStringLiteral("Quantity"), 850, Qt::AlignRight},
        {QStringLiteral("Rate"), 900, Qt::AlignRight},
        {QStringLiteral("Disc. %"), 850, Qt::AlignRight},
        {QStringLiteral("Discount"), 900, Qt::AlignRight},
        {QStringLiteral("Amount"), 1100, Qt::AlignRight},
    });
    table.setFont(Print::font(kArial, 9));
    // Counted while printing, not stored with the line, so the numbers run from 1 without gaps
    // even after lines were deleted.
    int serial = 0;
    for (const SaleOrderLine &line : order.lines.lines)
        table.addRow({QString::number(++serial), line.category, line.itemCode, line.description,
                      line.unit, Numbers::numberText(line.quantity), Numbers::moneyText(line.rate),
                      Numbers::numberText(line.discount), Numbers::moneyText(line.totalDiscount),
                      Numbers::moneyText(line.amount)});
    // The cells go by position and must match the ten columns above: the caption falls under
    // Description and the quantity under Quantity. Empty values hold the places of columns that
    // have no total.
    table.addTotal({QVariant(), QVariant(), QVariant(), QStringLiteral("Grand Total"), QVariant(),
                    quantityTotal(order.lines), QVariant(), QVariant(),
                    Numbers::moneyText(order.lines.totalDiscount), Numbers::moneyText(order.lines.grandTotal)});
    Print::addPageOfPages(report);
    return report;
}

Print::Report SaleOrderReport::packingList(const Order &order,
                                           const Print::CompanyProfile &company)
{
    Print::Report report = headed(QStringLiteral("Packing List"), order, company);
    Print::Table &table = report.addTable({
        {QStringLiteral("Sr."), 450, Qt::AlignRight},
        {QStringLiteral("Category"), 1600, Qt::AlignLeft, -1, true},
        {QStringLiteral("Item Code"), 1500, Qt::AlignLeft, -1, true},
        {QStringLiteral("Description"), 0, Qt::AlignLeft, -1, true},
        {QStringLiteral("Unit"), 1000},
        {QStringLiteral("Quantity"), 1200, Qt::AlignRight},
    });
    table.setFont(Print::font(kArial, 9));
    int serial = 0;
    for (const SaleOrderLine &line : order.lines.lines)
        table.addRow({QString::number(++serial), line.category, line.itemCode, line.description,
                      line.unit, Numbers::numberText(line.quantity)});
    // Six cells for the six columns here; a column added to the table needs a cell here and in
    // each row.
    table.addTotal({QVariant(), QVariant(), QVariant(), QStringLiteral("Total Quantity"),
                    QVariant(), quantityTotal(order.lines)});
    Print::addPageOfPages(report);
    return report;
}
