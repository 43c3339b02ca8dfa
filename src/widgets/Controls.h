#pragma once

#include "core/Loaded.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The plain controls the windows build their forms from, each carrying its
// object name. The caller places them in a layout, which takes them over.
namespace Controls {

// A line edit that takes at most `maxLength` characters, never half of one
// (setMaxLength in WindowHelpers.h).
QLineEdit *lineEdit(const char *name, int maxLength = 32767);
// The same, right-aligned, for a number. It never cuts what is typed (the
// length asked for is only a least): a figure too large reaches the store
// whole and is refused there by its range (NumberRanges), and a stored or
// worked-out figure is never shown cut, nor saved back cut.
QLineEdit *numberEdit(const char *name, int maxLength = 32767);
// An editable combo box whose typed text is never added to its list.
QComboBox *typedCombo(const char *name);
// A date box showing "dd-MMM-yyyy" at `date`, its calendar dropping down to
// pick from; the input filter gives it the rest of a date field's keys (the
// month typed by name or number, Enter moving on). The month's name is
// English whatever the desktop's language, as the printed forms show it.
// Every date box of the program is made here.
QDateEdit *dateBox(const char *name, const QDate &date = QDate::currentDate());
// The same box for a month, "MMM-yyyy": a batch's expiry.
QDateEdit *monthBox(const char *name, const QDate &date = QDate::currentDate());
// A push button with its caption.
QPushButton *button(const char *name, const QString &caption);
// A plain label with its object name, showing `text`.
QLabel *namedLabel(const char *name, const QString &text = {});
// A frame (group box) with its object name and caption.
QGroupBox *frame(const char *name, const QString &caption = {});
// A field's caption, white on dark blue; its mnemonic gives the focus to
// `buddy`.
QLabel *caption(const QString &text, QWidget *buddy = nullptr);

// Replaces a combo box's list without a change signal; nothing is picked.
// The typed text of an editable box is emptied, or kept with KeepText::Yes.
enum class KeepText { No, Yes };
void fillCombo(QComboBox *combo, const QStringList &items, KeepText keep = KeepText::No);
// The same with a list just read: a failed read is shown (readOrShow) and
// leaves the box as it was. True when the box was filled.
bool fillComboOrShow(QComboBox *combo, const Loaded<QStringList> &items,
                     KeepText keep = KeepText::No);

// Writes a box from code without starting its change handling; a box that
// already shows the text is left alone, so its caret stays where the typing
// left it.
void quietly(QLineEdit *box, const QString &text);
void quietly(QComboBox *box, const QString &text);
// A date box likewise; an invalid date leaves the box as it is.
void quietly(QDateEdit *box, const QDate &date);
// Shows a figure in a box, quietly: none empties it, a number shows as
// number text. A box whose text already reads as that figure
// (NumberRanges::typedNumber) keeps it, so "5." or "05" being typed stays as
// typed, and so does a text that is no number while the figure is none.
void showFigure(QLineEdit *box, std::optional<double> figure);
// A typed box as a figure: none when it is empty, else as
// NumberRanges::typedNumber reads it (NaN for a text that is no number).
std::optional<double> typedFigure(const QLineEdit *box);

// Shows a field's text in bold type or in its plain type again.
void setBold(QWidget *field, bool bold);

// Tab moves through `widgets` in the order given.
void tabOrder(const QList<QWidget *> &widgets);

// Places a field with its caption in a form grid: the caption at `column`,
// the field beside it over `span` columns. The caption's mnemonic gives the
// field the focus.
QLabel *addField(QGridLayout *grid, int row, int column, const QString &caption, QWidget *field,
                 int span = 1);

} // namespace Controls
