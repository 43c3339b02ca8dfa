#include "sales/ItemSearch.h"

#include "core/Dates.h"
#include "core/SafeText.h"
#include "core/TextPrefix.h"

namespace ItemSearch {

QStringList captions()
{
    return {"Sr.",        "Category", "Code",     "Description", "Pack", "Stock Qty.",
            "MRP",        "Batch No", "Exp. Date", "Tax",        "Rack", "Note"};
}

QList<int> widths()
{
    return {650, 1000, 1000, 4000, 1000, 1000, 1000, 2000, 1440, 1440, 1440, 1000};
}

QString sql(bool showZero)
{
    const QString stock = showZero ? QString() : QStringLiteral(" AND LI.Quantity > 0");
    // Each half walks the items in description order from the typed text on
    // (ixItemInfoDescription: the range, as a LIKE with an escape takes no
    // index here; the LIKE then matches the text exactly) and reaches its
    // batches and their stock by index; the two halves are merged in
    // description and expiry order. The stock is shown, never worked with:
    // it comes at two decimals.
    // A line keeps its batch's expiry by the month, and the bill refuses a
    // month begun before the day: such a batch is marked as the list shows it.
    const auto expired = [](const char *expiry) {
        return QStringLiteral(", CASE WHEN date(%1, 'start of month') < ?4 THEN 'Expired' ELSE ''"
                              " END")
            .arg(QLatin1String(expiry));
    };
    return QStringLiteral(
               "SELECT NULL AS Serial, I.Category AS Category, I.ItemCode AS ItemCode,"
               " I.Description AS Description, PI.Unit AS ItemUnit, stockfigure(LI.Quantity) AS Quantity,"
               " PI.MRP AS ItemRate, PI.BatchNo AS BatchNo, PI.ExpDate AS ItemExp,"
               " PI.TaxVal AS ItemTax, I.Rack AS Rack%2 AS Expired"
               " FROM ItemInfo I"
               " JOIN PurchaseItems PI ON PI.ItemCode = I.ItemCode AND PI.Category = I.Category"
               " JOIN LocationItem LI ON LI.ItemCode = PI.ItemCode AND LI.BatchNo = PI.BatchNo"
               " WHERE I.Description >= ?1 AND I.Description < ?2"
               " AND I.Description LIKE ?3 ESCAPE '\\'%1"
               " UNION ALL"
               // An opening batch holds no MRP of its own: OpeningStock.Rate is
               // what it was bought at, and selling at that gives the margin
               // away. It is offered at the item's own sale price.
               " SELECT NULL, I.Category, I.ItemCode, I.Description, I.ItemUnit,"
               " stockfigure(LI.Quantity), I.Rate, OS.BatchNo, OS.Exp, I.Tax, I.Rack%3"
               " FROM ItemInfo I"
               " JOIN OpeningStock OS ON OS.ItemCode = I.ItemCode AND OS.Category = I.Category"
               " JOIN LocationItem LI ON LI.ItemCode = OS.ItemCode AND LI.BatchNo = OS.BatchNo"
               " WHERE OS.Quantity > 0 AND I.Description >= ?1 AND I.Description < ?2"
               " AND I.Description LIKE ?3 ESCAPE '\\'%1"
               " UNION ALL"
               // A finished good's batch is numbered by the production voucher
               // that made it, with the expiry it was given there; it too sells
               // at the item's own price.
               " SELECT NULL, I.Category, I.ItemCode, I.Description, I.ItemUnit,"
               " stockfigure(LI.Quantity), I.Rate, LI.BatchNo, LI.Location, I.Tax, I.Rack%4"
               " FROM ItemInfo I"
               " JOIN ProductionDetails PD ON PD.ItemCode = I.ItemCode AND PD.Category = I.Category"
               " JOIN LocationItem LI ON LI.ItemCode = PD.ItemCode"
               " AND LI.BatchNo = CAST(PD.PCode AS TEXT)"
               " WHERE I.Product = 1 AND I.Description >= ?1 AND I.Description < ?2"
               " AND I.Description LIKE ?3 ESCAPE '\\'%1"
               " ORDER BY Description, ItemExp")
        .arg(stock, expired("PI.ExpDate"), expired("OS.Exp"), expired("LI.Location"));
}

QVariantList values(const QString &typed)
{
    const TextPrefix prefix = TextPrefix::of(trimBlanks(typed));
    return {prefix.from, prefix.below, prefix.likePattern};
}

QVariantList values(const QString &typed, const QDate &today)
{
    return values(typed) << Dates::toStored(today);
}

} // namespace ItemSearch
