/*
 * Ties two window names to functions that each make a new window over the application's state when
 * the registry calls them, not at registration.
 */
#include "maintenance/MaintenanceWindows.h"

#include "core/AppState.h"
#include "widgets/WindowRegistry.h"
#include "maintenance/FrmBackUp.h"
#include "maintenance/FrmRefreshData.h"

void registerMaintenanceWindows()
{
    WindowRegistry::instance().add(QStringLiteral("FrmBackUp"),
                                   [] { return new FrmBackUp(appState()); });
    WindowRegistry::instance().add(QStringLiteral("FrmRefreshData"),
                                   [] { return new FrmRefreshData(appState()); });
}
