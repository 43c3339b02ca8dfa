#pragma once

#include "core/ActionResult.h"
#include "core/Loaded.h"
#include "vouchers/VoucherPolicy.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class Database;

// A voucher as its window's boxes hold it: texts as typed, the amount as a
// number (none for an empty box, NaN for a text that is no number, which
// the check refuses), and the amount the window copied beside the second
// account.
struct VoucherEntry
{
    QString number;        // TxtRecieptNo
    QDate date;            // DTPDate
    QString firstAccount;  // CmbCustomer
    std::optional<double> amount; // TxtAmount
    QString secondAccount; // CmbCustomerCr
    // TxtAmountCr: the amount's figure as the window copied it (NaN for a
    // text that is no number), none before the copy; the window shows it,
    // never reads it back.
    std::optional<double> secondAmount;
    QString narration;     // TxtRemarks
};

// A stored voucher with both of its accounts.
struct StoredVoucher
{
    int number = 0;
    QDate date;
    QString firstAccount;
    double amount = 0;
    QString secondAccount; // empty when its posting is missing
    double secondAmount = 0;
    QString narration;
};

// One listing of stored vouchers: one indexed query (no LIMIT, its own
// ORDER BY, ending in the rowid: the order is whole), its values and
// captions. Column 0 is left for the row's
// number, column 1 holds the voucher number (the row's key) and column 3 the
// amount, which the listing totals. A plain listing (VoucherPolicy) has four
// columns: the voucher number (the key), the account or the date, the amount
// and the note.
struct VoucherListing
{
    QString sql;
    QVariantList values;
    QStringList captions;
};

// The vouchers of one kind (VoucherPolicy): the number a new one takes, the
// checks before a save, the questions a save asks, the save and the delete
// (each one transaction: the voucher row and its two postings), a stored
// voucher with both accounts, and the two listings.
class VoucherStore
{
public:
    // `businessMode` is the company type ("RETAIL" or "WHOLESALE"): a
    // retail company counts the cash its bills took into an account as the
    // money in of the balance question.
    VoucherStore(Database &db, VoucherPolicy policy, QString businessMode);

    const VoucherPolicy &policy() const { return m_policy; }

    // "100000" on an empty table, else the highest number plus 1.
    Loaded<QString> nextNumber();

    // The voucher number a typed text stands for: its leading number when
    // that is a whole number above 0, else 0 (no number).
    static int voucherNumber(const QString &typed);
    // A typed amount held as a number, rounded to paisa; none and no number
    // are 0.
    static double amountOf(std::optional<double> typed);

    // Refuses a voucher that cannot be saved, with its message and the box
    // that takes the focus; succeeds (without a message) when it can.
    ActionResult check(const VoucherEntry &entry);

    // The question a save asks when the paying account would go below 0;
    // empty when it would not, or when this kind asks none.
    Loaded<QString> balanceQuestion(const VoucherEntry &entry);
    // The question a save asks before replacing the stored voucher of the
    // entry's number: asked unless that voucher is the one loaded
    // (`loadedNumber`, 0 when none); empty when no voucher has the number.
    Loaded<QString> overwriteQuestion(const VoucherEntry &entry, int loadedNumber);

    // Writes the voucher row and its pair of postings in place of whatever
    // the number held, in one transaction. Checks first (check()).
    ActionResult save(const VoucherEntry &entry);
    // Removes the voucher of the typed number and all its postings, in one
    // transaction. Without a valid number nothing is deleted.
    ActionResult remove(const QString &typedNumber);

    // The stored voucher of that number, none when there is no such voucher.
    Loaded<std::optional<StoredVoucher>> load(int number);

    // Every voucher of one day, with its account ("Account Wise").
    VoucherListing dayListing(const QDate &day) const;
    // Every voucher of one first account, newest first ("Date Wise").
    VoucherListing accountListing(const QString &account) const;

private:
    // The account's group; an empty text when no account has the name.
    Loaded<QString> groupOf(const QString &account);

    Database &m_db;
    VoucherPolicy m_policy;
    QString m_businessMode;
};
