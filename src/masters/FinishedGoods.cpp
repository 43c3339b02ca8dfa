/*
 * Keeps the finished products, the ItemInfo rows with Product = 1, and the LocationItem rows that
 * spread their stock over godowns. A product is known by its item code and category together, and
 * its godown rows carry the category in BatchNo. save() checks the fields, then looks whether the
 * row is stored, and so chooses between insert and update. setGodownStock() replaces one godown's
 * row and leaves ItemInfo.Quantity alone, so the two stock figures are written apart and spread()
 * tells whether they agree. Changes go through a Save and are committed last; plain reads go
 * straight through m_db.
 */
#include "masters/FinishedGoods.h"
#include "masters/GodownRows.h"

#include "core/Database.h"

#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/RequiredValues.h"
#include "core/SafeText.h"
#include "core/Schema.h"
#include "masters/OpeningBatches.h"

namespace {

using NumberRanges::counted;

// The godown rows of a product: its item code, its category in BatchNo and
// a godown's name in Location.
const QString kGodownRows = QStringLiteral(" FROM LocationItem WHERE ItemCode = ? AND BatchNo = ? AND ")
    + GodownRows::isGodownRow();

const QString kStockUnread = QStringLiteral("The godown stock could not be read.");

// Adds the ItemInfo row of a product not stored yet. save() calls it only after finding no row of
// the same code and category.
bool insertProduct(Save &save, const FinishedGoods::Product &product)
{
    const double rate = counted(product.rate);
    // The rack is the first letter of the description, none for a blank.
    const QString rack = trimBlanks(cutToLength(product.description, 1));
    // Product is written as 1, which puts the row's category in productCategories(). The one rate
    // fills Rate, MinSalePrice and MaxSalePrice, so the lowest and highest sale price start equal
    // to it. The values must stay in the order of the question marks.
    return save.exec(QStringLiteral("INSERT INTO ItemInfo (ItemCode, Description, ItemUnit, Quantity, Rate,"
                                    " Discount, ReorderLevel, PastItem, PurchaseRate, Product,"
                                    " Category, Priority, MinSalePrice, MaxSalePrice, Service, Tax,"
                                    " Rack) VALUES"
                                    " (?, ?, ?, ?, ?, 0, 0, 0, 0, 1, ?, 0, ?, ?, 0, ?, ?)"),
                     {trimBlanks(product.itemCode), trimBlanks(product.description),
                      trimBlanks(product.unit), counted(product.quantity), rate,
                      trimBlanks(product.category), rate, rate, trimBlanks(product.tax), rack});
}

// Rewrites the row found by code and category, which are its key here and so are never changed.
// Columns not named, such as Rack, Discount and ReorderLevel, keep what the row holds.
bool updateProduct(Save &save, const FinishedGoods::Product &product)
{
    // For example, a stored 12.346 that shows as 12.35 stays 12.346 when 12.35 comes back, while
    // 12.5 replaces it. The numbered parameters let the quantity and the rate be bound once and
    // used several times.
    const double rate = counted(product.rate);
    // The box shows the stock at two decimals: left as it showed, it keeps
    // the fraction of a pack the stored figure may hold.
    return save.exec(QStringLiteral("UPDATE ItemInfo SET Description = ?1, ItemUnit = ?2,"
                                    " Quantity = CASE WHEN stockfigure(Quantity) = ?3"
                                    " THEN Quantity ELSE ?3 END,"
                                    " Rate = ?4, Product = 1, MinSalePrice = ?4,"
                                    " MaxSalePrice = ?4, Tax = ?5"
                                    " WHERE ItemCode = ?6 AND Category = ?7"),
                     {trimBlanks(product.description), trimBlanks(product.unit),
                      counted(product.quantity), rate, trimBlanks(product.tax),
                      trimBlanks(product.itemCode), trimBlanks(product.category)});
}

} // namespace

Loaded<QStringList> FinishedGoods::productCategories()
{
    return m_db.readColumn(QStringLiteral("The product categories could not be read."),
                               QStringLiteral("SELECT DISTINCT Category FROM ItemInfo"
                                              " WHERE Product = 1 ORDER BY Category"));
}

// A category holding both products and raw materials is in this list and in productCategories()
// too, as each looks at the rows' Product mark and not at the category itself.
Loaded<QStringList> FinishedGoods::rawMaterialCategories()
{
    return m_db.readColumn(QStringLiteral("The raw material categories could not be read."),
                               QStringLiteral("SELECT DISTINCT Category FROM ItemInfo"
                                              " WHERE Product = 0 ORDER BY Category"));
}

Loaded<QStringList> FinishedGoods::godowns()
{
    return m_db.readColumn(QStringLiteral("The godowns could not be read."),
                               QStringLiteral("SELECT Location FROM Location"));
}

// The fields are listed in the order they are to be reported: with category and description both
// blank, the category is the one named. Blanks alone count as missing, since the values are
// trimmed first.
ActionResult FinishedGoods::checkProduct(const Product &product)
{
    if (const std::optional<ActionResult> missing = firstMissing({
            {trimBlanks(product.category), QStringLiteral("Please select category..."),
             QStringLiteral("CmbCategory")},
            {trimBlanks(product.itemCode), QStringLiteral("Select Item Code..."),
             QStringLiteral("CmbItemcode")},
            {trimBlanks(product.description), QStringLiteral("Invalid Item Code..."),
             QStringLiteral("TxtDescription")},
        }))
        return *missing;
    return ActionResult::succeeded();
}

double FinishedGoods::salePrice(std::optional<double> rawPrice,
                               std::optional<double> miscellaneous)
{
    return counted(rawPrice) + counted(miscellaneous);
}

// Finds the tax a stored text stands for, by description first and by percentage second. With a
// rate of 18 per cent in the list, a stored "18" that is no description finds it by its number.
// None comes back for a blank text, or where neither way finds a rate.
std::optional<ItemStore::TaxRate> FinishedGoods::taxOf(const QString &stored,
                                                       const QList<ItemStore::TaxRate> &taxes)
{
    const QString wanted = trimBlanks(stored);
    if (wanted.isEmpty())
        return std::nullopt;
    for (const ItemStore::TaxRate &tax : taxes) {
        if (trimBlanks(tax.description).compare(wanted, Qt::CaseInsensitive) == 0)
            return tax;
    }
    // Older rows of this window hold the rate itself.
    if (!Numbers::readsAsNumber(wanted))
        return std::nullopt;
    const double rate = Numbers::leadingNumber(wanted);
    // The percentages must be equal exactly, and the first in the list wins where several taxes
    // share one.
    for (const ItemStore::TaxRate &tax : taxes) {
        if (tax.percent == rate)
            return tax;
    }
    return std::nullopt;
}

ActionResult FinishedGoods::save(const Product &product)
{
    const ActionResult checked = checkProduct(product);
    if (!checked.done)
        return checked;
    if (trimBlanks(product.unit).isEmpty())
        return ActionResult::refused(QStringLiteral("Please Select Unit"),
                                     QStringLiteral("CmbUnit"));
    const QString invalidPrice = QStringLiteral("Please Enter Valid Sale Price");
    // A price of 0 is refused here, before the range check, with the same message and field.
    if (!(counted(product.rate) > 0))
        return ActionResult::refused(invalidPrice, QStringLiteral("TxtRate"));
    using namespace NumberRanges;
    if (const std::optional<ActionResult> refusal = NumberRanges::refusal(
            {product.rate, Kind::Amount, invalidPrice, QStringLiteral("TxtRate")}))
        return *refusal;

    Save save(m_db, QStringLiteral("The product could not be saved."));
    const Scalar stored = save.scalar(QStringLiteral("SELECT count(*) FROM ItemInfo"
                                                     " WHERE ItemCode = ? AND Category = ?"),
                                      {trimBlanks(product.itemCode), trimBlanks(product.category)});
    // Looked at before the count is used: a failed read must not pass for a product not stored,
    // which would lead to an insert.
    if (!save.ok())
        return save.failed();
    // A stored product's stock may have gone below 0 by its sales; a new
    // one opens with none or more.
    const bool isStored = stored.toLongLong() > 0;
    // The range depends on the count just read: -3 is let through for a stored product and refused
    // for a new one. Nothing has been written yet, so a refusal leaves the row as it was.
    if (const std::optional<ActionResult> refusal = NumberRanges::refusal(
            {product.quantity, isStored ? Kind::SignedQuantity : Kind::Quantity,
             validMessage(QStringLiteral("Opening Stock")), QStringLiteral("TxtQuantity"),
             Presence::Optional}))
        return *refusal;
    if (!(isStored ? updateProduct(save, product) : insertProduct(save, product)))
        return save.failed();
    return save.commit(QString(), QStringLiteral("CmbLocation"));
}

// The columns are read by position, so the order in the SELECT must match the fields of GodownRow.
Loaded<QList<FinishedGoods::GodownRow>> FinishedGoods::godownRows(const QString &category,
                                                                  const QString &itemCode)
{
    const Loaded<Rows> rows =
        m_db.read(kStockUnread,
                          QStringLiteral("SELECT Location, Quantity") + kGodownRows
                              + QStringLiteral(" ORDER BY Location"),
                          {trimBlanks(itemCode), trimBlanks(category)});
    if (!rows.ok())
        return rows.failure<QList<GodownRow>>();
    QList<GodownRow> result;
    for (int i = 0; i < rows->size(); ++i)
        result.append({rows->at(i).text(0), rows->at(i).number(1)});
    return result;
}

ActionResult FinishedGoods::setGodownStock(const QString &category, const QString &itemCode,
                                           const QString &godown,
                                           std::optional<double> quantity)
{
    const QString name = trimBlanks(godown);
    if (name.isEmpty())
        return ActionResult::refused(QStringLiteral("Please Select Valid Location..."),
                                     QStringLiteral("CmbLocation"));
    const QString code = trimBlanks(itemCode);
    const QString batch = trimBlanks(category);
    using namespace NumberRanges;
    if (const std::optional<ActionResult> refusal = NumberRanges::refusal(
            {quantity, Kind::Quantity, validMessage(QStringLiteral("Quantity")),
             QStringLiteral("TxtLocQty"), Presence::Optional}))
        return *refusal;
    const double amount = counted(quantity);

    Save save(m_db, QStringLiteral("The godown stock could not be saved."));
    // Deleting before inserting leaves at most one row for the product in this godown, even if
    // several stood there. An amount of 0 stops after the delete, so a godown without stock has no
    // row. Both steps share one Save, and a failure in either returns before the commit.
    if (!save.exec(QStringLiteral("DELETE FROM LocationItem"
                                  " WHERE ItemCode = ? AND BatchNo = ? AND Location = ?"),
                   {code, batch, name})
        || (amount > 0
            && !save.exec(Schema::insertStatement(QStringLiteral("LocationItem")),
                          {name, batch, code, amount})))
        return save.failed();
    return save.commit(QString(), QStringLiteral("CmbLocation"));
}

// Compares the godown rows' sum with the opening stock given by the caller, not with the stored
// ItemInfo.Quantity.
Loaded<FinishedGoods::Spread> FinishedGoods::spread(const QString &category,
                                                    const QString &itemCode,
                                                    std::optional<double> openingStock)
{
    // SQLite's total() gives 0.0 where no row matches, so a product with no godown rows compares
    // as 0 and not as Null.
    const Scalar sum = m_db.scalar(QStringLiteral("SELECT total(Quantity)") + kGodownRows,
                                   {trimBlanks(itemCode), trimBlanks(category)});
    if (!sum.ok())
        return Loaded<Spread>::failed(kStockUnread, sum.error());
    // Both sides are rounded to two decimals, so that small fractions do not count as a
    // difference: three godowns of 3.333 add up to 9.999, which rounds to 10 and matches an
    // opening stock of 10.
    return Numbers::roundHalfEven(sum.toDouble(), 2)
            == Numbers::roundHalfEven(counted(openingStock), 2)
        ? Spread::Matched
        : Spread::Unmatched;
}

// The wording is shared with OpeningBatches, so a change there changes this question too.
QString FinishedGoods::spreadQuestion()
{
    return OpeningBatches::question();
}
