#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What one enquiry window lists, per mode and company type: the columns of
// its list, its filters, its date column, the pieces of its query, the
// columns it totals, its export and what its rows open. The enquiry window
// is one class; each enquiry is one of these policies.
enum class EnquiryMode { Details, Summary };

// One filter slot: its caption, where its pick list takes its values, and
// the column its chosen values are tested against.
struct EnquiryFilter
{
    QString caption;
    QString pickExpression; // the values offered, as an SQL expression
    QString pickTable;      // the table they are read from, with its alias
    QString column;         // the column the chosen values are tested against
    bool numeric = false;   // chosen values are numbers and compare as numbers

    bool operator==(const EnquiryFilter &) const = default;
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
    // The tables joined (an SQL FROM clause without FROM), the conditions
    // every row meets (none: empty) and the order of the rows.
    QString from;
    QString where;
    QString orderBy;
    // List columns totalled, in the order they are totalled.
    QList<int> totalColumns;
    QString exportName;
    QString heading;
};

struct EnquiryPolicy
{
    enum class Opens { Purchase, SaleBill };

    QString window;     // the registered name and object name
    QString kind;       // the caption and title band
    bool datedAtOpening = false; // CheckDate ticked when the window opens
    Opens opens = Opens::Purchase;
    // The list column holding the purchase id, or the bill type and slip.
    int idColumn = 2;
    int billTypeColumn = 1;

    EnquiryLayout (*layoutOf)(EnquiryMode mode, const QString &businessMode) = nullptr;
    EnquiryLayout layout(EnquiryMode mode, const QString &businessMode) const
    {
        return layoutOf(mode, businessMode);
    }

    // "PurchaseEnquiry": "Purchase Details", the same for either company.
    static const EnquiryPolicy &purchase();
    // "SaleEnquiry": "Sales Details", four layouts by mode and by whether
    // the company type is exactly "WHOLESALE".
    static const EnquiryPolicy &sale();
    static const QList<const EnquiryPolicy *> &all();
};

// The chosen values of one filter slot and whether it is ticked.
struct FilterSlot
{
    bool ticked = false;
    QStringList values; // kept sorted

    bool operator==(const FilterSlot &) const = default;
};

// The slots after a change of layout: a slot whose condition column changes
// (or that the new layout has not) is unticked and emptied; one whose
// column stays keeps its tick and values.
QList<FilterSlot> carriedFilters(const QList<EnquiryFilter> &before,
                                 const QList<EnquiryFilter> &after,
                                 const QList<FilterSlot> &held);
