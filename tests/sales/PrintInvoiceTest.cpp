/*
 * Builds a bill in memory, turns it into a report with PrintInvoice and checks the text that comes
 * out on the page. The fixture supplies the database from which the terms are read, while the shop
 * and the bill are passed in. The parameterised cases each change a fresh copy of the same bill,
 * so their expected figures differ from it only by that change. The last tests need no database
 * and call InvoiceLines directly for number form, field widths and padding.
 */
#include "sales/PrintInvoice.h"

#include "SalesFixture.h"
#include "support/PrintedReports.h"
#include "support/TypedFigures.h"

#include <functional>
#include <utility>

namespace {

Print::CompanyProfile shop()
{
    Print::CompanyProfile company;
    company.name = "JAIN MEDICOS";
    company.address = "12 MG ROAD, PUNE";
    company.contactNo = "020-2555";
    company.contactNo1 = "020-2556";
    company.mobileNo = "98220 12345";
    company.emailId = "jain@example.in";
    // The invoice prints this field after "DL No. :", so it holds that number here.
    company.webSite = "MH-PZ-1234";
    return company;
}

// Slip 42, R/142 of DR SHARMA: fifteen PARACETAMOL 500 at 35 (52.50), net 52,
// paid in full.
SaleBill scenarioA()
{
    SaleBill bill;
    bill.issueSlip = 42;
    bill.billNo = "R/142";
    bill.billDate = QDate(2026, 12, 5);
    bill.billTime = "10:15:00 AM";
    bill.doctor = "DR SHARMA";
    bill.patient = "RAM";
    bill.age = "30";
    bill.billTo = "MG ROAD";
    bill.mobileNo = "98220 00000";
    SaleLine line;
    line.category = "TAB";
    line.itemCode = "P500";
    line.description = "PARACETAMOL 500";
    line.unit = "10";
    line.batchNo = "B1";
    line.expiry = "03-27";
    line.quantity = 15;
    // The rate is for the pack of 10: 15 / 10 * 35 gives the total of 52.5, and 12% of that is the
    // tax of 6.3. Both are set by hand, and recompute() sums the line totals as they stand.
    line.rate = 35;
    line.taxType = "GST 12";
    line.totalTax = 6.3;
    line.total = 52.5;
    bill.lines.push_back(line);
    bill.totals.discountPercent = typed("0");
    bill.totals.charges = typed("0");
    // The order matters: recompute() works out the net of 52 first, and fullPaid() then takes that
    // net as the payment.
    bill.recompute();
    bill.totals.fullPaid();
    return bill;
}

class PrintInvoiceTest : public SalesFixture, public PrintedReports, public ::testing::Test
{
public:
    QStringList printed(const SaleBill &bill)
    {
        // A failed report is recorded as a test failure and gives an empty list, so the report is
        // never dereferenced without a value.
        const Loaded<Print::Report> report = PrintInvoice(db()).report(bill, shop());
        EXPECT_TRUE(report.ok()) << report.message().toStdString();
        return report.ok() ? printedLines(*report) : QStringList();
    }
};

TEST_F(PrintInvoiceTest, ScenarioAPrintsTheBillTheShopAndTheTerms)
{
    // UPDATE changes rows that are already there, so the test relies on the fixture's database
    // holding a terms row.
    exec("UPDATE TC SET conditions = 'Goods once sold will not be taken back.'");
    EXPECT_EQ(printed(scenarioA()),
              QStringList({"Inv. No.:R/142 TAX Invoice Date:05-Dec-2026 10:15:00 AM",
                           "JAIN MEDICOS", "Doctor: DR SHARMA", "12 MG ROAD, PUNE",
                           "Patient: RAM Age:30 Yrs", "020-2555 / 020-2556 / 98220 12345",
                           "MG ROAD, Mb:98220 00000", "DL No. : MH-PZ-1234",
                           "Email: jain@example.in",
                           "Sr. Description Pack Batch Exp. Disc. Rate Qty. GST Total",
                           "1 PARACETAMOL 500 10 B1 03-27 0 35 15 6.3 52.50",
                           "Amount in words : Sub Total: 52.50", "Discount", "Fifty Two Only",
                           "Charges: 0", "E. &. O. E. Net Amt.: 52",
                           "Goods once sold will not be taken back.", "Paid Rs. : 52",
                           "For JAIN MEDICOS"}));
}

// One change to scenarioA() and the texts that must and must not follow from it; the name becomes
// the test's suffix.
struct FooterCase
{
    const char *name;
    std::function<void(SaleBill &)> change;
    QStringList expected; // lines the invoice holds
    QStringList absent;   // texts it must not hold
};

// Takes WithParamInterface rather than TestWithParam because PrintInvoiceTest already brings in
// ::testing::Test, and a second copy of that base would be ambiguous.
class InvoiceTexts : public PrintInvoiceTest, public ::testing::WithParamInterface<FooterCase>
{
};

TEST_P(InvoiceTexts, FollowTheBill)
{
    SaleBill bill = scenarioA();
    GetParam().change(bill);
    const QStringList lines = printed(bill);
    // A piece of a printed line is enough to match. Joining with line breaks keeps a text from
    // matching across the end of one line and the start of the next.
    for (const QString &line : GetParam().expected)
        EXPECT_TRUE(lines.contains(line) || lines.join('\n').contains(line))
            << line.toStdString() << " not in:\n" << lines.join('\n').toStdString();
    for (const QString &text : GetParam().absent)
        EXPECT_FALSE(lines.join('\n').contains(text)) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InvoiceTexts,
    ::testing::Values(
        FooterCase{"TenPercentFortyPaid",
                   [](SaleBill &bill) {
                       // The percent is set before recompute() and the payment after it, so the 40
                       // is held against the new net: 10% of 52.50 is 5.25, the 47.25 left prints
                       // as 47, and 7 stays due.
                       bill.totals.discountPercent = typed("10");
                       bill.discountPercentEdited = true;
                       bill.recompute();
                       bill.totals.payment = typed("40");
                       bill.totals.paymentChanged();
                   },
                   {"Discount: 10%5.25", "E. &. O. E. Net Amt.: 47", "Forty Seven Only",
                    "Paid Rs. : 40, Due Rs. : 7"},
                   {"Fifty Two"}},
        FooterCase{"AnEstimateIsATaxInvoiceToo",
                   [](SaleBill &bill) { bill.billType = "ESTIMATE"; },
                   {"Inv. No.:R/142 TAX Invoice Date:05-Dec-2026 10:15:00 AM"},
                   {}},
        FooterCase{"EmptyAgeAndHindiPatient",
                   [](SaleBill &bill) {
                       // An empty age leaves its label and "Yrs" standing; the patient's name
                       // checks that Devanagari and an apostrophe reach the page unchanged.
                       bill.age.clear();
                       bill.patient = QString::fromUtf8("राम O'NEIL");
                   },
                   {QString::fromUtf8("Patient: राम O'NEIL Age: Yrs")},
                   {}},
        FooterCase{"SubTotalBelowOneRupee",
                   [](SaleBill &bill) {
                       // Both the row and the sub total must drop the leading zero, hence "0.50"
                       // among the absent texts. Rate and tax stay as they were, since only the
                       // total is changed.
                       bill.lines.front().total = 0.5;
                       bill.recompute();
                   },
                   {"Sub Total: .50", "0 35 15 6.3 .50"},
                   {"0.50"}},
        FooterCase{"ALongDescriptionAndBatchPrintCut",
                   [](SaleBill &bill) {
                       // The text is 60 characters long and is cut to 50, which ends exactly after
                       // "FLU". The batch below has 31 and keeps 30, losing only its final "Z".
                       bill.lines.front().description =
                           "PARACETAMOL AND CAFFEINE TABLETS FOR FEVER AND FLU EXTRA DOS";
                       bill.lines.front().batchNo = "BATCH-0123456789-0123456789-XYZ";
                   },
                   // Both wrap in their columns, so every kept character shows.
                   {"1 PARACETAMOL AND CAFFEINE TABLETS 10 BATCH-0123456 03-27",
                    "FOR FEVER AND FLU 789-0123456789-", "XY"},
                   {"EXTRA", "XYZ"}},
        FooterCase{"NoLines",
                   [](SaleBill &bill) {
                       // With no lines the net is 0, so a fixed sentence stands where the amount
                       // in words would be. fullPaid() runs again because the payment still holds
                       // the 52 of the original bill.
                       bill.lines.clear();
                       bill.recompute();
                       bill.totals.fullPaid();
                   },
                   {"Sr. Description Pack Batch Exp. Disc. Rate Qty. GST Total",
                    "Amount in words : Sub Total: .00", "Amount Not Greater Than Zero",
                    "Paid Rs. : 0"},
                   {"PARACETAMOL"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A shop that never wrote its terms still prints its invoices.
TEST_F(PrintInvoiceTest, WithoutTermsItStillPrints)
{
    // An empty table counts as a successful read with empty terms; only a failing query stops the
    // print.
    exec("DELETE FROM TC");
    const Loaded<QString> terms = PrintInvoice(db()).terms();
    ASSERT_TRUE(terms.ok());
    EXPECT_EQ(*terms, "");
    const QStringList lines = printed(scenarioA());
    EXPECT_TRUE(lines.contains("E. &. O. E. Net Amt.: 52")) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.last(), "For JAIN MEDICOS");
}

TEST_F(PrintInvoiceTest, TermsThatCannotBeReadStopThePrintWithTheReason)
{
    // The failed read of the terms passes through report() as its own message, and no report is
    // made.
    exec("DROP TABLE TC");
    const Loaded<Print::Report> report = PrintInvoice(db()).report(scenarioA(), shop());
    ASSERT_FALSE(report.ok());
    EXPECT_TRUE(report.message().startsWith("The terms for bills could not be read."));
}

// A long bill runs onto more pages under the column captions; the totals
// come once, after the last line.
TEST_F(PrintInvoiceTest, ALongBillRepeatsTheCaptionsAndEndsWithTheTotals)
{
    SaleBill bill = scenarioA();
    // Starts at 2 because the bill already has its first line, so the item number equals the
    // printed serial number and the last row reads "70 ITEM 70".
    for (int i = 2; i <= 70; ++i) {
        SaleLine line = bill.lines.front();
        line.description = QStringLiteral("ITEM %1").arg(i);
        bill.lines.push_back(line);
    }
    bill.recompute();
    const Loaded<Print::Report> report = PrintInvoice(db()).report(bill, shop());
    ASSERT_TRUE(report.ok());
    const QStringList pages = PdfText::pages(toPdf(*report));
    ASSERT_GE(pages.size(), 2);
    const QString captions = "Sr. Description Pack Batch Exp. Disc. Rate Qty. GST Total";
    // Compares whole lines, so every page, the last included, must carry the caption row exactly
    // once.
    for (const QString &page : pages)
        EXPECT_EQ(PdfText::lines(page).count(captions), 1);
    EXPECT_EQ(pages.join('\n').count("Sub Total: "), 1);
    EXPECT_TRUE(PdfText::lines(pages.last()).contains("70 ITEM 70 10 B1 03-27 0 35 15 6.3 52.50"));
    EXPECT_EQ(PdfText::lines(pages.last()).last(), "For JAIN MEDICOS");
}

TEST(InvoiceLines, TotalsPrintInTheDotTwoDecimalsForm)
{
    // Halves go to the even digit of the decimal figure: 2.675 becomes 2.68 and 1234.565 becomes
    // 1234.56. Rounding the binary value of 2.675, which lies just below the half, would give 2.67
    // instead.
    const std::pair<double, const char *> cases[] = {
        {125, "125.00"}, {0.5, ".50"}, {0, ".00"}, {52.5, "52.50"},
        {-0.5, "-.50"},  {2.675, "2.68"}, {1234.565, "1234.56"}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(InvoiceLines::dotTwoDecimals(value), text) << value;
}

// The wholesale invoice pads its lines to ten rows; the values of a line are
// cut to their fields.
TEST(InvoiceLines, AreCutToTheirFieldsAndPaddedToTheLeastRows)
{
    Print::Report report;
    InvoiceLine line;
    line.sr = "1";
    // Description and batch are longer than their fields of 50 and 30 characters, so the cut shows
    // in both.
    line.description = QString(60, QLatin1Char('D'));
    line.batch = QString(35, QLatin1Char('B'));
    line.gst = 12.5;
    // In the two-decimals form this is 14 characters, "12345678901.00"; the field keeps the first
    // ten, so the last digit goes along with the decimals.
    line.total = 12345678901;
    line.totalPrints = InvoiceLine::Total::DotTwoDecimals;
    const Print::Table &table = InvoiceLines::addTable(report, {line, line, line}, 10);
    ASSERT_EQ(table.rows().size(), 10);
    const QVariantList first = table.rows().first().cells;
    EXPECT_EQ(first.value(1).toString(), QString(50, QLatin1Char('D')));
    EXPECT_EQ(first.value(3).toString(), QString(30, QLatin1Char('B')));
    // The figures print from numbers, the total in its ".00" form before
    // it is cut.
    EXPECT_EQ(first.value(8).toString(), "12.5");
    EXPECT_EQ(first.value(9).toString(), "1234567890");
    // Three lines leave seven rows to fill, each with ten empty texts, one for each column.
    EXPECT_EQ(table.rows().last().cells, QVariantList(10, QString()));
}

} // namespace
