#include "support/WindowProbe.h"

#include "widgets/LongWork.h"
#include "widgets/ReportPreview.h"
#include "widgets/TypeAheadList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

void click(QWidget *window, const char *button)
{
    child<QPushButton>(window, button)->click();
}

bool enabled(QWidget *window, const char *name)
{
    return child(window, name)->isEnabled();
}

bool shown(QWidget *window, const char *name)
{
    return child(window, name)->isVisibleTo(window);
}

QString text(QWidget *window, const char *name)
{
    QWidget *control = child(window, name);
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *box = qobject_cast<QPlainTextEdit *>(control))
        return box->toPlainText();
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    ADD_FAILURE() << name << " shows no text";
    return {};
}

void type(QWidget *window, const char *name, const QString &value)
{
    QWidget *control = child(window, name);
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(value);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        if (combo->isEditable())
            combo->setEditText(value);
        else
            combo->setCurrentIndex(combo->findText(value));
    } else if (auto *box = qobject_cast<QPlainTextEdit *>(control)) {
        box->setPlainText(value);
    } else {
        ADD_FAILURE() << name << " takes no text";
    }
}

void typeAhead(QWidget *window, const char *name, const QString &typed)
{
    QWidget *box = child(window, name);
    box->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClicks(box, typed);
    QTest::qWait(TypeAheadList::kPauseMs + 100);
}

void focusIn(QWidget *window, const char *name)
{
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(child(window, name), &event);
}

QStringList gridRows(QWidget *window, const char *name)
{
    auto *grid = child<QTableWidget>(window, name);
    QStringList result;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QTableWidgetItem *cell = grid->item(r, c);
            cells << (cell ? cell->text() : QString());
        }
        result << cells.join(QLatin1Char('|'));
    }
    return result;
}

QStringList listRows(QWidget *window, const char *name)
{
    auto *view = child<QTableView>(window, name);
    QStringList result;
    if (!view)
        return result;
    const QAbstractItemModel *model = view->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (!view->isColumnHidden(c))
                cells << model->index(r, c).data().toString();
        }
        result << cells.join(QLatin1Char('|'));
    }
    return result;
}

QStringList captions(QWidget *window, const char *name)
{
    auto *view = child<QTableView>(window, name);
    QStringList result;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (!view->isColumnHidden(c))
            result << view->model()->headerData(c, Qt::Horizontal).toString();
    return result;
}

int rowOf(QTableWidget *grid, int column, const QString &value)
{
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->item(r, column) && grid->item(r, column)->text() == value)
            return r;
    }
    return -1;
}

void clickRow(QTableWidget *grid, int row)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool activate(QWidget *window)
{
    if (!window->isVisible())
        window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

QList<ReportPreview *> shownPreviews()
{
    QList<ReportPreview *> found;
    for (QWidget *shown : QApplication::topLevelWidgets())
        if (auto *preview = qobject_cast<ReportPreview *>(shown); preview && preview->isVisible())
            found << preview;
    return found;
}

bool settleUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents();
    settle();
    return done();
}

bool finishRun(QWidget *window)
{
    const QString kind = QStringLiteral("report ") + window->objectName();
    return settleUntil([&kind] { return !LongWork::isRunning(kind); });
}
