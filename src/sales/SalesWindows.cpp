#include "sales/SalesWindows.h"

#include "core/AppState.h"
#include "core/widgets/WindowRegistry.h"
#include "sales/FrmSales.h"

void registerSalesWindows()
{
    WindowRegistry::instance().add(QStringLiteral("FrmSales"),
                                   [] { return new FrmSales(appState()); });
}
