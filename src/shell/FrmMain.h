#pragma once

#include "shell/FrmLogin.h"
#include "shell/LoginCheck.h"
#include "shell/MainMenus.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPointer>


class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QToolBox;
class QToolButton;
struct AppState;

// The program's one frame window. Every other window opens inside its
// document area as a child window, through the window registry. It carries
// the menus and the side bar, the status bar and the background picture,
// shows the login whenever it is resized while nobody is logged in, and runs
// the close sequence: each child window may refuse, then the back-up copy is
// offered.
class FrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit FrmMain(AppState &state, QWidget *parent = nullptr);
    ~FrmMain() override;

    // The two menu states; see MainMenus.
    void applyLoggedOffMenus();
    void applyLoginMenus();
    // Shows, hides, enables and disables every menu item for the login state,
    // the company type and the windows registered so far. Runs after each
    // change of those; call it after registering windows late.
    void refreshMenus();

    // What a menu item's click does, also for a hidden item (the side bar
    // acts as menu items whether they are shown or not).
    void runMenuItem(const QString &name);
    // A click on the side bar's icon, group and item counted from 1.
    void runSideBarItem(int group, int item);

    // The login dialog; modal when the window asks for it while nobody is
    // logged in, not modal from "Log-In" > "Admin". An open one is brought
    // forward instead.
    void showLogin(bool modal);
    FrmLogin *loginDialog() const { return m_login; }

    QMdiArea *mdiArea() const { return m_mdi; }
    QAction *action(const QString &name) const { return m_actions.value(name); }
    const MainMenus &menus() const { return m_menus; }
    QLabel *statusPanel(int number) const; // 1 to 9
    QDockWidget *sideBarDock() const { return m_sideBarDock; }
    QToolButton *sideBarButton(int group, int item) const;

    // Replaces the background picture (the background-picture window does).
    void setBackgroundPicture(const QImage &picture);

signals:
    // The program is to end with this exit code: the close sequence has run,
    // "E&xit" was chosen, the update program has taken over, the login was
    // cancelled or the database cannot be opened.
    void endProgram(int exitCode);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildSideBar();
    void buildStatusBar();
    void hostWindow(QWidget *window);
    void raiseWindow(QWidget *window);
    void run(const MenuItem &item);
    QWidget *openWindow(const char *name, const char *reportKind = nullptr);
    void requestLogin();
    void completeLogin(const LoginCheck::Result &good);
    void logOff();
    void end(int exitCode);
    void refreshStatusBar();
    void refreshKeyboardPanels();
    bool closeChildWindows();

    AppState &m_state;
    MainMenus m_menus;
    QMdiArea *m_mdi = nullptr;
    QDockWidget *m_sideBarDock = nullptr;
    QToolBox *m_sideBar = nullptr;
    QHash<QString, QAction *> m_actions;
    // F8 where "Whole Sales" is hidden for a company that is not wholesale:
    // says why no wholesale bill opens.
    QAction *m_noWholesale = nullptr;
    QHash<QString, QToolButton *> m_sideBarButtons;
    QList<QLabel *> m_panels;
    QPointer<FrmLogin> m_login;
    bool m_loginRequested = false;
    bool m_ending = false;
    bool m_insertMode = true;
};
