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
struct PurchaseBillPolicy
{
    TradeLook look;
    TradeFrame header;          // FramP
    TradeFrame editor;          // FramItems
    QList<TradeBox> lineButtons; // the balance, then the editor's buttons
    TradeList grid;             // MSGrid: captions and widths in twips
    int rightFrom = 0;          // the grid's columns right-aligned from here
    QList<TradeBox> gridTotals; // under the grid, to the right
    TradeFrame totals;          // FrameTax
    QList<TradeBox> footer;     // the buttons beside the totals, one over another
    QStringList tabOrder;

    static const PurchaseBillPolicy &purchase();
};
