#include "wholesale/WholesaleWindows.h"

#include "core/AppState.h"
#include "core/widgets/WindowRegistry.h"
#include "wholesale/FrmSalesH.h"
#include "wholesale/FrmSalesOrder.h"

void registerWholesaleWindows()
{
    WindowRegistry::instance().add(QStringLiteral("FrmSalesOrder"),
                                   [] { return new FrmSalesOrder(appState()); });
    WindowRegistry::instance().add(QStringLiteral("FrmSalesH"),
                                   [] { return new FrmSalesH(appState()); });
}
