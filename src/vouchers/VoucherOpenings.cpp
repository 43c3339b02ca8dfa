/*
 * Translates a posting type into a window name and the values to open it with; it opens nothing
 * itself. Both list and voucher fill a map and pass it to opening, which drops the map when no
 * window matches.
 */
#include "vouchers/VoucherOpenings.h"

#include "core/OpenValue.h"
#include "vouchers/VoucherPolicy.h"

namespace VoucherOpenings {

QString windowFor(const QString &postingType)
{
    // Built on the first call and kept, so later calls only search it.
    static const std::vector<VoucherPolicy> policies = VoucherPolicy::all();
    for (const VoucherPolicy &policy : policies) {
        // The first match wins: " receipt " gives "frmReceipt", as billReceipt stands before
        // receipt in all().
        if (postingType.trimmed().compare(policy.postingType, Qt::CaseInsensitive) == 0)
            return policy.windowName;
    }
    return {};
}

namespace {

WindowOpening opening(const QString &postingType, const QVariantMap &values)
{
    const QString window = windowFor(postingType);
    return window.isEmpty() ? WindowOpening{} : WindowOpening{window, values};
}

} // namespace

WindowOpening list(const QString &postingType, const QString &account, const QDate &day,
                   const QString &criterion, bool lockAccount)
{
    QVariantMap values{{OpenValue::VoucherAccount, account},
                       {OpenValue::VoucherCriterion, criterion},
                       {OpenValue::VoucherLockAccount, lockAccount}};
    if (day.isValid())
        values.insert(OpenValue::VoucherDay, day);
    return opening(postingType, values);
}

WindowOpening voucher(const QString &postingType, int number)
{
    return opening(postingType, {{OpenValue::VoucherNumber, number}});
}

} // namespace VoucherOpenings
