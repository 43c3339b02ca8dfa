#pragma once

#include "shell/admin/AdminWindow.h"

struct AppState;
class QComboBox;
class QLineEdit;

// A new password for an account whose current password is known.
class FrmChangePass : public AdminWindow
{
    Q_OBJECT
public:
    explicit FrmChangePass(AppState &state, QWidget *parent = nullptr);

private:
    void okClicked();
    bool eventFilter(QObject *watched, QEvent *event) override;

    AppState &m_state;
    QComboBox *m_userName;
    QPushButton *m_ok = nullptr;
    QLineEdit *m_currentPass;
    QLineEdit *m_newPass;
    QLineEdit *m_confirmPass;
};
