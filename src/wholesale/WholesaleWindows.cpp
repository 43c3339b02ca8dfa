/*
 * Adds three windows to the window registry, each under its class name with a function that makes
 * a new window on the application's state. A window is only built when its function is called.
 */
#include "wholesale/WholesaleWindows.h"

#include "core/AppState.h"
#include "widgets/WindowRegistry.h"
#include "wholesale/FrmSalesH.h"
#include "wholesale/FrmSalesOrder.h"
#include "wholesale/frmCustReplacement.h"

void registerWholesaleWindows()
{
    WindowRegistry::instance().add(QStringLiteral("FrmSalesOrder"),
                                   [] { return new FrmSalesOrder(appState()); });
    WindowRegistry::instance().add(QStringLiteral("FrmSalesH"),
                                   [] { return new FrmSalesH(appState()); });
    WindowRegistry::instance().add(QStringLiteral("frmCustReplacement"),
                                   [] { return new frmCustReplacement(appState()); });
}
