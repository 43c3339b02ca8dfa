#include "widgets/MasterLookup.h"

#include "widgets/WindowRegistry.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

MasterLookup::MasterLookup(QWidget *field, QString registryName, Values values)
    : QObject(field), m_field(field), m_registryName(std::move(registryName)),
      m_values(std::move(values))
{
    field->installEventFilter(this);
    // The typing part of an editable combo box may hold the focus itself.
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(this);
}

// The master opens when F5 is let go, so the key's own release never reaches
// the window it opened.
bool MasterLookup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_F5 || key->isAutoRepeat()
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    if (!m_field->isEnabled())
        return QObject::eventFilter(watched, event);
    WindowRegistry::instance().open(m_registryName, m_values ? m_values() : QVariantMap());
    return true;
}

void markLookup(QWidget *field, const QString &registryName, MasterLookup::Values values)
{
    if (!field)
        return;
    delete field->findChild<MasterLookup *>(QString(), Qt::FindDirectChildrenOnly);
    new MasterLookup(field, registryName, std::move(values));
}
