#pragma once

#include <QColor>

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

} // namespace AccountsWindows
