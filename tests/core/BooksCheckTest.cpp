/*
 * Tests the checker that tells whether a set of books agrees with itself: booksFaults() returns a
 * sentence for each disagreement, and expectBooksBalance() turns them into a test failure. Each
 * test starts from the same small, consistent books, seeded by the fixture's constructor. The
 * parameterised cases spoil those books with a few statements and state the complete list of
 * faults expected back, in order. A case therefore shows both what one rule catches and which
 * other rules stay silent, and changing a seeded row can alter the expected text of many cases.
 */
#include "support/BooksCheck.h"

#include "support/DatabaseFixture.h"

#include <gtest/gtest-spi.h>

#include <functional>

namespace {

// Two bills of one number posted in pairs at their headers' net, a payment
// and a purchase of one line (invoice INV-1), each with its stored document; an item code under two
// categories whose stock (7 + 3) is held by a batch of each (their opening
// batches name the category); a finished product with stock 5 in one batch
// and 40 more in a godown row, which is no batch.
class BooksCheckTest : public DatabaseFixture, public ::testing::Test
{
public:
    using DatabaseFixture::exec;

    // gtest builds a new fixture object for each test, so no case sees the damage done by another.
    // The DatabaseFixture base is constructed before this body runs, which is what lets it call
    // exec.
    BooksCheckTest()
    {
        // Each document has one debit row and one credit row of equal amount. Both bills carry the
        // number R/142, so a rule that matched by number alone would mix up RETAIL and TAX.
        exec("INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName,"
             " Debit, Credit) VALUES"
             " ('2026-12-01', 'Sale', 'RETAIL', 'R/142', 'Doctor', 'DR SHARMA', 52, 0),"
             " ('2026-12-01', 'Sale', 'RETAIL', 'R/142', 'Sale Accounts', 'Sale Accounts', 0, 52),"
             " ('2026-12-01', 'Sale', 'TAX', 'R/142', 'Sundry Debtors', 'SHAH MEDICALS', 10.1, 0),"
             " ('2026-12-01', 'Sale', 'TAX', 'R/142', 'Sale Accounts', 'Sale Accounts', 0, 10.1),"
             " ('2026-12-02', 'Payment', 'Payment', '100001', 'Supplier', 'SHAH', 300, 0),"
             " ('2026-12-02', 'Payment', 'Payment', '100001', 'Cash', 'Cash', 0, 300),"
             " ('2026-12-03', 'Purchase', 'Purchase', '7', 'Purchase Accounts',"
             "  'Purchase Accounts', 90, 0),"
             " ('2026-12-03', 'Purchase', 'Purchase', '7', 'Supplier', 'SHAH', 0, 90)");
        // BillType and BillNo lead from a posting to its bill, while IssueSlipNo 42 or 43 leads
        // from the bill to its slip, lines and returns.
        exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, Party, NetAmount) VALUES"
             " (42, 'RETAIL', 'R/142', 'DR SHARMA', 52), (43, 'TAX', 'R/142', 'SHAH MEDICALS',"
             " 10.1)");
        exec("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt) VALUES"
             " (100001, '2026-12-02', 'SHAH', 300)");
        // This is what the fault texts call the totals row; PurchaseMaster below holds the header.
        // Supplier and date must agree in both and in the pair posted under BillNo 7.
        exec("INSERT INTO Purchase (PID, PDate, SName, NetAmount, InvNo)"
             " VALUES (7, '2026-12-03', 'SHAH', 90, 'INV-1')");
        exec("INSERT INTO PurchaseMaster (PID, PDate, SName) VALUES (7, '2026-12-03', 'SHAH')");
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, BatchNo, Quantity, Total)"
             " VALUES (7, 'TABLETS', 'A1', 'B1', 7, 90)");
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES"
             " (42, 'DR SHARMA', '2026-12-01'), (43, 'SHAH MEDICALS', '2026-12-01')");
        // The quantities of lines are not played against stock: batch B1 opens with 7, is bought
        // with 7 and sells 1, yet a stored stock of 7 is no fault.
        exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, BatchNo, Quantity)"
             " VALUES (42, 'TABLETS', 'A1', 'B1', 1)");
        // The P1 row of 40 further down is stored under this name, which keeps it out of the batch
        // stock.
        exec("INSERT INTO Location (Location, salepoint) VALUES ('MAIN STORE', 'Yes')");
        exec("INSERT INTO ItemInfo (Category, ItemCode, Quantity) VALUES"
             " ('TABLETS', 'A1', 7), ('SYRUP', 'A1', 3), ('MADE', 'P1', 5)");
        // PB has no row here, and its code P1 exists in one category only; the check still counts
        // its 5 under MADE, as the case BothAtOnce shows.
        exec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity) VALUES"
             " ('B1', 'TABLETS', 'A1', 7), ('B2', 'SYRUP', 'A1', 3)");
        // In the godown row the BatchNo column holds the category MADE instead of a batch.
        exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity) VALUES"
             " ('03-27', 'B1', 'A1', 7), ('05-27', 'B2', 'A1', 3), ('01-28', 'PB', 'P1', 5),"
             " ('MAIN STORE', 'MADE', 'P1', 40)");
    }
};

TEST_F(BooksCheckTest, BalancedBooksPass)
{
    EXPECT_EQ(booksFaults(db()), QStringList());
    // The helper must raise no failure here, just as the list above must be empty.
    expectBooksBalance(db());
}

// A purchase a merge brought in beside one of the same supplier's invoice,
// and named: the two stand.
TEST_F(BooksCheckTest, AnInvoiceAMergeNamedTwiceHeldPasses)
{
    // Supplier and invoice are spelled in small letters to show that letter case does not make
    // another invoice. With a net amount of 0 and no lines the purchase needs no pair, so nothing
    // but the invoice rule is put to the test.
    exec("INSERT INTO Purchase (PID, PDate, SName, NetAmount, InvNo)"
         " VALUES (8, '2026-12-03', 'shah', 0, 'inv-1')");
    exec("INSERT INTO SharedInvoices (PID, SName, InvNo) VALUES (8, 'SHAH', 'INV-1')");
    EXPECT_EQ(booksFaults(db()), QStringList());
}

// One way of spoiling the seeded books, with everything the checker has to say about it.
struct BrokenCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char *name;
    std::function<void(BooksCheckTest &)> breakIt;
    // The complete list in the order reported, not a selection. It must not be empty, because the
    // test takes its first entry.
    QStringList faults;
};

// BooksCheckTest is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BrokenBooks : public BooksCheckTest, public ::testing::WithParamInterface<BrokenCase>
{
};

TEST_P(BrokenBooks, AreReportedByDocumentOrItemCode)
{
    GetParam().breakIt(*this);
    EXPECT_EQ(booksFaults(db()), GetParam().faults);
    // The macro demands exactly one non-fatal failure containing the text, so expectBooksBalance()
    // has to gather several faults into a single failure.
    EXPECT_NONFATAL_FAILURE(expectBooksBalance(db()), GetParam().faults.first().toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenBooks,
    ::testing::Values(
        BrokenCase{"AHalfPair",
                   [](BooksCheckTest &t) {
                       // The debit of 10.1 to SHAH MEDICALS remains and still matches the bill, so
                       // only the pair is reported.
                       t.exec("DELETE FROM AccountLedger WHERE BillType = 'TAX' AND Credit > 0");
                   },
                   {"Document Sale / TAX / R/142: 1 posting rows, debit 10.1, credit 0"}},
        BrokenCase{"PostedTwice",
                   [](BooksCheckTest &t) {
                       // The extra debit breaks two rules: the document has 104 against 52, and
                       // the bill of 52 is debited 104, with its party listed once for each debit
                       // row.
                       t.exec("INSERT INTO AccountLedger (Type, BillType, BillNo, AccType,"
                              " AccName, Debit, Credit) VALUES ('Sale', 'RETAIL', 'R/142',"
                              " 'Sundry Debtors', 'DR SHARMA', 52, 0)");
                   },
                   {"Document Sale / RETAIL / R/142: 3 posting rows, debit 104, credit 52",
                    "Bill RETAIL R/142: header net 52 of DR SHARMA, its pair 104 debiting"
                    " DR SHARMA, DR SHARMA"}},
        BrokenCase{"Unbalanced",
                   [](BooksCheckTest &t) {
                       // A difference of a single paisa is enough. The bill is compared with the
                       // debit side, still 52, and so is not reported.
                       t.exec("UPDATE AccountLedger SET Credit = 52.01 WHERE BillType = 'RETAIL'"
                              " AND Credit > 0");
                   },
                   {"Document Sale / RETAIL / R/142: 2 posting rows, debit 52, credit 52.01"}},
        BrokenCase{"StockWithoutItsBatch",
                   [](BooksCheckTest &t) {
                       // B2 falls from 3 to 1, which shows twice: for the code as a whole 7 + 1 =
                       // 8 against 10, and within SYRUP 1 against 3.
                       t.exec("UPDATE LocationItem SET Quantity = 1 WHERE BatchNo = 'B2'");
                   },
                   {"Item A1: ItemInfo stock 10, batch stock 8",
                    "Item SYRUP / A1: ItemInfo stock 3, its category's batches 1"}},
        BrokenCase{"StockInTheOtherCategory",
                   [](BooksCheckTest &t) {
                       // The code's total remains 10 in both places, so only the comparison by
                       // category can notice the shift.
                       t.exec("UPDATE ItemInfo SET Quantity = 10 WHERE Category = 'TABLETS'");
                       t.exec("UPDATE ItemInfo SET Quantity = 0 WHERE Category = 'SYRUP'");
                   },
                   {"Item SYRUP / A1: ItemInfo stock 0, its category's batches 3",
                    "Item TABLETS / A1: ItemInfo stock 10, its category's batches 7"}},
        // A merged sale from a batch no document here names: its batch
        // counts under the other category sharing the code.
        BrokenCase{"ASaleFromABatchOfTheOtherCategory",
                   [](BooksCheckTest &t) {
                       t.exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, BatchNo,"
                              " Quantity) VALUES (43, 'SYRUP', 'A1', 'B1', 1)");
                   },
                   {"SaleItems 43: a line of SYRUP / A1 from batch \"B1\", which counts under"
                    " TABLETS"}},
        BrokenCase{"ABillsPairOffItsHeader",
                   [](BooksCheckTest &t) {
                       // The pair still balances at 52, so the document rule is silent and only
                       // the bill's header disagrees.
                       t.exec("UPDATE Sales SET NetAmount = 35 WHERE BillType = 'RETAIL'");
                   },
                   {"Bill RETAIL R/142: header net 35 of DR SHARMA, its pair 52 debiting"
                    " DR SHARMA"}},
        BrokenCase{"ABillsPairDebitingAnotherParty",
                   [](BooksCheckTest &t) {
                       t.exec("UPDATE Sales SET Party = 'DR RAO' WHERE BillType = 'RETAIL'");
                   },
                   {"Bill RETAIL R/142: header net 52 of DR RAO, its pair 52 debiting"
                    " DR SHARMA"}},
        BrokenCase{"APurchasesPairOffItsTotals",
                   [](BooksCheckTest &t) {
                       t.exec("UPDATE Purchase SET NetAmount = 95");
                   },
                   {"Purchase 7: net amount 95, its pair 90"}},
        BrokenCase{"ABatchOfNoItem",
                   [](BooksCheckTest &t) {
                       // A code without an ItemInfo row counts as stock 0, and having no category
                       // it gets no second fault by category.
                       t.exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
                              " VALUES ('03-27', 'X', 'GONE', 2)");
                   },
                   {"Item GONE: ItemInfo stock 0, batch stock 2"}},
        BrokenCase{"AReturnCreditedToAnotherBillsParty",
                   [](BooksCheckTest &t) {
                       // Slip 43 belongs to the TAX bill of SHAH MEDICALS, but the pair is posted
                       // under the bare number R/142 and credits DR SHARMA. The pair balances at
                       // 24, so the faults come from the matching: the posting finds no document,
                       // the TAX bill finds no credit, and the pair finds no bill with returns.
                       t.exec("INSERT INTO Cust_Replacement (IssueSlipNo, ItemCode, BatchNo, Total)"
                              " VALUES (43, 'A1', 'B1', 24)");
                       t.exec("INSERT INTO AccountLedger (Type, BillType, BillNo, AccType,"
                              " AccName, Debit, Credit) VALUES"
                              " ('Sale', 'Sale Return', 'R/142', 'Doctor', 'DR SHARMA', 0, 24),"
                              " ('Sale', 'Sale Return', 'R/142', 'Sale Accounts', 'Sale Accounts',"
                              " 24, 0)");
                   },
                   {"Document Sale / Sale Return / R/142: posted, but no such document is"
                    " stored",
                    "Bill TAX R/142 of SHAH MEDICALS: returns of 24, its returns' pair credits"
                    " nobody with 0",
                    "Returns' pair R/142 belongs to no bill with returns"}},
        BrokenCase{"APostingWhoseBillIsGone",
                   [](BooksCheckTest &t) { t.exec("DELETE FROM Sales WHERE BillType = 'TAX'"); },
                   {"Document Sale / TAX / R/142: posted, but no such document is stored"}},
        BrokenCase{"APostingOfABillOfAnotherType",
                   [](BooksCheckTest &t) {
                       // Only the stranded RETAIL posting is reported; the bill, now an ESTIMATE
                       // without a pair, raises no fault of its own.
                       t.exec("UPDATE Sales SET BillType = 'ESTIMATE' WHERE BillType = 'RETAIL'");
                   },
                   {"Document Sale / RETAIL / R/142: posted, but no such document is stored"}},
        BrokenCase{"AVoucherPostingWithoutItsVoucher",
                   [](BooksCheckTest &t) {
                       t.exec("UPDATE Payment SET ChequeNo = 100002");
                   },
                   {"Document Payment / Payment / 100001: posted, but no such document is"
                    " stored"}},
        BrokenCase{"APurchasePostingUnderAnotherType",
                   [](BooksCheckTest &t) {
                       // Moving the pair to another bill type is seen from both ends: the posting
                       // has no document, and purchase 7 has lines but no pair.
                       t.exec("UPDATE AccountLedger SET BillType = 'Purchase Return'"
                              " WHERE Type = 'Purchase'");
                   },
                   {"Document Purchase / Purchase Return / 7: posted, but no such document is"
                    " stored",
                    "Purchase 7: header SHAH on 2026-12-03, totals row SHAH on 2026-12-03, with"
                    " lines, no pair"}},
        BrokenCase{"APostingOfNoKind",
                   [](BooksCheckTest &t) {
                       t.exec("UPDATE AccountLedger SET Type = 'Expense', BillType = 'Expense'"
                              " WHERE Type = 'Payment'");
                   },
                   {"Document Expense / Expense / 100001: posted, but no such document is"
                    " stored"}},
        BrokenCase{"APurchasesSupplierTypedOverOnItsHeaderAlone",
                   [](BooksCheckTest &t) {
                       // The header is compared with the pair and with the totals row separately,
                       // hence two faults for one changed name. The amounts agree at 90.
                       t.exec("UPDATE PurchaseMaster SET SName = 'ZEN'");
                   },
                   {"The purchase 7 of ZEN on 2026-12-03: its pair names Purchase Accounts, SHAH on"
                    " 2026-12-03 to 2026-12-03 for 90, its header 90",
                    "Purchase 7: header ZEN on 2026-12-03, totals row SHAH on 2026-12-03, with"
                    " lines, with its pair"}},
        BrokenCase{"APurchasesTotalsRowOfAnotherDay",
                   [](BooksCheckTest &t) {
                       // Header and pair still share 2026-12-03, so only the comparison with the
                       // totals row fails.
                       t.exec("UPDATE Purchase SET PDate = '2026-12-04'");
                   },
                   {"Purchase 7: header SHAH on 2026-12-03, totals row SHAH on 2026-12-04, with"
                    " lines, with its pair"}},
        BrokenCase{"AVoucherPairOfAnotherDayAndAmount",
                   [](BooksCheckTest &t) {
                       // Both rows of the pair move together and still balance at 300. The day and
                       // the amount are reported in one sentence, which gives the pair's first and
                       // last date.
                       t.exec("UPDATE AccountLedger SET BillDate = '2026-12-05' WHERE Type = 'Payment'");
                       t.exec("UPDATE Payment SET PayAmt = 250");
                   },
                   {"The Payment 100001 of SHAH on 2026-12-02: its pair names SHAH, Cash on"
                    " 2026-12-05 to 2026-12-05 for 300, its header 250"}},
        BrokenCase{"ABillsSlipOfAnotherParty",
                   [](BooksCheckTest &t) {
                       // Sales keeps DR SHARMA, so the bill agrees with its pair; the mismatch is
                       // found through the slip.
                       t.exec("UPDATE IssueSlips SET CName = 'DR RAO' WHERE IssueSlipNo = 42");
                   },
                   {"The retail bill R/142 of DR RAO on 2026-12-01: its pair names DR SHARMA, Sale"
                    " Accounts on 2026-12-01 to 2026-12-01 for 52, its header 52"}},
        BrokenCase{"AnInvoiceHeldTwice",
                   [](BooksCheckTest &t) {
                       // The same rows as in the passing merge test, but without a SharedInvoices
                       // record. The fault uses the spelling of the later purchase.
                       t.exec("INSERT INTO Purchase (PID, PDate, SName, NetAmount, InvNo)"
                              " VALUES (8, '2026-12-03', 'shah', 0, 'inv-1')");
                   },
                   {"Invoice inv-1 of shah is held by purchases 7, 8"}},
        // A merge named 8 beside 7; 9 was never named, and the record of 10
        // is of another invoice than it holds.
        BrokenCase{"AnInvoiceHeldBesideOneAMergeNamed",
                   [](BooksCheckTest &t) {
                       // Once 9 makes INV-1 a fault, the list names all its holders, including 8,
                       // which the merge had recorded. The record for 10 names INV-3 and so does
                       // not excuse INV-2.
                       t.exec("INSERT INTO Purchase (PID, PDate, SName, NetAmount, InvNo) VALUES"
                              " (8, '2026-12-03', 'SHAH', 0, 'INV-1'),"
                              " (9, '2026-12-03', 'SHAH', 0, 'INV-1'),"
                              " (10, '2026-12-03', 'SHAH', 0, 'INV-2'),"
                              " (11, '2026-12-03', 'SHAH', 0, 'INV-2')");
                       t.exec("INSERT INTO SharedInvoices (PID, SName, InvNo) VALUES"
                              " (8, 'SHAH', 'INV-1'), (10, 'SHAH', 'INV-3')");
                   },
                   {"Invoice INV-1 of SHAH is held by purchases 7, 8, 9",
                    "Invoice INV-2 of SHAH is held by purchases 10, 11"}},
        BrokenCase{"AnEmptiedPurchaseStillPosting",
                   [](BooksCheckTest &t) { t.exec("DELETE FROM PurchaseItems"); },
                   {"Purchase 7: header SHAH on 2026-12-03, totals row SHAH on 2026-12-03, no"
                    " lines, with its pair"}},
        BrokenCase{"APurchasesLinesOutOfTheBooks",
                   [](BooksCheckTest &t) {
                       // The pair goes together with the totals row, as its posting would
                       // otherwise be one without a document. The header stays and supplies the
                       // supplier's name.
                       t.exec("DELETE FROM Purchase");
                       t.exec("DELETE FROM AccountLedger WHERE Type = 'Purchase'");
                   },
                   {"Purchase 7 of SHAH holds lines but no totals row"}},
        BrokenCase{"ALineWithoutItsBatch",
                   [](BooksCheckTest &t) {
                       // Stock figures are untouched, so only the lines are at fault. The quotes
                       // in the message keep an empty batch number visible.
                       t.exec("UPDATE SaleItems SET BatchNo = ''");
                       t.exec("UPDATE PurchaseItems SET BatchNo = 'B9'");
                   },
                   {"SaleItems 42: item A1 sold or bought from batch \"\", which no batch row holds",
                    "PurchaseItems 7: item A1 sold or bought from batch \"B9\", which no batch row"
                    " holds"}},
        BrokenCase{"BothAtOnce",
                   [](BooksCheckTest &t) {
                       // A row with a debit of 0 debits nobody, so the bill finds no party at all.
                       // Together with the next statement this fixes the order of the list:
                       // documents, then bills, then items by code, then items by category.
                       t.exec("UPDATE AccountLedger SET Debit = 0 WHERE BillType = 'RETAIL'");
                       t.exec("UPDATE ItemInfo SET Quantity = 0 WHERE ItemCode = 'P1'");
                   },
                   {"Document Sale / RETAIL / R/142: 2 posting rows, debit 0, credit 52",
                    "Bill RETAIL R/142: header net 52 of DR SHARMA, its pair 0 debiting nobody",
                    "Item P1: ItemInfo stock 0, batch stock 5",
                    "Item MADE / P1: ItemInfo stock 0, its category's batches 5"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A posting finds its document by the kind that bill type and number name:
// a TAX bill of the retail window (its FormDate a time of day) as a retail
// bill, and a bill's returns by the bill that "TAX R/142" names.
TEST_F(BooksCheckTest, EachPostingFindsItsDocumentThroughItsKind)
{
    // The time of day moves this bill to the retail window's kind, and its posting must still be
    // found under TAX. The return pair credits SHAH MEDICALS with 24, exactly the total stored in
    // Cust_Replacement.
    exec("UPDATE Sales SET FormDate = '10:15:00 AM' WHERE BillType = 'TAX'");
    exec("INSERT INTO Cust_Replacement (IssueSlipNo, ItemCode, BatchNo, Total)"
         " VALUES (43, 'A1', 'B1', 24)");
    exec("INSERT INTO AccountLedger (Type, BillType, BillNo, AccType, AccName, Debit, Credit)"
         " VALUES ('Sale', 'Sale Return', 'TAX R/142', 'Doctor', 'SHAH MEDICALS', 0, 24),"
         " ('Sale', 'Sale Return', 'TAX R/142', 'Sale Accounts', 'Sale Accounts', 24, 0)");
    EXPECT_EQ(booksFaults(db()), QStringList());

    // The returns gone, their pair names no stored document.
    exec("DELETE FROM Cust_Replacement");
    // The pair still balances at 24, so what is reported is the missing document and the missing
    // bill with returns.
    EXPECT_EQ(booksFaults(db()),
              QStringList({"Document Sale / Sale Return / TAX R/142: posted, but no such document"
                           " is stored",
                           "Returns' pair TAX R/142 belongs to no bill with returns"}));
}

// A table that cannot be read must not pass for one without faults. Exactly one message is
// expected, so the failed read does not also bring up every bill as lacking its pair.
TEST_F(BooksCheckTest, AFailedReadIsAFault)
{
    exec("DROP TABLE AccountLedger");
    const QStringList faults = booksFaults(db());
    // ASSERT ends the test here if the list is empty, before first() is called on it.
    ASSERT_EQ(faults.size(), 1);
    // Only the beginning is compared, which leaves the wording of the error after it free.
    EXPECT_TRUE(faults.first().startsWith("The postings could not be read: "));
}

} // namespace
