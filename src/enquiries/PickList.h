#pragma once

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

    // The condition "the filter's column holds a value beginning with
    // `typed`" (any value when it is empty), as the pick list matches its
    // values: what "Select All Records in List" stands for, however many
    // values that is.
    static QString beginningWith(const EnquiryFilter &filter, const QString &typed,
                                 QVariantList *values);

private:
    static QString beginningWith(const QString &expression, bool numeric, const QString &typed,
                                 QVariantList *values);
};
