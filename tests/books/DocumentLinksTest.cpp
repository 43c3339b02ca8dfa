/*
 * Checks which window a ledger row opens, and with which values. A case gives target() a
 * LinkedDocument, made of the posting's type, bill type and number, then the account and the day,
 * and looks at the WindowOpening that comes back. The Options decide whether the document opens
 * read-only, which kinds open by number and which kinds open at all. Three outcomes are kept
 * apart: a document to open, nothing to open, and a read that failed.
 */
#include "books/DocumentLinks.h"

#include "core/OpenValue.h"
#include "support/DatabaseFixture.h"
#include "support/RefusedReads.h"
#include "support/VoucherListOpening.h"

#include <QDebug>

namespace {

// What an opening names, for a failure's text.
std::string described(const Loaded<WindowOpening> &opening)
{
    // Asked first, because the text below reads through opening, which holds a value only on
    // success.
    if (!opening.ok())
        return "failed: " + opening.message().toStdString();
    QString text;
    // The QDebug lives for this one statement, so its output is complete in text before the
    // return.
    QDebug(&text).nospace() << opening->window << ' ' << opening->values;
    return text.toStdString();
}

// Purchase 106; the retail bill R/142 on slip 42; on slip 43 a TAX bill the
// retail window numbered R/142 as well (a time of day in FormDate); the
// wholesale window's TAX bill W/7 on slip 44 (a date in FormDate).
class DocumentLinksTest : public DatabaseFixture, public ::testing::Test
{
protected:
    DocumentLinksTest()
    {
        exec("INSERT INTO PurchaseMaster (PID, PDate, SName)"
             " VALUES (106, '2026-03-01', 'Medi Distributors')");
        // Slips 42 and 43 share the number R/142, so only type and number together find one bill.
        // Slips 43 and 44 share the type TAX and differ in number and in what FormDate holds.
        exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, FormDate) VALUES"
             " (42, 'RETAIL', 'R/142', '10:15:00 AM'), (43, 'TAX', 'R/142', '11:40:00 AM'),"
             " (44, 'TAX', 'W/7', '2026-03-05')");
    }

    Loaded<WindowOpening> target(const DocumentLinks::Options &options,
                                 const LinkedDocument &linked)
    {
        // Built anew for each call, so the options of one case cannot reach the next.
        return DocumentLinks(db(), options).target(linked);
    }
};

DocumentLinks::Options everything()
{
    return {};
}

DocumentLinks::Options readOnly()
{
    // The window and document stay those of the defaults; the opening just gains
    // OpenValue::ReadOnly.
    DocumentLinks::Options options;
    options.readOnly = true;
    return options;
}

// The account ledger's way: payments, receipts and journals by number.
DocumentLinks::Options byNumber()
{
    DocumentLinks::Options options;
    // Contra is not among them, so under these options a contra still opens as a list.
    options.byNumber = {QStringLiteral("Payment"), QStringLiteral("Receipt"),
                        QStringLiteral("Journal")};
    return options;
}

// The cash and bank book's way: four kinds only.
DocumentLinks::Options fourKinds()
{
    DocumentLinks::Options options;
    // By default a journal opens as a list; with these kinds it opens nothing.
    options.kinds = {QStringLiteral("Purchase"), QStringLiteral("Payment"),
                     QStringLiteral("Sale"), QStringLiteral("Receipt")};
    return options;
}

} // namespace

TEST_F(DocumentLinksTest, EachRowOpensItsDocumentInItsWindow)
{
    const QDate march5(2026, 3, 5);
    // The day is the same for all lists. Payments and receipts expect "Date Wise", contras and
    // journals "Account Wise", and an account such as "Ram " loses its trailing blank.
    const auto list = [&march5](const char *window, const char *account, const char *criterion) {
        return voucherListOpening(window, account, march5, criterion);
    };
    const struct
    {
        const char *what;
        DocumentLinks::Options options;
        LinkedDocument linked;
        // The row holds its number as text and the window gets a number: "106 " is trimmed and
        // becomes 106.
        WindowOpening opens;
    } cases[] = {
        {"a purchase by its id", everything(), {{"Purchase", "Purchase", "106"}, {}, march5},
         {"FrmPurchase", {{OpenValue::PurchaseId, qint64(106)}}}},
        {"read-only, with the blanks a statement keeps and the supplier ledger's capitals",
         readOnly(), {{"PURCHASE ", "Purchase", "106 "}, {}, march5},
         {"FrmPurchase", {{OpenValue::PurchaseId, qint64(106)}, {OpenValue::ReadOnly, true}}}},
        {"a retail bill by the slip of its type and number", everything(),
         {{"Sale", "RETAIL", "R/142"}, "DR SHARMA", march5},
         {"FrmSales", {{OpenValue::SaleSlip, qint64(42)}}}},
        {"a TAX bill of that number the retail window sold", readOnly(),
         {{"Sale", "TAX ", "R/142 "}, "DR SHARMA", march5},
         {"FrmSales", {{OpenValue::SaleSlip, qint64(43)}, {OpenValue::ReadOnly, true}}}},
        {"a TAX bill the wholesale window sold", everything(),
         {{"Sale", "TAX", "W/7"}, "Bharat Traders", march5},
         {"FrmSalesH", {{OpenValue::SaleSlip, qint64(44)}}}},
        {"a payment as the list of its account on its day", everything(),
         {{"Payment", "Payment", "100001"}, "Rent", march5},
         list("frmPayment", "Rent", "Date Wise")},
        {"a receipt as a list", fourKinds(), {{"Receipt", "Receipt", "100002"}, "Ram ", march5},
         list("frmReceipt", "Ram", "Date Wise")},
        {"a contra as the list of its day", byNumber(),
         {{"Contra", "Contra", "100003"}, "Bank", march5},
         list("frmContra", "Bank", "Account Wise")},
        {"a journal as a list", everything(), {{"Journal", "Journal", "100004"}, "Rent", march5},
         list("frmJournal", "Rent", "Account Wise")},
        {"a payment by its number", byNumber(), {{"Payment", "Payment", "100001 "}, "Rent", march5},
         {"frmPayment", {{OpenValue::VoucherNumber, 100001}}}},
        {"a journal by its number", byNumber(), {{"Journal", "Journal", "100004"}, "Rent", march5},
         {"frmJournal", {{OpenValue::VoucherNumber, 100004}}}},
    };
    for (const auto &c : cases) {
        const Loaded<WindowOpening> opening = target(c.options, c.linked);
        // Ends the test on a failure, as the comparison below needs the value.
        ASSERT_TRUE(opening.ok()) << c.what << ": " << described(opening);
        EXPECT_EQ(*opening, c.opens) << c.what << ": " << described(opening);
    }
}

TEST_F(DocumentLinksTest, RowsWithoutADocumentAWindowShowsOpenNothing)
{
    const QDate march5(2026, 3, 5);
    // Most cases miss by one detail. W/7 is stored on slip 44 as a TAX bill, so asking for it as
    // RETAIL shows that the type counts as well as the number.
    const struct
    {
        const char *what;
        DocumentLinks::Options options;
        LinkedDocument linked;
    } cases[] = {
        {"a bill number no bill of the type holds", everything(),
         {{"Sale", "RETAIL", "W/7"}, "DR SHARMA", march5}},
        {"a bill number no bill holds", readOnly(), {{"Sale", "RETAIL", "R/999"}, {}, march5}},
        {"a purchase no longer stored", everything(), {{"Purchase", "Purchase", "107"}, {}, march5}},
        {"a purchase number that is no number", everything(),
         {{"Purchase", "Purchase", "P-106"}, {}, march5}},
        {"a stock row: no posting type", everything(), {{"", "", "TAB"}, "P500", march5}},
        {"a type no window shows", everything(), {{"Opening", "Opening", "1"}, "Rent", march5}},
        {"a kind the list does not open", fourKinds(),
         {{"Journal", "Journal", "100004"}, "Rent", march5}},
        {"a voucher number that is no number", byNumber(),
         {{"Payment", "Payment", "V-1"}, "Rent", march5}},
    };
    for (const auto &c : cases) {
        const Loaded<WindowOpening> opening = target(c.options, c.linked);
        // Finding no document is a successful answer that opens nothing, not a failed one.
        ASSERT_TRUE(opening.ok()) << c.what << ": " << described(opening);
        EXPECT_TRUE(opening->opensNothing()) << c.what << ": " << described(opening);
        // These rows stay silent; the sale return below is the one that must give a reason.
        EXPECT_TRUE(opening->whyNothing.isEmpty()) << c.what;
    }
    // A sale return's postings name the bill's returns, which open with the
    // bill in the sale return window: nothing opens, and the row says so.
    const Loaded<WindowOpening> saleReturn =
        target(everything(), {{"Sale", "Sale Return", "RETAIL R/142"}, "DR SHARMA", march5});
    // Its posting type is Sale, like a bill's, and bill R/142 is stored. Nothing opens because of
    // the bill type "Sale Return", not because a bill is absent.
    ASSERT_TRUE(saleReturn.ok());
    EXPECT_TRUE(saleReturn->opensNothing());
    EXPECT_EQ(saleReturn->whyNothing, "A sale return opens from the sale return window.");
}

TEST_F(DocumentLinksTest, AFailedReadIsAFailureNeverNoDocument)
{
    // Both documents are stored by the fixture and open when their table can be read, so an answer
    // of nothing to open would hide the failed read.
    const struct
    {
        const char *table;
        LinkedDocument linked;
    } cases[] = {
        {"Sales", {{"Sale", "RETAIL", "R/142"}, "DR SHARMA", {}}},
        {"PurchaseMaster", {{"Purchase", "Purchase", "106"}, {}, {}}},
    };
    for (const auto &c : cases) {
        const RefusedReads refused(db(), c.table);
        const Loaded<WindowOpening> opening = target(everything(), c.linked);
        EXPECT_FALSE(opening.ok()) << c.table << ": " << described(opening);
    }
}
