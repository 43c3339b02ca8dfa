#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

struct AppState;

// The main window's menu tree and side bar as data, and which of their items
// are shown for the login state, the user type and the company type. The main
// window builds its menus from this table and asks it what to show; nothing
// here touches a widget.

// Whether an item is shown when its menu is.
enum class MenuShown {
    Yes,     // shown whenever its menu is shown
    Hidden,  // hidden from the start, never shown
    Dynamic, // set by the login state or the company type
};

enum class MenuCommand {
    SubMenu,     // a menu holding the rows that name it as their menu
    Separator,
    OpenWindow,  // opens `window` (handing it `reportKind` when given)
    Login,       // the login dialog, not modal
    LogOff,
    Exit,        // ends the program at once
    Update,      // hands over to the update program
    Keyboard,    // the desktop's on-screen keyboard
    VoucherCopy, // copies one posting type into tmpGroupBalance, then the report list
    Nothing,     // an item that opens nothing
};

struct MenuItem
{
    const char *menu;     // object name of the menu it sits in; nullptr on the menu bar
    const char *caption;  // "&" marks the access key, "&&" shows one ampersand
    const char *name;     // object name
    const char *shortcut; // portable key text, "" for none
    MenuShown shown;
    MenuCommand command;
    const char *window = nullptr;     // registry name of the window it opens
    const char *reportKind = nullptr; // the ReportKind handed to the window it opens
    const char *captionAfter = nullptr; // caption given to the window once it is open
    const char *voucherType = nullptr;  // posting type of a VoucherCopy
};

// One icon of the side bar. It acts as the menu item `actsAs` (as
// `actsAsWholesale` for a company whose type is exactly "WHOLESALE"), or, with
// no menu item, opens `window` handing it `reportKind`. `thenWindow` is
// opened in front afterwards, handed `thenReportKind`.
struct SideBarItem
{
    int group; // from 1
    int item;  // from 1, within its group
    const char *caption;
    const char *icon; // name of the drawn icon
    const char *actsAs = nullptr;
    const char *actsAsWholesale = nullptr;
    const char *window = nullptr;
    const char *reportKind = nullptr;
    const char *thenWindow = nullptr;
    const char *thenReportKind = nullptr;
};

class MainMenus
{
public:
    // Every row in menu order: the six menus of the menu bar first, each
    // followed by its rows (a sub-menu's rows follow the sub-menu's row).
    static const std::vector<MenuItem> &items();
    static const MenuItem *find(const QString &name);
    static QStringList groupCaptions(); // the side bar's three groups
    static const std::vector<SideBarItem> &sideBarItems();
    static const SideBarItem *findSideBarItem(int group, int item);
    // The menu item a side-bar icon acts as for this company type, or nullptr
    // when it opens its own window.
    static const MenuItem *sideBarAction(const SideBarItem &entry, const QString &businessMode);

    MainMenus();

    // At start-up and at Log-Off: only "Main" (with "Log-In") and "&Help"
    // stay; the status bar's user and time are emptied; nobody is logged in.
    void applyLoggedOffMenus(AppState &state);
    // After a good login, once UserType is set.
    void applyLoginMenus(AppState &state);
    // Shows the one sale item that fits the company type (after every
    // OpenDatabase).
    void applyCompanyType(const AppState &state);

    // The item's own shown state.
    bool isVisible(const QString &name) const;
    // Shown on screen: the item and every menu above it are shown. A shortcut
    // acts only then.
    bool isShown(const QString &name) const;
    // The captions of the menus on the menu bar that are shown, in order.
    QStringList shownMenuBar() const;

private:
    void setVisible(const char *name, bool visible);
    QHash<QString, bool> m_visible;
};
