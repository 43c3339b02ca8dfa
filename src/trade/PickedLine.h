#pragma once

#include <QString>

// The key a bill line was picked from the grid with: "U&pdate" and "Delete"
// find the stored line by it and give back the stock of the quantity and
// unit it was stored with, whatever the editor shows by then. The sale and
// the purchase bill hold their picked line so.
struct PickedLine
{
    qint64 slip = 0;
    QString category;
    QString itemCode;
    QString batchNo;
    QString unit;
    double quantity = 0;
    // A purchase line brought its free quantity into stock too.
    double freeQty = 0;
};
