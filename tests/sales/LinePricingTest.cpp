#include "sales/LinePricing.h"

#include "support/DatabaseFixture.h"
#include "support/TypedFigures.h"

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
    // The boxes as the window reads them: figures, and a quantity typed as
    // the unit itself marked as one whole pack.
    const LinePricing::Amounts a = LinePricing::calculate(
        {c.unit, typed(c.quantity), LinePricing::typedAs(c.quantity, c.unit), typed(c.rate),
         typed(c.discount), c.taxRate, typed(c.shownTotal), std::nullopt, {}});
    EXPECT_EQ(a.unit, c.pricedUnit);
    EXPECT_EQ(shown(a.discountAmount), c.discountAmount);
    EXPECT_EQ(shown(a.total), c.total);
    EXPECT_EQ(shown(a.taxAmount), c.taxAmount);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PricingTable,
    ::testing::Values(
        // A whole pack at its rate, loose units at the loose rate.
        PricingCase{"10", "10", "35", "", 0, "", "10", "0", "35", "0"},
        PricingCase{"10", "5", "35", "", 0, "", "10", "0", "17.5", "0"},
        PricingCase{"10", "20", "35", "", 0, "", "10", "0", "70", "0"},
        PricingCase{"10", "10", "33.33", "", 0, "", "10", "0", "33.33", "0"},
        // Ten loose units are not the pack typed as itself: the loose rate.
        PricingCase{"10", "10.0", "33.33", "", 0, "", "10", "0", "33.3", "0"},
        PricingCase{" 10 ", "10 ", "33.33", "", 0, "", " 10 ", "0", "33.33", "0"},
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
        PricingCase{"10", "10", "abc", "", 12, "7", "10", "0", "7", ""},
        // A quantity or a discount that is no number counts as nothing.
        PricingCase{"STRIP", "abc", "12.5", "", 0, "", "STRIP", "0", "0", "0"},
        PricingCase{"STRIP", "2", "12.5", "ten", 0, "", "STRIP", "0", "25", "0"},
        // The unit's own text typed as the quantity is one pack, whatever
        // figure it reads as.
        PricingCase{"1X10", "1X10", "20", "", 0, "", "1X10", "0", "20", "0"}));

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
        EXPECT_EQ(Numbers::numberText(LinePricing::packQuantity(u.unit)), u.proposed);
        // What a pick proposes counts one whole pack where it is the unit.
        EXPECT_EQ(LinePricing::countedAs(LinePricing::packQuantity(u.unit), u.unit)
                      == LinePricing::Counted::WholePack,
                  u.pack && Numbers::numberText(u.factor) == QString(u.unit).trimmed());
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
