#include "Installer.h"

#include "TestServer.h"
#include "UpdaterFixture.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>

namespace {

// Short timeouts keep the stalled case quick. Without the certificate this one refuses the
// self-signed https server, which the untrustedServer case relies on.
const Downloader QuickInstall(Downloader::Timeouts{5, 1});
// The same, trusting the test server's certificate.
const Downloader QuickHttps(Downloader::Timeouts{5, 1}, TestServer::certificateFile());
const QByteArray OldProgram = standIn("1.0.0.2");
const QByteArray NewProgram = standIn("1.0.0.3");
// Taken from the very bytes the server hands out, as hexadecimal text.
const QByteArray NewSha256 = QCryptographicHash::hash(NewProgram, QCryptographicHash::Sha256).toHex();

} // namespace

TEST(Installer, ReplacesTheProgramWithTheCheckedDownloadKeepingItsPermissions)
{
    UpdaterFolder folder;
    folder.write("quorry-tesselin", OldProgram, Runnable);
    TestServer server(true);
    server.serve("/quorry-tesselin", NewProgram);

    // With the size and SHA-256 the version file may give, and without.
    for (const Installer::Offer &offer :
         {Installer::Offer("1.0.3", NewProgram.size(), NewSha256), Installer::Offer("1.0.3")}) {
        // The round before has already put the new program here, so without the old one back in
        // place the second offer would pass even if nothing were installed.
        folder.write("quorry-tesselin", OldProgram, Runnable);
        const Installer::Result result =
            Installer::install(QuickHttps, server.url("/quorry-tesselin"), folder.filePath("quorry-tesselin"), offer);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(folder.read("quorry-tesselin"), NewProgram);
        // The mask keeps Qt's owner, group and other bits and drops the 0x0700 ones, which
        // describe the current user and would make the comparison depend on who runs the test.
        EXPECT_EQ(QFileInfo(folder.filePath("quorry-tesselin")).permissions() & 0x7077, Runnable);
        // Nothing else may stand in the folder, so the temporary download must be gone after a
        // success too.
        EXPECT_EQ(folder.files(), QStringList{"quorry-tesselin"});
    }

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
    // No route is set for an empty program, which is how the notFound case gets its 404.
    QByteArray served; // empty: the server answers 404
    Installer::Offer offer;
    // Only a part is compared, since the full text can hold sizes, addresses or the wording of a
    // library.
    const char *message; // what the failure says, in part
    bool serverDown = false;
    bool trusted = true;
};

class FailedInstall : public ::testing::TestWithParam<FailureCase>
{
};

// However the download goes wrong, the program keeps its bytes, nothing is
// left beside it, and the failure says what went wrong.
TEST_P(FailedInstall, LeavesTheProgramByteForByteAndNoTemporaryFile)
{
    const FailureCase &c = GetParam();
    UpdaterFolder folder;
    folder.write("quorry-tesselin", OldProgram, Runnable);
    TestServer server(true);
    if (!c.served.isEmpty())
        server.serve("/quorry-tesselin", c.served, c.reply);
    // Stopped after the server has picked its port, so the address below is well formed but nobody
    // answers there.
    if (c.serverDown)
        server.stop();

    const Installer::Result result =
        Installer::install(c.trusted ? QuickHttps : QuickInstall, server.url("/quorry-tesselin"),
                           folder.filePath("quorry-tesselin"), c.offer);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(c.message)) << result.error.toStdString();
    EXPECT_EQ(folder.read("quorry-tesselin"), OldProgram);
    EXPECT_EQ(QFileInfo(folder.filePath("quorry-tesselin")).permissions() & 0x7077, Runnable);
    EXPECT_EQ(folder.files(), QStringList{"quorry-tesselin"});
}

// A program that runs but answers another version than its marker says.
QByteArray answeringOtherVersion()
{
    // Only the answered version changes, and to a text of the same length, so everything else in
    // the executable keeps its place and it still runs. The marker says 1.0.4 as offered, which
    // leaves the program's own answer as the one thing that is wrong.
    return standIn("1.0.0.4").replace("ANSWERED_VERSION=1.0.0.4", "ANSWERED_VERSION=1.0.0.3");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedInstall,
    ::testing::Values(
        FailureCase{"notFound", TestServer::Reply::Whole, "", "1.0.3", "404"},
        FailureCase{"cutWithItsLength", TestServer::Reply::CutHalfway, NewProgram, "1.0.3", "did not arrive whole"},
        FailureCase{"cutWithoutALength", TestServer::Reply::CutWithoutLength, NewProgram, "1.0.3",
                    "is not a whole program: it is cut short"},
        FailureCase{"shortLength", TestServer::Reply::ShortLength, NewProgram, "1.0.3",
                    "is not a whole program: it is cut short"},
        FailureCase{"shortOfTheSizeGiven", TestServer::Reply::ShortLength, NewProgram,
                    Installer::Offer("1.0.3", NewProgram.size()), "bytes, not the"},
        FailureCase{"longerThanTheSizeGiven", TestServer::Reply::Whole, NewProgram + "#",
                    Installer::Offer("1.0.3", NewProgram.size()), "larger than the"},
        FailureCase{"wrongChecksum", TestServer::Reply::Whole, standIn("1.0.0.3").replace("Stand-in", "Stand-up"),
                    Installer::Offer("1.0.3", NewProgram.size(), NewSha256), "SHA-256"},
        FailureCase{"stalled", TestServer::Reply::Stall, NewProgram, "1.0.3", "Nothing arrived"},
        FailureCase{"serverDown", TestServer::Reply::Whole, NewProgram, "1.0.3", "did not arrive whole", true},
        FailureCase{"otherVersion", TestServer::Reply::Whole, NewProgram, "1.0.4", "is version 1.0.3, not 1.0.4"},
        FailureCase{"answersAnotherVersion", TestServer::Reply::Whole, answeringOtherVersion(), "1.0.4",
                    "says it is version 1.0.3, not 1.0.4"},
        FailureCase{"textWithTheMarker", TestServer::Reply::Whole, markedText("1.0.0.3"), "1.0.3",
                    "not a program of this computer"},
        FailureCase{"programWithoutTheMarker", TestServer::Reply::Whole,
                    standIn("1.0.0.3").replace("TESSELIN_FILE_VERSION=", "TESSELIN_FILE_VERSIOX="), "1.0.3",
                    "carries no version"},
        FailureCase{"untrustedServer", TestServer::Reply::Whole, NewProgram, "1.0.3", "certificate", false, false}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST(Installer, AFolderThatCannotBeWrittenOrAnAddressOverPlainHttpFails)
{
    UpdaterFolder folder;
    TestServer server;
    server.serve("/quorry-tesselin", NewProgram);
    // The folder "gone" does not exist, so there is nowhere to put the download.
    Installer::Result result = Installer::install(QuickInstall, server.url("/quorry-tesselin"),
                                                  folder.filePath("gone/quorry-tesselin"), "1.0.3");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith("The new program cannot be written")) << result.error.toStdString();

    folder.write("quorry-tesselin", OldProgram, Runnable);
    result = Installer::install(QuickInstall, "http://updates.example.com/quorry-tesselin",
                                folder.filePath("quorry-tesselin"), "1.0.3");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(folder.read("quorry-tesselin"), OldProgram);
    // Counts for both installs above: the first gives up on the folder before it connects to the
    // server, and the second never turns to this server.
    EXPECT_EQ(server.connections(), 0);
}

TEST(Installer, AnUpdaterKilledMidDownloadLeavesTheProgramAndTheNextRunUpdates)
{
    UpdaterFolder folder;
    folder.write("quorry-tesselin", OldProgram, Runnable);
    TestServer server;
    // Two routes on one server: the first sends half the program and falls silent, for the process
    // to be killed, and the second serves the later install.
    server.serve("/stalls", NewProgram, TestServer::Reply::Stall);
    server.serve("/quorry-tesselin", NewProgram);

    QProcess child;
    child.start(TESSELIN_INSTALL_CHILD,
                {server.url("/stalls"), folder.filePath("quorry-tesselin"), "1.0.3"});
    ASSERT_TRUE(child.waitForStarted());
    // The server works in a thread of its own, so this one can sleep between looks. The limit of
    // 10 seconds keeps the test from hanging if the child never asks for the program.
    for (QDeadlineTimer wait(10000); server.stalls() == 0 && !wait.hasExpired();)
        QThread::msleep(20);
    ASSERT_EQ(server.stalls(), 1);
    QThread::msleep(200); // the half sent has reached the child's file
    child.kill();         // SIGKILL: nothing of the child's clean-up runs
    ASSERT_TRUE(child.waitForFinished());
    // Shows that the child died from the signal and had not already ended by itself, in which case
    // its own clean-up would have run.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(folder.read("quorry-tesselin"), OldProgram);
    // Its download stays behind under a hidden name of its own.
    EXPECT_EQ(folder.files().filter(".part").size(), 1) << folder.files().join(' ').toStdString();

    // The next install removes what the killed one left beside the program.
    const Installer::Result result =
        Installer::install(QuickInstall, server.url("/quorry-tesselin"), folder.filePath("quorry-tesselin"), "1.0.3");
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(folder.read("quorry-tesselin"), NewProgram);
    EXPECT_EQ(folder.files(), QStringList{"quorry-tesselin"});
}
