/*
 * Gives the shared window registry one factory for each masters window, filed under the window's
 * class name. Registering builds no window: a factory creates a new one, and calls appState() for
 * it, only when it is run.
 */
#include "masters/MastersWindows.h"

#include "core/AppState.h"
#include "widgets/WindowRegistry.h"
#include "masters/FrmLocation.h"
#include "masters/FrmTaxes.h"
#include "masters/FrmUnitMaster.h"
#include "masters/FrmItems.h"
#include "masters/frmItemProduct.h"

void registerMastersWindows()
{
    WindowRegistry &registry = WindowRegistry::instance();
    registry.add(QStringLiteral("FrmUnitMaster"), [] { return new FrmUnitMaster(appState()); });
    registry.add(QStringLiteral("FrmTaxes"), [] { return new FrmTaxes(appState()); });
    registry.add(QStringLiteral("FrmLocation"), [] { return new FrmLocation(appState()); });
    registry.add(QStringLiteral("FrmItems"), [] { return new FrmItems(appState()); });
    registry.add(QStringLiteral("frmItemProduct"), [] { return new frmItemProduct(appState()); });
}
