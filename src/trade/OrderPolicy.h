#pragma once

#include "core/ActionResult.h"
#include "core/NumberRanges.h"
#include "trade/CarriedFields.h"
#include "trade/TradeBox.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// What one kind of order is, apart from the other: its tables and columns,
// its number series, its messages, and the window's boxes, grid, hints and
// keys. The one OrderBook and the one order window take their kind from
// here; a new kind of order, or a new field of an order line, is a change of
// a policy, never of a copy of the store or the window.
struct OrderPolicy
{
    // The header: one row per order.
    QString headerTable;      // "SO"
    QString numberColumn;     // "SONo"
    QString dateColumn;       // "SDate"
    QString partyColumn;      // "CName"
    QStringList headerExtras; // written with a new order, never rewritten
    // The lines: one row per item of an order.
    QString linesTable;     // "SODetails"
    // Written by the kind's store from what it works out, after Category,
    // ItemCode, Quantity, Rate and Unit.
    QStringList lineExtras;
    // The fields an order line carries as typed (CarriedField): a new such
    // field is a row here, its box in the frame and its place in the tab
    // order.
    using CarriedField = ::CarriedField;
    QList<CarriedField> carried;
    // The settings' mode, prefix and start of the number series.
    QString seriesColumns;
    // The item code list offers only items still in use.
    bool currentItemsOnly = false;

    QString notRead;       // "The sale order could not be read."
    QString numbersNotRead; // "The sale orders could not be read."
    QString partyMissing;  // "Please Select Customer Name..."
    MessageKind partyMissingKind = MessageKind::Information;
    QString numberMissing; // "Please Enter Sale Order No...."
    // "&Add" refuses a line without a category.
    bool categoryChecked = false;
    QString rateCaption; // "Sale Rate": "Please enter a valid Sale Rate."
    // Asked before "&Add" rewrites an order stored under another day.
    QString updateQuestion;

    // The window.
    TradeLook look;
    QList<TradeFrame> frames;
    QStringList gridCaptions;
    QList<double> gridShares;
    QList<int> rightAligned; // pairs: first and last column
    QStringList totals;      // the labels under the grid, left to right
    int totalWidth = 90;
    bool sunkenTotals = true;
    // The totals stand in the button row; else in a row of their own.
    bool totalsBesideButtons = false;
    QList<TradeBox> buttons; // right of the totals: "CmdPrintR", "CmdExit"
    QString hintStyle;
    QString detailStyle; // the item's detail line; empty: kept out of sight
    QStringList tabOrder;
    QStringList watched; // the fields whose focus the window follows
    QList<QPair<QString, QString>> hints;   // field, hint
    QList<QPair<QString, QString>> lookups; // field, the master window F5 opens
    QStringList keepApostrophe;
    QStringList amountBoxes; // a change works the line's amounts out again
    // Enter adds the line from `givesBack` on, until one of `movesOn` is
    // entered.
    QStringList movesOn;
    QString givesBack;

    // The caption of a box of the frames, without its key mark or colon:
    // "Re&mark :" is "Remark".
    QString captionOf(const char *box) const;

    // The sale order: what a customer has ordered, before it is billed.
    static OrderPolicy sale();
    // The purchase order: what is to be bought from a supplier.
    static OrderPolicy purchase();
};
