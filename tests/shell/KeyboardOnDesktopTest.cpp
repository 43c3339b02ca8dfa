// The keyboard on a real desktop: an X server (Xvfb) with a window manager
// (openbox), keys pressed through the X server (xdotool) as a keyboard would.
// Qt's offscreen platform, where the other window tests run, has no window
// manager to hand the focus back when a window goes, so it cannot show a
// keyboard left with no window.
#include "core/AppState.h"
#include "core/Startup.h"
#include "widgets/FigureColumns.h"
#include "widgets/InputFilter.h"
#include "widgets/MessageBoxSink.h"
#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"
#include "shell/FrmLogin.h"
#include "shell/FrmMain.h"
#include "shell/MainMenus.h"
#include "shell/ProgramWindows.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Why the desktop could not be started; empty when it runs.
QString &desktopMissing()
{
    static QString missing;
    return missing;
}

void settleFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Presses keys as the keyboard would, through the X server.
void press(const QString &keys)
{
    QApplication::processEvents();
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}), 0)
        << keys.toStdString();
}

// A shortcut as xdotool names its keys: "Ctrl+F2" is "ctrl+F2".
QString xdotoolKeys(const QString &shortcut)
{
    QStringList keys = QKeySequence(shortcut).toString().split(QLatin1Char('+'));
    for (QString &key : keys) {
        if (key.size() == 1 || key == QLatin1String("Ctrl") || key == QLatin1String("Shift")
            || key == QLatin1String("Alt"))
            key = key.toLower();
    }
    return keys.join(QLatin1Char('+'));
}

// Long work shows its progress while it runs.
bool workShown()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<QProgressDialog *>(window) && window->isVisible())
            return true;
    return false;
}

// The Xvfb server and the window manager the test binary runs under.
class Desktop
{
public:
    Desktop()
    {
        for (const char *tool : {"Xvfb", "openbox", "xdotool"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
                desktopMissing() = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
                return;
            }
        }
        // A free display: the server names the one it took.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1366x768x24"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QDeadlineTimer deadline(20000);
        QByteArray display;
        while (!display.endsWith('\n') && !deadline.hasExpired()
               && m_server.state() != QProcess::NotRunning) {
            m_server.waitForReadyRead(200);
            display += m_server.readAllStandardOutput();
        }
        if (!display.endsWith('\n')) {
            desktopMissing() = QStringLiteral("Xvfb did not start");
            return;
        }
        qputenv("DISPLAY", ":" + display.trimmed());
        // The window manager says it is ready through its start-up command.
        const QString ready = m_folder.filePath(QStringLiteral("ready"));
        m_manager.start(QStringLiteral("openbox"),
                        {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                         QStringLiteral("touch ") + ready});
        while (!QFile::exists(ready) && !deadline.hasExpired()
               && m_manager.state() != QProcess::NotRunning)
            QThread::msleep(50);
        if (!QFile::exists(ready))
            desktopMissing() = QStringLiteral("openbox did not start");
    }

    ~Desktop()
    {
        for (QProcess *process : {&m_manager, &m_server}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }

private:
    QTemporaryDir m_folder;
    QProcess m_server;
    QProcess m_manager;
};

class KeyboardOnDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!desktopMissing().isEmpty())
            GTEST_SKIP() << desktopMissing().toStdString();
        InputFilter::install();
        FigureColumns::install();
        AppState &state = appState();
        state.AppFolder = m_fixture.folder();
        ASSERT_TRUE(OpenDatabase(state).ok());
        WindowRegistry::instance().clear();
        registerProgramWindows();
        m_main = std::make_unique<FrmMain>(state);
        m_main->applyLoggedOffMenus();
        m_main->showMaximized();
        QDeadlineTimer deadline(10000);
        while (!m_main->loginDialog() && !deadline.hasExpired())
            settleFor(100);
        settleFor(500);
        FrmLogin *login = m_main->loginDialog();
        ASSERT_NE(login, nullptr);
        login->txtUser()->setText(QStringLiteral("admin"));
        login->txtPassword()->setText(QStringLiteral("admin"));
        login->cmdOK()->click();
        settleFor(1500);
        ASSERT_TRUE(state.LoggedIn);
    }

    void TearDown() override
    {
        if (m_scripted)
            Messages::setSink(m_scripted);
        if (m_main)
            m_main->mdiArea()->closeAllSubWindows();
        settleFor(200);
        m_main.reset();
        WindowRegistry::instance().clear();
        AppState &state = appState();
        state.LoggedIn = false;
        state.DbConnection.reset();
    }

    QString activeWindowName() const
    {
        QMdiSubWindow *sub = m_main->mdiArea()->activeSubWindow();
        return sub && sub->widget() ? sub->widget()->objectName() : QString();
    }

    // The window's button that runs it ("&OK", "&Show"), if it has one.
    static QPushButton *runButton(QWidget *window)
    {
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            const QString caption = button->text().remove(QLatin1Char('&')).trimmed();
            if (button->isVisible() && button->isEnabled()
                && (caption == QLatin1String("OK") || caption == QLatin1String("Show")))
                return button;
        }
        return nullptr;
    }

    // After a window has gone, the next F-key still reaches the program:
    // F2 opens the item master, which is then closed by its Esc.
    void expectKeyboardKept(const QString &after)
    {
        settleFor(1000);
        press(QStringLiteral("F2"));
        // The item master may take a while to come up on a busy machine.
        QDeadlineTimer opened(10000);
        do
            settleFor(300);
        while (activeWindowName() != QLatin1String("FrmItems") && !opened.hasExpired());
        EXPECT_EQ(activeWindowName(), QStringLiteral("FrmItems")) << "after " << after.toStdString();
        if (QMdiSubWindow *sub = m_main->mdiArea()->activeSubWindow())
            sub->close();
        settleFor(1000);
    }

    // Esc closes the expiry list the login opens; from then on the boxes are
    // real ones, which the keyboard answers.
    void closeExpiryListAndShowRealBoxes()
    {
        settleFor(1000);
        press(QStringLiteral("Escape"));
        settleFor(1000);
        m_scripted = Messages::setSink(&m_boxes);
    }

    // The window opened by its name and in front, or nullptr.
    QMdiSubWindow *openWindow(const QString &name)
    {
        WindowRegistry::instance().open(name);
        settleFor(1500);
        QMdiSubWindow *sub = m_main->mdiArea()->activeSubWindow();
        return sub && sub->widget() && sub->widget()->objectName() == name ? sub : nullptr;
    }

    TestDatabase m_fixture;
    ScriptedMessages m_messages;
    MessageBoxSink m_boxes;
    MessageSink *m_scripted = nullptr;
    std::unique_ptr<FrmMain> m_main;
};

// Each report and enquiry of the "&Reports" menu, opened by the menu, run
// where it has a run button, and closed by Esc, leaves the keyboard with the
// program: F2 works without a click.
TEST_F(KeyboardOnDesktop, TheNextFKeyWorksAfterEachReportIsRunAndClosed)
{
    // The expiry list the login opens goes first, as a shopkeeper closes it.
    settleFor(1000);
    press(QStringLiteral("Escape"));
    expectKeyboardKept(QStringLiteral("the expiry list"));

    for (const MenuItem &item : MainMenus::items()) {
        if (QLatin1String(item.menu) != QLatin1String("mnureports")
            || item.command != MenuCommand::OpenWindow)
            continue;
        auto *action = m_main->findChild<QAction *>(QLatin1String(item.name));
        if (!action || !action->isVisible())
            continue;
        const QString name = QLatin1String(item.caption);
        SCOPED_TRACE(name.toStdString());
        if (*item.shortcut)
            press(xdotoolKeys(QLatin1String(item.shortcut)));
        else
            action->trigger();
        settleFor(1500);
        QMdiSubWindow *sub = m_main->mdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << "nothing opened";
        if (QPushButton *run = runButton(sub->widget())) {
            const QKeySequence key = QKeySequence::mnemonic(run->text());
            ASSERT_FALSE(key.isEmpty());
            press(xdotoolKeys(QStringLiteral("Alt+") + QKeySequence(key[0].key()).toString()));
            QDeadlineTimer deadline(30000);
            while (workShown() && !deadline.hasExpired())
                settleFor(100);
            settleFor(1000);
        }
        // Esc leaves a preview or a question first, then the window. On a
        // busy machine a preview may come up, or go, only after a while, when
        // the window is not yet the active one again: Esc is pressed again,
        // a few times at most, until the window goes.
        for (int i = 0; i < 5 && m_main->mdiArea()->subWindowList().contains(sub); ++i) {
            press(QStringLiteral("Escape"));
            settleFor(700);
        }
        ASSERT_FALSE(m_main->mdiArea()->subWindowList().contains(sub)) << "Esc left it open";
        expectKeyboardKept(name);
    }
}

// A message box over a window, taken away by Enter, leaves the keyboard to
// the window: the first Esc closes it, and the window keeps the size the
// user gave it (a bill window restored from maximised stays restored).
TEST_F(KeyboardOnDesktop, EscAfterAMessageBoxClosesTheWindowAtOnce)
{
    closeExpiryListAndShowRealBoxes();
    for (const char *name : {"FrmCompanyInfo", "FrmLedgerEntry", "FrmItems", "FrmPurchase", "FrmSales"}) {
        SCOPED_TRACE(name);
        QMdiSubWindow *sub = openWindow(QLatin1String(name));
        ASSERT_NE(sub, nullptr);
        if (sub->isMaximized()) {
            sub->showNormal();
            settleFor(500);
        }
        const QSize size = sub->size();
        // The box waits for its answer: Enter comes while it is up.
        bool boxUp = false;
        QTimer::singleShot(1000, [&boxUp] {
            boxUp = QApplication::activeModalWidget() != nullptr;
            press(QStringLiteral("Return"));
        });
        Messages::info(QStringLiteral("Saved!"));
        settleFor(1000);
        EXPECT_TRUE(boxUp);
        EXPECT_EQ(sub->size(), size) << "the window changed its size";
        // The purchase asks before it goes; Enter answers Yes.
        QTimer::singleShot(1000, [] {
            if (QApplication::activeModalWidget())
                press(QStringLiteral("Return"));
        });
        press(QStringLiteral("Escape"));
        settleFor(1500);
        EXPECT_FALSE(m_main->mdiArea()->subWindowList().contains(sub)) << "the first Esc was lost";
        for (QMdiSubWindow *left : m_main->mdiArea()->subWindowList())
            left->close();
        settleFor(500);
    }
}

// Company Information's Update answers with two boxes, one after the other
// (the profile, then the numbering): each is taken away by its own Enter,
// and the Esc after them closes the window. An Esc taken by the second box
// is no Esc lost.
TEST_F(KeyboardOnDesktop, EscClosesCompanyInformationOnceBothOfItsUpdateBoxesAreAnswered)
{
    closeExpiryListAndShowRealBoxes();
    QMdiSubWindow *sub = openWindow(QStringLiteral("FrmCompanyInfo"));
    ASSERT_NE(sub, nullptr);
    const QSize size = sub->size();

    QStringList shown;
    const auto answerBox = [&shown] {
        QDeadlineTimer deadline(10000);
        while (!QApplication::activeModalWidget() && !deadline.hasExpired())
            settleFor(100);
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        shown << (box ? box->text() : QString());
        press(QStringLiteral("Return"));
    };
    // Each box waits for its answer: the next key comes while it is up.
    QTimer::singleShot(1000, [&] {
        answerBox();
        QTimer::singleShot(1000, answerBox);
    });
    press(QStringLiteral("alt+u"));
    QDeadlineTimer deadline(20000);
    while (shown.size() < 2 && !deadline.hasExpired())
        settleFor(100);
    settleFor(1000);
    EXPECT_EQ(shown, QStringList({QStringLiteral("Company Iformation Updated!!!"),
                                  QStringLiteral("Settings Updated!!!")}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(sub->size(), size) << "the window changed its size";
    press(QStringLiteral("Escape"));
    settleFor(1500);
    EXPECT_FALSE(m_main->mdiArea()->subWindowList().contains(sub)) << "the first Esc was lost";
}

// The merge opens on its options: Alt+O puts them away. A box over the
// window afterwards (a file refused, "MERGED SuccesfuLLy") is no return to
// the window: the lists stay open to the keyboard and the window stays where
// the user moved it.
TEST_F(KeyboardOnDesktop, AMessageBoxOverTheMergeLeavesItsListsOpen)
{
    closeExpiryListAndShowRealBoxes();
    auto *merge = m_main->findChild<QAction *>(QStringLiteral("mnumerge"));
    ASSERT_NE(merge, nullptr);
    merge->trigger();
    settleFor(1500);
    QMdiSubWindow *sub = m_main->mdiArea()->activeSubWindow();
    ASSERT_TRUE(sub && sub->widget() && sub->widget()->objectName() == QLatin1String("FrmBackUp"));
    QWidget *window = sub->widget();
    const auto optionsShown = [window] {
        return window->findChild<QWidget *>(QStringLiteral("FramMerge"))->isVisible();
    };
    const auto listsOpen = [window] {
        return window->findChild<QWidget *>(QStringLiteral("Frame1"))->isEnabled()
            && window->findChild<QWidget *>(QStringLiteral("CmdOK"))->isEnabled();
    };
    ASSERT_TRUE(optionsShown());
    press(QStringLiteral("alt+o"));
    settleFor(700);
    EXPECT_FALSE(optionsShown()) << "Alt+O did not reach the options' Ok";
    EXPECT_TRUE(listsOpen());

    sub->move(10, 10);
    settleFor(500);
    const QPoint placed = sub->pos();
    bool boxUp = false;
    QTimer::singleShot(1000, [&boxUp] {
        boxUp = QApplication::activeModalWidget() != nullptr;
        press(QStringLiteral("Return"));
    });
    Messages::info(QStringLiteral("Please select the file to be merged."));
    settleFor(1000);
    EXPECT_TRUE(boxUp);
    EXPECT_FALSE(optionsShown()) << "the options came back after the box";
    EXPECT_TRUE(listsOpen());
    EXPECT_EQ(sub->pos(), placed) << "the window was moved back to the centre";
}

} // namespace

int main(int argc, char **argv)
{
    // The desktop comes before the application, which connects to it.
    Desktop desktop;
    if (desktopMissing().isEmpty())
        qputenv("QT_QPA_PLATFORM", "xcb");
    else
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
