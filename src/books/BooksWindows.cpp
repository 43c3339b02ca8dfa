/*
 * Hands the window registry a factory for each of three names; a window is built only when its
 * factory runs, and frmSingLedg serves two names, told apart by Kind.
 */
#include "books/BooksWindows.h"

#include "books/frmReports.h"
#include "books/frmSingLedg.h"
#include "core/AppState.h"
#include "widgets/WindowRegistry.h"

void registerBooksWindows()
{
    WindowRegistry &windows = WindowRegistry::instance();
    windows.add(QStringLiteral("frmReports"), [] { return new frmReports(appState()); });
    windows.add(QStringLiteral("frmSingLedg"),
                [] { return new frmSingLedg(appState(), frmSingLedg::Kind::Ledger); });
    windows.add(QStringLiteral("frmBankBook"),
                [] { return new frmSingLedg(appState(), frmSingLedg::Kind::Book); });
}
