#pragma once

#include "enquiries/EnquiryPolicy.h"

class Database;

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

// The one statement an enquiry lists, from its layout, the period (while
// CheckDate is ticked) and the ticked filters of the layout, every value
// bound; and the statement of its count and totals over the same tables and
// conditions.
struct EnquiryCriteria
{
    bool dated = false;
    QDate from;
    QDate to;
    // Slot i holds the tick and chosen values of filter i; slots beyond the
    // layout's filters are not read.
    QList<FilterSlot> filters;
    // The names of the switches ticked.
    QStringList switches = {};
};

struct EnquiryQuery
{
    QString sql; // column 0 is left for the row number
    // The same rows found by the period's index, for the list's count where
    // `sql` walks the order's index (EnquiryLayout::walksOrderIndex); empty:
    // `sql`.
    QString countSql;
    bool wholeOrder = false; // EnquiryLayout::wholeOrder
    QString totalsSql; // count(*), then the total of each totalled column in order
    QVariantList values;

    static EnquiryQuery of(const EnquiryLayout &layout, const EnquiryCriteria &criteria);
    // The same, the walk of the order's index bounded by the period's
    // months' lowest and highest value of its first column, read from `db`
    // (EnquiryLayout::walkBoundsSql). Where a row of those months has no
    // value there (it sorts first), the period's rows without one are read
    // first, apart, by their dates, and the walk follows; the list then has
    // no order of its own to turn round, and its last pages are read by
    // place. Where the bounds cannot be read, the walk starts at the
    // index's start as above: the rows are the same every way.
    static EnquiryQuery of(Database &db, const EnquiryLayout &layout,
                           const EnquiryCriteria &criteria);

private:
    static EnquiryQuery of(const EnquiryLayout &layout, const EnquiryCriteria &criteria,
                           const QVariantList &walkBounds, bool withoutValue = false);
};
