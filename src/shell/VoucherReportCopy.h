#pragma once

#include <QString>

class Database;

// Puts the postings of one voucher type ('Journal', 'DebitNote' or
// 'CreditNote') into the work table tmpGroupBalance, which the report list
// then shows.
class VoucherReportCopy
{
public:
    static bool fill(Database &db, const QString &postingType, QString *error);
};
