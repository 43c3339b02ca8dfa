/*
 * Makes stock documents for the sequence tests through the program's own stores, then reads the
 * stock back in forms a test can compare whole. A failed ASSERT leaves just the helper it stands
 * in, so a test has to check HasFailure before relying on what was made. Of the two register
 * readers, one asks StockRegister and the other sums the file's rows without it. Both write their
 * figures through registerLine under the same keys, so equal registers give equal text.
 */
#include "StockFigures.h"

#include "enquiries/StockRegister.h"
#include "masters/OpeningBatches.h"
#include "purchasing/Production.h"
#include "purchasing/PurchaseBillStore.h"
#include "purchasing/PurchaseReturns.h"
#include "wholesale/SaleReturnStore.h"

#include <cmath>

void openingBatch(Sequence &shop, const QString &category, const QString &code,
                  const QString &batch, double quantity)
{
    // The code comes before the category here, the reverse of this helper's own parameters.
    const ActionResult added = OpeningBatches(shop.db()).add(
        {code, category, 20, batch, QDate(2027, 9, 1), quantity});
    ASSERT_TRUE(added.done) << added.message().toStdString();
    // Matched on category as well as code, since one code may stand in two categories (X1 as TAB
    // and CAP) and only one of them gained the batch.
    shop.exec("UPDATE ItemInfo SET Quantity = Quantity + ? WHERE ItemCode = ? AND Category = ?",
              {quantity, code, category});
}

void produce(Sequence &shop, const QDate &day, qint64 voucher, double quantity)
{
    // The voucher number is also the batch number of the balm made. Saving again under a number in
    // use adds to that voucher: 10 and then 45 leave 55 in the batch.
    const ActionResult made = Production(shop.db()).save(
        {Sequence::kWorks, QString::number(voucher), "OWN", "F1", quantity, day}, shop.yes);
    EXPECT_TRUE(made.done) << made.message().toStdString();
}

void purchaseHeaderSaved(Sequence &shop, qint64 pid,
                         const std::function<void(PurchaseHeader &)> &change)
{
    PurchaseBillStore store(shop.db());
    const Loaded<ReopenedPurchase> stored = store.openByPurchaseId(pid);
    ASSERT_TRUE(stored.ok() && stored->found);
    PurchaseHeader header = stored->header;
    change(header);
    // The totals go back as they were read, before the change, so `change` should touch nothing
    // that alters an amount.
    const ActionResult saved = store.save(header, stored->totals, QStringLiteral("clerk"));
    ASSERT_TRUE(saved.done) << saved.message().toStdString();
}

void removeThePurchase(Sequence &shop, qint64 pid)
{
    PurchaseBillStore store(shop.db());
    const Loaded<ReopenedPurchase> opened = store.openByPurchaseId(pid);
    ASSERT_TRUE(opened.ok());
    PurchaseHeader header = opened->header;
    PurchaseLine line;
    ASSERT_TRUE(*store.pickLine(header, opened->lines.front(), line));
    const ActionResult removed = store.deleteLine(header, line, shop.yes);
    // The store refuses a removal that would take the batch below zero, so goods sold from it must
    // come back first: of 10 bought, 4 sold and 4 returned, all 10 can go.
    ASSERT_TRUE(removed.done) << removed.message().toStdString();
}

void returnSold(Sequence &shop, const QDate &day, qint64 slip, const QString &batch,
                double quantity)
{
    SaleReturnStore store(shop.db());
    const Loaded<std::optional<SaleReturnBill>> bill = store.bill(slip);
    const Loaded<std::vector<SoldLine>> sold = store.soldLines(slip);
    // A slip without a bill still loads without error, as an empty optional, so both are checked
    // before the double dereference below.
    ASSERT_TRUE(bill.ok() && sold.ok() && bill->has_value());
    SaleReturnEntry entry;
    entry.bill = **bill;
    entry.date = day;
    for (const SoldLine &line : *sold) {
        if (line.batchNo == batch)
            entry.pick(line);
    }
    // Counted in the unit the bill sold, not in packs: 20 tablets of a strip of ten reach the
    // register as 2.
    entry.setQuantity(quantity);
    SaleReturnStore::calculate(entry);
    const ActionResult made = store.makeReturn(entry, shop.yes);
    EXPECT_TRUE(made.done) << made.message().toStdString();
}

void returnBought(Sequence &shop, const QDate &day, const QString &batch, double quantity,
                  qint64 slip)
{
    PurchaseReturns returns(shop.db());
    const PurchaseReturns::Query query = returns.searchFor(shop.supplier, QString());
    PurchaseReturnEntry entry;
    // The next free number is asked for only when no slip is given; a given one puts this line
    // beside those already on that slip.
    entry.slip = QString::number(slip > 0 ? slip : *returns.nextSlip());
    entry.date = day;
    entry.supplier = shop.supplier;
    // The column read here is tied to the order of the search's own select list.
    for (const QVariantList &row : shop.read(query.sql, query.values)) {
        if (row.value(6).toString() == batch)
            entry.take(PurchaseReturns::pickOf(row));
    }
    ASSERT_TRUE(entry.pick) << batch.toStdString();
    entry.quantity = quantity;
    ASSERT_TRUE(returns.calculate(entry).ok());
    const ActionResult made = returns.makeReturn(entry, shop.yes);
    EXPECT_TRUE(made.done) << made.message().toStdString();
}

QString registerLine(double opening, double in, double out, double closing)
{
    // Adding zero's own case drops the sign of a tiny negative: -0.0004 rounds to -0.0, which
    // would print as "-0.000" and differ from "0.000" in a text comparison.
    const auto shown = [](double figure) {
        const double rounded = std::round(figure * 1000) / 1000;
        return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 3);
    };
    return QStringLiteral("%1 + %2 - %3 = %4")
        .arg(shown(opening), shown(in), shown(out), shown(closing));
}

std::map<QString, QString> registerLines(Sequence &shop)
{
    std::map<QString, QString> lines;
    for (const QVariantList &item :
         shop.read("SELECT Category, ItemCode FROM ItemInfo ORDER BY Category, ItemCode")) {
        const QString category = item.value(0).toString();
        const QString code = item.value(1).toString();
        const Loaded<StockRegister::Figures> figures =
            StockRegister(shop.db(), QStringLiteral("RETAIL")).figures(category, code);
        // EXPECT, as ASSERT cannot return from a function that gives a value. On failure the
        // item's line holds the error message, so a comparison shows the cause.
        EXPECT_TRUE(figures.ok()) << figures.message().toStdString();
        lines[category + QLatin1Char('/') + code] =
            figures.ok() ? registerLine(figures->openingStock, figures->in, figures->out,
                                        figures->closingStock)
                         : figures.message();
    }
    return lines;
}

std::map<QString, QString> summedRegisterLines(Sequence &shop)
{
    // Packs of a retail line's unit: its leading number, 1 for a unit of none.
    const QString packs = QStringLiteral(
        "(%1.Quantity / (CASE WHEN CAST(%1.Unit AS REAL) > 0 THEN CAST(%1.Unit AS REAL)"
        " ELSE 1 END))");
    // total() gives 0 where no row matches, so an item nothing moved still adds up. Returns from
    // customers and to the supplier are given their category by the bill or purchase line with the
    // same code and batch; EXISTS counts each return once even when two such lines match. Only
    // retail quantities are divided into packs: 100 of a unit of 10 count as 10, while 4 strips
    // sent back to the supplier count as 4. A null Location is tested by itself because NOT IN
    // would drop it; rows of a listed godown are left out of the closing stock.
    const QString sums = QStringLiteral(
        "SELECT i.Category, i.ItemCode,"
        " (SELECT total(Quantity) FROM OpeningStock o WHERE o.ItemCode = i.ItemCode"
        "  AND o.Category = i.Category),"
        " (SELECT total(Quantity) + total(FreeQty) FROM PurchaseItems p"
        "  WHERE p.ItemCode = i.ItemCode AND p.Category = i.Category)"
        " + (SELECT total(%1) FROM Cust_Replacement c WHERE c.ItemCode = i.ItemCode"
        "  AND EXISTS (SELECT 1 FROM SaleItems s WHERE s.IssueSlipNo = c.IssueSlipNo"
        "  AND s.ItemCode = c.ItemCode AND s.BatchNo = c.BatchNo AND s.Category = i.Category))"
        " + (SELECT total(Quantity) FROM ProductionDetails d WHERE d.ItemCode = i.ItemCode"
        "  AND d.Category = i.Category),"
        " (SELECT total(%2) FROM SaleItems s WHERE s.ItemCode = i.ItemCode"
        "  AND s.Category = i.Category)"
        " + (SELECT total(r.Quantity) FROM Comp_Replacement r WHERE r.ItemCode = i.ItemCode"
        "  AND EXISTS (SELECT 1 FROM PurchaseItems p WHERE p.ItemCode = r.ItemCode"
        "  AND p.BatchNo = r.Batch AND p.Category = i.Category))"
        " + (SELECT total(Quantity) FROM ProductionMaterials m WHERE m.MaterialCode = i.ItemCode"
        "  AND m.MaterialCategory = i.Category),"
        " (SELECT total(l.Quantity) FROM LocationItem l WHERE l.ItemCode = i.ItemCode"
        "  AND (l.Location IS NULL OR l.Location NOT IN (SELECT Location FROM Location)))"
        " FROM ItemInfo i ORDER BY i.Category, i.ItemCode")
                             .arg(packs.arg(QLatin1Char('c')), packs.arg(QLatin1Char('s')));
    std::map<QString, QString> lines;
    for (const QVariantList &row : shop.read(sums))
        lines[row.value(0).toString() + QLatin1Char('/') + row.value(1).toString()] =
            registerLine(row.value(2).toDouble(), row.value(3).toDouble(), row.value(4).toDouble(),
                         row.value(5).toDouble());
    return lines;
}

std::map<QString, double> stockRows(Sequence &shop)
{
    std::map<QString, double> rows;
    // Rows sharing code, batch and place are added together, so none hides another. Quantities
    // stay unrounded, and a test comparing two such maps compares them exactly.
    for (const QVariantList &row :
         shop.read("SELECT ItemCode, BatchNo, ifnull(Location, ''), Quantity FROM LocationItem"))
        rows[QStringLiteral("%1/%2/%3")
                 .arg(row.value(0).toString(), row.value(1).toString(), row.value(2).toString())] +=
            row.value(3).toDouble();
    return rows;
}
