#include "sales/BillDeletion.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "masters/StockMoves.h"
#include "sales/BillPolicy.h"
#include "sales/BillSlips.h"

ActionResult BillDeletion::deleteBill(const QString &client, const QString &slipText)
{
    const std::optional<qint64> slip = BillSlips::slipNumber(slipText);
    if (!slip)
        return ActionResult::refused(QString(), QStringLiteral("CmbslipNo"));

    Save save(m_db, QStringLiteral("The bill could not be deleted."));
    const std::optional<bool> returned = hasReturns(save, *slip);
    if (!returned)
        return save.failed();
    if (*returned)
        return ActionResult::refused(QStringLiteral("This bill has returns and cannot be deleted."),
                                     QStringLiteral("CmbCustomer"));
    if (!remove(save, *slip))
        return save.failed();
    ActionResult result = save.commit(QStringLiteral("Record of  ") + client
                                          + QStringLiteral(" with Issue Slip No.: ") + slipText
                                          + QStringLiteral(" Deleteded !"),
                                      QStringLiteral("CmbCustomer"));
    if (result.done)
        result.kind = MessageKind::Plain;
    return result;
}

std::optional<bool> BillDeletion::hasReturns(Save &save, qint64 slip)
{
    using namespace DocumentKinds;
    const Scalar returned = save.scalar(
        QStringLiteral("SELECT count(*)") + of(Id::SaleReturn).header().byKey(), {slip});
    if (!save.ok())
        return std::nullopt;
    return returned.toLongLong() > 0;
}

bool BillDeletion::remove(Save &save, qint64 slip)
{
    using namespace DocumentKinds;
    // The bill is of the kind whose condition its Sales row meets; a slip
    // never billed is the retail window's.
    const Kind *kind = &of(Id::RetailBill);
    Rows bills;
    for (const Kind *sharing : withHeader(kind->header().name)) {
        bills = save.select(QStringLiteral("SELECT BillType, FormDate") + sharing->header().byKey()
                                + QStringLiteral(" AND ") + sharing->where(),
                            {slip});
        if (!save.ok())
            return false;
        if (!bills.isEmpty()) {
            kind = sharing;
            break;
        }
    }

    // Each line gives back the stock it took, by the rule of the window that
    // sold the bill: the retail window's pack rule, or the quantity as sold
    // for the wholesale window's.
    const BillPolicy &seller = bills.isEmpty()
        ? BillPolicy::retail()
        : BillPolicy::soldBy(bills.at(0).text(0), bills.at(0).text(1));
    const double direction = reversal(kind->stock);
    const Rows lines =
        save.select(QStringLiteral("SELECT Category, ItemCode, BatchNo, Quantity, Unit")
                        + Table{kind->lines, kind->header().key}.byKey(),
                    {slip});
    if (!save.ok())
        return false;
    for (int i = 0; i < lines.size(); ++i) {
        const Row line = lines.at(i);
        if (!StockMoves::move(save, line.text(0), line.text(1), line.text(2),
                              direction * seller.stockQuantity(line.number(3), line.text(4))))
            return false;
    }

    // Every bill the slip holds takes its pair along, whichever kind it is.
    for (const Kind *sharing : withHeader(kind->header().name)) {
        if (!removePostings(save, *sharing, slip))
            return false;
    }
    return removeRows(save, *kind, slip);
}
