#pragma once

#include "core/WindowOpening.h"

#include <QDate>
#include <QString>

// Which voucher window a posting type opens in, and with what: 'Payment'
// opens "frmPayment", 'Receipt' "frmReceipt" (whichever window saved it),
// 'Contra' "frmContra", 'Journal' "frmJournal", 'DebitNote' "frmDebitNote",
// 'CreditNote' "frmCreditNote". Any other type opens nothing.
namespace VoucherOpenings {

// The registered name of the window that shows vouchers of that type; empty
// for a type no voucher window shows.
QString windowFor(const QString &postingType);

// The window listing `account`'s vouchers under `criterion` ("Date Wise" or
// "Account Wise"), its date set to `day` (an invalid day leaves the date);
// `lockAccount` keeps the account from being changed there.
WindowOpening list(const QString &postingType, const QString &account, const QDate &day,
                   const QString &criterion, bool lockAccount);

// The window with the stored voucher of that number loaded for updating.
WindowOpening voucher(const QString &postingType, int number);

} // namespace VoucherOpenings
