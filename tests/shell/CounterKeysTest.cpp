// The keys of a day at the counter, one row per case, pressed as the
// keyboard brings them into the windows: an Alt key whose button is off
// types nothing into the box with the focus, and the box and the file stay
// as they were.
#include "accounts/FrmLedgerEntry.h"
#include "core/AppState.h"
#include "core/widgets/InputFilter.h"
#include "masters/FrmItems.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

namespace {

class CounterKeysTest : public DatabaseFixture, public ::testing::Test
{
protected:
    CounterKeysTest()
    {
        InputFilter::install();
        exec("INSERT INTO Tax (description, tax) VALUES ('GST 5', 5)");
    }

    QWidget *show(QWidget *window)
    {
        m_window.reset(window);
        window->resize(1366, 700);
        window->show();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        settle();
        return window;
    }

    ScriptedMessages m_messages;
    std::unique_ptr<QWidget> m_window;
};

// A key as the keyboard brings it: to the control with the focus, or to the
// window where none has it.
void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window, key, modifiers);
    settle();
}

struct MissedKey
{
    const char *kind;
    std::function<QWidget *(AppState &)> make;
    const char *box;
    const char *typed;
    QList<Qt::Key> altKeys;
    QList<const char *> off; // the buttons of those keys
    const char *stored; // what must stay as it was
};

} // namespace

TEST_F(CounterKeysTest, AnAltKeyWhoseButtonIsOffTypesNothing)
{
    const MissedKey cases[] = {
        {"a ledger name while adding: Add and Edit are off",
         [](AppState &state) -> QWidget * { return new FrmLedgerEntry(state); }, "TxtName",
         "Test", {Qt::Key_A, Qt::Key_E}, {"CmdAdd", "CmdEdit"}, "SELECT * FROM LedgerGroup"},
        {"an item name while adding: Exit is off",
         [](AppState &state) -> QWidget * { return new FrmItems(state); }, "TxtDescription",
         "ZINC", {Qt::Key_X}, {"CmdExit"}, "SELECT * FROM ItemInfo"},
    };
    for (const MissedKey &c : cases) {
        SCOPED_TRACE(c.kind);
        QPointer<QWidget> window = show(c.make(m_state));
        const QStringList before = rows(QLatin1String(c.stored));
        press(window, Qt::Key_A, Qt::AltModifier); // adding
        QWidget *box = child(window, c.box);
        box->setFocus(Qt::TabFocusReason);
        settle();
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(c.typed));
        for (const char *button : c.off)
            ASSERT_FALSE(enabled(window, button)) << button;
        for (Qt::Key key : c.altKeys)
            press(window, key, Qt::AltModifier);
        EXPECT_EQ(text(window, c.box), QLatin1String(c.typed));
        EXPECT_FALSE(window.isNull()) << "the window closed";
        EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
        EXPECT_EQ(rows(QLatin1String(c.stored)), before);
        m_window.reset();
        settle();
    }
}
