#include "maintenance/OpeningCarry.h"

#include "core/AccountGroups.h"
#include "core/AmountRules.h"
#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "maintenance/SaveRows.h"
#include "core/Numbers.h"
#include "core/Postings.h"

#include <QHash>
#include <QSet>

#include <optional>
#include <vector>

namespace {

// Names compare as the database compares them, without regard to case or
// the blanks around them.
QString nameKey(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

using Carried = QHash<QString, double>;

// Adds to each row's opening balance of `table` what `carried` holds for its
// name, times `sign`; the names found are taken out of `carried`, so what it
// keeps afterwards has no row.
bool addToRows(Save &save, const QString &table, const QString &nameColumn, Carried &carried,
               double sign)
{
    struct Balance
    {
        qint64 rowid;
        double amount;
    };
    std::vector<Balance> balances;
    QSet<QString> found;
    const bool read = SaveRows::forEach(
        save, QStringLiteral("SELECT rowid, %1, openingBal FROM %2").arg(nameColumn, table), {},
        [&](const Statement &row) {
            const QString name = nameKey(row.text(1));
            const auto added = carried.constFind(name);
            if (name.isEmpty() || added == carried.constEnd())
                return;
            found << name;
            // Nothing to carry leaves the row as it is, an empty opening too.
            if (Numbers::roundHalfEven(*added, 2) == 0)
                return;
            balances.push_back(
                {row.integer(0),
                 AmountRules::carriedBalance(Numbers::leadingNumber(row.text(2)), sign * *added)});
        });
    if (!read)
        return false;
    for (const Balance &balance : balances) {
        if (!save.exec(QStringLiteral("UPDATE %1 SET openingBal = ? WHERE rowid = ?").arg(table),
                       {balance.amount, balance.rowid}))
            return false;
    }
    for (const QString &name : found)
        carried.remove(name);
    return true;
}

// The groups whose accounts close with the period: income and expenses
// start the next one at nought, so their postings carry into nothing.
bool closesWithThePeriod(const QString &group)
{
    static const QSet<QString> groups{
        nameKey(AccountGroups::SaleAccounts),     nameKey(AccountGroups::PurchaseAccounts),
        nameKey(AccountGroups::DirectExpenses),   nameKey(AccountGroups::DirectIncome),
        nameKey(AccountGroups::IndirectExpenses), nameKey(AccountGroups::IndirectIncome)};
    return groups.contains(nameKey(group));
}

// Sums `sql`'s amount (its last column: the second, or the third after an
// account's group) by its name (the first) into `carried`; an account that
// closes with the period is no party.
bool sumByName(Save &save, const QString &sql, const QVariantList &values, Carried &carried,
               QHash<QString, QString> &spelt, bool grouped = false)
{
    const int amount = grouped ? 2 : 1;
    return SaveRows::forEach(save, sql, values, [&](const Statement &row) {
        const QString name = nameKey(row.text(0));
        if (name.isEmpty() || (grouped && closesWithThePeriod(row.text(1))))
            return;
        carried[name] += row.number(amount);
        spelt.insert(name, row.text(0).trimmed());
    });
}

// The client ledger's openings: a name without a customer row takes one, so
// what it carries is not lost.
bool intoCustomers(Save &save, Carried &carried, const QHash<QString, QString> &spelt)
{
    if (!addToRows(save, QStringLiteral("Customers"), QStringLiteral("cname"), carried, 1))
        return false;
    for (auto it = carried.constBegin(); it != carried.constEnd(); ++it) {
        const double amount = AmountRules::carriedBalance(0, it.value());
        if (amount == 0)
            continue;
        if (!save.exec(QStringLiteral("INSERT INTO Customers (cname, openingBal) VALUES (?, ?)"),
                       {spelt.value(it.key()), amount}))
            return false;
    }
    return true;
}

// The column of the record of carries that names the rows of a table of
// opening balances.
QString recordColumnOf(const QString &table)
{
    return table == QLatin1String("SupplierInfo") ? QStringLiteral("Supplier")
                                                   : QStringLiteral("Account");
}

// What each of `documents` left on each account that is no income or
// expense: Identity, TableName, Name and Amount (debits less credits).
QString sharesSql(const OpeningCarry::Documents &documents, QVariantList &values)
{
    values << documents.values << AccountGroups::SaleAccounts << AccountGroups::PurchaseAccounts
           << AccountGroups::DirectExpenses << AccountGroups::DirectIncome
           << AccountGroups::IndirectExpenses << AccountGroups::IndirectIncome;
    return QStringLiteral(
               "SELECT D.Identity, D.TableName, trim(L.AccName) AS Name,"
               " total(L.Debit * D.Weight) - total(L.Credit * D.Weight) AS Amount FROM (%1) D"
               " CROSS JOIN AccountLedger L ON L.Type = D.Type AND L.BillType = D.BillType"
               " AND L.BillNo = D.BillNo WHERE D.Identity IS NOT NULL"
               " AND trim(ifnull(L.AccName, '')) <> '' AND trim(ifnull(L.AccType, ''))"
               " COLLATE NOCASE NOT IN (?, ?, ?, ?, ?, ?)"
               " GROUP BY D.Identity, D.TableName, trim(L.AccName) COLLATE NOCASE")
        .arg(documents.sql);
}

// Records each share `shares` selects (Identity, TableName, Name, Amount)
// as carried into `table`'s openings, times `sign`; only where a row of the
// name stands when `held`, as a carry into it takes nothing for a name
// without one.
bool recordShares(Save &save, const QString &table, const QString &shares,
                  const QVariantList &values, double sign, bool held)
{
    const QString where =
        held ? QStringLiteral(" AND EXISTS (SELECT 1 FROM %1 t WHERE t.%2 = s.Name)")
                   .arg(table, OpeningCarry::nameColumnOf(table))
             : QString();
    return save.exec(QStringLiteral("INSERT INTO %1 (DocumentIdentity, TableName, Opening, %2,"
                                    " Amount) SELECT s.Identity, s.TableName, '%3', s.Name,"
                                    " %4 * s.Amount FROM (%5) s WHERE round(s.Amount, 2) <> 0%6")
                         .arg(DocumentKinds::carriesTable(), recordColumnOf(table), table)
                         .arg(sign)
                         .arg(shares, where),
                     values);
}

bool recordPostings(Save &save, const std::optional<OpeningCarry::Documents> &documents,
                    const QString &table, double sign, bool held)
{
    if (!documents || documents->sql.isEmpty())
        return true;
    QVariantList values;
    const QString shares = sharesSql(*documents, values);
    return recordShares(save, table, shares, values, sign, held);
}

} // namespace

namespace OpeningCarry {

QString nameColumnOf(const QString &table)
{
    if (table == QLatin1String("LedgerGroup"))
        return QStringLiteral("Name");
    if (table == QLatin1String("Customers"))
        return QStringLiteral("cname");
    return QStringLiteral("sname");
}

Documents ofType(const Postings::DocumentType &type)
{
    Documents documents;
    documents.sql = DocumentKinds::identifiedDocumentsSql(DocumentKinds::postingAs(type),
                                                          QStringLiteral("1"), {},
                                                          documents.values);
    return documents;
}

bool postings(Save &save, const QString &balancesSql, const QVariantList &values, bool suppliers,
              const std::optional<Documents> &documents)
{
    if (!recordPostings(save, documents, QStringLiteral("LedgerGroup"), 1, true)
        || (suppliers
            && !recordPostings(save, documents, QStringLiteral("SupplierInfo"), -1, true)))
        return false;
    Carried carried;
    const bool read = SaveRows::forEach(save, balancesSql, values, [&](const Statement &row) {
        const QString name = nameKey(row.text(0));
        if (!name.isEmpty() && !closesWithThePeriod(row.text(1)))
            carried[name] += row.number(2);
    });
    if (!read)
        return false;
    Carried owed = carried;
    return addToRows(save, QStringLiteral("LedgerGroup"), QStringLiteral("Name"), carried, 1)
        && (!suppliers
            || addToRows(save, QStringLiteral("SupplierInfo"), QStringLiteral("sname"), owed, -1));
}

bool bills(Save &save, const QString &billsWhere, const QVariantList &billsValues,
           const QString &returnsSql, const QVariantList &returnsValues,
           const std::optional<Documents> &returned)
{
    // Each bill at what the client ledger counted it, by its slip.
    const QString due = AmountRules::partyBillsDueSql(QStringLiteral("S.NetAmount"),
                                                      QStringLiteral("S.Payment"));
    const QString bills = QStringLiteral(
        "SELECT I.%1 AS Identity, '%2' AS TableName, trim(I.CName) AS Name, %3 AS Amount"
        " FROM Sales S JOIN IssueSlips I ON I.IssueSlipNo = S.IssueSlipNo WHERE (%4)"
        " AND I.%1 IS NOT NULL AND trim(ifnull(I.CName, '')) <> '' GROUP BY I.IssueSlipNo")
        .arg(Schema::documentIdentity(),
             DocumentKinds::of(DocumentKinds::Id::RetailBill).identityTable(), due, billsWhere);
    if ((!billsWhere.isEmpty()
         && !recordShares(save, QStringLiteral("Customers"), bills, billsValues, 1, false))
        || !recordPostings(save, returned, QStringLiteral("Customers"), 1, false))
        return false;
    Carried carried;
    QHash<QString, QString> spelt;
    // A return's postings credit the party: their debits less credits lower
    // what he owes. The bills are read in the order they are stored and their
    // names sorted, not walked in the order of the names, which would read
    // the bills of years one page at a time.
    return (billsWhere.isEmpty()
            || sumByName(save,
                     QStringLiteral("SELECT I.CName, %1 FROM Sales S CROSS JOIN IssueSlips I"
                                    " ON I.IssueSlipNo = S.IssueSlipNo WHERE %2 GROUP BY I.CName")
                         .arg(AmountRules::partyBillsDueSql(QStringLiteral("S.NetAmount"),
                                                            QStringLiteral("S.Payment")),
                              billsWhere),
                     billsValues, carried, spelt))
        && sumByName(save, returnsSql, returnsValues, carried, spelt, true)
        && intoCustomers(save, carried, spelt);
}

bool receipts(Save &save)
{
    const QString receipts = QStringLiteral(
        "SELECT %1 AS Identity, '%2' AS TableName, trim(Customer) AS Name,"
        " -total(val(PayAmt)) AS Amount FROM %2 WHERE %1 IS NOT NULL"
        " AND trim(ifnull(Customer, '')) <> '' GROUP BY %1")
        .arg(Schema::documentIdentity(),
             DocumentKinds::of(DocumentKinds::Id::Receipt).identityTable());
    if (!recordShares(save, QStringLiteral("Customers"), receipts, {}, 1, false))
        return false;
    Carried carried;
    QHash<QString, QString> spelt;
    return sumByName(save,
                     QStringLiteral("SELECT Customer, -total(val(PayAmt)) FROM Receipt"
                                    " GROUP BY Customer"),
                     {}, carried, spelt)
        && intoCustomers(save, carried, spelt);
}

bool addToOpenings(Save &save, const QString &table, const QHash<QString, double> &amounts)
{
    Carried carried;
    for (auto it = amounts.constBegin(); it != amounts.constEnd(); ++it)
        carried[nameKey(it.key())] += it.value();
    return addToRows(save, table, nameColumnOf(table), carried, 1);
}

} // namespace OpeningCarry
