/*
 * Turns invoice lines into rows of text and lays them out as a ten-column table in a report.
 * addTable creates the table and passes each line through fitted, which turns the figures into
 * text and cuts every cell to its field. A line's total goes through dotTwoDecimals only when the
 * line asks for that form. The cells of fitted and the columns of addTable match by position
 * alone, so a change to one needs the same change in the other.
 */
#include "sales/InvoiceLines.h"

#include "core/Numbers.h"
#include "core/SafeText.h"

namespace InvoiceLines {

QVariantList fitted(const InvoiceLine &line)
{
    using Numbers::numberText;
    // 0.5 prints as ".50" in the first form, while the other takes whatever numberText gives.
    const QString total = line.totalPrints == InvoiceLine::Total::DotTwoDecimals
        ? dotTwoDecimals(line.total)
        : numberText(line.total);
    return {cutToLength(line.sr, 10),
            cutToLength(line.description, 50),
            cutToLength(line.pack, 10),
            cutToLength(line.batch, 30),
            cutToLength(line.expiry, 20),
            cutToLength(numberText(line.discount), 10),
            cutToLength(numberText(line.rate), 10),
            cutToLength(numberText(line.quantity), 10),
            cutToLength(numberText(line.gst), 30),
            cutToLength(total, 10)};
}

QString dotTwoDecimals(double value)
{
    // Rounding comes first, so half cases are settled by roundHalfEven and the formatting only
    // writes out the two places.
    QString text = QString::number(Numbers::roundHalfEven(value, 2), 'f', 2);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    // A value written "-0.00" has become "-.00" by now; the sign is dropped so that zero never
    // prints as negative.
    return text == QLatin1String("-.00") ? QStringLiteral(".00") : text;
}

Print::Table &addTable(Print::Report &report, const QList<InvoiceLine> &lines, int leastRows)
{
    using Print::Column;
    // The ten widths below add up to 10205 twips, the width of the retail invoice's frame, so
    // widening one column means narrowing another.
    const Qt::Alignment right = Qt::AlignRight;
    // The columns stand where the invoice's fields stand, from the left
    // edge of the lines; a description or batch that its column cannot hold
    // on one line wraps rather than losing characters.
    Print::Table &table = report.addTable({{QStringLiteral("  Sr."), 480},
                                           {QStringLiteral("Description "), 3489, Qt::AlignLeft, -1, true},
                                           {QStringLiteral("Pack"), 833},
                                           {QStringLiteral("Batch"), 1398, Qt::AlignLeft, -1, true},
                                           {QStringLiteral("Exp."), 603},
                                           {QStringLiteral("Disc."), 567},
                                           {QStringLiteral("Rate"), 567, right},
                                           {QStringLiteral("Qty."), 663, right},
                                           {QStringLiteral("GST"), 600, right},
                                           {QStringLiteral("Total"), 1005, right}});
    table.setFont(Print::font(QStringLiteral("Arial"), 8));
    table.setHeaderFill(QColor(0xC0, 0xC0, 0xC0));
    for (const InvoiceLine &line : lines)
        table.addRow(fitted(line));
    // Counting starts at the number of real lines: 3 lines with leastRows 5 add 2 blank rows, and
    // 5 or more add none.
    for (qsizetype blank = lines.size(); blank < leastRows; ++blank)
        table.addRow(QVariantList(10, QString()));
    return table;
}

} // namespace InvoiceLines
