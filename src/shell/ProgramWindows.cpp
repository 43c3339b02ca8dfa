#include "shell/ProgramWindows.h"

#include "accounts/AccountsWindows.h"
#include "maintenance/MaintenanceWindows.h"
#include "masters/MastersWindows.h"
#include "sales/SalesWindows.h"
#include "shell/admin/AdminWindows.h"

void registerProgramWindows()
{
    registerAdminWindows();
    registerMastersWindows();
    registerAccountsWindows();
    registerSalesWindows();
    registerMaintenanceWindows();
}
