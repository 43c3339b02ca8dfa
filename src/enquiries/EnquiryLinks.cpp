#include "enquiries/EnquiryLinks.h"

#include "books/DocumentLinks.h"
#include "core/Database.h"
#include "core/OpenValue.h"
#include "sales/BillPolicy.h"

Loaded<WindowOpening> EnquiryLinks::target(const QVariant &id, const QString &businessMode) const
{
    bool whole = false;
    const qint64 number = id.toString().trimmed().toLongLong(&whole);
    if (!whole || m_policy.opens == EnquiryPolicy::Opens::StockCorrection)
        return WindowOpening{};
    const QString shownId = QString::number(number);
    if (m_policy.opens == EnquiryPolicy::Opens::Purchase) {
        LinkedDocument linked;
        linked.document = {QStringLiteral("Purchase"), QString(), shownId};
        return DocumentLinks(m_db, {}).target(linked);
    }
    const Loaded<Rows> stored =
        m_db.read(QStringLiteral("The bill could not be read."),
                  QStringLiteral("SELECT 1 FROM Sales WHERE IssueSlipNo = ? LIMIT 1"), {number});
    if (!stored.ok())
        return stored.failure<WindowOpening>();
    if (stored->isEmpty())
        return WindowOpening{};
    const BillPolicy &seller = businessMode == QLatin1String("WHOLESALE") ? BillPolicy::wholesale()
                                                                            : BillPolicy::retail();
    return WindowOpening{seller.window, {{OpenValue::SaleSlip, number}}};
}
