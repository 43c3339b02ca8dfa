#include "sales/LinePricing.h"

#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

namespace {

struct PricingCase
{
    const char *unit;
    const char *quantity;
    const char *rate;
    const char *discount;
    double taxRate;
    const char *shownTotal; // what the total box held before
    // Expected
    const char *pricedUnit;
    const char *discountAmount;
    const char *total;
    const char *taxAmount;
};

class PricingTable : public ::testing::TestWithParam<PricingCase>
{
};

TEST_P(PricingTable, Calculate)
{
    const PricingCase &c = GetParam();
    const LinePricing::Amounts a =
        LinePricing::calculate({c.unit, c.quantity, c.rate, c.discount, c.taxRate, c.shownTotal, "", {}});
    EXPECT_EQ(a.unit, c.pricedUnit);
    EXPECT_EQ(a.discountAmount, c.discountAmount);
    EXPECT_EQ(a.total, c.total);
    EXPECT_EQ(a.taxAmount, c.taxAmount);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PricingTable,
    ::testing::Values(
        // A whole pack at its rate, loose units at the loose rate.
        PricingCase{"10", "10", "35", "", 0, "", "10", "0", "35", "0"},
        PricingCase{"10", "5", "35", "", 0, "", "10", "0", "17.5", "0"},
        PricingCase{"10", "20", "35", "", 0, "", "10", "0", "70", "0"},
        PricingCase{"10", "10", "33.33", "", 0, "", "10", "0", "33.33", "0"},
        PricingCase{"10", "9", "33.33", "", 0, "", "10", "0", "29.97", "0"},
        PricingCase{"1X10", "3", "20", "", 0, "", "1X10", "0", "60", "0"},
        PricingCase{"STRIP", "3", "12.5", "", 0, "", "STRIP", "0", "37.5", "0"},
        PricingCase{"NOS", "1", "0.125", "", 0, "", "NOS", "0", "0.12", "0"},
        PricingCase{"NOS", "1", "0.375", "", 0, "", "NOS", "0", "0.38", "0"},
        // A pack that starts with no number is a pack of one.
        PricingCase{"TAB 10", "1", "4", "", 0, "", "1", "0", "4", "0"},
        PricingCase{"ML100", "3", "4", "", 0, "", "1", "0", "12", "0"},
        // Discount off the amount; tax shown beside it, not added.
        PricingCase{"10", "10", "35", "10", 12, "", "10", "3.5", "31.5", "3.78"},
        // No quantity or no rate: discount 0, the total as it stood.
        PricingCase{"10", "", "35", "10", 12, "31.5", "10", "0", "31.5", ""},
        PricingCase{"10", "10", "0", "10", 12, "31.5", "10", "0", "31.5", ""},
        PricingCase{"10", "10", "abc", "", 12, "7", "10", "0", "7", ""}));

TEST(LinePricingTest, PacksAndStock)
{
    const struct
    {
        const char *unit;
        bool pack;
        double factor;
        const char *proposed;
    } units[] = {
        {"10", true, 10, "10"},   {"15", true, 15, "15"},     {"1X10", true, 1, "1"},
        {"TAB", false, 1, "1"},   {"ML", false, 1, "1"},      {"10X1", false, 1, "1"},
        {" 10 ", true, 10, "10"}, {"TAB 10", true, 1, "1"},   {"", false, 1, "1"},
    };
    for (const auto &u : units) {
        SCOPED_TRACE(u.unit);
        EXPECT_EQ(LinePricing::isPackUnit(u.unit), u.pack);
        EXPECT_EQ(LinePricing::packFactor(u.unit), u.factor);
        EXPECT_EQ(LinePricing::packQuantity(u.unit), u.proposed);
    }
    const struct
    {
        double quantity;
        const char *unit;
        double stock;
    } stock[] = {{1, "3", 1.0 / 3},   {1, "8", 0.125},      {15, "10", 1.5},
                 {15, "STRIP", 15},   {15, "15", 1},        {1.125, "TAB", 1.12},
                 {1.125, "10", 0.112}};
    for (const auto &s : stock) {
        SCOPED_TRACE(testing::Message() << s.quantity << " of " << s.unit);
        EXPECT_DOUBLE_EQ(LinePricing::stockQuantity(s.quantity, s.unit), s.stock);
    }
}

} // namespace
