#include "SalesFixture.h"

#include "core/Dates.h"
#include "print/CompanyHeader.h"
#include "print/ReportPainter.h"
#include "sales/CustomerLedgerWork.h"
#include "support/PdfText.h"

#include <QTemporaryDir>

namespace {

const char *const kLedgerRow =
    "SELECT VType, Bill, BillDate, BillAmount, DiscountValue, TotalDiscount, PnF, TaxType, Tax,"
    " NetAmount, Payment, Balance, Octroi, Transport, GrNo FROM CustomerLedger ORDER BY rowid";

class CustomerLedgerTest : public SalesFixture, public ::testing::Test
{
protected:
    CustomerLedgerTest()
    {
        exec("INSERT INTO Tax (description, tax) VALUES ('GST 12', 12)");
        // The customer master's opening is the client ledger's, which counts
        // bills as this ledger does; the account's (bills at their full net)
        // is another figure.
        exec("INSERT INTO Customers (cname, openingBal) VALUES ('RAM', '500')");
        exec("INSERT INTO LedgerGroup (Name, GroupName, OpeningBal) VALUES ('RAM', 'Sundry Debtors', 740)");
        exec("INSERT INTO Receipt (ChequeNo, PayDate, Customer, PayAmt) VALUES (1, '2026-12-02', 'RAM', 150),"
             " (2, '2026-12-03', 'RAM', 50)");
        // Money the shop paid out under the same name is no receipt.
        exec("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt) VALUES (3, '2026-12-03', 'RAM', 70)");
    }

    // A bill of RAM: lines 2 x 100 (10 off) and 1 x 50, stored at its net
    // rounded to the rupee.
    void addRamBill(qint64 slip, const QString &type, const QString &number, const QString &date,
                    const QString &taxType, const QString &name = QStringLiteral("RAM"),
                    double net = 265)
    {
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (?, ?, ?, '')",
             {slip, name, date});
        exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity, Rate, TotalDis,"
             " Total, TotalTax, BatchNo) VALUES (?, 'TAB', 'A1', '1', 2, 100, 10, 190, 0, 'B1'),"
             " (?, 'TAB', 'B2', '1', 1, 50, 0, 50, 0, 'B2')",
             {slip, slip});
        exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate, DiscountValue, TaxType, Octroi,"
             " PnF, Payment, GrNo, Transport, NetAmount) VALUES (?, ?, ?, ?, 5, ?, 10, 165, 100, 12, '', ?)",
             {slip, type, number, date, taxType, net});
    }

    CustomerLedgerWork work() { return CustomerLedgerWork(db()); }
};

// A bill's amount is what its lines come to as the bill worked them out:
// three loose tablets of a strip of ten at 35 the strip are 10.50, not 105;
// a wholesale line's total holds its GST, which the bill charged its
// customer, so the amount holds it too.
TEST_F(CustomerLedgerTest, ABillsAmountIsItsStoredLinesAsTheBillSummedThem)
{
    exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES (7, 'RAM', '2026-12-01'),"
         " (8, 'RAM', '2026-12-02')");
    exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity, Rate, TotalDis,"
         " Total, TotalTax, BatchNo) VALUES (7, 'TAB', 'A1', '10', 3, 35, 0, 10.5, 1.26, 'B1'),"
         " (8, 'TAB', 'A1', '10', 10, 10, 0, 112, 12, 'B1')");
    exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate, FormDate, DiscountValue,"
         " Payment) VALUES (7, 'RETAIL', 'R/7', '2026-12-01', '10:15:00 AM', 0, 0),"
         " (8, 'TAX', '8', '2026-12-02', '2026-12-02', 0, 0)");

    ASSERT_TRUE(work().fillCustomerLedger(QStringLiteral("RAM")).result.done);
    EXPECT_EQ(rows("SELECT Bill, BillAmount FROM CustomerLedger ORDER BY rowid"),
              (QStringList{"RETAIL R/7|10.5", "TAX 8|112"}));
}

TEST_F(CustomerLedgerTest, OneRowPerBillAndTheGrandTotal)
{
    addRamBill(7, "RETAIL", "R/7", "2026-12-01", "GST 12");
    addRamBill(8, "RETAIL", "R/8", "2026-12-02", "Multi Tax", QStringLiteral("RAM"), 238);
    addRamBill(9, "RETAIL", "R/9", "2026-12-02", "GST 12", "SHYAM");

    // Goods given back on R/7 credited him 40.5, as the client ledger counts
    // them; the bill's own pair is no return.
    exec("INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccName, Debit, Credit)"
         " VALUES ('2026-12-04', 'Sale', 'Sale Return', 'RETAIL R/7', 'RAM', 0, 40.5),"
         " ('2026-12-01', 'Sale', 'RETAIL', 'R/7', 'RAM', 265.36, 0)");

    const CustomerLedgerWork::Filled filled = work().fillCustomerLedger(QStringLiteral(" RAM "));
    ASSERT_TRUE(filled.result.done) << filled.result.message().toStdString();
    // The lines come to 240 - 12 + 10 octroi + 27.36 tax; the net is the
    // bill's as stored, rounded to 265 (what it posted and the client
    // ledger counts). The due (PnF) stays in its column and is not added.
    EXPECT_EQ(rows(kLedgerRow),
              QStringList({"Debit|RETAIL R/7|2026-12-01|240|5|12|165|GST 12|27.36|265|100|165|10|0|12",
                           "Debit|RETAIL R/8|2026-12-02|240|5|12|165|Multi Tax|0|238|100|138|10|0|12"}));
    EXPECT_DOUBLE_EQ(filled.summary.openingBalance, 500);
    EXPECT_DOUBLE_EQ(filled.summary.received, 200);
    EXPECT_DOUBLE_EQ(filled.summary.returned, 40.5);
    // 165 + 138 + 500 - 200 - 40.5 = 562.5; from the lines it would be 562.86
    EXPECT_DOUBLE_EQ(filled.summary.balances, 303);
    EXPECT_EQ(filled.summary.grandTotal(), QStringLiteral("563"));
}

TEST_F(CustomerLedgerTest, TheGrandTotalRoundsHalvesAwayFromZero)
{
    const struct
    {
        double balances;
        const char *total;
    } cases[] = {{165.36, "465"}, {164.5, "465"}, {162.5, "463"}, {-400.5, "-101"}};
    for (const auto &c : cases) {
        CustomerLedgerWork::Summary summary{QStringLiteral("RAM"), c.balances, 500, 200};
        EXPECT_EQ(summary.grandTotal(), QString::fromLatin1(c.total)) << c.balances;
    }
}

TEST_F(CustomerLedgerTest, AnEmptyNameEmptiesTheTableAndIsRefused)
{
    exec("INSERT INTO CustomerLedger (VType, Bill) VALUES ('Debit', 'OLD 1')");
    const CustomerLedgerWork::Filled filled = work().fillCustomerLedger(QStringLiteral("  "));
    EXPECT_FALSE(filled.result.done);
    EXPECT_EQ(filled.result.message(), QStringLiteral("Please choose valid customer name..."));
    EXPECT_EQ(filled.result.focus, QStringLiteral("CmbBillNo"));
    EXPECT_EQ(count("CustomerLedger"), 0);
}

TEST_F(CustomerLedgerTest, TheEstimateTakesThePeriodsBillsOfEveryType)
{
    addRamBill(7, "RETAIL", "R/7", "2026-12-01", "GST 12");
    addRamBill(8, "ESTIMATE", "E/8", "2026-12-03", "GST 12", "SHYAM");
    addRamBill(9, "TAX", "T/9", "2026-11-30", "GST 12");
    addRamBill(10, "TAX", "T/10", "2026-12-04", "GST 12");

    ASSERT_TRUE(work().fillEstimate(QDate(2026, 12, 1), QDate(2026, 12, 3)).done);
    EXPECT_EQ(rows(kLedgerRow),
              QStringList({"RAM|RETAIL R/7|2026-12-01|240|5|12|165|GST 12|27.36|265|100|165|10|0|12",
                           "SHYAM|ESTIMATE E/8|2026-12-03|240|5|12|165|GST 12|27.36|265|100|165|10|0|12",
                           " | | |0|0|0|0| |0|0|0|0|0|0|0"}));

    // A period without bills leaves only the blank row; so does a From day
    // after the To day.
    for (const auto &[from, to] : {std::pair{QDate(2026, 10, 1), QDate(2026, 10, 31)},
                                   std::pair{QDate(2026, 12, 4), QDate(2026, 12, 1)}}) {
        ASSERT_TRUE(work().fillEstimate(from, to).done);
        EXPECT_EQ(rows(kLedgerRow), QStringList({" | | |0|0|0|0| |0|0|0|0|0|0|0"}));
    }
}

TEST_F(CustomerLedgerTest, BothReportsPrintTheirHeadingsAndRows)
{
    addRamBill(7, "RETAIL", "R/7", "2026-12-01", "GST 12");
    exec("UPDATE Companyinfo SET CompanyName = 'SHRI RAM MEDICOS'");
    QTemporaryDir dir;
    const auto company = Print::CompanyProfile::read(db());
    ASSERT_TRUE(company.ok()) << company.message().toStdString();

    const CustomerLedgerWork::Filled filled = work().fillCustomerLedger(QStringLiteral("RAM"));
    ASSERT_TRUE(filled.result.done);
    auto ledgerRows = work().rows();
    ASSERT_TRUE(ledgerRows.ok());
    const QString ledgerPdf = dir.filePath(QStringLiteral("ledger.pdf"));
    ASSERT_TRUE(Print::printToPdf(
                    CustomerLedgerWork::customerLedgerReport(*company, filled.summary, *ledgerRows),
                    ledgerPdf)
                    .ok());
    const QString ledger = PdfText::pages(ledgerPdf).join(QLatin1Char(' ')).simplified();
    for (const char *expected : {"SHRI RAM MEDICOS", "Customer : RAM", "Debit RETAIL R/7 01-Dec-2026",
                                 "27.36 265.00 100.00 165.00", "Opening Balance : 500",
                                 "Payment Received : 200", "Grand Total : 465"})
        EXPECT_TRUE(ledger.contains(QString::fromLatin1(expected))) << expected << "\n"
                                                                    << ledger.toStdString();

    ASSERT_TRUE(work().fillEstimate(QDate(2026, 12, 1), QDate(2026, 12, 1)).done);
    auto estimateRows = work().rows();
    ASSERT_TRUE(estimateRows.ok());
    const QString estimatePdf = dir.filePath(QStringLiteral("estimate.pdf"));
    ASSERT_TRUE(Print::printToPdf(CustomerLedgerWork::estimateReport(*company, QDate(2026, 12, 1),
                                                                     QDate(2026, 12, 1), *estimateRows),
                                  estimatePdf)
                    .ok());
    const QString estimate = PdfText::pages(estimatePdf).join(QLatin1Char(' ')).simplified();
    for (const char *expected : {"SHRI RAM MEDICOS", "Estimate Report From 01-Dec-2026 To 01-Dec-2026",
                                 "RAM RETAIL R/7 01-Dec-2026", "27.36 265.00"})
        EXPECT_TRUE(estimate.contains(QString::fromLatin1(expected))) << expected << "\n"
                                                                      << estimate.toStdString();
}

} // namespace
