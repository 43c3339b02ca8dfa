#pragma once

#include "shell/admin/AdminWindow.h"

struct AppState;
class QListWidget;

// Deletes a login account, never the one logged in.
class FrmDeleteUser : public AdminWindow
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
