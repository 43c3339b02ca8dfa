#pragma once

#include "print/Report.h"

#include <QList>
#include <QString>
#include <QVariantList>

// One printed line of an invoice, in the order of the table's columns, its
// figures numbers that the table prints. The retail and the wholesale
// invoice fill it each from their own bill lines and print it under their
// own header and footer.
struct InvoiceLine
{
    // How the total prints: in the ".00" form of the retail invoice, or as
    // plain number text.
    enum class Total { DotTwoDecimals, Plain };

    QString sr;
    QString description;
    QString pack;
    QString batch;
    QString expiry;
    double discount = 0;
    double rate = 0;
    double quantity = 0;
    double gst = 0;
    double total = 0;
    Total totalPrints = Total::Plain;
};

// The line table both invoices print.
namespace InvoiceLines {

// The line's ten cells as printed, each cut to its field (serial 10,
// description 50, pack 10, batch 30, expiry 20, discount 10, rate 10,
// quantity 10, GST 30, total 10 characters), so a long value prints cut
// instead of stopping the print.
QVariantList fitted(const InvoiceLine &line);

// A number in the ".00" form of the invoice totals: two decimals and no
// zero before the point below 1 (125 gives "125.00", 0.5 ".50").
QString dotTwoDecimals(double value);

// The captions "  Sr.", "Description ", "Pack", "Batch", "Exp.", "Disc.",
// "Rate", "Qty.", "GST", "Total" over the lines (each fitted), repeated on
// every page the lines run onto; blank lines after them up to `leastRows`.
Print::Table &addTable(Print::Report &report, const QList<InvoiceLine> &lines, int leastRows = 0);

} // namespace InvoiceLines
