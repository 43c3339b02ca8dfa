/*
 * Checks the wholesale bill rules against a test database, without a window: numbering a new
 * invoice, choosing a customer, searching and picking a batch, line amounts, totals, loading a
 * bill and taking over a sale order. A test writes the rows it needs, calls store() from the
 * fixture, then compares the SaleBill or SaleLineEditor that the call changed. Several tests loop
 * over a table of cases, where SCOPED_TRACE names the case that failed. Many figures are compared
 * as the text shown() gives, so their rounding is part of what is expected.
 */
#include "core/Dates.h"
#include "trade/ItemSearch.h"
#include "sales/SaleBillStore.h"

#include "WholesaleFixture.h"
#include "support/TypedLine.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One numbering case: setUp writes the rows found beforehand, and the other fields are what
// newInvoice must then produce.
struct WholesaleNumberingCase
{
    const char *name;
    std::function<void(WholesaleBillTest &)> setUp;
    qint64 slip;
    // Kept as text because rows() gives the settings row back as text, while slip is compared with
    // the number in the bill.
    const char *settingsSlip;
    const char *billNo;
};

// The parameter turns the fixture into a table test, so a case starts from its own fixture object
// and is reported under its own name.
class WholesaleNumbering : public WholesaleBillTest,
                       public ::testing::WithParamInterface<WholesaleNumberingCase>
{
};

// Highest slip 77; TAX bills WS-501, WS-502, WS-504 and a RETAIL WS-505.
void storedBills(WholesaleBillTest &t, const char *mode, const char *prefix)
{
    // The counter in settings is put at 12, behind the stored slip 77. A new slip of 78 then shows
    // that the stored slips decide, since the counter alone would lead to 13.
    t.addSlip(77);
    t.exec("UPDATE settings SET issueslipno = 12, SaleBillMode = ?, SaleBillPrefix = ?,"
           " SaleNoStart = 500",
           {mode, prefix});
    // The gap at 503 and the RETAIL bill tell the possible rules apart: counting the TAX bills
    // gives 4, the highest TAX number plus one gives WS-505, and a highest number over both types
    // would give WS-506.
    t.addBill(70, "TAX", "WS-501");
    t.addBill(71, "TAX", "WS-502");
    t.addBill(72, "TAX", "WS-504");
    t.addBill(73, "RETAIL", "WS-505");
}

TEST_P(WholesaleNumbering, NewInvoice)
{
    const WholesaleNumberingCase &c = GetParam();
    c.setUp(*this);
    // Taken before the call, so that the later comparison shows that newInvoice added and changed
    // no bill number.
    const QStringList salesBefore = rows("SELECT BillNo FROM Sales ORDER BY IssueSlipNo");
    SaleBill bill;
    bill.billType = "TAX";
    // newInvoice writes its numbers into the bill passed in; the result only tells whether it was
    // done and, if not, why.
    const ActionResult result = store().newInvoice(bill, "ADMIN");
    ASSERT_TRUE(result.done) << result.message().toStdString();
    EXPECT_EQ(bill.issueSlip, c.slip);
    EXPECT_EQ(bill.billNo.toStdString(), c.billNo);
    // The counter is overwritten with the new slip, so it catches up from 12 to 78 in the stored
    // cases.
    EXPECT_EQ(rows("SELECT issueslipno FROM settings"), QStringList{c.settingsSlip});
    // Only the slip counter is written: the slip, its lines and its header
    // come with the first line.
    EXPECT_EQ(rows("SELECT BillNo FROM Sales ORDER BY IssueSlipNo"), salesBefore);
    // The slip number is handed out before any slip row with it exists.
    EXPECT_EQ(rows("SELECT count(*) FROM IssueSlips WHERE IssueSlipNo = ?", {c.slip}),
              QStringList{"0"});
}

// Auto continues the highest TAX number, 504 + 1, although a RETAIL bill already has WS-505.
// Manual counts the TAX bills, 3 + 1 = 4. The mode is compared with its case, so "auto" numbers
// like MANUAL. In BlankedPrefix the stored WS-505 is still recognised under the prefix " WS-",
// giving 506, and the new number keeps the leading blank. Without stored rows everything starts at
// 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholesaleNumbering,
    ::testing::Values(
        WholesaleNumberingCase{"Auto", [](WholesaleBillTest &t) { storedBills(t, "AUTO", "WS-"); }, 78,
                      "78", "WS-505"},
        WholesaleNumberingCase{"Manual", [](WholesaleBillTest &t) { storedBills(t, "MANUAL", "WS-"); },
                      78, "78", "4"},
        WholesaleNumberingCase{"SmallLetters",
                      [](WholesaleBillTest &t) { storedBills(t, "auto", "WS-"); }, 78, "78",
                      "4"},
        WholesaleNumberingCase{"BlankedPrefix",
                      [](WholesaleBillTest &t) {
                          storedBills(t, "AUTO", " WS-");
                          t.addBill(74, "TAX", "WS-505");
                      },
                      78, "78", " WS-506"},
        WholesaleNumberingCase{"Empty", [](WholesaleBillTest &) {}, 1, "1", "1"}),
    [](const auto &info) { return std::string(info.param.name); });

// A bill without a type is refused before any number is given out: the slip stays 0 and the reason
// is in the result's message.
TEST_F(WholesaleBillTest, NewInvoiceNeedsABillType)
{
    SaleBill bill;
    // Cleared by hand, so the test does not depend on the type a new SaleBill starts with.
    bill.billType.clear();
    const ActionResult result = store().newInvoice(bill, "ADMIN");
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.message(), "Please Choose Bill Type First...");
    EXPECT_EQ(bill.issueSlip, 0);
}

TEST_F(WholesaleBillTest, ChoosingACustomer)
{
    // Three groups are written to show which accounts count as parties: 'Sundry Debtors' and
    // 'Customer' are listed, 'Doctor' is not. The second name has a quote and an ampersand, and
    // its other fields are NULL to show how missing values come out.
    exec("INSERT INTO LedgerGroup (Name, GroupName, Address, City, ContactNo, EmailId, TinNo,"
         " LSTNo, DLNO, MaximumDays) VALUES ('Bharat Traders', 'Sundry Debtors', 'MG Road',"
         " 'Nashik', '0253-111', 'bt@x.in', 'T1', 'L1', 'D1', 3),"
         " ('D''Souza & Sons', 'Customer', 'Camp', NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
         " ('DR SHARMA', 'Doctor', 'X', 'Y', 'Z', '', '', '', '', 9)");
    EXPECT_EQ(*store().parties(), (QStringList{"Bharat Traders", "D'Souza & Sons"}));

    // A name must match whole: "Bharat" finds nobody, while a trailing blank is ignored. The
    // message joins seven fields with commas, and a NULL leaves its place empty, hence "Camp"
    // followed by six commas. The discount proposed is the account's MaximumDays, 3 for Bharat
    // Traders and blank for a NULL.
    struct Case
    {
        const char *typed;
        bool found;
        const char *message;
        const char *billTo;
        const char *station;
        const char *mobile;
        const char *discount;
    } cases[] = {
        {"Bharat", false, "", "OLD", "OLDCITY", "OLDNO", "7"},
        {"Bharat Traders ", true, "MG Road,Nashik,0253-111,bt@x.in,T1,L1,D1", "MG Road", "Nashik",
         "0253-111", "3"},
        {"D'Souza & Sons", true, "Camp,,,,,,", "Camp", "", "", ""},
        {"", false, "", "OLD", "OLDCITY", "OLDNO", "7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        SaleBill bill;
        // Old values are put in first, so a name that is not found can be seen to leave them
        // alone, and a found account with NULL fields can be seen to blank them.
        bill.billTo = "OLD";
        bill.station = "OLDCITY";
        bill.mobileNo = "OLDNO";
        SaleLineEditor line = store().newLine();
        line.discountPercent = typed("7");
        // The answer has three outcomes: a failed read, no such customer (an empty optional), or a
        // message. Hence the double dereference below, which is valid only when the customer was
        // found.
        const Loaded<std::optional<QString>> chosen = store().chooseCustomer(bill, line, c.typed);
        ASSERT_TRUE(chosen.ok()) << chosen.error().toStdString();
        EXPECT_EQ(chosen->has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(**chosen, c.message);
        }
        EXPECT_EQ(bill.billTo, c.billTo);
        EXPECT_EQ(bill.station, c.station);
        EXPECT_EQ(bill.mobileNo, c.mobile);
        EXPECT_EQ(shown(line.discountPercent), c.discount);
    }
}

// Batches come in order of expiry: A0 (Nov 2026), OS1 (Feb 2027), A1 (Aug 2027). A1 appears twice
// because it was bought on two bills, and A0 only when batches without stock are asked for.
TEST_F(WholesaleBillTest, TheItemSearch)
{
    addAmoxy();
    // Small letters find AMOXY, and an empty text finds all batches in stock. The quote must not
    // break the statement, and the percent sign must count as a plain character: as a wildcard,
    // "AMOXY 250%" would match.
    struct Case
    {
        const char *typed;
        bool showZero;
        QStringList batches;
    } cases[] = {
        {"amo", false, {"OS1", "A1", "A1"}},
        {"amo", true, {"A0", "OS1", "A1", "A1"}},
        {"", false, {"OS1", "A1", "A1"}},
        {"amo'x", false, {}},
        {"AMOXY 250%", true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(search(c.typed, c.showZero), c.batches);
    }
    // The search still reads the category, but its column is given no width.
    EXPECT_EQ(BillPolicy::wholesale().searchWidths.at(ItemSearch::Category), 0);
}

// The rate is a share of the MRP that depends on the tax: 75% for GST 5 (80 gives 60), 68% for GST
// 12 (99.99 gives 67.9932, shown as 67.99) and 62% for GST 18 (120 gives 74.4). An unknown tax
// leaves the rate as it was, here 55.5.
TEST_F(WholesaleBillTest, APickProposesTheRateFromTheMrp)
{
    addAmoxy();
    struct Case
    {
        double mrp;
        const char *tax;
        const char *rate;
    } cases[] = {
        {120, "GST 18", "74.4"},
        {80, "GST 5", "60"},
        {99.99, "GST 12", "67.99"},
        {250, "GST 12", "170"},
        {80, "NO SUCH TAX", "55.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tax);
        QVariantList fields = row("A1");
        ASSERT_FALSE(fields.isEmpty());
        // Only the MRP and the tax of the row found are replaced, so one stored batch serves all
        // cases.
        fields[ItemSearch::Mrp] = c.mrp;
        fields[ItemSearch::Tax] = c.tax;
        SaleLineEditor line = store().newLine();
        line.rate = typed("55.5");
        // A quantity of 9 typed before the pick must give way to the proposed 1.
        typeQuantity(line, "9");
        const Loaded<bool> picked = store().pickBatch(line, fields);
        ASSERT_TRUE(picked.ok()) << picked.error().toStdString();
        EXPECT_TRUE(*picked);
        EXPECT_EQ(shown(line.rate), c.rate);
        EXPECT_EQ(shown(line.quantity), "1");
        EXPECT_EQ(line.unit, "STRIP");
        // The stored expiry is 20 August; the line keeps the first day of that month.
        EXPECT_EQ(line.expiry, QDate(2027, 8, 1));
        EXPECT_EQ(line.message, " AMOXY 250, Only 50 STRIP Remaining...");
    }
}

// First case: 10 x 74.4 = 744, less 5% (37.2) is 706.8; tax of 12% on that is 84.816, shown as
// 84.82, and the total 791.616 becomes 791.62. Without a quantity or a rate only the discount
// amount is set to 0; tax and total keep their earlier values.
TEST_F(WholesaleBillTest, TheLineAmount)
{
    struct Case
    {
        const char *quantity;
        const char *rate;
        const char *discount;
        double taxRate;
        const char *discountAmount;
        const char *taxAmount;
        const char *total;
    } cases[] = {
        {"10", "74.4", "5", 12, "37.2", "84.82", "791.62"},
        {"12", "60", "3", 5, "21.6", "34.92", "733.32"},
        // The unit is no pack: 10 of a unit "10" are ten units.
        {"", "60", "3", 5, "0", "7.77", "88.88"},
        {"4", "0", "3", 5, "0", "7.77", "88.88"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quantity);
        SaleLineEditor line = store().newLine();
        line.unit = "10";
        typeQuantity(line, c.quantity);
        line.rate = typed(c.rate);
        line.discountPercent = typed(c.discount);
        line.taxRate = c.taxRate;
        // What the line held before.
        line.taxAmount = 7.77;
        line.total = 88.88;
        line.calculate();
        EXPECT_EQ(line.unit, "10");
        EXPECT_EQ(shown(line.discountAmount), c.discountAmount);
        EXPECT_EQ(shown(line.taxAmount), c.taxAmount);
        EXPECT_EQ(shown(line.total), c.total);
    }
}

// First case: 7.5% of 2000 is 150, tax of 5% on the remaining 1850 is 92.5, and 20 of charges make
// 1962.5, shown as a whole net of 1962. In the second case the amount was edited, so the percent
// follows from it: 125 of 1000 is 12.5. On a bill of 0 no percent is worked out. Blank tax and
// charges count as 0.
TEST_F(WholesaleBillTest, TheTotals)
{
    struct Case
    {
        const char *billAmount;
        const char *percent;
        const char *amount;
        bool percentEdited;
        bool amountEdited;
        const char *tax;
        const char *charges;
        const char *wantPercent;
        const char *wantAmount;
        const char *wantTax;
        const char *net;
    } cases[] = {
        {"2000", "7.5", "", true, false, "5", "20", "7.5", "150", "92.5", "1962"},
        {"1000", "", "125", false, true, "", "", "12.5", "125", "0", "875"},
        // A percent typed as no number stays so (the box keeps its text).
        {"0", "4x", "30", false, true, "", "", "no number", "30", "0", "-30"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.billAmount);
        SaleBill bill;
        bill.totals.billAmount = BillTotals::counted(typed(c.billAmount));
        bill.totals.discountPercent = typed(c.percent);
        bill.totals.discountAmount = typed(c.amount);
        bill.totals.taxPercent = typed(c.tax);
        bill.totals.charges = typed(c.charges);
        // These flags tell calGrandTotal which of the two discount boxes leads; the other one is
        // worked out from it.
        bill.discountPercentEdited = c.percentEdited;
        bill.discountAmountEdited = c.amountEdited;
        store().calGrandTotal(bill);
        EXPECT_EQ(shown(bill.totals.discountPercent), c.wantPercent);
        EXPECT_EQ(shown(bill.totals.discountAmount), c.wantAmount);
        EXPECT_EQ(shown(bill.totals.taxAmount), c.wantTax);
        EXPECT_EQ(shown(bill.totals.netPayable), c.net);
    }
}

// The due follows a change of the payment, never a change of the net.
TEST_F(WholesaleBillTest, TheDueFollowsOnlyThePayment)
{
    SaleBill bill;
    bill.totals.billAmount = 2000;
    bill.totals.discountPercent = typed("7.5");
    bill.totals.taxPercent = typed("5");
    bill.totals.charges = typed("20");
    bill.discountPercentEdited = true;
    store().calGrandTotal(bill);
    ASSERT_EQ(shown(bill.totals.netPayable), "1962");
    bill.totals.payment = typed("500");
    // This call works out the due, 1962 - 500 = 1462. When the charges rise by 100 below, the net
    // becomes 2062 but the due stays at 1462, because calGrandTotal does not touch it.
    bill.totals.paymentChanged();
    EXPECT_EQ(shown(bill.totals.due), "1462");
    bill.totals.charges = typed("120");
    store().calGrandTotal(bill);
    EXPECT_EQ(shown(bill.totals.netPayable), "2062");
    EXPECT_EQ(shown(bill.totals.due), "1462");
}

// Each line total is rounded before it is added.
TEST_F(WholesaleBillTest, TheGridAndItsTotal)
{
    exec("INSERT INTO ItemInfo (ItemCode, Category, Description) VALUES ('A', 'C', 'ALPHA'),"
         " ('B', 'C', 'BETA')");
    addSlip(5);
    exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity, Rate, Discount,"
         " TaxType, TotalTax, Total, ExpDate, BatchNo, FreeQty, MRP) VALUES"
         " (5, 'C', 'A', 'STRIP', 1, 0.125, 0, 'GST 5', 0, 0.125, '2027-08-01', 'B1', 0, 80),"
         " (5, 'C', 'B', 'BOX', 1, 0.375, 0, 'GST 5', 0, 0.375, '2027-02-01', 'B2', 2, 90)");
    SaleBill bill;
    const Loaded<SaleBill> loaded = store().load(bill, 5);
    ASSERT_TRUE(loaded.ok()) << loaded.error().toStdString();
    // With each line rounded first, 0.5 needs halves to go to the even digit: 0.12 + 0.38.
    // Rounding halves up would give 0.13 + 0.38 = 0.51.
    EXPECT_EQ(shown(loaded->totals.billAmount), "0.5");
    const BillPolicy &policy = BillPolicy::wholesale();
    ASSERT_EQ(policy.gridColumns.size(), 15);
    // The caption is compared letter by letter, so the spelling here and in the policy must change
    // together.
    EXPECT_EQ(policy.gridCaptions().at(14), "Toal Amount");
    EXPECT_EQ(policy.firstTotalColumn, 14);
    const QList<QStringList> grid = policy.gridRows(loaded->lines);
    // The second row, numbered from 1. BETA is joined from ItemInfo, since SaleItems holds no
    // description, and the expiry is shown as month and year.
    EXPECT_EQ(grid.at(1), (QStringList{"2", "C", "B", "BETA", "BOX", "B2", "02-27", "1", "2",
                                       "90", "0.375", "0", "GST 5", "0", "0.375"}));
}

// A sale order is found by its number without the blanks around it, even with a quote in it. Its
// customer name goes into the bill's doctor field.
TEST_F(WholesaleBillTest, TheSaleOrderFillsTheCustomer)
{
    exec("INSERT INTO ItemInfo (ItemCode, Category, Description) VALUES ('A', 'C', 'ALPHA')");
    exec("INSERT INTO SO (SONo, SDate, CName, Location) VALUES ('SO''1', '2026-12-01',"
         " 'Bharat Traders', 'BACK')");
    exec("INSERT INTO SODetails (SONo, Category, ItemCode, Quantity, Rate, Unit, Discount,"
         " TotalDis) VALUES ('SO''1', 'C', 'A', 3, 12.5, 'STRIP', 2, 0.75)");
    SaleBill bill;
    bill.saleOrder = " SO'1 ";
    const auto order = store().LoadSO(bill);
    ASSERT_TRUE(order.ok());
    ASSERT_TRUE(order->has_value());
    EXPECT_EQ(bill.doctor, "Bharat Traders");
    ASSERT_EQ((*order)->lines.size(), 1u);
    EXPECT_EQ((*order)->lines[0].description, "ALPHA");
    // 3 x 12.5 = 37.5, less the stored discount of 0.75.
    EXPECT_EQ((*order)->lines[0].amount, 36.75);

    SaleBill unknown;
    unknown.saleOrder = "SO9";
    // An unknown order is no error: the read succeeds, gives no order and leaves the bill's doctor
    // empty.
    const auto none = store().LoadSO(unknown);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value());
    EXPECT_EQ(unknown.doctor, "");
}

} // namespace
