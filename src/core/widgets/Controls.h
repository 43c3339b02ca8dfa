#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The plain controls the windows build their forms from, each carrying its
// object name. The caller places them in a layout, which takes them over.
namespace Controls {

// A line edit that takes at most `maxLength` characters.
QLineEdit *lineEdit(const char *name, int maxLength = 32767);
// The same, right-aligned, for a number.
QLineEdit *numberEdit(const char *name, int maxLength = 32767);
// An editable combo box whose typed text is never added to its list.
QComboBox *typedCombo(const char *name);
// A push button with its caption.
QPushButton *button(const char *name, const QString &caption);
// A field's caption, white on dark blue; its mnemonic gives the focus to
// `buddy`.
QLabel *caption(const QString &text, QWidget *buddy = nullptr);

} // namespace Controls
