/*
 * Builds the statements that pick accounts from LedgerGroup by their group, and names the groups
 * for each purpose. An AccountList makes both the SQL and the values to bind: sql() goes with
 * values(), beginningSql() with beginningValues(), and a pair matches only while groups stays
 * unchanged between the calls. The reading functions return a failed Loaded when the database
 * reports an error.
 */
#include "core/AccountGroups.h"

#include "core/TextPrefix.h"

namespace AccountGroups {

namespace {

// The condition on an account's group, one bound value a group.
QString inGroups(qsizetype count)
{
    // A count of 3 gives "GroupName IN (?, ?, ?)". Callers leave the condition out for a list
    // without groups, since empty brackets would not mean every account.
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("GroupName IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

QString AccountList::sql() const
{
    QString sql = QStringLiteral("SELECT Name FROM LedgerGroup");
    if (!groups.isEmpty())
        sql += QStringLiteral(" WHERE ") + inGroups(groups.size());
    if (sortedByName)
        sql += QStringLiteral(" ORDER BY Name");
    return sql;
}

QString AccountList::beginningSql() const
{
    // A half-open range on Name, so the name index can serve it. It is sorted by name even where
    // sortedByName is false.
    QString sql = QStringLiteral("SELECT Name FROM LedgerGroup WHERE Name >= ? AND Name < ?");
    if (!groups.isEmpty())
        sql += QStringLiteral(" AND ") + inGroups(groups.size());
    return sql + QStringLiteral(" ORDER BY Name");
}

QVariantList AccountList::beginningValues(const QString &typed) const
{
    const TextPrefix prefix = TextPrefix::of(typed);
    // The two bounds come first because their marks stand before those of the groups.
    return QVariantList{prefix.from, prefix.below} + values();
}

QVariantList AccountList::values() const
{
    QVariantList values;
    for (const QString &group : groups)
        values << group;
    return values;
}

bool AccountList::offers(const QString &group) const
{
    // A list without groups accepts any group, even an empty one.
    return groups.isEmpty() || groups.contains(group, Qt::CaseInsensitive);
}

AccountList doctors()
{
    return {{Doctor}};
}

AccountList customers()
{
    return {{SundryDebtors, Customer, SaleAccounts}};
}

AccountList suppliers()
{
    return {{SundryCreditors, PurchaseAccounts, Supplier}};
}

AccountList newOrderSuppliers()
{
    // The false switches off ORDER BY, so the database decides the order. Unlike suppliers(), this
    // list leaves out the Supplier group.
    return {{PurchaseAccounts, SundryCreditors}, false};
}

AccountList cashAndBank()
{
    return {{BankOverdraft, CashInHand, BankAccounts}};
}

AccountList debtorsAndCreditors()
{
    return {{SundryCreditors, SundryDebtors}};
}

AccountList partiesCashAndBank()
{
    return {{SundryCreditors, SundryDebtors, BankOverdraft, CashInHand, BankAccounts}};
}

AccountList everyAccount()
{
    return {};
}

namespace {

// The first field of every row, Nulls as empty texts.
Loaded<QStringList> names(const Rows &rows, const QString &what)
{
    // Checked before the rows are counted, so a failed read is not taken for an empty list.
    if (!rows.ok())
        return Loaded<QStringList>::failed(what, rows.error());
    QStringList names;
    names.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        names << rows.at(i).text(0);
    return names;
}

} // namespace

Loaded<QStringList> accountNames(Database &db, const AccountList &list)
{
    return names(db.select(list.sql(), list.values()),
                 QStringLiteral("The accounts could not be read."));
}

Loaded<QString> groupOf(Database &db, const QString &account)
{
    const Scalar group = db.scalar(
        QStringLiteral("SELECT GroupName FROM LedgerGroup WHERE Name = ?"), {account});
    if (!group.ok())
        return Loaded<QString>::failed(
            QStringLiteral("The group of the account could not be read."), group.error());
    return group.toString();
}

Loaded<QStringList> allGroups(Database &db)
{
    return names(db.select(QStringLiteral("SELECT MainGroup FROM AccGroup ORDER BY rowid")),
                 QStringLiteral("The account groups could not be read."));
}

QStringList profitAndLossGroups()
{
    return {DirectExpenses, DirectIncome, IndirectExpenses, IndirectIncome};
}

QStringList profitAndLossDetailGroups()
{
    // Built on profitAndLossGroups(), so a group added there is listed here as well.
    return QStringList{SaleAccounts, PurchaseAccounts} + profitAndLossGroups();
}

QStringList paymentSourceGroups()
{
    return {CashInHand, BankAccounts};
}

} // namespace AccountGroups
