#include "Installer.h"

#include "TestServer.h"
#include "UpdaterFixture.h"

#include <QFileInfo>
#include <QProcess>

namespace {

const Downloader Quick(Downloader::Timeouts{5, 1});
const QByteArray OldProgram = standIn("1.0.0.2");
const QByteArray NewProgram = standIn("1.0.0.3") + QByteArray(300000, '#') + "\n";

} // namespace

TEST(Installer, ReplacesTheProgramWithTheCheckedDownloadKeepingItsPermissions)
{
    UpdaterFolder folder;
    folder.write("quorry-tesselin", OldProgram, Runnable);
    TestServer server;
    server.serve("/quorry-tesselin", NewProgram);

    const Installer::Result result =
        Installer::install(Quick, server.url("/quorry-tesselin"), folder.filePath("quorry-tesselin"), "1.0.3");
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(folder.read("quorry-tesselin"), NewProgram);
    EXPECT_EQ(QFileInfo(folder.filePath("quorry-tesselin")).permissions() & 0x7077, Runnable);
    EXPECT_EQ(folder.files(), QStringList{"quorry-tesselin"});

    // Started without arguments in the folder given, it runs.
    QTemporaryDir workingFolder;
    ASSERT_TRUE(Installer::start(folder.filePath("quorry-tesselin"), workingFolder.path()));
    EXPECT_EQ(waitForFile(workingFolder.filePath("started-in")),
              QFileInfo(workingFolder.path()).canonicalFilePath().toUtf8());
}

struct FailureCase
{
    const char *name;
    TestServer::Reply reply;
    QByteArray served; // empty: the server answers 404
    QString version;
    bool serverDown = false;
    bool selfSigned = false;
};

class FailedInstall : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(FailedInstall, LeavesTheProgramByteForByteAndNoTemporaryFile)
{
    const FailureCase &c = GetParam();
    UpdaterFolder folder;
    folder.write("quorry-tesselin", OldProgram, Runnable);
    TestServer server(c.selfSigned);
    if (!c.served.isEmpty())
        server.serve("/quorry-tesselin", c.served, c.reply);
    if (c.serverDown)
        server.stop();

    const Installer::Result result =
        Installer::install(Quick, server.url("/quorry-tesselin"), folder.filePath("quorry-tesselin"), c.version);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(folder.read("quorry-tesselin"), OldProgram);
    EXPECT_EQ(QFileInfo(folder.filePath("quorry-tesselin")).permissions() & 0x7077, Runnable);
    EXPECT_EQ(folder.files(), QStringList{"quorry-tesselin"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedInstall,
    ::testing::Values(FailureCase{"notFound", TestServer::Reply::Whole, "", "1.0.3"},
                      FailureCase{"cutHalfway", TestServer::Reply::CutHalfway, NewProgram, "1.0.3"},
                      FailureCase{"stalled", TestServer::Reply::Stall, NewProgram, "1.0.3"},
                      FailureCase{"serverDown", TestServer::Reply::Whole, NewProgram, "1.0.3", true},
                      FailureCase{"otherVersion", TestServer::Reply::Whole, NewProgram, "1.0.4"},
                      FailureCase{"noMarker", TestServer::Reply::Whole, "#!/bin/sh\necho\n", "1.0.3"},
                      FailureCase{"selfSigned", TestServer::Reply::Whole, NewProgram, "1.0.3", false, true}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST(Installer, AFolderThatCannotBeWrittenOrAnAddressOverPlainHttpFails)
{
    UpdaterFolder folder;
    TestServer server;
    server.serve("/quorry-tesselin", NewProgram);
    Installer::Result result = Installer::install(Quick, server.url("/quorry-tesselin"),
                                                  folder.filePath("gone/quorry-tesselin"), "1.0.3");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith("The new program cannot be written")) << result.error.toStdString();

    folder.write("quorry-tesselin", OldProgram, Runnable);
    result = Installer::install(Quick, "http://updates.example.com/quorry-tesselin",
                                folder.filePath("quorry-tesselin"), "1.0.3");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(folder.read("quorry-tesselin"), OldProgram);
    EXPECT_EQ(server.connections(), 0);
}

TEST(Installer, AnUpdaterKilledMidDownloadLeavesTheProgramAndTheNextRunUpdates)
{
    UpdaterFolder folder;
    folder.write("quorry-tesselin", OldProgram, Runnable);
    TestServer server;
    server.serve("/stalls", NewProgram, TestServer::Reply::Stall);
    server.serve("/quorry-tesselin", NewProgram);

    QProcess child;
    child.start(TESSELIN_INSTALL_CHILD,
                {server.url("/stalls"), folder.filePath("quorry-tesselin"), "1.0.3"});
    ASSERT_TRUE(child.waitForStarted());
    for (QDeadlineTimer wait(10000); server.stalls() == 0 && !wait.hasExpired();)
        QThread::msleep(20);
    ASSERT_EQ(server.stalls(), 1);
    QThread::msleep(200); // the half sent has reached the child's file
    child.kill();         // SIGKILL: nothing of the child's clean-up runs
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(folder.read("quorry-tesselin"), OldProgram);
    EXPECT_EQ(folder.files(), QStringList{"quorry-tesselin"});

    const Installer::Result result =
        Installer::install(Quick, server.url("/quorry-tesselin"), folder.filePath("quorry-tesselin"), "1.0.3");
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(folder.read("quorry-tesselin"), NewProgram);
}
