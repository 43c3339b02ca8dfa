/*
 * Calls the registration function of one subsystem after another, so a window can be found by its
 * name only once its subsystem's call has run; a new subsystem needs both its include and its call
 * here.
 */
#include "shell/ProgramWindows.h"

#include "accounts/AccountsWindows.h"
#include "enquiries/EnquiriesWindows.h"
#include "maintenance/MaintenanceWindows.h"
#include "masters/MastersWindows.h"
#include "purchasing/PurchasingWindows.h"
#include "sales/SalesWindows.h"
#include "shell/admin/AdminWindows.h"
#include "statements/StatementsWindows.h"
#include "vouchers/VouchersWindows.h"
#include "wholesale/WholesaleWindows.h"

void registerProgramWindows()
{
    registerAdminWindows();
    registerMastersWindows();
    registerAccountsWindows();
    registerSalesWindows();
    registerPurchasingWindows();
    registerWholesaleWindows();
    registerVouchersWindows();
    registerStatementsWindows();
    registerMaintenanceWindows();
    registerEnquiriesWindows();
}
