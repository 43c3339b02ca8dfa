#pragma once

#include "core/Loaded.h"

#include <QColor>
#include <functional>
#include <QList>
#include <QString>
#include <QValidator>

struct ActionResult;
class QEvent;
class QKeyEvent;
class QAbstractButton;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// Small helpers every window uses. None keeps any state of its own.

// A press of Enter, on the main keyboard or the number pad.
bool isEnterKey(const QKeyEvent *key);

// Places `window` in the middle of the main window's client area: a window
// shown inside the main window's document area is centred in that area; a
// window of its own is centred over the main window; any other widget is
// centred in its parent. A window larger than the area is placed at its top
// left corner, never above or left of it.
void CenterInMainWindow(QWidget *window);

// The standard buttons of a master window (CmdAdd, CmdEdit, CmdDelete,
// cmdSave, cmdCancel, CmdExit, CmdFind), found by object name without regard
// to case; a button the window lacks is skipped.
// Browse state: Add, Edit, Delete and Exit enabled, Save and Cancel disabled;
// Exit is the cancel button (Esc presses it) and Add the default button
// (Enter in a field presses it). Find is not touched.
void SetBrowseButtons(QWidget *window);
// Edit state: Add, Edit, Delete, Exit and Find disabled, Save and Cancel
// enabled; Cancel is the cancel button. The default button is not changed.
void SetEditButtons(QWidget *window);

// Cleans the text of every text box and combo box of `window` before it is
// used in a search: blanks trimmed, apostrophes turned into backticks,
// opening square brackets and double quotes removed (SafeText). A combo box
// that only takes texts from its list keeps its text unless the cleaned text
// is one of them.
void SanitizeFormInputs(QWidget *window);

// The button of `window` with that object name, compared without regard to
// case; nullptr when there is none.
QAbstractButton *findButton(QWidget *window, const QString &name);

// Makes `button` the window's cancel button: Esc in any of the window's
// fields presses it while it is enabled. nullptr takes the role away.
void setCancelButton(QWidget *window, QAbstractButton *button);
// Makes `button` the window's only default button (nullptr: none). While it
// is enabled, Enter in a field of the window presses it instead of moving on.
// Only a default set here (or by SetBrowseButtons) takes Enter from the
// fields; QPushButton::setDefault alone, or the button a dialog picks for
// itself, does not.
void setDefaultButton(QWidget *window, QAbstractButton *button);

// Enter that reaches `window` itself, taken by none of its controls (Enter
// in a list box, say), presses the push button with the focus, else the
// window's enabled default button, as in a dialog.
void passEnterToDefaultButton(QWidget *window);
// The default button handed over by the focus: `window` has no default
// button from the time `movesOn` takes the focus (Enter there moves on to
// the next field) until one of `givesBack` takes it, which makes `button`
// the default button again. Other fields leave the role as it is; until a
// watched field takes the focus, the window's default button is as set.
void handDefaultButtonByFocus(QWidget *window, QAbstractButton *button, QWidget *movesOn,
                              const QList<QWidget *> &givesBack);

// The cancel button and the enabled, visible default button of the window
// that `widget` is part of; nullptr when it has none.
QAbstractButton *cancelButtonOf(QWidget *widget);
QPushButton *defaultButtonOf(QWidget *widget);

// Moves the focus from `from` to the next field of its window in tab order,
// as the Tab key would (wrapping round at the end), or to the one before it.
// The options of one group are one field: from one of them the focus passes
// over the others. False when no other field can take the focus.
bool focusNextField(QWidget *from);
bool focusPreviousField(QWidget *from);
// The options that exclude one another with `option`: its button group's, or
// the radio buttons beside it; empty for none.
QList<QRadioButton *> optionsOf(QRadioButton *option);

// Follows the focus between the fields of `window` from its event filter:
// `entered` when a field takes the focus, `left` when the focus goes to
// another field of the window (or to none). A drop-down, a message box or
// another program taking the focus for a while and giving it back to the
// same field is neither; going over to another window of the program leaves
// the field as it is, to be come back to (however the focus comes back: a
// window's activation, a sub-window's, a click). Where the focus comes back, as the
// window is active again, to another field than it left (a refusal's box
// moved it), the one left is left and the other entered, as by Tab. Any
// other event passes untouched.
void followFieldFocus(QWidget *window, QObject *field, QEvent *event,
                      const std::function<void(QObject *)> &entered,
                      const std::function<void(QObject *)> &left);

// Calls `handler` with the widget that takes the keyboard focus anywhere in
// the program (none: nullptr), for as long as `window` is whole. Its teardown
// moves the focus as its controls go, after its own members are gone: from
// the moment its destructor has begun the handler is no longer called, so
// it may read whatever the window holds. Every window that follows the
// application's focus does it through here.
template<typename Window>
void followFocus(Window *window, std::function<void(QWidget *now)> handler);
void followFocusWhile(QWidget *window, std::function<bool()> whole,
                      std::function<void(QWidget *now)> handler);

template<typename Window>
void followFocus(Window *window, std::function<void(QWidget *now)> handler)
{
    // While its destructor runs, an object is no longer of its own class to
    // dynamic_cast, only of the base being destroyed.
    QWidget *base = window;
    followFocusWhile(base, [base] { return dynamic_cast<Window *>(base) != nullptr; },
                     std::move(handler));
}

// Gives the focus to the control of `window` that last had it, where that one
// can still take it (enabled, shown, reached by Tab), else to the first in tab
// order that can; nothing changes while the focus is inside the window. False
// when no control can take it.
bool focusFirstField(QWidget *window);

// The window a widget belongs to for these helpers: the nearest enclosing
// top-level window, window inside the document area, or widget that was given
// a cancel button.
QWidget *formOf(QWidget *widget);

// Keeps a line edit to at most `maxLength` UTF-16 units (its maxLength)
// without halving a character (cutToLength): what goes beyond is the end of
// the text just typed or pasted, and a character of two units (an emoji) that
// does not fit goes whole. Controls::lineEdit sets it.
void setMaxLength(QLineEdit *edit, int maxLength);
// The same for a multi-line text box: a key or a paste past it is refused by
// the input filter with a message, as in a line edit; what still goes beyond
// (a drop) is the text just added, before the cursor, and is taken out again.
void setMaxLength(QPlainTextEdit *box, int maxLength);
// The length setMaxLength gave a multi-line box; 0 when it has none.
int maxLengthOf(const QPlainTextEdit *box);

// The validator setMaxLength(QLineEdit *) gives: QLineEdit cuts what is typed
// or pasted at its maxLength, which can leave half of an emoji before the
// cursor; this takes that half out. A line edit that needs a validator of its
// own gives it this one as a base.
class WholeCharacters : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
// The light peach (&H00C0E0FF&) most windows of the program are painted in.
QColor windowBackColour();
// Paints `window` in `colour`, its buttons included, from edge to edge.
void paintBackground(QWidget *window, const QColor &colour = windowBackColour());

// Shows the result's messages one after the other, in boxes of its kind, then
// gives the focus to the control of `window` it names, if any.
void showResult(QWidget *window, const ActionResult &result);

// A read the window needs failed: shows what failed and the database's text
// in an error box. The window then changes nothing (a list keeps what it
// showed, no field is filled).
void showReadFailure(const QString &message);
// True when the read worked; otherwise shows its failure.
template<typename T>
bool readOrShow(const Loaded<T> &loaded)
{
    if (!loaded.ok())
        showReadFailure(loaded.message());
    return loaded.ok();
}

// Gives the buttons and captioned fields of `window` access keys that never
// clash: going through its controls in the order they were made, each keeps
// the "&" letter of its caption unless one made before it has that letter;
// then it (and a push button without one) takes the first free letter of its
// caption, a word's first letter before the others, and where none is free
// it has no key rather than another's. Controls the window hides are left
// alone. The window registry runs it on every window it makes; it runs
// again (giveAccessKeysAgain) whenever a part of such a window shows or hides,
// each control starting again from the caption it was made with (or given
// since by its window), so a key moved for a part that hid comes back.
void assignAccessKeys(QWidget *window);
// A control or part of a window given access keys showed or hid: its keys
// are given again once the program is idle (the input filter calls it).
void giveAccessKeysAgain(QWidget *part);

// Whether `event`, seen by `window`, is the window becoming the active one
// anew (from another window of the program, or the program from another):
// coming back from a box shown over it (a message, a question) is not, so
// what a window does as it is activated (maximising itself, centring)
// never runs after a message box. `window` hands it every event it sees.
bool activatedAnew(QWidget *window, const QEvent *event);

// Closes `window`, or the sub-window of the main window that holds it.
void closeWindow(QWidget *window);
// A push button that closes `window` (closeWindow) and that Esc presses: the
// window's cancel button.
QPushButton *closeButton(QWidget *window, const char *name,
                         const QString &caption = QStringLiteral("E&xit"));

// The main panel of a window that opens maximised: a new widget named `name`
// that becomes the whole of `window`'s layout, kept in its middle at most
// `widthTwips` by `heightTwips` and shrinking on a smaller screen. The
// caller fills the panel.
QWidget *centredPanel(QWidget *window, const char *name, int widthTwips, int heightTwips);

// Makes `window` a tool window of a fixed size, given in twips: it cannot be
// resized, and the sub-window of the main window that holds it has a title
// and a close box only (no minimise or maximise box).
void setFixedToolWindow(QWidget *window, int widthTwips, int heightTwips);
