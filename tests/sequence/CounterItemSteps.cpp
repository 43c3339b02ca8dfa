#include "CounterDesk.h"

#include "masters/BatchCategory.h"
#include "masters/GodownRows.h"
#include "masters/ItemStore.h"
#include "support/WindowProbe.h"
#include "widgets/PagedList.h"

#include <QRegularExpression>

#include <cmath>

// The item window's batch grid at the counter: a batch a purchase or a sale
// moved counted, another category's batch typed, stock typed over into a
// batch of the item's own. Each step ends its batch entry, as a clerk who
// typed the item's stock over enters its batches before going on.

namespace {

using D = CounterDesk;

const char *kItems = "FrmItems";

// A stock figure as a clerk types it: to the thousandth, no trailing zeros.
QString typedFigure(double figure)
{
    return QString::number(std::round(figure * 1000) / 1000, 'f', 3)
        .remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// The item picked from the window's list by the keys: the list reached, the
// row brought under the cursor, Enter.
bool pickListedItem(D &d, QWidget *window, const QString &category, const QString &code)
{
    auto *list = window->findChild<PagedList *>(QStringLiteral("ListView1"));
    if (!list || !d.focusOn(window, "ListView1"))
        return false;
    const PagedListModel *items = list->list();
    for (int row = 0; row < items->dataRowCount(); ++row) {
        if (items->value(row, ItemStore::Category).toString() == category
            && items->value(row, ItemStore::ItemCode).toString() == code) {
            list->setCurrentIndex(list->model()->index(row, ItemStore::ItemCode));
            d.key(Qt::Key_Return);
            return d.shownText(window, "CmbItemcode") == code;
        }
    }
    return false;
}

// The item's stock typed over by `change` and Update pressed, which opens
// its batches; false where nothing opened.
bool stockTypedOver(D &d, QWidget *window, const QString &category, const QString &code,
                    double change)
{
    if (!pickListedItem(d, window, category, code))
        return false;
    const QStringList stock = d.shop.column(
        "SELECT Quantity FROM ItemInfo WHERE Category = ? AND ItemCode = ?", {category, code});
    if (stock.isEmpty())
        return false;
    if (!d.typeInto(window, "TxtQuantity", typedFigure(stock.first().toDouble() + change)))
        return false;
    d.press(window, "CmdSave");
    return d.shownText(window, "txtBatch").isEmpty() && d.focusOn(window, "txtBatch");
}

// A batch and its figure typed into the grid, Enter in the figure adding it.
void batchTyped(D &d, QWidget *window, const QString &batch, double figure)
{
    d.typeInto(window, "txtBatch", batch);
    d.typeInto(window, "TxtLocQty", typedFigure(figure));
    d.key(Qt::Key_Return);
}

// What the batches of the code `batch` holds, 0 where there is none.
double heldIn(D &d, const QString &code, const QString &batch)
{
    const QStringList held = d.shop.column(
        QStringLiteral("SELECT total(Quantity) FROM LocationItem WHERE ItemCode = ? AND BatchNo = ?"
                       " AND %1")
            .arg(GodownRows::isBatchRow()),
        {code, batch});
    return held.isEmpty() ? 0 : held.first().toDouble();
}

// A batch number the clerk gives an item of `category`: one no other
// category's goods ever come in under.
QString ownBatch(D &d, const QString &category)
{
    return QStringLiteral("%1K%2").arg(category).arg(d.shop.below(6));
}

// Batch entry ended: OK, and where the batches fall short, Exit, which puts
// the rest into the item's unnamed batch; where that is another category's,
// the clerk puts the rest into a batch of the item's own and presses OK.
void batchesEnded(D &d, QWidget *window, const QString &category, const QString &code)
{
    const auto entering = [window] {
        auto *frame = window->findChild<QWidget *>(QStringLiteral("FrmLocation"));
        return frame && frame->isVisible();
    };
    d.press(window, "CmdOK");
    if (entering())
        d.press(window, "CmdExit");
    if (!entering())
        return;
    const QStringList shortfall = d.shop.column(
        QStringLiteral("SELECT (SELECT total(Quantity) FROM ItemInfo WHERE ItemCode = ?1)"
                       " - (SELECT total(Quantity) FROM LocationItem WHERE ItemCode = ?1 AND %1)")
            .arg(GodownRows::isBatchRow()),
        {code});
    const QString batch = ownBatch(d, category);
    batchTyped(d, window, batch, heldIn(d, code, batch) + shortfall.value(0).toDouble());
    d.press(window, "CmdOK");
}

// Batches of an item's own category ("category|code|batch|stock"), those a
// purchase or a sale moved, or those of another category of the code it is
// held by.
QStringList batchesOf(D &d, bool moved, bool ownCategory)
{
    const QString owner = BatchCategory::of(QStringLiteral("l"));
    return d.shop.column(
        QStringLiteral("SELECT i.Category || '|' || i.ItemCode || '|' || l.BatchNo || '|'"
                       " || l.Quantity FROM LocationItem l JOIN ItemInfo i ON i.ItemCode = l.ItemCode"
                       " WHERE %1 AND l.BatchNo <> '' AND (%2 = i.Category) = ?"
                       " AND (NOT ? OR EXISTS (SELECT 1 FROM PurchaseItems p"
                       " WHERE p.ItemCode = l.ItemCode AND p.BatchNo = l.BatchNo)"
                       " OR EXISTS (SELECT 1 FROM SaleItems s"
                       " WHERE s.ItemCode = l.ItemCode AND s.BatchNo = l.BatchNo))"
                       " ORDER BY 1")
            .arg(GodownRows::isBatchRow(QStringLiteral("l")), owner),
        {ownCategory ? 1 : 0, moved ? 1 : 0});
}

} // namespace

void addItemWindowSteps(CounterSteps &steps)
{
    // A batch a purchase or a sale moved counted: the item's stock typed
    // over by what the count changes, the batch given its count.
    steps.push_back({"FrmItems: batch counted", 3, [](D &d) {
                         const QStringList batches = batchesOf(d, true, true);
                         if (batches.isEmpty())
                             return false;
                         const QStringList batch = d.shop.oneOf(batches).split(QLatin1Char('|'));
                         const double count = d.shop.below(25);
                         QWidget *window = d.open(QLatin1String(kItems));
                         if (!stockTypedOver(d, window, batch.at(0), batch.at(1),
                                             count - batch.at(3).toDouble()))
                             return false;
                         batchTyped(d, window, batch.at(2), count);
                         batchesEnded(d, window, batch.at(0), batch.at(1));
                         return true;
                     }});
    // Another category's batch typed for an item: refused where it is in
    // use, the stock then going into a batch of the item's own.
    steps.push_back({"FrmItems: another category's batch typed", 2, [](D &d) {
                         const QStringList batches = batchesOf(d, false, false);
                         if (batches.isEmpty())
                             return false;
                         const QStringList batch = d.shop.oneOf(batches).split(QLatin1Char('|'));
                         const double added = 1 + d.shop.below(10);
                         QWidget *window = d.open(QLatin1String(kItems));
                         if (!stockTypedOver(d, window, batch.at(0), batch.at(1), added))
                             return false;
                         batchTyped(d, window, batch.at(2), added);
                         // An empty batch no document names is taken over, as
                         // a purchase line takes it.
                         const QString told = d.told().join(QLatin1Char('\n'));
                         if (told.contains(QLatin1String("belongs to category"))) {
                             const QString own = ownBatch(d, batch.at(0));
                             batchTyped(d, window, own, heldIn(d, batch.at(1), own) + added);
                         }
                         batchesEnded(d, window, batch.at(0), batch.at(1));
                         return true;
                     }});
    // Stock typed over into a batch of the item's own, counted where it
    // holds stock already.
    steps.push_back({"FrmItems: stock typed into a batch", 2, [](D &d) {
                         const Sequence::Item &item = d.shop.oneOf(Sequence::items());
                         const QString batch = ownBatch(d, item.category);
                         const double before = heldIn(d, item.code, batch);
                         const double figure = before + 1 + d.shop.below(20);
                         QWidget *window = d.open(QLatin1String(kItems));
                         if (!stockTypedOver(d, window, item.category, item.code, figure - before))
                             return false;
                         batchTyped(d, window, batch, figure);
                         batchesEnded(d, window, item.category, item.code);
                         return true;
                     }});
}
