/*
 * Joins two steps for its callers: VoucherOpenings picks the window and its values, then the
 * shared WindowRegistry opens it and hands back the widget.
 */
#include "vouchers/VoucherLinks.h"

#include "widgets/WindowRegistry.h"
#include "vouchers/VoucherOpenings.h"

namespace VoucherLinks {

QWidget *openList(const QString &postingType, const QString &account, const QDate &day,
                  const QString &criterion, bool lockAccount)
{
    return WindowRegistry::instance().open(
        VoucherOpenings::list(postingType, account, day, criterion, lockAccount));
}

QWidget *openVoucher(const QString &postingType, int number)
{
    return WindowRegistry::instance().open(VoucherOpenings::voucher(postingType, number));
}

} // namespace VoucherLinks
