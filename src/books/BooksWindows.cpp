#include "books/BooksWindows.h"

#include "books/frmReports.h"
#include "core/AppState.h"
#include "core/widgets/WindowRegistry.h"

void registerBooksWindows()
{
    WindowRegistry::instance().add(QStringLiteral("frmReports"),
                                   [] { return new frmReports(appState()); });
}
