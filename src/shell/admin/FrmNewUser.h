#pragma once

#include "shell/admin/AdminWindow.h"

struct AppState;
class QComboBox;
class QLineEdit;
class QRadioButton;

// A new login account: id, password typed twice, and its type.
class FrmNewUser : public AdminWindow
{
    Q_OBJECT
public:
    explicit FrmNewUser(AppState &state, QWidget *parent = nullptr);

private:
    void okClicked();
    bool eventFilter(QObject *watched, QEvent *event) override;

    AppState &m_state;
    QComboBox *m_userName;
    QPushButton *m_ok = nullptr;
    QLineEdit *m_newPass;
    QLineEdit *m_confirmPass;
    QRadioButton *m_admin;
    QRadioButton *m_normal;
};
