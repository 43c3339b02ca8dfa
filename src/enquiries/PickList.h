#pragma once

#include "core/KeysetOrder.h"
#include "core/PickTicks.h"
#include "enquiries/EnquiryPolicy.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// The values a filter's pick list offers: every distinct value of its
// expression in its table that begins with the typed text (blanks around it
// dropped; %, _ and \ taken as typed, any case), in order, as one statement
// a list reads a page at a time; an empty text offers every value.
class PickList
{
public:
    // Column 0 is left for the row number, column 1 is the value.
    static QString sql(const EnquiryFilter &filter, const QString &typed, QVariantList *values);
    // The same values after a given one, in the same order: its values are
    // sql()'s, then the value (column 1) of the last row read. A list scrolled
    // to the end of years of values reads each page from there, not past
    // every value before it.
    static KeysetOrder readOn(const EnquiryFilter &filter, const QString &typed);

    // The condition "the filter's column holds a value beginning with
    // `typed`" (any value when it is empty), as the pick list matches its
    // values: what "Select All Records in List" stands for, however many
    // values that is.
    static QString beginningWith(const EnquiryFilter &filter, const QString &typed,
                                 QVariantList *values);

private:
    static QString beginningWith(const QString &expression, bool numeric, const QString &typed,
                                 QVariantList *values);
    static QString select(const EnquiryFilter &filter, const QString &typed, const QString &after,
                          QVariantList *values);
    static QString seeking(const EnquiryFilter &filter, const QString &typed, bool readingOn,
                           QVariantList *values);
};
