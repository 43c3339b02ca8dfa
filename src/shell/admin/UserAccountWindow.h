#pragma once

#include <QWidget>

struct AppState;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// What the windows that create an account and change its password share: the
// user name box with the ids, OK (the default button) and Exit under the
// frame of fields, and Enter that only moves on from the user name but
// presses OK from the fields that give OK back its role. A window closed is
// deleted.
class UserAccountWindow : public QWidget
{
    Q_OBJECT
protected:
    // How the user name is given: typed (a new id; the list shows the ids in
    // the database's order) or picked from the list (sorted).
    enum class UserName { Typed, Picked };

    // `okName` is the object name of the OK button. The user name's list is
    // filled, nothing chosen; a failed read is shown and leaves it empty.
    UserAccountWindow(AppState &state, const char *okName, UserName userName, QWidget *parent);

    // A password box: "*" for each character, at most 50 characters.
    static QLineEdit *passwordBox(const char *name);
    // Places the frame of fields above the buttons. OK is the default button
    // again from the time one of `okFrom` takes the focus.
    void placeFields(QGroupBox *frame, const QList<QWidget *> &okFrom);
    virtual void okClicked() = 0;

    AppState &m_state;
    QComboBox *m_userName;
    QPushButton *m_ok;
    QPushButton *m_exit;
};
