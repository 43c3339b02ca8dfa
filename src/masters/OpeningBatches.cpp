#include "masters/OpeningBatches.h"
#include "masters/GodownRows.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/SafeText.h"

QString OpeningBatches::question()
{
    return QStringLiteral("Quantity not matched!!! Do you want to add more quantity??");
}

QString OpeningBatches::unmatched()
{
    return QStringLiteral("Quantity not matched, add more quantity!");
}

namespace {

const QString kUnread = QStringLiteral("The batches could not be read.");

} // namespace

Loaded<Rows> OpeningBatches::batches(const QString &itemCode)
{
    return m_db.read(kUnread,
                             QStringLiteral("SELECT BatchNo, Location, Quantity FROM LocationItem"
                                            " WHERE ItemCode = ? AND ")
                                 + GodownRows::isBatchRow(),
                             {trimBlanks(itemCode)});
}

ActionResult OpeningBatches::add(const Entry &entry)
{
    const QString itemCode = trimBlanks(entry.itemCode);
    const QString category = trimBlanks(entry.category);
    const QString batchNo = trimBlanks(entry.batchNo);
    const QString expiry = Dates::toStored(entry.expiry);
    const double quantity = Numbers::leadingNumber(entry.quantity);

    Save save(m_db, QStringLiteral("The batch could not be saved."));
    if (!save.exec(QStringLiteral("DELETE FROM LocationItem WHERE ItemCode = ? AND BatchNo = ?"
                                  " AND ")
                       + GodownRows::isBatchRow(),
                   {itemCode, batchNo})
        || !save.exec(QStringLiteral("DELETE FROM OpeningStock"
                                     " WHERE BatchNo = ? AND ItemCode = ? AND Category = ?"),
                      {batchNo, itemCode, category}))
        return save.failed();
    if (quantity > 0
        && (!save.exec(QStringLiteral("INSERT INTO LocationItem VALUES (?, ?, ?, ?)"),
                       {expiry, batchNo, itemCode, quantity})
            || !save.exec(QStringLiteral("INSERT INTO OpeningStock VALUES (?, ?, ?, ?, ?, ?)"),
                          {batchNo, category, itemCode, quantity,
                           Numbers::leadingNumber(entry.purchaseRate), expiry})))
        return save.failed();
    return save.commit();
}

Loaded<OpeningBatches::Check> OpeningBatches::check(const QString &itemCode,
                                                    const QString &quantity)
{
    const Rows rows = m_db.select(QStringLiteral("SELECT count(*), total(Quantity) FROM LocationItem"
                                                 " WHERE ItemCode = ? AND ")
                                      + GodownRows::isBatchRow(),
                                  {trimBlanks(itemCode)});
    if (!rows.ok())
        return Loaded<Check>::failed(kUnread, rows.error());
    const double wanted = Numbers::roundHalfEven(Numbers::leadingNumber(quantity), 2);
    if (rows.first().number(0) == 0)
        return wanted == 0 ? Check::Matched : Check::AskForMore;
    return Numbers::roundHalfEven(rows.first().number(1), 2) == wanted ? Check::Matched
                                                                       : Check::Unmatched;
}
