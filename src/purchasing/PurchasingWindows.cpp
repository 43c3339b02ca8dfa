/*
 * Enters the purchasing windows in the shared WindowRegistry, each under its class name with a
 * factory that builds it from the application state.
 */
#include "purchasing/PurchasingWindows.h"

#include "core/AppState.h"
#include "widgets/WindowRegistry.h"
#include "purchasing/FrmAddProducts.h"
#include "purchasing/FrmPurchaseOrder.h"
#include "purchasing/FrmPurchase.h"
#include "purchasing/FrmBackLog.h"
#include "purchasing/FrmPDiAlog.h"
#include "purchasing/frmCompReplacement.h"

void registerPurchasingWindows()
{
    // The name is a plain string the compiler does not check, so it must change together with the
    // code that asks for it. appState() is called inside the lambda, when a window is made, not at
    // registration.
    WindowRegistry::instance().add(QStringLiteral("FrmAddProducts"),
                                   [] { return new FrmAddProducts(appState()); });
    WindowRegistry::instance().add(QStringLiteral("FrmPurchaseOrder"),
                                   [] { return new FrmPurchaseOrder(appState()); });
    WindowRegistry::instance().add(QStringLiteral("FrmPurchase"),
                                   [] { return new FrmPurchase(appState()); });
    WindowRegistry::instance().add(QStringLiteral("frmCompReplacement"),
                                   [] { return new frmCompReplacement(appState()); });
    WindowRegistry::instance().add(QStringLiteral("FrmPDiAlog"),
                                   [] { return new FrmPDiAlog(appState()); });
    WindowRegistry::instance().add(QStringLiteral("FrmBackLog"),
                                   [] { return new FrmBackLog(appState()); });
}
