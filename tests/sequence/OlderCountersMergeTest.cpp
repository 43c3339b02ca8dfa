#include "MergeThroughWindow.h"
#include "StockFigures.h"

#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "core/Startup.h"
#include "support/BooksCheck.h"
#include "support/PartyReports.h"
#include "vouchers/VoucherPolicy.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Counters that ran the previous version of the program, whose file kept
// its own identity but none of its documents' (nor their revisions, nor a
// record of what it removed): the first counter's file is opened by this
// version, which brings it up to date, and the second counter's file is
// merged into it through Merge Data.

namespace olderfiles {

const QDate kDay{2026, 4, 10};

// The file as the previous version wrote it: the tables of the documents'
// identities and of the opening rows' and corrections' without the
// identity and the revision, and none of the records of removed documents,
// of carries or of revisions.
void writtenByThePreviousVersion(Database &file)
{
    const auto run = [&file](const QString &sql) {
        EXPECT_TRUE(file.exec(sql)) << sql.toStdString() << ": " << file.lastError().toStdString();
    };
    const QStringList dropped{Schema::documentIdentity(), Schema::documentRevision()};
    for (const QString &name : DocumentKinds::identityTables() + DocumentKinds::rowIdentityTables()) {
        Schema::Table older = *Schema::findTable(name);
        std::erase_if(older.columns, [&dropped](const Schema::Column &column) {
            return dropped.contains(QLatin1String(column.name));
        });
        QStringList kept;
        for (const QString &column : older.columnNames())
            kept << Schema::quoteName(column);
        const QString table = Schema::quoteName(name);
        run(QStringLiteral("ALTER TABLE %1 RENAME TO OlderRows").arg(table));
        run(Schema::createStatement(older));
        run(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM OlderRows ORDER BY rowid")
                .arg(table, kept.join(", ")));
        run(QStringLiteral("DROP TABLE OlderRows"));
    }
    for (const QString &table : {DocumentKinds::removedTable(), DocumentKinds::carriesTable(),
                                 DocumentKinds::revisionsTable()})
        run(QStringLiteral("DROP TABLE %1").arg(table));
}

// The shop's file opened by this version: brought up to date as it opens.
void openedByThisVersion(Sequence &shop)
{
    shop.state().DbConnection.reset();
    QString error;
    shop.state().DbConnection = Database::open(shop.path(), kDatabasePassword, &error);
    ASSERT_TRUE(shop.state().DbConnection) << error.toStdString();
    const QStringList slips = shop.column("SELECT DocumentIdentity FROM IssueSlips");
    for (const QString &identity : slips)
        EXPECT_TRUE(DocumentKinds::identityDerived(identity)) << identity.toStdString();
}

// The second counter's file as the merge reads it: written by the previous
// version, or (`upgraded`) that file opened by this version too.
bool olderMergeFile(Sequence &copy, const QString &path, bool upgraded)
{
    if (!writeMergeFile(copy, path))
        return false;
    QString error;
    {
        const std::unique_ptr<Database> file = Database::open(path, kMergePassword, &error);
        EXPECT_TRUE(file) << error.toStdString();
        if (!file)
            return false;
        writtenByThePreviousVersion(*file);
    }
    if (upgraded) {
        const std::unique_ptr<Database> file = Database::open(path, kMergePassword, &error);
        EXPECT_TRUE(file) << error.toStdString();
        return file != nullptr;
    }
    return true;
}

// The shop's opening rows of a batch: each one's quantity.
QStringList openingRows(Sequence &shop, const char *batch)
{
    return shop.column("SELECT printf('%g', Quantity) FROM OpeningStock WHERE BatchNo = ?",
                       {batch});
}

// What each counter makes after the files parted: a bill on slip 2, a
// purchase 2 into a batch of its own and a payment on voucher 100001.
void slipPurchaseAndVoucher(Sequence &shop, const char *batch, const char *sold, double paid)
{
    buy(shop, kDay.addDays(1), "SYP", "C20", batch, 20);
    sell(shop, kDay.addDays(1), {{"SYP", batch, sold}});
    ASSERT_TRUE(voucher(shop, kDay.addDays(1), VoucherPolicy::payment(), shop.supplier,
                        Sequence::kCash, paid));
}

struct Figures
{
    ShopFigures here;   // the first counter's, up to date, before the merge
    ShopFigures there;  // the second counter's
    ShopFigures shared; // what both held when they parted
};

struct OlderCase
{
    const char *name;
    // Before the files part, at the first counter.
    std::function<void(Sequence &open)> before;
    // Both counters on the previous version, apart.
    std::function<void(Sequence &open, Sequence &copy)> apart;
    // At the first counter once its file is up to date.
    std::function<void(Sequence &open)> upToDate;
    // The second counter's file opened by this version before the merge.
    bool copyUpgraded;
    // What the merged shop shows, given the merge's report.
    std::function<void(Sequence &open, const QString &report, const Figures &figures)> merged;
};

void PrintTo(const OlderCase &c, std::ostream *out)
{
    *out << c.name;
}

// The shop buys the tablets and bills once, pays its supplier once, and
// types an opening batch of the syrup in.
void sharedTrade(Sequence &open)
{
    buy(open, kDay, "TAB", "P500", "B1", 40);
    sell(open, kDay, {{"TAB", "B1", "5"}});
    ASSERT_TRUE(voucher(open, kDay, VoucherPolicy::payment(), open.supplier, Sequence::kCash, 50));
    openingBatch(open, "SYP", "C20", "OP2", 50);
}

// Each counter's own slip 2, purchase 2 and voucher 100001 all stand, and
// every figure is the sum of both counters' less what they shared.
void bothCountersKept(Sequence &open, const QString &report, const Figures &figures)
{
    EXPECT_EQ(ShopFigures::of(open).lines(),
              figures.here.plus(figures.there).plus(figures.shared, -1).lines());
    EXPECT_EQ(open.column("SELECT count(*) FROM IssueSlips"), QStringList{"3"});
    EXPECT_EQ(open.column("SELECT count(*) FROM PurchaseMaster"), QStringList{"3"});
    EXPECT_EQ(open.column("SELECT count(*) FROM Payment"), QStringList{"3"});
    EXPECT_EQ(open.column("SELECT BatchNo || ' ' || printf('%g', Quantity) FROM LocationItem"
                          " WHERE BatchNo IN ('S2', 'S3') ORDER BY BatchNo"),
              (QStringList{"S2 18", "S3 17"}));
    EXPECT_TRUE(report.contains("slip 2 -> 3")) << report.toStdString();
}

const OlderCase kOlderCases[] = {
    {"TwoCountersEachMakeSlipPurchaseAndVoucher", sharedTrade,
     [](Sequence &open, Sequence &copy) {
         slipPurchaseAndVoucher(open, "S2", "2", 60);
         slipPurchaseAndVoucher(copy, "S3", "3", 70);
     },
     {}, false, bothCountersKept},
    {"TwoCountersWhoseSecondFileIsUpToDateToo", sharedTrade,
     [](Sequence &open, Sequence &copy) {
         slipPurchaseAndVoucher(open, "S2", "2", 60);
         slipPurchaseAndVoucher(copy, "S3", "3", 70);
     },
     {}, true, bothCountersKept},
    // A return of the shared bill, held by both files when they parted,
    // stays one return: each file's upgrade named it alike, and what it
    // says is the same.
    {"AReturnBothFilesHeldWhenTheyParted",
     [](Sequence &open) {
         sharedTrade(open);
         returnSold(open, kDay, 1, "B1", 2);
     },
     [](Sequence &open, Sequence &copy) {
         slipPurchaseAndVoucher(open, "S2", "2", 60);
         slipPurchaseAndVoucher(copy, "S3", "3", 70);
     },
     {}, true,
     [](Sequence &open, const QString &report, const Figures &figures) {
         bothCountersKept(open, report, figures);
         EXPECT_EQ(open.column("SELECT count(*) || ' ' || printf('%g', sum(Quantity))"
                               " FROM Cust_Replacement"),
                   QStringList{"1 2"})
             << report.toStdString();
     }},
    // A year end here carries the 2 sold of the opening batch into its row
    // (50 -> 48): the second counter's row of the batch, as it stood, is
    // that row, not new stock.
    {"AnOpeningRowAfterAYearEndHere", sharedTrade,
     [](Sequence &open, Sequence &) { sell(open, kDay.addDays(1), {{"SYP", "OP2", "2"}}); }, resetForANewPeriod,
     false,
     [](Sequence &open, const QString &report, const Figures &figures) {
         EXPECT_EQ(openingRows(open, "OP2"), QStringList{"48"}) << report.toStdString();
         EXPECT_EQ(open.column("SELECT printf('%g', Quantity) FROM LocationItem"
                               " WHERE BatchNo = 'OP2'"),
                   QStringList{"48"});
         EXPECT_EQ(ShopFigures::of(open).lines(), figures.here.lines());
     }},
    // After a year end here, the bill the second counter made on the slip
    // of the one this counter made and reset away was never here: it is
    // not called removed here, but named as one this file cannot tell.
    {"ABillOfTheSecondCounterAfterAYearEndHere", sharedTrade,
     [](Sequence &open, Sequence &copy) {
         sell(open, kDay.addDays(1), {{"SYP", "OP2", "2"}});
         sell(copy, kDay.addDays(1), {{"TAB", "B1", "4"}});
     },
     resetForANewPeriod, false,
     [](Sequence &open, const QString &report, const Figures &figures) {
         EXPECT_FALSE(report.contains("Removed here by a reset or a deletion")) << report.toStdString();
         EXPECT_TRUE(report.contains("Not brought in, as this file removed a document named alike"))
             << report.toStdString();
         EXPECT_TRUE(report.contains("enter it again: slip 1, slip 2")) << report.toStdString();
         EXPECT_EQ(openingRows(open, "OP2"), QStringList{"48"});
         EXPECT_EQ(ShopFigures::of(open).lines(), figures.here.lines());
     }},
};

class OlderCountersMergeTest : public ::testing::TestWithParam<OlderCase>
{
};

} // namespace olderfiles

using namespace olderfiles;

INSTANTIATE_TEST_SUITE_P(OlderCounters, OlderCountersMergeTest, ::testing::ValuesIn(kOlderCases),
                         [](const ::testing::TestParamInfo<OlderCase> &info) {
                             return std::string(info.param.name);
                         });

// Two counters of the previous version part; the first counter's file is
// brought up to date, the second's merged into it through Merge Data: what
// each made after they parted stands, the figures as the case says, every
// party report and stock register adds up and the books hold; merged again,
// nothing changes.
TEST_P(OlderCountersMergeTest, TheSecondCountersFileMergesIntoTheFirstBroughtUpToDate)
{
    const OlderCase &c = GetParam();
    Sequence open(1);
    Sequence copy(2);
    c.before(open);
    copy.copyOf(open);
    Figures figures;
    figures.shared = ShopFigures::of(copy);
    c.apart(open, copy);
    ASSERT_FALSE(::testing::Test::HasFailure());
    figures.there = ShopFigures::of(copy);
    QTemporaryDir folder;
    const QString file = folder.filePath("Counter2.mdb");
    ASSERT_TRUE(olderMergeFile(copy, file, c.copyUpgraded));
    writtenByThePreviousVersion(open.db());
    openedByThisVersion(open);
    if (c.upToDate)
        c.upToDate(open);
    ASSERT_FALSE(::testing::Test::HasFailure());
    figures.here = ShopFigures::of(open);

    const std::optional<QString> report = mergeAndReadTheReports(open, file);
    ASSERT_TRUE(report.has_value());
    c.merged(open, *report, figures);
    EXPECT_EQ(postingFaults(open), QStringList());
    EXPECT_EQ(partyReportFaults(open.db(), partiesOf(open.db())), QStringList());
    EXPECT_EQ(registerFaults(open), QStringList());
    expectBooksBalance(open.db());

    const ShopFigures once = ShopFigures::of(open);
    const std::optional<QString> again = mergeByTheRules(open, file);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(addedIn(*again), 0) << again->toStdString();
    EXPECT_EQ(ShopFigures::of(open).lines(), once.lines());
    expectBooksBalance(open.db());
}

// A year end made by the previous version keeps no record of what it
// removed; its copy taken before it brings last year's bill and purchase
// back (its payment the year end kept stays one). This file's record, begun when it was brought up to date, cannot
// tell them: the report names each.
TEST(OlderCountersMerge, APreviousVersionsYearEndThenItsCopyFromBeforeNamesWhatItBrings)
{
    Sequence open(1);
    Sequence copy(2);
    sharedTrade(open);
    ASSERT_FALSE(::testing::Test::HasFailure());
    copy.copyOf(open);
    resetForANewPeriod(open);
    QTemporaryDir folder;
    const QString file = folder.filePath("BeforeTheYearEnd.mdb");
    ASSERT_TRUE(olderMergeFile(copy, file, false));
    writtenByThePreviousVersion(open.db());
    openedByThisVersion(open);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_EQ(open.column("SELECT count(*) FROM IssueSlips"), QStringList{"0"});

    const std::optional<QString> report = mergeAndReadTheReports(open, file);
    ASSERT_TRUE(report.has_value());
    EXPECT_TRUE(report->contains("Brought in, though this file may have removed them before it"
                                 " was brought up to date"))
        << report->toStdString();
    for (const char *named : {"slip 1", "purchase 1"})
        EXPECT_TRUE(report->contains(named)) << named << "\n" << report->toStdString();
    EXPECT_EQ(registerFaults(open), QStringList());
    EXPECT_EQ(postingFaults(open), QStringList());
    expectBooksBalance(open.db());
}
