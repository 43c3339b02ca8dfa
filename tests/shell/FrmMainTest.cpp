// The main window and the login dialog on Qt's offscreen platform.
#include "core/AppState.h"
#include "core/Startup.h"
#include "widgets/InputFilter.h"
#include "widgets/OpenedWithValues.h"
#include "widgets/WindowRegistry.h"
#include "shell/DesktopPrograms.h"
#include "shell/FrmLogin.h"
#include "shell/FrmMain.h"
#include "shell/FrmSplash.h"
#include "shell/LoginCheck.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"
#include "support/WindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A child window that refuses to close while `refuse` is set, as the bill
// windows do when their question is answered No.
class RefusingWindow : public QWidget
{
public:
    // Read at every close attempt, so a test can clear it and let the very same window go on the
    // next try.
    bool refuse = true;

protected:
    // Ignoring the event makes the window's close() return false and leaves it open; accepting it
    // lets the close go through.
    void closeEvent(QCloseEvent *event) override
    {
        if (refuse)
            event->ignore();
        else
            event->accept();
    }
};

// A window that notes the report kind it is handed at every open.
class ReportKindWindow : public QWidget, public OpenedWithValues
{
public:
    // Only a reference to the caller's list is kept, so the list must outlive the window. The
    // fixture's `handed` does, as a member outliving the locals of a test body.
    explicit ReportKindWindow(QStringList &handed) : m_handed(handed) {}
    QList<QLatin1String> valuesTaken() const override { return {OpenValue::ReportKind}; }
    void openWith(const QVariantMap &values) override
    {
        // One entry per open, the window's name first, as in "frmReports: Exp. Report". Without a
        // report kind in `values` the text after the colon is empty, so a missing value shows up
        // in the comparison.
        m_handed << objectName() + ": " + values.value(OpenValue::ReportKind).toString();
    }

private:
    QStringList &m_handed;
};

} // namespace

// Each test builds its own FrmMain on the stack over the shared `state`, so the main window is
// gone before the fixture's members are. Menu items are run by name and the windows they open are
// read back from `made` and `handed`.
class Shell : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry is one object for the whole test binary, so registrations of an earlier
        // test would otherwise still be there to be opened.
        WindowRegistry::instance().clear();
        // Sends user settings to a temporary folder, so a user name remembered by one test reaches
        // neither the next test nor the settings of whoever runs them. It counts only for
        // QSettings objects created afterwards, so it comes before anything else that could read
        // them.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        state.AppFolder = fixture.folder();
        // A fatal failure here skips the test body, so no test runs on a database that did not
        // open.
        ASSERT_TRUE(OpenDatabase(state).ok());
    }
    // The registered factories capture the fixture, so they must be dropped before it is
    // destroyed.
    void TearDown() override { WindowRegistry::instance().clear(); }

    // A window that notes each time it is made, and the report kind it is
    // handed at each open (in `handed`).
    void registerWindow(const QString &name,
                        WindowRegistry::Instance kind = WindowRegistry::Instance::Shared)
    {
        // The name is captured by copy because callers pass literals, whose temporary QString is
        // gone when the factory runs later.
        WindowRegistry::instance().add(
            name,
            [this, name] {
                // Noted in the factory and not at the open: a shared window brought up a second
                // time adds to `handed` but not to `made`.
                made << name;
                auto *window = new ReportKindWindow(handed);
                // Set before the window is handed its values, since openWith() writes the object
                // name into its note. The tests also recognise the active window by it.
                window->setObjectName(name);
                window->resize(320, 200);
                return window;
            },
            kind);
    }

    // Gives the administrator's menus without the login dialog or a password. It goes through the
    // logged-off menus first, as the program does, and sets the user type before the login menus
    // are applied. `LoggedIn` is left untouched.
    void loginAsAdministrator(FrmMain &window)
    {
        window.applyLoggedOffMenus();
        state.UserType = "1";
        window.applyLoginMenus();
    }

    // Members are destroyed in reverse order, so `state`, which holds the database connection,
    // goes before the fixture whose folder the database was opened from.
    TestDatabase fixture;
    QTemporaryDir settingsDir;
    AppState state;
    ScriptedMessages messages;
    // Names in the order the windows were created, so the tests can check the order as well as the
    // number.
    QStringList made;
    QStringList handed;
};

TEST_F(Shell, AHiddenItemsShortcutOpensNothing)
{
    // The wholesale and journal windows are registered too: were a hidden item's shortcut to work,
    // its window would appear in `made` and the test would fail.
    for (const char *name : {"FrmItems", "FrmSales", "FrmSalesH", "frmJournal"})
        registerWindow(name);
    FrmMain window(state);
    loginAsAdministrator(window);
    // Shortcuts are matched only in the active window, so without this the keys would do nothing
    // and the checks for "nothing opened" would prove nothing.
    ASSERT_TRUE(activate(&window));

    QTest::keyClick(&window, Qt::Key_I, Qt::ControlModifier); // "&Raw Material", never shown
    QTest::keyClick(&window, Qt::Key_J, Qt::ControlModifier); // "&Journal", never shown
    // Checked before F8 is pressed, so the single message counted below can only be F8's.
    EXPECT_TRUE(messages.shown().isEmpty());
    QTest::keyClick(&window, Qt::Key_F8); // "Whole Sales", hidden for a retail company
    EXPECT_TRUE(made.isEmpty());
    // F8 says why no wholesale bill opens.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.lastShown().contains("opens only in a WHOLESALE company"))
        << messages.lastShown().toStdString();

    // These two keys show that shortcuts do reach the window, which gives the silence of the
    // hidden ones its meaning.
    QTest::keyClick(&window, Qt::Key_F2);
    QTest::keyClick(&window, Qt::Key_F7);
    EXPECT_EQ(made, QStringList({"FrmItems", "FrmSales"}));
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), 2);

    // A window not registered yet: its item is there, disabled.
    EXPECT_TRUE(window.action("mnupurchase")->isVisible());
    EXPECT_FALSE(window.action("mnupurchase")->isEnabled());

    window.runMenuItem("MnuLogoff");
    QTest::keyClick(&window, Qt::Key_F2);
    QTest::keyClick(&window, Qt::Key_F7);
    QTest::keyClick(&window, Qt::Key_F8);
    // Still the two windows from before the log-off: F2 and F7 no longer make anything.
    EXPECT_EQ(made.size(), 2);
    EXPECT_EQ(messages.shown().size(), 1); // logged off, F8 says nothing
    EXPECT_FALSE(window.action("mnuITEMMaster")->isEnabled());
}

// Alt and a letter opens a menu, and a letter in it runs an item only when
// no other item shown beside it has the letter: Qt only moves between items
// that share one. So no two items shown in one menu share their key, for a
// retail company and a wholesaler alike.
TEST_F(Shell, NoTwoItemsShownInAMenuShareTheirKey)
{
    // The flags are set before the main window is built, and each kind of company gets a fresh
    // one, so no menu state carries over from the first round.
    for (const auto &[sales, wholesale] : {std::pair{true, false}, std::pair{false, true}}) {
        SCOPED_TRACE(sales ? "retail" : "wholesale");
        state.SalesMenuVisible = sales;
        state.WholeSalesMenuVisible = wholesale;
        FrmMain window(state);
        loginAsAdministrator(window);
        QList<QMenu *> menus;
        for (QAction *title : window.menuBar()->actions())
            if (title->isVisible() && title->menu())
                menus << title->menu();
        // Submenus are appended to the list as they are met, so the loop ends only when every
        // visible level has been checked.
        while (!menus.isEmpty()) {
            QMenu *menu = menus.takeFirst();
            // Starts empty for each menu: the same letter in two different menus is no clash.
            QMap<int, QString> taken;
            for (QAction *item : menu->actions()) {
                if (!item->isVisible() || item->isSeparator())
                    continue;
                if (item->menu())
                    menus << item->menu();
                // The mnemonic of "&Save" is Alt+S; masking off the modifier leaves the plain key
                // S. A text without a mnemonic gives an empty sequence, whose first key is 0, and
                // is passed over.
                const int key = QKeySequence::mnemonic(item->text())[0].toCombined()
                    & ~Qt::KeyboardModifierMask;
                if (key == 0)
                    continue;
                // An expectation and not an assertion, so one run lists every clash in all the
                // menus.
                EXPECT_FALSE(taken.contains(key))
                    << menu->title().toStdString() << ": " << item->text().toStdString()
                    << " and " << taken.value(key).toStdString();
                taken.insert(key, item->text());
            }
        }
    }
}

// A window closed gives the keyboard back to the window used before it,
// whichever was opened first.
TEST_F(Shell, AClosedWindowHandsTheKeyboardToTheOneUsedBeforeIt)
{
    for (const char *name : {"frmReports", "frmSingLedg", "frmReceipt"})
        registerWindow(name);
    FrmMain window(state);
    loginAsAdministrator(window);
    ASSERT_TRUE(activate(&window));
    for (const char *name : {"frmReports", "frmSingLedg", "frmReceipt"})
        WindowRegistry::instance().open(name);
    QApplication::processEvents();
    // The list comes in the order of creation, so index 2 is the window opened last, frmReceipt.
    const QList<QMdiSubWindow *> opened = window.mdiArea()->subWindowList();
    ASSERT_EQ(opened.size(), 3);
    ASSERT_EQ(window.mdiArea()->activeSubWindow(), opened.at(2));

    opened.at(2)->close();
    QApplication::processEvents();
    ASSERT_NE(window.mdiArea()->activeSubWindow(), nullptr);
    // frmSingLedg was active just before frmReceipt; falling back to the first window in the list
    // would give frmReports instead.
    EXPECT_EQ(window.mdiArea()->activeSubWindow()->widget()->objectName(), "frmSingLedg");
}

TEST_F(Shell, TheLoginComesAtEveryResizeWhileLoggedOffAndFillsTheShell)
{
    registerWindow("frmReports");
    registerWindow("FrmNewUser");
    FrmMain window(state);
    window.applyLoggedOffMenus();
    window.show();
    EXPECT_EQ(window.loginDialog(), nullptr); // asked for after the event, not inside it
    settle();
    FrmLogin *login = window.loginDialog();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(window.sideBarDock()->isVisible());

    // The trailing blanks are deliberate: the login must accept the name with them, the status bar
    // shows "ADMIN", and the remembered name keeps them exactly as typed.
    login->txtUser()->setText("Admin  ");
    login->txtPassword()->setText("wrong");
    login->cmdOK()->click();
    EXPECT_EQ(messages.lastShown(), "Invalid User Name Or Password, try again!");
    // The same dialog object stays up after a wrong password, so the user name need not be typed
    // again.
    EXPECT_EQ(window.loginDialog(), login);

    // In capitals here and in small letters in the test of the Enter key: both must log in.
    login->txtPassword()->setText("ADMIN");
    login->cmdOK()->click();
    settle();
    EXPECT_EQ(window.loginDialog(), nullptr);
    EXPECT_TRUE(state.LoggedIn);
    EXPECT_EQ(window.statusPanel(2)->text(), "ADMIN");
    EXPECT_FALSE(window.statusPanel(4)->text().isEmpty());
    EXPECT_EQ(LoginCheck::rememberedUser(), "Admin  ");
    EXPECT_TRUE(window.sideBarDock()->isVisible());
    EXPECT_TRUE(window.sideBarButton(1, 1)->isEnabled());
    // Every login ends with the report list in its expiry mode.
    EXPECT_EQ(made, QStringList({"frmReports"}));
    EXPECT_EQ(handed, QStringList({"frmReports: Exp. Report"}));

    window.runMenuItem("MnuLogoff");
    EXPECT_FALSE(state.LoggedIn);
    EXPECT_TRUE(window.statusPanel(2)->text().isEmpty());
    EXPECT_TRUE(window.statusPanel(4)->text().isEmpty());
    // The side bar stays in sight but opens nothing until the next login.
    EXPECT_TRUE(window.sideBarDock()->isVisible());
    EXPECT_FALSE(window.sideBarButton(1, 1)->isEnabled());
    window.runSideBarItem(1, 1);
    EXPECT_EQ(made, QStringList({"frmReports"}));
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), 1); // open windows stay open

    EXPECT_EQ(window.loginDialog(), nullptr);
    // Logging off does not bring the login by itself; the next resize does. The size has to
    // change, since resizing to the same size sends no event.
    window.resize(window.width() - 20, window.height() - 20);
    settle();
    ASSERT_NE(window.loginDialog(), nullptr);
    EXPECT_EQ(window.loginDialog()->txtUser()->text(), "Admin  ");
}

TEST_F(Shell, EnterMovesFromTheUserNameAndLogsInFromThePassword)
{
    InputFilter::install(); // as the program runs
    FrmMain window(state);
    window.applyLoggedOffMenus();
    window.show();
    settle();
    FrmLogin *login = window.loginDialog();
    ASSERT_NE(login, nullptr);
    // A control has the focus only while its window is active, so the hasFocus() check below
    // depends on this.
    ASSERT_TRUE(activate(login));
    login->txtUser()->setFocus();
    login->txtUser()->setText("admin");
    QTest::keyClick(login->txtUser(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(login->txtPassword()->hasFocus());
    // Shows that the first Enter only moved the focus and did not press OK with an empty password.
    EXPECT_FALSE(state.LoggedIn);
    QTest::keyClicks(login->txtPassword(), "admin");
    QTest::keyClick(login->txtPassword(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(state.LoggedIn);
    EXPECT_EQ(window.loginDialog(), nullptr);
}

TEST_F(Shell, TheSideBarOpensEnquiriesAnewWithTheGeneralOneInFront)
{
    registerWindow("PurchaseEnquiry", WindowRegistry::Instance::NewEachTime);
    registerWindow("EnquiryForm", WindowRegistry::Instance::NewEachTime);
    FrmMain window(state);
    window.applyLoggedOffMenus();
    state.UserType = "0"; // the side bar is not restricted to administrators
    window.applyLoginMenus();
    window.show();

    window.runSideBarItem(3, 3);
    window.runSideBarItem(3, 3);
    // The general enquiry is made second in each pair, which leaves it in front. Four entries for
    // two clicks show that neither window was reused.
    EXPECT_EQ(made, QStringList({"PurchaseEnquiry", "EnquiryForm", "PurchaseEnquiry",
                                 "EnquiryForm"}));
    EXPECT_EQ(handed, QStringList({"PurchaseEnquiry: Purchase Details",
                                   "EnquiryForm: Purchase Details",
                                   "PurchaseEnquiry: Purchase Details",
                                   "EnquiryForm: Purchase Details"}));
    ASSERT_NE(window.mdiArea()->activeSubWindow(), nullptr);
    EXPECT_EQ(window.mdiArea()->activeSubWindow()->widget()->objectName(), "EnquiryForm");
}

// The side bar's "Enquiry" opens the item enquiry, anew at each click.
TEST_F(Shell, TheSideBarsEnquiryOpensTheItemEnquiry)
{
    registerWindow("ItemEnquiryForm", WindowRegistry::Instance::NewEachTime);
    FrmMain window(state);
    window.applyLoggedOffMenus();
    state.UserType = "0";
    window.applyLoginMenus();
    window.show();

    window.runSideBarItem(3, 1);
    window.runSideBarItem(3, 1);
    EXPECT_EQ(made, QStringList({"ItemEnquiryForm", "ItemEnquiryForm"}));
    EXPECT_EQ(handed, QStringList({"ItemEnquiryForm: Item Details", "ItemEnquiryForm: Item Details"}));
}

TEST_F(Shell, AChildThatRefusesStopsTheCloseBeforeTheBackupQuestion)
{
    // Made here so the test can change `refuse` later. The factory hands out this one object, so
    // the window may be opened only once.
    auto *refusing = new RefusingWindow;
    WindowRegistry::instance().add("FrmPurchase", [&] { return refusing; });
    FrmMain window(state);
    int ended = 0;
    QObject::connect(&window, &FrmMain::endProgram, [&](int) { ++ended; });
    loginAsAdministrator(window);
    window.show();
    window.runMenuItem("mnupurchase");

    // Queued before the first close, which must not use it up: the refusing child stops that close
    // before any question, and the answer then serves the second close.
    messages.answer(Answer::Yes);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(messages.asked().isEmpty());
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(WindowRegistry::instance().find("FrmPurchase"), refusing);

    refusing->refuse = false;
    EXPECT_TRUE(window.close());
    EXPECT_EQ(messages.asked(), QStringList({"Do you want Backup?"}));
    EXPECT_TRUE(messages.titles().contains("Backup"));
    EXPECT_EQ(messages.lastShown(), "Backup Completed");
    // One copy after two attempts: the refused close wrote no backup.
    const QStringList copies =
        QDir(fixture.folder() + "/Backup").entryList({"Database_*.mdb"}, QDir::Files);
    EXPECT_EQ(copies.size(), 1);
    EXPECT_EQ(ended, 1);
}

TEST_F(Shell, ExitAsksNothingAndMissingHelpProgramsAreOnlyReported)
{
    FrmMain window(state);
    int ended = 0;
    QObject::connect(&window, &FrmMain::endProgram, [&](int) { ++ended; });
    window.applyLoggedOffMenus();

    window.runMenuItem("mnuUpdateLatest");
    EXPECT_EQ(messages.lastShown(),
              "Updater file not found: " + QDir::toNativeSeparators(DesktopPrograms::updaterPath()));
    EXPECT_EQ(messages.kinds().last(), MessageKind::Warning);
    EXPECT_EQ(ended, 0);

    // With PATH pointing at an empty folder no keyboard program can be found, whatever the
    // computer has installed. It is restored before the next check, so the other tests keep
    // theirs.
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir noPrograms;
    qputenv("PATH", noPrograms.path().toLocal8Bit());
    window.runMenuItem("mnu_OSK");
    qputenv("PATH", path);
    EXPECT_EQ(messages.lastShown(), "No on-screen keyboard is installed on this computer.");

    window.runMenuItem("mnuExit");
    EXPECT_EQ(ended, 1);
    // After Exit the window closes without the backup question that an ordinary close asks.
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(messages.asked().isEmpty());
}

TEST_F(Shell, CancellingTheLoginEndsTheProgram)
{
    FrmMain window(state);
    // Starts at -1, so that 0 can only come from the signal.
    int exitCode = -1;
    QObject::connect(&window, &FrmMain::endProgram, [&](int code) { exitCode = code; });
    window.applyLoggedOffMenus();
    window.showLogin(true);
    ASSERT_NE(window.loginDialog(), nullptr);
    window.loginDialog()->cmdCancel()->click();
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(state.LoggedIn);
}

TEST_F(Shell, ADatabaseThatCannotBeOpenedAtTheLoginEndsTheProgramCleanly)
{
    QTemporaryDir empty;
    const QString before = QDir::currentPath();
    QDir::setCurrent(empty.path());
    // The fixture's `state` already has its database open, so a new one without a folder is used,
    // in an empty current folder where no database can be found.
    AppState fresh;
    FrmMain window(fresh);
    int exitCode = -1;
    QObject::connect(&window, &FrmMain::endProgram, [&](int code) { exitCode = code; });
    window.applyLoggedOffMenus();

    window.showLogin(true);
    // Put back before the checks, so that a failed assertion cannot leave the later tests in a
    // folder about to be deleted.
    QDir::setCurrent(before);
    // Exit code 1 tells this failure from a cancelled login, which ends with 0.
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(window.loginDialog(), nullptr);
    ASSERT_EQ(messages.kinds().size(), 1);
    EXPECT_EQ(messages.kinds().first(), MessageKind::Critical);
    EXPECT_FALSE(messages.lastShown().isEmpty());
}

// Needs no fixture, as it uses neither database nor main window. The ticks are called by hand, so
// the test does not wait for timers.
TEST(Splash, FillsTheBarThenHandsOverAtTheSecondLoadTick)
{
    int handedOver = 0;
    FrmSplash splash([&] { ++handedOver; });
    for (int tick = 0; tick < 20; ++tick)
        splash.progressTick();
    EXPECT_EQ(splash.progressBar()->value(), 150);
    EXPECT_TRUE(splash.label()->styleSheet().contains("#00ff00"));

    splash.loadTick();
    EXPECT_EQ(handedOver, 0);
    // The second tick hands over and the third must not do so again, so the count stays at 1.
    splash.loadTick();
    splash.loadTick();
    EXPECT_EQ(handedOver, 1);
}
