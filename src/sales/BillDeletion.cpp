#include "sales/BillDeletion.h"

#include "core/Database.h"
#include "core/Postings.h"
#include "masters/StockMoves.h"
#include "sales/BillPolicy.h"
#include "sales/BillSlips.h"

ActionResult BillDeletion::deleteBill(const QString &client, const QString &slipText)
{
    const std::optional<qint64> slip = BillSlips::slipNumber(slipText);
    if (!slip)
        return ActionResult::refused(QString(), QStringLiteral("CmbslipNo"));

    Save save(m_db, QStringLiteral("The bill could not be deleted."));
    const Scalar returned = save.scalar(
        QStringLiteral("SELECT count(*) FROM Cust_Replacement WHERE IssueSlipNo = ?"), {*slip});
    if (!save.ok())
        return save.failed();
    if (returned.toLongLong() > 0)
        return ActionResult::refused(QStringLiteral("This bill has returns and cannot be deleted."),
                                     QStringLiteral("CmbCustomer"));

    const Rows bills =
        save.select(QStringLiteral("SELECT BillType, BillNo, FormDate FROM Sales WHERE IssueSlipNo = ?"),
                    {*slip});
    if (!save.ok())
        return save.failed();

    // Each line gives back the stock it took, by the rule of the window that
    // sold the bill: the retail window's pack rule, or the quantity as sold
    // for the wholesale window's.
    const BillPolicy &seller = bills.isEmpty()
        ? BillPolicy::retail()
        : BillPolicy::soldBy(bills.at(0).text(0), bills.at(0).text(2));
    const Rows lines = save.select(QStringLiteral("SELECT Category, ItemCode, BatchNo, Quantity, Unit"
                                                  " FROM SaleItems WHERE IssueSlipNo = ?"),
                                   {*slip});
    if (!save.ok())
        return save.failed();
    for (int i = 0; i < lines.size(); ++i) {
        const Row line = lines.at(i);
        if (!StockMoves::move(save, line.text(0), line.text(1), line.text(2),
                              seller.stockQuantity(line.number(3), line.text(4))))
            return save.failed();
    }

    for (int i = 0; i < bills.size(); ++i) {
        const QString billNo = bills.at(i).text(1).trimmed();
        if (!billNo.isEmpty()
            && !Postings::remove(save, {QStringLiteral("Sale"), bills.at(i).text(0).trimmed(), billNo}))
            return save.failed();
    }
    if (!save.exec(QStringLiteral("DELETE FROM SaleItems WHERE IssueSlipNo = ?"), {*slip})
        || !save.exec(QStringLiteral("DELETE FROM IssueSlips WHERE IssueSlipNo = ?"), {*slip})
        || !save.exec(QStringLiteral("DELETE FROM Sales WHERE IssueSlipNo = ?"), {*slip}))
        return save.failed();
    ActionResult result = save.commit(QStringLiteral("Record of  ") + client
                                          + QStringLiteral(" with Issue Slip No.: ") + slipText
                                          + QStringLiteral(" Deleteded !"),
                                      QStringLiteral("CmbCustomer"));
    if (result.done)
        result.kind = MessageKind::Plain;
    return result;
}
