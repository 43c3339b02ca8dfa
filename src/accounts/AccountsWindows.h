#pragma once

#include <QColor>

class QPlainTextEdit;
class QWidget;

// Registers the windows of the accounts and parties with the window
// registry.
void registerAccountsWindows();

// What the windows of the accounts share.
namespace AccountsWindows {

// The back colour of the account windows.
inline QColor backColour()
{
    return QColor(0xFF, 0xE0, 0xC0);
}

// Paints `window` in `colour`, its buttons included.
void paintBackground(QWidget *window, const QColor &colour);

// A fixed tool-window border without minimise and maximise boxes, on the
// sub-window of the main window that holds `window` (call when it is shown).
void fixToolBorder(QWidget *window);

// Closes `window`, or the sub-window of the main window that holds it.
void closeWindow(QWidget *window);


} // namespace AccountsWindows
