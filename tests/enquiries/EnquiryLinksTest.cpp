#include "EnquiryFixture.h"

#include "books/AccountStatement.h"
#include "books/DocumentLinks.h"
#include "core/OpenValue.h"
#include "enquiries/EnquiryLinks.h"

#include <QSet>

namespace {

// A RETAIL bill, a TAX bill of each window (the retail window writes a time
// of day into FormDate, the wholesale window the day) and an ESTIMATE, on
// 5 April 2026, with their postings.
class EnquiryLinksTest : public EnquiryFixture, public ::testing::Test
{
protected:
    struct Bill
    {
        qint64 slip;
        const char *type;
        const char *number;
        const char *window;
    };
    static constexpr Bill kBills[] = {{51, "RETAIL", "R/1", "FrmSales"},
                                      {52, "TAX", "T/5", "FrmSales"},
                                      {53, "TAX", "W/7", "FrmSalesH"},
                                      {54, "ESTIMATE", "E/3", "FrmSales"}};

    EnquiryLinksTest()
    {
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('DR RAO', 'Doctors'),"
             " ('Sales', 'Sale Accounts')");
        for (const Bill &bill : kBills) {
            const bool wholesale = QLatin1String(bill.window) == QLatin1String("FrmSalesH");
            exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate, FormDate, Party,"
                 " NetAmount) VALUES (?, ?, ?, '2026-04-05', ?, 'DR RAO', 100)",
                 {bill.slip, bill.type, bill.number,
                  wholesale ? QStringLiteral("2026-04-05") : QStringLiteral("10:15:00 AM")});
            exec("INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName,"
                 " Debit, Credit) VALUES ('2026-04-05', 'Sale', ?, ?, 'Doctors', 'DR RAO', 100, 0),"
                 " ('2026-04-05', 'Sale', ?, ?, 'Sale Accounts', 'Sales', 0, 100)",
                 {bill.type, bill.number, bill.type, bill.number});
        }
    }

    WindowOpening opening(const DocumentLinks::Options &options, const LinkedDocument &linked)
    {
        const Loaded<WindowOpening> target = DocumentLinks(db(), options).target(linked);
        EXPECT_TRUE(target.ok()) << target.message().toStdString();
        return target.ok() ? *target : WindowOpening{};
    }
};

} // namespace

// The same bill opens in the window that sold it from every list that names
// it: the ledger and the cash and bank book by its type and number (as
// their lines hold them, a blank after each), the sale enquiry and the side
// bar's by its slip, whatever the company's type.
TEST_F(EnquiryLinksTest, ABillOpensInTheWindowThatSoldItFromEveryList)
{
    const QDate day(2026, 4, 5);
    const auto statementLine = [&](const Bill &bill) {
        return LinkedDocument{{QStringLiteral("Sale "), QString::fromLatin1(bill.type) + ' ',
                               QString::fromLatin1(bill.number) + ' '},
                              QStringLiteral("DR RAO "),
                              day};
    };
    const struct
    {
        const char *source;
        DocumentLinks::Options options;
        std::function<LinkedDocument(const Bill &)> row;
    } sources[] = {
        {"the account ledger", AccountStatement::ledgerLinks(), statementLine},
        {"the cash and bank book", AccountStatement::bookLinks(), statementLine},
        {"the sale enquiry", {},
         [](const Bill &bill) { return EnquiryLinks::documentOf(EnquiryPolicy::sale(), bill.slip); }},
        {"the side bar's sale enquiry", {},
         [](const Bill &bill) {
             return EnquiryLinks::documentOf(EnquiryPolicy::sideBarSales(), QString::number(bill.slip));
         }},
    };
    for (const auto &source : sources) {
        for (const Bill &bill : kBills) {
            SCOPED_TRACE(std::string(source.source) + ", " + bill.type + " " + bill.number);
            const WindowOpening opened = opening(source.options, source.row(bill));
            EXPECT_EQ(opened.window, bill.window);
            EXPECT_EQ(opened.values.value(OpenValue::SaleSlip).toLongLong(), bill.slip);
        }
    }

    // Each layout of both enquiries, for either company, keeps the slip in
    // its document column.
    for (const EnquiryPolicy *policy : {&EnquiryPolicy::sale(), &EnquiryPolicy::sideBarSales()}) {
        for (const char *business : {"RETAIL", "WHOLESALE"}) {
            for (const EnquiryMode mode : {EnquiryMode::Summary, EnquiryMode::Details}) {
                SCOPED_TRACE(policy->window.toStdString() + " " + business);
                exec("INSERT OR IGNORE INTO ItemInfo (Category, ItemCode, Description)"
                     " VALUES ('TAB', 'P1', 'PARACIP')");
                exec("DELETE FROM SaleItems");
                for (const Bill &bill : kBills)
                    exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity)"
                         " VALUES (?, 'TAB', 'P1', 1)",
                         {bill.slip});
                const EnquiryLayout layout = policy->layout(mode, QString::fromLatin1(business));
                const EnquiryQuery query = EnquiryQuery::of(layout, {});
                QSet<QString> slips;
                for (const QString &row : rows(query.sql, query.values))
                    slips << row.section(QLatin1Char('|'), layout.documentColumn,
                                         layout.documentColumn);
                EXPECT_EQ(slips, QSet<QString>({"51", "52", "53", "54"}));
            }
        }
    }
}

// A purchase row names its id; the totals row, an id that is no whole number
// and a row of the item enquiry name nothing; a bill no longer stored opens
// nothing.
TEST_F(EnquiryLinksTest, RowsNameTheirDocuments)
{
    const LinkedDocument purchase = EnquiryLinks::documentOf(EnquiryPolicy::purchase(), 101);
    EXPECT_EQ(purchase.document.type, "Purchase");
    EXPECT_EQ(purchase.document.billNo, "101");
    for (const QVariant &id : {QVariant(), QVariant("x"), QVariant(0)}) {
        const LinkedDocument none = EnquiryLinks::documentOf(EnquiryPolicy::sale(), id);
        EXPECT_TRUE(none.document.type.isEmpty());
        EXPECT_EQ(none.saleSlip, 0);
        EXPECT_TRUE(opening({}, none).opensNothing());
    }
    const LinkedDocument item = EnquiryLinks::documentOf(EnquiryPolicy::item(), 41);
    EXPECT_TRUE(item.document.type.isEmpty());
    EXPECT_EQ(item.saleSlip, 0);
    EXPECT_TRUE(opening({}, EnquiryLinks::documentOf(EnquiryPolicy::sale(), 77)).opensNothing());
    EXPECT_EQ(EnquiryPolicy::sale().layout(EnquiryMode::Summary, "RETAIL").documentColumn, 4);
    EXPECT_EQ(EnquiryPolicy::purchase().layout(EnquiryMode::Details, "RETAIL").documentColumn, 2);
}
