#include "purchasing/PurchasingWindows.h"

#include "core/AppState.h"
#include "core/widgets/WindowRegistry.h"
#include "purchasing/FrmAddProducts.h"

void registerPurchasingWindows()
{
    WindowRegistry::instance().add(QStringLiteral("FrmAddProducts"),
                                   [] { return new FrmAddProducts(appState()); });
}
