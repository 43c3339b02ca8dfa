/*
 * Ties window names to functions that build the sales windows on the shared application state.
 * Registering constructs no window: each lambda makes a new one when it is called. Registration
 * has to come before a window is opened by name, as the pending-bills window does with "FrmSales".
 */
#include "sales/SalesWindows.h"

#include "core/AppState.h"
#include "widgets/WindowRegistry.h"
#include "sales/FrmCform.h"
#include "sales/FrmEstimateReport.h"
#include "sales/FrmOldBill.h"
#include "sales/FrmSales.h"
#include "sales/SlipChoiceWindow.h"
#include "sales/frmReturnBill.h"

void registerSalesWindows()
{
    WindowRegistry::instance().add(QStringLiteral("FrmSales"),
                                   [] { return new FrmSales(appState()); });
    WindowRegistry &windows = WindowRegistry::instance();
    windows.add(QStringLiteral("FrmOldBill"), [] { return new FrmOldBill(appState()); });
    windows.add(QStringLiteral("FrmPendingBills"), [] { return new FrmPendingBills(appState()); });
    windows.add(QStringLiteral("frmReturnBill"), [] { return new frmReturnBill(appState()); });
    windows.add(QStringLiteral("FrmEstimateReport"),
                [] { return new FrmEstimateReport(appState()); });
    windows.add(QStringLiteral("FrmCform"), [] { return new FrmCform(appState()); });
}
