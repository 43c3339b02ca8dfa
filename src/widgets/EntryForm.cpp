/*
 * Takes one window through browsing, adding and editing. The public methods set the key and blank
 * the fields first, then call setMode(), where the buttons, the setEditing hook, the saved mark
 * and the mode change together. That order matters: setMode() marks the fields as saved, so they
 * must already hold what the new mode starts from.
 */
#include "widgets/EntryForm.h"

#include "widgets/WindowHelpers.h"

#include <QCloseEvent>
#include <QWidget>

EntryForm::EntryForm(QWidget *window, Hooks hooks, Buttons buttons)
    : QObject(window), m_window(window), m_hooks(std::move(hooks)), m_buttons(buttons),
      m_unsaved(window)
{
    window->installEventFilter(this);
}

bool EntryForm::eventFilter(QObject *watched, QEvent *event)
{
    // Browsing closes without a question, because the mode is tested before closeAnyway() can ask.
    if (watched == m_window && event->type() == QEvent::Close && m_mode != Mode::Browse
        && !m_unsaved.closeAnyway()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void EntryForm::setMode(Mode mode)
{
    const bool editing = mode != Mode::Browse;
    if (m_buttons == Buttons::Standard) {
        if (editing)
            SetEditButtons(m_window);
        else
            SetBrowseButtons(m_window);
    }
    if (m_hooks.setEditing)
        m_hooks.setEditing(editing);
    // Marked even when the mode stays the same, so a second startAdd() begins from its fresh
    // blanks.
    m_unsaved.markSaved();
    if (mode != m_mode) {
        m_mode = mode;
        emit modeChanged(mode);
    }
}

void EntryForm::browse()
{
    setMode(Mode::Browse);
}

void EntryForm::startAdd()
{
    m_key = QVariant();
    if (m_hooks.blank)
        m_hooks.blank();
    setMode(Mode::Add);
}

bool EntryForm::startEdit()
{
    if (!hasKey())
        return false;
    setMode(Mode::Edit);
    return true;
}

void EntryForm::picked(const QVariant &key, PickWhileAdding then)
{
    m_key = key;
    if (m_mode == Mode::Add)
        setMode(then == PickWhileAdding::Edit ? Mode::Edit : Mode::Browse);
    // The fields now hold the record picked.
    m_unsaved.markSaved();
}

bool EntryForm::finish(const ActionResult &result)
{
    showResult(m_window, result);
    // A failed write leaves mode, key and typing as they were, ready for another try.
    if (!result.done)
        return false;
    m_key = QVariant();
    if (m_hooks.blank)
        m_hooks.blank();
    if (m_hooks.refresh)
        m_hooks.refresh();
    setMode(Mode::Browse);
    return true;
}

void EntryForm::cancel()
{
    if (m_hooks.blank)
        m_hooks.blank();
    setMode(Mode::Browse);
}
