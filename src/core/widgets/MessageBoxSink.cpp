#include "core/widgets/MessageBoxSink.h"

#include <QApplication>
#include <QMessageBox>

void MessageBoxSink::show(MessageKind kind, const QString &text, const QString &title)
{
    QWidget *parent = QApplication::activeWindow();
    switch (kind) {
    case MessageKind::Information:
        QMessageBox::information(parent, title, text);
        break;
    case MessageKind::Warning:
        QMessageBox::warning(parent, title, text);
        break;
    case MessageKind::Critical:
        QMessageBox::critical(parent, title, text);
        break;
    }
}

Answer MessageBoxSink::ask(const QString &text, const QString &title, bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    const auto pressed = QMessageBox::question(QApplication::activeWindow(), title, text, buttons,
                                               QMessageBox::Yes);
    if (pressed == QMessageBox::Yes)
        return Answer::Yes;
    if (pressed == QMessageBox::No)
        return Answer::No;
    return Answer::Cancel;
}
