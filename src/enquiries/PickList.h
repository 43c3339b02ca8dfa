#pragma once

#include "enquiries/EnquiryPolicy.h"

#include <QSet>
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

// The ticks of one pick list, for the text it was listed for. "Select All
// Records in List" ticks every value the text offers, listed or not yet
// read: it is kept as that, with the values unticked since, never as a list
// of every value.
class PickTicks
{
public:
    // A list for a new text: nothing ticked.
    void reset(const QString &typed);
    // "Select All Records in List" ticked or not: every value, or none.
    void tickAll(bool all);
    void tick(const QString &value, bool ticked);
    bool isTicked(const QString &value) const;
    bool allTicked() const { return m_all; }

    // What "&OK" takes into the filter slot: ticked, with every value of the
    // text but those unticked, or with the values ticked one by one (in
    // order).
    FilterSlot taken() const;

private:
    QString m_typed;
    bool m_all = false;
    // Ticked one by one; with every value ticked, those unticked since.
    QSet<QString> m_marked;
};
