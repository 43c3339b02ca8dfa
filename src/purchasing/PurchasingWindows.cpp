#include "purchasing/PurchasingWindows.h"

#include "core/AppState.h"
#include "core/widgets/WindowRegistry.h"
#include "purchasing/FrmAddProducts.h"
#include "purchasing/FrmPurchaseOrder.h"
#include "purchasing/FrmPurchase.h"

void registerPurchasingWindows()
{
    WindowRegistry::instance().add(QStringLiteral("FrmAddProducts"),
                                   [] { return new FrmAddProducts(appState()); });
    WindowRegistry::instance().add(QStringLiteral("FrmPurchaseOrder"),
                                   [] { return new FrmPurchaseOrder(appState()); });
    WindowRegistry::instance().add(QStringLiteral("FrmPurchase"),
                                   [] { return new FrmPurchase(appState()); });
}
