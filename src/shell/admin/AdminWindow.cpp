/*
 * Base widget of the administration windows that turns Enter and Esc into button clicks.
 * keyPressEvent gets the keys that a child widget has not consumed, finds the button through the
 * shared window helpers, and leaves to QWidget whatever it does not use.
 */
#include "shell/admin/AdminWindow.h"

#include "core/widgets/WindowHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

AdminWindow::AdminWindow(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

QPushButton *AdminWindow::defaultButton() const
{
    return defaultButtonOf(const_cast<AdminWindow *>(this));
}

void AdminWindow::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so it is let through; with Shift, Ctrl or Alt
    // held, the key goes to the base class.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (enter) {
            // A button with the focus is the one Enter presses.
            auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
            QPushButton *button = focused && isAncestorOf(focused) ? focused : defaultButton();
            if (button && button->isVisible() && button->isEnabled()) {
                button->click();
                return;
            }
        } else if (event->key() == Qt::Key_Escape) {
            QAbstractButton *cancel = cancelButtonOf(this);
            if (cancel && cancel->isEnabled()) {
                cancel->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}
