#pragma once

#include "core/AccountGroups.h"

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

    // The payment voucher: money paid to a party out of cash or a bank.
    static VoucherPolicy payment();
    // The receipt voucher: money received from a customer (or booked to a
    // sales account) into cash or a bank. Both receipt windows save through
    // it, on the one table and number series.
    static VoucherPolicy receipt();
    // The receipt as the window the bills and ledgers open words it: the same
    // table, postings and series, its own captions and listings.
    static VoucherPolicy billReceipt();
};
