#pragma once

#include "shell/admin/UserAccountWindow.h"

class QLineEdit;

// A new password for an account whose current password is known.
class FrmChangePass : public UserAccountWindow
{
    Q_OBJECT
public:
    explicit FrmChangePass(AppState &state, QWidget *parent = nullptr);

private:
    void okClicked() override;

    QLineEdit *m_currentPass;
    QLineEdit *m_newPass;
    QLineEdit *m_confirmPass;
};
