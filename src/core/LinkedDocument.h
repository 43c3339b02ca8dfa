#pragma once

#include "core/Postings.h"

#include <QDate>
#include <QString>

// The document behind a row of a ledger, a book, a statement or an enquiry, as the row
// hands it over to be opened: the document as its postings name it, the
// account the row stands under and the row's day.
struct LinkedDocument
{
    Postings::Document document;
    QString account;
    QDate day;
    // A sale bill's issue slip, where the row holds it (an enquiry's row):
    // it finds the bill whatever its type and number, in place of the
    // document.
    qint64 saleSlip = 0;
};
