/*
 * Turns the stored returns of one sale bill into a single pair of account postings. One query run
 * through the caller's save reads the bill's header with the count, sum and latest date of its
 * returns, and these give the document, the amount and the fallback date passed to
 * Postings::replacePair.
 */
#include "sales/SaleReturnPair.h"

#include "core/Database.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/Postings.h"

namespace SaleReturnPair {

bool post(Save &save, qint64 slip, std::optional<QDate> date)
{
    const Rows bill = save.select(
        QStringLiteral("SELECT BillType, BillNo, Party,"
                       " (SELECT count(*) FROM Cust_Replacement WHERE IssueSlipNo = ?1),"
                       " (SELECT total(Total) FROM Cust_Replacement WHERE IssueSlipNo = ?1),"
                       " (SELECT max(Rep_Date) FROM Cust_Replacement WHERE IssueSlipNo = ?1)"
                       " FROM Sales WHERE IssueSlipNo = ?1 LIMIT 1"),
        {slip});
    if (!save.ok())
        return false;
    // Column 3 is the count of returns: a slip without a sale, or a count of 0, ends here as
    // success with nothing posted.
    if (bill.isEmpty() || bill.first().number(3) == 0)
        return true;
    const Row row = bill.first();
    const Postings::Document document = Postings::saleReturnOf(row.text(0), row.text(1));
    if (document.billNo.isEmpty())
        return save.fail(QStringLiteral("A bill with returns needs its number."));
    const std::optional<Postings::Account> party = Postings::account(save, row.text(2).trimmed());
    if (!party)
        return false;
    const Postings::Account saleAccounts{QStringLiteral("Sale Accounts"),
                                         QStringLiteral("Sale Accounts")};
    return Postings::replacePair(save, document, date ? *date : Dates::fromStored(row.text(5)),
                                 saleAccounts, *party,
                                 Numbers::roundHalfEven(row.number(4), 2));
}

} // namespace SaleReturnPair
