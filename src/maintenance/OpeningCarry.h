#pragma once

#include "core/Postings.h"

#include <QHash>
#include <QString>
#include <QVariantList>

#include <optional>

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
//
// Each carry also records what each document it comes from carried into
// each opening (DocumentCarries, by the document's identity), so that a
// merge of the file into another counts each document once.
namespace OpeningCarry {

// The documents whose postings a carry takes, each named by its identity:
// a SELECT of Type, BillType, BillNo, Identity, TableName and Weight
// (DocumentKinds::identifiedDocumentsSql) and its values.
struct Documents
{
    QString sql;
    QVariantList values;
};

// The documents of the kinds posting as `type`, every one stored.
Documents ofType(const Postings::DocumentType &type);

// Adds to each account's LedgerGroup opening what `balancesSql` (AccName,
// AccType, debits less credits, such as Postings::balancesOfTypeSql gives)
// leaves on it; and when `supplierTable` is given, the same to that older
// master's opening on the owed side (SupplierInfo). Income and expense
// accounts close with the period and take nothing.
// `documents`, when given, are the documents whose postings `balancesSql`
// sums: what each left on each account is recorded (postings no document
// holds are carried unrecorded).
bool postings(Save &save, const QString &balancesSql, const QVariantList &values,
              bool suppliers = false, const std::optional<Documents> &documents = std::nullopt);

// Adds to Customers.openingBal what the client ledger counted for the bills
// `billsWhere` selects over Sales S (each at its net less its payment, by
// its slip's name; none when it is empty) and the returns whose postings
// `returnsSql` sums (as `postings` takes them), which lowered it. A name
// without a customer row takes one when it carries anything.
// `returned`, when given, are the documents whose postings `returnsSql`
// sums, recorded as `postings` records them; the bills are recorded each
// by its slip.
bool bills(Save &save, const QString &billsWhere, const QVariantList &billsValues,
           const QString &returnsSql, const QVariantList &returnsValues,
           const std::optional<Documents> &returned = std::nullopt);

// Takes every receipt out of Customers.openingBal, as the client ledger
// counted it, before the receipts go.
bool receipts(Save &save);

// Adds to the opening balance of each row of `table` (LedgerGroup,
// Customers or SupplierInfo) the amount `amounts` holds for its name, as a
// carry adds; a name without a row takes nothing. A merge brings in so what
// another file's documents carried there.
bool addToOpenings(Save &save, const QString &table, const QHash<QString, double> &amounts);
// The column naming the rows of a table of opening balances (LedgerGroup,
// Customers or SupplierInfo).
QString nameColumnOf(const QString &table);

} // namespace OpeningCarry
