/*
 * Adds three password boxes to the common account window, whose user name box and two buttons it
 * reuses. The base class calls for okClicked, which collects the four texts and leaves the
 * decision to UserAdmin.
 */
#include "shell/admin/FrmChangePass.h"

#include "core/AppState.h"
#include "widgets/WindowHelpers.h"
#include "shell/admin/UserAdmin.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

FrmChangePass::FrmChangePass(AppState &state, QWidget *parent)
    : UserAccountWindow(state, "OKButton", UserName::Picked, parent),
      m_currentPass(passwordBox("TxtCurrentPass")),
      m_newPass(passwordBox("TxtNewPass")),
      m_confirmPass(passwordBox("TxtConfirmPass"))
{
    setObjectName(QStringLiteral("FrmChangePass"));
    setWindowTitle(QStringLiteral("Change Password"));

    // The font is a copy of the window's own, so only the two buttons turn bold and the fields
    // stay as they are.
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
    // Enter in the user name moves on; the confirmation gives OK back its role.
    placeFields(frame, {m_confirmPass});

    setTabOrder(m_userName, m_currentPass);
    setTabOrder(m_currentPass, m_newPass);
    setTabOrder(m_newPass, m_confirmPass);
    setTabOrder(m_confirmPass, m_ok);
}

void FrmChangePass::okClicked()
{
    // The texts go on untrimmed, so blanks in a password count. Nothing is checked here; the
    // answer of changePassword is shown whatever it is.
    showResult(this, UserAdmin(m_state.db())
                         .changePassword(m_userName->currentText(), m_currentPass->text(),
                                         m_newPass->text(), m_confirmPass->text()));
}
