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

#include <cmath>
#include <vector>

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

namespace {

// A kind of movement as a list of the register shows it: the fields its rows
// are ordered by (the date, the kind, the document's key and up to three
// rowids, so each row has a place of its own and the list reads its last
// pages from the end), the fields shown, and its FROM and WHERE over the
// item's code (?1) and category (?2).
struct Movement
{
    QString date;
    int kind = 0;
    QString key;
    QString line;
    QString second = QStringLiteral("0");
    QString third = QStringLiteral("0");
    QString number;
    QString mrp;
    QString quantity;
    QString unit;
    QString batch;
    QString from;
};

QString movementsSql(const std::vector<Movement> &movements)
{
    QStringList selects;
    for (const Movement &m : movements)
        selects << QStringLiteral("SELECT ") + m.date + QStringLiteral(" AS d, ")
                + QString::number(m.kind) + QStringLiteral(" AS k, ") + m.key
                + QStringLiteral(" AS n, ") + m.line + QStringLiteral(" AS r, ") + m.second
                + QStringLiteral(" AS h, ") + m.third + QStringLiteral(" AS g, ")
                + Dates::displaySql(m.date) + QStringLiteral(" AS Date, ") + m.number
                + QStringLiteral(" AS BillNo, ") + m.mrp + QStringLiteral(" AS MRP, ") + m.quantity
                + QStringLiteral(" AS Quantity, ") + m.unit + QStringLiteral(" AS Unit, ")
                + m.batch + QStringLiteral(" AS BatchNo ") + m.from;
    return selects.join(QStringLiteral(" UNION ALL "));
}

QString listed(const QString &movements)
{
    return QStringLiteral("SELECT '' AS Sr, Date, BillNo, MRP, Quantity, Unit, BatchNo FROM (")
        + movements + QStringLiteral(") ORDER BY d, k, n, r, h, g");
}

// A batch row of the item's code that counts in the category ?2, as `l`.
QString batchOfCategory()
{
    return GodownRows::isBatchRow(QStringLiteral("l")) + QStringLiteral(" AND ")
        + BatchCategory::belongsTo(QStringLiteral("l"), QStringLiteral("?2"));
}

// Every movement the Incomings count, each at what it brought into stock:
// the purchase lines with their free goods (dated by their purchase, one
// row a line), production made, the counts that raised a batch, and the
// goods returned against a bill line of the item, by the rule of the window
// that sold the bill (packs of a pack unit at the counter).
QString incomingMovements()
{
    Movement bought;
    bought.date = QStringLiteral(
        "(SELECT H.PDate FROM Purchase H WHERE H.PID = L.PID ORDER BY H.rowid LIMIT 1)");
    bought.kind = 0;
    bought.key = bought.number = QStringLiteral("L.PID");
    bought.line = QStringLiteral("L.rowid");
    bought.mrp = QStringLiteral("L.MRP");
    bought.quantity = QStringLiteral("ifnull(L.Quantity, 0) + ifnull(L.FreeQty, 0)");
    bought.unit = QStringLiteral("L.Unit");
    bought.batch = QStringLiteral("L.BatchNo");
    bought.from = QStringLiteral("FROM PurchaseItems L WHERE L.ItemCode = ?1 AND L.Category = ?2");

    Movement returned;
    returned.date = QStringLiteral("C.Rep_Date");
    returned.kind = 1;
    returned.key = QStringLiteral("C.IssueSlipNo");
    returned.line = QStringLiteral("C.rowid");
    returned.second = QStringLiteral("I.rowid");
    returned.third = QStringLiteral("ifnull(S.rowid, 0)");
    returned.number = QStringLiteral("'Return ' || ifnull(S.BillNo, C.IssueSlipNo)");
    returned.mrp = QStringLiteral("I.MRP");
    returned.quantity = BillPolicy::stockQuantitySql(QStringLiteral("S"), QStringLiteral("C.Quantity"),
                                                     QStringLiteral("C.Unit"));
    returned.unit = QStringLiteral("C.Unit");
    returned.batch = QStringLiteral("C.BatchNo");
    returned.from = QStringLiteral(
        "FROM SaleItems I JOIN Cust_Replacement C ON C.IssueSlipNo = I.IssueSlipNo"
        " AND C.ItemCode = I.ItemCode AND C.BatchNo = I.BatchNo"
        " LEFT JOIN Sales S ON S.IssueSlipNo = I.IssueSlipNo"
        " WHERE I.ItemCode = ?1 AND I.Category = ?2");

    Movement made;
    made.date = QStringLiteral("P.PDate");
    made.kind = 2;
    made.key = QStringLiteral("P.PCode");
    made.line = QStringLiteral("P.rowid");
    made.number = QStringLiteral("'Production ' || P.PCode");
    made.mrp = made.unit = made.batch = QStringLiteral("''");
    made.quantity = QStringLiteral("P.Quantity");
    made.from = QStringLiteral("FROM ProductionDetails P WHERE P.ItemCode = ?1 AND P.Category = ?2");

    Movement counted;
    counted.date = QStringLiteral("M.MoveDate");
    counted.kind = 3;
    counted.key = QStringLiteral("0");
    counted.line = QStringLiteral("M.rowid");
    counted.number = QStringLiteral("'Count'");
    counted.mrp = counted.unit = QStringLiteral("''");
    counted.quantity = QStringLiteral("M.Quantity");
    counted.batch = QStringLiteral("M.BatchNo");
    counted.from = QStringLiteral("FROM StockMovement M WHERE M.ItemCode = ?1 AND M.Category = ?2"
                                  " AND M.Quantity > 0");
    return movementsSql({bought, returned, made, counted});
}

// Every movement the Outgoings count, each at what it took from stock: the
// bill lines (with each bill of their slip, by the rule of the window that
// sold it), the goods returned to suppliers of the category's batches, what
// production took (as each voucher line recorded it; a line saved before
// that record by the bill of materials), and the counts that lowered a
// batch.
QString outgoingMovements()
{
    Movement sold;
    sold.date = QStringLiteral("H.BillDate");
    sold.kind = 0;
    sold.key = QStringLiteral("L.IssueSlipNo");
    sold.line = QStringLiteral("L.rowid");
    sold.second = QStringLiteral("ifnull(H.rowid, 0)");
    sold.number = QStringLiteral("H.BillNo");
    sold.mrp = QStringLiteral("L.MRP");
    sold.quantity = BillPolicy::stockQuantitySql(QStringLiteral("H"), QStringLiteral("L.Quantity"),
                                                 QStringLiteral("L.Unit"));
    sold.unit = QStringLiteral("L.Unit");
    sold.batch = QStringLiteral("L.BatchNo");
    sold.from = QStringLiteral("FROM SaleItems L LEFT JOIN Sales H ON H.IssueSlipNo = L.IssueSlipNo"
                               " WHERE L.ItemCode = ?1 AND L.Category = ?2");

    Movement sentBack;
    sentBack.date = QStringLiteral("R.Rep_Date");
    sentBack.kind = 1;
    sentBack.key = QStringLiteral("R.SR");
    sentBack.line = QStringLiteral("R.rowid");
    sentBack.number = QStringLiteral("'Return ' || R.SR");
    sentBack.mrp = QStringLiteral("R.MRP");
    sentBack.quantity = QStringLiteral("R.Quantity");
    sentBack.unit = QStringLiteral("R.Unit");
    sentBack.batch = QStringLiteral("R.Batch");
    sentBack.from = QStringLiteral("FROM Comp_Replacement R WHERE R.ItemCode = ?1"
                                   " AND EXISTS (SELECT 1 FROM LocationItem l"
                                   " WHERE l.ItemCode = R.ItemCode AND l.BatchNo = R.Batch AND ")
        + batchOfCategory() + QLatin1Char(')');

    Movement taken;
    taken.date = QStringLiteral(
        "(SELECT D.PDate FROM ProductionDetails D WHERE D.PCode = M.PCode"
        " AND D.ItemCode = M.ItemCode AND D.Category = M.Category ORDER BY D.rowid LIMIT 1)");
    taken.kind = 2;
    taken.key = QStringLiteral("M.PCode");
    taken.line = QStringLiteral("M.rowid");
    taken.number = QStringLiteral("'Production ' || M.PCode");
    taken.mrp = taken.unit = QStringLiteral("''");
    taken.quantity = QStringLiteral("M.Quantity");
    taken.batch = QStringLiteral("M.BatchNo");
    taken.from = QStringLiteral("FROM ProductionMaterials M"
                                " WHERE M.MaterialCode = ?1 AND M.MaterialCategory = ?2");

    Movement composed;
    composed.date = QStringLiteral("P.PDate");
    composed.kind = 2;
    composed.key = QStringLiteral("P.PCode");
    composed.line = QStringLiteral("P.rowid");
    composed.second = QStringLiteral("C.rowid");
    composed.number = QStringLiteral("'Production ' || P.PCode");
    composed.mrp = composed.batch = QStringLiteral("''");
    composed.quantity = QStringLiteral("P.Quantity * C.quantity");
    composed.unit = QStringLiteral("C.unit");
    composed.from = QStringLiteral(
        "FROM ProductComposition C JOIN ProductionDetails P"
        " ON P.ItemCode = C.itemcode AND P.Category = C.category"
        " WHERE C.rowmaterialcode = ?1 AND C.rowmaterialcategory = ?2"
        " AND NOT EXISTS (SELECT 1 FROM ProductionMaterials m WHERE m.PCode = P.PCode"
        " AND m.ItemCode = P.ItemCode AND m.Category = P.Category)");

    Movement counted;
    counted.date = QStringLiteral("S.MoveDate");
    counted.kind = 3;
    counted.key = QStringLiteral("0");
    counted.line = QStringLiteral("S.rowid");
    counted.number = QStringLiteral("'Count'");
    counted.mrp = counted.unit = QStringLiteral("''");
    counted.quantity = QStringLiteral("-S.Quantity");
    counted.batch = QStringLiteral("S.BatchNo");
    counted.from = QStringLiteral("FROM StockMovement S WHERE S.ItemCode = ?1 AND S.Category = ?2"
                                  " AND S.Quantity < 0");
    return movementsSql({sold, sentBack, taken, composed, counted});
}

// A figure in hundredths, as it is shown.
qint64 hundredths(double figure)
{
    return std::llround(Numbers::roundHalfEven(figure, 2) * 100);
}

QString shownHundredths(qint64 figure)
{
    return Numbers::numberText(double(figure) / 100);
}

} // namespace

Loaded<StockRegister::Figures> StockRegister::figures(const QString &category,
                                                      const QString &itemCode)
{
    const QString what = QStringLiteral("The stock register of the item could not be read.");
    // Incomings and Outgoings are the totals of the two lists, read from the
    // same rows; the closing stock is the batches of the category now.
    const Loaded<Rows> sums = m_db.read(
        what,
        QStringLiteral(
            "SELECT (SELECT sum(Quantity) FROM OpeningStock WHERE ItemCode = ?1 AND Category = ?2),"
            " i.n, i.q, o.q,"
            " (SELECT total(l.Quantity) FROM LocationItem l WHERE l.ItemCode = ?1 AND %1),"
            " (SELECT count(*) FROM LocationItem l WHERE l.ItemCode = ?1 AND %1),"
            " EXISTS (SELECT 1 FROM ItemInfo WHERE ItemCode = ?1 AND Category = ?2)"
            " FROM (SELECT count(*) AS n, total(Quantity) AS q FROM (")
                .arg(batchOfCategory())
            + incomingMovements()
            + QStringLiteral(")) i, (SELECT total(Quantity) AS q FROM (") + outgoingMovements()
            + QStringLiteral(")) o"),
        {itemCode.trimmed(), category.trimmed()});
    if (!sums.ok())
        return sums.failure<Figures>();

    const Row row = sums->first();
    Figures figures;
    figures.openingStock = row.number(0);
    figures.in = row.number(2);
    figures.out = row.number(3);
    figures.closingStock = row.number(4);
    figures.found = row.value(6).toInt() != 0;
    if (!figures.found) {
        figures.opening = Numbers::numberText(figures.openingStock);
        return figures;
    }
    // Each figure to the hundredth, so that opening + incomings - outgoings
    // reads as the closing stock shown. Where the movements account for the
    // batches, the closing stock shown is the other three reckoned: the
    // batches' stock within the rounding of fractions of packs (a tablet of a
    // strip of 15). Where they do not, it is the batches' stock as it is, so
    // the difference shows.
    const qint64 opening = hundredths(figures.openingStock);
    const qint64 in = hundredths(figures.in);
    const qint64 out = hundredths(figures.out);
    const bool accounted =
        std::abs(figures.openingStock + figures.in - figures.out - figures.closingStock) < 0.0005;
    figures.opening = shownHundredths(opening);
    if (row.number(1) > 0)
        figures.incomings = shownHundredths(in);
    figures.outgoings = shownHundredths(out);
    if (row.number(5) > 0)
        figures.closing =
            shownHundredths(accounted ? opening + in - out : hundredths(figures.closingStock));
    return figures;
}

StockRegister::Query StockRegister::incomingLines(const QString &category, const QString &itemCode)
{
    return {listed(incomingMovements()), {itemCode.trimmed(), category.trimmed()}};
}

StockRegister::Query StockRegister::outgoingLines(const QString &category,
                                                 const QString &itemCode)
{
    return {listed(outgoingMovements()), {itemCode.trimmed(), category.trimmed()}};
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
