#include "core/SchemaGroups.h"

#include "core/AccountGroups.h"
#include "core/DocumentKinds.h"
#include "core/Postings.h"

#include <functional>

namespace Schema::Groups {

namespace {

// A text of the program's own (a group or a bill type) as an SQL literal.
QString literal(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''"))
        + QLatin1Char('\'');
}

QString listOf(const QStringList &texts)
{
    QStringList literals;
    for (const QString &text : texts)
        literals << literal(text);
    return literals.join(QStringLiteral(", "));
}

QString creditorGroups()
{
    return listOf({AccountGroups::SundryCreditors, AccountGroups::Supplier});
}

QString returnBillType()
{
    return literal(Postings::saleReturnOf(QString(), QString()).billType);
}

// The vouchers that name a party only in their pair (contra, journals,
// notes), whose postings the sheet counts as his account has them.
QString voucherBillTypes()
{
    using DocumentKinds::Id;
    QStringList types;
    for (const Id id : {Id::Contra, Id::Journal, Id::DebitNote, Id::CreditNote})
        types << DocumentKinds::of(id).posting.documentType().billType;
    return listOf(types);
}

// A name's row worked out whole from what it follows (%1 the name): his
// purchases and payments counted, then what stands in Debit and in Credit.
QString rowOf(const QString &name)
{
    return QStringLiteral(
               "SELECT %1, (SELECT count(*) FROM Purchase WHERE SName = %1)"
               " + (SELECT count(*) FROM Payment WHERE Supplier = %1),"
               " (SELECT total(NetAmount) FROM Purchase WHERE SName = %1)"
               " + (SELECT total(PayAmt) FROM Receipt WHERE Customer = %1)"
               " + (SELECT total(Credit) - total(Debit) FROM PostingTotals"
               " WHERE AccName = %1 AND BillType = %2)"
               " + (SELECT total(Credit) FROM PostingTotals WHERE AccName = %1"
               " AND BillType IN (%3)),"
               " (SELECT total(PayAmt) FROM Payment WHERE Supplier = %1)"
               " + (SELECT total(NetAmount) FROM Sales WHERE Party = %1)"
               " + (SELECT total(Debit) FROM PostingTotals WHERE AccName = %1"
               " AND BillType IN (%3))")
        .arg(name, returnBillType(), voucherBillTypes());
}

// The name's row made, worked out whole, where it has none (%1 the name).
QString madeFor(const QString &name)
{
    return QStringLiteral("INSERT INTO SupplierSheet %2 WHERE %1 IS NOT NULL AND NOT EXISTS"
                          " (SELECT 1 FROM SupplierSheet WHERE Supplier = %1);")
        .arg(name, rowOf(name));
}

// What a row of `name` (NEW.x or OLD.x) adds to (`sign` "+") or takes off
// ("-") its name's figures: `documents` counted, `debit` and `credit`.
QString moved(const QString &name, const QString &sign, bool documents, const QString &debit,
              const QString &credit)
{
    QStringList sets;
    if (documents)
        sets << QStringLiteral("Documents = Documents %1 1").arg(sign);
    if (!debit.isEmpty())
        sets << QStringLiteral("Debit = Debit %1 %2").arg(sign, debit);
    if (!credit.isEmpty())
        sets << QStringLiteral("Credit = Credit %1 %2").arg(sign, credit);
    return QStringLiteral("UPDATE SupplierSheet SET %1 WHERE Supplier = %2;")
        .arg(sets.join(QStringLiteral(", ")), name);
}

QString trigger(const QString &name, const QString &when, const QString &body)
{
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS trSupplierSheet%1 AFTER %2 BEGIN %3 END")
        .arg(name, when, body);
}

// The three triggers of a table whose rows move a name's figures: written,
// removed, and changed in `columns`. A purchase or a payment makes its
// name's row where it has none, worked out whole (the row it was written
// in counted there); any other row only moves the figures of a name that
// has one. `counts` says of a row (NEW or OLD) whether it counts at all;
// empty: every row does.
struct Follow
{
    QString table;
    QString columns;
    std::function<QString(const QString &row, const QString &sign)> move;
    QString nameColumn; // a purchase's or payment's, whose row it makes
    std::function<QString(const QString &row)> counts = {};
};

QStringList keptOn(const Follow &follow)
{
    const QString nw = QStringLiteral("NEW"), old = QStringLiteral("OLD");
    const QString added = follow.move(nw, QStringLiteral("+"))
        + (follow.nameColumn.isEmpty()
               ? QString()
               : QLatin1Char(' ') + madeFor(nw + QLatin1Char('.') + follow.nameColumn));
    const QString taken = follow.move(old, QStringLiteral("-"));
    const auto when = [&](const QString &on, const QStringList &rows) {
        if (!follow.counts)
            return on;
        QStringList conditions;
        for (const QString &row : rows)
            conditions << follow.counts(row);
        return on + QStringLiteral(" WHEN ") + conditions.join(QStringLiteral(" OR "));
    };
    const QString &table = follow.table;
    return {trigger(table, when(QStringLiteral("INSERT ON ") + table, {nw}), added),
            trigger(table + QStringLiteral("Gone"),
                    when(QStringLiteral("DELETE ON ") + table, {old}), taken),
            trigger(table + QStringLiteral("Changed"),
                    when(QStringLiteral("UPDATE OF %1 ON %2").arg(follow.columns, table),
                         {old, nw}),
                    taken + QLatin1Char(' ') + added)};
}

} // namespace

// SupplierSheet: the supplier balance sheet's figures by name, read a page
// at a time in the key's order. A row for each name a purchase or a payment
// names, and each name of a creditors' account (LedgerGroup), made worked
// out whole from what it follows as the name first comes; from then on each
// purchase and payment, and each receipt, bill (by its Party), sale
// return's posting and voucher's posting naming it moves its figures as it
// is written, changed or removed:
// - Documents: his purchases and payments counted (a name at 0 is listed
//   only as a creditor with an opening or a voucher);
// - Debit: his purchases' NetAmount, receipts' PayAmt, what his returns'
//   postings credited him net, and what the vouchers credited him;
// - Credit: his payments' PayAmt, his bills' NetAmount and what the
//   vouchers debited him.
// The postings' share of a name is read from PostingTotals as its row is
// made, so this table is filled after it. A row is never taken out: a name
// whose documents are all gone stays at nothing, and the sheet passes it
// by. Names compare without regard to case.
Kept supplierSheet()
{
    const auto purchase = [](const QString &row, const QString &sign) {
        return moved(row + QStringLiteral(".SName"), sign, true,
                     QStringLiteral("ifnull(%1.NetAmount, 0)").arg(row), QString());
    };
    const auto payment = [](const QString &row, const QString &sign) {
        return moved(row + QStringLiteral(".Supplier"), sign, true, QString(),
                     QStringLiteral("ifnull(%1.PayAmt, 0)").arg(row));
    };
    const auto receipt = [](const QString &row, const QString &sign) {
        return moved(row + QStringLiteral(".Customer"), sign, false,
                     QStringLiteral("ifnull(%1.PayAmt, 0)").arg(row), QString());
    };
    const auto bill = [](const QString &row, const QString &sign) {
        return moved(row + QStringLiteral(".Party"), sign, false, QString(),
                     QStringLiteral("ifnull(%1.NetAmount, 0)").arg(row));
    };
    // A posting counts by its bill type, found as PostingTotals keys it.
    const auto posting = [](const QString &row, const QString &sign) {
        const QString type = QStringLiteral("ifnull(%1.BillType, '') COLLATE NOCASE").arg(row);
        const QString debit = QStringLiteral(
            "CASE WHEN %1 = %2 THEN ifnull(%3.Credit, 0) - ifnull(%3.Debit, 0)"
            " WHEN %1 IN (%4) THEN ifnull(%3.Credit, 0) ELSE 0 END")
                                  .arg(type, returnBillType(), row, voucherBillTypes());
        const QString credit =
            QStringLiteral("CASE WHEN %1 IN (%2) THEN ifnull(%3.Debit, 0) ELSE 0 END")
                .arg(type, voucherBillTypes(), row);
        return moved(QStringLiteral("ifnull(%1.AccName, '')").arg(row), sign, false, debit, credit);
    };
    const auto creditor = [](const QString &row, const QString &) {
        return QStringLiteral("INSERT INTO SupplierSheet %1 WHERE %2.Name IS NOT NULL"
                              " AND %2.GroupName COLLATE NOCASE IN (%3) AND NOT EXISTS"
                              " (SELECT 1 FROM SupplierSheet WHERE Supplier = %2.Name);")
            .arg(rowOf(row + QStringLiteral(".Name")), row, creditorGroups());
    };
    const QString nw = QStringLiteral("NEW");
    QStringList statements{QStringLiteral(
        "CREATE TABLE IF NOT EXISTS SupplierSheet (Supplier TEXT COLLATE NOCASE PRIMARY KEY,"
        " Documents INTEGER, Debit REAL, Credit REAL) WITHOUT ROWID")};
    const auto counted = [](const QString &row) {
        return QStringLiteral("ifnull(%1.BillType, '') COLLATE NOCASE IN (%2, %3)")
            .arg(row, returnBillType(), voucherBillTypes());
    };
    statements << keptOn({QStringLiteral("Purchase"), QStringLiteral("SName, NetAmount"), purchase,
                          QStringLiteral("SName")})
               << keptOn({QStringLiteral("Payment"), QStringLiteral("Supplier, PayAmt"), payment,
                          QStringLiteral("Supplier")})
               << keptOn({QStringLiteral("Receipt"), QStringLiteral("Customer, PayAmt"), receipt,
                          QString()})
               << keptOn({QStringLiteral("Sales"), QStringLiteral("Party, NetAmount"), bill,
                          QString()})
               << keptOn({QStringLiteral("AccountLedger"),
                          QStringLiteral("AccName, BillType, Debit, Credit"), posting, QString(),
                          counted})
               // A creditor's account made, or renamed or moved into a
               // creditors' group: its name's row made.
               << trigger(QStringLiteral("Creditor"), QStringLiteral("INSERT ON LedgerGroup"),
                          creditor(nw, {}))
               << trigger(QStringLiteral("CreditorChanged"),
                          QStringLiteral("UPDATE OF Name, GroupName ON LedgerGroup"),
                          creditor(nw, {}));
    const QString names = QStringLiteral(
        "SELECT SName AS Name FROM Purchase UNION SELECT Supplier FROM Payment"
        " UNION SELECT Name FROM LedgerGroup WHERE GroupName COLLATE NOCASE IN (%1)")
                              .arg(creditorGroups());
    return {QStringLiteral("SupplierSheet"), statements,
            QStringLiteral("INSERT INTO SupplierSheet %1 FROM (%2) AS N WHERE N.Name IS NOT NULL"
                           " GROUP BY N.Name COLLATE NOCASE")
                .arg(rowOf(QStringLiteral("N.Name")), names),
            // A purchase's or a payment's name (the last on its index is
            // one where any is), or a creditor's account (by its group's
            // index).
            QStringLiteral("SELECT 1 WHERE (SELECT max(SName) FROM Purchase) IS NOT NULL UNION ALL"
                           " SELECT 1 WHERE (SELECT max(Supplier) FROM Payment) IS NOT NULL"
                           " UNION ALL SELECT 1 FROM LedgerGroup WHERE Name IS NOT NULL"
                           " AND GroupName COLLATE NOCASE IN (%1)")
                .arg(creditorGroups())};
}

} // namespace Schema::Groups
