#pragma once

#include "books/DocumentLinks.h"
#include "core/Database.h"
#include "core/LinkedDocument.h"
#include "core/Loaded.h"
#include "core/ReportRun.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

// The supplier balance sheet: what each supplier was billed and paid, the
// money paid out of each cash and bank account, and the points of its bar
// chart. Everything is read once, when the sheet opens; nothing is written
// here (a supplier's statement is PartyStatement's).
namespace SupplierBalances {

// The sheet's rows: supplier, debit, credit and balance, by supplier name,
// over his purchases and payments, the bills and receipts of a supplier who
// also bought from the shop and the vouchers naming him, as SupplierSheet
// keeps them by name, and the account's opening balance in the debit, as
// the statement has them: each row's balance is his statement's closing
// balance. Its rows come in the kept table's order, a page read as it is
// shown.
QString sheetSql();
// The values sheetSql binds.
QVariantList sheetValues();
QStringList sheetCaptions();
QList<int> sheetWidths();

// The sheet as a report's run: its query, a column for the row's number
// first, then the sheet's columns as sheetSql gives them.
ReportRun sheet();

// `supplier`'s statement as a report's run: rebuilt into Ledger by date then
// invoice (PartyStatement) and listed from there, a column for the row's
// number first; `documents` gets each line's document number, in order.
ReportRun statement(Database &db, const QString &supplier,
                    std::shared_ptr<QList<QVariant>> documents);

// The lines "<account> : <amount> " of the money paid out of each cash and
// bank account by payment vouchers, by group, then account.
Loaded<QStringList> paymentLines(Database &db);

// The statement grid's captions and widths, and its query on Ledger (Date,
// Particulars, VchNo, Debit, Credit, srno) in the order written.
QStringList statementCaptions();
QList<int> statementWidths();
QString statementSql();

// The purchase behind a statement line whose Particulars read "PURCHASE" in
// any case, by the line's document number; other lines open nothing.
std::optional<LinkedDocument> purchaseOf(const QString &particulars, const QVariant &document);
// How those purchases open: in the purchase window, to be changed there.
DocumentLinks::Options documentLinks();

// One bar of the chart: a sheet row's balance under the first word of its
// supplier's name.
struct ChartPoint
{
    QString label;
    double value = 0;

    bool operator==(const ChartPoint &other) const = default;
};
// The label of a supplier's bar: its name up to the first blank.
QString chartLabel(const QString &supplier);
// The bars of the sheet's supplier rows, each (name, balance text); the
// total row is the caller's to leave out.
QList<ChartPoint> chartPoints(const QList<std::pair<QString, QString>> &suppliers);

} // namespace SupplierBalances
