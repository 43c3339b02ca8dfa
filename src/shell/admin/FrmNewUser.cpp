#include "shell/admin/FrmNewUser.h"

#include "core/AppState.h"
#include "core/widgets/WindowHelpers.h"
#include "shell/admin/UserAdmin.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

FrmNewUser::FrmNewUser(AppState &state, QWidget *parent)
    : UserAccountWindow(state, "OkButton", parent),
      m_newPass(new QLineEdit),
      m_confirmPass(new QLineEdit),
      m_admin(new QRadioButton(QStringLiteral("Admin"))),
      m_normal(new QRadioButton(QStringLiteral("Normal")))
{
    setObjectName(QStringLiteral("FrmNewUser"));
    setWindowTitle(QStringLiteral("-::- New User -::-"));

    m_userName->setEditable(true);
    m_userName->setInsertPolicy(QComboBox::NoInsert);
    m_newPass->setObjectName(QStringLiteral("TxtNewPass"));
    m_confirmPass->setObjectName(QStringLiteral("TxtConfirmPass"));
    for (QLineEdit *box : {m_newPass, m_confirmPass}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(50);
    }
    m_admin->setObjectName(QStringLiteral("Option1"));
    m_normal->setObjectName(QStringLiteral("Option2"));

    auto *frame = new QGroupBox;
    auto *form = new QFormLayout(frame);
    form->addRow(QStringLiteral("User Name"), m_userName);
    form->addRow(QStringLiteral("New Password"), m_newPass);
    form->addRow(QStringLiteral("Confirm Pass"), m_confirmPass);
    auto *types = new QHBoxLayout;
    types->addWidget(m_admin);
    types->addWidget(m_normal);
    types->addStretch();
    form->addRow(QString(), types);
    placeFields(frame);

    setTabOrder(m_userName, m_newPass);
    setTabOrder(m_newPass, m_confirmPass);
    setTabOrder(m_confirmPass, m_admin);
    setTabOrder(m_admin, m_normal);
    setTabOrder(m_normal, m_ok);

    // Enter in the user name moves on; the options give OK back its role.
    giveOkBackFrom(m_admin);
    giveOkBackFrom(m_normal);

    if (const Loaded<QStringList> ids = UserAdmin(m_state.db()).userIds(); readOrShow(ids))
        m_userName->addItems(*ids);
    m_userName->setCurrentIndex(-1);
    m_userName->clearEditText();
}

void FrmNewUser::okClicked()
{
    const UserAdmin::Type type = m_admin->isChecked()  ? UserAdmin::Type::Admin
                                 : m_normal->isChecked() ? UserAdmin::Type::Normal
                                                         : UserAdmin::Type::None;
    showResult(this, UserAdmin(m_state.db())
                         .createUser(m_userName->currentText(), m_newPass->text(),
                                     m_confirmPass->text(), type));
}
