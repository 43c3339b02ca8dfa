#pragma once

#include <QColor>
#include <QObject>

#include <functional>

class QFocusEvent;
class QWidget;

// The keyboard and focus behaviour every window of the program shares,
// installed once for the whole application:
// - A field that gets the focus turns light blue (RGB 192,192,255) and its
//   text is selected; when the focus leaves, its own colour comes back. A
//   combo box that only takes texts from its list opens that list when the
//   focus arrives from the keyboard.
// - Enter in a field presses the window's enabled default button (see
//   setDefaultButton) when it has one, else moves to the next field in tab
//   order; Enter on a push button presses it. Enter that picks from an open
//   drop-down list picks and moves on the same way. A window that handles
//   Enter in a field itself marks the field OwnEnterKey (and may move on with
//   focusNextField).
// - Tab and Shift+Tab leave a list or grid that is only read (no cell opens
//   for typing) to the next or previous control: it is one stop of Tab. A
//   date box is one stop too: its day, month and year are stepped by the
//   arrow keys or by typing, not by Tab.
// - Esc presses the window's cancel button (see setCancelButton) while it is
//   enabled, or runs what a window or a part of it gave for Esc (onEscape):
//   the nearest to the focus goes first. No window filters Esc itself.
// - A typed apostrophe is dropped, except in fields marked to keep it.
// - Alt and the letter of a button's or a caption's "&" in the window with
//   the focus press that button (or give the caption's field the focus)
//   before any shortcut of the main window: a window inside the main window
//   shares the letters with the main menu's titles. An Alt key that reaches
//   nothing (its button disabled or hidden, no such letter) does nothing:
//   no letter goes into the field. As parts of a window show or hide its
//   keys are given again (giveAccessKeysAgain). Ctrl+U, which empties a
//   field in Qt's own keys, is left to the main menu.
// - A date box that shows the month by name takes a typed month and digits
//   (MonthTyping).
// - A line edit or multi-line box full to its length (setMaxLength) refuses
//   what is typed or pasted past it with a message (tooLongMessage).
// - The keyboard is never left with no window: where a window of the program
//   that had it (a progress dialog, a message box, a preview) goes and the
//   window system hands it to none of the program's (a window manager that
//   never focused a dialog shown for a moment gives no focus back), the
//   window last active that is still shown takes it, so the next F-key or
//   Alt key works without a click.
// - A box's leave-action (onLeave) runs only when the user leaves the box,
//   never when code moves the focus.
// Fields are line edits, combo boxes, spin and date boxes, check boxes and
// radio buttons; multi-line text boxes keep Enter for new lines (one marked
// EnterMovesOn takes the line break and moves on). Qt's own
// dialogs (choosing a file, a printer...) are left to their own keys.
class InputFilter : public QObject
{
    Q_OBJECT
public:
    // Dynamic properties a window sets on a field (to true) to change this:
    static constexpr const char *KeepApostrophe = "keepApostrophe"; // typed ' stays
    static constexpr const char *OwnEnterKey = "ownEnterKey"; // the window handles Enter itself
    static constexpr const char *PlainFocus = "plainFocus"; // no colour, selection or drop-down
    // A multi-line box whose Enter types its line break and moves on.
    static constexpr const char *EnterMovesOn = "enterMovesOn";

    static QColor focusColour() { return QColor(192, 192, 255); }

    // Installs the filter on the application (once; later calls do nothing).
    static void install();

    // Marks `field` as keeping typed apostrophes.
    static void keepApostrophe(QWidget *field, bool keep = true);

    // A line edit or multi-line box full to its length (setMaxLength) refuses
    // a key typed or a text pasted past it with this message, once while it
    // stays full, and takes nothing of it: never a silent cut.
    static QString tooLongMessage(int length);

    // Runs `action` each time the user leaves `box` for another control of
    // its window: Tab, Shift+Tab or Enter moving on, a click, an access key.
    // Code moving the focus is no leaving: setFocus, a control hidden or
    // disabled while it has the focus (Qt then passes it on as by Tab), a
    // message box or another window taking it. This is the one way a window
    // acts on a box being left; what a box shows only while it has the focus
    // (a hint, a bold font) follows the focus itself (followFieldFocus).
    static void onLeave(QWidget *box, std::function<void()> action);
    // Whether `event`, a focus-out of `box`, is the user leaving it, as
    // onLeave takes it.
    static bool leftByUser(QWidget *box, const QFocusEvent &event);

    // Esc with the focus in `scope` (a window, or a control and what it
    // holds) runs `action`: a window with no button to press for Esc, a list
    // whose Esc steps back before the window goes, a box from which alone Esc
    // closes. A cancel button set on the same widget goes first while it is
    // enabled and shown; a scope nearer the focus goes before one further out.
    static void onEscape(QWidget *scope, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit InputFilter(QObject *parent) : QObject(parent) {}
};
