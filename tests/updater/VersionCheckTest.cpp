/*
 * Tests how the updater decides whether to offer a new version, first by comparing version numbers
 * alone, then by whole runs against a temporary folder and a local server. A run has two steps:
 * VersionCheck::run reads the folder and fetches the version file into an Outcome, and
 * VersionCheck::verdict turns that Outcome into the offer and its message. config.ini ties the two
 * sides together, as it names both the main program and the address to fetch, so the server must
 * exist before it is written. Each test builds its own folder and server; the runs share just the
 * downloader and the expected texts.
 */
#include "VersionCheck.h"

#include "TestServer.h"
#include "UpdaterFixture.h"

namespace {

const Downloader QuickCheck(Downloader::Timeouts{5, 1});
const QString CrLf = "\r\n";

// The verdict's message is compared whole, so line ends and blank lines here must match it
// exactly.
QString oldVersionText(const QString &current, const QString &latest)
{
    return "You are using the old version" + CrLf + "Current Version: " + current + CrLf + CrLf
           + "Latest Version Available: " + latest;
}

// The blank before "You" and the one before the second line belong to the expected text.
QString latestVersionText(const QString &current)
{
    return " You are using the latest version" + CrLf + CrLf + " Cuttent Version: " + current;
}

} // namespace

struct CompareCase
{
    // The published version comes first and the installed one second; swapping them would turn
    // most results round.
    const char *latest;
    const char *current;
    bool newer;
};

class Compared : public ::testing::TestWithParam<CompareCase>
{
};

// A failed comparison prints both versions, since the generated test name carries just an index.
TEST_P(Compared, NumberByNumberAndOnlyDottedNumbers)
{
    EXPECT_EQ(VersionCheck::isNewer(GetParam().latest, GetParam().current), GetParam().newer)
        << GetParam().latest << " against " << GetParam().current;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Compared,
    ::testing::Values(CompareCase{"1.0.3", "1.0.2", true}, CompareCase{"1.0.10", "1.0.9", true},
                      CompareCase{"2.0.0", "1.9.99", true}, CompareCase{"1.0.262150", "1.0.262149", true},
                      CompareCase{"1.1", "1.0.9", true}, CompareCase{"99999999999999999999.0", "9.0", true},
                      CompareCase{"1.0.2", "1.0.2", false}, CompareCase{"1.0.02", "1.0.2", false},
                      CompareCase{"1.0.2.0", "1.0.2", false}, CompareCase{"1.0.1", "1.0.2", false},
                      CompareCase{"1.0.9", "1.0.10", false}, CompareCase{"1.0.3", "N/A", false},
                      CompareCase{"1.0.3", "Error: Permission denied", false},
                      CompareCase{"0.0.0", "1.0.2", false}, CompareCase{"", "1.0.2", false},
                      CompareCase{"N/A", "1.0.2", false}, CompareCase{"1.0.3 beta", "1.0.2", false},
                      CompareCase{"1..3", "1.0.2", false}, CompareCase{"-1.0.3", "-2.0.0", false}));

// One run of the check: what the folder holds, what the server answers.
struct CheckCase
{
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    bool config;
    QByteArray mainProgram; // empty: no main program file
    QByteArray versionFile; // empty: the server answers 404
    // The version file is still given to the server in this case; the closed port is what makes
    // the fetch fail.
    bool serverDown;
    // "N/A" when config.ini is missing, and so names no program, or when the program's file is not
    // there.
    QString current;
    // "0.0.0" stands for a version file that was not fetched, an empty text for one that was
    // fetched but has no version for this program.
    QString latest;
    bool offer;
    // Left null, the case expects a completed check, whether or not it ends in an offer.
    const char *unchecked = nullptr; // the beginning of the reason the check failed
};

class Check : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(Check, ComparesThePublishedVersionAndLeavesNoVersionFile)
{
    const CheckCase &c = GetParam();
    UpdaterFolder folder;
    TestServer server;
    if (!c.versionFile.isEmpty())
        server.serve("/latest_version.ini", c.versionFile);
    // Without config.ini the check knows neither the program nor the address, although both exist.
    if (c.config)
        folder.writeConfig("quorry-tesselin", server.url("/latest_version.ini"));
    if (!c.mainProgram.isEmpty())
        folder.write("quorry-tesselin", c.mainProgram, Runnable);
    // Comes after url() has been written into config.ini, so the check tries a real address whose
    // port has just been closed.
    if (c.serverDown)
        server.stop();

    const VersionCheck::Outcome outcome = VersionCheck::run(folder.path(), QuickCheck);
    EXPECT_EQ(outcome.currentVersion, c.current);
    EXPECT_EQ(outcome.latestVersion, c.latest);
    // The verdict is worked out from the outcome alone, without the folder or the server.
    const VersionCheck::Verdict verdict = VersionCheck::verdict(outcome);
    EXPECT_EQ(verdict.offer, c.offer);
    // A newer version can be known and the check still count as failed: "plainHttpAddress" reads
    // 1.0.3 against 1.0.2, yet expects no offer.
    EXPECT_EQ(verdict.checked, c.unchecked == nullptr);
    if (c.unchecked) {
        // Just the beginning is compared, because the cases give some reasons cut short, such as
        // "Failed to connect".
        EXPECT_TRUE(verdict.message.startsWith("The update could not be checked." + CrLf + CrLf + c.unchecked))
            << verdict.message.toStdString();
    } else {
        // A missing main program ends here too: nothing is offered and the text names "N/A" as the
        // current version.
        EXPECT_EQ(verdict.message, c.offer ? oldVersionText(c.current, c.latest) : latestVersionText(c.current));
    }
    // Holds after failed fetches as well as good ones.
    EXPECT_FALSE(folder.files().contains("latest_version.ini")) << folder.files().join(' ').toStdString();
}

// `more` follows the last line end, so further keys fall into the same section. The default
// address is https, which a newer version needs to be offered.
QByteArray published(const QByteArray &version, const QByteArray &url = "https://updates.example.com/quorry-tesselin",
                     const QByteArray &more = {})
{
    return "[quorry-tesselin]\r\nversion=" + version + "\r\nurl=" + url + "\r\nupdate=Faster bills\r\n" + more;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Check,
    ::testing::Values(
        CheckCase{"newer", true, standIn("1.0.0.2"), published("1.0.3"), false, "1.0.2", "1.0.3", true},
        CheckCase{"newerPastNine", true, standIn("1.0.0.9"), published("1.0.10"), false, "1.0.9", "1.0.10", true},
        CheckCase{"equal", true, standIn("1.0.0.2"), published("1.0.2"), false, "1.0.2", "1.0.2", false},
        CheckCase{"lower", true, standIn("1.0.0.2"), published("1.0.1"), false, "1.0.2", "1.0.1", false},
        CheckCase{"versionFileNotFound", true, standIn("1.0.0.2"), "", false, "1.0.2", "0.0.0", false,
                  "The version file could not be fetched: The requested URL returned error: 404"},
        CheckCase{"serverDown", true, standIn("1.0.0.2"), published("1.0.3"), true, "1.0.2", "0.0.0", false,
                  "The version file could not be fetched: Failed to connect"},
        // Read no further than a version file can be long.
        CheckCase{"oversizedVersionFile", true, standIn("1.0.0.2"),
                  published("1.0.3") + QByteArray(VersionCheck::kVersionFileLimit, ';'), false, "1.0.2", "0.0.0",
                  false, "The version file could not be fetched: It is larger than the 65536 bytes expected."},
        // An address the download would refuse is never offered.
        CheckCase{"plainHttpAddress", true, standIn("1.0.0.2"), published("1.0.3", "http://updates.example.com/q"),
                  false, "1.0.2", "1.0.3", false,
                  "The version file's address of quorry-tesselin is not fetched. Only https addresses"},
        CheckCase{"fileAddress", true, standIn("1.0.0.2"), published("1.0.3", "file:///tmp/quorry-tesselin"), false,
                  "1.0.2", "1.0.3", false, "The version file's address of quorry-tesselin is not fetched."},
        CheckCase{"ftpAddress", true, standIn("1.0.0.2"), published("1.0.3", "ftp://updates.example.com/q"), false,
                  "1.0.2", "1.0.3", false, "The version file's address of quorry-tesselin is not fetched."},
        CheckCase{"noAddress", true, standIn("1.0.0.2"), published("1.0.3", ""), false, "1.0.2", "1.0.3", false,
                  "The version file gives no address of quorry-tesselin."},
        CheckCase{"sizeAndChecksum", true, standIn("1.0.0.2"),
                  published("1.0.3", "https://updates.example.com/q", "size=1234\r\nsha256=" + QByteArray(64, 'a')),
                  false, "1.0.2", "1.0.3", true},
        CheckCase{"sizeNoNumber", true, standIn("1.0.0.2"),
                  published("1.0.3", "https://updates.example.com/q", "size=12 KB\r\n"), false, "1.0.2", "1.0.3",
                  false, "The version file gives \"12 KB\" as the size"},
        CheckCase{"noConfig", false, standIn("1.0.0.2"), published("1.0.3"), false, "N/A", "0.0.0", false,
                  "config.ini gives no UpdateURL."},
        CheckCase{"noMainProgram", true, "", published("1.0.3"), false, "N/A", "1.0.3", false},
        CheckCase{"noSectionForTheProgram", true, standIn("1.0.0.2"), "[other]\r\nversion=1.0.3\r\n", false,
                  "1.0.2", "", false, "The version file gives no version of quorry-tesselin."}),
    [](const ::testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

// The section and its keys are written in another case and with bare line feeds, and must be found
// all the same.
TEST(VersionCheck, TakesTheValuesOfBothFilesCutTo254)
{
    UpdaterFolder folder;
    TestServer server;
    // The address in config.ini is 300 characters long; only its first 254
    // are fetched.
    const QString prefix = server.url("/");
    // Filled up to 300 whatever the port's length: a prefix of 23 characters gets 277 more.
    const QString fullAddress = prefix + QString(300 - prefix.size(), u'v');
    const QString fetched = fullAddress.left(254);
    const QByteArray update = QByteArray(300, 'u');
    // The path starts at the slash that ends the prefix, hence the -1. Any other cut of the
    // address would ask for a path the server answers with 404.
    server.serve(fetched.mid(prefix.size() - 1),
                 "[QUORRY-TESSELIN]\nVersion=1.0.3\nURL=https://updates.example.com/new\nUpdate=" + update + "\n");
    folder.writeConfig("quorry-tesselin", fullAddress);
    folder.write("quorry-tesselin", standIn("1.0.0.2"), Runnable);

    const VersionCheck::Outcome outcome = VersionCheck::run(folder.path(), QuickCheck);
    EXPECT_EQ(outcome.versionFileUrl, fetched);
    EXPECT_TRUE(outcome.versionFileRead);
    EXPECT_EQ(outcome.latestVersion, "1.0.3");
    EXPECT_EQ(outcome.newExeUrl, "https://updates.example.com/new");
    // The same limit applies to values of the version file: 300 characters come back as 254.
    EXPECT_EQ(outcome.updateText, QString(254, u'u'));
    EXPECT_EQ(outcome.mainExePath, folder.filePath("quorry-tesselin"));
    EXPECT_FALSE(folder.files().contains("latest_version.ini"));
}
