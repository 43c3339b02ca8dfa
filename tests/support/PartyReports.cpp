#include "support/PartyReports.h"

#include "books/AccountStatement.h"
#include "core/AccountGroups.h"
#include "core/Database.h"
#include "core/Numbers.h"
#include "statements/ClientLedger.h"
#include "statements/SupplierBalances.h"
#include "vouchers/PartyStatement.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cmath>

namespace {

bool same(double a, double b)
{
    return std::fabs(a - b) < 0.005;
}

double scalarOf(Database &db, const QString &sql, const QVariantList &values)
{
    return db.scalar(sql, values).toDouble();
}

double signedClosing(const StatementFigures &figures)
{
    return figures.side == QLatin1String("Dr") ? figures.closing : -figures.closing;
}

} // namespace

bool PartyFigures::operator==(const PartyFigures &other) const
{
    return same(ledger, other.ledger) && same(clientLedger, other.clientLedger)
        && same(customerStatement, other.customerStatement)
        && supplierSheet.has_value() == other.supplierSheet.has_value()
        && (!supplierSheet || same(*supplierSheet, *other.supplierSheet))
        && same(supplierStatement, other.supplierStatement);
}

QString PartyFigures::text() const
{
    return QStringLiteral("ledger %1, client ledger %2, customer statement %3, supplier sheet %4,"
                          " supplier statement %5")
        .arg(Numbers::numberText(ledger), Numbers::numberText(clientLedger),
             Numbers::numberText(customerStatement),
             supplierSheet ? Numbers::numberText(*supplierSheet) : QStringLiteral("unlisted"),
             Numbers::numberText(supplierStatement));
}

PartyFigures partyReports(Database &db, const QString &party)
{
    PartyFigures figures;
    AccountStatement::Criteria whole;
    whole.account = party;
    whole.span = AccountStatement::Span::WholeHistory;
    const Loaded<AccountStatement::Summary> ledger = AccountStatement(db).summarize(whole);
    EXPECT_TRUE(ledger.ok()) << ledger.message().toStdString();
    if (ledger.ok())
        figures.ledger = ledger->closing;

    const Loaded<QList<QVariantList>> client =
        ClientLedger(db).read(party, QDate(2000, 1, 1), QDate(2099, 12, 31));
    EXPECT_TRUE(client.ok()) << client.message().toStdString();
    if (client.ok() && !client->isEmpty()) {
        const QVariantList closing = client->last();
        figures.clientLedger =
            closing.value(1).toString() == QLatin1String("Amount To Be Received")
            ? Numbers::storedNumber(closing.value(5))
            : -Numbers::storedNumber(closing.value(4));
    }

    const Loaded<StatementFigures> customer =
        PartyStatement(db, PartyStatement::Party::Customer).rebuild(party);
    EXPECT_TRUE(customer.ok()) << customer.message().toStdString();
    if (customer.ok())
        figures.customerStatement = signedClosing(*customer);
    const Loaded<StatementFigures> supplier =
        PartyStatement(db, PartyStatement::Party::Supplier,
                       PartyStatement::Order::ByDateThenInvoice)
            .rebuild(party);
    EXPECT_TRUE(supplier.ok()) << supplier.message().toStdString();
    if (supplier.ok())
        figures.supplierStatement = signedClosing(*supplier);

    const QVariantList values = SupplierBalances::sheetValues();
    const Rows sheet = db.select(QStringLiteral("SELECT Balance FROM (%1) WHERE SName = ?%2")
                                     .arg(SupplierBalances::sheetSql())
                                     .arg(values.size() + 1),
                                 QVariantList(values) << party);
    EXPECT_TRUE(sheet.ok()) << sheet.error().toStdString();
    if (sheet.ok() && !sheet.isEmpty())
        figures.supplierSheet = sheet.at(0).number(0);
    return figures;
}

PartyFigures partySums(Database &db, const QString &party)
{
    const QVariantList name{party};
    PartyFigures sums;
    const double opening = scalarOf(
        db, QStringLiteral("SELECT ifnull(OpeningBal, 0) FROM LedgerGroup WHERE Name = ? LIMIT 1"),
        name);
    sums.ledger = opening + scalarOf(db,
                                     QStringLiteral("SELECT total(Debit) - total(Credit)"
                                                    " FROM AccountLedger WHERE AccName = ?"),
                                     name);
    const double returns =
        scalarOf(db,
                 QStringLiteral("SELECT total(Credit) - total(Debit) FROM AccountLedger"
                                " WHERE AccName = ? AND Type = 'Sale' AND BillType = 'Sale Return'"),
                 name);
    const double receipts = scalarOf(
        db, QStringLiteral("SELECT total(PayAmt) FROM Receipt WHERE Customer = ?"), name);
    sums.clientLedger =
        scalarOf(db,
                 QStringLiteral("SELECT ifnull((SELECT openingBal FROM Customers WHERE cname = ?1"
                                " LIMIT 1), 0) + (SELECT total(S.NetAmount) - total(S.Payment)"
                                " FROM Sales S JOIN IssueSlips I ON I.IssueSlipNo = S.IssueSlipNo"
                                " WHERE I.CName = ?1)"),
                 name)
        - receipts - returns;
    // The documents as the statements list them: his bills, receipts and
    // returns as a customer's, his purchases and payments as a supplier's,
    // and the vouchers naming him only in their pair as his account has them.
    const double sales = scalarOf(
        db, QStringLiteral("SELECT total(NetAmount) FROM Sales WHERE Party = ?"), name);
    const double purchases = scalarOf(
        db, QStringLiteral("SELECT total(NetAmount) FROM Purchase WHERE SName = ?"), name);
    const double payments = scalarOf(
        db, QStringLiteral("SELECT total(PayAmt) FROM Payment WHERE Supplier = ?"), name);
    QVariantList inVouchers{party};
    for (const Postings::DocumentType &voucher : PartyStatement::postedVouchers())
        inVouchers << voucher.type;
    const QString ofVouchers = QStringLiteral(" FROM AccountLedger WHERE AccName = ?1 AND Type IN (%1)")
                                   .arg(PartyStatement::postedVoucherMarks(2));
    const double vouchers =
        scalarOf(db, QStringLiteral("SELECT total(Debit) - total(Credit)") + ofVouchers, inVouchers);
    const bool vouchered =
        scalarOf(db, QStringLiteral("SELECT count(*)") + ofVouchers, inVouchers) > 0;
    sums.customerStatement =
        opening + sales - receipts - purchases + payments - returns + vouchers;
    sums.supplierStatement =
        -opening + purchases - payments - sales + receipts + returns - vouchers;
    // A supplier is listed by his purchases and payments, or, a creditor,
    // by his opening or a voucher naming him.
    const bool listed = scalarOf(db,
                                 QStringLiteral("SELECT (SELECT count(*) FROM Purchase WHERE SName"
                                                " = ?1) + (SELECT count(*) FROM Payment"
                                                " WHERE Supplier = ?1) + (SELECT count(*)"
                                                " FROM LedgerGroup WHERE Name = ?1 AND GroupName"
                                                " IN (?2, ?3) AND OpeningBal <> 0)"),
                                 {party, AccountGroups::SundryCreditors, AccountGroups::Supplier})
            > 0
        || (vouchered
            && scalarOf(db,
                        QStringLiteral("SELECT count(*) FROM LedgerGroup WHERE Name = ?1"
                                       " AND GroupName IN (?2, ?3)"),
                        {party, AccountGroups::SundryCreditors, AccountGroups::Supplier})
                > 0);
    if (listed)
        sums.supplierSheet = sums.supplierStatement;
    return sums;
}

QStringList partiesOf(Database &db)
{
    const Rows names = db.select(QStringLiteral(
        "SELECT trim(Name) FROM LedgerGroup WHERE GroupName LIKE 'Sundry%' OR GroupName = 'Doctor'"
        " UNION SELECT Party FROM Sales UNION SELECT CName FROM IssueSlips"
        " UNION SELECT SName FROM Purchase UNION SELECT Supplier FROM Payment"
        " UNION SELECT Customer FROM Receipt UNION SELECT cname FROM Customers"
        " ORDER BY 1"));
    QStringList parties;
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names.at(i).text(0).trimmed();
        if (!name.isEmpty() && !parties.contains(name, Qt::CaseInsensitive))
            parties << name;
    }
    return parties;
}

QStringList partyReportFaults(Database &db, const QStringList &parties)
{
    QStringList faults;
    for (const QString &party : parties) {
        const PartyFigures shown = partyReports(db, party);
        const PartyFigures summed = partySums(db, party);
        if (!(shown == summed))
            faults << party + QStringLiteral(": the reports show ") + shown.text()
                          + QStringLiteral("; the file sums to ") + summed.text();
    }
    return faults;
}
