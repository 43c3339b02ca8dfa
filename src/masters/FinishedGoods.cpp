#include "masters/FinishedGoods.h"
#include "masters/GodownRows.h"

#include "core/ClassDB.h"
#include "core/Database.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "masters/OpeningBatches.h"

namespace {

// Until the lists report their failure themselves.
QStringList orStoredError(const Loaded<QStringList> &list, QString &error)
{
    if (!list.ok())
        error = list.error();
    return list.ok() ? list.value() : QStringList();
}

double number(const QString &text)
{
    return Numbers::leadingNumber(text);
}

// The godown rows of a product: its item code, its category in BatchNo and
// a godown's name in Location.
const QString kGodownRows = QStringLiteral(" FROM LocationItem WHERE ItemCode = ? AND BatchNo = ? AND ")
    + GodownRows::isGodownRow();

} // namespace

QStringList FinishedGoods::productCategories()
{
    return orStoredError(m_db.firstColumn(QStringLiteral("SELECT DISTINCT Category FROM ItemInfo"
                                           " WHERE Product = 1 ORDER BY Category"),
                            {}), m_error);
}

QStringList FinishedGoods::rawMaterialCategories()
{
    return orStoredError(m_db.firstColumn(QStringLiteral("SELECT DISTINCT Category FROM ItemInfo"
                                           " WHERE Product = 0 ORDER BY Category"),
                            {}), m_error);
}

QStringList FinishedGoods::godowns()
{
    return orStoredError(m_db.firstColumn(QStringLiteral("SELECT Location FROM Location"), {}), m_error);
}

ActionResult FinishedGoods::checkProduct(const Product &product)
{
    if (trimBlanks(product.category).isEmpty())
        return ActionResult::refused(QStringLiteral("Please select category..."),
                                     QStringLiteral("CmbCategory"));
    if (trimBlanks(product.itemCode).isEmpty())
        return ActionResult::refused(QStringLiteral("Select Item Code..."),
                                     QStringLiteral("CmbItemcode"));
    if (trimBlanks(product.description).isEmpty())
        return ActionResult::refused(QStringLiteral("Invalid Item Code..."),
                                     QStringLiteral("TxtDescription"));
    return ActionResult::succeeded();
}

QString FinishedGoods::salePrice(const QString &rawPrice, const QString &miscellaneous)
{
    return Numbers::numberText(number(rawPrice) + number(miscellaneous));
}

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
    if (!ClassDB::readsAsNumber(wanted))
        return std::nullopt;
    const double rate = number(wanted);
    for (const ItemStore::TaxRate &tax : taxes) {
        if (number(tax.percent) == rate)
            return tax;
    }
    return std::nullopt;
}

bool FinishedGoods::insertProduct(const Product &product)
{
    const double rate = number(product.rate);
    // The rack is the first letter of the description, none for a blank.
    const QString rack = trimBlanks(product.description.left(1));
    return m_db.exec(QStringLiteral("INSERT INTO ItemInfo VALUES"
                                    " (?, ?, ?, ?, ?, 0, 0, 0, 0, 1, ?, 0, ?, ?, 0, ?, ?)"),
                     {trimBlanks(product.itemCode), trimBlanks(product.description),
                      trimBlanks(product.unit), number(product.quantity), rate,
                      trimBlanks(product.category), rate, rate, trimBlanks(product.tax), rack});
}

bool FinishedGoods::updateProduct(const Product &product)
{
    const double rate = number(product.rate);
    return m_db.exec(QStringLiteral("UPDATE ItemInfo SET Description = ?, ItemUnit = ?,"
                                    " Quantity = ?, Rate = ?, Product = 1, MinSalePrice = ?,"
                                    " MaxSalePrice = ?, Tax = ?"
                                    " WHERE ItemCode = ? AND Category = ?"),
                     {trimBlanks(product.description), trimBlanks(product.unit),
                      number(product.quantity), rate, rate, rate, trimBlanks(product.tax),
                      trimBlanks(product.itemCode), trimBlanks(product.category)});
}

ActionResult FinishedGoods::save(const Product &product)
{
    const ActionResult checked = checkProduct(product);
    if (!checked.done)
        return checked;
    if (trimBlanks(product.unit).isEmpty())
        return ActionResult::refused(QStringLiteral("Please Select Unit"),
                                     QStringLiteral("CmbUnit"));
    if (!ClassDB::readsAsNumber(product.rate) || number(product.rate) <= 0)
        return ActionResult::refused(QStringLiteral("Please Enter Valid Sale Price"),
                                     QStringLiteral("TxtRate"));

    Transaction transaction(m_db);
    const Scalar stored = m_db.scalar(QStringLiteral("SELECT count(*) FROM ItemInfo"
                                                       " WHERE ItemCode = ? AND Category = ?"),
                                        {trimBlanks(product.itemCode),
                                         trimBlanks(product.category)});
    const bool written = transaction.isActive() && stored.ok()
        && (stored.toLongLong() > 0 ? updateProduct(product) : insertProduct(product))
        && transaction.commit();
    if (!written)
        return ActionResult::failed(QStringLiteral("The product could not be saved."),
                                    m_db.lastError());
    return ActionResult::succeeded(QString(), QStringLiteral("CmbLocation"));
}

std::optional<QList<FinishedGoods::GodownRow>> FinishedGoods::godownRows(const QString &category,
                                                                         const QString &itemCode)
{
    const Rows rows = m_db.select(QStringLiteral("SELECT Location, Quantity") + kGodownRows
                                      + QStringLiteral(" ORDER BY Location"),
                                  {trimBlanks(itemCode), trimBlanks(category)});
    if (!rows.ok()) {
        m_error = rows.error();
        return std::nullopt;
    }
    QList<GodownRow> result;
    for (int i = 0; i < rows.size(); ++i)
        result.append({rows.at(i).text(0), rows.at(i).number(1)});
    return result;
}

ActionResult FinishedGoods::setGodownStock(const QString &category, const QString &itemCode,
                                           const QString &godown, const QString &quantity)
{
    const QString name = trimBlanks(godown);
    if (name.isEmpty())
        return ActionResult::refused(QStringLiteral("Please Select Valid Location..."),
                                     QStringLiteral("CmbLocation"));
    const QString code = trimBlanks(itemCode);
    const QString batch = trimBlanks(category);
    const double amount = number(quantity);

    Transaction transaction(m_db);
    const bool written = transaction.isActive()
        && m_db.exec(QStringLiteral("DELETE FROM LocationItem"
                                    " WHERE ItemCode = ? AND BatchNo = ? AND Location = ?"),
                     {code, batch, name})
        && (amount <= 0
            || m_db.exec(QStringLiteral("INSERT INTO LocationItem VALUES (?, ?, ?, ?)"),
                         {name, batch, code, amount}))
        && transaction.commit();
    if (!written)
        return ActionResult::failed(QStringLiteral("The godown stock could not be saved."),
                                    m_db.lastError());
    return ActionResult::succeeded(QString(), QStringLiteral("CmbLocation"));
}

FinishedGoods::Spread FinishedGoods::spread(const QString &category, const QString &itemCode,
                                            const QString &openingStock)
{
    const Scalar sum = m_db.scalar(QStringLiteral("SELECT total(Quantity)") + kGodownRows,
                                     {trimBlanks(itemCode), trimBlanks(category)});
    if (!sum.ok()) {
        m_error = m_db.lastError();
        return Spread::Failed;
    }
    return Numbers::roundHalfEven(sum.toDouble(), 2)
            == Numbers::roundHalfEven(number(openingStock), 2)
        ? Spread::Matched
        : Spread::Unmatched;
}

QString FinishedGoods::spreadQuestion()
{
    return OpeningBatches::question();
}
