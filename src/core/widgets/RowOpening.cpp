/*
 * Turns a double click or Enter on a view's row into one signal, opened(), that says which of the
 * two it was. The object is a child of its view and lives as long as it does.
 */
#include "core/widgets/RowOpening.h"

#include "core/widgets/WindowHelpers.h"

#include <QAbstractItemView>
#include <QKeyEvent>

RowOpening *RowOpening::of(QAbstractItemView *view)
{
    if (!view)
        return nullptr;
    // One per view: a second filter would take Enter before the first saw it.
    if (auto *made = view->findChild<RowOpening *>(QString(), Qt::FindDirectChildrenOnly))
        return made;
    return new RowOpening(view);
}

RowOpening::RowOpening(QAbstractItemView *view) : QObject(view), m_view(view)
{
    view->installEventFilter(this);
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit opened(index, By::DoubleClick);
    });
}

bool RowOpening::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad's Enter carries KeypadModifier, so that one is let through; Ctrl+Enter goes on to
    // the view.
    if (!isEnterKey(key) || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid())
        emit opened(current, By::Enter);
    // Enter stops here even with no current row.
    return true;
}
