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

// The typing shows a day its month does not have (31 typed, then Feb: the
// box can hold no such date and shows the 28th). Ended by a key that is no
// typing (Enter, Tab, an arrow, Alt and a letter) or by the focus leaving,
// the date is refused: the box goes back to the date it showed before the
// typing, "Please enter a valid date." is shown and the focus is in the box
// again. True when it refused; false, and nothing done, otherwise.
bool endsOnImpossibleDay(QDateTimeEdit *box, const QKeyEvent *key);
bool leftOnImpossibleDay(QDateTimeEdit *box);

} // namespace MonthTyping
