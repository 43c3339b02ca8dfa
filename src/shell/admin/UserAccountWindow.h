#pragma once

#include "shell/admin/AdminWindow.h"

struct AppState;
class QComboBox;
class QGroupBox;

// What the windows that create an account and change its password share: the
// user name box, OK and Exit under the frame of fields, and Enter that only
// moves on from the user name but presses OK from the fields that give OK
// back its role.
class UserAccountWindow : public AdminWindow
{
    Q_OBJECT
protected:
    // `okName` is the object name of the OK button.
    UserAccountWindow(AppState &state, const char *okName, QWidget *parent);

    // Places the frame of fields above the buttons.
    void placeFields(QGroupBox *frame);
    // Enter in `field` presses OK from the time it takes the focus.
    void giveOkBackFrom(QWidget *field);
    virtual void okClicked() = 0;

    AppState &m_state;
    QComboBox *m_userName;
    QPushButton *m_ok;
    QPushButton *m_exit;

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
