#include "vouchers/PartyStatement.h"

#include "core/AccountGroups.h"
#include "core/AmountRules.h"
#include "core/Database.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/Numbers.h"
#include "core/Postings.h"
#include "core/WorkTable.h"

#include <cmath>
#include <vector>

namespace {

const QString kNotBuilt = QStringLiteral("The statement could not be built.");

} // namespace

const std::vector<Postings::DocumentType> &PartyStatement::postedVouchers()
{
    using DocumentKinds::Id;
    static const std::vector<Postings::DocumentType> vouchers = [] {
        std::vector<Postings::DocumentType> types;
        for (const Id id : {Id::Contra, Id::Journal, Id::DebitNote, Id::CreditNote})
            types.push_back(DocumentKinds::of(id).posting.documentType());
        return types;
    }();
    return vouchers;
}

QString PartyStatement::postedVoucherMarks(int first)
{
    QStringList marks;
    for (int i = 0; i < int(postedVouchers().size()); ++i)
        marks << QStringLiteral("?%1").arg(first + i);
    return marks.join(QStringLiteral(", "));
}

namespace {

// The pieces of what the shop owes a supplier, over an SQL expression of
// his name (`%1` in each): what stands in Debit beyond his purchases and in
// Credit beyond his payments, and his opening, each found by his name's
// index. A supplier who also bought from the shop has his bills in Credit,
// his receipts and the goods he gave back in Debit, as the statement lists
// them; a voucher naming him only in its pair (a journal, a note) stands as
// his account has it, what it credited him in Debit and what it debited him
// in Credit. The opening is the account's first row by name, the one the
// statement reads, turned to what the shop owes him. ?1 and ?2 are the
// creditors' groups, ?3 the returns' bill type, ?4 on the vouchers' bill
// types (supplierValues).
struct SupplierPieces
{
    QString vouchers = QStringLiteral(" FROM PostingTotals V WHERE V.AccName = %1"
                                      " AND V.BillType IN (%2)")
                           .arg(QStringLiteral("%1"), PartyStatement::postedVoucherMarks(4));
    QString debit = QStringLiteral(" (SELECT total(R.PayAmt) FROM Receipt R WHERE R.Customer = %1)"
                                   " + (SELECT total(P.Credit) - total(P.Debit) FROM PostingTotals P"
                                   " WHERE P.AccName = %1 AND P.BillType = ?3)"
                                   " + (SELECT total(V.Credit)")
        + vouchers + QLatin1Char(')');
    QString credit = QStringLiteral(" (SELECT total(S.NetAmount) FROM Sales S WHERE S.Party"
                                    " = %1) + (SELECT total(V.Debit)")
        + vouchers + QLatin1Char(')');
    QString opening = QStringLiteral(
        " -ifnull((SELECT G.OpeningBal FROM LedgerGroup G WHERE G.Name = %1 LIMIT 1), 0)");
};

} // namespace

QVariantList PartyStatement::supplierValues()
{
    QVariantList values{AccountGroups::SundryCreditors, AccountGroups::Supplier,
                        Postings::saleReturnOf(QString(), QString()).billType};
    for (const Postings::DocumentType &voucher : postedVouchers())
        values << voucher.billType;
    return values;
}

QString PartyStatement::supplierSheetSql()
{
    // The figures as the file keeps them by name (SupplierSheet), walked in
    // the name's order a page at a time: a row of the sheet reads its kept
    // row and its account's opening, so the first page opens alike after a
    // month or years of trade. A name whose documents are all gone stays
    // listed while it is a creditor's with an opening (a reset carried
    // them into it) or a voucher names him; a name with none of these is
    // passed by.
    const SupplierPieces pieces;
    const QString name = QStringLiteral("K.Supplier");
    // A month of his vouchers all removed keeps a row of nothing.
    const QString named = QStringLiteral(" EXISTS (SELECT 1") + pieces.vouchers.arg(name)
        + QStringLiteral(" AND (abs(V.Debit) > 0.000001 OR abs(V.Credit) > 0.000001))");
    return QStringLiteral(
               "SELECT SName, Opening + D, C, %1 AS Balance"
               " FROM (SELECT K.Supplier AS SName, K.Debit AS D, K.Credit AS C, %2 AS Opening"
               " FROM SupplierSheet K WHERE K.Documents > 0 OR EXISTS (SELECT 1 FROM LedgerGroup G"
               " WHERE G.Name = K.Supplier AND G.rowid = (SELECT min(F.rowid) FROM LedgerGroup F"
               " WHERE F.Name = K.Supplier) AND G.GroupName IN (?1, ?2)"
               " AND (G.OpeningBal <> 0 OR %3)))"
               " ORDER BY SName")
        .arg(AmountRules::balanceSql(QStringLiteral("Opening"), QStringLiteral("D"),
                                     QStringLiteral("C")),
             pieces.opening.arg(name), named);
}

QString PartyStatement::supplierBalanceSql()
{
    const SupplierPieces pieces;
    const QString name = QStringLiteral("?%1").arg(supplierValues().size() + 1);
    // Nothing at all behind it (no opening, nothing bought, paid or
    // vouchered) gives no figure, as no movement of his ever did.
    return QStringLiteral("SELECT CASE WHEN Opening <> 0 OR D <> 0 OR C <> 0 THEN %1 END"
                          " FROM (SELECT ifnull((SELECT T.Purchases FROM SupplierTotals T"
                          " WHERE T.Supplier = %2), 0) + %3 AS D, ifnull((SELECT T.Payments"
                          " FROM SupplierTotals T WHERE T.Supplier = %2), 0) + %4 AS C,"
                          " %5 AS Opening)")
        .arg(AmountRules::balanceSql(QStringLiteral("Opening"), QStringLiteral("D"),
                                     QStringLiteral("C")),
             name, pieces.debit.arg(name), pieces.credit.arg(name), pieces.opening.arg(name));
}

Loaded<StatementFigures> PartyStatement::rebuild(const QString &typedParty)
{
    const QString party = typedParty.trimmed();
    StatementFigures figures;
    if (party.isEmpty())
        return figures;

    Save save(m_db, kNotBuilt);
    auto failed = [&] {
        return Loaded<StatementFigures>::failed(
            kNotBuilt, save.error().isEmpty() ? m_db.lastError() : save.error());
    };
    const Rows account = save.select(
        QStringLiteral("SELECT OpeningBal, GroupName FROM LedgerGroup WHERE Name = ?"), {party});
    if (!save.ok())
        return failed();
    // The account's opening is a debit balance, as the ledger reads it; a
    // supplier's statement runs on what the shop owes him, so his stands
    // turned.
    const double stored = account.isEmpty() ? 0 : account.first().number(0);
    const double opening = m_party == Party::Supplier ? -stored + 0.0 : stored;
    figures.group = account.isEmpty() ? QString() : account.first().text(1);
    figures.opening = Numbers::numberText(opening);

    WorkTable ledger(save, QStringLiteral("Ledger"),
                     {QStringLiteral("Date"), QStringLiteral("Particulars"),
                      QStringLiteral("Details"), QStringLiteral("VchNo"), QStringLiteral("Debit"),
                      QStringLiteral("Credit"), QStringLiteral("srno")});
    if (!ledger.add({QString(), QStringLiteral("Opening Balance"), QStringLiteral(" "),
                     QStringLiteral(" "), figures.opening + QLatin1Char(' '), QString(), opening}))
        return failed();
    ++figures.lines;
    figures.documents.append(QVariant());

    double balance = Numbers::roundHalfEven(opening, 2);
    // The two amount columns' totals, the opening in Debit's.
    std::vector<double> debits{opening};
    std::vector<double> credits;
    // The view is searched by its parties' indexes, arm by arm.
    const bool customer = m_party == Party::Customer;
    QString order = QStringLiteral(" ORDER BY PDate");
    if (m_order == Order::ByDateThenInvoice)
        order += QStringLiteral(", InvNo, PID");
    else if (customer)
        order += QStringLiteral(", Late, PID");
    // Goods a party gave back count as his account has them: the credit
    // each return posted to him (his account over the days,
    // ixAccountLedgerAccount), after the day's bills, so the statement ends
    // where his account does. In the Debit column, as a customer's receipt
    // stands: it lowers what a customer owes, and raises what the shop owes
    // a supplier who bought from it. A voucher that names him only in its
    // pair (a journal, a note) counts as his account has it too, on the
    // side a receipt (what it credited him) or a sale (what it debited him)
    // stands, by its number.
    const QString returns =
        QStringLiteral(" UNION ALL SELECT BillDate, ?2, BillNo, Credit - Debit, 0, NULL, 1"
                       " FROM AccountLedger WHERE AccName = ?1 AND Type = ?3"
                       " AND BillType = ?4"
                       " UNION ALL SELECT BillDate, upper(Type), BillNo, Credit, Debit, BillNo, 1"
                       " FROM AccountLedger WHERE AccName = ?1 AND Type IN (%1)")
            .arg(postedVoucherMarks(5));
    Statement movements = m_db.prepare(
        QStringLiteral("SELECT PDate, Type, InvNo, Debit, Credit, PID, 0 AS Late"
                       " FROM VW_AccountDetails WHERE SName = ?1")
        + returns + order);
    if (!movements.isValid()) {
        save.fail();
        return failed();
    }
    movements.bind(0, party);
    const Postings::Document returned = Postings::saleReturnOf(QString(), QString());
    movements.bind(1, saleReturnType());
    movements.bind(2, returned.type);
    movements.bind(3, returned.billType);
    for (int i = 0; i < int(postedVouchers().size()); ++i)
        movements.bind(4 + i, postedVouchers()[size_t(i)].type);
    while (movements.next()) {
        const QString type = movements.text(1);
        // An empty figure counts 0, so one row without its amount does not
        // stop the balance.
        const double debit = movements.number(3);
        const double credit = movements.number(4);
        balance = AmountRules::runningBalance(
            balance, debit, credit,
            customer ? AmountRules::Side::Credit : AmountRules::Side::Debit);
        debits.push_back(debit);
        credits.push_back(credit);
        // The view's word for a purchase is upper case; the details column
        // names only a line whose type reads exactly "Purchase".
        // A customer's sale line is named when its type reads exactly "SALE".
        const QString details = customer
            ? (type == saleType()           ? QStringLiteral("Sale")
                   : type == saleReturnType() ? QStringLiteral("Sale Return")
                                              : QString())
            : (type == QStringLiteral("Purchase") ? type : QString());
        auto field = [&](int column) {
            return movements.isNull(column) ? QString() : movements.text(column);
        };
        const QString debitText =
            movements.isNull(3) ? QString() : Numbers::numberText(debit);
        const QString creditText =
            movements.isNull(4) ? QString() : Numbers::numberText(credit);
        if (!ledger.add({Dates::display(Dates::fromStored(movements.text(0))), type,
                         details + QLatin1Char(' '), field(2) + QLatin1Char(' '),
                         debitText + QLatin1Char(' '), creditText + QLatin1Char(' '), balance}))
            return failed();
        ++figures.lines;
        figures.documents.append(movements.isNull(5) ? QVariant() : movements.value(5));
    }
    if (!movements.error().isEmpty()) {
        save.fail(movements.error());
        return failed();
    }
    movements.reset();
    if (!save.commit().done)
        return failed();

    figures.debit = AmountRules::columnTotal(debits);
    figures.credit = AmountRules::columnTotal(credits);
    figures.closing = std::fabs(balance);
    figures.side = balance > 0 ? QStringLiteral("Dr") : QStringLiteral("Cr");
    return figures;
}
