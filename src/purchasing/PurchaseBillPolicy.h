#pragma once

#include "trade/TradeBox.h"

#include <QList>
#include <QStringList>

// What the purchase bill window is on the trade-entry skeleton: its look,
// its frames and rows of boxes (the header over the line editor, the
// editor's buttons, the totals under the grid, the bill's totals and the
// buttons beside them), its grid and its tab order. The window builds
// itself from here; the line editor's boxes it shares with the sale bill
// are made by the editor and placed by the table.
struct PurchaseBillPolicy : BillLayout
{
    static const PurchaseBillPolicy &purchase();
};
