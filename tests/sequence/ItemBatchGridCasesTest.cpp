#include "RegisterThroughWindow.h"
#include "ShopFigures.h"

#include "masters/FrmItems.h"
#include "masters/ItemStore.h"
#include "masters/OpeningBatches.h"
#include "sales/BillDeletion.h"
#include "support/BooksCheck.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"
#include "widgets/PagedList.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

const QDate kGridDay{2026, 4, 10};

// The item window of the shop, brought forward.
std::unique_ptr<FrmItems> gridItemWindow(Sequence &shop)
{
    auto window = std::make_unique<FrmItems>(shop.state());
    EXPECT_TRUE(activate(window.get()));
    return window;
}

// The stored item picked from the window's list.
void pickGridItem(FrmItems &window, const QString &category, const QString &code)
{
    auto *list = child<PagedList>(&window, "ListView1");
    const PagedListModel *items = list->list();
    for (int row = 0; row < items->dataRowCount(); ++row) {
        if (items->value(row, ItemStore::Category).toString() == category
            && items->value(row, ItemStore::ItemCode).toString() == code) {
            emit list->doubleClicked(list->model()->index(row, ItemStore::ItemCode));
            return;
        }
    }
    ADD_FAILURE() << "no item " << category.toStdString() << "/" << code.toStdString();
}

// A batch and its quantity typed into the batch grid, Enter in the quantity
// adding it.
void enterGridBatch(FrmItems &window, const char *batch, const char *quantity)
{
    type(&window, "txtBatch", QLatin1String(batch));
    type(&window, "TxtLocQty", QLatin1String(quantity));
    QTest::keyClick(child(&window, "TxtLocQty"), Qt::Key_Return);
}

// The stock picked item's quantity typed over and saved, which opens its
// batches.
void typeGridStockOver(FrmItems &window, const char *category, const char *code, const char *stock)
{
    pickGridItem(window, QLatin1String(category), QLatin1String(code));
    type(&window, "TxtQuantity", QLatin1String(stock));
    click(&window, "CmdSave");
    EXPECT_TRUE(window.takesBatches());
}

struct GridCase
{
    const char *name;
    // What documents did before the item window is opened.
    std::function<void(Sequence &)> trade;
    // The clerk's keys in the item window.
    std::function<void(Sequence &, FrmItems &)> keys;
    // What the window said.
    QStringList said;
    // The registers of the items the case moves, after the window.
    std::map<QString, QString> registers;
    // A document step after the window, and the registers after it.
    std::function<void(Sequence &)> after;
    std::map<QString, QString> registersAfter;
};

void PrintTo(const GridCase &c, std::ostream *out)
{
    *out << c.name;
}

// 5 strips sold from an opening batch of 20.
void soldFiveOfTwenty(Sequence &shop)
{
    openingBatch(shop, "TAB", "P500", "B1", 20);
    sell(shop, kGridDay, {{"TAB", "B1", "50"}});
}

// The tablets' stock typed over as 14 and their batch counted at 14.
void countedFourteen(Sequence &, FrmItems &window)
{
    typeGridStockOver(window, "TAB", "P500", "14");
    enterGridBatch(window, "B1", "14");
    click(&window, "CmdOK");
}

const GridCase kGridCases[] = {
    // The stock typed over as 35 and the purchased batch given 5: the
    // purchase's 10 stand, the count of 5 is logged as gone out, and what
    // the batches lack goes into the unnamed batch as opening stock.
    {"AnOpeningBatchTypedOverAPurchasedBatch",
     [](Sequence &shop) {
         openingBatch(shop, "TAB", "P500", "B1", 20);
         buy(shop, kGridDay, "TAB", "P500", "N1", 10);
     },
     [](Sequence &, FrmItems &window) {
         typeGridStockOver(window, "TAB", "P500", "35");
         enterGridBatch(window, "N1", "5");
         click(&window, "CmdOK");
         click(&window, "CmdExit");
     },
     {OpeningBatches::unmatched()},
     {{"TAB/P500", registerLine(20 + 10, 10, 5, 35)}},
     nullptr,
     {}},
    // A new capsule of the tablets' code is refused the tablets' batch and
    // takes one of its own.
    {"ANewItemOfAnotherCategoryGivenAnExistingBatch",
     [](Sequence &shop) { openingBatch(shop, "TAB", "P500", "B1", 20); },
     [](Sequence &shop, FrmItems &window) {
         shop.exec("UPDATE settings SET itemnomode = 'MANUAL'");
         shop.state().ItemNumbering = QStringLiteral("MANUAL");
         click(&window, "CmdAdd");
         type(&window, "CmbCategory", QStringLiteral("CAP"));
         type(&window, "CmbItemcode", QStringLiteral("P500"));
         type(&window, "CmbUnit", QStringLiteral("STRIP"));
         type(&window, "TxtDescription", QStringLiteral("PARACETAMOL CAP"));
         type(&window, "TxtRate", QStringLiteral("10"));
         type(&window, "TxtQuantity", QStringLiteral("5"));
         click(&window, "CmdSave");
         EXPECT_TRUE(window.takesBatches());
         enterGridBatch(window, "B1", "5");
         enterGridBatch(window, "C1", "5");
         click(&window, "CmdOK");
     },
     {QStringLiteral("Batch B1 of item P500 belongs to category TAB: please give this line"
                     " another batch number.")},
     {{"TAB/P500", registerLine(20, 0, 0, 20)}, {"CAP/P500", registerLine(5, 0, 0, 5)}},
     nullptr,
     {}},
    // 5 strips sold from 20 and 14 counted: the count takes one more out;
    // the bill deleted gives its 5 back, the count stays.
    {"ACountTypedAfterASaleThenTheBillDeleted",
     soldFiveOfTwenty,
     countedFourteen,
     {},
     {{"TAB/P500", registerLine(20, 0, 5 + 1, 14)}},
     [](Sequence &shop) {
         const std::vector<QVariantList> slip = shop.read("SELECT IssueSlipNo, CName FROM IssueSlips");
         ASSERT_EQ(slip.size(), 1u);
         const ActionResult deleted = BillDeletion(shop.db()).deleteBill(
             slip.front().value(1).toString(), slip.front().value(0).toString());
         EXPECT_TRUE(deleted.done) << deleted.message().toStdString();
     },
     {{"TAB/P500", registerLine(20, 0, 1, 19)}}},
    // The same count, then the tablets moved to CAP in the item window:
    // the count goes with them, as their opening stock and sale do.
    {"ACountTypedThenTheItemMovedToAnotherCategory",
     soldFiveOfTwenty,
     countedFourteen,
     {},
     {{"TAB/P500", registerLine(20, 0, 5 + 1, 14)}},
     [](Sequence &shop) {
         ItemStore items(shop.db());
         const Loaded<std::optional<ItemForm>> loaded = items.load("TAB", "P500");
         ASSERT_TRUE(loaded.ok() && loaded->has_value());
         ItemForm form = **loaded;
         const PickedItem picked{form.category, form.itemCode, form.priority, form.quantity};
         form.category = QStringLiteral("CAP");
         const ItemSaveResult moved = items.save(form, &picked, kGridDay);
         ASSERT_TRUE(moved.done) << moved.message().toStdString();
     },
     {{"CAP/P500", registerLine(20, 0, 5 + 1, 14)}}},
};

class ItemBatchGridTest : public ::testing::TestWithParam<GridCase>
{
protected:
    // Each register named reads as given, and every item's register and
    // books add up.
    static void expectAddingUp(Sequence &shop, const std::map<QString, QString> &registers)
    {
        const std::map<QString, QString> lines = registerLines(shop);
        for (const auto &[item, line] : registers)
            EXPECT_EQ(lines.count(item) ? lines.at(item) : QString(), line) << item.toStdString();
        EXPECT_EQ(registerFaults(shop), QStringList());
        EXPECT_EQ(booksFaults(shop.db()), QStringList());
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Cases, ItemBatchGridTest, ::testing::ValuesIn(kGridCases),
                         [](const ::testing::TestParamInfo<GridCase> &info) {
                             return std::string(info.param.name);
                         });

// The batch grid of the item window keeps the counter's batch rules: what
// documents moved stays, a count is logged as the item enquiry's is, no
// batch of another category is taken; each item's register adds up to its
// batches at every step, and reads the same through its window.
TEST_P(ItemBatchGridTest, TheRegisterAddsUpAtEveryStep)
{
    const GridCase &c = GetParam();
    Sequence shop(7);
    c.trade(shop);
    ASSERT_FALSE(::testing::Test::HasFailure());
    expectAddingUp(shop, {});
    const QStringList purchases = shop.column("SELECT BatchNo || '|' || Quantity FROM PurchaseItems");

    ScriptedMessages messages;
    {
        const std::unique_ptr<FrmItems> window = gridItemWindow(shop);
        c.keys(shop, *window);
        EXPECT_FALSE(window->takesBatches());
    }
    settle();
    EXPECT_EQ(messages.shown(), c.said);
    EXPECT_EQ(shop.column("SELECT BatchNo || '|' || Quantity FROM PurchaseItems"), purchases);
    expectAddingUp(shop, c.registers);
    if (c.after) {
        c.after(shop);
        expectAddingUp(shop, c.registersAfter);
    }
    EXPECT_EQ(shownRegisterLines(shop), registerLines(shop));
}
