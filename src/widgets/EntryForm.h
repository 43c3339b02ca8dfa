#pragma once

#include "core/ActionResult.h"
#include "widgets/UnsavedChanges.h"

#include <QObject>
#include <QVariant>

#include <functional>

class QWidget;

// The one skeleton of every window that browses, adds, edits and deletes
// records. It keeps the window's mode and the key of the record picked from
// its list, switches the standard buttons (SetBrowseButtons/SetEditButtons)
// and, after a write, shows the result and on success blanks the fields,
// refreshes the list and returns to browsing. The window keeps its own
// fields and its rules class; it tells the skeleton what happened. While a
// record is added or edited, closing the window (Esc, Exit, its close box)
// with typing not saved asks "Want to Exit without Saving?" first.
class EntryForm : public QObject
{
    Q_OBJECT
public:
    enum class Mode { Browse, Add, Edit };

    struct Hooks
    {
        // Empties every field.
        std::function<void()> blank;
        // Reads the list again (keeping its place).
        std::function<void()> refresh;
        // Opens or closes the fields for typing; optional.
        std::function<void(bool editing)> setEditing;
    };

    // Standard: the skeleton switches the standard buttons with the mode.
    // Own: it leaves the window's buttons as they are, for a window whose
    // one button adds or updates by the mode (and that never disables it).
    enum class Buttons { Standard, Own };

    EntryForm(QWidget *window, Hooks hooks, Buttons buttons = Buttons::Standard);

    Mode mode() const { return m_mode; }
    bool isAdding() const { return m_mode == Mode::Add; }
    bool isEditing() const { return m_mode == Mode::Edit; }
    // The key of the picked record; invalid when none is picked.
    const QVariant &key() const { return m_key; }
    bool hasKey() const { return m_key.isValid(); }

    // Browse state: the standard buttons in their browse state, the fields
    // closed. The picked key stays.
    void browse();
    // Add: the fields blanked and open, no picked key.
    void startAdd();
    // Edit of the picked record: false (and nothing changes) when no record
    // is picked.
    bool startEdit();
    // A record was picked from the list (the window has loaded its fields
    // through its rules class by this key). A pick while adding ends the
    // adding (Browse), or with PickWhileAdding::Edit turns it into an edit of
    // the picked record, for a window whose list stays usable while typing.
    enum class PickWhileAdding { Browse, Edit };
    void picked(const QVariant &key, PickWhileAdding then = PickWhileAdding::Browse);
    // Forgets the picked record without touching the fields.
    void clearKey() { m_key = QVariant(); }
    // Shows the result of a save or a delete; on success blanks the fields,
    // forgets the key, refreshes the list and returns to browsing. True when
    // the write was done.
    bool finish(const ActionResult &result);
    // Leaves adding or editing: fields blanked, browse state.
    void cancel();

signals:
    void modeChanged(EntryForm::Mode mode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setMode(Mode mode);

    QWidget *m_window;
    Hooks m_hooks;
    Buttons m_buttons;
    Mode m_mode = Mode::Browse;
    QVariant m_key;
    // What the fields held as the adding or editing began.
    UnsavedChanges m_unsaved;
};
