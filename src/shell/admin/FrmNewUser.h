#pragma once

#include "shell/admin/UserAccountWindow.h"

class QLineEdit;
class QRadioButton;

// A new login account: id, password typed twice, and its type.
class FrmNewUser : public UserAccountWindow
{
    Q_OBJECT
public:
    explicit FrmNewUser(AppState &state, QWidget *parent = nullptr);

private:
    void okClicked() override;

    QLineEdit *m_newPass;
    QLineEdit *m_confirmPass;
    QRadioButton *m_admin;
    QRadioButton *m_normal;
};
