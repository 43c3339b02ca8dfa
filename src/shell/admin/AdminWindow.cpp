#include "shell/admin/AdminWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>

AdminWindow::AdminWindow(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void AdminWindow::setBackColour(const QColor &colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    setPalette(palette);
    setAutoFillBackground(true);
}

void AdminWindow::setDefaultButton(QPushButton *button)
{
    m_default = button;
}

void AdminWindow::setCancelButton(QPushButton *button)
{
    m_cancel = button;
}

void AdminWindow::closeWindow()
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

void AdminWindow::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (enter) {
            // A button with the focus is the one Enter presses.
            auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
            QPushButton *button = focused && isAncestorOf(focused) ? focused : m_default.data();
            if (button && button->isVisible() && button->isEnabled()) {
                button->click();
                return;
            }
        } else if (event->key() == Qt::Key_Escape && m_cancel && m_cancel->isEnabled()) {
            m_cancel->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
