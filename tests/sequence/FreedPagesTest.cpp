#include "MergeThroughWindow.h"

#include "core/BackupCopy.h"
#include "core/Startup.h"
#include "maintenance/FrmBackUp.h"
#include "maintenance/PeriodReset.h"
#include "shell/ExitBackup.h"
#include "support/BooksCheck.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"
#include "support/WindowProbe.h"
#include "trade/ItemSearch.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTreeView>

// A change that frees much of a shop's file in one transaction, as a reset
// of a large shop does, leaves pages the file never wrote: free pages, read
// as zeros, which no code of the cipher matches. The file is sound, so every
// back-up, the merge's safety copy and every save after it go on.

namespace {

// The pages of the file whose bytes are all zero.
qint64 zeroPages(const QString &path, int pageSize)
{
    const QByteArray bytes = fileBytes(path);
    const QByteArray zero(pageSize, '\0');
    qint64 count = 0;
    for (qint64 at = 0; at + pageSize <= bytes.size(); at += pageSize)
        count += bytes.mid(at, pageSize) == zero ? 1 : 0;
    return count;
}

// What a change that writes and frees much in one transaction leaves, as a
// reset of a large shop does: SQLite frees the pages it took in the change
// without writing them, and the file grows over them.
void freeMuchInOneChange(Sequence &shop)
{
    Transaction change(shop.db());
    Database &db = shop.db();
    ASSERT_TRUE(db.exec("CREATE TABLE Scratch (Id INTEGER PRIMARY KEY, Body BLOB)"));
    ASSERT_TRUE(db.exec("INSERT INTO Scratch (Body) WITH RECURSIVE n(i) AS (SELECT 1 UNION"
                        " ALL SELECT i + 1 FROM n WHERE i < 3000) SELECT randomblob(1500) FROM n"));
    ASSERT_TRUE(db.exec("DELETE FROM Scratch"));
    ASSERT_TRUE(change.commit());
}

// The back-up window's Backup into `folder`, as the shopkeeper takes it:
// what it said.
QStringList backUpThroughTheWindow(Sequence &shop, const QString &folder)
{
    ScriptedMessages messages;
    QPointer<FrmBackUp> window = new FrmBackUp(shop.state());
    EXPECT_TRUE(activate(window));
    auto *tree = child<QTreeView>(window, "Dir1");
    auto *sorted = qobject_cast<QSortFilterProxyModel *>(tree->model());
    auto *files = qobject_cast<QFileSystemModel *>(sorted->sourceModel());
    tree->setCurrentIndex(sorted->mapFromSource(files->index(folder)));
    click(window, "CmdOK");
    settle();
    delete window;
    return messages.shown();
}

void expectACopyOfTheFile(Sequence &shop, const QString &copy)
{
    EXPECT_EQ(fileBytes(copy), fileBytes(shop.path()));
    QString error;
    const std::unique_ptr<Database> opened = Database::open(copy, kDatabasePassword, &error);
    ASSERT_NE(opened, nullptr) << error.toStdString();
    EXPECT_EQ(opened->scalar("SELECT count(*) FROM ItemInfo").toLongLong(),
              shop.db().scalar("SELECT count(*) FROM ItemInfo").toLongLong());
}

// A year of a shop: each day a purchase into a batch of each item and a
// bill selling from it.
void tradeDaily(Sequence &shop, int days)
{
    for (int i = 0; i < days; ++i) {
        for (const Sequence::Item &item : Sequence::items()) {
            const QString batch = item.category + QString::number(i % 12);
            buy(shop, shop.day, item.category, item.code, batch, 20, QDate(2029, 12, 1));
            sell(shop, shop.day, {{item.category, batch, QStringLiteral("3")}});
        }
        shop.day = shop.day.addDays(2);
    }
}

} // namespace

// A shop's year closed by the period reset with every option, its file
// holding free pages it never wrote. Before, the back-up named them as
// damage, and from then on every save was refused.
TEST(FreedPages, APeriodResetWithEveryOptionLeavesTheBackUpsTheMergeAndTheBillsGoingOn)
{
    Sequence shop(97);
    tradeDaily(shop, 10);
    Sequence other(98, QStringLiteral(" B"));
    tradeDaily(other, 5);
    const QString folder = QFileInfo(shop.path()).absolutePath();
    const QString otherFile = folder + QStringLiteral("/Other.mdb");
    ASSERT_TRUE(writeMergeFile(other, otherFile));

    freeMuchInOneChange(shop);
    const int pageSize = shop.db().scalar("PRAGMA page_size").toInt();
    ASSERT_GT(zeroPages(shop.path(), pageSize), 0);
    const ActionResult reset =
        PeriodReset::run(shop.db(), PeriodResetOptions::everyOption(), {true, true});
    ASSERT_TRUE(reset.done) << reset.message().toStdString();
    // What the case is about: free pages the file never wrote.
    ASSERT_GT(zeroPages(shop.path(), pageSize), 0);

    // The back-up window.
    const QString target = folder + QStringLiteral("/Target");
    ASSERT_TRUE(QDir().mkpath(target));
    EXPECT_EQ(backUpThroughTheWindow(shop, target),
              QStringList{QStringLiteral("Backup successfully taken")});
    expectACopyOfTheFile(shop, target + QStringLiteral("/DatabaseBackUp.mdb"));
    EXPECT_FALSE(shop.db().damaged());

    // The exit back-up.
    shop.state().AppFolder = folder;
    const Loaded<QString> exit =
        ExitBackup::write(shop.state(), QDateTime(QDate(2027, 4, 1), QTime(20, 0)));
    ASSERT_TRUE(exit.ok()) << exit.message().toStdString();
    expectACopyOfTheFile(shop, *exit);

    // The merge, which takes its safety copy first.
    const std::optional<QString> merged = mergeThroughTheWindow(shop, otherFile);
    EXPECT_TRUE(merged.has_value());

    // A bill.
    const std::vector<QVariantList> offered =
        shop.read(ItemSearch::sql(true), ItemSearch::values(QString()));
    ASSERT_FALSE(offered.empty());
    const qint64 bills = shop.db().scalar("SELECT count(*) FROM Sales").toLongLong();
    sell(shop, QDate(2027, 4, 2),
         {{offered.front().value(1).toString(), offered.front().value(7).toString(), "1"}});
    EXPECT_EQ(shop.db().scalar("SELECT count(*) FROM Sales").toLongLong(), bills + 1);
    EXPECT_EQ(booksFaults(shop.db()), QStringList());
    EXPECT_FALSE(shop.db().damaged());
}
