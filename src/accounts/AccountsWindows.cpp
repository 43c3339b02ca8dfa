#include "accounts/AccountsWindows.h"

#include "accounts/FrmLedgerEntry.h"
#include "accounts/FrmPartyAddresses.h"
#include "accounts/frmNewGroup.h"
#include "accounts/FrmAddressBook.h"
#include "accounts/FrmEnvelop.h"
#include "accounts/FrmSupplier.h"
#include "core/AppState.h"
#include "widgets/OpenedWithValues.h"
#include "widgets/WindowRegistry.h"

void registerAccountsWindows(AppState &state)
{
    WindowRegistry &registry = WindowRegistry::instance();
    registry.add(QStringLiteral("frmNewGroup"), [&state] { return new frmNewGroup(state); });
    registry.add(QStringLiteral("FrmLedgerEntry"), [&state] { return new FrmLedgerEntry(state); });
    // The ship-to window is a window of its own, never one of the main
    // window's sub-windows: opened by name it shows itself, without waiting,
    // for the party handed as ShipToParty.
    registry.addStandalone(QStringLiteral("FrmPartyAddresses"), {OpenValue::ShipToParty},
                           [&state](const QVariantMap &values) {
                               FrmPartyAddresses::showFor(
                                   state, values.value(OpenValue::ShipToParty).toString(), false);
                           });
    registry.add(QStringLiteral("FrmEnvelop"), [&state] { return new FrmEnvelop(state); });
    registry.add(QStringLiteral("FrmSupplier"), [&state] { return new FrmSupplier(state); });
    registry.add(QStringLiteral("FrmAddressBook"), [&state] { return new FrmAddressBook(state); });
}

void registerAccountsWindows()
{
    registerAccountsWindows(appState());
}
