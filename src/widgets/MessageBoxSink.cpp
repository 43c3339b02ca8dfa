#include "widgets/MessageBoxSink.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QStyle>

namespace {

// The window a box stands over: the active one while it is shown. A window
// on its way out (a long work's progress dialog that has ended and waits to
// be deleted) is still the active one for a moment; a box it held would be
// deleted with it while it waits for its answer. The program's main window
// takes the box then.
QWidget *boxParent()
{
    QWidget *active = QApplication::activeWindow();
    if (active && active->isVisible())
        return active;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible())
        return modal;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(top) && top->isVisible())
            return top;
    }
    return nullptr;
}

// A box made on the heap and held by a guard: should its window still go
// while it is up, the box goes with it, as a child does, and counts as
// closed, never freed a second time.
template <typename Box, typename... Args>
QPointer<Box> makeBox(Args &&...args)
{
    return new Box(std::forward<Args>(args)...);
}

// A box of a short message ("Saved!") is narrower than its title bar needs:
// the title, the icon before it and the buttons after it. The box is made
// as wide as that, so the title is read whole.
int exec(const QPointer<QMessageBox> &box)
{
    const int titleBar = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + 5 * titleBar;
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    const int answer = box->exec();
    if (!box)
        return QMessageBox::Cancel;
    delete box.data();
    return answer;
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
    exec(makeBox<QMessageBox>(iconOf(kind), title, text, QMessageBox::Ok, boxParent()));
}

namespace {

Answer askIn(QMessageBox::Icon icon, const QString &text, const QString &title, bool withCancel)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    QPointer<QMessageBox> box = makeBox<QMessageBox>(icon, title, text, buttons, boxParent());
    box->setDefaultButton(QMessageBox::Yes);
    const int pressed = exec(box);
    if (pressed == QMessageBox::Yes)
        return Answer::Yes;
    if (pressed == QMessageBox::No)
        return Answer::No;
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
    const QString text = QInputDialog::getText(boxParent(), title, prompt,
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return text;
}
