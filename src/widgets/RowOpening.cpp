/*
 * Turns the chosen clicks and key presses in an item view into one signal. The mouse ways arrive
 * through the view's own signals, the keys through an event filter, and the object is a direct
 * child of the view, which is how a later call finds it.
 */
#include "widgets/RowOpening.h"

#include "widgets/WindowHelpers.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include <optional>

RowOpening *RowOpening::of(QAbstractItemView *view, Ways ways)
{
    if (!view)
        return nullptr;
    if (auto *made = view->findChild<RowOpening *>(QString(), Qt::FindDirectChildrenOnly))
        return made;
    return new RowOpening(view, ways);
}

RowOpening::RowOpening(QAbstractItemView *view, Ways ways)
    : QObject(view), m_view(view), m_ways(ways)
{
    view->installEventFilter(this);
    for (const By by : {By::DoubleClick, By::Click}) {
        if (!ways.testFlag(by))
            continue;
        const auto signal =
            by == By::Click ? &QAbstractItemView::clicked : &QAbstractItemView::doubleClicked;
        // The way is captured by value, as the loop variable is gone when the signal comes.
        connect(view, signal, this, [this, by](const QModelIndex &index) {
            if (index.isValid())
                emit opened(index, by);
        });
    }
}

bool RowOpening::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Keypad Enter carries KeypadModifier, so that bit is ignored; Ctrl+Enter or Shift+Space goes
    // on to the view.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    std::optional<By> by;
    if (isEnterKey(key))
        by = By::Enter;
    else if (key->key() == Qt::Key_Space)
        by = By::Space;
    // An empty way must be ruled out before it is read.
    if (!by || !m_ways.testFlag(*by))
        return QObject::eventFilter(watched, event);
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid())
        emit opened(current, *by);
    return true;
}
