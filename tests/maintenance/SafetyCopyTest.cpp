#include "MaintenanceFixture.h"

#include "core/Startup.h"
#include "maintenance/SafetyCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class SafetyCopyTest : public MaintenanceFixture, public ::testing::Test
{
};

} // namespace

TEST_F(SafetyCopyTest, CopiesIntoBackupByDateAndTimeAndNeverReplacesAFile)
{
    fillShop();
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
    EXPECT_EQ(written, QStringList({backup + "Database_10122026_143005.mdb",
                                    backup + "Database_10122026_143005_2.mdb",
                                    backup + "Database_10122026_143005_3.mdb"}));
    QString error;
    auto first = Database::open(written[0], kDatabasePassword, &error);
    ASSERT_NE(first, nullptr) << error.toStdString();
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
    const QStringList before = QDir(m_database.folder()).entryList(QDir::Files | QDir::Hidden);
    const Loaded<QString> path =
        SafetyCopy::write(db(), m_state.AppFolder, QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    EXPECT_FALSE(path.ok());
    EXPECT_TRUE(path.message().contains("safety copy")) << path.message().toStdString();
    EXPECT_TRUE(path.message().contains("Backup")) << path.message().toStdString();
    EXPECT_EQ(QDir(m_database.folder()).entryList(QDir::Files | QDir::Hidden), before);
}
