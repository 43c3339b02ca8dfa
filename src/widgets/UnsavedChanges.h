#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QLineEdit;

// What a document window (a bill, a purchase) holds that its last save did
// not store: a box typed into since the document was last opened, started
// or saved, a line being entered, or a line added, changed or removed since
// (a bill's lines are stored as they are added; what was typed around them
// waits for its save). Another window that would put a document into it asks first.
class UnsavedChanges
{
public:
    explicit UnsavedChanges(QWidget *window) : m_window(window) {}

    // The line editor's boxes keep some of a line after it is added or
    // cancelled (its discount, tax type, expiry): a line is being entered
    // while the item box holds one, whatever the others hold.
    void setLineEditor(QWidget *editor, QLineEdit *item);
    // Only these boxes hold the document: the others of the window are its
    // criteria or numbers it gives itself.
    void watchOnly(const QList<QWidget *> &boxes);

    // The window shows the document as stored, or a new one with nothing
    // entered yet: what its boxes hold now loses nothing.
    void markSaved();
    // A line of the document was added, changed or removed: stored with the
    // boxes as they stand, but the document awaits its save.
    void markLinesChanged();

    bool any() const;
    // True when nothing would be lost, or the user answers Yes to "Want To
    // Continue...".
    bool continueOver() const;
    // The same as the window closes: true when nothing would be lost, or the
    // user answers Yes to "Want to Exit without Saving?".
    bool closeAnyway() const;

private:
    // The value of each box the user types or picks into, by its control.
    QHash<const QWidget *, QVariant> entries() const;

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_lineEditor;
    QList<QPointer<QWidget>> m_only;
    // Held as a widget: the box is a line edit no more while it is destroyed.
    QPointer<QWidget> m_lineItem;
    QHash<const QWidget *, QVariant> m_saved;
    bool m_linesChanged = false;
};
