#include "shell/admin/FrmNewUser.h"

#include "core/AppState.h"
#include "core/widgets/WindowHelpers.h"
#include "shell/admin/UserAdmin.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FrmNewUser::FrmNewUser(AppState &state, QWidget *parent)
    : AdminWindow(parent),
      m_state(state),
      m_userName(new QComboBox),
      m_newPass(new QLineEdit),
      m_confirmPass(new QLineEdit),
      m_admin(new QRadioButton(QStringLiteral("Admin"))),
      m_normal(new QRadioButton(QStringLiteral("Normal")))
{
    setObjectName(QStringLiteral("FrmNewUser"));
    setWindowTitle(QStringLiteral("-::- New User -::-"));
    paintBackground(this);

    m_userName->setObjectName(QStringLiteral("CmbUserName"));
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

    auto *ok = m_ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("OkButton"));
    auto *exit = new QPushButton(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("CancelButton"));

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

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    setTabOrder(m_userName, m_newPass);
    setTabOrder(m_newPass, m_confirmPass);
    setTabOrder(m_confirmPass, m_admin);
    setTabOrder(m_admin, m_normal);
    setTabOrder(m_normal, ok);
    setTabOrder(ok, exit);

    setDefaultButton(this, ok);
    setCancelButton(this, exit);
    // Enter in the user name moves on; the options give OK back its role.
    for (QWidget *control : {static_cast<QWidget *>(m_userName), static_cast<QWidget *>(m_admin),
                             static_cast<QWidget *>(m_normal)})
        control->installEventFilter(this);
    connect(ok, &QPushButton::clicked, this, &FrmNewUser::okClicked);
    connect(exit, &QPushButton::clicked, this, [this] { closeWindow(this); });

    m_userName->addItems(UserAdmin(m_state.db()).userIds());
    m_userName->setCurrentIndex(-1);
    m_userName->clearEditText();
}

bool FrmNewUser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        setDefaultButton(this, watched == m_userName ? nullptr : m_ok);
    return AdminWindow::eventFilter(watched, event);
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
