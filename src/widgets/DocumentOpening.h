#pragma once

#include "core/LinkedDocument.h"

// Opens the document behind a row of a ledger, a book or a report in the
// document's own window: a purchase, a sale bill, a voucher. The report
// windows hand it what the row carries and know nothing of the windows
// behind; one implementation, made by the program, knows them all.
class DocumentOpening
{
public:
    virtual ~DocumentOpening() = default;
    // A document that cannot be found, or of a kind no window shows, opens
    // nothing; the report stays open and usable.
    virtual void open(const LinkedDocument &linked) = 0;
};
