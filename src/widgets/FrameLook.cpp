#include "widgets/FrameLook.h"

#include <QApplication>
#include <QChildEvent>
#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>

#include <functional>
#include <utility>

namespace {

// Gives a frame's controls their look as each is polished: Qt polishes a
// control before it is first shown, so the look is there before any size is
// worked out from it.
class ChildLook : public QObject
{
public:
    ChildLook(QWidget *frame, std::function<void(QWidget *)> look)
        : QObject(frame), m_look(std::move(look))
    {
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                m_look(child);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QWidget *)> m_look;
};

} // namespace

namespace FrameLook {

void boldCaptions(QWidget *frame)
{
    new ChildLook(frame, [](QWidget *child) {
        auto *label = qobject_cast<QLabel *>(child);
        if (!label)
            return;
        label->setMargin(3);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    });
}

void boldTitle(QGroupBox *frame)
{
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    new ChildLook(frame, [frame](QWidget *child) {
        QFont plain = frame->font();
        plain.setBold(false);
        child->setFont(plain);
    });
}

void colouredTitle(QGroupBox *frame, const QColor &colour)
{
    QPalette coloured = frame->palette();
    coloured.setColor(QPalette::WindowText, colour);
    frame->setPalette(coloured);
    new ChildLook(frame, [frame](QWidget *child) {
        const QWidget *window = frame->parentWidget();
        QPalette own = window ? window->palette() : QApplication::palette();
        // Named, not inherited, or the control would take the frame's colour.
        for (const QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            own.setColor(group, QPalette::WindowText, own.color(group, QPalette::WindowText));
        child->setPalette(own);
    });
}

} // namespace FrameLook
