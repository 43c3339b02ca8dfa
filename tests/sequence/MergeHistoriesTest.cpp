#include "MergeThroughWindow.h"
#include "StockFigures.h"

#include "accounts/LedgerAccounts.h"
#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "enquiries/StockCorrection.h"
#include "purchasing/Production.h"
#include "purchasing/PurchaseBillStore.h"
#include "sales/BillDeletion.h"
#include "sales/SaleBillStore.h"
#include "support/BooksCheck.h"
#include "vouchers/VoucherPolicy.h"
#include "vouchers/VoucherStore.h"
#include "wholesale/SaleReturnStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A copy merged back, then both counters going on with the documents they
// share: what each changed since comes in, stays or is named, by each
// document's revisions.

namespace histories {

const QDate kDay{2026, 4, 10};

// The stored bill on `slip`, opened as its window opens it, changed by
// `change` (which adds or takes off lines through the store), totalled and
// saved.
void changeBill(Sequence &shop, qint64 slip,
                const std::function<void(SaleBillStore &, SaleBill &)> &change)
{
    const std::vector<QVariantList> stored =
        shop.read("SELECT BillType, FormDate FROM Sales WHERE IssueSlipNo = ?", {slip});
    ASSERT_EQ(stored.size(), 1u) << slip;
    const BillPolicy &policy =
        BillPolicy::soldBy(stored.front().value(0).toString(), stored.front().value(1).toString());
    SaleBillStore store(shop.db(), policy);
    SaleBill shown;
    shown.billType = stored.front().value(0).toString();
    const Loaded<SaleBill> loaded = store.load(shown, slip);
    ASSERT_TRUE(loaded.ok()) << loaded.message().toStdString();
    SaleBill bill = *loaded;
    change(store, bill);
    if (::testing::Test::HasFatalFailure())
        return;
    store.calGrandTotal(bill);
    const ActionResult saved = store.save(bill);
    ASSERT_TRUE(saved.done) << saved.message().toStdString();
}

// A line of `quantity` from `batch` of `category` added to the bill.
void lineAdded(Sequence &shop, qint64 slip, const QString &category, const QString &batch,
               const QString &quantity)
{
    changeBill(shop, slip, [&](SaleBillStore &store, SaleBill &bill) {
        SaleLineEditor line = store.newLine();
        bool picked = false;
        for (const QVariantList &row : shop.read(ItemSearch::sql(true), ItemSearch::values(QString()))) {
            if (row.value(1).toString() == category && row.value(7).toString() == batch)
                picked = line.pickBatch(row);
        }
        ASSERT_TRUE(picked) << batch.toStdString();
        ASSERT_TRUE(store.takeLineTax(line).ok());
        typeQuantity(line, quantity);
        line.calculate();
        const ActionResult added = store.addLine(bill, line, shop.yes, kDay);
        ASSERT_TRUE(added.done) << added.message().toStdString();
    });
}

// The balm's line of production voucher 1 reversed, as its window reverses
// it: the voucher goes with its only line.
void productionReversed(Sequence &shop)
{
    const ActionResult reversed = Production(shop.db()).reverse({1, "OWN", "F1"});
    ASSERT_TRUE(reversed.done) << reversed.message().toStdString();
}

// The one return of the bill on `slip` taken off through its store, as the
// merge takes one off.
void returnTakenOff(Sequence &shop, qint64 slip)
{
    const QStringList returns =
        shop.column("SELECT DocumentIdentity FROM Cust_Replacement WHERE IssueSlipNo = ?", {slip});
    ASSERT_EQ(returns.size(), 1);
    Save save(shop.db(), QStringLiteral("The return could not be taken off."));
    ASSERT_TRUE(SaleReturnStore::remove(save, returns.front())) << save.error().toStdString();
    const ActionResult done = save.commit();
    ASSERT_TRUE(done.done) << done.message().toStdString();
}

// Batch B1 counted empty, as the stock correction window counts it.
void batchCountedEmpty(Sequence &shop)
{
    const ActionResult counted = StockCorrection(shop.db()).apply("P500", "B1", "0");
    ASSERT_TRUE(counted.done) << counted.message().toStdString();
}

// The bill's first line taken off.
void firstLineRemoved(Sequence &shop, qint64 slip)
{
    changeBill(shop, slip, [&](SaleBillStore &store, SaleBill &bill) {
        SaleLineEditor line = store.newLine();
        ASSERT_TRUE(store.pickLine(bill, 0, line).ok());
        ASSERT_TRUE(line.picked);
        const ActionResult removed = store.deleteLine(bill, line, shop.yes);
        ASSERT_TRUE(removed.done) << removed.message().toStdString();
    });
}

void billDeleted(Sequence &shop, qint64 slip)
{
    const ActionResult deleted =
        BillDeletion(shop.db()).deleteBill(shop.doctor, QString::number(slip));
    ASSERT_TRUE(deleted.done) << deleted.message().toStdString();
}

// The purchase's one line picked in its window and handed to `change`.
void purchaseLine(Sequence &shop, qint64 pid,
                  const std::function<void(PurchaseBillStore &, PurchaseHeader &, PurchaseLine &)>
                      &change)
{
    PurchaseBillStore store(shop.db());
    const Loaded<ReopenedPurchase> stored = store.openByPurchaseId(pid);
    ASSERT_TRUE(stored.ok() && stored->found) << pid;
    ASSERT_EQ(stored->lines.size(), 1u);
    PurchaseHeader header = stored->header;
    PurchaseLine line;
    const Loaded<bool> picked = store.pickLine(header, stored->lines.front(), line);
    ASSERT_TRUE(picked.ok() && *picked) << picked.message().toStdString();
    change(store, header, line);
}

// The purchase's line typed over to `quantity`, then the purchase saved.
void purchaseChanged(Sequence &shop, qint64 pid, double quantity)
{
    purchaseLine(shop, pid, [&](PurchaseBillStore &store, PurchaseHeader &header,
                                PurchaseLine &line) {
        line.quantity = quantity;
        line.calculate(12);
        const ActionResult updated = store.addLine(header, line);
        ASSERT_TRUE(updated.done) << updated.message().toStdString();
        PurchaseTotals boxes;
        boxes.discountPercent = boxes.discountAmount = 0;
        const ActionResult saved = store.save(header, boxes, QStringLiteral("clerk"));
        ASSERT_TRUE(saved.done) << saved.message().toStdString();
    });
}

// The purchase's one line deleted, and the purchase id with it.
void purchaseDeleted(Sequence &shop, qint64 pid)
{
    purchaseLine(shop, pid, [&](PurchaseBillStore &store, PurchaseHeader &header,
                                PurchaseLine &line) {
        const ActionResult deleted = store.deleteLine(header, line, shop.yes);
        ASSERT_TRUE(deleted.done) << deleted.message().toStdString();
    });
}

// The shop's one journal saved over with another amount, as its window
// saves it.
void journalChanged(Sequence &shop, double amount)
{
    const QStringList numbers = shop.column("SELECT ChequeNo FROM Journal");
    ASSERT_EQ(numbers.size(), 1);
    VoucherEntry entry;
    entry.number = numbers.front();
    entry.date = kDay;
    entry.firstAccount = kBank;
    entry.secondAccount = Sequence::kCash;
    entry.amount = entry.secondAmount = amount;
    entry.narration = QStringLiteral("on account");
    const ActionResult saved =
        VoucherStore(shop.db(), VoucherPolicy::journal(), QStringLiteral("RETAIL")).save(entry);
    ASSERT_TRUE(saved.done) << saved.message().toStdString();
}

// A table's row of the report: rows added, replaced, kept and equal.
QString counted(const char *table, int added, int replaced, int kept, int equal)
{
    return QString(table).leftJustified(20) + QString::number(added).rightJustified(10)
        + QString::number(replaced).rightJustified(10) + QString::number(kept).rightJustified(10)
        + QString::number(equal).rightJustified(10);
}

// The slips of the doctor's bills, in order.
QList<qint64> slipsOf(Sequence &shop)
{
    QList<qint64> slips;
    for (const QString &slip : shop.column("SELECT IssueSlipNo FROM Sales ORDER BY IssueSlipNo"))
        slips << slip.toLongLong();
    return slips;
}

struct HistoryCase
{
    const char *name;
    // After the first merge: what each counter does to what they share.
    std::function<void(Sequence &open, Sequence &copy)> apart;
    // Whether the second merge takes what the copy did (every figure the
    // sum of both less what they shared), else the open shop keeps its own
    // (every figure as it read before the merge); and what its report
    // names, a text each.
    bool taken;
    QStringList named;
};

void PrintTo(const HistoryCase &c, std::ostream *out)
{
    *out << c.name;
}

// The shop buys the tablets and the syrup and bills once; the copy, taken
// then, bills twice, takes a journal, buys tablets of batch B9 (purchase
// 3, none sold), makes 4 of the balm (production voucher 1, its batch "1")
// sends 2 of B1 back (return slip 1) and takes 1 of B1 back on slip 1;
// merged back. Both then hold bills on slips 1-3, the journal, the three
// purchases, the voucher and both returns.
void sharedBeforeTheCases(Sequence &open, Sequence &copy)
{
    addBank(open);
    buy(open, kDay, "TAB", "P500", "B1", 40);
    buy(open, kDay, "SYP", "C20", "S2", 30);
    sell(open, kDay, {{"TAB", "B1", "5"}});
    copy.copyOf(open);
    sell(copy, kDay, {{"TAB", "B1", "2"}});
    sell(copy, kDay, {{"SYP", "S2", "1"}, {"TAB", "B1", "1"}});
    ASSERT_TRUE(voucher(copy, kDay, VoucherPolicy::journal(), kBank, Sequence::kCash, 300));
    ASSERT_EQ(buy(copy, kDay, "TAB", "P500", "B9", 10), 3);
    produce(copy, kDay, 1, 4);
    returnBought(copy, kDay, "B1", 2);
    returnSold(copy, kDay, 1, "B1", 1);
    QTemporaryDir folder;
    const QString file = folder.filePath("Copy.mdb");
    ASSERT_TRUE(writeMergeFile(copy, file));
    ASSERT_TRUE(mergeByTheRules(open, file).has_value());
    ASSERT_EQ(slipsOf(open), (QList<qint64>{1, 2, 3}));
    ASSERT_EQ(slipsOf(copy), (QList<qint64>{1, 2, 3}));
}

const HistoryCase kHistoryCases[] = {
    {"ALineAddedAtTheCopyToAMergedBillArrives",
     [](Sequence &, Sequence &copy) { lineAdded(copy, 3, "TAB", "B1", "2"); }, true,
     {"brought in in place of this file's:\n  slip 3", counted("SaleItems", 0, 2, 0, 2)}},
    {"ABillSavedAgainUnchangedHereStillTakesTheCopysChange",
     [](Sequence &open, Sequence &copy) {
         changeBill(open, 3, [](SaleBillStore &, SaleBill &) {});
         lineAdded(copy, 3, "TAB", "B1", "2");
     },
     true, {"brought in in place of this file's:\n  slip 3"}},
    {"ALineRemovedAtTheCopyFromAMergedBillArrives",
     [](Sequence &, Sequence &copy) { firstLineRemoved(copy, 3); }, true,
     {"brought in in place of this file's:\n  slip 3"}},
    {"AMergedBillDeletedAtTheCopyIsRemovedHere",
     [](Sequence &, Sequence &copy) { billDeleted(copy, 2); }, true,
     {"removed here too:\n  slip 2"}},
    {"AJournalChangedAtTheCopyArrives",
     [](Sequence &, Sequence &copy) { journalChanged(copy, 450); }, true,
     {"brought in in place of this file's:\n  Journal "}},
    {"ABillChangedHereOnlyStays",
     [](Sequence &open, Sequence &) { lineAdded(open, 2, "SYP", "S2", "3"); }, true, {}},
    {"ABillChangedAtBothStaysAsHereAndIsNamed",
     [](Sequence &open, Sequence &copy) {
         lineAdded(open, 3, "SYP", "S2", "2");
         lineAdded(copy, 3, "TAB", "B1", "4");
     },
     false,
     {"Changed at both counters", "  slip 3", "at the other counter: SaleItems:",
      "here: SaleItems:", counted("SaleItems", 0, 0, 2, 2)}},
    {"ABillDeletedAtTheCopyWithAReturnHereStaysAndIsNamed",
     [](Sequence &open, Sequence &copy) {
         returnSold(open, kDay, 2, "B1", 1);
         billDeleted(copy, 2);
     },
     false, {"kept here as it stands:\n  slip 2", "removed at the other counter, but its goods"}},
    {"APurchaseChangedAtTheCopyArrivesWithItsStock",
     [](Sequence &, Sequence &copy) { purchaseChanged(copy, 3, 14); }, true,
     {"brought in in place of this file's:\n  purchase 3", counted("PurchaseItems", 0, 1, 0, 2)}},
    {"APurchaseChangedAtTheCopyAfterASaleOfItsGoodsHereStaysAndIsNamed",
     [](Sequence &open, Sequence &copy) {
         sell(open, kDay, {{"TAB", "B9", "4"}});
         purchaseChanged(copy, 3, 3);
     },
     false, {"purchase 3", "changed at the other counter, but here: "}},
    {"AMergedPurchaseDeletedAtTheCopyIsRemovedHere",
     [](Sequence &, Sequence &copy) { purchaseDeleted(copy, 3); }, true,
     {"removed here too:\n  purchase 3"}},
    // Saved again at the copy, the voucher's line makes 2 more.
    {"AProductionChangedAtTheCopyArrivesWithItsStock",
     [](Sequence &, Sequence &copy) { produce(copy, kDay, 1, 2); }, true,
     {"brought in in place of this file's:\n  production voucher 1"}},
    {"AProductionChangedAtTheCopyAfterASaleOfItsGoodsHereStaysAndIsNamed",
     [](Sequence &open, Sequence &copy) {
         sell(open, kDay, {{"OWN", "1", "3"}});
         produce(copy, kDay, 1, 2);
     },
     false, {"production voucher 1", "changed at the other counter, but here: "}},
    // A line of the syrup added at the copy to return slip 1.
    {"APurchaseReturnChangedAtTheCopyArrivesWithItsStock",
     [](Sequence &, Sequence &copy) { returnBought(copy, kDay, "S2", 1, 1); }, true,
     {"brought in in place of this file's:\n  purchase return 1"}},
    {"ASaleReturnTakenOffAtTheCopyIsTakenOffHere",
     [](Sequence &, Sequence &copy) { returnTakenOff(copy, 1); }, true,
     {"removed here too:\n  sale return 1"}},
    {"ASaleReturnTakenOffAtTheCopyAfterItsBatchWasCountedEmptyHereStaysAndIsNamed",
     [](Sequence &open, Sequence &copy) {
         batchCountedEmpty(open);
         returnTakenOff(copy, 1);
     },
     false, {"sale return 1", "removed at the other counter, but here: "}},
    {"AMergedProductionReversedAtTheCopyIsRemovedHere",
     [](Sequence &, Sequence &copy) { productionReversed(copy); }, true,
     {"removed here too:\n  production voucher 1"}},
};

class MergeHistoriesTest : public ::testing::TestWithParam<HistoryCase>
{
};

} // namespace histories

using namespace histories;

INSTANTIATE_TEST_SUITE_P(Histories, MergeHistoriesTest, ::testing::ValuesIn(kHistoryCases),
                         [](const ::testing::TestParamInfo<HistoryCase> &info) {
                             return std::string(info.param.name);
                         });

// The copy merged back once, then changed apart: merged again through the
// back-up window, each figure of every party report and stock register is
// the sum of what both read less what they shared where the copy's change
// is taken, or as it read here where this counter's stands; the report
// names each document so decided; merged again, nothing changes.
TEST_P(MergeHistoriesTest, ASecondMergeTakesWhatOnlyTheCopyChanged)
{
    Sequence open(1);
    Sequence copy(2);
    sharedBeforeTheCases(open, copy);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const ShopFigures shared = ShopFigures::of(copy);
    GetParam().apart(open, copy);
    ASSERT_FALSE(::testing::Test::HasFailure());
    for (Sequence *shop : {&open, &copy}) {
        expectBooksBalance(shop->db());
        EXPECT_EQ(registerFaults(*shop), QStringList());
    }
    QString report;
    if (GetParam().taken) {
        report = expectMergeAddsUp(open, copy, shared, mergeAndReadTheReports);
    } else {
        const ShopFigures before = ShopFigures::of(open);
        QTemporaryDir folder;
        const QString file = folder.filePath("Copy.mdb");
        ASSERT_TRUE(writeMergeFile(copy, file));
        const std::optional<QString> merged = mergeAndReadTheReports(open, file);
        ASSERT_TRUE(merged.has_value());
        report = *merged;
        EXPECT_EQ(ShopFigures::of(open).lines(), before.lines()) << report.toStdString();
        EXPECT_EQ(registerFaults(open), QStringList());
        expectBooksBalance(open.db());
        const std::optional<QString> again = mergeByTheRules(open, file);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(ShopFigures::of(open).lines(), before.lines());
        // Named once: the second merge of the same file names it no more.
        EXPECT_FALSE(again->contains("Changed at both")) << again->toStdString();
    }
    for (const QString &named : GetParam().named)
        EXPECT_TRUE(report.contains(named)) << named.toStdString() << "\n" << report.toStdString();
}

// A removal refused stays refused: the copy deletes purchase 3 and buys
// batch B9 again on a purchase of its own, while 8 of B9 are sold here. The first
// merge keeps purchase 3 (without it B9 would fall below zero) and brings
// the copy's in (purchase 4 here); merged again, the same file finds B9 full enough, but the
// removal was decided already: nothing changes.
TEST(MergedHistories, ARemovalRefusedOnceIsNotTakenByTheSameFileMergedAgain)
{
    Sequence open(1);
    Sequence copy(2);
    sharedBeforeTheCases(open, copy);
    ASSERT_FALSE(::testing::Test::HasFailure());
    sell(open, kDay, {{"TAB", "B9", "8"}});
    purchaseDeleted(copy, 3);
    ASSERT_GT(buy(copy, kDay, "TAB", "P500", "B9", 10), 0);
    ASSERT_FALSE(::testing::Test::HasFailure());
    QTemporaryDir folder;
    const QString file = folder.filePath("Copy.mdb");
    ASSERT_TRUE(writeMergeFile(copy, file));
    const std::optional<QString> merged = mergeByTheRules(open, file);
    ASSERT_TRUE(merged.has_value());
    EXPECT_TRUE(merged->contains("purchase 3, ")) << merged->toStdString();
    EXPECT_TRUE(merged->contains("removed at the other counter, but here: ")) << merged->toStdString();
    EXPECT_EQ(open.column("SELECT PID FROM PurchaseMaster ORDER BY PID"),
              (QStringList{"1", "2", "3", "4"}));
    const ShopFigures once = ShopFigures::of(open);
    const std::optional<QString> again = mergeByTheRules(open, file);
    ASSERT_TRUE(again.has_value());
    EXPECT_FALSE(again->contains("removed here too")) << again->toStdString();
    EXPECT_EQ(open.column("SELECT PID FROM PurchaseMaster ORDER BY PID"),
              (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(ShopFigures::of(open).lines(), once.lines());
    EXPECT_EQ(registerFaults(open), QStringList());
    expectBooksBalance(open.db());
}

// The revisions a second merge brings: the copy's bill, changed there, stands
// here at the copy's revision, its earlier ones recorded, so a merge of the
// shop back into the copy finds the two alike.
TEST(MergedHistories, AChangeBroughtInLeavesBothFilesAtOneRevision)
{
    Sequence open(1);
    Sequence copy(2);
    sharedBeforeTheCases(open, copy);
    ASSERT_FALSE(::testing::Test::HasFailure());
    lineAdded(copy, 3, "TAB", "B1", "2");
    ASSERT_FALSE(::testing::Test::HasFailure());
    QTemporaryDir folder;
    const QString file = folder.filePath("Copy.mdb");
    ASSERT_TRUE(writeMergeFile(copy, file));
    const std::optional<QString> merged = mergeByTheRules(open, file);
    ASSERT_TRUE(merged.has_value());
    const QString revision = "SELECT DocumentIdentity || ' ' || DocumentRevision FROM IssueSlips"
                             " WHERE IssueSlipNo = 3";
    EXPECT_EQ(open.column(revision), copy.column(revision)) << merged->toStdString();
    const QString earlier = "SELECT count(*) FROM DocumentRevisions r JOIN IssueSlips s"
                            " ON s.DocumentIdentity = r.DocumentIdentity WHERE s.IssueSlipNo = 3";
    EXPECT_EQ(open.column(earlier), copy.column(earlier));
    const QString lines = "SELECT ItemCode || ' ' || Quantity FROM SaleItems WHERE IssueSlipNo = 3"
                          " ORDER BY ItemCode";
    EXPECT_EQ(open.column(lines), copy.column(lines));
    EXPECT_EQ(open.column(lines), (QStringList{"C20 1.0", "P500 3.0"}));

    const QString back = folder.filePath("Shop.mdb");
    ASSERT_TRUE(writeMergeFile(open, back));
    const ShopFigures before = ShopFigures::of(copy);
    const std::optional<QString> returned = mergeByTheRules(copy, back);
    ASSERT_TRUE(returned.has_value());
    EXPECT_FALSE(returned->contains("in place of")) << returned->toStdString();
    EXPECT_EQ(ShopFigures::of(copy).lines(), before.lines());
}

// An account moved to another group here: the copy's journal of it, made
// under the old group, comes in under the group the account has here, so
// every posting of it reads one group.
TEST(MergedHistories, AnAccountMovedHereTakesTheCopysPostingsOfItIntoItsGroup)
{
    Sequence open(1);
    Sequence copy(2);
    LedgerAccount rent;
    rent.name = QStringLiteral("Rent");
    rent.group = QStringLiteral("Expenses (Indirect/Admn.)");
    rent.city = QStringLiteral("Pune");
    rent.address = QStringLiteral("Main Road");
    LedgerAccounts accounts(open.db());
    ASSERT_TRUE(accounts.add(rent).done);
    ASSERT_TRUE(voucher(open, kDay, VoucherPolicy::journal(), "Rent", Sequence::kCash, 500));
    copy.copyOf(open);
    rent.group = QStringLiteral("Expenses (Direct/Mfg.)");
    ASSERT_TRUE(accounts.change(QStringLiteral("Rent"), rent).done);
    ASSERT_TRUE(voucher(copy, kDay.addDays(1), VoucherPolicy::journal(), "Rent", Sequence::kCash,
                        300));
    QTemporaryDir folder;
    const QString file = folder.filePath("Copy.mdb");
    ASSERT_TRUE(writeMergeFile(copy, file));
    ASSERT_TRUE(mergeByTheRules(open, file).has_value());
    EXPECT_EQ(open.column("SELECT AccType || ' ' || Debit FROM AccountLedger WHERE AccName = 'Rent'"
                          " ORDER BY Debit"),
              (QStringList{"Expenses (Direct/Mfg.) 300.0", "Expenses (Direct/Mfg.) 500.0"}));
    expectBooksBalance(open.db());
}
