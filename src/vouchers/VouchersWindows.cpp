#include "vouchers/VouchersWindows.h"

#include "core/AppState.h"
#include "core/widgets/WindowRegistry.h"
#include "vouchers/frmPayment.h"

void registerVouchersWindows()
{
    WindowRegistry::instance().add(QStringLiteral("frmPayment"),
                                   [] { return new frmPayment(appState()); });
}
