#include "accounts/AccountsWindows.h"

#include "accounts/FrmAddressBook.h"
#include "accounts/FrmEnvelop.h"
#include "accounts/FrmSupplier.h"
#include "core/AppState.h"
#include "core/widgets/WindowRegistry.h"

void registerAccountsWindows()
{
    WindowRegistry &registry = WindowRegistry::instance();
    registry.add(QStringLiteral("FrmEnvelop"), [] { return new FrmEnvelop(appState()); });
    registry.add(QStringLiteral("FrmSupplier"), [] { return new FrmSupplier(appState()); });
    registry.add(QStringLiteral("FrmAddressBook"), [] { return new FrmAddressBook(appState()); });
}
