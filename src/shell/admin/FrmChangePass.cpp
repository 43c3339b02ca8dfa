#include "shell/admin/FrmChangePass.h"

#include "core/AppState.h"
#include "core/widgets/WindowHelpers.h"
#include "shell/admin/UserAdmin.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

FrmChangePass::FrmChangePass(AppState &state, QWidget *parent)
    : UserAccountWindow(state, "OKButton", parent),
      m_currentPass(new QLineEdit),
      m_newPass(new QLineEdit),
      m_confirmPass(new QLineEdit)
{
    setObjectName(QStringLiteral("FrmChangePass"));
    setWindowTitle(QStringLiteral("Change Password"));

    m_currentPass->setObjectName(QStringLiteral("TxtCurrentPass"));
    m_newPass->setObjectName(QStringLiteral("TxtNewPass"));
    m_confirmPass->setObjectName(QStringLiteral("TxtConfirmPass"));
    for (QLineEdit *box : {m_currentPass, m_newPass, m_confirmPass}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(50);
    }
    QFont bold = font();
    bold.setBold(true);
    m_ok->setFont(bold);
    m_exit->setFont(bold);

    auto *frame = new QGroupBox;
    auto *form = new QFormLayout(frame);
    form->addRow(QStringLiteral("User Name"), m_userName);
    form->addRow(QStringLiteral("Current Pass"), m_currentPass);
    form->addRow(QStringLiteral("New Password"), m_newPass);
    form->addRow(QStringLiteral("Confirm Pass"), m_confirmPass);
    placeFields(frame);

    setTabOrder(m_userName, m_currentPass);
    setTabOrder(m_currentPass, m_newPass);
    setTabOrder(m_newPass, m_confirmPass);
    setTabOrder(m_confirmPass, m_ok);

    // Enter in the user name moves on; the confirmation gives OK back its role.
    giveOkBackFrom(m_confirmPass);

    Loaded<QStringList> ids = UserAdmin(m_state.db()).userIds();
    if (readOrShow(ids)) {
        ids->sort(Qt::CaseInsensitive);
        m_userName->addItems(*ids);
    }
    m_userName->setCurrentIndex(-1);
}

void FrmChangePass::okClicked()
{
    showResult(this, UserAdmin(m_state.db())
                         .changePassword(m_userName->currentText(), m_currentPass->text(),
                                         m_newPass->text(), m_confirmPass->text()));
}
