/*
 * Gives the window registry one factory for each administration window. Nothing is built during
 * registration: a lambda creates a new window, and asks appState() for the state, when it is
 * called. The string is the name the window is opened by, so renaming one here means changing the
 * places that ask for it, such as the menu table.
 */
#include "shell/admin/AdminWindows.h"

#include "core/AppState.h"
#include "widgets/WindowRegistry.h"
#include "shell/admin/FrmBackFile.h"
#include "shell/admin/FrmChangePass.h"
#include "shell/admin/FrmCompanyInfo.h"
#include "shell/admin/FrmDeleteUser.h"
#include "shell/admin/FrmNewUser.h"
#include "shell/admin/FrmTC.h"
#include "shell/admin/frmAbout.h"
#include "shell/admin/frmAbout1.h"
#include "shell/admin/frmFinancialYear.h"
#include "shell/admin/frmHelp.h"

void registerAdminWindows()
{
    WindowRegistry &registry = WindowRegistry::instance();
    registry.add(QStringLiteral("FrmNewUser"), [] { return new FrmNewUser(appState()); });
    registry.add(QStringLiteral("FrmChangePass"), [] { return new FrmChangePass(appState()); });
    registry.add(QStringLiteral("FrmDeleteUser"), [] { return new FrmDeleteUser(appState()); });
    registry.add(QStringLiteral("FrmCompanyInfo"), [] { return new FrmCompanyInfo(appState()); });
    registry.add(QStringLiteral("FrmTC"), [] { return new FrmTC(appState()); });
    registry.add(QStringLiteral("frmFinancialYear"),
                 [] { return new frmFinancialYear(appState()); });
    registry.add(QStringLiteral("FrmBackFile"), [] { return new FrmBackFile(appState()); });
    // From here on the windows are built without the application state.
    registry.add(QStringLiteral("frmAbout"), [] { return new frmAbout; });
    registry.add(QStringLiteral("frmAbout1"), [] { return new frmAbout1; });
    registry.add(QStringLiteral("frmHelp"), [] { return new frmHelp; });
}
