#include "vouchers/VouchersWindows.h"

#include "core/AppState.h"
#include "core/widgets/WindowRegistry.h"
#include "vouchers/frmPayment.h"
#include "vouchers/FrmCashInHand.h"
#include "vouchers/FrmPaymentMade.h"

void registerVouchersWindows()
{
    WindowRegistry::instance().add(QStringLiteral("frmPayment"),
                                   [] { return new frmPayment(appState()); });
    WindowRegistry::instance().add(QStringLiteral("FrmPaymentMade"),
                                   [] { return new FrmPaymentMade(appState()); });
    WindowRegistry::instance().add(QStringLiteral("FrmCashInHand"),
                                   [] { return new FrmCashInHand(appState()); });
}
