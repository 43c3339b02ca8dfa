#include "masters/MastersWindows.h"

#include "core/AppState.h"
#include "core/widgets/WindowRegistry.h"
#include "masters/FrmItems.h"

void registerMastersWindows()
{
    WindowRegistry &registry = WindowRegistry::instance();
    registry.add(QStringLiteral("FrmItems"), [] { return new FrmItems(appState()); });
}
