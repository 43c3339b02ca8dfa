#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The item search of the sale bill: every batch in stock of the items whose
// description starts with the typed text, bought on a purchase line or held
// as opening stock, each with the stock of its LocationItem row, by
// description and expiry. The typed text is bound, never joined into the
// statement, and matched as typed (a % or _ in it is no wildcard). A batch
// that the bill would refuse as expired on the day searched is marked so.
namespace ItemSearch {

// The columns of a row, as the pick list shows them.
enum Column {
    Serial,      // the row's number; the query leaves it empty
    Category,
    ItemCode,
    Description,
    Pack,        // the batch's unit
    Stock,       // LocationItem.Quantity as shown, at two decimals
    Mrp,
    BatchNo,
    Expiry,      // stored date text
    Tax,         // the batch's tax type
    Rack,
    Expired,     // "Expired" where the batch's month began before the day
};

QStringList captions();
// Widths in twips, column by column.
QList<int> widths();

// With `showZero` ("Show &0 Qty.") batches without stock are listed too;
// opening stock is listed only where its opening quantity was above 0.
QString sql(bool showZero);
// The typed text's three values (?1 to ?3), which other searches by an
// item's description share.
QVariantList values(const QString &typed);
// The search's values: the typed text's, then the day the batches are
// marked expired on (?4).
QVariantList values(const QString &typed, const QDate &today);

} // namespace ItemSearch
