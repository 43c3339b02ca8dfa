#pragma once

#include "core/Loaded.h"
#include "enquiries/EnquiryPolicy.h"

#include <QString>
#include <QStringList>

class Database;

// The values a filter's pick list offers: every distinct value of its
// expression in its table that begins with the typed text (blanks around it
// dropped; %, _ and \ taken as typed, any case), in order: the first
// `kMostShown` of them, so a pick list that follows the keys reads no more
// however many parties five years have named; typing more narrows it.
class PickList
{
public:
    static constexpr int kMostShown = 500;

    explicit PickList(Database &db) : m_db(db) {}

    Loaded<QStringList> values(const EnquiryFilter &filter, const QString &typed) const;
    // The statement and its values, for the plans.
    static QString sql(const EnquiryFilter &filter, const QString &typed, QVariantList *values);

private:
    Database &m_db;
};
