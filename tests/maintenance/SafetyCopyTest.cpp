/*
 * Checks that a safety copy lands in the Backup folder under a name made from its date and time,
 * and that a database is refused for merging while it is open as the shop's own or has an
 * unfinished save beside it. The copy tests pass a fixed time to SafetyCopy::write, so the names
 * can be foretold, and then look at the folder or reopen the copies. The merge test forks a second
 * process that holds a save open, and moves it from running to killed between two openings.
 */
#include "MaintenanceFixture.h"

#include "core/Startup.h"
#include "maintenance/SafetyCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SafetyCopyTest : public MaintenanceFixture, public ::testing::Test
{
};

} // namespace

TEST_F(SafetyCopyTest, CopiesIntoBackupByDateAndTimeAndNeverReplacesAFile)
{
    fillShop();
    // One moment serves all three copies, so they compete for the same name.
    const QDateTime when(QDate(2026, 12, 10), QTime(14, 30, 5));
    const QString backup = m_database.folder() + "/Backup/";
    QStringList written;
    for (int copy = 0; copy < 3; ++copy) {
        const Loaded<QString> path = SafetyCopy::write(db(), m_state.AppFolder, when);
        ASSERT_TRUE(path.ok()) << path.message().toStdString();
        written << *path;
        if (copy == 0)
            exec("DELETE FROM Sales"); // the later copies differ from the first
    }
    // 10 December 2026 at 14:30:05 gives 10122026_143005; the second and third copies find that
    // name taken and get _2 and _3.
    EXPECT_EQ(written, QStringList({backup + "Database_10122026_143005.mdb",
                                    backup + "Database_10122026_143005_2.mdb",
                                    backup + "Database_10122026_143005_3.mdb"}));
    QString error;
    auto first = Database::open(written[0], kDatabasePassword, &error);
    ASSERT_NE(first, nullptr) << error.toStdString();
    // Two sales here and none in the second copy show that the first still holds what it was
    // given; a later copy written over it would count 0.
    EXPECT_EQ(first->scalar("SELECT count(*) FROM Sales").toInt(), 2);
    auto second = Database::open(written[1], kDatabasePassword, &error);
    ASSERT_NE(second, nullptr) << error.toStdString();
    EXPECT_EQ(second->scalar("SELECT count(*) FROM Sales").toInt(), 0);
}

TEST_F(SafetyCopyTest, ABackupFolderThatCannotBeMadeIsAFailureWithNoFile)
{
    // A file where the folder should be.
    QFile blocker(m_database.folder() + "/Backup");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Listed after the blocker is made, so the blocker counts as already there, and with hidden
    // files, so a piece left under a dotted name would show.
    const QStringList before = QDir(m_database.folder()).entryList(QDir::Files | QDir::Hidden);
    const Loaded<QString> path =
        SafetyCopy::write(db(), m_state.AppFolder, QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    EXPECT_FALSE(path.ok());
    EXPECT_TRUE(path.message().contains("safety copy")) << path.message().toStdString();
    EXPECT_TRUE(path.message().contains("Backup")) << path.message().toStdString();
    EXPECT_EQ(QDir(m_database.folder()).entryList(QDir::Files | QDir::Hidden), before);
}

TEST_F(SafetyCopyTest, TheHiddenPieceOfACutOffCopyIsRemovedByTheNextCopy)
{
    const QString backup = m_database.folder() + "/Backup/";
    ASSERT_TRUE(QDir().mkpath(backup));
    // Left by copies cut off before they took their names, one of them the
    // name the next copy writes its own piece under.
    for (const char *left : {".Database_10122026_090000.mdb.0.part",
                             ".Database_01012026_120000.mdb.3.part"}) {
        QFile piece(backup + QLatin1String(left));
        ASSERT_TRUE(piece.open(QIODevice::WriteOnly));
        piece.write("half a copy");
    }
    const Loaded<QString> path =
        SafetyCopy::write(db(), m_state.AppFolder, QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    ASSERT_TRUE(path.ok()) << path.message().toStdString();
    // Hidden files are listed too, since the pieces' names begin with a dot. The piece from 1
    // January must go as well, though its name has nothing to do with this copy's.
    EXPECT_EQ(QDir(backup).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Database_10122026_090000.mdb"});
}

TEST_F(SafetyCopyTest, TheOpenDatabaseItselfOrAFileWithACutOffSaveIsNotOpenedToMerge)
{
    const Done itself = OpenMergeDatabase(m_state, m_database.path(), {});
    ASSERT_FALSE(itself.ok());
    EXPECT_TRUE(itself.message().contains("is the open database itself"))
        << itself.message().toStdString();

    // The file opens while nothing is being saved to it, so the refusals below come from the save
    // alone. The connection is dropped again so that the later null checks mean something.
    const QString other = m_database.writeMergeFile("Other.mdb");
    ASSERT_TRUE(OpenMergeDatabase(m_state, other, {}).ok());
    m_state.MergeConnection.reset();

    // Another program in the middle of a save: its journal lies beside the
    // file while it holds the file's lock. Told as a save under way; once
    // that program is killed, the same journal is a save cut off.
    int ready[2];
    // The child reports through the pipe once its save is under way, so the parent does not look
    // for the journal too early.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        auto db = Database::open(other, kMergePassword, nullptr);
        // BEGIN IMMEDIATE takes the write lock and the insert starts the journal. Nothing commits,
        // so both last as long as the child waits.
        const bool saving = db && db->exec("BEGIN IMMEDIATE")
            && db->exec("INSERT INTO users VALUES ('clerk', 'x', '0')");
        // A failure is reported too, as 'n', so the parent's read returns and the test fails there
        // instead of hanging.
        const char told = saving ? 'y' : 'n';
        (void)!::write(ready[1], &told, 1);
        ::pause();
        ::_exit(0);
    }
    char told = 0;
    ASSERT_EQ(::read(ready[0], &told, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(told, 'y');
    ASSERT_GT(QFileInfo(other + "-journal").size(), 0);
    const Done underWay = OpenMergeDatabase(m_state, other, {});
    ASSERT_FALSE(underWay.ok());
    EXPECT_TRUE(underWay.message().contains("is being saved to by another program"))
        << underWay.message().toStdString();
    EXPECT_EQ(m_state.MergeConnection, nullptr);
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    // SIGKILL leaves the child no chance to roll back, so the journal stays while the lock goes
    // with the process. Waiting for the child first makes sure the lock is gone before the next
    // opening.
    ASSERT_GT(QFileInfo(other + "-journal").size(), 0);

    const Done cutOff = OpenMergeDatabase(m_state, other, {});
    ASSERT_FALSE(cutOff.ok());
    EXPECT_TRUE(cutOff.message().contains("holds a save that was cut off"))
        << cutOff.message().toStdString();
    EXPECT_FALSE(cutOff.message().contains("read-only")) << cutOff.message().toStdString();
    EXPECT_EQ(m_state.MergeConnection, nullptr);
}
