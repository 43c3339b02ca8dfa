#include "statements/StatementsWindows.h"

#include "core/widgets/WindowRegistry.h"
#include "core/AppState.h"
#include "statements/frmVatReport.h"

void registerStatementsWindows()
{
    WindowRegistry::instance().add(QStringLiteral("frmVatReport"),
                                   [] { return new frmVatReport(appState()); });
}
