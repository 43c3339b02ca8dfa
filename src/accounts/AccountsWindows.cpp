#include "accounts/AccountsWindows.h"

#include "core/widgets/WindowRegistry.h"

void registerAccountsWindows()
{
}
