#include "ShopFigures.h"

#include "core/BackupCopy.h"
#include "core/Numbers.h"
#include "core/Startup.h"
#include "maintenance/merge/DatabaseMerge.h"
#include "maintenance/PeriodReset.h"
#include "maintenance/Rebuilds.h"
#include "maintenance/SelectiveReset.h"
#include "sales/BillPolicy.h"
#include "sales/SaleBillStore.h"
#include "support/DatabaseInternals.h"
#include "support/TestDatabase.h"
#include "support/TypedLine.h"
#include "trade/ItemSearch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <functional>

// A generated shop whose file has a page damaged, as a failing disk leaves
// it. Once a read has met the damage nothing more is written to the file
// in that session, whatever is asked of it, and each refusal names the last
// back-up; damage the open meets is named as damage at the open.

namespace {

Steps tradeSteps()
{
    Steps steps;
    addTradeSteps(steps);
    addStockSteps(steps);
    return steps;
}

void runSteps(Sequence &shop, int count)
{
    const Steps steps = tradeSteps();
    for (int i = 0; i < count; ++i) {
        drawStep(shop, steps).run(shop);
        shop.day = shop.day.addDays(2);
    }
}

// The last good copy, in the folder Backup beside the shop's file.
QString takeBackUp(Sequence &shop)
{
    const QString folder = QFileInfo(shop.path()).absolutePath() + QStringLiteral("/Backup");
    EXPECT_TRUE(QDir().mkpath(folder));
    const QString copy =
        folder + QLatin1Char('/') + BackupCopy::datedName(QDateTime(QDate(2026, 12, 1), QTime(18, 0)));
    const Done taken = shop.db().backupTo(copy);
    EXPECT_TRUE(taken.ok()) << taken.message().toStdString();
    return QDir::toNativeSeparators(copy);
}

// A retail bill of one line from the first batch in stock.
ActionResult billOneLine(Sequence &s)
{
    SaleBillStore store(s.db(), BillPolicy::retail());
    SaleBill bill;
    bill.billType = SaleBill::Retail;
    const ActionResult numbered = store.newInvoice(bill, QStringLiteral("CLERK"));
    if (!numbered.done)
        return numbered;
    bill.doctor = s.doctor;
    bill.billDate = s.day;
    const std::vector<QVariantList> batches =
        s.read(ItemSearch::sql(false), ItemSearch::values(QString()));
    EXPECT_FALSE(batches.empty());
    if (batches.empty())
        return ActionResult::refused(QStringLiteral("no stock"));
    SaleLineEditor line = store.newLine();
    EXPECT_TRUE(line.pickBatch(batches.front()));
    EXPECT_TRUE(store.takeLineTax(line).ok());
    if (!(line.rate.value_or(0) > 0))
        line.rate = Numbers::roundHalfEven(batches.front().value(6).toDouble() * 0.8, 2);
    typeQuantity(line, QStringLiteral("1"));
    line.calculate();
    const ActionResult added = store.addLine(bill, line, s.yes, s.day);
    if (!added.done)
        return added;
    store.calGrandTotal(bill);
    return store.save(bill);
}

QString messageOf(const ActionResult &result)
{
    return result.done ? QString() : result.message();
}

} // namespace

// A page of the shop's notes, with the shop's trade after it in the file and
// read by none of the work that follows, is flipped; a read meets it. Before, the read said
// "Nothing more was written to it" and the next bill was saved.
TEST(DamagedShop, AfterTheFirstDamagedReadNothingIsWrittenAndEachRefusalNamesTheCopy)
{
    const struct
    {
        const char *what;
        // What is asked of the shop: the message it refuses with, or "" when
        // it was done.
        std::function<QString(Sequence &, Database &other)> ask;
    } cases[] = {
        {"a bill", [](Sequence &s, Database &) { return messageOf(billOneLine(s)); }},
        {"a back-up",
         [](Sequence &s, Database &) {
             const Done taken = s.db().backupTo(QFileInfo(s.path()).absolutePath()
                                                + QStringLiteral("/Backup/again.mdb"));
             return taken.ok() ? QString() : taken.message();
         }},
        {"a reset of the receipts",
         [](Sequence &s, Database &) {
             ResetOptions options;
             options.receipts = true;
             return messageOf(SelectiveReset::run(s.db(), options));
         }},
        {"the estimates reset for a new period",
         [](Sequence &s, Database &) {
             PeriodResetOptions options;
             options.partyOpeningBalance = options.estimates = true;
             return messageOf(PeriodReset::run(s.db(), options, {true, true}));
         }},
        {"a merge",
         [](Sequence &s, Database &other) {
             const Loaded<MergeReport> merged = DatabaseMerge::run(s.db(), other, {});
             return merged.ok() ? QString() : merged.message();
         }},
        {"the stock refreshed",
         [](Sequence &s, Database &) { return messageOf(Rebuilds::refreshStock(s.db())); }},
    };
    // The notes first, so that the shop's trade fills the pages after
    // theirs.
    Sequence generated(91);
    generated.exec("CREATE TABLE ShopNotes (Id INTEGER PRIMARY KEY, Note TEXT)");
    generated.exec("INSERT INTO ShopNotes (Note) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL"
                   " SELECT i + 1 FROM n WHERE i < 400)"
                   " SELECT printf('note %04d: the counter''s day book, kept by hand', i) FROM n");
    runSteps(generated, 60);
    Sequence otherShop(92, QStringLiteral(" B"));
    runSteps(otherShop, 10);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Sequence shop(91);
        shop.copyOf(generated);
        const QString mergeFile = QFileInfo(shop.path()).absolutePath() + QStringLiteral("/Other.mdb");
        const std::unique_ptr<Database> other = mergeFileOf(otherShop, mergeFile);
        ASSERT_NE(other, nullptr);
        const QString copy = takeBackUp(shop);
        const QStringList copies = QDir(QFileInfo(copy).absolutePath()).entryList(QDir::Files);

        const qint64 notes =
            shop.db().scalar("SELECT rootpage FROM sqlite_master WHERE name = 'ShopNotes'").toLongLong();
        const int pageSize = shop.db().scalar("PRAGMA page_size").toInt();
        ASSERT_LT(notes + 2, shop.db().scalar("PRAGMA page_count").toLongLong());
        flipByteInPage(shop.path(), notes + 2, pageSize);
        sqlite3_db_release_memory(DatabaseInternals::handle(shop.db()));
        const QByteArray damaged = fileBytes(shop.path());

        const Scalar first = shop.db().scalar("SELECT count(*) FROM ShopNotes WHERE Note LIKE '%9%'");
        ASSERT_FALSE(first.ok());
        EXPECT_TRUE(first.error().contains("is damaged")) << first.error().toStdString();
        EXPECT_TRUE(shop.db().damaged());

        const QString refused = c.ask(shop, *other);
        EXPECT_TRUE(refused.contains("is damaged")) << refused.toStdString();
        EXPECT_TRUE(refused.contains(copy)) << refused.toStdString();
        EXPECT_EQ(fileBytes(shop.path()), damaged);
        EXPECT_EQ(QDir(QFileInfo(copy).absolutePath()).entryList(QDir::Files), copies);
        // What can still be read is read.
        const Scalar sales = shop.db().scalar("SELECT count(*) FROM Sales");
        EXPECT_TRUE(sales.ok()) << sales.error().toStdString();
        EXPECT_GT(sales.toLongLong(), 0);
    }
}

// The open reads the first page and the schema, and an older file's open
// reads the tables it brings up to date: damage met there is named as
// damage with the last back-up, and the file is left as it was. Before, a
// flipped root page of the bills read by the open was "could not be brought
// up to date ...: SQL logic error", and a flipped first page "the password
// is wrong".
TEST(DamagedShop, DamageTheOpenMeetsIsNamedWithTheLastBackUp)
{
    enum class Met { AtTheOpen, AtTheOpenOrFirstRead };
    const struct
    {
        const char *what;
        // The page flipped, and where in it: -1 its middle.
        const char *page;
        qint64 at;
        // Run on the file before: what the open then brings up to date.
        const char *older;
        Met met;
        const char *told;
    } cases[] = {
        {"the root page of the bills", "SELECT rootpage FROM sqlite_master WHERE name = 'Sales'",
         -1, nullptr, Met::AtTheOpenOrFirstRead, "is damaged"},
        {"the root page of the bills, which the open reads to keep the months' sales",
         "SELECT rootpage FROM sqlite_master WHERE name = 'Sales'", -1,
         "DROP TRIGGER trSaleMonthsInsert; DROP TRIGGER trSaleMonthsDelete;"
         " DROP TRIGGER trSaleMonthsUpdate; DROP TABLE SaleMonths",
         Met::AtTheOpen, "is damaged"},
        {"the root page of the bills, whose months' sales the open finds empty",
         "SELECT rootpage FROM sqlite_master WHERE name = 'Sales'", -1, "DELETE FROM SaleMonths",
         Met::AtTheOpenOrFirstRead, "is damaged"},
        {"the first page past its header", "SELECT 1", -1, nullptr, Met::AtTheOpen,
         "is damaged"},
        {"the first page's salt", "SELECT 1", 5, nullptr, Met::AtTheOpen,
         "not one of its pages reads"},
    };
    Sequence generated(93);
    runSteps(generated, 30);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Sequence shop(93);
        shop.copyOf(generated);
        const QString copy = takeBackUp(shop);
        if (c.older) {
            for (const QString &statement : QString::fromLatin1(c.older).split(QLatin1Char(';')))
                shop.exec(statement);
        }
        const qint64 page = shop.db().scalar(c.page).toLongLong();
        const int pageSize = shop.db().scalar("PRAGMA page_size").toInt();
        ASSERT_GT(page, 0);
        const QString path = shop.path();
        shop.state().DbConnection.reset();

        if (c.at < 0) {
            flipByteInPage(path, page, pageSize);
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.seek(c.at);
            const char byte = file.peek(1).at(0);
            file.write(QByteArray(1, char(byte ^ 0x5a)));
        }
        const QByteArray damaged = fileBytes(path);
        QString error;
        const std::unique_ptr<Database> opened = Database::open(path, kDatabasePassword, &error);
        if (c.met == Met::AtTheOpen) {
            EXPECT_EQ(opened, nullptr);
        } else if (opened) {
            // An open that reads nothing of the bills meets their damage at
            // the first read of them, and writes nothing more from there.
            const Scalar bills = opened->scalar("SELECT total(NetAmount + BillAmount) FROM Sales");
            EXPECT_FALSE(bills.ok());
            error = bills.error();
            EXPECT_TRUE(opened->damaged());
        }
        EXPECT_TRUE(error.contains(c.told)) << error.toStdString();
        EXPECT_TRUE(error.contains(copy)) << error.toStdString();
        EXPECT_FALSE(error.contains("password")) << error.toStdString();
        EXPECT_EQ(fileBytes(path), damaged);
    }
}
