#pragma once

#include "core/ActionResult.h"

#include <QString>

class Database;

// Puts the postings of one voucher type ('Journal', 'DebitNote' or
// 'CreditNote') into the work table tmpGroupBalance, which the report list
// then shows. Succeeds without a message; a failure leaves the table as it was.
class VoucherReportCopy
{
public:
    static ActionResult fill(Database &db, const QString &postingType);
};
