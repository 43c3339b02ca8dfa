#include "shell/admin/FrmChangePass.h"

#include "core/AppState.h"
#include "core/widgets/WindowHelpers.h"
#include "shell/admin/UserAdmin.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmChangePass::FrmChangePass(AppState &state, QWidget *parent)
    : AdminWindow(parent),
      m_state(state),
      m_userName(new QComboBox),
      m_currentPass(new QLineEdit),
      m_newPass(new QLineEdit),
      m_confirmPass(new QLineEdit)
{
    setObjectName(QStringLiteral("FrmChangePass"));
    setWindowTitle(QStringLiteral("Change Password"));
    paintBackground(this);

    m_userName->setObjectName(QStringLiteral("CmbUserName"));
    m_currentPass->setObjectName(QStringLiteral("TxtCurrentPass"));
    m_newPass->setObjectName(QStringLiteral("TxtNewPass"));
    m_confirmPass->setObjectName(QStringLiteral("TxtConfirmPass"));
    for (QLineEdit *box : {m_currentPass, m_newPass, m_confirmPass}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(50);
    }

    QFont bold = font();
    bold.setBold(true);
    auto *ok = m_ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setFont(bold);
    auto *exit = new QPushButton(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("CancelButton"));
    exit->setFont(bold);

    auto *frame = new QGroupBox;
    auto *form = new QFormLayout(frame);
    form->addRow(QStringLiteral("User Name"), m_userName);
    form->addRow(QStringLiteral("Current Pass"), m_currentPass);
    form->addRow(QStringLiteral("New Password"), m_newPass);
    form->addRow(QStringLiteral("Confirm Pass"), m_confirmPass);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    setTabOrder(m_userName, m_currentPass);
    setTabOrder(m_currentPass, m_newPass);
    setTabOrder(m_newPass, m_confirmPass);
    setTabOrder(m_confirmPass, ok);
    setTabOrder(ok, exit);

    setDefaultButton(this, ok);
    setCancelButton(this, exit);
    // Enter in the user name moves on; the confirmation gives OK back its role.
    m_userName->installEventFilter(this);
    m_confirmPass->installEventFilter(this);
    connect(ok, &QPushButton::clicked, this, &FrmChangePass::okClicked);
    connect(exit, &QPushButton::clicked, this, [this] { closeWindow(this); });

    QStringList ids = UserAdmin(m_state.db()).userIds();
    ids.sort(Qt::CaseInsensitive);
    m_userName->addItems(ids);
    m_userName->setCurrentIndex(-1);
}

bool FrmChangePass::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        setDefaultButton(this, watched == m_userName ? nullptr : m_ok);
    return AdminWindow::eventFilter(watched, event);
}

void FrmChangePass::okClicked()
{
    showResult(this, UserAdmin(m_state.db())
                   .changePassword(m_userName->currentText(), m_currentPass->text(),
                                   m_newPass->text(), m_confirmPass->text()));
}
