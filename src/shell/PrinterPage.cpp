/*
 * Reads the page size into the application state, setting defaults first so that each early return
 * leaves them standing.
 */
#include "shell/PrinterPage.h"

#include "core/AppState.h"
#include "core/Database.h"

Done PrinterPage::load(AppState &state)
{
    state.PrinterWidth = 40;
    state.PrinterHeight = 60;
    if (!state.DbConnection)
        return {};
    const Rows rows = state.db().select(QStringLiteral("SELECT Height, Width FROM printer"));
    if (!rows.ok())
        return Done::failed(QStringLiteral("The printer page could not be read."), rows.error());
    if (rows.isEmpty())
        return {};
    // Column 0 is Height and column 1 is Width, the order the SELECT names them in.
    state.PrinterHeight = qint16(rows.first().number(0));
    state.PrinterWidth = qint16(rows.first().number(1));
    return {};
}
