#include "enquiries/StockRegister.h"

#include "core/CompanyType.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/TextPrefix.h"
#include "core/WorkTable.h"
#include "masters/BatchCategory.h"
#include "masters/GodownRows.h"
#include "sales/BillPolicy.h"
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
    return companyTypeOf(businessMode) == CompanyType::Retail ? LinePricing::packFactor(unit) : 1.0;
}

Loaded<StockRegister::Figures> StockRegister::figures(const QString &category,
                                                      const QString &itemCode)
{
    const QString what = QStringLiteral("The stock register of the item could not be read.");
    const QVariantList item{itemCode.trimmed(), category.trimmed()};
    // Every movement of the item's stock in its category, each as the
    // change that made it moved the batches: purchases with their free
    // quantity, production made and used (as each voucher line recorded
    // taking it; a line saved before that record by the bill of materials),
    // returns to suppliers (of the batches of the category), counted
    // corrections; and the batches of the category now.
    const QString batchOfCategory =
        GodownRows::isBatchRow(QStringLiteral("l")) + QStringLiteral(" AND ")
        + BatchCategory::belongsTo(QStringLiteral("l"), QStringLiteral("?2"));
    const Loaded<Rows> sums = m_db.read(
        what,
        QStringLiteral(
            "SELECT (SELECT sum(Quantity) FROM OpeningStock WHERE ItemCode = ?1 AND Category = ?2),"
            " (SELECT count(*) FROM PurchaseItems WHERE ItemCode = ?1 AND Category = ?2),"
            " (SELECT total(Quantity) + total(FreeQty) FROM PurchaseItems"
            "  WHERE ItemCode = ?1 AND Category = ?2),"
            " (SELECT total(Quantity) FROM ProductionDetails WHERE ItemCode = ?1 AND Category = ?2),"
            " (SELECT total(Quantity) FROM ProductionMaterials"
            "  WHERE MaterialCode = ?1 AND MaterialCategory = ?2)"
            " + (SELECT total(d.Quantity * c.quantity) FROM ProductComposition c"
            "  JOIN ProductionDetails d ON d.ItemCode = c.itemcode AND d.Category = c.category"
            "  WHERE c.rowmaterialcode = ?1 AND c.rowmaterialcategory = ?2 AND NOT EXISTS"
            "  (SELECT 1 FROM ProductionMaterials m WHERE m.PCode = d.PCode"
            "  AND m.ItemCode = d.ItemCode AND m.Category = d.Category)),"
            " (SELECT total(Quantity) FROM StockMovement"
            "  WHERE ItemCode = ?1 AND Category = ?2 AND Quantity > 0),"
            " (SELECT -total(Quantity) FROM StockMovement"
            "  WHERE ItemCode = ?1 AND Category = ?2 AND Quantity < 0),"
            " (SELECT total(r.Quantity) FROM Comp_Replacement r WHERE r.ItemCode = ?1"
            "  AND EXISTS (SELECT 1 FROM LocationItem l WHERE l.ItemCode = r.ItemCode"
            "  AND l.BatchNo = r.Batch AND %1)),"
            " (SELECT total(l.Quantity) FROM LocationItem l WHERE l.ItemCode = ?1 AND %1),"
            " (SELECT count(*) FROM LocationItem l WHERE l.ItemCode = ?1 AND %1),"
            " EXISTS (SELECT 1 FROM ItemInfo WHERE ItemCode = ?1 AND Category = ?2)")
            .arg(batchOfCategory),
        item);
    if (!sums.ok())
        return sums.failure<Figures>();
    // Sales and the goods returned against them move stock by the rule of
    // the window that sold the bill, line by line.
    const Loaded<Rows> sold = m_db.read(
        what,
        QStringLiteral("SELECT i.Quantity, i.Unit, s.BillType, s.FormDate, 0 FROM SaleItems i"
                       " LEFT JOIN Sales s ON s.IssueSlipNo = i.IssueSlipNo"
                       " WHERE i.ItemCode = ?1 AND i.Category = ?2"
                       " UNION ALL"
                       " SELECT c.Quantity, c.Unit, s.BillType, s.FormDate, 1 FROM SaleItems i"
                       " JOIN Cust_Replacement c ON c.IssueSlipNo = i.IssueSlipNo"
                       " AND c.ItemCode = i.ItemCode AND c.BatchNo = i.BatchNo"
                       " LEFT JOIN Sales s ON s.IssueSlipNo = i.IssueSlipNo"
                       " WHERE i.ItemCode = ?1 AND i.Category = ?2"),
        item);
    if (!sold.ok())
        return sold.failure<Figures>();

    const Row row = sums->first();
    Figures figures;
    double returned = 0;
    bool cameIn = row.number(1) > 0 || row.number(3) != 0 || row.number(5) > 0;
    for (int r = 0; r < sold->size(); ++r) {
        const Row line = sold->at(r);
        const double moved =
            BillPolicy::soldBy(line.text(2), line.text(3)).stockQuantity(line.number(0), line.text(1));
        if (line.number(4) != 0) {
            returned += moved;
            cameIn = true;
        } else {
            figures.out += moved;
        }
    }
    figures.openingStock = row.number(0);
    figures.in = row.number(2) + row.number(3) + row.number(5) + returned;
    figures.out += row.number(4) + row.number(6) + row.number(7);
    figures.closingStock = row.number(8);
    figures.opening = Numbers::numberText(figures.openingStock);
    if (cameIn)
        figures.incomings = Numbers::stockText(figures.in);
    figures.outgoings = Numbers::stockText(figures.out);
    if (row.number(9) > 0)
        figures.closing = Numbers::stockText(figures.closingStock);
    figures.found = row.value(10).toInt() != 0;
    if (!figures.found)
        figures.incomings = figures.outgoings = figures.closing = QString();
    return figures;
}

namespace {

// An item's lines of one kind of document with their headers, as both lists
// show them: the header's date and number, then the line's MRP, quantity,
// unit and batch, by date and the document's key, then the line's and the
// header's rowids (a line joins each header of its key): each row has a
// place of its own, so the lists read their last pages from the end.
StockRegister::Query itemLines(const QString &from, const QString &date, const QString &number,
                               const QString &key, const QString &category,
                               const QString &itemCode)
{
    return {QStringLiteral("SELECT '' AS Sr, %1 AS Date, %2 AS BillNo, L.MRP, L.Quantity, L.Unit,"
                           " L.BatchNo %3 WHERE L.ItemCode = ? AND L.Category = ?"
                           " ORDER BY %4, %5, L.rowid, H.rowid")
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

StockRegister::Query StockRegister::outgoingLines(const QString &category,
                                                 const QString &itemCode)
{
    // Each movement the Outgoings count, in its own rows: the bill lines (by
    // the issue slip within a day: bills of two types may share a number),
    // the goods returned to suppliers of the category's batches, what
    // production took (as each voucher line recorded it; a line saved
    // before that record by the bill of materials), and the counts that
    // lowered a batch. The kind and its key give each row its place.
    const QString batchOfCategory =
        GodownRows::isBatchRow(QStringLiteral("l")) + QStringLiteral(" AND ")
        + BatchCategory::belongsTo(QStringLiteral("l"), QStringLiteral("?2"));
    const QString fields = QStringLiteral(
        " AS d, %1 AS k, %2 AS n, %3 AS r, %4 AS h, %5 AS Date, %6 AS BillNo, %7 AS MRP,"
        " %8 AS Quantity, %9 AS Unit, %10 AS BatchNo");
    const auto moved = [&fields](const QString &date, const char *kind, const char *key,
                                 const char *line, const char *second, const QString &number,
                                 const char *mrp, const char *quantity, const char *unit,
                                 const char *batch) {
        return QStringLiteral("SELECT ") + date
            + fields.arg(QLatin1String(kind), QLatin1String(key), QLatin1String(line),
                         QLatin1String(second), Dates::displaySql(date), number,
                         QLatin1String(mrp), QLatin1String(quantity), QLatin1String(unit))
                  .arg(QLatin1String(batch));
    };
    const QString productionDate = QStringLiteral(
        "(SELECT D.PDate FROM ProductionDetails D WHERE D.PCode = M.PCode"
        " AND D.ItemCode = M.ItemCode AND D.Category = M.Category ORDER BY D.rowid LIMIT 1)");
    const QString sql =
        QStringLiteral("SELECT '' AS Sr, Date, BillNo, MRP, Quantity, Unit, BatchNo FROM (")
        + moved(QStringLiteral("H.BillDate"), "0", "H.IssueSlipNo", "L.rowid", "H.rowid",
                QStringLiteral("H.BillNo"), "L.MRP", "L.Quantity", "L.Unit", "L.BatchNo")
        + QStringLiteral(" FROM SaleItems L JOIN Sales H ON H.IssueSlipNo = L.IssueSlipNo"
                         " WHERE L.ItemCode = ?1 AND L.Category = ?2 UNION ALL ")
        + moved(QStringLiteral("R.Rep_Date"), "1", "R.SR", "R.rowid", "0",
                QStringLiteral("'Return ' || R.SR"), "R.MRP", "R.Quantity", "R.Unit", "R.Batch")
        + QStringLiteral(" FROM Comp_Replacement R WHERE R.ItemCode = ?1"
                         " AND EXISTS (SELECT 1 FROM LocationItem l WHERE l.ItemCode = R.ItemCode"
                         " AND l.BatchNo = R.Batch AND %1) UNION ALL ")
              .arg(batchOfCategory)
        + moved(productionDate, "2", "M.PCode", "M.rowid", "0",
                QStringLiteral("'Production ' || M.PCode"), "''", "M.Quantity", "''",
                "M.BatchNo")
        + QStringLiteral(" FROM ProductionMaterials M"
                         " WHERE M.MaterialCode = ?1 AND M.MaterialCategory = ?2 UNION ALL ")
        + moved(QStringLiteral("P.PDate"), "2", "P.PCode", "P.rowid", "C.rowid",
                QStringLiteral("'Production ' || P.PCode"), "''", "P.Quantity * C.quantity",
                "C.unit", "''")
        + QStringLiteral(" FROM ProductComposition C JOIN ProductionDetails P"
                         " ON P.ItemCode = C.itemcode AND P.Category = C.category"
                         " WHERE C.rowmaterialcode = ?1 AND C.rowmaterialcategory = ?2"
                         " AND NOT EXISTS (SELECT 1 FROM ProductionMaterials m"
                         " WHERE m.PCode = P.PCode AND m.ItemCode = P.ItemCode"
                         " AND m.Category = P.Category) UNION ALL ")
        + moved(QStringLiteral("S.MoveDate"), "3", "0", "S.rowid", "0",
                QStringLiteral("'Count'"), "''", "-S.Quantity", "''", "S.BatchNo")
        + QStringLiteral(" FROM StockMovement S WHERE S.ItemCode = ?1 AND S.Category = ?2"
                         " AND S.Quantity < 0) ORDER BY d, k, n, r, h");
    return {sql, {itemCode.trimmed(), category.trimmed()}};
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
    const QString name = companyTypeOf(m_businessMode) == CompanyType::Retail
        ? QStringLiteral("S.Patient")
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
