#pragma once

class QDateTimeEdit;
class QKeyEvent;
class QWidget;

// Typing into a date box that shows the month by name ("dd-MMM-yyyy",
// "MMM-yyyy"), which Qt's own box takes only by the arrow keys: the month
// by its name or the start of it ("Jun", "ju") or by its number ("06", "6"),
// the day and the year by digits, the parts parted by any sign or by the
// length of a part ("15062028"). Typing starts at the part the caret is in,
// or at the first part where the whole text is selected (as a field entered
// from the keyboard shows it); Backspace takes back the last key typed. The
// input filter hands every such box to it.
namespace MonthTyping {

// The date box with a month name in its format that `widget` is, or is the
// edit part of; nullptr for any other widget.
QDateTimeEdit *monthBox(QWidget *widget);

// Takes a typed key into the box; false for a key it leaves to the box (an
// arrow, Tab, Enter, a key with Ctrl or Alt), which also ends the typing.
bool keyPress(QDateTimeEdit *box, const QKeyEvent *key);

// The focus arrived: the next key typed starts afresh.
void restart(QDateTimeEdit *box);

} // namespace MonthTyping
