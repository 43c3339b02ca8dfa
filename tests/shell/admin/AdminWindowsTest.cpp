/*
 * Drives the admin windows as a user would: controls are found by object name, filled, clicked or
 * sent keys, and the outcome is read from the message boxes, the focus and the tables.
 * ScriptedMessages records the boxes, so it has to exist before a window that may show one. Tests
 * that depend on focus activate the window first, and settle() lets pending events run, such as
 * the deletion of a window that has closed. The tests of the about windows, the help card and the
 * picture box need no database.
 */
#include "AdminFixture.h"

#include "widgets/InputFilter.h"
#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"
#include "shell/admin/AdminWindows.h"
#include "shell/admin/FrmChangePass.h"
#include "shell/admin/FrmCompanyInfo.h"
#include "shell/admin/FrmDeleteUser.h"
#include "shell/admin/FrmNewUser.h"
#include "shell/admin/FrmTC.h"
#include "shell/admin/PictureLists.h"
#include "shell/admin/frmAbout.h"
#include "shell/admin/frmAbout1.h"
#include "shell/admin/frmFinancialYear.h"
#include "shell/admin/frmHelp.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QImage>
#include <QFile>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// Takes the first label whose text matches exactly. When there is none the test is marked failed
// but goes on with a null pointer, so callers must check before using it.
QLabel *labelWithText(QWidget *window, const QString &text)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->text() == text)
            return label;
    }
    ADD_FAILURE() << text.toStdString();
    return nullptr;
}

} // namespace

TEST(AdminWindowsRegistration, EveryWindowIsKnownByItsFormName)
{
    registerAdminWindows();
    for (const char *name : {"FrmNewUser", "FrmChangePass", "FrmDeleteUser", "FrmCompanyInfo",
                             "FrmTC", "frmFinancialYear", "FrmBackFile", "frmAbout", "frmAbout1",
                             "frmHelp"})
        EXPECT_TRUE(WindowRegistry::instance().has(name)) << name;
    // The registry is shared by the whole process, so it is emptied for the tests that follow. The
    // checks above are EXPECT, not ASSERT, so that this line is reached even when a name is
    // missing.
    WindowRegistry::instance().clear();
}

using AdminWindowsTest = AdminFixture;

TEST_F(AdminWindowsTest, CompanyInfoShowsTheRowsAndSavesBothHalves)
{
    ScriptedMessages messages;
    // The table holds the number before the next one: 99 here is shown as 100 in the window.
    ASSERT_TRUE(db().exec("UPDATE settings SET SaleBillPrefix = 'T/', SaleNoStart = 99"));
    FrmCompanyInfo window(m_state);
    EXPECT_EQ(child<QLineEdit>(&window, "TxtCompanyName")->text(), "My Shop");
    EXPECT_TRUE(child<QRadioButton>(&window, "OptTrading")->isChecked());
    EXPECT_EQ(child<QLineEdit>(&window, "TxtSalePrefix")->text(), "T/");
    EXPECT_EQ(child<QLineEdit>(&window, "TxtSaleStartNo")->text(), "100");
    // The modes are shown but cannot be changed; five kinds stay out of sight.
    EXPECT_TRUE(child<QRadioButton>(&window, "OptSalesAuto")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(&window, "OptSalesAuto")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(&window, "TxtSalePrefix")->isEnabled());
    // A child of a window that is not shown is never visible, so without this the two checks for
    // hidden fields would pass whatever the window did.
    window.show();
    EXPECT_FALSE(child(&window, "TxtPurStartNo")->isVisible());
    EXPECT_FALSE(child(&window, "TxtFaxNo")->isVisible());
    EXPECT_TRUE(child(&window, "TxtRetailStartNo")->isVisible());

    child<QLineEdit>(&window, "TxtContactNo")->setText("022-2400");
    child<QLineEdit>(&window, "TxtMobileNo")->clear();
    // Despite its name this option stands for wholesale, as the stored type and the mode below
    // show.
    child<QRadioButton>(&window, "OptManufacturing")->setChecked(true);
    // The leading digits count and the rest is dropped: "12abc" is read as 12 and stored as 11,
    // one less than shown.
    child<QLineEdit>(&window, "TxtSaleStartNo")->setText("12abc");
    click(&window, "CmdUpdate");
    EXPECT_EQ(messages.shown(),
              (QStringList{"Company Iformation Updated!!!", "Settings Updated!!!"}));
    EXPECT_EQ(rows("SELECT ContactNo, MobileNo, CompanyType FROM companyinfo"),
              QStringList{"022-2400|NA|WHOLESALE"});
    EXPECT_EQ(rows("SELECT SaleBillPrefix, SaleNoStart FROM settings"), QStringList{"T/|11"});
    // The window shows the NA that was stored for the empty field, so it agrees with the table
    // after a save.
    EXPECT_EQ(child<QLineEdit>(&window, "TxtMobileNo")->text(), "NA");
    EXPECT_EQ(m_state.BusinessMode, "WHOLESALE");

    child<QLineEdit>(&window, "TxtCompanyName")->setText("  ");
    // Qt reports a focus widget only in an active window, so the check of the focus below depends
    // on this.
    ASSERT_TRUE(activate(&window));
    click(&window, "CmdUpdate");
    EXPECT_EQ(messages.lastShown(), "Please Enter Valid Company Name");
    EXPECT_EQ(QApplication::focusWidget(), child(&window, "TxtCompanyName"));
}

// The company type by keyboard: Tab from the name reaches the type chosen,
// the arrows choose the other, Tab leaves for the contact number and
// Shift+Tab comes back to the chosen one; Alt+W and Alt+R choose too.
TEST_F(AdminWindowsTest, TheCompanyTypeIsOneStopOfTabChosenByTheArrows)
{
    InputFilter::install();
    FrmCompanyInfo window(m_state);
    ASSERT_TRUE(activate(&window));
    auto *wholesale = child<QRadioButton>(&window, "OptManufacturing");
    auto *retail = child<QRadioButton>(&window, "OptTrading");
    // Lets pending events run before asking, as the keyboard handling may move the focus later
    // than the key press itself.
    const auto focused = [] {
        settle();
        return QApplication::focusWidget();
    };
    child(&window, "TxtCompanyName")->setFocus(Qt::TabFocusReason);
    // The seeded company is retail, so the first Tab has to land on that option and not simply on
    // the first of the group.
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), retail);
    QTest::keyClick(focused(), Qt::Key_Left);
    EXPECT_EQ(focused(), wholesale);
    EXPECT_TRUE(wholesale->isChecked());
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), child(&window, "TxtContactNo"));
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), wholesale);
    QTest::keyClick(focused(), Qt::Key_Right);
    EXPECT_TRUE(retail->isChecked());
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), child(&window, "TxtCompanyName"));
    // The focus is in the company name here, so the Alt keys have to work from outside the group.
    QTest::keyClick(focused(), Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(wholesale->isChecked());
    QTest::keyClick(focused(), Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(retail->isChecked());
}

// A pasted name longer than its field is cut at the field's length, and an
// emoji the cut falls inside goes whole: what is stored reads back with no
// broken character.
TEST_F(AdminWindowsTest, ANameLongerThanItsFieldIsStoredWithoutABrokenCharacter)
{
    ScriptedMessages messages;
    // This character lies beyond the 16-bit range, so a QString holds it as two units, a surrogate
    // pair that can be cut in half.
    const QString smile = QStringLiteral("\U0001F600");
    // 500 characters each, ending in an emoji; the name's field takes 250
    // units and the address's 255, each the middle of an emoji.
    const QString name = QString(249, u'R') + smile + QString(248, u'r') + smile;
    // In the name the first emoji is units 250 and 251, and a cut after 250 would keep half of it.
    // In the address it is units 255 and 256, with the cut after 255. Dropping the half leaves 249
    // and 254 letters, the lengths expected below.
    const QString address = QString(254, u'A') + smile + QString(243, u'a') + smile;
    FrmCompanyInfo window(m_state);
    auto *nameField = child<QLineEdit>(&window, "TxtCompanyName");
    // The paste must replace the loaded name; text left in the field would use up part of its
    // length and move the cut away from the emoji.
    nameField->selectAll();
    QApplication::clipboard()->setText(name);
    nameField->paste();
    auto *addressBox = child<QPlainTextEdit>(&window, "TxtAddress");
    addressBox->selectAll();
    QApplication::clipboard()->setText(address);
    addressBox->paste();
    click(&window, "CmdUpdate");
    EXPECT_EQ(messages.shown().value(0), "Company Iformation Updated!!!");

    const Row stored = db().select("SELECT CompanyName, Address FROM companyinfo").first();
    const QString storedName = stored.text(QStringLiteral("CompanyName"));
    const QString storedAddress = stored.text(QStringLiteral("Address"));
    // Half a surrogate pair cannot be written as UTF-8 and turns into the replacement character,
    // so finding one would mean a broken cut.
    EXPECT_FALSE(storedName.contains(QChar::ReplacementCharacter));
    EXPECT_FALSE(storedAddress.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(storedName.toStdString(), QString(249, u'R').toStdString());
    EXPECT_EQ(storedAddress.toStdString(), QString(254, u'A').toStdString());
}

TEST_F(AdminWindowsTest, NewUserTakesTheTypedAccountAndKeepsItsList)
{
    ScriptedMessages messages;
    FrmNewUser window(m_state);
    auto *ids = child<QComboBox>(&window, "CmbUserName");
    // The single entry is blank although the database already has an admin user: the list does not
    // offer existing accounts. It still has one entry after a user is created.
    EXPECT_EQ(ids->count(), 1);
    EXPECT_EQ(ids->currentText(), "");
    ids->setEditText("Ravi");
    child<QLineEdit>(&window, "TxtNewPass")->setText("pw");
    child<QLineEdit>(&window, "TxtConfirmPass")->setText("pw");
    // All but the type is filled in, so this refusal comes from the missing type, and the typed
    // values stay for the second try.
    click(&window, "OkButton");
    EXPECT_EQ(messages.lastShown(), "Please select a user type");
    // Enter in the user name only moves on; on a type option it presses OK.
    ASSERT_TRUE(activate(&window));
    ids->setFocus();
    // With no default button, Enter in this field cannot submit a half-filled form. The role goes
    // back to OK once the focus reaches the type option.
    EXPECT_EQ(defaultButtonOf(&window), nullptr);
    auto *normal = child<QRadioButton>(&window, "Option2");
    normal->setFocus();
    normal->setChecked(true);
    EXPECT_EQ(defaultButtonOf(&window), child<QPushButton>(&window, "OkButton"));
    QTest::keyClick(normal, Qt::Key_Return);
    EXPECT_EQ(messages.lastShown(), "User successfully created");
    // The lower-case search finds "Ravi", so user ids compare without regard to case, while the
    // row keeps the spelling as typed. The 0 at the end is what Option2 stores.
    EXPECT_EQ(rows("SELECT * FROM users WHERE userids = 'ravi'"), QStringList{"Ravi|pw|0"});
    EXPECT_EQ(ids->count(), 1);
}

TEST_F(AdminWindowsTest, DeleteUserRefillsItsListAndSparesTheLoggedInUser)
{
    ScriptedMessages messages;
    ASSERT_TRUE(db().exec("INSERT INTO users VALUES ('clerk', 'pw', '0')"));
    // Written in capitals while the row says "admin": the check against deleting oneself has to
    // ignore case.
    m_state.CurrentUser = "ADMIN";
    FrmDeleteUser window(m_state);
    auto *list = child<QListWidget>(&window, "List1");
    ASSERT_EQ(list->count(), 2);
    click(&window, "OKButton");
    EXPECT_EQ(messages.lastShown(), "Please select userid");

    list->item(0)->setSelected(true); // admin
    click(&window, "OKButton");
    EXPECT_EQ(messages.lastShown(), "U have logged in with this user id. U can not delete it");
    // After these two lines clerk alone is selected, so the next click is no longer about the
    // logged-in user.
    list->item(1)->setSelected(true);
    list->item(0)->setSelected(false);
    click(&window, "OKButton");
    EXPECT_EQ(messages.lastShown(), "User successfully deleted");
    ASSERT_EQ(list->count(), 1);
    // Fetched anew, because refilling the list may have replaced the items read before.
    EXPECT_EQ(list->item(0)->text(), "admin");

    // Enter in the list presses OK, the default button.
    window.show();
    list->item(0)->setSelected(true);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(messages.lastShown(), "U have logged in with this user id. U can not delete it");
}

// With the program's own keyboard handling: Enter in the user name moves on,
// Enter in the field that gives OK back its role presses OK.
TEST_F(AdminWindowsTest, EnterInALateFieldPressesOkThroughTheProgramsKeyboardHandling)
{
    InputFilter::install();
    ScriptedMessages messages;
    ASSERT_TRUE(db().exec("INSERT INTO users VALUES ('clerk', 'old', '0')"));
    const struct
    {
        const char *label;
        // Builds the window with its fields filled, so that one Enter in the late field is enough
        // to save. It is called inside the loop, and the caller owns the result.
        std::function<QWidget *()> open;
        const char *afterUserName;
        const char *lateField;
        const char *message;
    } cases[] = {
        {"new user",
         [&] {
             auto *window = new FrmNewUser(m_state);
             child<QComboBox>(window, "CmbUserName")->setEditText("Ravi");
             child<QLineEdit>(window, "TxtNewPass")->setText("pw");
             child<QLineEdit>(window, "TxtConfirmPass")->setText("pw");
             child<QRadioButton>(window, "Option2")->setChecked(true);
             return window;
         },
         "TxtNewPass", "Option2", "User successfully created"},
        {"change password",
         [&] {
             auto *window = new FrmChangePass(m_state);
             auto *ids = child<QComboBox>(window, "CmbUserName");
             // Picks an existing account, so the clerk row has to be in the table before the
             // window is built.
             ids->setCurrentIndex(ids->findText("clerk"));
             child<QLineEdit>(window, "TxtCurrentPass")->setText("old");
             child<QLineEdit>(window, "TxtNewPass")->setText("pw");
             child<QLineEdit>(window, "TxtConfirmPass")->setText("pw");
             return window;
         },
         "TxtCurrentPass", "TxtConfirmPass", "User Password successfully changed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const std::unique_ptr<QWidget> window(c.open());
        ASSERT_TRUE(activate(window.get()));
        // The messages pile up over both cases, so the check for silence compares with the count
        // at this point, not with zero.
        const int shownBefore = int(messages.shown().size());

        QWidget *userName = child(window.get(), "CmbUserName");
        userName->setFocus();
        QTest::keyClick(userName, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), child(window.get(), c.afterUserName));
        EXPECT_EQ(messages.shown().size(), shownBefore);

        QWidget *late = child(window.get(), c.lateField);
        late->setFocus();
        QTest::keyClick(late, Qt::Key_Return);
        EXPECT_EQ(messages.lastShown(), QString::fromLatin1(c.message));
    }
    // With case ignored, clerk sorts before Ravi; a plain byte order would put the capital R first
    // and would not match 'ravi' at all. Both saves show here: the new account, and clerk's
    // password changed from old to pw.
    EXPECT_EQ(rows("SELECT * FROM users WHERE userids IN ('ravi', 'clerk') ORDER BY userids"),
              (QStringList{"clerk|pw|0", "Ravi|pw|0"}));
}

TEST_F(AdminWindowsTest, TermsAndFinancialYearSaveWhatTheWindowShows)
{
    ScriptedMessages messages;
    FrmTC terms(m_state);
    auto *text = child<QPlainTextEdit>(&terms, "TxtTC");
    EXPECT_EQ(text->toPlainText(), "Goods once sold will not be taken back.");
    // The blank at the end is dropped on saving and the line break inside is kept.
    text->setPlainText("E. & O.E.\nSubject to local jurisdiction. ");
    click(&terms, "CmdUpdate");
    EXPECT_EQ(messages.lastShown(), "Updated");
    EXPECT_EQ(rows("SELECT * FROM tc"), QStringList{"E. & O.E.\nSubject to local jurisdiction."});

    // The window deletes itself after a successful save, and QPointer turns null when that
    // happens, which is how the test can tell.
    QPointer<frmFinancialYear> year = new frmFinancialYear(m_state);
    year->show();
    EXPECT_EQ(child<QDateEdit>(year, "DTPFrom")->date(), QDate(2026, 4, 1));
    EXPECT_EQ(child<QDateEdit>(year, "DTPTo")->date(), QDate(2027, 3, 31));
    // One day before the start of 1 April 2026, so the save is refused.
    child<QDateEdit>(year, "DTPTo")->setDate(QDate(2026, 3, 31));
    click(year, "cmdUpdate");
    settle();
    ASSERT_TRUE(year); // a refusal leaves the window open
    // Only the start is moved. The end typed before the refusal is still in the window and now
    // makes a valid year, 1 April 2025 to 31 March 2026.
    child<QDateEdit>(year, "DTPFrom")->setDate(QDate(2025, 4, 1));
    click(year, "cmdUpdate");
    settle();
    EXPECT_FALSE(year);
    EXPECT_EQ(messages.lastShown(),
              "Financial Year  Successfully Updated \n\n 01-Apr-2025  To  31-Mar-2026  ");
    EXPECT_EQ(rows("SELECT * FROM financialYear"), QStringList{"2025-04-01|2026-03-31|1"});
}

// A window whose own read fails says once, in an error box, what could not
// be read and the database's reason.
TEST_F(AdminWindowsTest, AWindowWhoseReadFailsSaysSo)
{
    const struct
    {
        const char *table;
        std::function<QWidget *()> open;
    } cases[] = {
        {"tc", [this] { return new FrmTC(m_state); }},
        {"financialYear", [this] { return new frmFinancialYear(m_state); }},
        {"users", [this] { return new FrmNewUser(m_state); }},
        {"users", [this] { return new FrmChangePass(m_state); }},
        {"users", [this] { return new FrmDeleteUser(m_state); }},
        {"settings", [this] { return new FrmCompanyInfo(m_state); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        // Made afresh for each case, so kinds() lists the boxes of this one window and a second
        // box would fail the test.
        ScriptedMessages messages;
        // With the table under another name, the read made while the window is built fails in the
        // database itself.
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO gone").arg(QLatin1String(c.table)));
        std::unique_ptr<QWidget> window(c.open());
        // The name is put back before anything is checked, so the later cases find their tables.
        // The box was already recorded when the window was built.
        exec(QStringLiteral("ALTER TABLE gone RENAME TO %1").arg(QLatin1String(c.table)));
        EXPECT_EQ(messages.kinds(), QList<MessageKind>{MessageKind::Critical});
        EXPECT_TRUE(messages.lastShown().contains("could not be read"))
            << messages.lastShown().toStdString();
        // The reason from the database names the table it could not find, which shows that it was
        // passed on to the user.
        EXPECT_TRUE(messages.lastShown().contains(c.table, Qt::CaseInsensitive))
            << messages.lastShown().toStdString();
    }
}

TEST(AdminAboutWindows, CreditsScrollUntilEsc)
{
    QPointer<frmAbout> about = new frmAbout;
    about->show();
    const int start = about->scroll().top;
    // The text starts with its top at the lower edge of the box, just out of sight.
    EXPECT_EQ(start, about->scrollBox()->height());
    QElapsedTimer waited;
    waited.start();
    QTest::qWait(300);
    const int moved = start - about->scroll().top;
    EXPECT_GE(moved, 2);
    // The limit uses the time really waited, since a busy machine may take longer than 300 ms. At
    // exactly 300 ms it is 300 / 26 + 1 = 12 pixels, the extra one allowing for a step already due
    // when the clock started.
    EXPECT_LE(moved, waited.elapsed() / 26 + 1); // one pixel a step of more than 25 ms
    about->restartScroll();
    // No events run between the restart and this check, so the timer cannot have moved the text
    // yet.
    EXPECT_EQ(about->scroll().top, start);

    QTest::keyClick(about, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(about);
}

TEST(AdminAboutWindows, VersionAndNoSystemInformationProgram)
{
    ScriptedMessages messages;
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    // The search for the program follows PATH, so an empty folder makes it fail even on a machine
    // that has the program installed.
    qputenv("PATH", empty.path().toLocal8Bit());
    QPointer<frmAbout1> dialog = new frmAbout1;
    EXPECT_EQ(dialog->windowTitle(), "About Quorry Tesselin");
    EXPECT_EQ(child<QLabel>(dialog, "lblVersion")->text(), "Version 1.1.2");
    click(dialog, "cmdSysInfo");
    // Put back as soon as the click has been handled and before the checks, so no later test runs
    // with the changed PATH.
    qputenv("PATH", path);
    settle();
    EXPECT_EQ(messages.shown(), QStringList{"System Information Is Unavailable At This Time"});
    // The dialog goes away after the click even though there was no program to start.
    EXPECT_FALSE(dialog);
}

TEST(AdminAboutWindows, HelpCardLightsTheRowUnderTheMouse)
{
    frmHelp card;
    QLabel *tax = labelWithText(&card, "Tax Master");
    QLabel *taxKey = labelWithText(&card, "Ctrl + T");
    QLabel *unit = labelWithText(&card, "Unit Master");
    QLabel *unitKey = labelWithText(&card, "Ctrl + U");
    QLabel *sales = labelWithText(&card, "Stock Transfer");
    // Stops here if a label was not found, as the pointers are used below without further checks.
    ASSERT_TRUE(tax && taxKey && unit && unitKey && sales);
    const QColor green(0x00, 0x80, 0x00), magenta(0xFF, 0x00, 0xFF);

    // sendEvent delivers at once and does not take the event over, so one event on the stack can
    // serve for all three labels.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(tax, &enter);
    EXPECT_EQ(textColour(tax), magenta);
    EXPECT_EQ(textColour(taxKey), magenta);
    // No leave event is sent for the first row: entering another row is what puts the old one back
    // to green, both its name and its key.
    QApplication::sendEvent(unit, &enter);
    EXPECT_EQ(textColour(tax), green);
    EXPECT_EQ(textColour(taxKey), green);
    EXPECT_EQ(textColour(unit), magenta);
    EXPECT_EQ(textColour(unitKey), magenta);
    QApplication::sendEvent(sales, &enter); // the right column has no hover
    EXPECT_EQ(textColour(sales), green);
    // Entering a label of the right column leaves the lit row as it was, so the highlight stays
    // until another row or the card itself gets the mouse.
    EXPECT_EQ(textColour(unit), magenta);

    // A point two pixels inside the lower right corner, sent to the card itself and not to a
    // label: moving over the bare card puts the lit row out.
    QMouseEvent move(QEvent::MouseMove, QPointF(card.width() - 2, card.height() - 2),
                     card.mapToGlobal(QPointF(card.width() - 2, card.height() - 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&card, &move);
    EXPECT_EQ(textColour(unit), green);
    EXPECT_EQ(textColour(unitKey), green);
}

TEST(PictureLists, APictureIsShownWithinItsBoxAndAFileThatIsNoPictureLeavesItEmpty)
{
    QTemporaryDir folder;
    const QString photo = folder.filePath(QStringLiteral("photo.jpg"));
    // Ten times as wide as the box below and over eleven times as high, so a picture shown
    // unscaled would fail both limits.
    QImage big(2400, 1800, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    ASSERT_TRUE(big.save(photo, "JPG"));
    const QString broken = folder.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closed explicitly, because the file object lives on to the end of the test and the bytes
    // might still be in its buffer when the picture is read.
    file.close();

    QWidget window;
    PictureLists lists(&window);
    // The size is fixed before the picture is shown, so the box already has the measure the
    // picture must fit.
    lists.picture()->setFixedSize(240, 160);
    lists.showPicture(photo);
    const QSize shown = lists.picture()->pixmap().size();
    // An empty pixmap would also be within the limits, so this has to be ruled out first.
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_LE(shown.width(), 240);
    EXPECT_LE(shown.height(), 160);

    lists.showPicture(broken);
    // The good picture was in the box until now, so this also proves that the old one is cleared
    // and not left standing for a file that cannot be read.
    EXPECT_TRUE(lists.picture()->pixmap().isNull());
}
