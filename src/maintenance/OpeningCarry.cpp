#include "maintenance/OpeningCarry.h"

#include "core/AccountGroups.h"
#include "core/AmountRules.h"
#include "core/Database.h"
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
bool addToOpenings(Save &save, const QString &table, const QString &nameColumn,
                   Carried &carried, double sign)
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
    if (!addToOpenings(save, QStringLiteral("Customers"), QStringLiteral("cname"), carried, 1))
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

} // namespace

namespace OpeningCarry {

bool postings(Save &save, const QString &balancesSql, const QVariantList &values, bool suppliers)
{
    Carried carried;
    const bool read = SaveRows::forEach(save, balancesSql, values, [&](const Statement &row) {
        const QString name = nameKey(row.text(0));
        if (!name.isEmpty() && !closesWithThePeriod(row.text(1)))
            carried[name] += row.number(2);
    });
    if (!read)
        return false;
    Carried owed = carried;
    return addToOpenings(save, QStringLiteral("LedgerGroup"), QStringLiteral("Name"), carried, 1)
        && (!suppliers
            || addToOpenings(save, QStringLiteral("SupplierInfo"), QStringLiteral("sname"), owed,
                             -1));
}

bool bills(Save &save, const QString &billsWhere, const QVariantList &billsValues,
           const QString &returnsSql, const QVariantList &returnsValues)
{
    Carried carried;
    QHash<QString, QString> spelt;
    // A return's postings credit the party: their debits less credits lower
    // what he owes.
    return (billsWhere.isEmpty()
            || sumByName(save,
                     QStringLiteral("SELECT I.CName, %1 FROM Sales S JOIN IssueSlips I"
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
    Carried carried;
    QHash<QString, QString> spelt;
    return sumByName(save,
                     QStringLiteral("SELECT Customer, -total(val(PayAmt)) FROM Receipt"
                                    " GROUP BY Customer"),
                     {}, carried, spelt)
        && intoCustomers(save, carried, spelt);
}

} // namespace OpeningCarry
