#include "core/AccountGroups.h"

namespace AccountGroups {

QString AccountList::sql() const
{
    QString sql = QStringLiteral("SELECT Name FROM LedgerGroup");
    if (!groups.isEmpty()) {
        QStringList marks;
        for (qsizetype i = 0; i < groups.size(); ++i)
            marks << QStringLiteral("?");
        sql += QStringLiteral(" WHERE GroupName IN (") + marks.join(QStringLiteral(", "))
               + QLatin1Char(')');
    }
    if (sortedByName)
        sql += QStringLiteral(" ORDER BY Name");
    return sql;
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

QStringList accountNames(Database &db, const AccountList &list)
{
    QStringList names;
    const Rows rows = db.select(list.sql(), list.values());
    for (int i = 0; i < rows.size(); ++i)
        names << rows.at(i).text(0);
    return names;
}

QString groupOf(Database &db, const QString &account)
{
    return db.scalar(QStringLiteral("SELECT GroupName FROM LedgerGroup WHERE Name = ?"),
                     {account})
        .toString();
}

QStringList allGroups(Database &db)
{
    QStringList names;
    const Rows rows = db.select(QStringLiteral("SELECT MainGroup FROM AccGroup ORDER BY rowid"));
    for (int i = 0; i < rows.size(); ++i)
        names << rows.at(i).text(0);
    return names;
}

QStringList profitAndLossGroups()
{
    return {DirectExpenses, DirectIncome, IndirectExpenses, IndirectIncome};
}

QStringList profitAndLossDetailGroups()
{
    return QStringList{SaleAccounts, PurchaseAccounts} + profitAndLossGroups();
}

QStringList paymentSourceGroups()
{
    return {CashInHand, BankAccounts};
}

} // namespace AccountGroups
