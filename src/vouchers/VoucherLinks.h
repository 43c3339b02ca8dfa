#pragma once

#include <QDate>
#include <QString>

class QWidget;

// Opens a voucher window from another window, as VoucherOpenings says which
// and with what. A window not registered opens nothing (nullptr).
namespace VoucherLinks {

// The window listing `account`'s vouchers under `criterion`
// (VoucherOpenings::list).
QWidget *openList(const QString &postingType, const QString &account, const QDate &day,
                  const QString &criterion, bool lockAccount);

// The window with the stored voucher of that number loaded for updating.
QWidget *openVoucher(const QString &postingType, int number);

} // namespace VoucherLinks
