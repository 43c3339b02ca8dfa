#include "accounts/AccountsWindows.h"

#include "accounts/FrmLedgerEntry.h"
#include "accounts/FrmPartyAddresses.h"
#include "accounts/frmNewGroup.h"
#include "accounts/FrmAddressBook.h"
#include "accounts/FrmEnvelop.h"
#include "accounts/FrmSupplier.h"
#include "core/AppState.h"
#include "core/widgets/WindowRegistry.h"

void registerAccountsWindows()
{
    WindowRegistry &registry = WindowRegistry::instance();
    registry.add(QStringLiteral("frmNewGroup"), [] { return new frmNewGroup(appState()); });
    registry.add(QStringLiteral("FrmLedgerEntry"), [] { return new FrmLedgerEntry(appState()); });
    // The ship-to window is a window of its own, never one of the main
    // window's sub-windows: opened by name it shows itself, without waiting,
    // for the party in ShipToParty, and hands nothing to the host.
    registry.add(QStringLiteral("FrmPartyAddresses"), []() -> QWidget * {
        FrmPartyAddresses::showFor(appState(), appState().ShipToParty, false);
        return nullptr;
    });
    registry.add(QStringLiteral("FrmEnvelop"), [] { return new FrmEnvelop(appState()); });
    registry.add(QStringLiteral("FrmSupplier"), [] { return new FrmSupplier(appState()); });
    registry.add(QStringLiteral("FrmAddressBook"), [] { return new FrmAddressBook(appState()); });
}
