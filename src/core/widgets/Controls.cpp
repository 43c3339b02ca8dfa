/*
 * Makes the form controls with their common settings, the number edit being a line edit with
 * another alignment. None gets a parent here, so the caller owns a control until a layout or a
 * parent takes it.
 */
#include "core/widgets/Controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Controls {

QLineEdit *lineEdit(const char *name, int maxLength)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

QLineEdit *numberEdit(const char *name, int maxLength)
{
    QLineEdit *edit = lineEdit(name, maxLength);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

QComboBox *typedCombo(const char *name)
{
    auto *combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

QPushButton *button(const char *name, const QString &caption)
{
    auto *push = new QPushButton(caption);
    push->setObjectName(QLatin1String(name));
    return push;
}

QLabel *caption(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    // A label leaves its background to its parent unless this is on; the white text would then
    // stand on the parent's colour.
    label->setAutoFillBackground(true);
    label->setBuddy(buddy);
    return label;
}

} // namespace Controls
