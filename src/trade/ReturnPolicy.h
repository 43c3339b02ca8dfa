#pragma once

#include "trade/TradeBox.h"

#include <QList>
#include <QString>
#include <QStringList>

// What one kind of return window is, apart from the other: its look, its
// frames of boxes (the bill or slip over the picked line), the heading over
// its list of returns, the row under it and its tab order. The return
// windows build themselves from here on the trade-entry skeleton.
struct ReturnPolicy
{
    TradeLook look;
    QList<TradeFrame> frames;
    // The pick list a bill or batch is found in, the lines picked from or
    // returned on, and the list under the heading.
    TradeList pickList;
    TradeList lines;
    TradeList returns;
    QString returnsHeading;
    QList<TradeBox> footer; // a row under the lists; empty for none
    int footerStretch = 0;  // the footer's boxes from here on stand right
    QStringList tabOrder;

    // "Sale Return": a sold line of a stored bill taken back into stock.
    static ReturnPolicy sale();
    // "Purchase Return": goods sent back to a supplier out of a batch.
    static ReturnPolicy purchase();
};
