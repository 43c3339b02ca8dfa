#pragma once

#include "core/PickTicks.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What one enquiry window lists, per mode and company type: the columns of
// its list, its filters, its date column, the pieces of its query, the
// columns it totals, its export and what its rows open. The enquiry window
// is one class; each enquiry is one of these policies.
// The option buttons of the purchase and sale enquiries: Option1_0 and
// Option1_1. Other enquiries number their options as their policy says.
enum class EnquiryMode { Details = 0, Summary = 1 };

// One filter slot: its caption, where its pick list takes its values, and
// the column its chosen values are tested against.
struct EnquiryFilter
{
    QString caption;
    QString pickExpression; // the values offered, as an SQL expression
    QString pickTable;      // the table they are read from, with its alias
    QString column;         // the column the chosen values are tested against
    bool numeric = false;   // chosen values are numbers and compare as numbers
    bool disabled = false;  // shown, but neither ticked nor tested in this layout
    // The values repeat over many rows and an index of the table leads with
    // the expression: the pick list seeks each next value in it rather than
    // walk every row of the values it shows (years of counter sales share
    // the empty patient name, and most bills are due nothing).
    bool seeksEachValue = false;

    bool operator==(const EnquiryFilter &) const = default;
};

// A switch of the filter row: a check box whose tick adds one condition, or
// whose absence of a tick adds another.
struct EnquirySwitch
{
    QString name;
    QString caption;
    QString whenTicked;
    QString whenUnticked;
};

struct EnquiryLayout
{
    // Column 0 is "Sr.", the row number; column k shows fields[k - 1].
    QStringList captions;
    QList<int> widthsTwips;
    QStringList fields;
    QList<EnquiryFilter> filters;
    QString dateColumn;  // the stored date the period tests
    QString dateCaption; // shown in cmbDate
    bool hasPeriod = true; // false: the period is not offered (CheckDate disabled)
    // The policy's switches this layout shows, unticked at its set-up.
    QList<EnquirySwitch> switches;
    // The tables joined (an SQL FROM clause without FROM), the conditions
    // every row meets (none: empty) and the order of the rows.
    QString from;
    // The tables joined while the period is ticked, where another order of
    // walking them finds the period's rows sooner (empty: `from`).
    QString datedFrom;
    QString where;
    QString orderBy;
    // The order of the rows is an index's: where no filter or switch narrows
    // them, the list walks that index and tests the period on each row, so
    // its first page comes without every row of the period sorted first (the
    // count and totals still find the period by the date's index).
    bool walksOrderIndex = false;
    // Where it does: the order's first column and the statement that reads,
    // for the period's first and last month ("yyyy-MM"), whether a row of
    // those months has no value in it, and its lowest and highest value in
    // them, each month's found by a seek of an index by month and that
    // column. The walk then runs from the one to the other, not from the
    // index's start: a month's first page is read from that month's rows,
    // however many years of rows sort before them. Empty: from the start.
    QString walkColumn;
    QString walkBoundsSql;
    // The order ends in a key of the rows (a rowid): each has a place of its
    // own, so the list's last pages are read from its end.
    bool wholeOrder = false;
    // List columns totalled, in the order they are totalled.
    QList<int> totalColumns;
    QString exportName;
    QString heading;
    // While the period is in force: the export's name (empty: as above) and
    // the heading's text before the period's dates (empty: the heading
    // alone).
    QString datedExportName;
    QString datedHeading;
    // The list column holding a row's purchase id or sale bill's slip.
    int documentColumn = -1;
    // The list columns a stock correction reads; -1 where the layout's rows
    // are corrected nowhere.
    int quantityColumn = -1;
    int codeColumn = -1;
    int batchColumn = -1;

    // The column each filter slot tests, slot i at i: a slot whose column
    // stays across a change of mode keeps its tick and values.
    QStringList filterColumns() const;
    // The export's file name and heading for the period (when `dated`).
    QString exportNameFor(bool dated) const;
    QString headingFor(bool dated, const QDate &from, const QDate &to) const;
};

// An option button: its number in the Option1 array and its caption.
struct EnquiryOption
{
    int number;
    QString caption;
};

struct EnquiryPolicy
{
    // What Enter on a row does: open its purchase or its sale bill, or
    // correct the batch's stock (a double click then opens nothing).
    enum class Opens { Purchase, SaleBill, StockCorrection };

    QString window;     // the registered name and object name
    QString kind;       // the caption and title band
    bool datedAtOpening = false; // CheckDate ticked when the window opens
    Opens opens = Opens::Purchase;
    // The option buttons in the order they stand, and the one selected at
    // opening; the summary and details pair unless set.
    QList<EnquiryOption> options = {{0, QStringLiteral("&Details Report")},
                                    {1, QStringLiteral("Summary &Report")}};
    int optionAtOpening = 1;
    QList<EnquirySwitch> switches;
    // The list's fixed height; 0: it follows the window's height.
    int listHeightTwips = 0;
    // The pick list: its height, its width beyond its filter box's, and its
    // "&OK" button's width (0: the filter box's).
    int pickListHeightTwips = 5000;
    int pickListExtraTwips = 100;
    int pickButtonTwips = 0;

    EnquiryLayout (*layoutOf)(int option, const QString &businessMode) = nullptr;
    EnquiryLayout layout(int option, const QString &businessMode) const
    {
        return layoutOf(option, businessMode);
    }
    EnquiryLayout layout(EnquiryMode mode, const QString &businessMode) const
    {
        return layoutOf(int(mode), businessMode);
    }

    // "PurchaseEnquiry": "Purchase Details", the same for either company.
    static const EnquiryPolicy &purchase();
    // "SaleEnquiry": "Sales Details", four layouts by mode and by whether
    // the company type is exactly "WHOLESALE".
    static const EnquiryPolicy &sale();
    // "ItemEnquiryForm": "Item Details", the stock by batch with its
    // supplier, by batch, or by item.
    static const EnquiryPolicy &item();
    // "EnquiryForm", the side bar's: "Sales Details" or "Purchase Details".
    static const EnquiryPolicy &sideBarSales();
    static const EnquiryPolicy &sideBarPurchases();
    // Every policy, and the one of a registered window for a kind (the
    // window's first when it has no policy of that kind).
    static const QList<const EnquiryPolicy *> &all();
    static const EnquiryPolicy *of(const QString &window, const QString &kind);
};

// `condition` with its ? marks numbered on from `before` (?1, ?2, ... with
// none before), so a statement that joins it twice binds its values once for
// both places, and a value bound after them is one mark more.
QString numberedMarks(const QString &condition, qsizetype before = 0);
