#pragma once

#include "core/Loaded.h"
#include "core/WindowOpening.h"
#include "enquiries/EnquiryPolicy.h"

#include <QString>
#include <QVariant>

class Database;

// Where a row of an enquiry opens its document: a purchase by its id in the
// purchase window; a sale bill by its issue slip in the sale window of the
// company's type (the window that sells there, whose unit rule moved its
// stock), whatever the bill's own type. A row whose document is not stored
// (the totals row, a bill deleted since) opens nothing.
class EnquiryLinks
{
public:
    EnquiryLinks(Database &db, const EnquiryPolicy &policy) : m_db(db), m_policy(policy) {}

    // `id`: the row's field in its layout's document column.
    Loaded<WindowOpening> target(const QVariant &id, const QString &businessMode) const;

private:
    Database &m_db;
    const EnquiryPolicy &m_policy;
};
