#pragma once

#include "core/Loaded.h"
#include "shell/LoginCheck.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
struct AppState;

// The login dialog: a borderless window of its own, centred on the screen.
// The main window shows it (modally while nobody is logged in) and takes over
// after a good login.
class FrmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit FrmLogin(AppState &state, QWidget *parent = nullptr);

    // Opens the database and puts the last user name into txtUser; fails
    // when the database cannot be opened.
    Done load();

    QLineEdit *txtUser() const { return m_txtUser; }
    QLineEdit *txtPassword() const { return m_txtPassword; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

signals:
    // A good login; the dialog has closed.
    void loggedIn(const LoginCheck::Result &good);
    // Cancel or Esc: the program is to end.
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void login();

    AppState &m_state;
    QLineEdit *m_txtUser;
    QLineEdit *m_txtPassword;
    QPushButton *m_cmdOK;
    QPushButton *m_cmdCancel;
};
