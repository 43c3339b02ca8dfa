/*
 * Turns a row's id field into a purchase or sale slip link, as the policy's opens value decides.
 */
#include "enquiries/EnquiryLinks.h"

namespace EnquiryLinks {

LinkedDocument documentOf(const EnquiryPolicy &policy, const QVariant &id)
{
    LinkedDocument linked;
    bool whole = false;
    const qint64 number = id.toString().trimmed().toLongLong(&whole);
    // Text such as "12.5", an empty field or 0 gives the empty link.
    if (!whole || number <= 0)
        return linked;
    if (policy.opens == EnquiryPolicy::Opens::Purchase)
        linked.document = {QStringLiteral("Purchase"), QString(), QString::number(number)};
    else if (policy.opens == EnquiryPolicy::Opens::SaleBill)
        linked.saleSlip = number;
    return linked;
}

} // namespace EnquiryLinks
