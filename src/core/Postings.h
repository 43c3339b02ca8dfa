#pragma once

#include "core/Database.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

// The double-entry postings of a document in AccountLedger: every bill,
// return, purchase and voucher writes its postings here and nowhere else, so
// the ledgers, the day book and the statements read one format.
//
// A document's postings belong to the document: they are found, replaced and
// removed by its type, bill type and number together (ixAccountLedgerDocument),
// never by the party or the group on screen, so a party moved to another
// group is never posted twice. Every write runs inside the caller's Save; a
// refusal or a failure is held by the save and rolls back with it.
namespace Postings {

// What a posting row names as its document: AccountLedger's Type ('Sale',
// 'Purchase', 'Receipt' ...), BillType ('RETAIL', 'Sale Return' ...) and
// BillNo.
struct Document
{
    QString type;
    QString billType;
    QString billNo;

    bool operator==(const Document &other) const = default;
};

// The document of a sale bill's returns: Type 'Sale', BillType 'Sale Return'
// and, as BillNo, the bill's type and number ("TAX 2", "RETAIL R/142"). Bills
// of different types may carry one number (a retail number follows the issue
// slip, a tax invoice counts its own kind), and each bill's returns credit
// that bill's own party, so the number alone cannot be the key.
Document saleReturnOf(const QString &billType, const QString &billNo);
// The BillNo of saleReturnOf as an SQL expression over two text columns (or
// bound values) holding the bill's type and number.
QString saleReturnNumberSql(const QString &billTypeColumn, const QString &billNoColumn);

// An account as a posting row names it: AccType (the account's group) and
// AccName.
struct Account
{
    QString group;
    QString name;
};

// The account `name` with its group from the ledger (AccountGroups::groupOf;
// an empty group when no account has the name). None when the group could not
// be read; the save then holds the failure.
std::optional<Account> account(Save &save, const QString &name);

// Replaces the document's postings by one pair on `date`: `debit` debited and
// `credit` credited with `amount`. Refuses (the save fails, nothing is
// written) a document without a type or number, an account without a name,
// and an amount below 0 or not a number. False when refused or failed.
bool replacePair(Save &save, const Document &document, const QDate &date, const Account &debit,
                 const Account &credit, double amount);

// Removes every posting of the document. Refuses a document without a type
// or number. False when refused or failed.
bool remove(Save &save, const Document &document);

// Removes every posting of each document `documents` names: an SQL SELECT of
// its type, bill type and number (as a Document holds them) as columns named
// Type, BillType and BillNo, with `values` bound. A document without a type or number is passed over,
// as it posted nothing. However many documents, the postings go in one
// statement, their share taken out of the kept totals at once (a year of
// bills: half a million postings). False when failed.
bool removeDocuments(Save &save, const QString &documents, const QVariantList &values = {});

// Posts many documents at once: `write` (replacePair of each) runs with the
// kept totals' triggers set aside, and what it posted is added to the totals
// in one statement after it. The documents must have no postings before
// (removeDocuments them first), as their removal would not be taken out.
// False when `write` or the totals failed.
bool addMany(Save &save, const std::function<bool()> &write);

// Every document of one type ('Sale'), or of one type and bill type ('Sale',
// 'Sale Return') when `billType` is given: what the reset empties with the
// documents of a kind.
struct DocumentType
{
    QString type;
    QString billType; // empty: every bill type of the type

    bool operator==(const DocumentType &other) const = default;
};

// Removes the postings of every document of the type. Refuses a type without
// a name. False when refused or failed. Where they are most of the file's
// postings (a reset's sales), the postings' indexes are made again from the
// rows left (KeptTables::withoutIndexes).
bool removeType(Save &save, const DocumentType &documents);
// Removes every posting of every document.
bool removeAll(Save &save);

// The kept totals (PostingTotals by month, AccountTotals by account) follow
// every write of the postings by themselves; this works them out again from
// every posting, inside the caller's Save.
bool rebuildTotals(Save &save);

// The SQL of an account's balance, debits less credits, over its postings
// dated before a day: the account's kept total less the kept months from the
// day's month on, and the postings of its month before the day. Bound
// values: the account, the day's month ("yyyy-MM", `monthOf`) and the day as
// stored.
QString balanceBeforeSql();
QString monthOf(const QString &storedDay);

} // namespace Postings
