/*
 * Shows messages and questions as modal Qt dialogs over the active window. Messages and yes/no
 * questions run through the local exec, which widens the box first; a typed answer comes from Qt's
 * input dialog. A call returns once the user has closed the dialog.
 */
#include "core/widgets/MessageBoxSink.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

namespace {

// A box of a short message ("Saved!") is narrower than its title bar needs:
// the title, the icon before it and the buttons after it. The box is made
// as wide as that, so the title is read whole.
int exec(QMessageBox &box)
{
    const int titleBar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    QFont titleFont = box.font();
    titleFont.setBold(true);
    // A title 120 wide under a title bar 30 high asks for 120 + 5 * 30 = 270.
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + 5 * titleBar;
    // The box takes its size from its layout, so the width is asked for there: a spacer without
    // height, in a new last row across the columns.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box.exec();
}

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Critical:
        return QMessageBox::Critical;
    case MessageKind::Plain:
        return QMessageBox::NoIcon;
    }
    return QMessageBox::Information;
}

} // namespace

void MessageBoxSink::show(MessageKind kind, const QString &text, const QString &title)
{
    QMessageBox box(iconOf(kind), title, text, QMessageBox::Ok, QApplication::activeWindow());
    exec(box);
}

namespace {

Answer askIn(QMessageBox::Icon icon, const QString &text, const QString &title, bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    QMessageBox box(icon, title, text, buttons, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Yes);
    const int pressed = exec(box);
    if (pressed == QMessageBox::Yes)
        return Answer::Yes;
    if (pressed == QMessageBox::No)
        return Answer::No;
    // Escape counts as Cancel where that button is there, and as No in a box of Yes and No alone.
    return Answer::Cancel;
}

} // namespace

Answer MessageBoxSink::ask(const QString &text, const QString &title, bool withCancel)
{
    return askIn(QMessageBox::Question, text, title, withCancel);
}

Answer MessageBoxSink::askPlain(const QString &text, const QString &title)
{
    return askIn(QMessageBox::NoIcon, text, title, false);
}

std::optional<QString> MessageBoxSink::askText(const QString &prompt, const QString &title)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                               QLineEdit::Normal, QString(), &ok);
    // OK on an empty line gives an empty text; cancelling gives no value, so callers can tell the
    // two apart.
    if (!ok)
        return std::nullopt;
    return text;
}
