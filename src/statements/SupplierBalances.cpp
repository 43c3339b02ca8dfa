/*
 * Supplies the supplier balance window with its queries, captions, widths, report runs and chart
 * points, and keeps no changing state of its own. The sheet is one query read as it stands. A
 * statement first runs a work step that rebuilds Ledger for one supplier and then lists that
 * table, so statementSql gives the rows of whichever statement was rebuilt last. Both runs put a
 * NULL column in front, which moves each grid column one place to the right of the bare SQL.
 */
#include "statements/SupplierBalances.h"

#include "vouchers/PartyStatement.h"

#include "core/AccountGroups.h"
#include "core/Numbers.h"

namespace SupplierBalances {

namespace {

const QString kPurchase = QStringLiteral("PURCHASE");

} // namespace

QString sheetSql()
{
    return PartyStatement::supplierSheetSql();
}

QVariantList sheetValues()
{
    return PartyStatement::supplierValues();
}

ReportRun sheet()
{
    ReportRun run;
    // The NULL fills grid column 0, so the supplier is column 1 and debit, credit and balance are
    // 2, 3 and 4. The inner query goes in whole, which keeps its placeholders in the order
    // sheetValues binds them.
    run.sql = QStringLiteral("SELECT NULL, sheet.* FROM (%1) AS sheet").arg(sheetSql());
    run.values = sheetValues();
    return run;
}

ReportRun statement(Database &db, const QString &supplier,
                    std::shared_ptr<QList<QVariant>> documents)
{
    ReportRun run;
    // The step may run after this function has returned, so the supplier and the list's pointer
    // are captured by value. The database is held by reference and must outlive the run.
    run.work = ReportRun::inOneStep([&db, supplier, documents] {
        const Loaded<StatementFigures> figures =
            PartyStatement(db, PartyStatement::Party::Supplier,
                           PartyStatement::Order::ByDateThenInvoice)
                .rebuild(supplier);
        // A failed rebuild ends the step before the list is touched, so documents still holds what
        // it held before.
        if (!figures.ok())
            return ActionResult::failed(figures.message());
        *documents = figures->documents;
        return ActionResult::succeeded();
    });
    run.sql = QStringLiteral("SELECT NULL, statement.* FROM (%1) AS statement").arg(statementSql());
    return run;
}

QStringList sheetCaptions()
{
    return {QStringLiteral("Sr."), QStringLiteral("Supplier"), QStringLiteral("Debit"),
            QStringLiteral("Credit"), QStringLiteral("Balance")};
}

QList<int> sheetWidths()
{
    return {500, 4500, 1500, 1500, 1500};
}

Loaded<QStringList> paymentLines(Database &db)
{
    // The postings' kept totals by group and bill type (ixPostingTotalsGroup):
    // a few rows a month of the payments out of cash and bank, not every
    // posting of the years. A month whose payments were all removed keeps a
    // row of nothing (or of the arithmetic's dust), which lists no account.
    const QStringList groups = AccountGroups::paymentSourceGroups();
    // One placeholder per group, after the fixed bill type: two groups give "?, ?" and three bound
    // values.
    QString marks;
    QVariantList values{QStringLiteral("Payment")};
    for (const QString &group : groups) {
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        values << group;
    }
    // HAVING tests the largest single kept row and not the sum. An account with rows of 500 and
    // -500 is therefore still listed, with 0, while one whose rows all lie within 0.000001 of zero
    // drops out.
    const Loaded<Rows> rows = db.read(
        QStringLiteral("The payments out of cash and bank could not be read."),
        QStringLiteral("SELECT AccName, total(Credit) FROM PostingTotals"
                       " WHERE BillType = ? AND AccType IN (%1)"
                       " GROUP BY AccType, AccName"
                       " HAVING max(abs(Debit)) > 0.000001 OR max(abs(Credit)) > 0.000001"
                       " ORDER BY AccType, AccName")
            .arg(marks),
        values);
    if (!rows.ok())
        return rows.failure<QStringList>();
    QStringList lines;
    for (int r = 0; r < rows->size(); ++r) {
        const Row row = rows->at(r);
        lines << row.text(0) + QStringLiteral(" : ") + Numbers::numberText(row.number(1))
                     + QLatin1Char(' ');
    }
    return lines;
}

QStringList statementCaptions()
{
    return {QStringLiteral("Sr."),      QStringLiteral("Date"),   QStringLiteral("Particulars"),
            QStringLiteral("Inv. No."), QStringLiteral("Debit"),  QStringLiteral("Credit"),
            QStringLiteral("Balance")};
}

QList<int> statementWidths()
{
    return {500, 1000, 2000, 1500, 1500, 1500, 1500};
}

QString statementSql()
{
    // Rowid order is what lets line n of the list be matched with entry n of the document numbers.
    // A new column belongs at the end, since the window reads and totals these by position.
    return QStringLiteral("SELECT Date, Particulars, VchNo, Debit, Credit, srno FROM Ledger"
                          " ORDER BY rowid");
}

std::optional<LinkedDocument> purchaseOf(const QString &particulars, const QVariant &document)
{
    // The whole trimmed text is compared: " Purchase " matches, "Purchase Return" does not. A
    // matching line whose document value is invalid opens nothing either.
    if (particulars.trimmed().compare(kPurchase, Qt::CaseInsensitive) != 0 || !document.isValid())
        return std::nullopt;
    LinkedDocument linked;
    linked.document = {QStringLiteral("Purchase"), QStringLiteral("Purchase"), document.toString()};
    return linked;
}

DocumentLinks::Options documentLinks()
{
    DocumentLinks::Options options;
    options.kinds = {QStringLiteral("Purchase")};
    return options;
}

QString chartLabel(const QString &supplier)
{
    // "Medi Care" gives "Medi", a name without a blank is kept whole, and one that begins with a
    // blank gives an empty label.
    const qsizetype blank = supplier.indexOf(QLatin1Char(' '));
    return blank < 0 ? supplier : supplier.left(blank);
}

QList<ChartPoint> chartPoints(const QList<std::pair<QString, QString>> &suppliers)
{
    // One point per pair, in the order given, even where two labels come out the same; the window
    // tells such bars apart when it draws them.
    QList<ChartPoint> points;
    points.reserve(suppliers.size());
    for (const auto &[name, balance] : suppliers)
        points.append({chartLabel(name), Numbers::leadingNumber(balance)});
    return points;
}

} // namespace SupplierBalances
