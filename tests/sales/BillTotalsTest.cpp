#include "sales/BillTotals.h"
#include "support/TypedFigures.h"

#include <gtest/gtest.h>

namespace {

struct TotalsCase
{
    const char *name;
    BillTotals boxes;
    bool percentEdited;
    bool amountEdited;
    // Expected: discount percent, discount amount, tax, net payable, due.
    const char *percent;
    const char *amount;
    const char *tax;
    const char *net;
    const char *due;
};

BillTotals boxes(const char *bill, const char *percent, const char *amount, const char *taxPercent,
                 const char *charges, const char *payment = "")
{
    BillTotals t;
    t.billAmount = BillTotals::counted(typed(bill));
    t.discountPercent = typed(percent);
    t.discountAmount = typed(amount);
    t.taxPercent = typed(taxPercent);
    t.charges = typed(charges);
    t.payment = typed(payment);
    return t;
}

class TotalsTable : public ::testing::TestWithParam<TotalsCase>
{};

TEST_P(TotalsTable, CalGrandTotal)
{
    const TotalsCase &c = GetParam();
    BillTotals t = c.boxes;
    t.calGrandTotal(c.percentEdited, c.amountEdited);
    EXPECT_EQ(shown(t.discountPercent), c.percent);
    EXPECT_EQ(shown(t.discountAmount), c.amount);
    EXPECT_EQ(shown(t.taxAmount), c.tax);
    EXPECT_EQ(shown(t.netPayable), c.net);
    EXPECT_EQ(shown(t.due), c.due);

    // A second pass (the boxes' own change handling) changes nothing.
    BillTotals again = t;
    again.calGrandTotal(c.percentEdited, c.amountEdited);
    EXPECT_EQ(again.discountPercent, t.discountPercent);
    EXPECT_EQ(again.discountAmount, t.discountAmount);
    EXPECT_EQ(again.netPayable, t.netPayable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TotalsTable,
    ::testing::Values(
        // 957.5 and 956.5 round half to even.
        TotalsCase{"PercentTyped", boxes("1000", "10", "", "5", "12.5"), true, false, "10", "100",
                   "45", "958", "958"},
        TotalsCase{"HalfToEven", boxes("1000", "10", "", "5", "11.5"), true, false, "10", "100",
                   "45", "956", "956"},
        TotalsCase{"AmountTyped", boxes("1000", "", "150", "", ""), false, true, "15", "150", "0",
                   "850", "850"},
        // Nothing to take a percent of: the percent box keeps its text and
        // the rest is still recomputed.
        TotalsCase{"AmountOnNoBill", boxes("0", "7", "50", "10", "5"), false, true, "7", "50", "-5",
                   "-50", "-50"},
        TotalsCase{"EmptyBoxes", boxes("", "", "", "", ""), false, false, "", "", "0", "0", "0"},
        TotalsCase{"OverPaid", boxes("1000", "10", "", "5", "12.5", "1000"), true, false, "10",
                   "100", "45", "958", "-42"},
        // "&Add" grew the bill: the amount stays, the percent follows it.
        TotalsCase{"GrownByAdd", boxes("2000", "10", "100", "", ""), false, true, "5", "100", "0",
                   "1900", "1900"},
        // Neither box has the focus: both stay as they are.
        TotalsCase{"ChargesOnly", boxes("1000", "10", "80", "", "20"), false, false, "10", "80",
                   "0", "940", "940"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BillTotals, FullPaidAndTheCashHandedOver)
{
    BillTotals t = boxes("1000", "10", "", "5", "12.5");
    t.calGrandTotal(true, false);
    t.fullPaid();
    EXPECT_EQ(t.payment, 958);
    EXPECT_EQ(t.due, 0);

    t.tendered = 1000;
    t.tenderedChanged();
    EXPECT_EQ(t.change, 42);
    // A new payment leaves the change until the cash box changes.
    t.payment = 900;
    t.paymentChanged();
    EXPECT_EQ(t.due, 58);
    EXPECT_EQ(t.change, 42);
}

} // namespace
