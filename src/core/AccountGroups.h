#pragma once

#include "core/Database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// The account groups by which the program picks its accounts. Every window
// that offers a list of parties or accounts takes it from here; no window
// writes group names into its own statements. The database compares group
// names without regard to case.
namespace AccountGroups {

// The built-in groups that windows and postings name.
inline const QString Doctor = QStringLiteral("Doctor");
inline const QString Customer = QStringLiteral("Customer");
inline const QString Supplier = QStringLiteral("Supplier");
inline const QString SundryDebtors = QStringLiteral("Sundry Debtors");
inline const QString SundryCreditors = QStringLiteral("Sundry Creditors");
inline const QString SaleAccounts = QStringLiteral("Sale Accounts");
inline const QString PurchaseAccounts = QStringLiteral("Purchase Accounts");
inline const QString BankOverdraft = QStringLiteral("Bank O/D Account");
inline const QString CashInHand = QStringLiteral("Cash-in-hand");
inline const QString BankAccounts = QStringLiteral("Bank Accounts");
inline const QString CapitalAccount = QStringLiteral("Capital Account");
inline const QString DirectExpenses = QStringLiteral("Expenses (Direct/Mfg.)");
inline const QString DirectIncome = QStringLiteral("Income (Direct/Opr.)");
inline const QString IndirectExpenses = QStringLiteral("Expenses (Indirect/Admn.)");
inline const QString IndirectIncome = QStringLiteral("Income (Indirect)");

// The accounts one list offers: those of its groups (every account when it
// names none), by account name unless `sortedByName` is false.
struct AccountList
{
    QStringList groups;
    bool sortedByName = true;

    // "SELECT Name FROM LedgerGroup WHERE GroupName IN (?, ?) ORDER BY Name",
    // one ? for each group; bind values() to it.
    QString sql() const;
    QVariantList values() const;
    // The same accounts whose names begin with `typed` (TextPrefix), by name:
    // a box that completes a typed beginning reads a page of them at a time
    // from the name index.
    QString beginningSql() const;
    QVariantList beginningValues(const QString &typed) const;
    // Whether an account of `group` is offered (compared without regard to
    // case, as the database compares).
    bool offers(const QString &group) const;
};

// Doctors: the retail bill's party, the sale return's doctor.
AccountList doctors();
// Customers: the wholesale bill's customer, the receipts' party.
AccountList customers();
// Suppliers: the purchase bill, the purchase order as it opens, the purchase
// return, the payment's "Pay to", the report list's supplier filter.
AccountList suppliers();
// The suppliers offered when a new purchase order is started (not sorted).
AccountList newOrderSuppliers();
// Cash and bank: the retail bill's payment account, the payment's "Pay
// from", the receipts' receiving account, both contra accounts, the cash and
// bank book.
AccountList cashAndBank();
// Debtors and creditors: the first account of the debit and credit notes;
// unsorted (sortedByName = false) for the parties whose opening balances a
// reset for a new period recomputes.
AccountList debtorsAndCreditors();
// Parties, cash and bank: the sale order's party.
AccountList partiesCashAndBank();
// Every account, without a group test: the journal, the second account of the
// debit and credit notes, the ledger, the goods report, envelope printing.
AccountList everyAccount();

// The names of the accounts `list` offers, in its order.
Loaded<QStringList> accountNames(Database &db, const AccountList &list);

// The group of `account` as a posting carries it in AccountLedger.AccType:
// its LedgerGroup.GroupName, empty when there is no such account.
Loaded<QString> groupOf(Database &db, const QString &account);

// Every group's name, built-in and the user's, in the order the table holds
// them: the choices of an account's group and of a parent group.
Loaded<QStringList> allGroups(Database &db);

// The groups whose postings profit and loss totals.
QStringList profitAndLossGroups();
// The groups its drill-down lists: sales, purchases and the groups above.
QStringList profitAndLossDetailGroups();
// The groups whose payment credits the balance sheet counts as paid out of
// cash and bank.
QStringList paymentSourceGroups();

} // namespace AccountGroups
