/*
 * Lays a list out as a report, settling page orientation and column widths before the heading and
 * table are added.
 */
#include "print/ListingReport.h"

namespace Print {

Report listingReport(const CompanyProfile &company, const Listing &listing)
{
    Report report(listing.caption);
    QList<Column> columns = listing.columns;
    qreal wanted = 0;
    for (const Column &column : std::as_const(columns))
        wanted += column.width;
    if (wanted > report.contentWidth())
        report.setPage(QPageSize(QPageSize::A4), QPageLayout::Landscape);
    // Read again because turning the page changes the width available.
    const qreal width = report.contentWidth();
    if (wanted > width) {
        // Columns of 12000 and 8000 on a width of 15000 become 9000 and 6000, keeping their ratio.
        for (Column &column : columns)
            column.width = column.width * width / wanted;
    }

    documentHeading(report, company, listing.heading);
    Table &table = report.addTable(columns);
    table.setFont(font(QStringLiteral("Arial"), 9));
    table.setHeaderFill(QColor(0xE0, 0xE0, 0xE0));
    if (listing.source)
        table.readFrom(listing.source);
    for (const QVariantList &row : listing.rows)
        table.addRow(row);
    if (!listing.totals.isEmpty())
        table.addTotal(listing.totals);
    addPageOfPages(report);
    return report;
}

} // namespace Print
