#include "maintenance/MaintenanceWindows.h"

#include "core/AppState.h"
#include "core/widgets/WindowRegistry.h"
#include "maintenance/FrmBackUp.h"

void registerMaintenanceWindows()
{
    WindowRegistry::instance().add(QStringLiteral("FrmBackUp"),
                                   [] { return new FrmBackUp(appState()); });
}
