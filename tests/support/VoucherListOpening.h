#pragma once

#include "core/OpenValue.h"
#include "core/WindowOpening.h"

#include <QDate>

// What a row opens when its voucher shows as the list of its account's
// vouchers on its day, the account locked.
inline WindowOpening voucherListOpening(const char *window, const char *account, const QDate &day,
                                        const char *criterion)
{
    return WindowOpening{QLatin1String(window),
                         {{OpenValue::VoucherAccount, QLatin1String(account)},
                          {OpenValue::VoucherDay, day},
                          {OpenValue::VoucherCriterion, QLatin1String(criterion)},
                          {OpenValue::VoucherLockAccount, true}}};
}
