#pragma once

#include "core/Postings.h"

#include <QDate>
#include <QString>

// The document behind a row of a ledger, a book or a statement, as the row
// hands it over to be opened: the document as its postings name it, the
// account the row stands under and the row's day.
struct LinkedDocument
{
    Postings::Document document;
    QString account;
    QDate day;
};
