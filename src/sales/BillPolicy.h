#pragma once

#include "core/AccountGroups.h"
#include "sales/LinePricing.h"
#include "trade/TradeBox.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

struct SaleLine;

// What sets one kind of sale bill apart while it shares the one bill service
// (SaleBillStore) and its window's ways: whose accounts the party is picked
// from, where the number of a new bill starts, how a line is priced and its
// stock counted, and the bill grid's columns. The retail and the wholesale
// bill are two instances, never two copies of the service.
struct BillPolicy
{
    // What the series of a new bill steps from.
    struct NumberBase
    {
        qint64 slip = 0;  // the slip the bill number counts from: 0 while no slip was given out
        qint64 start = 0; // the series' start: 0 unless its mode is "AUTO"
        qint64 bills = 0; // stored bills of the type; counted only when `countsBills`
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
        Mrp,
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
    bool countsBills = false;
    // How a line's amounts come out, and what a batch pick proposes.
    LinePricing::Rule pricing;
    // The rate a batch pick proposes from the batch's MRP and its tax type's
    // percent (none when no Tax row has it); none leaves the rate box as it
    // was. Unset: the pick's own rate stands.
    std::function<std::optional<double>(double mrp, std::optional<double> taxPercent)> proposedRate;
    // The stock a quantity of a unit takes from its batch.
    std::function<double(double quantity, const QString &unit)> stockQuantity;
    // Whether the due follows every change of the net payable, or only a
    // change of the payment.
    bool dueFollowsNet = true;
    // Widths in twips of the item search list's columns.
    QList<int> searchWidths;
    // The bill grid, and the columns its totals row sums (the column before
    // the first says "Total").
    QList<Column> gridColumns;
    int firstTotalColumn = 0;
    int lastTotalColumn = 0;

    // The refusal of a bill without a party, and of a Delete with no line
    // picked.
    QString noParty;
    QString noLinePicked;
    // Whether the short-stock question counts the stock a picked line gives
    // back; otherwise the batch's stock as it stands meets the new quantity.
    bool stockQuestionCountsPickedLine = true;
    // Why a window that did not sell a stored bill of this kind refuses to
    // change, delete or save it: the bill is shown there, never changed.
    QString belongsHere;
    // The registered name of the window that bills this kind, where a
    // stored bill of it is opened.
    QString window;
    // The print table: the quantity as sold "+" free with a blank after it
    // and the MRP, and blank rows after the lines up to this many rows.
    bool printsFreeAndMrp = false;
    int printTableRows = 0;
    // The header's FormDate holds today's date (the C-form date) instead of
    // the bill's time.
    bool formDateIsDate = false;
    // The bill type every new bill of the window takes; empty where the
    // type of the bill shown before stands.
    QString newBillType;
    // Whether a new bill keeps the bill tax type as typed; otherwise its
    // tax comes line by line and the bill's is emptied.
    bool newBillKeepsTax = true;
    // A batch picked while the item name is typed takes the item's figures
    // and the party's last price (the tax type's rate and the stock with
    // them); otherwise the pick proposes the rate its rule gives.
    bool pickLooksUpItem = false;

    // How the window of this kind looks, and its frames, each box placed by
    // its object name (made by the window where the table says `Placed`):
    // the issue slip strip `Frame1`, the party strip `FramP`, the line editor
    // `FramItems` with its buttons in one row at `editorButtons` (its row,
    // column and span), the totals `Frame4`, and any frame of the kind's own
    // (the retail bill's payment), and the Tab order.
    struct Layout
    {
        TradeLook look;
        TradeFrame slipStrip;
        TradeFrame party;
        TradeFrame editor;
        TradeBox editorButtons;
        TradeFrame totals;
        QList<TradeFrame> own = {};
        // The window's Tab order, once every box is made.
        QStringList tabOrder = {};
    };
    Layout layout;

    QStringList gridCaptions() const;
    QList<int> gridWidths() const;
    // One grid row of texts per line, numbered from 1; the totals row is the
    // grid's own.
    QList<QStringList> gridRows(const std::vector<SaleLine> &lines) const;
    // The totals row from the lines: a figure for each column from
    // firstTotalColumn to lastTotalColumn (AmountRules::columnTotal).
    QList<double> gridTotals(const std::vector<SaleLine> &lines) const;

    // The retail bill: the doctors' accounts, the number counting from the
    // issue slip, the fifteen columns of the retail grid.
    static const BillPolicy &retail();
    // The wholesale bill: the customers, the number counting the bills of
    // its type, the MRP less tax and margin proposed as the rate, units as
    // typed with the tax inside the line, and its fifteen grid columns.
    static const BillPolicy &wholesale();
    // The policy of the window that sold a stored bill, from what the bill
    // holds: its BillType and its FormDate. RETAIL and ESTIMATE bills (and a
    // slip without a bill) are the retail window's; a TAX bill is the retail
    // window's when its FormDate holds the time of day that window writes,
    // the wholesale window's when it holds a date (or nothing). A bill's
    // lines go back into stock, and a return is priced, by this rule, never
    // by the rule of the window that happens to show the bill.
    static const BillPolicy &soldBy(const QString &billType, const QString &formDate);
    // The same rule in SQL: the stock a line's `quantity` of `unit` took,
    // where `bill` is the alias of its Sales row (Null: a retail bill's).
    static QString stockQuantitySql(const QString &bill, const QString &quantity,
                                    const QString &unit);

    // The retail and the wholesale window's layouts.
    static Layout retailLayout();
    static Layout wholesaleLayout();
};
