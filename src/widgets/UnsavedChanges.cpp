#include "widgets/UnsavedChanges.h"

#include "core/Messages.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The value a control holds for the document, or none for a control that
// holds none: a label, a button, a list, a view option (a check box such
// as "Show &0 Qty."), a box the window works out, and the line edit inside
// a combo or date box, which is counted as that box.
QVariant entryOf(const QWidget *control)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (const auto *date = qobject_cast<const QDateTimeEdit *>(control))
        return date->dateTime();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(control))
        return text->isReadOnly() ? QVariant() : QVariant(text->toPlainText());
    if (const auto *box = qobject_cast<const QLineEdit *>(control)) {
        const QWidget *holder = box->parentWidget();
        if (box->isReadOnly() || qobject_cast<const QComboBox *>(holder)
            || qobject_cast<const QAbstractSpinBox *>(holder))
            return {};
        return box->text();
    }
    return {};
}

} // namespace

QHash<const QWidget *, QVariant> UnsavedChanges::entries() const
{
    QHash<const QWidget *, QVariant> held;
    if (!m_window)
        return held;
    // A window the document window shows over itself (a print preview) is
    // no part of the document.
    const QWidget *frame = m_window->window();
    QList<QWidget *> controls;
    if (m_only.isEmpty()) {
        controls = m_window->findChildren<QWidget *>();
    } else {
        for (const QPointer<QWidget> &box : m_only)
            if (box)
                controls << box.data();
    }
    for (const QWidget *control : controls) {
        if (control->window() != frame || (m_lineEditor && m_lineEditor->isAncestorOf(control)))
            continue;
        const QVariant entry = entryOf(control);
        if (entry.isValid())
            held.insert(control, entry);
    }
    return held;
}

void UnsavedChanges::setLineEditor(QWidget *editor, QLineEdit *item)
{
    m_lineEditor = editor;
    m_lineItem = item;
}

void UnsavedChanges::watchOnly(const QList<QWidget *> &boxes)
{
    m_only.clear();
    for (QWidget *box : boxes)
        m_only << box;
}

void UnsavedChanges::markSaved()
{
    m_saved = entries();
    m_linesChanged = false;
}

void UnsavedChanges::markLinesChanged()
{
    m_saved = entries();
    m_linesChanged = true;
}

bool UnsavedChanges::any() const
{
    const auto *item = qobject_cast<const QLineEdit *>(m_lineItem.data());
    if (m_linesChanged || (item && !item->text().trimmed().isEmpty()))
        return true;
    const QHash<const QWidget *, QVariant> now = entries();
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto saved = m_saved.constFind(it.key());
        // A control made since holds nothing of the document as saved.
        if (saved != m_saved.cend() && *saved != it.value())
            return true;
    }
    return false;
}

bool UnsavedChanges::continueOver() const
{
    return !any() || Messages::askYesNo(QStringLiteral("Want To Continue..."));
}

bool UnsavedChanges::closeAnyway() const
{
    return !any() || Messages::askYesNo(QStringLiteral("Want to Exit without Saving?"));
}
