#include "MergeThroughWindow.h"
#include "RegisterThroughWindow.h"

#include "maintenance/FrmBackUp.h"
#include "maintenance/FrmRefreshData.h"
#include "purchasing/Production.h"
#include "support/BooksCheck.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <functional>

namespace {

const QDate kRegisterDay{2026, 4, 10};

// A shop that opened with 100 strips of paracetamol in batch OP1, bought 16
// strips of B1 and 20 bottles of syrup, billed 10 strips of OP1 and 5
// bottles, took 2 strips back and sent 4 strips of B1 back to its supplier.
void trade(Sequence &shop)
{
    openingBatch(shop, "TAB", "P500", "OP1", 100);
    buy(shop, kRegisterDay, "TAB", "P500", "B1", 16);
    buy(shop, kRegisterDay, "SYP", "C20", "S1", 20);
    const qint64 slip = sell(shop, kRegisterDay, {{"TAB", "OP1", "100"}, {"SYP", "S1", "5"}}).issueSlip;
    returnSold(shop, kRegisterDay, slip, "OP1", 20);
    returnBought(shop, kRegisterDay, "B1", 4);
}

// The registers of the items nothing moved.
std::map<QString, QString> withTheRest(std::map<QString, QString> moved)
{
    for (const char *item : {"CAP/X1", "OWN/F1", "SYP/C20", "TAB/P500", "TAB/X1"})
        moved.try_emplace(QLatin1String(item), registerLine(0, 0, 0, 0));
    return moved;
}

void tick(QWidget *window, const char *name)
{
    auto *box = child<QCheckBox>(window, name);
    if (!box->isChecked())
        box->click();
}

// The reset for a new period from the back-up window, with the options
// named ticked ("Keep Price History" among them, so it asks nothing).
void periodReset(Sequence &shop, const std::vector<const char *> &options)
{
    ScriptedMessages messages;
    shop.state().AppFolder = QFileInfo(shop.path()).absolutePath();
    QPointer<FrmBackUp> window = new FrmBackUp(shop.state());
    ASSERT_TRUE(activate(window));
    window->offerPeriodReset();
    child<QCheckBox>(window, "ChkReset")->click();
    tick(window, "ChkKeepPriceHistory");
    for (const char *option : options)
        tick(window, option);
    click(window, "CmdReset");
    EXPECT_EQ(messages.shown(), QStringList{"Data Base Resetted Successfully!"});
    delete window;
    settle();
}

// The reset offered after a back-up, "Delete All Sales Record" ticked.
void salesReset(Sequence &shop)
{
    ScriptedMessages messages;
    const QString folder = QFileInfo(shop.path()).absolutePath();
    shop.state().AppFolder = folder;
    const QString target = folder + QStringLiteral("/Target");
    QDir().mkpath(target);
    QPointer<FrmBackUp> window = new FrmBackUp(shop.state());
    ASSERT_TRUE(activate(window));
    auto *tree = child<QTreeView>(window, "Dir1");
    auto *sorted = qobject_cast<QSortFilterProxyModel *>(tree->model());
    auto *files = qobject_cast<QFileSystemModel *>(sorted->sourceModel());
    tree->setCurrentIndex(sorted->mapFromSource(files->index(target)));
    click(window, "CmdOK");
    ASSERT_TRUE(shown(window, "FrameDelete")) << messages.shown().join('\n').toStdString();
    ASSERT_TRUE(activate(window));
    tick(window, "ResetDataBase");
    tick(window, "DelSales");
    tick(window, "KeepPHist");
    messages.answer(Answer::Yes);
    click(window, "CmdDelete");
    EXPECT_EQ(messages.lastShown(), "Successfully! Reset Database.");
    delete window;
    settle();
}

// The bills of the trading day deleted "Date Wise" from the refresh window.
void billsOfTheDay(Sequence &shop)
{
    ScriptedMessages messages;
    shop.state().AppFolder = QFileInfo(shop.path()).absolutePath();
    QPointer<FrmRefreshData> window = new FrmRefreshData(shop.state());
    ASSERT_TRUE(activate(window));
    child<QComboBox>(window, "CmbOption")->setCurrentText(QStringLiteral("Date Wise"));
    child<QDateEdit>(window, "DTP1")->setDate(kRegisterDay);
    child<QDateEdit>(window, "DTP2")->setDate(kRegisterDay);
    messages.answer(Answer::Yes);
    click(window, "CmdRefresh");
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('\n').toStdString();
    EXPECT_EQ(shop.column("SELECT count(*) FROM Sales"), QStringList{"0"});
    delete window;
    settle();
}

struct ResetCase
{
    const char *name;
    std::function<void(Sequence &)> reset;
    // The registers after it, as summed by hand.
    std::map<QString, QString> after;
};

void PrintTo(const ResetCase &c, std::ostream *out)
{
    *out << c.name;
}

// Bills gone: what they took out and took back stays in the opening.
const std::map<QString, QString> kBillsGone = withTheRest(
    {{"TAB/P500", registerLine(100 - 10 + 2, 16, 4, 104)}, {"SYP/C20", registerLine(-5, 20, 0, 15)}});

const ResetCase kResets[] = {
    // The purchases go with the return of B1; the syrup opens with its 20.
    {"ThePeriodResetDeletingPurchases",
     [](Sequence &shop) {
         periodReset(shop, {"ChkUpdateSupplierOpeningBalance", "ChkDeletePurchaseRecords"});
     },
     withTheRest({{"TAB/P500", registerLine(100 + 16 - 4, 2, 10, 104)},
                  {"SYP/C20", registerLine(20, 0, 5, 15)}})},
    {"ThePeriodResetDeletingBills",
     [](Sequence &shop) {
         periodReset(shop, {"ChkUpdatePartyOpeningBalance", "ChkdeleteAllTypeOfBills"});
     },
     kBillsGone},
    {"ThePeriodResetDeletingEverything",
     [](Sequence &shop) {
         periodReset(shop, {"ChkUpdatePartyOpeningBalance", "ChkdeleteAllTypeOfBills",
                            "ChkUpdateSupplierOpeningBalance", "ChkDeletePurchaseRecords"});
     },
     withTheRest({{"TAB/P500", registerLine(104, 0, 0, 104)},
                  {"SYP/C20", registerLine(15, 0, 0, 15)}})},
    {"TheSelectiveResetsSalesStep", salesReset, kBillsGone},
    {"TheBillsOfADayDeletedDateWise", billsOfTheDay, kBillsGone},
};

class StockRegisterResetTest : public ::testing::TestWithParam<ResetCase>
{
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Resets, StockRegisterResetTest, ::testing::ValuesIn(kResets),
                         [](const ::testing::TestParamInfo<ResetCase> &info) {
                             return std::string(info.param.name);
                         });

// A reset that deletes stock documents through its window, then every item's
// stock register through the register window: each reads what the file's
// remaining rows sum to, opening + in - out still reaches the batches, which
// the reset left as they were.
TEST_P(StockRegisterResetTest, EveryItemsRegisterAddsUpToItsBatches)
{
    Sequence shop(3);
    trade(shop);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const std::map<QString, QString> before = withTheRest(
        {{"TAB/P500", registerLine(100, 16 + 2, 10 + 4, 104)},
         {"SYP/C20", registerLine(0, 20, 5, 15)}});
    ASSERT_EQ(summedRegisterLines(shop), before);
    ASSERT_EQ(shownRegisterLines(shop), before);
    const std::map<QString, double> batches = stockRows(shop);

    GetParam().reset(shop);
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(shownRegisterLines(shop), GetParam().after);
    EXPECT_EQ(summedRegisterLines(shop), GetParam().after);
    EXPECT_EQ(stockRows(shop), batches);
    EXPECT_EQ(registerFaults(shop), QStringList());
    expectBooksBalance(shop.db());
}

namespace {

// Two shops that opened with the same batches, alike to the last figure: 50
// strips of paracetamol in OP1 and 50 bottles of syrup in OP2. One bills
// from both and makes 5 balms at the works out of them; the other buys 10
// strips of B1 and bills 3 bottles.
void openedAlike(Sequence &open, Sequence &other)
{
    for (Sequence *shop : {&open, &other}) {
        openingBatch(*shop, "TAB", "P500", "OP1", 50);
        openingBatch(*shop, "SYP", "C20", "OP2", 50);
    }
    sell(open, kRegisterDay, {{"TAB", "OP1", "40"}, {"SYP", "OP2", "6"}});
    const ActionResult made = Production(open.db()).save(
        {Sequence::kWorks, "1", "OWN", "F1", 5, kRegisterDay}, open.yes);
    EXPECT_TRUE(made.done) << made.message().toStdString();
    buy(other, kRegisterDay, "TAB", "P500", "B1", 10);
    sell(other, kRegisterDay, {{"SYP", "OP2", "3"}});
}

// Every stock row's quantity of both shops added up.
std::map<QString, double> added(const std::map<QString, double> &one,
                                const std::map<QString, double> &two)
{
    std::map<QString, double> sum = one;
    for (const auto &[row, quantity] : two)
        sum[row] += quantity;
    return sum;
}

} // namespace

// Two shops that opened the same batches alike, the other merged into the
// open one through the back-up window: each item's register shows both
// shops' opening stock and documents, as the file's rows sum them; each
// batch and godown row holds both shops' stock. Merged again, nothing
// changes.
TEST(StockRegisterMergeTest, TwoShopsThatOpenedTheSameBatchesMergedTwice)
{
    Sequence open(4);
    Sequence other(5, QStringLiteral(" (B)"));
    openedAlike(open, other);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const std::map<QString, double> rows = added(stockRows(open), stockRows(other));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(writeMergeFile(other, file));

    // Paracetamol: 100 opened, 10 bought; 4 strips billed, 10 taken by the
    // balms. Syrup: 100 opened; 9 billed, 2.5 taken by the balms.
    const std::map<QString, QString> merged = withTheRest(
        {{"TAB/P500", registerLine(100, 10, 4 + 10, 96)},
         {"SYP/C20", registerLine(100, 0, 9 + 2.5, 88.5)},
         {"OWN/F1", registerLine(0, 5, 0, 5)}});
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time == 1 ? "merged" : "merged again");
        ASSERT_TRUE(mergeThroughTheWindow(open, file));
        EXPECT_EQ(shownRegisterLines(open), merged);
        EXPECT_EQ(summedRegisterLines(open), merged);
        EXPECT_EQ(stockRows(open), rows);
        EXPECT_EQ(registerFaults(open), QStringList());
        expectBooksBalance(open.db());
    }
}

// Paracetamol is kept as tablets and as capsules under one code. A batch of
// tablets bought, sold from and taken back whole, then its purchase line
// removed: the bill and its return still name the batch, which stays the
// tablets' (by an opening row of nothing), not the capsules' that come
// first.
TEST(StockRegisterCases, ABatchSoldFromKeepsItsCategoryOnceItsPurchaseLineIsRemoved)
{
    Sequence shop(6);
    const qint64 pid = buy(shop, kRegisterDay, "TAB", "X1", "B5", 10);
    const qint64 slip = sell(shop, kRegisterDay, {{"TAB", "B5", "4"}}).issueSlip;
    returnSold(shop, kRegisterDay, slip, "B5", 4);
    ASSERT_FALSE(::testing::Test::HasFailure());
    removeThePurchase(shop, pid);
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(shop.column("SELECT Category || ' ' || printf('%g', Quantity) FROM OpeningStock"
                          " WHERE ItemCode = 'X1' AND BatchNo = 'B5'"),
              QStringList{"TAB 0"});
    EXPECT_EQ(registerFaults(shop), QStringList());
    EXPECT_EQ(booksFaults(shop.db()), QStringList());
}
