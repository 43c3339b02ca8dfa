#include "shell/admin/UserAccountWindow.h"

#include "core/widgets/Controls.h"
#include "core/widgets/WindowHelpers.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

UserAccountWindow::UserAccountWindow(AppState &state, const char *okName, QWidget *parent)
    : AdminWindow(parent),
      m_state(state),
      m_userName(new QComboBox),
      m_ok(Controls::button(okName, QStringLiteral("&OK"))),
      m_exit(Controls::button("CancelButton", QStringLiteral("E&xit")))
{
    paintBackground(this);
    m_userName->setObjectName(QStringLiteral("CmbUserName"));

    setDefaultButton(this, m_ok);
    setCancelButton(this, m_exit);
    m_userName->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(m_exit, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

void UserAccountWindow::placeFields(QGroupBox *frame)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    setTabOrder(m_ok, m_exit);
}

void UserAccountWindow::giveOkBackFrom(QWidget *field)
{
    field->installEventFilter(this);
}

bool UserAccountWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        setDefaultButton(this, watched == m_userName ? nullptr : m_ok);
    return AdminWindow::eventFilter(watched, event);
}
