#pragma once

#include <QDate>
#include <QString>

class QWidget;

// The one way the ledgers, the books and the profit and loss drill-down open
// a voucher: by the posting type of its rows. 'Payment' opens "frmPayment",
// 'Receipt' "frmReceipt" (whichever window saved it), 'Contra' "frmContra",
// 'Journal' "frmJournal", 'DebitNote' "frmDebitNote", 'CreditNote'
// "frmCreditNote". A window not registered opens nothing (nullptr).
namespace VoucherLinks {

// The registered name of the window that shows vouchers of that type; empty
// for a type no voucher window shows.
QString windowFor(const QString &postingType);

// The window listing `account`'s vouchers under `criterion` ("Date Wise" or
// "Account Wise"), its date set to `day` (an invalid day leaves the date);
// `lockAccount` keeps the account from being changed there.
QWidget *openList(const QString &postingType, const QString &account, const QDate &day,
                  const QString &criterion, bool lockAccount);

// The window with the stored voucher of that number loaded for updating.
QWidget *openVoucher(const QString &postingType, int number);

} // namespace VoucherLinks
