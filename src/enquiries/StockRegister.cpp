#include "enquiries/StockRegister.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/TextPrefix.h"
#include "core/WorkTable.h"
#include "sales/LinePricing.h"

Loaded<QStringList> StockRegister::categories()
{
    return m_db.readColumn(QStringLiteral("The item categories could not be read."),
                           QStringLiteral("SELECT DISTINCT Category FROM ItemInfo"
                                          " ORDER BY Category"));
}

ActionResult StockRegister::clearDetails()
{
    Save save(m_db, QStringLiteral("The stock report could not be emptied."));
    WorkTable details(save, QStringLiteral("StockDetails"), {QStringLiteral("Kind")});
    return save.commit();
}

StockRegister::Query StockRegister::items(const QString &category, const QString &typed)
{
    // A prefix as the description index reads it; the LIKE keeps the match
    // exact inside the range (an apostrophe or a % is only a character).
    const TextPrefix prefix = TextPrefix::of(typed);
    return {QStringLiteral("SELECT '' AS Sr, ItemCode, Description FROM ItemInfo"
                           " WHERE Category = ? AND PastItem = 0"
                           " AND Description >= ? AND Description < ?"
                           " AND Description LIKE ? ESCAPE '\\'"
                           " ORDER BY Description, ItemCode"),
            {category.trimmed(), prefix.from, prefix.below, prefix.likePattern}};
}

QStringList StockRegister::itemCaptions()
{
    return {QStringLiteral("Sr."), QStringLiteral("Item Code"), QStringLiteral("Item Name")};
}

QList<int> StockRegister::itemWidths()
{
    return {500, 1000, 2500};
}

double StockRegister::packNumber(const QString &businessMode, const QString &unit)
{
    return businessMode == QLatin1String("RETAIL") ? LinePricing::packFactor(unit) : 1.0;
}

Loaded<StockRegister::Figures> StockRegister::figures(const QString &category,
                                                      const QString &itemCode)
{
    const QString what = QStringLiteral("The stock register of the item could not be read.");
    const QVariantList item{itemCode.trimmed(), category.trimmed()};
    const Loaded<Rows> sums = m_db.read(
        what,
        QStringLiteral(
            "SELECT (SELECT sum(Quantity) FROM OpeningStock WHERE ItemCode = ?1 AND Category = ?2),"
            " (SELECT sum(Quantity) FROM PurchaseItems WHERE ItemCode = ?1 AND Category = ?2),"
            " (SELECT sum(Quantity) FROM LocationItem WHERE ItemCode = ?1),"
            " EXISTS (SELECT 1 FROM ItemInfo WHERE ItemCode = ?1 AND Category = ?2)"),
        item);
    if (!sums.ok())
        return sums.failure<Figures>();
    const Loaded<Rows> byUnit = m_db.read(
        what,
        QStringLiteral("SELECT total(Quantity), Unit FROM SaleItems"
                       " WHERE ItemCode = ? AND Category = ? GROUP BY Unit"),
        item);
    if (!byUnit.ok())
        return byUnit.failure<Figures>();

    const Row row = sums->first();
    Figures figures;
    figures.opening = Numbers::numberText(row.number(0));
    if (!row.isNull(1))
        figures.incomings = Numbers::numberText(row.number(1));
    if (!row.isNull(2))
        figures.closing = Numbers::stockText(row.number(2));
    double out = 0;
    for (int r = 0; r < byUnit->size(); ++r) {
        const Row group = byUnit->at(r);
        out += Numbers::roundHalfEven(group.number(0) / packNumber(m_businessMode, group.text(1)), 2);
    }
    // Each group is already to the paisa; this only settles the binary noise
    // of their sum.
    figures.outgoings = Numbers::numberText(Numbers::roundHalfEven(out, 2));
    figures.found = row.value(3).toInt() != 0;
    if (!figures.found)
        figures.incomings = figures.outgoings = figures.closing = QString();
    return figures;
}

namespace {

// An item's lines of one kind of document with their headers, as both lists
// show them: the header's date and number, then the line's MRP, quantity,
// unit and batch, by date and the document's key.
StockRegister::Query itemLines(const QString &from, const QString &date, const QString &number,
                               const QString &key, const QString &category,
                               const QString &itemCode)
{
    return {QStringLiteral("SELECT '' AS Sr, %1 AS Date, %2 AS BillNo, L.MRP, L.Quantity, L.Unit,"
                           " L.BatchNo %3 WHERE L.ItemCode = ? AND L.Category = ?"
                           " ORDER BY %4, %5, L.rowid")
                .arg(Dates::displaySql(date), number, from, date, key),
            {itemCode.trimmed(), category.trimmed()}};
}

} // namespace

StockRegister::Query StockRegister::purchaseLines(const QString &category, const QString &itemCode)
{
    return itemLines(QStringLiteral("FROM PurchaseItems L JOIN Purchase H ON H.PID = L.PID"),
                     QStringLiteral("H.PDate"), QStringLiteral("H.PID"), QStringLiteral("H.PID"),
                     category, itemCode);
}

StockRegister::Query StockRegister::saleLines(const QString &category, const QString &itemCode)
{
    // By the issue slip within a day: bills of two types may share a number.
    return itemLines(QStringLiteral("FROM SaleItems L JOIN Sales H ON H.IssueSlipNo = L.IssueSlipNo"),
                     QStringLiteral("H.BillDate"), QStringLiteral("H.BillNo"),
                     QStringLiteral("H.IssueSlipNo"), category, itemCode);
}

QStringList StockRegister::lineCaptions()
{
    return {QStringLiteral("Sr."),  QStringLiteral("Date"), QStringLiteral("BillNo"),
            QStringLiteral("MRP"),  QStringLiteral("Qty"),  QStringLiteral("Pack"),
            QStringLiteral("Batch No")};
}

QList<int> StockRegister::lineWidths()
{
    return {500, 1200, 1000, 700, 500, 700, 1200};
}

ActionResult StockRegister::fillDetails(const QString &category, const QString &itemCode,
                                        const QString &itemName, const QDate &today)
{
    if (itemName.trimmed().isEmpty())
        return ActionResult::refused(QStringLiteral("No Item Seleted"));
    const QVariantList item{itemCode.trimmed(), category.trimmed()};
    Save save(m_db, QStringLiteral("The stock report could not be prepared."));
    WorkTable details(save, QStringLiteral("StockDetails"),
                      {QStringLiteral("Kind"), QStringLiteral("RefNo"), QStringLiteral("TrnDate"),
                       QStringLiteral("Name"), QStringLiteral("Quantity"), QStringLiteral("Rate"),
                       QStringLiteral("Unit")});
    const QString name = m_businessMode == QLatin1String("RETAIL") ? QStringLiteral("S.Patient")
                                                                   : QStringLiteral("S.Party");
    const bool written =
        details.addSelected(
            QStringLiteral(
                "SELECT 'INCOMING', PU.PID,"
                " (SELECT %1 FROM PurchaseMaster M WHERE M.PID = PU.PID),"
                " (SELECT M.SName FROM PurchaseMaster M WHERE M.PID = PU.PID),"
                " PU.Quantity, PU.Rate, PU.Unit FROM PurchaseItems PU"
                " WHERE PU.ItemCode = ? AND PU.Category = ? ORDER BY PU.PID, PU.rowid")
                .arg(Dates::displaySql(QStringLiteral("M.PDate"))),
            item)
        && details.addSelected(
            QStringLiteral("SELECT 'OUTGOING', S.IssueSlipNo, %1, %2, SI.Quantity, SI.Rate, SI.Unit"
                           " FROM SaleItems SI JOIN Sales S ON S.IssueSlipNo = SI.IssueSlipNo"
                           " WHERE SI.ItemCode = ? AND SI.Category = ?"
                           " ORDER BY S.BillDate, S.IssueSlipNo, SI.rowid")
                .arg(Dates::displaySql(QStringLiteral("S.BillDate")), name),
            item);
    if (!written)
        return save.failed();
    const Rows closing = save.select(QStringLiteral("SELECT Quantity, PurchaseRate, ItemUnit"
                                                    " FROM ItemInfo WHERE ItemCode = ? AND Category = ?"),
                                     item);
    const QString blank = QStringLiteral(" ");
    for (int r = 0; r < closing.size(); ++r) {
        const Row row = closing.at(r);
        if (!details.add({QStringLiteral("CLOSING STOCK"), blank, Dates::display(today), blank,
                          row.value(0), row.value(1), row.value(2)})
            || !details.add({QStringLiteral("CLOSING STOCK"), blank, blank, blank, 0, 0, blank}))
            return save.failed();
    }
    return save.commit();
}

ReportRun StockRegister::details(const QString &category, const QString &itemCode,
                                 const QString &itemName, const QDate &today)
{
    ReportRun run;
    if (itemName.trimmed().isEmpty()) {
        run.refusal = ActionResult::refused(QStringLiteral("No Item Seleted"));
        return run;
    }
    run.sql = detailsSql();
    run.work = ReportRun::inOneStep(
        [db = &m_db, mode = m_businessMode, category, itemCode, itemName, today] {
            return StockRegister(*db, mode).fillDetails(category, itemCode, itemName, today);
        });
    return run;
}

QString StockRegister::detailsSql()
{
    return QStringLiteral("SELECT Kind, RefNo, TrnDate, Name, Quantity, Rate, Unit"
                          " FROM StockDetails ORDER BY rowid");
}

QStringList StockRegister::detailCaptions()
{
    return {QStringLiteral("Kind"), QStringLiteral("Ref. No."), QStringLiteral("Date"),
            QStringLiteral("Name"), QStringLiteral("Quantity"), QStringLiteral("Rate"),
            QStringLiteral("Unit")};
}
