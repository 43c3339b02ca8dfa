#pragma once

#include <QString>
#include <QVariantList>

class Save;

// Carries what a reset removes into the opening balances, each in the sign
// and meaning of the reports that read it, so a party's reports stand where
// they stood once the documents are gone. All inside the caller's Save,
// before the removal.
//
// - LedgerGroup.OpeningBal is the account's balance before its postings,
//   debit above nought: the ledger reads it so, the customer statement as
//   what he owes and the supplier sheet and statement, negated, as what the
//   shop owes him.
// - Customers.openingBal is what the client ledger brings forward before a
//   party's bills: each bill at its net less what was paid at the counter,
//   less his returns' credits and his receipts.
namespace OpeningCarry {

// Adds to each account's LedgerGroup opening what `balancesSql` (AccName,
// AccType, debits less credits, such as Postings::balancesOfTypeSql gives)
// leaves on it; and when `supplierTable` is given, the same to that older
// master's opening on the owed side (SupplierInfo). Income and expense
// accounts close with the period and take nothing.
bool postings(Save &save, const QString &balancesSql, const QVariantList &values,
              bool suppliers = false);

// Adds to Customers.openingBal what the client ledger counted for the bills
// `billsWhere` selects over Sales S (each at its net less its payment, by
// its slip's name; none when it is empty) and the returns whose postings
// `returnsSql` sums (as `postings` takes them), which lowered it. A name
// without a customer row takes one when it carries anything.
bool bills(Save &save, const QString &billsWhere, const QVariantList &billsValues,
           const QString &returnsSql, const QVariantList &returnsValues);

// Takes every receipt out of Customers.openingBal, as the client ledger
// counted it, before the receipts go.
bool receipts(Save &save);

} // namespace OpeningCarry
