#pragma once

#include <QWidget>

struct AppState;
class QListWidget;

// Deletes a login account, never the one logged in. Enter in the list presses
// OK.
class FrmDeleteUser : public QWidget
{
    Q_OBJECT
public:
    explicit FrmDeleteUser(AppState &state, QWidget *parent = nullptr);

private:
    void fillList();
    void okClicked();

    AppState &m_state;
    QListWidget *m_list;
};
