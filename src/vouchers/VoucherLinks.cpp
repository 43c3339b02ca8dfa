#include "vouchers/VoucherLinks.h"

#include "core/widgets/OpenedWithValues.h"
#include "core/widgets/WindowRegistry.h"

namespace VoucherLinks {

QString windowFor(const QString &postingType)
{
    static const struct
    {
        const char *type, *window;
    } windows[] = {
        {"Payment", "frmPayment"}, {"Receipt", "frmReceipt"},       {"Contra", "frmContra"},
        {"Journal", "frmJournal"}, {"DebitNote", "frmDebitNote"}, {"CreditNote", "frmCreditNote"},
    };
    for (const auto &w : windows) {
        if (postingType.compare(QLatin1String(w.type), Qt::CaseInsensitive) == 0)
            return QLatin1String(w.window);
    }
    return {};
}

namespace {

QWidget *open(const QString &postingType, const QVariantMap &values)
{
    const QString name = windowFor(postingType);
    if (name.isEmpty() || !WindowRegistry::instance().has(name))
        return nullptr;
    return WindowRegistry::instance().open(name, values);
}

} // namespace

QWidget *openList(const QString &postingType, const QString &account, const QDate &day,
                  const QString &criterion, bool lockAccount)
{
    QVariantMap values{{OpenValue::VoucherAccount, account},
                       {OpenValue::VoucherCriterion, criterion},
                       {OpenValue::VoucherLockAccount, lockAccount}};
    if (day.isValid())
        values.insert(OpenValue::VoucherDay, day);
    return open(postingType, values);
}

QWidget *openVoucher(const QString &postingType, int number)
{
    return open(postingType, {{OpenValue::VoucherNumber, number}});
}

} // namespace VoucherLinks
