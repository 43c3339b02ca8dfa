/*
 * Gives the window registry one factory per statement window, keyed by the window's name. Each
 * factory calls appState() when the registry runs it, so registering builds no window and does not
 * touch the application state yet.
 */
#include "statements/StatementsWindows.h"

#include "widgets/WindowRegistry.h"
#include "core/AppState.h"
#include "statements/frmBalanceSheet.h"
#include "statements/frmLedger.h"
#include "statements/frmPnL.h"
#include "statements/frmVatReport.h"

void registerStatementsWindows()
{
    WindowRegistry::instance().add(QStringLiteral("frmVatReport"),
                                   [] { return new frmVatReport(appState()); });
    WindowRegistry::instance().add(QStringLiteral("frmPnL"),
                                   [] { return new frmPnL(appState()); });
    WindowRegistry::instance().add(QStringLiteral("frmBalanceSheet"),
                                   [] { return new frmBalanceSheet(appState()); });
    WindowRegistry::instance().add(QStringLiteral("frmLedger"),
                                   [] { return new frmLedger(appState()); });
}
