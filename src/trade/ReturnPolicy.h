#pragma once

#include "trade/CarriedFields.h"
#include "trade/TradeBox.h"

#include <QList>
#include <QString>
#include <QStringList>

// What one kind of return window is, apart from the other: its look, its
// frames of boxes (the bill or slip over the picked line), the heading over
// its list of returns, the row under it, its tab order and the fields its
// return lines carry. The return windows build themselves from here on the
// trade-entry skeleton, and their stores write what the lines carry; a new
// field of a return line is a change here, never of the store or the window.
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
    // The fields a return line carries as typed (CarriedField), kept by
    // column in the kind's returns table: a new such field is a row here,
    // its box in a frame and its place in the tab order.
    QList<CarriedField> carried;

    // One of its lists with a column for each field its lines carry.
    TradeList listed(const TradeList &list) const
    {
        return Carried::listed(list, carried, frames);
    }

    // "Sale Return": a sold line of a stored bill taken back into stock.
    static ReturnPolicy sale();
    // "Purchase Return": goods sent back to a supplier out of a batch.
    static ReturnPolicy purchase();
};
