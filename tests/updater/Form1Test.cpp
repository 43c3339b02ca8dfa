#include "Form1.h"

#include "TestServer.h"
#include "UpdaterFixture.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

const Downloader Quick(Downloader::Timeouts{5, 1});
const QByteArray NewProgram = standIn("1.0.0.3");

struct Told
{
    QMessageBox::Icon icon;
    QString text;
};

class UpdateWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.writeConfig("quorry-tesselin", server.url("/latest_version.ini"));
        folder.write("quorry-tesselin", standIn("1.0.0.2"), Runnable);
        server.serve("/quorry-tesselin", NewProgram);
    }

    void publish(const QByteArray &version)
    {
        server.serve("/latest_version.ini", "[quorry-tesselin]\nversion=" + version + "\nurl="
                                                + server.url("/quorry-tesselin").toUtf8()
                                                + "\nupdate=Bills print faster\n");
    }

    std::unique_ptr<Form1> open()
    {
        auto window = std::make_unique<Form1>(folder.path(), Quick);
        window->setTell([this](QMessageBox::Icon icon, const QString &text) { told.push_back({icon, text}); });
        return window;
    }

    UpdaterFolder folder;
    TestServer server;
    std::vector<Told> told;
};

template <typename T> T *child(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace

TEST_F(UpdateWindow, AnOldProgramIsOfferedTheDownloadInRed)
{
    publish("1.0.3");
    auto window = open();
    window->show();
    EXPECT_EQ(window->windowTitle(), "Update Latest File");
    auto *label = child<QLabel>(*window, "lblMessage");
    EXPECT_EQ(label->text(), "You are using the old version\r\nCurrent Version: 1.0.2\r\n\r\n"
                             "Latest Version Available: 1.0.3");
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    EXPECT_EQ(label->y(), 150 / 15);
    EXPECT_TRUE(child<QPushButton>(*window, "btnDownload")->isVisible());
    auto *text = child<QPlainTextEdit>(*window, "txtUpdate");
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->toPlainText(), "Bills print faster");
    EXPECT_FALSE(child<QPushButton>(*window, "cmdExit")->isVisible());
}

TEST_F(UpdateWindow, TheLatestProgramIsToldInBlueWithoutTheButton)
{
    publish("1.0.2");
    auto window = open();
    window->show();
    auto *label = child<QLabel>(*window, "lblMessage");
    EXPECT_EQ(label->text(), " You are using the latest version\r\n\r\n Cuttent Version: 1.0.2");
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));
    EXPECT_EQ(label->y(), 1710 / 15);
    EXPECT_FALSE(child<QPushButton>(*window, "btnDownload")->isVisible());
    EXPECT_FALSE(child<QPlainTextEdit>(*window, "txtUpdate")->isVisible());
    EXPECT_TRUE(told.empty());
}

TEST_F(UpdateWindow, TheDownloadReplacesTheProgramAndStartsItInTheWorkingFolder)
{
    publish("1.0.3");
    auto window = open();
    window->show();
    QSignalSpy closed(window.get(), &Form1::closed);
    QTemporaryDir dataFolder;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dataFolder.path()));
    child<QPushButton>(*window, "btnDownload")->click();
    QDir::setCurrent(before);

    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].icon, QMessageBox::Information);
    EXPECT_EQ(told[0].text, "Update successful! Restarting app...");
    EXPECT_EQ(folder.read("quorry-tesselin"), NewProgram);
    EXPECT_EQ(waitForFile(dataFolder.filePath("started-in")),
              QFileInfo(dataFolder.path()).canonicalFilePath().toUtf8());
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(UpdateWindow, AFailedDownloadIsToldAndCanBeTriedAgain)
{
    publish("1.0.3");
    auto window = open();
    window->show();
    server.stop();
    auto *button = child<QPushButton>(*window, "btnDownload");
    button->click();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].icon, QMessageBox::Warning);
    EXPECT_EQ(told[0].text, "Update failed. Please check your internet connection.");
    EXPECT_EQ(folder.read("quorry-tesselin"), standIn("1.0.0.2"));
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(window->isVisible());
}
