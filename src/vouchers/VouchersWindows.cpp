#include "vouchers/VouchersWindows.h"

#include "core/AppState.h"
#include "core/widgets/WindowRegistry.h"
#include "vouchers/FrmReceiptS.h"
#include "vouchers/frmPayment.h"
#include "vouchers/frmReceipt.h"

void registerVouchersWindows()
{
    WindowRegistry::instance().add(QStringLiteral("frmPayment"),
                                   [] { return new frmPayment(appState()); });
    WindowRegistry::instance().add(QStringLiteral("FrmReceiptS"),
                                   [] { return new FrmReceiptS(appState()); });
    WindowRegistry::instance().add(QStringLiteral("frmReceipt"),
                                   [] { return new frmReceipt(appState()); });
}
