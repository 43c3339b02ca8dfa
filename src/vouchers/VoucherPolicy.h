#pragma once

#include "core/AccountGroups.h"
#include "core/DocumentKinds.h"

#include <QString>
#include <QStringList>

// What one kind of voucher is, apart from the others: its table, the type its
// postings carry, the accounts each list offers and which of them is debited,
// whether a save asks after the balance of the paying account, its captions
// and its two listings. Every voucher window and the one VoucherStore take
// their kind from here; a new kind of voucher is a new policy, never a copy
// of the store or the window.
struct VoucherPolicy
{
    // Whose balance a save asks about before it is written.
    enum class BalanceQuestion { None, SecondAccount };

    // The kind of document it stores; the three below are the register's
    // (ofKind), never written again here.
    DocumentKinds::Id kind = DocumentKinds::Id::Payment;
    QString table;        // one row per voucher: "Payment"
    QString partyColumn;  // the column naming the first account: "Supplier"
    QString postingType;  // Type and BillType of both postings: "Payment"
    QString windowName;   // the registered window: "frmPayment"

    AccountGroups::AccountList firstAccounts;
    AccountGroups::AccountList secondAccounts;
    // The first account is debited and the second credited; else the other
    // way round.
    bool firstDebited = true;
    BalanceQuestion balanceQuestion = BalanceQuestion::None;
    // The word of the balance question ("Balabce" as the payment has it).
    QString balanceWord = QStringLiteral("Balabce");
    // The balance question counts the account's postings alone, whatever
    // the company type; else a retail company counts its cash bills' takings
    // as the money in.
    bool balanceFromPostingsOnly = false;
    // The copy of the amount must equal the amount ("Please Check Amount...");
    // else the amount typed is posted on both sides.
    bool amountsMustAgree = true;
    // Before a voucher replaces a stored one of the same number the question
    // is asked every time, also for the voucher loaded.
    bool alwaysAskOverwrite = false;
    // The listings hold four plain columns (number, account or date, amount,
    // note), without a serial column or a total row.
    bool plainListing = false;
    // Shown once a save has committed; empty for none.
    QString savedMessage;
    // Asked once a save has committed; Yes prints a cheque for the voucher.
    QString printQuestion;

    // Captions.
    QString windowCaption;  // "Payment"
    QString titleLabel;     // "Payment Voucher "
    QString numberLabel;    // "&Voucher No. : "
    QString firstLabel;     // "Pay to &Name"
    QString amountLabel;    // "&Pay Amt. (Rs.)"
    QString secondLabel;    // "Pay from &Account"
    QString secondAmountLabel;
    QString narrationLabel;
    QString dateLabel = QStringLiteral("Date :");
    QString deleteCaption = QStringLiteral("&Delete");
    QString numberMissing;  // "Please enter Voucher no."
    // Asked before a new voucher replaces a stored one of the same number.
    QString overwriteQuestion;

    // The captions of the listing of a day ("Account Wise") and of the first
    // account ("Date Wise", or no criterion).
    QStringList dayListCaptions;
    QStringList accountListCaptions;

    // A policy of the register's kind `id`, its table, party column and
    // posting type as the register names them, and nothing else set.
    static VoucherPolicy ofKind(DocumentKinds::Id id);
    // Every voucher kind's policy, the two receipt windows' both: the one
    // whose window a posting of its type opens in first (the bills' receipt
    // window before the receipt voucher's).
    static std::vector<VoucherPolicy> all();

    // The payment voucher: money paid to a party out of cash or a bank.
    static VoucherPolicy payment();
    // The receipt voucher: money received from a customer (or booked to a
    // sales account) into cash or a bank. Both receipt windows save through
    // it, on the one table and number series.
    static VoucherPolicy receipt();
    // The receipt as the window the bills and ledgers open words it: the same
    // table, postings and series, its own captions and listings.
    static VoucherPolicy billReceipt();
    // Money moved from one cash or bank account to another.
    static VoucherPolicy contra();
    // Any account debited, any other credited.
    static VoucherPolicy journal();
    // A party debited against any account, with the cheque offered.
    static VoucherPolicy debitNote();
    // A party credited against any account.
    static VoucherPolicy creditNote();
};
