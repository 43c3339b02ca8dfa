// The shell's rules without a window: which menus a login shows, the login
// check, the year-end check and the exit back-up.
#include "core/AppState.h"
#include "core/Database.h"
#include "core/Startup.h"
#include "shell/DesktopPrograms.h"
#include "shell/ExitBackup.h"
#include "shell/FinancialYear.h"
#include "shell/LoginCheck.h"
#include "shell/MainMenus.h"
#include "shell/PrinterPage.h"
#include "shell/VoucherReportCopy.h"
#include "support/LockedAtBegin.h"
#include "support/ScriptedMessages.h"
#include "support/TestDatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The shortcuts that act: those of the items shown with every menu above them.
std::set<std::string> actingShortcuts(const MainMenus &menus)
{
    // Reads the shortcut's first character, so an item without a key must hold an empty string and
    // not a null pointer. isShown is asked rather than isVisible, because an item's own flag can
    // be on while its menu is hidden.
    std::set<std::string> keys;
    for (const MenuItem &item : MainMenus::items()) {
        if (*item.shortcut && menus.isShown(QLatin1String(item.name)))
            keys.insert(item.shortcut);
    }
    return keys;
}

// Takes the first set by value, so the shared key constants stay unchanged and calls can be
// nested. A key found in both sets is kept once.
std::set<std::string> join(std::set<std::string> a, const std::set<std::string> &b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// The keys that act for both user types. The six cases expect exactly these for user type "0".
const std::set<std::string> kReportKeys = {"Ctrl+F2", "Ctrl+F6", "Ctrl+F7", "Ctrl+D", "F11"};
// The keys added for user type "1". The sale key is left out because it depends on the company: F7
// goes with mnusales, F8 with mnuWholeSales.
const std::set<std::string> kAdminKeys = {"F2", "F3", "F6", "Ctrl+U", "Ctrl+T", "Shift+F6",
                                          "Shift+F7"};

} // namespace

// ---------------------------------------------------------------- menus

struct MenuCase
{
    const char *userType;
    // Compared by exact case. "Wholesale" is a third value beside "WHOLESALE" and "RETAIL", and
    // gets the retail sale item.
    const char *companyType;
    QStringList menuBar;
    const char *saleItem; // the one sale item shown, or nullptr
    std::set<std::string> keys;
};

// Runs once for each user and company pair, each time with its own database and AppState, so no
// case sees the menus or session of another.
class LoginMenus : public ::testing::TestWithParam<MenuCase>
{
};

TEST_P(LoginMenus, ShowTheMenusOfTheUserAndTheSaleItemOfTheCompany)
{
    const MenuCase &c = GetParam();
    TestDatabase fixture;
    // The type is written before the state opens the database, so both the opening and
    // applyCompanyType find the type of this case.
    ASSERT_TRUE(fixture.open()->exec("UPDATE Companyinfo SET CompanyType = ?", {c.companyType}));
    AppState state;
    ASSERT_TRUE(OpenDatabase(state).ok());
    MainMenus menus;
    menus.applyCompanyType(state);

    // The logged-off menus are checked before any login, which gives the starting point: two
    // menus, and F12 as the one key that acts.
    menus.applyLoggedOffMenus(state);
    EXPECT_FALSE(state.LoggedIn);
    EXPECT_EQ(menus.shownMenuBar(), QStringList({"Main", "&Help"}));
    EXPECT_EQ(actingShortcuts(menus), std::set<std::string>{"F12"});
    EXPECT_TRUE(menus.isShown("MNULogin"));
    EXPECT_FALSE(menus.isShown("MnuLogoff"));

    // An administrator's session and Log-Off come first, as at a shop
    // counter; the next login must not inherit anything from it.
    state.UserType = "1";
    // UserType has to be set before this call, which chooses the menus by it and also marks the
    // state as logged in.
    menus.applyLoginMenus(state);
    menus.applyLoggedOffMenus(state);

    state.UserType = c.userType;
    menus.applyLoginMenus(state);
    EXPECT_TRUE(state.LoggedIn);
    EXPECT_EQ(menus.shownMenuBar(), c.menuBar);
    // Compares the whole set, so a key left acting from the administrator's session fails the case
    // just as a missing key does.
    EXPECT_EQ(actingShortcuts(menus), c.keys);
    EXPECT_FALSE(menus.isShown("MNULogin"));
    EXPECT_TRUE(menus.isShown("MnuLogoff"));
    EXPECT_TRUE(menus.isShown("mnuExit"));
    // Tests both sale items against the one expected. With a nullptr the right side is false for
    // both, so neither may show; the null test must come first, before the name is compared.
    for (const char *sale : {"mnusales", "mnuWholeSales"})
        EXPECT_EQ(menus.isShown(sale), c.saleItem && QLatin1String(sale) == c.saleItem) << sale;
    EXPECT_FALSE(menus.isShown("returnBill"));
    // The merge of another shop's file is the administrator's, as the help
    // card says.
    EXPECT_EQ(menus.isShown("mnumerge"), QLatin1String(c.userType) == "1");
    // isVisible gives the item's own flag, isShown also needs the menus above it. For "WHOLESALE"
    // the flag is on, yet the item stays out of reach.
    EXPECT_EQ(menus.isVisible("mnuProduction"), QLatin1String(c.companyType) != "RETAIL");
    EXPECT_FALSE(menus.isShown("mnuProduction")); // its menu "Item" is never shown
}

// The texts must match the menu captions letter for letter, including the & that marks the access
// key and the spelling of "A&dmininstration".
const QStringList kAdminBar = {"Main", "A&dmininstration", "&Master", "&Transaction",
                               "&Reports", "&Help"};
const QStringList kUserBar = {"Main", "&Reports", "&Help"};

// Two user types by three company types. "WHOLESALE" alone swaps mnusales and F7 for mnuWholeSales
// and F8, and for user type "0" the company makes no difference to the bar or the keys.
INSTANTIATE_TEST_SUITE_P(
    UserByCompany, LoginMenus,
    ::testing::Values(
        MenuCase{"1", "RETAIL", kAdminBar, "mnusales", join(join(kAdminKeys, kReportKeys), {"F7"})},
        MenuCase{"1", "WHOLESALE", kAdminBar, "mnuWholeSales",
                 join(join(kAdminKeys, kReportKeys), {"F8"})},
        MenuCase{"1", "Wholesale", kAdminBar, "mnusales",
                 join(join(kAdminKeys, kReportKeys), {"F7"})},
        MenuCase{"0", "RETAIL", kUserBar, nullptr, kReportKeys},
        MenuCase{"0", "WHOLESALE", kUserBar, nullptr, kReportKeys},
        MenuCase{"0", "Wholesale", kUserBar, nullptr, kReportKeys}));

// Walks the items in their listed order and collects the names. A parent named before it has been
// listed fails, so a new menu must go above its entries; a null menu marks an item with no parent.
// Names must be unique because items are looked up by name.
TEST(MainMenus, EveryItemSitsInAMenuBuiltBeforeIt)
{
    QStringList seen;
    for (const MenuItem &item : MainMenus::items()) {
        if (item.menu) {
            EXPECT_TRUE(seen.contains(QLatin1String(item.menu))) << item.name;
        }
        EXPECT_FALSE(seen.contains(QLatin1String(item.name))) << "twice: " << item.name;
        seen << QLatin1String(item.name);
        if (item.command == MenuCommand::OpenWindow) {
            EXPECT_NE(item.window, nullptr) << item.name;
        }
    }
    for (const SideBarItem &entry : MainMenus::sideBarItems()) {
        // A side bar entry either borrows a menu item by name, which must then exist, or names a
        // window of its own. An entry with neither would have nothing to do.
        if (entry.actsAs) {
            EXPECT_NE(MainMenus::find(entry.actsAs), nullptr) << entry.caption;
        } else {
            EXPECT_NE(entry.window, nullptr) << entry.caption;
        }
    }
}

TEST(MainMenus, SideBarSaleFollowsTheExactCompanyType)
{
    // Finds the sale entry by its two position numbers, so moving entries in the side bar means
    // changing them here as well.
    const SideBarItem *sale = MainMenus::findSideBarItem(2, 4);
    ASSERT_NE(sale, nullptr);
    EXPECT_STREQ(MainMenus::sideBarAction(*sale, "WHOLESALE")->window, "FrmSalesH");
    EXPECT_STREQ(MainMenus::sideBarAction(*sale, "Wholesale")->window, "FrmSales");
    EXPECT_STREQ(MainMenus::sideBarAction(*sale, "RETAIL")->window, "FrmSales");
}

// ---------------------------------------------------------------- login

class Login : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto db = fixture.open();
        ASSERT_TRUE(db->exec("INSERT INTO users VALUES ('CLERK', 'Counter1', '0')"));
        // The three added users store their type as the text '0', as NULL and as the number 1. The
        // login has to turn these into "0", "0" and "1".
        ASSERT_TRUE(db->exec("INSERT INTO users VALUES ('helper', 'h', NULL)"));
        ASSERT_TRUE(db->exec("INSERT INTO users VALUES ('owner', 'o', 1)"));
        ASSERT_TRUE(OpenDatabase(state).ok());
        // Sends native user settings to a temporary folder, away from those of the person running
        // the tests. It affects QSettings objects made afterwards, so it belongs in SetUp.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    }

    // Declared before the state, so it is destroyed after it: the state's connection closes while
    // the database's folder still exists.
    TestDatabase fixture;
    QTemporaryDir settingsDir;
    AppState state;
};

struct LoginCase
{
    const char *user;
    const char *password;
    LoginCheck::Outcome outcome;
    // The name expected back, in capitals however it was typed or stored; empty, like the type,
    // when the login is refused.
    const char *name;
    const char *userType;
};

TEST_F(Login, FindsTheUserByBoundValuesIgnoringCase)
{
    using O = LoginCheck::Outcome;
    // Spaces around the name and the password are dropped and case is ignored, so "  admin  " with
    // " admin " finds ADMIN. Quotes and dashes are compared as plain text and match no user. A
    // field of spaces alone counts as empty and gets its own outcome.
    const LoginCase cases[] = {
        {"admin", "admin", O::Good, "ADMIN", "1"},
        {"Admin", "ADMIN", O::Good, "ADMIN", "1"},
        {"  admin  ", " admin ", O::Good, "ADMIN", "1"},
        {"clerk", "counter1", O::Good, "CLERK", "0"},
        {"helper", "h", O::Good, "HELPER", "0"},
        {"owner", "o", O::Good, "OWNER", "1"},
        {"admin", "wrong", O::Wrong, "", ""},
        {"' or ''='", "' or ''='", O::Wrong, "", ""},
        {"admin' --", "x", O::Wrong, "", ""},
        {"   ", "admin", O::EmptyUser, "", ""},
        {"admin", "   ", O::EmptyPassword, "", ""},
    };
    for (const LoginCase &c : cases) {
        const LoginCheck::Result r = LoginCheck::check(state.db(), c.user, c.password);
        EXPECT_EQ(r.outcome, c.outcome) << c.user << " / " << c.password;
        EXPECT_EQ(r.user, c.name) << c.user;
        EXPECT_EQ(r.userType, c.userType) << c.user;
    }
    const LoginCheck::Result wrong = LoginCheck::check(state.db(), "admin", "wrong");
    EXPECT_EQ(wrong.message, "Invalid User Name Or Password, try again!");
    EXPECT_EQ(wrong.title, "Login");
    EXPECT_EQ(LoginCheck::check(state.db(), "", "x").message, "Please Enter Valid User Name");
    EXPECT_EQ(LoginCheck::check(state.db(), "a", "").message, "Please Enter Valid Password");
}

TEST_F(Login, KeepsTheNameAsTypedAndFillsTheSession)
{
    // The remembered name keeps its spaces, unlike the name that check returns, so the two must
    // not be exchanged.
    LoginCheck::rememberUser(" admin ");
    EXPECT_EQ(LoginCheck::rememberedUser(), " admin ");

    const LoginCheck::Result good = LoginCheck::check(state.db(), " admin ", "admin");
    LoginCheck::begin(state, good, QTime(14, 30, 5));
    EXPECT_EQ(state.CurrentUser, "ADMIN");
    EXPECT_EQ(state.StatusBarUser, "ADMIN");
    EXPECT_EQ(state.UserType, "1");
    // Looks for the minutes and the padded seconds alone, which leaves the format of the hour
    // open.
    EXPECT_TRUE(state.LoginTime.contains("30")) << state.LoginTime.toStdString();
    EXPECT_TRUE(state.LoginTime.contains("05")) << state.LoginTime.toStdString();

    // Log-Off empties the status bar; the user stays known until the next login.
    MainMenus().applyLoggedOffMenus(state);
    EXPECT_TRUE(state.StatusBarUser.isEmpty());
    EXPECT_TRUE(state.LoginTime.isEmpty());
    EXPECT_EQ(state.CurrentUser, "ADMIN");
}

// ---------------------------------------------------------------- financial year

class YearEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenDatabase(state).ok());
        state.AppFolder = fixture.folder();
    }
    // Empties the table first, so that run finds exactly one year.
    void setYear(const char *start, const char *end)
    {
        ASSERT_TRUE(state.db().exec("DELETE FROM financialYear"));
        ASSERT_TRUE(state.db().exec("INSERT INTO financialYear VALUES (?, ?, '1')", {start, end}));
    }

    TestDatabase fixture;
    AppState state;
    ScriptedMessages messages;
    // A fixed day in place of the clock, chosen as the day after a year that ends on 31 March
    // 2026.
    const QDate today{2026, 4, 1};
};

TEST_F(YearEnd, AnEndedYearIsAnnouncedAndGetsItsFolder)
{
    setYear("2025-04-01", "2026-03-31");
    FinancialYear::run(state, today);
    EXPECT_EQ(state.FinYearStart, QDate(2025, 4, 1));
    EXPECT_EQ(state.FinYearEnd, QDate(2026, 3, 31));
    ASSERT_EQ(messages.shown(),
              QStringList({"            ~::~  WELCOME  ~::~  \n \n        New Financial Year "
                           "Started! \n Please Set New Financial Year to Continue..  ",
                           "Continue..."}));
    // The two spaces at the end belong to the folder's name. For 1 April 2026 the name joins the
    // year before and the current one: 2025-2026.
    const QString folder = fixture.folder() + "/Backup/2025-2026  ";
    EXPECT_EQ(FinancialYear::yearFolderName(today), "2025-2026  ");
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // The next login says it again and keeps the folder.
    FinancialYear::run(state, today);
    // Each message adds two strings, its text and its title, so two runs give 2 x 2 = 4.
    EXPECT_EQ(messages.shown().size(), 4);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(YearEnd, AYearEndingTodayOrAnEmptyTableSaysNothing)
{
    // The last day equals today, so the year has not ended yet: its dates are loaded, but no
    // message or folder follows. The test for an ended year is strict.
    setYear("2025-04-01", "2026-04-01");
    FinancialYear::run(state, today);
    EXPECT_EQ(state.FinYearEnd, QDate(2026, 4, 1));

    ASSERT_TRUE(state.db().exec("DELETE FROM financialYear"));
    // A date that no row holds, so the check below shows that an empty table leaves the state's
    // year alone.
    state.FinYearStart = QDate(2020, 4, 1);
    FinancialYear::run(state, today);
    EXPECT_EQ(state.FinYearStart, QDate(2020, 4, 1));
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fixture.folder() + "/Backup"));
}

// The year's row reads, but the test of its last day cannot run: the login
// is told, and neither the year nor the Backup folder changes.
TEST_F(YearEnd, AYearThatCannotBeReadIsToldAndChangesNothing)
{
    setYear("2025-04-01", "2026-03-31");
    state.FinYearStart = QDate(2020, 4, 1);
    // SQLite asks this function while it prepares a statement, and for a function call it passes
    // the name as the second text. Refusing date() stops the statement that uses it, while a plain
    // read of the row still works.
    const auto refuseDate = [](void *, int action, const char *, const char *function,
                               const char *, const char *) {
        return action == SQLITE_FUNCTION && QByteArray(function) == "date" ? SQLITE_DENY
                                                                           : SQLITE_OK;
    };
    sqlite3_set_authorizer(DatabaseInternals::handle(state.db()), refuseDate, nullptr);
    FinancialYear::run(state, today);
    // Removes the refusal right after the run, so later statements on this connection are not
    // affected.
    sqlite3_set_authorizer(DatabaseInternals::handle(state.db()), nullptr, nullptr);

    EXPECT_EQ(state.FinYearStart, QDate(2020, 4, 1));
    ASSERT_EQ(messages.kinds(), QList<MessageKind>{MessageKind::Critical});
    EXPECT_TRUE(messages.lastShown().startsWith("The financial year could not be read."));
    EXPECT_FALSE(QFileInfo::exists(fixture.folder() + "/Backup"));
}

// ---------------------------------------------------------------- printer page

TEST(PrinterPage, TakesTheStoredPageOrSixtyByForty)
{
    TestDatabase fixture;
    AppState state;
    ASSERT_TRUE(OpenDatabase(state).ok());
    // The printer table has no row yet, so the page falls back to 60 by 40.
    PrinterPage::load(state);
    EXPECT_EQ(state.PrinterHeight, 60);
    EXPECT_EQ(state.PrinterWidth, 40);
    ASSERT_TRUE(state.db().exec("INSERT INTO printer VALUES (72, 80)"));
    PrinterPage::load(state);
    EXPECT_EQ(state.PrinterHeight, 72);
    EXPECT_EQ(state.PrinterWidth, 80);

    ASSERT_TRUE(state.db().exec("DROP TABLE printer"));
    const Done failed = PrinterPage::load(state);
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.message().contains("no such table")) << failed.message().toStdString();
    // A failed load puts back 60 by 40 instead of keeping the 72 by 80 read before, and still
    // reports the error.
    EXPECT_EQ(state.PrinterHeight, 60);
    EXPECT_EQ(state.PrinterWidth, 40);
}

// ---------------------------------------------------------------- exit back-up

namespace {

// The exit back-up at once; the failure's text in `error`, "" when none.
QString writeBackup(AppState &state, const QDateTime &when, QString &error)
{
    // On failure the path comes back empty and the message is set, so callers can test the path
    // alone.
    const Loaded<QString> written = ExitBackup::write(state, when);
    error = written.message();
    return written.valueOr(QString());
}

} // namespace

TEST(ExitBackup, CopiesTheOpenDatabaseEncryptedAndReplacesASameNamedCopy)
{
    TestDatabase fixture;
    AppState state;
    ASSERT_TRUE(OpenDatabase(state).ok());
    state.AppFolder = fixture.folder();
    // Added through the open connection, so the copy must hold rows written since the database was
    // opened.
    ASSERT_TRUE(state.db().exec("INSERT INTO users VALUES ('CLERK', 'c', '0')"));
    const QDateTime when(QDate(2026, 12, 10), QTime(14, 30, 5));

    QString error;
    const QString first = writeBackup(state, when, error);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    // The name carries day, month and year, then hour, minute and second: 10 December 2026 at
    // 14:30:05 gives 10122026_143005.
    EXPECT_EQ(QFileInfo(first).absoluteFilePath(),
              QFileInfo(fixture.folder() + "/Backup/Database_10122026_143005.mdb")
                  .absoluteFilePath());

    // A second copy within the same second replaces the first.
    ASSERT_TRUE(state.db().exec("INSERT INTO users VALUES ('PACKER', 'p', '0')"));
    ASSERT_EQ(writeBackup(state, when, error), first) << error.toStdString();

    auto copy = Database::open(first, kDatabasePassword, &error);
    ASSERT_TRUE(copy) << error.toStdString();
    // PACKER was added between the two copies, so the counts would differ if the first copy had
    // stayed in place.
    EXPECT_EQ(copy->scalar("SELECT COUNT(*) FROM users").toInt(),
              state.db().scalar("SELECT COUNT(*) FROM users").toInt());
    EXPECT_EQ(copy->scalar("SELECT CompanyName FROM Companyinfo").toString(), state.CompName);
    EXPECT_FALSE(Database::open(first, "wrong password", &error));
}

TEST(ExitBackup, AFolderThatCannotBeMadeIsReportedNotCompleted)
{
    TestDatabase fixture;
    AppState state;
    ASSERT_TRUE(OpenDatabase(state).ok());
    // A file stands where the folder Backup would go.
    state.AppFolder = fixture.folder();
    QFile blocker(fixture.folder() + "/Backup");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_TRUE(writeBackup(state, QDateTime::currentDateTime(), error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// ---------------------------------------------------------------- voucher reports

TEST(VoucherReportCopy, TakesTheVouchersOfOneTypeOrLeavesTheTableAsItWas)
{
    TestDatabase fixture;
    AppState state;
    ASSERT_TRUE(OpenDatabase(state).ok());
    Database &db = state.db();
    ASSERT_TRUE(db.exec("INSERT INTO AccountLedger (Type, BillNo, AccName) VALUES "
                        "('Journal', '1', 'Rent'), ('Contra', '2', 'Bank'), "
                        "('Journal', '3', 'Cash')"));
    // An older row that must outlast the locked attempt and then give way to the first copy that
    // succeeds.
    ASSERT_TRUE(db.exec("INSERT INTO tmpGroupBalance (Type, BillNo) VALUES ('Old', '9')"));
    // Sorts the numbers in an inner query before joining them, so the text compared does not
    // depend on the order of insertion.
    auto billNos = [&] {
        return db.scalar("SELECT group_concat(BillNo) FROM (SELECT BillNo FROM tmpGroupBalance "
                         "ORDER BY BillNo)")
            .toString();
    };

    ActionResult copied;
    {
        // The inner block limits the lock's life: it is gone before the next fill, which has to
        // succeed. The result is declared outside so its message can be read afterwards.
        LockedAtBegin locked(fixture, db);
        copied = VoucherReportCopy::fill(db, "Journal");
        EXPECT_FALSE(copied.done);
    }
    EXPECT_TRUE(copied.message().contains("database is locked")) << copied.message().toStdString();
    EXPECT_EQ(billNos(), "9");

    copied = VoucherReportCopy::fill(db, "Journal");
    ASSERT_TRUE(copied.done) << copied.message().toStdString();
    EXPECT_EQ(billNos(), "1,3");

    // A copy whose last statement fails keeps the one made before.
    ASSERT_TRUE(db.exec("CREATE TRIGGER refuse BEFORE INSERT ON tmpGroupBalance "
                        "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    // The trigger lets the old rows be removed and then refuses the first insert. Bills 1 and 3
    // are still there afterwards only if the removal is undone together with the failed insert.
    copied = VoucherReportCopy::fill(db, "Contra");
    EXPECT_EQ(copied.outcome, ActionResult::Outcome::Failed);
    EXPECT_TRUE(copied.message().contains("disk is full")) << copied.message().toStdString();
    EXPECT_EQ(billNos(), "1,3");
}

TEST(DesktopPrograms, TheUpdaterStartsInTheDataFolderNotItsOwn)
{
    QTemporaryDir programFolder;
    QTemporaryDir dataFolder;
    ASSERT_TRUE(programFolder.isValid() && dataFolder.isValid());
    // A stand-in updater that notes the folder it was started in.
    const QString updater = programFolder.filePath("TesselinUpdater");
    QFile script(updater);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Writes to a temporary name and renames it, so the waiting test cannot open a half-written
    // note. pwd -P gives the path with links resolved, which is why the comparison uses
    // canonicalFilePath.
    script.write("#!/bin/sh\npwd -P > started-in.tmp && mv started-in.tmp started-in\n");
    script.close();
    // Without the execute permission the system would refuse to start the script.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);

    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dataFolder.path()));
    ScriptedMessages messages;
    const bool started = DesktopPrograms::startUpdater(updater);
    // The current folder belongs to the whole process, so it is put back before the result is
    // asserted; a failed start then leaves later tests where they were.
    QDir::setCurrent(before);
    ASSERT_TRUE(started);
    EXPECT_TRUE(messages.shown().isEmpty());

    QFile note(dataFolder.filePath("started-in"));
    // The call returns without waiting for the script's note, so the test looks every 20 ms for up
    // to 10 seconds. If the note has not come by then, opening it below fails the test.
    for (QDeadlineTimer wait(10000); !note.exists() && !wait.hasExpired();)
        QThread::msleep(20);
    ASSERT_TRUE(note.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(note.readAll()).trimmed(),
              QFileInfo(dataFolder.path()).canonicalFilePath());
}
