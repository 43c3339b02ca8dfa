/*
 * Fills the application-wide window registry with the voucher windows, each as a name paired with
 * a lambda that builds the window on the heap, without a parent.
 */
#include "vouchers/VouchersWindows.h"

#include "core/AppState.h"
#include "widgets/WindowRegistry.h"
#include "vouchers/FrmReceiptS.h"
#include "vouchers/frmPayment.h"
#include "vouchers/frmReceipt.h"
#include "vouchers/frmContra.h"
#include "vouchers/frmCreditNote.h"
#include "vouchers/frmDebitNote.h"
#include "vouchers/frmJournal.h"
#include "vouchers/FrmCashInHand.h"
#include "vouchers/FrmPaymentMade.h"

// The strings are the keys a window is opened by, so a renamed class needs its key kept, or
// changed together with the callers that use it.
void registerVouchersWindows()
{
    // appState() is called inside the lambda, so the state is fetched when a window is built and
    // not while registering.
    WindowRegistry::instance().add(QStringLiteral("frmPayment"),
                                   [] { return new frmPayment(appState()); });
    WindowRegistry::instance().add(QStringLiteral("FrmReceiptS"),
                                   [] { return new FrmReceiptS(appState()); });
    // A separate entry from FrmReceiptS; the two keys differ in the case of the first letter and
    // the closing S.
    WindowRegistry::instance().add(QStringLiteral("frmReceipt"),
                                   [] { return new frmReceipt(appState()); });
    WindowRegistry::instance().add(QStringLiteral("frmContra"),
                                   [] { return new frmContra(appState()); });
    WindowRegistry::instance().add(QStringLiteral("frmJournal"),
                                   [] { return new frmJournal(appState()); });
    WindowRegistry::instance().add(QStringLiteral("frmDebitNote"),
                                   [] { return new frmDebitNote(appState()); });
    WindowRegistry::instance().add(QStringLiteral("frmCreditNote"),
                                   [] { return new frmCreditNote(appState()); });
    WindowRegistry::instance().add(QStringLiteral("FrmPaymentMade"),
                                   [] { return new FrmPaymentMade(appState()); });
    WindowRegistry::instance().add(QStringLiteral("FrmCashInHand"),
                                   [] { return new FrmCashInHand(appState()); });
}
