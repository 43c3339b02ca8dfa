#include "sales/InvoiceLines.h"

#include "core/Numbers.h"
#include "core/SafeText.h"

namespace InvoiceLines {

InvoiceLine fitted(InvoiceLine line)
{
    line.sr = cutToLength(line.sr, 10);
    line.description = cutToLength(line.description, 50);
    line.pack = cutToLength(line.pack, 10);
    line.batch = cutToLength(line.batch, 30);
    line.expiry = cutToLength(line.expiry, 20);
    line.discount = cutToLength(line.discount, 10);
    line.rate = cutToLength(line.rate, 10);
    line.quantity = cutToLength(line.quantity, 10);
    line.gst = cutToLength(line.gst, 30);
    line.total = cutToLength(line.total, 10);
    return line;
}

QString dotTwoDecimals(double value)
{
    QString text = QString::number(Numbers::roundHalfEven(value, 2), 'f', 2);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text == QLatin1String("-.00") ? QStringLiteral(".00") : text;
}

Print::Table &addTable(Print::Report &report, const QList<InvoiceLine> &lines, int leastRows)
{
    using Print::Column;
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
    for (const InvoiceLine &line : lines) {
        const InvoiceLine cut = fitted(line);
        table.addRow({cut.sr, cut.description, cut.pack, cut.batch, cut.expiry, cut.discount,
                      cut.rate, cut.quantity, cut.gst, cut.total});
    }
    for (qsizetype blank = lines.size(); blank < leastRows; ++blank)
        table.addRow(QVariantList(10, QString()));
    return table;
}

} // namespace InvoiceLines
