#pragma once

#include "core/AccountGroups.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct SaleLine;

// What sets one kind of sale bill apart while it shares the one bill service
// (SaleBillStore) and its window's ways: whose accounts the party is picked
// from, where the number of a new bill starts, and the bill grid's columns.
// The retail bill is the one kind in use; another kind is another instance,
// never a copy of the service.
struct BillPolicy
{
    // What the series of a new bill steps from.
    struct NumberBase
    {
        qint64 slip = 0;  // the slip the bill number counts from: 0 while no slip was given out
        qint64 start = 0; // the series' start: 0 unless its mode is "AUTO"
    };

    // What a column of the bill grid shows of a line.
    enum class Shows {
        Serial,
        Category,
        ItemCode,
        Description,
        Unit,
        BatchNo,
        Expiry,
        Quantity,
        FreeQty,
        Rate,
        Discount,
        TaxType,
        TotalTax,
        Total,
        TotalDiscount,
    };
    struct Column
    {
        QString caption;
        int widthTwips = 0; // 0 hides the column
        Shows shows = Shows::Serial;
        bool rightAligned = false;
    };

    // The accounts the bill's party is picked from.
    AccountGroups::AccountList parties;
    // The number a new bill's series tries first; numbers in use are stepped
    // past from there.
    std::function<qint64(const NumberBase &)> firstNumber;
    // The bill grid, and the columns its totals row sums (the column before
    // the first says "Total").
    QList<Column> gridColumns;
    int firstTotalColumn = 0;
    int lastTotalColumn = 0;

    QStringList gridCaptions() const;
    QList<int> gridWidths() const;
    // One grid row of texts per line, numbered from 1; the totals row is the
    // grid's own.
    QList<QStringList> gridRows(const std::vector<SaleLine> &lines) const;

    // The retail bill: the doctors' accounts, the number counting from the
    // issue slip, the fifteen columns of the retail grid.
    static const BillPolicy &retail();
};
