/*
 * Checks the helpers that give windows their shared behaviour: button states, centring, fixed tool
 * windows, text cleaning, default and cancel buttons, and length limits. Each test builds its own
 * small window, calls a helper, and reads the result back from the widgets, so no window is
 * carried from one test to the next. Where closing should destroy a window, the test holds it in a
 * QPointer and sends the deferred deletes by hand, because no event loop is running to do it.
 * Tests that depend on real focus activate the window first, while the default-button hand-over is
 * driven by focus events sent directly.
 */
#include "widgets/WindowHelpers.h"

#include "widgets/Controls.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A master window's buttons, named with letter cases of their own.
struct MasterButtons
{
    explicit MasterButtons(bool withFind)
    {
        // The spellings differ on purpose from those the tests look up, so a lookup that minded
        // case would find no button.
        for (const char *name : {"cmdadd", "CMDEDIT", "CmdDelete", "CMDSAVE", "cmdCancel", "cmdexit"})
            add(name);
        if (withFind)
            add("CmdFind");
    }
    void add(const char *name)
    {
        // The window is the parent, so it owns the buttons and they go when the struct does.
        auto *b = new QPushButton(QString::fromLatin1(name), &window);
        b->setObjectName(QString::fromLatin1(name));
    }
    // The result of the lookup is used unchecked, so ask only for a button that was added; CmdFind
    // exists only when withFind is true.
    bool enabled(const char *name) { return findButton(&window, name)->isEnabled(); }
    QWidget window;
};

} // namespace

TEST(WindowButtons, BrowseAndEditStatesFoundWithoutRegardToCase)
{
    // The second round has no Find button, so both state helpers must also cope with a window that
    // lacks one.
    for (bool withFind : {true, false}) {
        MasterButtons master(withFind);
        auto *save = qobject_cast<QPushButton *>(findButton(&master.window, "cmdSave"));
        // Save is made the default beforehand, so the later checks can tell that the edit state
        // leaves the role alone and the browse state moves it to Add.
        save->setDefault(true);

        SetEditButtons(&master.window);
        EXPECT_FALSE(master.enabled("CmdAdd"));
        EXPECT_FALSE(master.enabled("CmdEdit"));
        EXPECT_FALSE(master.enabled("CmdDelete"));
        EXPECT_TRUE(master.enabled("cmdCancel"));
        EXPECT_TRUE(master.enabled("cmdSave"));
        EXPECT_FALSE(master.enabled("CmdExit"));
        if (withFind) {
            EXPECT_FALSE(master.enabled("CmdFind"));
        }
        // The cancel role follows the state: Cancel while editing, Exit while browsing.
        EXPECT_EQ(cancelButtonOf(save), findButton(&master.window, "cmdCancel"));
        EXPECT_TRUE(save->isDefault()) << "the edit state keeps the default button";

        // This must come after the edit state: Find was disabled there, and its staying disabled
        // shows that browse does not touch it.
        SetBrowseButtons(&master.window);
        EXPECT_TRUE(master.enabled("CmdAdd"));
        EXPECT_TRUE(master.enabled("CmdEdit"));
        EXPECT_TRUE(master.enabled("CmdDelete"));
        EXPECT_FALSE(master.enabled("cmdCancel"));
        EXPECT_FALSE(master.enabled("cmdSave"));
        EXPECT_TRUE(master.enabled("CmdExit"));
        if (withFind) {
            EXPECT_FALSE(master.enabled("CmdFind")) << "browse leaves Find alone";
        }
        EXPECT_EQ(cancelButtonOf(save), findButton(&master.window, "CmdExit"));
        EXPECT_FALSE(save->isDefault());
        EXPECT_TRUE(qobject_cast<QPushButton *>(findButton(&master.window, "CmdAdd"))->isDefault());
    }
}

TEST(CenterInMainWindow, CentresInTheDocumentAreaAndNeverAboveIt)
{
    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1000, 700);
    main.show();
    // The viewport gets its real size only once the main window is laid out, and the expected
    // positions are computed from that size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    auto *small = new QWidget;
    QMdiSubWindow *smallSub = area->addSubWindow(small);
    smallSub->resize(400, 300);
    smallSub->show();
    CenterInMainWindow(small);
    const QSize client = area->viewport()->size();
    EXPECT_EQ(smallSub->pos(), QPoint((client.width() - 400) / 2, (client.height() - 300) / 2));

    auto *large = new QWidget;
    QMdiSubWindow *largeSub = area->addSubWindow(large);
    // Plain centring would put this window at (-100, -50), with its title bar out of reach; the
    // helper stops at 0 on both axes.
    largeSub->resize(client.width() + 200, client.height() + 100);
    largeSub->show();
    // Moved off the origin first, so that ending at (0, 0) must be the helper's work and not the
    // initial placement.
    largeSub->move(50, 50);
    CenterInMainWindow(large);
    EXPECT_EQ(largeSub->pos(), QPoint(0, 0));

    // A window of its own is centred over the main window's client area.
    QWidget dialog;
    dialog.resize(200, 100);
    CenterInMainWindow(&dialog);
    // A top-level window's position is in screen coordinates, so the area's corner is mapped to
    // the screen before the centring offset is added.
    const QPoint centralTopLeft = area->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(dialog.pos(), centralTopLeft + QPoint((area->width() - 200) / 2,
                                                    (area->height() - 100) / 2));
}

TEST(FixedToolWindow, HasATitleAndACloseBoxOnlyAndClosesWithItsFrame)
{
    QMainWindow main;
    auto *area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1000, 700);
    main.show();

    auto *tool = new QWidget;
    setFixedToolWindow(tool, 7635, 930);
    EXPECT_EQ(tool->minimumSize(), tool->maximumSize());
    // The width is given in units of 1440 to the inch: at 96 dpi, 7635 becomes 509 pixels.
    EXPECT_EQ(tool->width(), qRound(7635 * tool->logicalDpiX() / 1440.0));
    QPointer<QMdiSubWindow> sub = area->addSubWindow(tool);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    const Qt::WindowFlags flags = sub->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(sub->isVisible());

    // The helper is given the inner widget, yet it is the surrounding subwindow that must close
    // and, through WA_DeleteOnClose, be destroyed.
    closeWindow(tool);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
}

TEST(SanitizeFormInputs, CleansTextBoxesAndComboBoxes)
{
    QWidget form;
    // Outer blanks are trimmed, the apostrophe becomes a backquote, and the opening bracket and
    // double quotes are dropped, while the closing bracket stays.
    auto *name = new QLineEdit("  O'Brien [x] \"y\"  ", &form);
    auto *party = new QComboBox(&form);
    party->setEditable(true);
    party->setEditText(" [Ram's] ");
    // This combo box is not editable, so it can show only its own items; the cleaned spelling is
    // not among them, and the selection stays as it was.
    auto *city = new QComboBox(&form);
    city->addItems({"Agra", "D'Souza Nagar"});
    city->setCurrentIndex(1);
    auto *qty = new QSpinBox(&form);
    qty->setSuffix(" 'pcs'");

    SanitizeFormInputs(&form);
    EXPECT_EQ(name->text(), "O`Brien x] y");
    EXPECT_EQ(party->currentText(), "Ram`s]");
    EXPECT_EQ(city->currentText(), "D'Souza Nagar") << "a text not in the list is not forced in";
    EXPECT_EQ(qty->suffix(), " 'pcs'");
}

TEST(CloseButton, ClosesItsWindowAndIsItsCancelButton)
{
    // On the heap, because WA_DeleteOnClose deletes the window when it closes; the QPointer turns
    // null when that happens.
    QPointer<QWidget> window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto *field = new QLineEdit(window);
    QPushButton *exit = closeButton(window, "CancelButton");
    exit->setParent(window);
    EXPECT_EQ(exit->objectName(), "CancelButton");
    EXPECT_EQ(exit->text(), "E&xit");
    // The cancel button is looked up from a neighbouring field, which shows that the role belongs
    // to the window as a whole.
    EXPECT_EQ(cancelButtonOf(field), exit);
    window->show();
    exit->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// Enter that no field takes (in a list box, on a button without a default
// role) presses the focused button, else the default one; a window without
// the hand-over keeps Enter for itself.
TEST(PassEnterToDefaultButton, EnterFromAListPressesTheDefaultAndOnAButtonThatButton)
{
    for (bool passed : {true, false}) {
        SCOPED_TRACE(passed ? "passed" : "not passed");
        QWidget window;
        auto *list = new QListWidget(&window);
        list->addItems({"admin", "clerk"});
        auto *ok = new QPushButton("&Ok", &window);
        auto *other = new QPushButton("&Other", &window);
        QStringList pressed;
        QObject::connect(ok, &QPushButton::clicked, [&] { pressed << "ok"; });
        QObject::connect(other, &QPushButton::clicked, [&] { pressed << "other"; });
        setDefaultButton(&window, ok);
        if (passed)
            passEnterToDefaultButton(&window);
        // Without an active window setFocus would not give the widgets real focus, and which
        // button Enter presses depends on the focus.
        ASSERT_TRUE(activate(&window));

        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(pressed, passed ? QStringList({"ok"}) : QStringList());
        // The remaining steps hold only with the hand-over in place.
        if (!passed)
            continue;
        other->setFocus();
        QTest::keyClick(other, Qt::Key_Enter, Qt::KeypadModifier);
        // With the default button disabled, Enter from the list presses nothing, so the record
        // still ends at "other".
        ok->setEnabled(false);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(pressed, QStringList({"ok", "other"}));
    }
}

TEST(HandDefaultButtonByFocus, TheFirstFieldTakesTheRoleAwayAndALateFieldGivesItBack)
{
    QWidget window;
    auto *userName = new QComboBox(&window);
    auto *password = new QLineEdit(&window);
    auto *confirm = new QLineEdit(&window);
    auto *ok = new QPushButton("&OK", &window);
    handDefaultButtonByFocus(&window, ok, userName, {confirm});
    EXPECT_EQ(defaultButtonOf(password), nullptr) << "the role is the caller's to begin with";
    setDefaultButton(&window, ok);

    // Sends the focus event straight to the field, so the window need be neither shown nor active.
    const auto arrive = [](QWidget *field) {
        QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(field, &event);
    };
    // The password field is neither first nor late, so it leaves the role as it finds it: none
    // after the user name, OK after the confirm field. The last step shows that the first field
    // takes the role away again.
    const struct
    {
        QWidget *field;
        QPushButton *defaultAfter;
    } steps[] = {{userName, nullptr}, {password, nullptr}, {confirm, ok}, {password, ok},
                 {userName, nullptr}};
    for (const auto &step : steps) {
        arrive(step.field);
        EXPECT_EQ(defaultButtonOf(password), step.defaultAfter) << step.field->metaObject()->className();
    }
}

// A field keeps to its length in UTF-16 units, as the database's text does,
// and never keeps half of an emoji: typed, pasted at the end or in the
// middle, or set by the window.
TEST(MaxLength, AFieldCutsAtItsLengthWithoutHalvingACharacter)
{
    // One emoji takes two UTF-16 units, so a cut by units can fall inside it.
    const QString smile = QStringLiteral("\U0001F600");
    const QString letters = QStringLiteral("Ram Medical Store ");
    // Half a character does not survive UTF-8, as the database stores text.
    auto hasHalfACharacter = [](const QString &text) { return QString::fromUtf8(text.toUtf8()) != text; };
    // 500 characters ending in an emoji that the field's length of 10 halves.
    const QString name = QStringLiteral("Ram Medic") + smile + letters.repeated(27) + smile;

    std::unique_ptr<QLineEdit> edit(Controls::lineEdit("TxtName", 10));
    QApplication::clipboard()->setText(name);
    edit->paste();
    EXPECT_EQ(edit->text().toStdString(), "Ram Medic");
    edit->setText(name);
    EXPECT_EQ(edit->text().toStdString(), "Ram Medic");
    edit->setText(QStringLiteral("Ram Store"));
    edit->setCursorPosition(4);
    QApplication::clipboard()->setText(smile + smile);
    edit->paste(); // room for one unit, half of the first emoji
    EXPECT_EQ(edit->text().toStdString(), "Ram Store");
    // Eight units leave room for two: the first emoji on the clipboard fits exactly and the second
    // is dropped.
    edit->setText(QStringLiteral("Ram Stor"));
    edit->paste();
    EXPECT_EQ(edit->text(), QStringLiteral("Ram Stor") + smile) << edit->text().toStdString();
    edit->clear();
    QTest::keyClicks(edit.get(), QStringLiteral("Ram Medic"));
    // The key event carries both halves of the emoji as one text; with nine units taken neither
    // may enter.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, smile); // an emoji keyboard's key
    QApplication::sendEvent(edit.get(), &typed);
    EXPECT_FALSE(hasHalfACharacter(edit->text()));
    EXPECT_EQ(edit->text().toStdString(), "Ram Medic");

    QPlainTextEdit box;
    setMaxLength(&box, 10);
    QApplication::clipboard()->setText(name);
    box.paste();
    EXPECT_EQ(box.toPlainText().toStdString(), "Ram Medic");
    box.setPlainText(QStringLiteral("Ram Store"));
    // Pasting at the start shows that the excess is cut from the pasted text and not from the
    // letters already after the cursor.
    box.moveCursor(QTextCursor::Start);
    QApplication::clipboard()->setText(smile + QStringLiteral("x"));
    box.paste(); // the emoji and the x take three units where one is free
    EXPECT_EQ(box.toPlainText().toStdString(), "Ram Store");
    box.moveCursor(QTextCursor::End);
    // In this order the x comes first and takes the one free unit, and only the emoji is lost.
    QApplication::clipboard()->setText(QStringLiteral("x") + smile);
    box.paste();
    EXPECT_EQ(box.toPlainText().toStdString(), "Ram Storex");
}
