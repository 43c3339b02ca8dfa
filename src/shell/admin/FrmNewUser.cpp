/*
 * Builds the window that creates a login account on top of UserAccountWindow, which supplies the
 * user name box, the buttons and the link from OK to okClicked(). The constructor adds the
 * password boxes and type options. okClicked() passes the input on as typed; createUser() trims
 * and checks it.
 */
#include "shell/admin/FrmNewUser.h"

#include "core/AppState.h"
#include "widgets/WindowHelpers.h"
#include "shell/admin/UserAdmin.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

FrmNewUser::FrmNewUser(AppState &state, QWidget *parent)
    : UserAccountWindow(state, "OkButton", UserName::Typed, parent),
      m_newPass(passwordBox("TxtNewPass")),
      m_confirmPass(passwordBox("TxtConfirmPass")),
      m_admin(new QRadioButton(QStringLiteral("Admin"))),
      m_normal(new QRadioButton(QStringLiteral("Normal")))
{
    setObjectName(QStringLiteral("FrmNewUser"));
    setWindowTitle(QStringLiteral("-::- New User -::-"));

    m_admin->setObjectName(QStringLiteral("Option1"));
    m_normal->setObjectName(QStringLiteral("Option2"));

    auto *frame = new QGroupBox;
    auto *form = new QFormLayout(frame);
    // The base class made this box without a parent; adding it to the form gives it to the frame.
    form->addRow(QStringLiteral("User Name"), m_userName);
    form->addRow(QStringLiteral("New Password"), m_newPass);
    form->addRow(QStringLiteral("Confirm Pass"), m_confirmPass);
    auto *types = new QHBoxLayout;
    types->addWidget(m_admin);
    types->addWidget(m_normal);
    types->addStretch();
    form->addRow(QString(), types);
    // Enter in the user name moves on; the options give OK back its role.
    placeFields(frame, {m_admin, m_normal});

    // Tab order can only join widgets of one window, so it follows placeFields(), which has
    // already linked OK to Exit.
    setTabOrder(m_userName, m_newPass);
    setTabOrder(m_newPass, m_confirmPass);
    setTabOrder(m_confirmPass, m_admin);
    setTabOrder(m_admin, m_normal);
    setTabOrder(m_normal, m_ok);
}

void FrmNewUser::okClicked()
{
    // Neither option is checked at first, so Type::None can reach createUser(), which refuses it.
    const UserAdmin::Type type = m_admin->isChecked()  ? UserAdmin::Type::Admin
                                 : m_normal->isChecked() ? UserAdmin::Type::Normal
                                                         : UserAdmin::Type::None;
    showResult(this, UserAdmin(m_state.db())
                         .createUser(m_userName->currentText(), m_newPass->text(),
                                     m_confirmPass->text(), type));
}
