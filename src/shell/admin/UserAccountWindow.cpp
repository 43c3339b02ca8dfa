/*
 * Prepares what the account windows share but lays nothing out in the constructor. A derived
 * constructor puts m_userName into its own frame and then calls placeFields(), which places frame
 * and buttons.
 */
#include "shell/admin/UserAccountWindow.h"

#include "core/AppState.h"
#include "widgets/Controls.h"
#include "widgets/WindowHelpers.h"
#include "shell/admin/UserAdmin.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

UserAccountWindow::UserAccountWindow(AppState &state, const char *okName, UserName userName,
                                     QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_userName(userName == UserName::Typed ? Controls::typedCombo("CmbUserName")
                                             : new QComboBox),
      m_ok(Controls::button(okName, QStringLiteral("&OK"))),
      m_exit(closeButton(this, "CancelButton"))
{
    setAttribute(Qt::WA_DeleteOnClose);
    paintBackground(this);
    m_userName->setObjectName(QStringLiteral("CmbUserName"));
    passEnterToDefaultButton(this);
    // The lambda makes the virtual call at the time of the click, when the derived object is
    // complete.
    connect(m_ok, &QPushButton::clicked, this, [this] { okClicked(); });

    // Kept last because a failed read leaves the constructor early; everything above is in place
    // by then.
    Loaded<QStringList> ids = UserAdmin(m_state.db()).userIds();
    if (!readOrShow(ids))
        return;
    if (userName == UserName::Picked)
        ids->sort(Qt::CaseInsensitive);
    Controls::fillCombo(m_userName, *ids);
}

QLineEdit *UserAccountWindow::passwordBox(const char *name)
{
    QLineEdit *box = Controls::lineEdit(name, 50);
    box->setEchoMode(QLineEdit::Password);
    return box;
}

void UserAccountWindow::placeFields(QGroupBox *frame, const QList<QWidget *> &okFrom)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_exit);
    // This becomes the window's own layout, and a widget takes only one, so placeFields() is to be
    // called once.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // Both buttons have to be in the window before they can be linked, so this follows the layout.
    setTabOrder(m_ok, m_exit);
    setDefaultButton(this, m_ok);
    handDefaultButtonByFocus(this, m_ok, m_userName, okFrom);
}
