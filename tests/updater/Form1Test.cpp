/*
 * Runs the updater's window against a local test server, from the check for a newer version to the
 * click that installs it. Each case writes a version file and a config.ini pointing to it, opens
 * the window, and compares the label, its colour and the widgets on view. Cases without an offer
 * end there. The others click the button once, then compare the message, the program's bytes and
 * whether the window closed and the new program started.
 */
#include "Form1.h"

#include "TestServer.h"
#include "UpdaterFixture.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

const QByteArray OldProgram = standIn("1.0.0.2");
const QString CrLf = "\r\n";
const QString Unchecked = "The update could not be checked." + CrLf + CrLf;
const QString NotFetched = Unchecked + "The version file could not be fetched: ";
const QString Failed = "Update failed. Please check your internet connection." + CrLf + CrLf;
const QColor Red(0xFF, 0, 0);
const QColor Blue(0, 0, 0xFF);

// Finds a widget by its object name. The ASSERT macros cannot be used in a function that returns a
// value, so a missing widget is recorded as a failure under its name and the null pointer is
// handed back.
template <typename T> T *child(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace

// Where config.ini sends the updater for the version file.
enum class VersionAddress { Served, NotServed, PlainHttpElsewhere, ServerDown, Stalls };

// One start of the updater and, when it offers the download, one click.
struct WindowCase
{
    const char *name;
    bool https;
    VersionAddress address;
    const char *version;    // nullptr: the version file has no version line
    const char *programUrl; // a path on the test server, or a whole address
    QByteArray served;      // the program the server hands out
    // The beginning is enough where the rest of the text is not fixed, such as a connection error
    // that goes on to name the port, which the system picks anew for each server.
    QString shown;          // the label's text, or its beginning when `shownWhole` is false
    bool shownWhole;
    QColor colour;
    // Decides how far a case goes: without an offer the button and the text stay hidden, nothing
    // may be told, and the test ends before the click.
    bool offer;
    QString told; // after the click; its beginning when `shownWhole` is false
};

class UpdateWindow : public ::testing::TestWithParam<WindowCase>
{
};

TEST_P(UpdateWindow, ShowsTheCheckOrWhyItFailedAndInstallsOnlyACheckedProgram)
{
    const WindowCase &c = GetParam();
    UpdaterFolder folder;
    TestServer server(c.https);
    const QString programUrl =
        QString(c.programUrl).startsWith('/') ? server.url(c.programUrl) : QString(c.programUrl);
    // The section bears the same program name that config.ini is given below.
    QByteArray versionFile = "[quorry-tesselin]\n";
    if (c.version)
        versionFile += "version=" + QByteArray(c.version) + "\n";
    versionFile += "url=" + programUrl.toUtf8() + "\nupdate=Bills print faster\n";
    // The program is served in every case, so one that installs nothing does so because of the
    // check and not for want of a download.
    server.serve("/quorry-tesselin", c.served);
    switch (c.address) {
    case VersionAddress::Served:
        server.serve("/latest_version.ini", versionFile);
        break;
    case VersionAddress::Stalls:
        server.serve("/latest_version.ini", versionFile, TestServer::Reply::Stall);
        break;
    case VersionAddress::ServerDown:
        // The address written to config.ini below still holds the old port, because url() keeps
        // using it after stop(). The updater therefore meets a port where nobody listens.
        server.stop();
        break;
    case VersionAddress::NotServed:
    case VersionAddress::PlainHttpElsewhere:
        break;
    }
    folder.writeConfig("quorry-tesselin", c.address == VersionAddress::PlainHttpElsewhere
                                              ? "http://updates.example.com/latest_version.ini"
                                              : server.url("/latest_version.ini"));
    folder.write("quorry-tesselin", OldProgram, Runnable);

    std::vector<std::pair<QMessageBox::Icon, QString>> told;
    // The second timeout is the one the stalled case runs into: its message says that nothing
    // arrived for 1 seconds. The certificate is passed only for https, where the self-signed
    // server would otherwise be refused.
    Form1 window(folder.path(), Downloader({5, 1}, c.https ? TestServer::certificateFile() : QString()));
    // Messages are collected here instead of opening a box, which would wait for somebody to close
    // it. The list is declared before the window, so it outlives the function that refers to it.
    window.setTell([&](QMessageBox::Icon icon, const QString &text) { told.emplace_back(icon, text); });
    // No event loop runs between this call and the comparisons below, so the result of the check
    // must be on the label by the time show() returns, even when the server stalls.
    window.show();
    EXPECT_EQ(window.windowTitle(), "Update Latest File");
    auto *label = child<QLabel>(window, "lblMessage");
    if (c.shownWhole) {
        EXPECT_EQ(label->text(), c.shown);
    } else {
        EXPECT_TRUE(label->text().startsWith(c.shown)) << label->text().toStdString();
    }
    EXPECT_EQ(label->palette().color(QPalette::WindowText), c.colour);
    // The label sits at 150 / 15 = 10 when there is something to offer and at 1710 / 15 = 114 when
    // it stands alone.
    EXPECT_EQ(label->y(), (c.offer ? 150 : 1710) / 15);
    auto *button = child<QPushButton>(window, "btnDownload");
    EXPECT_EQ(button->isVisible(), c.offer);
    auto *text = child<QPlainTextEdit>(window, "txtUpdate");
    EXPECT_EQ(text->isVisible(), c.offer);
    if (c.offer) {
        EXPECT_EQ(text->toPlainText(), "Bills print faster");
    }
    EXPECT_FALSE(child<QPushButton>(window, "cmdExit")->isVisible());
    // The version file must not stay behind in the program's folder, whether the check succeeded
    // or failed.
    EXPECT_FALSE(folder.files().contains("latest_version.ini"));
    if (!c.offer) {
        EXPECT_TRUE(told.empty());
        return;
    }

    // The program started after an update runs in the working folder.
    QSignalSpy closed(&window, &Form1::closed);
    QTemporaryDir dataFolder;
    const QString before = QDir::currentPath();
    // The working folder belongs to the whole process, so it is changed only around the click and
    // put back before the next ASSERT could leave the test. A program started by the click
    // inherits the temporary folder.
    ASSERT_TRUE(QDir::setCurrent(dataFolder.path()));
    button->click();
    QDir::setCurrent(before);

    ASSERT_EQ(told.size(), 1u);
    // The expected message also settles the rest: only a case that expects success looks for the
    // new bytes, one closed signal and a started program.
    const bool installed = c.told.startsWith("Update successful");
    EXPECT_EQ(told[0].first, installed ? QMessageBox::Information : QMessageBox::Warning);
    if (c.shownWhole) {
        EXPECT_EQ(told[0].second, c.told);
    } else {
        EXPECT_TRUE(told[0].second.startsWith(c.told)) << told[0].second.toStdString();
    }
    EXPECT_EQ(folder.read("quorry-tesselin"), installed ? c.served : OldProgram);
    EXPECT_EQ(closed.count(), installed ? 1 : 0);
    if (installed) {
        EXPECT_EQ(waitForFile(dataFolder.filePath("started-in")),
                  QFileInfo(dataFolder.path()).canonicalFilePath().toUtf8());
    } else {
        // Tried again at will.
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(button->isEnabled());
    }
}

const QString OldVersionShown =
    "You are using the old version" + CrLf + "Current Version: 1.0.2" + CrLf + CrLf + "Latest Version Available: 1.0.3";
// Compared whole, so the leading spaces on both lines count.
const QString LatestVersionShown = " You are using the latest version" + CrLf + CrLf + " Cuttent Version: 1.0.2";
const QByteArray NewProgram = standIn("1.0.0.3");
const QString Installed = "Update successful! Restarting app...";

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateWindow,
    ::testing::Values(
        WindowCase{"httpsNewer", true, VersionAddress::Served, "1.0.3", "/quorry-tesselin", NewProgram,
                   OldVersionShown, true, Red, true, Installed},
        WindowCase{"httpsSame", true, VersionAddress::Served, "1.0.2", "/quorry-tesselin", NewProgram,
                   LatestVersionShown, true, Blue, false, ""},
        WindowCase{"plainHttpElsewhere", false, VersionAddress::PlainHttpElsewhere, "1.0.3", "/quorry-tesselin",
                   NewProgram, NotFetched + "Only https addresses are fetched: http://updates.example.com/latest_version.ini",
                   true, Red, false, ""},
        WindowCase{"serverDown", false, VersionAddress::ServerDown, "1.0.3", "/quorry-tesselin", NewProgram,
                   NotFetched + "Failed to connect to 127.0.0.1", false, Red, false, ""},
        WindowCase{"stalls", false, VersionAddress::Stalls, "1.0.3", "/quorry-tesselin", NewProgram,
                   NotFetched + "Nothing arrived for 1 seconds.", true, Red, false, ""},
        WindowCase{"notServed", false, VersionAddress::NotServed, "1.0.3", "/quorry-tesselin", NewProgram,
                   NotFetched + "The requested URL returned error: 404", false, Red, false, ""},
        WindowCase{"noVersion", false, VersionAddress::Served, nullptr, "/quorry-tesselin", NewProgram,
                   Unchecked + "The version file gives no version of quorry-tesselin.", true, Red, false, ""},
        WindowCase{"versionNotANumber", false, VersionAddress::Served, "soon", "/quorry-tesselin", NewProgram,
                   Unchecked + "The version file gives \"soon\" as the version of quorry-tesselin, which is not "
                               "a version number.",
                   true, Red, false, ""},
        WindowCase{"installOfAnotherVersion", false, VersionAddress::Served, "1.0.3", "/quorry-tesselin",
                   standIn("1.0.0.4"), OldVersionShown, true, Red, true,
                   Failed + "The downloaded program is version 1.0.4, not 1.0.3."},
        // Never offered, rather than refused after the click.
        WindowCase{"programOverPlainHttp", false, VersionAddress::Served, "1.0.3",
                   "http://updates.example.com/quorry-tesselin", NewProgram,
                   Unchecked + "The version file's address of quorry-tesselin is not fetched. Only https addresses "
                               "are fetched: http://updates.example.com/quorry-tesselin",
                   true, Red, false, ""},
        WindowCase{"installNotServed", false, VersionAddress::Served, "1.0.3", "/gone", NewProgram,
                   OldVersionShown, true, Red, true, Failed + "The new program did not arrive whole: The requested URL "
                                                               "returned error: 404"}),
    [](const ::testing::TestParamInfo<WindowCase> &info) { return std::string(info.param.name); });
