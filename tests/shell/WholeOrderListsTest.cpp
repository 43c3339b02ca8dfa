// The lists that can grow with the shop and read their last pages from the
// end, with their order turned round: each row has a place of its own, so a
// list read from its end shows the rows its query gives, none twice and
// none lost, even where rows tie on everything but their key.

#include "accounts/AddressBook.h"
#include "accounts/LedgerAccounts.h"
#include "books/ReportList.h"
#include "enquiries/EnquiryPolicy.h"
#include "enquiries/EnquiryQuery.h"
#include "enquiries/StockRegister.h"
#include "sales/BillSlips.h"
#include "support/DatabaseFixture.h"
#include "support/WholeOrderRows.h"
#include "trade/OrderBook.h"
#include "vouchers/VoucherStore.h"

#include <gtest/gtest.h>

namespace {

class WholeOrderListsTest : public DatabaseFixture, public ::testing::Test
{
};

} // namespace

TEST_F(WholeOrderListsTest, ListsReadFromTheEndShowTheRowsOfTheirQuery)
{
    // Rows that tie on every term of a list's order but its key, written out
    // of that order.
    for (const char *person : {"Ravi", "Asha", "Mini"})
        exec("INSERT INTO AddressBook (companyname, state, city, ContactPerson)"
             " VALUES ('Ravi Traders', 'Kerala', 'Kochi', ?)",
             {QString::fromLatin1(person)});
    for (const char *city : {"Kochi", "Thrissur", "Kollam"})
        exec("INSERT INTO LedgerGroup (Name, GroupName, City) VALUES ('Ravi', 'Supplier', ?)",
             {QString::fromLatin1(city)});
    for (const double amount : {30.0, 10.0, 20.0})
        exec("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt, Description)"
             " VALUES (7, '2026-05-03', 'Ravi', ?, 'rent')",
             {amount});
    // Two batches and two codes of one description, bought in one purchase
    // with one expiry; every batch in stock.
    exec("INSERT INTO Purchase (PID, PDate, SName) VALUES (101, '2026-04-02', 'Ravi')");
    for (const char *code : {"P2", "P1"}) {
        exec("INSERT INTO ItemInfo (Category, ItemCode, Description, Quantity)"
             " VALUES ('TAB', ?, 'PARACIP 500', 10)",
             {QString::fromLatin1(code)});
        for (const char *batch : {"B2", "B1"}) {
            exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, BatchNo, Quantity, Unit, MRP,"
                 " ExpDate) VALUES (101, 'TAB', ?, ?, 5, 'STRIP', 30, '2026-06-01')",
                 {QString::fromLatin1(code), QString::fromLatin1(batch)});
            exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
                 " VALUES ('SHOP', ?, ?, 5)",
                 {QString::fromLatin1(batch), QString::fromLatin1(code)});
        }
    }

    // A slip billed twice on one day: each of its lines is listed with
    // each bill.
    exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType) VALUES"
         " (5, 'R/5', '2026-05-03', 'RETAIL'), (5, 'T/5', '2026-05-03', 'TAX')");
    exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity, Unit, BatchNo) VALUES"
         " (5, 'TAB', 'P1', 2, 'STRIP', 'B1'), (5, 'TAB', 'P1', 3, 'STRIP', 'B2')");

    const StockRegister::Query sold = StockRegister::outgoingLines("TAB", "P1");
    const VoucherStore payments(db(), VoucherPolicy::payment(), QStringLiteral("RETAIL"));
    const VoucherListing day = payments.dayListing(QDate(2026, 5, 3));
    const VoucherListing account = payments.accountListing(QStringLiteral("Ravi"));
    const ReportRun expiry = ReportList(db(), QStringLiteral("RETAIL")).expiringBy(QDate(2026, 12, 31));
    const EnquiryQuery suppliers =
        EnquiryQuery::of(EnquiryPolicy::item().layout(0, QStringLiteral("RETAIL")), {});
    const struct
    {
        const char *list;
        QString sql;
        QVariantList values;
        int rows;
    } lists[] = {
        {"address book", AddressBook::listQuery(), {}, 3},
        {"ledger accounts", LedgerAccounts::listQuery(), {}, 3},
        {"payments of a day", day.sql, day.values, 3},
        {"payments to an account", account.sql, account.values, 3},
        {"expiry list", expiry.sql, expiry.values, 4},
        {"item enquiry, supplier details", suppliers.sql, suppliers.values, 4},
        {"stock register, sale lines", sold.sql, sold.values, 4},
    };
    for (const auto &l : lists) {
        SCOPED_TRACE(l.list);
        const QStringList queried = WholeOrderRows::asQueried(db(), l.sql, l.values);
        EXPECT_EQ(queried.size(), l.rows) << queried.join('\n').toStdString();
        EXPECT_EQ(WholeOrderRows::asListed(db(), l.sql, l.values), queried);
    }
}

// The bill side windows' lists read on from the last row shown as they are
// scrolled: each row once, in the query's order, where rows tie on all but
// their row, and past a row whose fields are none.
TEST_F(WholeOrderListsTest, ListsReadOnFromTheirLastRowShowTheRowsOfTheirQuery)
{
    // A number given twice and a bill without a number, of one type; two
    // slips of one number on one day, one of them billed twice, and a slip
    // of no number or date.
    exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType) VALUES"
         " (7, 'R/7', '2026-05-03', 'RETAIL'), (8, NULL, '2026-05-03', 'RETAIL'),"
         " (5, 'R/5', '2026-05-03', 'RETAIL'), (6, 'R/5', '2026-05-04', 'RETAIL'),"
         " (5, 'T/5', '2026-05-03', 'TAX')");
    exec("INSERT INTO IssueSlips (IssueSlipNo, IDate, CName) VALUES"
         " (6, '2026-05-04', 'Ravi'), (5, '2026-05-03', 'Ravi'), (5, '2026-05-03', 'Ravi'),"
         " (NULL, NULL, 'Ravi'), (9, '2026-05-03', 'Ravi'), (4, '2026-05-03', 'Ravi')");

    // Order numbers given twice, out of their order, and an order without a
    // number; two purchase orders of one day and one without a date.
    exec("INSERT INTO SO (SONo, SDate, CName) VALUES ('S2', '2026-05-03', 'Ravi'),"
         " ('S1', '2026-05-03', 'Ravi'), (NULL, '2026-05-03', 'Ravi'), ('S2', NULL, 'Ravi')");
    exec("INSERT INTO PO (PONo, PDate, SupplierName) VALUES ('9', '2026-05-03', 'Ravi'),"
         " ('10', '2026-05-04', 'Ravi'), ('9', NULL, 'Ravi'), (NULL, '2026-05-05', 'Ravi'),"
         " ('11', '2026-05-03', 'Ravi')");
    const OrderBook saleOrders(db(), OrderPolicy::sale());
    const OrderBook purchaseOrders(db(), OrderPolicy::purchase());
    using O = OrderBook::NumberOrder;

    const struct
    {
        const char *list;
        PagedQuery query;
        int rows;
    } lists[] = {
        {"old bill numbers", BillSlips::billNumbersQuery(QStringLiteral("RETAIL")), 4},
        {"a client's billed slips", BillSlips::slipsQuery(BillSlips::Kind::Billed, "Ravi"), 3},
        {"a client's pending slips", BillSlips::slipsQuery(BillSlips::Kind::Pending, "Ravi"), 3},
        {"sale order numbers as written", saleOrders.numbersQuery(O::Written), 3},
        {"purchase order numbers, greatest first", purchaseOrders.numbersQuery(O::NumberDown), 4},
        {"purchase order numbers, latest first", purchaseOrders.numbersQuery(O::DateDown), 4},
    };
    for (const auto &l : lists) {
        SCOPED_TRACE(l.list);
        const QStringList queried = WholeOrderRows::asQueried(db(), l.query.sql, l.query.values);
        EXPECT_EQ(queried.size(), l.rows) << queried.join('\n').toStdString();
        if (l.query.readOn) {
            EXPECT_EQ(WholeOrderRows::asReadOn(db(), l.query.sql, l.query.values, *l.query.readOn),
                      queried);
        }
        EXPECT_EQ(WholeOrderRows::asOpenEnded(db(), l.query.sql, l.query.values), queried);
        EXPECT_EQ(WholeOrderRows::asListed(db(), l.query.sql, l.query.values), queried);
    }
    // The numbers as the boxes list them, in their order.
    const auto numbers = [&](const PagedQuery &query) {
        QStringList listed;
        for (const QString &row : WholeOrderRows::asQueried(db(), query.sql, query.values))
            listed << row.section(QLatin1Char('|'), 0, 0);
        return listed;
    };
    EXPECT_EQ(numbers(saleOrders.numbersQuery(O::Written)), QStringList({"S2", "S1", "S2"}));
    EXPECT_EQ(numbers(purchaseOrders.numbersQuery(O::NumberDown)),
              QStringList({"9", "9", "11", "10"}));
    EXPECT_EQ(numbers(purchaseOrders.numbersQuery(O::DateDown)),
              QStringList({"10", "11", "9", "9"}));
}
