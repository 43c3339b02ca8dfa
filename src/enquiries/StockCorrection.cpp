#include "enquiries/StockCorrection.h"

#include "core/Database.h"

#include <cmath>

QString StockCorrection::prompt(const QString &quantity)
{
    return QStringLiteral("Stock Quantity is :") + quantity
        + QStringLiteral("\r\n Enter Current Quantity:");
}

QString StockCorrection::refusal(const QString &answer)
{
    bool number = false;
    const double value = answer.trimmed().toDouble(&number);
    if (!number || !std::isfinite(value))
        return QStringLiteral("Type mismatch");
    const double rounded = std::nearbyint(value);
    if (rounded < -32768 || rounded > 32767)
        return QStringLiteral("Overflow");
    return {};
}

ActionResult StockCorrection::apply(const QString &itemCode, const QString &batchNo,
                                    const QString &answer)
{
    const QString typed = answer.trimmed();
    const QString refused = refusal(typed);
    if (!refused.isEmpty())
        return ActionResult::refused(refused);
    Save save(m_db, QStringLiteral("The stock quantity could not be updated."));
    const Scalar batches =
        save.scalar(QStringLiteral("SELECT count(*) FROM LocationItem WHERE ItemCode = ? AND BatchNo = ?"),
                    {itemCode, batchNo});
    if (!save.ok())
        return save.failed();
    if (batches.toLongLong() == 0)
        return ActionResult::refused(QStringLiteral("Data not available"));
    // The quantity is kept as typed, decimals included.
    if (!save.exec(QStringLiteral("UPDATE LocationItem SET Quantity = ? WHERE ItemCode = ? AND BatchNo = ?"),
                   {typed.toDouble(), itemCode, batchNo})
        || !save.exec(QStringLiteral("UPDATE ItemInfo SET Quantity = (SELECT total(Quantity) FROM LocationItem"
                                     " WHERE ItemCode = ? AND Quantity > 0) WHERE ItemCode = ?"),
                      {itemCode, itemCode}))
        return save.failed();
    return save.commit(QStringLiteral(" Quantity Successfully Updated!") + typed);
}
