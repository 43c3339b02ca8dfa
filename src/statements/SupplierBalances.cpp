#include "statements/SupplierBalances.h"

#include "vouchers/PartyStatement.h"

#include "core/AmountRules.h"
#include "core/AccountGroups.h"
#include "core/Numbers.h"
#include "core/Postings.h"

namespace SupplierBalances {

namespace {

const QString kPurchase = QStringLiteral("PURCHASE");

} // namespace

QString sheetSql()
{
    // The purchases and payments of each supplier as the file keeps them
    // summed (SupplierTotals), a row a name, so the sheet opens alike after
    // a month or years of trade. The sheet's balance is the statement's
    // closing balance: the opening balance stands in Debit as the statement
    // puts it (the ledger's debit balance turned to what the shop owes him),
    // and a supplier who also bought from the shop has his bills in Credit,
    // his receipts and the goods he gave back in Debit, as the statement
    // lists them, each found by his name's index; a voucher naming him only
    // in its pair (a journal, a note) stands as his account has it, what it
    // credited him in Debit and what it debited him in Credit. The opening
    // is the account's first row by name, the one the statement reads. A
    // creditor whose documents are all gone stays listed while his opening
    // stands (a reset carried them into it) or such a voucher names him; a
    // name with none of these is not listed.
    // ?1 and ?2 are the creditors' groups, ?3 the returns' bill type, ?4 on
    // the vouchers' bill types.
    const QString vouchers = QStringLiteral(" FROM PostingTotals V WHERE V.AccName = %1"
                                            " AND V.BillType IN (%2)")
                                 .arg(QStringLiteral("%1"), PartyStatement::postedVoucherMarks(4));
    const QString others = QStringLiteral(
        " (SELECT total(R.PayAmt) FROM Receipt R WHERE R.Customer = %1)"
        " + (SELECT total(P.Credit) - total(P.Debit) FROM PostingTotals P"
        " WHERE P.AccName = %1 AND P.BillType = ?3)"
        " + (SELECT total(V.Credit)") + vouchers + QLatin1Char(')');
    const QString sales = QStringLiteral(" (SELECT total(S.NetAmount) FROM Sales S WHERE S.Party"
                                         " = %1) + (SELECT total(V.Debit)")
        + vouchers + QLatin1Char(')');
    const QString opening = QStringLiteral(
        " -ifnull((SELECT G.OpeningBal FROM LedgerGroup G WHERE G.Name = %1 LIMIT 1), 0)");
    // A month of his vouchers all removed keeps a row of nothing.
    const QString named = QStringLiteral(" EXISTS (SELECT 1") + vouchers
        + QStringLiteral(" AND (abs(V.Debit) > 0.000001 OR abs(V.Credit) > 0.000001))");
    const QString supplier = QStringLiteral("T.Supplier");
    const QString creditor = QStringLiteral("trim(G.Name)");
    return QStringLiteral(
        "SELECT SName, Opening + D, C, %1 AS Balance"
        " FROM (SELECT Supplier AS SName, Purchases + %2 AS D, Payments + %3 AS C, %4 AS Opening"
        " FROM SupplierTotals T WHERE Documents > 0"
        " UNION ALL"
        " SELECT %5, %6, %7, -G.OpeningBal FROM LedgerGroup G"
        " WHERE G.GroupName IN (?1, ?2) AND (G.OpeningBal <> 0 OR %8) AND G.rowid ="
        " (SELECT min(F.rowid) FROM LedgerGroup F WHERE F.Name = G.Name)"
        " AND NOT EXISTS (SELECT 1 FROM SupplierTotals T"
        " WHERE T.Supplier = %5 AND T.Documents > 0))"
        " ORDER BY SName")
        .arg(AmountRules::balanceSql(QStringLiteral("Opening"), QStringLiteral("D"),
                                     QStringLiteral("C")),
             others.arg(supplier), sales.arg(supplier), opening.arg(supplier), creditor,
             others.arg(creditor), sales.arg(creditor), named.arg(creditor));
}

QVariantList sheetValues()
{
    QVariantList values{AccountGroups::SundryCreditors, AccountGroups::Supplier,
                        Postings::saleReturnOf(QString(), QString()).billType};
    for (const Postings::DocumentType &voucher : PartyStatement::postedVouchers())
        values << voucher.billType;
    return values;
}

ReportRun sheet()
{
    ReportRun run;
    run.sql = QStringLiteral("SELECT NULL, sheet.* FROM (%1) AS sheet").arg(sheetSql());
    run.values = sheetValues();
    return run;
}

ReportRun statement(Database &db, const QString &supplier,
                    std::shared_ptr<QList<QVariant>> documents)
{
    ReportRun run;
    run.work = ReportRun::inOneStep([&db, supplier, documents] {
        const Loaded<StatementFigures> figures =
            PartyStatement(db, PartyStatement::Party::Supplier,
                           PartyStatement::Order::ByDateThenInvoice)
                .rebuild(supplier);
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
    QString marks;
    QVariantList values{QStringLiteral("Payment")};
    for (const QString &group : groups) {
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        values << group;
    }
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
    return QStringLiteral("SELECT Date, Particulars, VchNo, Debit, Credit, srno FROM Ledger"
                          " ORDER BY rowid");
}

std::optional<LinkedDocument> purchaseOf(const QString &particulars, const QVariant &document)
{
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
    const qsizetype blank = supplier.indexOf(QLatin1Char(' '));
    return blank < 0 ? supplier : supplier.left(blank);
}

QList<ChartPoint> chartPoints(const QList<std::pair<QString, QString>> &suppliers)
{
    QList<ChartPoint> points;
    points.reserve(suppliers.size());
    for (const auto &[name, balance] : suppliers)
        points.append({chartLabel(name), Numbers::leadingNumber(balance)});
    return points;
}

} // namespace SupplierBalances
