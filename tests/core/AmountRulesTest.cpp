/*
 * Pins down how each billing rule turns typed or stored figures into amounts, and where it rounds
 * them. The line rules run from two tables, named input lines and rows pairing a line with a rule
 * and its five expected figures, which price() and shown() join. Rules for bills, balances and
 * ledgers keep their cases inside their own tests. The SQL tests run query fragments on a fixture
 * database and hold them against fixed texts or the C++ rule's own answer, so a rule that exists
 * in both forms has to change in both. Figures are mostly compared as number text, which makes the
 * rounding place visible in the expected value.
 */
#include "core/AmountRules.h"
#include "core/Numbers.h"
#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace AmountRules;

// --- Every line rule on the same typed lines ---------------------------------

enum class Priced {
    // Tax is worked out on the net but stays out of the total: 12% of 706.8 is shown as 84.82
    // while the total remains 706.8.
    RetailSale,
    // Here the tax joins the total, so the same line comes to 706.8 + 84.82 = 791.62.
    WholesaleSale,
    // Rounds a half paisa away from zero where both sales and the purchase return go to even: 10%
    // of 0.25 is 0.025, taken off as 0.03, which leaves a net of 0.22 instead of 0.23.
    Purchase,
    PurchaseReturn,
    // Neither the discount nor the tax of the typed line counts: 10 x 74.4 less 5% taxed 12% stays
    // 744 as amount, net and total.
    PurchaseOrder,
    // Takes the discount off without rounding and leaves the tax at 0, so 0.25 less 10% keeps a
    // discount of 0.025 and a net of 0.225.
    SaleOrder,
    // Rounds the net itself to a whole rupee, half to even, and repeats it as the total with no
    // tax: 36.5 gives 36, 37.5 gives 38 and 0.23 gives 0.
    RetailSaleReturn,
    // Keeps net and tax to the paisa and rounds only the total to a whole rupee: 706.8 + 84.82 is
    // 791.62, shown as 792.
    WholesaleSaleReturn,
    Production,
};

// The check for missing rows walks this array and not the enum, so an enumerator that is added
// above but not here would go without rows unnoticed.
const Priced kEveryRule[] = {
    Priced::RetailSale,       Priced::WholesaleSale, Priced::Purchase,
    Priced::PurchaseReturn,   Priced::PurchaseOrder, Priced::SaleOrder,
    Priced::RetailSaleReturn, Priced::WholesaleSaleReturn, Priced::Production,
};

// Supplies the rule's name for failure messages only; no expected figure depends on it.
const char *nameOf(Priced rule)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // a rule added without a name. The return after the switch covers a value outside the enum.
    switch (rule) {
    case Priced::RetailSale: return "retail sale";
    case Priced::WholesaleSale: return "wholesale sale";
    case Priced::Purchase: return "purchase";
    case Priced::PurchaseReturn: return "purchase return";
    case Priced::PurchaseOrder: return "purchase order";
    case Priced::SaleOrder: return "sale order";
    case Priced::RetailSaleReturn: return "retail sale return";
    case Priced::WholesaleSaleReturn: return "wholesale sale return";
    case Priced::Production: return "production";
    }
    return "";
}

// The two kinds of sale bill: the retail bill by the pack with the tax beside
// the line, the wholesale bill as typed with the tax inside it.
constexpr SaleRule kRetail{true, false};
constexpr SaleRule kWholesale{false, true};

// Sends one typed line through the rule under test, so that a table row can name its rule as plain
// data. Sales and their returns share two functions and differ only in the SaleRule passed, which
// is why a return must get the same constant as the bill it takes back.
Figures price(Priced rule, const Line &line)
{
    switch (rule) {
    case Priced::RetailSale: return saleLine(line, kRetail);
    case Priced::WholesaleSale: return saleLine(line, kWholesale);
    case Priced::Purchase: return purchaseLine(line);
    case Priced::PurchaseReturn: return purchaseReturnLine(line);
    case Priced::PurchaseOrder: return purchaseOrderLine(line);
    case Priced::SaleOrder: return saleOrderLine(line);
    case Priced::RetailSaleReturn: return saleReturnLine(line, kRetail);
    case Priced::WholesaleSaleReturn: return saleReturnLine(line, kWholesale);
    case Priced::Production: return productionLine(line);
    }
    // Reached only by a value outside the enum; the value-initialised result matches no table row,
    // since each row expects an amount above 0.
    return {};
}

// The values of a Line stand in the order quantity, rate, discount percent, tax percent and pack,
// with an empty optional for no tax or no pack. The key is the text by which kLineCases finds the
// line, so both tables must spell it alike, and a repeated key would silently keep just the first
// entry.
const std::map<std::string, Line> kLines = {
    // Its discount is half a paisa: 0.03 away from zero, 0.02 to even.
    {"1 x 0.25 less 10%", {1, 0.25, 10, std::nullopt, std::nullopt}},
    {"1 x 0.25 taxed 10%", {1, 0.25, 0, 10.0, std::nullopt}},
    {"10 x 74.4 less 5% taxed 12%", {10, 74.4, 5, 12.0, std::nullopt}},
    {"3 STRIP x 12.50", {3, 12.5, 0, std::nullopt, std::nullopt}},
    {"1 x 36.50", {1, 36.5, 0, std::nullopt, std::nullopt}},
    // Unit "10" typed as quantity "10": one whole pack at its rate.
    {"10 of pack 10 x 33.33", {10, 33.33, 0, std::nullopt, Pack{10, true}}},
    // Quantity "3" of unit "10": three units at the loose rate 3.33.
    {"3 of pack 10 x 33.33", {3, 33.33, 0, std::nullopt, Pack{10, false}}},
    {"2 x 12.5", {2, 12.5, 0, std::nullopt, std::nullopt}},
};

// One expected result: a line by its key in kLines, the rule that prices it, and the five figures
// as text. The texts must be spelled as Numbers::numberText writes them, without trailing zeros,
// so fifty paise is "0.5" and nothing is "0".
struct LineCase
{
    const char *line;
    Priced rule;
    // amount, discount, net, tax, total as the screen shows them
    const char *figures[5];
};

// The rows for 3 of pack 10 show that the loose rate is rounded before it is multiplied: 33.33 /
// 10 is 3.333, taken as 3.33, and 3 x 3.33 is 9.99. Multiplying first would give 9.999, which
// shows as 10. The rules that ignore the pack charge 3 x 33.33 = 99.99.
const LineCase kLineCases[] = {
    {"1 x 0.25 less 10%", Priced::RetailSale, {"0.25", "0.02", "0.23", "0", "0.23"}},
    {"1 x 0.25 less 10%", Priced::WholesaleSale, {"0.25", "0.02", "0.23", "0", "0.23"}},
    {"1 x 0.25 less 10%", Priced::Purchase, {"0.25", "0.03", "0.22", "0", "0.22"}},
    {"1 x 0.25 less 10%", Priced::PurchaseReturn, {"0.25", "0.02", "0.23", "0", "0.23"}},
    {"1 x 0.25 less 10%", Priced::PurchaseOrder, {"0.25", "0", "0.25", "0", "0.25"}},
    {"1 x 0.25 less 10%", Priced::SaleOrder, {"0.25", "0.025", "0.225", "0", "0.225"}},
    {"1 x 0.25 less 10%", Priced::RetailSaleReturn, {"0.25", "0.02", "0", "0", "0"}},
    {"1 x 0.25 less 10%", Priced::WholesaleSaleReturn, {"0.25", "0.02", "0.23", "0", "0"}},
    {"1 x 0.25 less 10%", Priced::Production, {"0.25", "0", "0.25", "0", "0.25"}},

    {"1 x 0.25 taxed 10%", Priced::RetailSale, {"0.25", "0", "0.25", "0.02", "0.25"}},
    {"1 x 0.25 taxed 10%", Priced::WholesaleSale, {"0.25", "0", "0.25", "0.02", "0.27"}},
    {"1 x 0.25 taxed 10%", Priced::Purchase, {"0.25", "0", "0.25", "0.03", "0.28"}},
    {"1 x 0.25 taxed 10%", Priced::PurchaseReturn, {"0.25", "0", "0.25", "0.02", "0.27"}},
    {"1 x 0.25 taxed 10%", Priced::PurchaseOrder, {"0.25", "0", "0.25", "0", "0.25"}},
    {"1 x 0.25 taxed 10%", Priced::SaleOrder, {"0.25", "0", "0.25", "0", "0.25"}},
    {"1 x 0.25 taxed 10%", Priced::RetailSaleReturn, {"0.25", "0", "0", "0", "0"}},
    {"1 x 0.25 taxed 10%", Priced::WholesaleSaleReturn, {"0.25", "0", "0.25", "0.02", "0"}},
    {"1 x 0.25 taxed 10%", Priced::Production, {"0.25", "0", "0.25", "0", "0.25"}},

    {"10 x 74.4 less 5% taxed 12%", Priced::RetailSale, {"744", "37.2", "706.8", "84.82", "706.8"}},
    {"10 x 74.4 less 5% taxed 12%", Priced::WholesaleSale, {"744", "37.2", "706.8", "84.82", "791.62"}},
    {"10 x 74.4 less 5% taxed 12%", Priced::Purchase, {"744", "37.2", "706.8", "84.82", "791.62"}},
    {"10 x 74.4 less 5% taxed 12%", Priced::PurchaseReturn, {"744", "37.2", "706.8", "84.82", "791.62"}},
    {"10 x 74.4 less 5% taxed 12%", Priced::PurchaseOrder, {"744", "0", "744", "0", "744"}},
    {"10 x 74.4 less 5% taxed 12%", Priced::SaleOrder, {"744", "37.2", "706.8", "0", "706.8"}},
    {"10 x 74.4 less 5% taxed 12%", Priced::RetailSaleReturn, {"744", "37.2", "707", "0", "707"}},
    {"10 x 74.4 less 5% taxed 12%", Priced::WholesaleSaleReturn, {"744", "37.2", "706.8", "84.82", "792"}},
    {"10 x 74.4 less 5% taxed 12%", Priced::Production, {"744", "0", "744", "0", "744"}},

    {"3 STRIP x 12.50", Priced::RetailSale, {"37.5", "0", "37.5", "0", "37.5"}},
    {"3 STRIP x 12.50", Priced::WholesaleSale, {"37.5", "0", "37.5", "0", "37.5"}},
    {"3 STRIP x 12.50", Priced::Purchase, {"37.5", "0", "37.5", "0", "37.5"}},
    {"3 STRIP x 12.50", Priced::PurchaseReturn, {"37.5", "0", "37.5", "0", "37.5"}},
    {"3 STRIP x 12.50", Priced::PurchaseOrder, {"37.5", "0", "37.5", "0", "37.5"}},
    {"3 STRIP x 12.50", Priced::SaleOrder, {"37.5", "0", "37.5", "0", "37.5"}},
    {"3 STRIP x 12.50", Priced::RetailSaleReturn, {"37.5", "0", "38", "0", "38"}},
    {"3 STRIP x 12.50", Priced::WholesaleSaleReturn, {"37.5", "0", "37.5", "0", "38"}},
    {"3 STRIP x 12.50", Priced::Production, {"37.5", "0", "37.5", "0", "37.5"}},

    {"1 x 36.50", Priced::RetailSale, {"36.5", "0", "36.5", "0", "36.5"}},
    {"1 x 36.50", Priced::WholesaleSale, {"36.5", "0", "36.5", "0", "36.5"}},
    {"1 x 36.50", Priced::Purchase, {"36.5", "0", "36.5", "0", "36.5"}},
    {"1 x 36.50", Priced::PurchaseReturn, {"36.5", "0", "36.5", "0", "36.5"}},
    {"1 x 36.50", Priced::PurchaseOrder, {"36.5", "0", "36.5", "0", "36.5"}},
    {"1 x 36.50", Priced::SaleOrder, {"36.5", "0", "36.5", "0", "36.5"}},
    {"1 x 36.50", Priced::RetailSaleReturn, {"36.5", "0", "36", "0", "36"}},
    {"1 x 36.50", Priced::WholesaleSaleReturn, {"36.5", "0", "36.5", "0", "36"}},
    {"1 x 36.50", Priced::Production, {"36.5", "0", "36.5", "0", "36.5"}},

    // Only the retail rule, and a return of a bill it sold, price by the pack.
    {"10 of pack 10 x 33.33", Priced::RetailSale, {"33.33", "0", "33.33", "0", "33.33"}},
    {"10 of pack 10 x 33.33", Priced::WholesaleSale, {"333.3", "0", "333.3", "0", "333.3"}},
    {"10 of pack 10 x 33.33", Priced::Purchase, {"333.3", "0", "333.3", "0", "333.3"}},
    {"10 of pack 10 x 33.33", Priced::PurchaseReturn, {"333.3", "0", "333.3", "0", "333.3"}},
    {"10 of pack 10 x 33.33", Priced::PurchaseOrder, {"333.3", "0", "333.3", "0", "333.3"}},
    {"10 of pack 10 x 33.33", Priced::SaleOrder, {"333.3", "0", "333.3", "0", "333.3"}},
    {"10 of pack 10 x 33.33", Priced::RetailSaleReturn, {"33.33", "0", "33", "0", "33"}},
    {"10 of pack 10 x 33.33", Priced::WholesaleSaleReturn, {"333.3", "0", "333.3", "0", "333"}},
    {"10 of pack 10 x 33.33", Priced::Production, {"333.3", "0", "333.3", "0", "333.3"}},

    {"3 of pack 10 x 33.33", Priced::RetailSale, {"9.99", "0", "9.99", "0", "9.99"}},
    {"3 of pack 10 x 33.33", Priced::WholesaleSale, {"99.99", "0", "99.99", "0", "99.99"}},
    {"3 of pack 10 x 33.33", Priced::Purchase, {"99.99", "0", "99.99", "0", "99.99"}},
    {"3 of pack 10 x 33.33", Priced::PurchaseReturn, {"99.99", "0", "99.99", "0", "99.99"}},
    {"3 of pack 10 x 33.33", Priced::PurchaseOrder, {"99.99", "0", "99.99", "0", "99.99"}},
    {"3 of pack 10 x 33.33", Priced::SaleOrder, {"99.99", "0", "99.99", "0", "99.99"}},
    {"3 of pack 10 x 33.33", Priced::RetailSaleReturn, {"9.99", "0", "10", "0", "10"}},
    {"3 of pack 10 x 33.33", Priced::WholesaleSaleReturn, {"99.99", "0", "99.99", "0", "100"}},
    {"3 of pack 10 x 33.33", Priced::Production, {"99.99", "0", "99.99", "0", "99.99"}},

    {"2 x 12.5", Priced::RetailSale, {"25", "0", "25", "0", "25"}},
    {"2 x 12.5", Priced::WholesaleSale, {"25", "0", "25", "0", "25"}},
    {"2 x 12.5", Priced::Purchase, {"25", "0", "25", "0", "25"}},
    {"2 x 12.5", Priced::PurchaseReturn, {"25", "0", "25", "0", "25"}},
    {"2 x 12.5", Priced::PurchaseOrder, {"25", "0", "25", "0", "25"}},
    {"2 x 12.5", Priced::SaleOrder, {"25", "0", "25", "0", "25"}},
    {"2 x 12.5", Priced::RetailSaleReturn, {"25", "0", "25", "0", "25"}},
    {"2 x 12.5", Priced::WholesaleSaleReturn, {"25", "0", "25", "0", "25"}},
    {"2 x 12.5", Priced::Production, {"25", "0", "25", "0", "25"}},
};

// Turns a result into texts that gtest can compare and print as one list. The figures are picked
// by field name in the column order of LineCase, so expected rows do not depend on how the fields
// of Figures are laid out.
std::vector<std::string> shown(const Figures &f)
{
    std::vector<std::string> texts;
    for (const double figure : {f.amount, f.discount, f.net, f.tax, f.total})
        texts.push_back(Numbers::numberText(figure).toStdString());
    return texts;
}

// Runs the whole line table and then proves it complete, so that a new line or rule cannot be
// added without stating what it comes to.
TEST(AmountRules, EveryLineRulePricesTheSameTypedLines)
{
    // Collects the pairs of line and rule met in the table; the closing loops look up each
    // combination here.
    std::set<std::pair<std::string, Priced>> priced;
    for (const LineCase &c : kLineCases) {
        SCOPED_TRACE(std::string(c.line) + " as a " + nameOf(c.rule) + " line");
        // Stops the test on a misspelled key, since kLines.at() below would throw
        // std::out_of_range for it.
        ASSERT_TRUE(kLines.count(c.line));
        const std::vector<std::string> expected(std::begin(c.figures), std::end(c.figures));
        EXPECT_EQ(shown(price(c.rule, kLines.at(c.line))), expected)
            << "amount, discount, net, tax, total";
        // EXPECT_EQ lets the loop go on after a mismatch, so a row with wrong figures is still
        // recorded and the closing loops report only rows that do not exist.
        priced.insert({c.line, c.rule});
    }
    // No line left out of a rule.
    for (const auto &[name, line] : kLines)
        for (const Priced rule : kEveryRule)
            EXPECT_TRUE(priced.count({name, rule})) << name << " has no " << nameOf(rule) << " row";
}

// --- The roundings ----------------------------------------------------------

TEST(AmountRules, EachRoundingOnTheDecimalValue)
{
    // The ties are ties in decimal, which a double often cannot hold: 2.675 is stored slightly
    // below itself, so rounding the binary value would give 2.67, while half to even on the
    // decimal value gives 2.68. The negative pair shows direction: -2.5 goes to -3 away from zero
    // and to -2 to even. Rounding::None ignores the number of places.
    const struct
    {
        double value;
        int decimals;
        Rounding rounding;
        const char *expected;
    } cases[] = {
        {0.025, 2, Rounding::HalfEven, "0.02"},
        {0.025, 2, Rounding::HalfAwayFromZero, "0.03"},
        {0.025, 2, Rounding::None, "0.025"},
        {2.675, 2, Rounding::HalfEven, "2.68"},
        {2.665, 2, Rounding::HalfEven, "2.66"},
        {2.665, 2, Rounding::HalfAwayFromZero, "2.67"},
        {36.5, 0, Rounding::HalfEven, "36"},
        {37.5, 0, Rounding::HalfEven, "38"},
        {36.5, 0, Rounding::HalfAwayFromZero, "37"},
        {-2.5, 0, Rounding::HalfAwayFromZero, "-3"},
        {-2.5, 0, Rounding::HalfEven, "-2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.decimals << " places, rounding "
                                        << int(c.rounding));
        // Comparing text avoids asking whether two doubles are equal, and would also reveal a
        // digit left over behind the rounded place.
        EXPECT_EQ(Numbers::numberText(round(c.value, c.decimals, c.rounding)).toStdString(),
                  c.expected);
    }
}

// --- Stored lines -------------------------------------------------------------

TEST(AmountRules, AStoredSaleOrderLineRoundsOnlyOnTheSaleBill)
{
    // 1 x 10.125 less a stored discount of 0.50.
    const Figures window = storedSaleOrderLine(1, 10.125, 0.5, Rounding::None);
    EXPECT_EQ(shown(window), (std::vector<std::string>{"10.125", "0.5", "9.625", "0", "9.625"}));
    // The third argument is the discount as an amount, not a percent. With half to even the amount
    // 10.125 becomes 10.12, and 10.12 - 0.5 leaves 9.62.
    const Figures bill = storedSaleOrderLine(1, 10.125, 0.5, Rounding::HalfEven);
    EXPECT_EQ(shown(bill), (std::vector<std::string>{"10.12", "0.5", "9.62", "0", "9.62"}));
}

// Each figure of two lines is added first and rounded once afterwards: 0.125 + 0.25 is 0.375 and
// becomes 0.38, where rounding first would give 0.12 + 0.25 = 0.37. Halves go to even, so a tax of
// 3.005 and a total of 15.005 come to 3 and 15.
TEST(AmountRules, AMergedLineAddsItsFiguresToThePaisa)
{
    const Figures merged = mergedLine({0, 0.125, 0, 1.005, 10.005}, {0, 0.25, 0, 2, 5});
    EXPECT_EQ(shown(merged), (std::vector<std::string>{"0", "0.38", "0", "3", "15"}));
}

// --- Rates and values -------------------------------------------------------------

TEST(AmountRules, RatesAndValuesRoundWhereTheirRulesSay)
{
    // Each figure is computed while the table is built, and the loop below only compares. Trade
    // rate, purchase price, billed amount and MRP rise are cut to the paisa, while stock value and
    // effective tax keep their fractions: 2.5 x 4.125 stays 10.3125 and 33% of 2.5 stays 0.825.
    const struct
    {
        const char *rule;
        double figure;
        const char *expected;
    } cases[] = {
        // 100 less 12 % and a fifth.
        {"trade rate", tradeRate(100, 12), "68"},
        // 10.125 less 32 %: 6.885 to even.
        {"trade rate to even", tradeRate(10.125, 12), "6.88"},
        {"purchase price", proposedPurchasePrice(100), "80"},
        {"purchase price to even", proposedPurchasePrice(12.345), "9.88"},
        {"stock value unrounded", stockValue(2.5, 4.125), "10.3125"},
        {"effective tax unrounded", effectiveTaxRate(2.5, 33), "0.825"},
        {"billed before a discount", billedBeforeDiscount(31.5, 3.5), "35"},
        {"billed before a discount, a half to even", billedBeforeDiscount(0.12, 0.005), "0.12"},
        {"MRP rise to the paisa", mrpRise(30.125, 30), "0.12"},
        // 0.135 on its decimal value, not the binary 0.13499...
        {"MRP rise of a half paisa to even", mrpRise(30.135, 30), "0.14"},
        {"MRP fall", mrpRise(25, 30), "-5"},
        {"first MRP rises nothing", mrpRise(30, 0), "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Numbers::numberText(c.figure).toStdString(), c.expected) << c.rule;
}

// --- Balances and statements ----------------------------------------------------

TEST(AmountRules, BalancesAndHeadsRoundWhereTheirRulesSay)
{
    // The rules differ in when they round. columnTotal rounds each entry first, so 0.125, 0.125
    // and 0.005 count as 0.12, 0.12 and 0 and give 0.24, where their raw sum 0.255 would give
    // 0.26. The GST figure adds first: 10.25 + 2.25 is 12.5, which goes to 12. The Side tells
    // which column raises a balance; the other one lowers it, below zero if need be.
    const struct
    {
        const char *rule;
        double figure;
        const char *expected;
    } cases[] = {
        {"a supplier's balance rises with a debit", runningBalance(100, 20.125, 0, Side::Debit),
         "120.12"},
        {"a customer's balance rises with a credit", runningBalance(100, 0, 20.375, Side::Credit),
         "120.38"},
        {"a customer's balance falls with a debit", runningBalance(100, 150.5, 0, Side::Credit),
         "-50.5"},
        {"carried into the opening balance", carriedBalance(1000.125, -250), "750.12"},
        // The figures are kept unrounded until the head: rounded first they
        // would come to 2499.87.
        {"a head adds before it rounds", profitAndLossHead({2500.125, 0.25, -0.5}), "2499.88"},
        {"GST in whole rupees to even", gstCollected(10.25, 2.25), "12"},
        {"GST of a half up to even", gstCollected(12, 1.5), "14"},
        {"a column of paise", columnTotal(std::vector<double>{0.125, 0.125, 0.005}), "0.24"},
        {"a column of quantities", quantityTotal(std::vector<double>{1.0005, 2.0015}), "3.002"},
        {"a bill's charges to the paisa", billCharges(10.125, 2), "12.12"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Numbers::numberText(c.figure).toStdString(), c.expected) << c.rule;
}

// --- The rules as SQL ---------------------------------------------------------------

class AmountRulesSql : public ::testing::Test, protected DatabaseFixture
{
protected:
    // Evaluates one SQL expression without a table and returns its text. value(0) yields an empty
    // string when there is no row, so a query without a result shows up as a mismatch instead of
    // reading past the list.
    QString figure(const QString &expression)
    {
        return rows(QStringLiteral("SELECT ") + expression).value(0);
    }
};

TEST_F(AmountRulesSql, EachFragmentWorksItsFigureOutAsItsRuleDoes)
{
    // The columns have no declared type, so SQLite keeps the numbers as they are inserted and
    // converts nothing. The third row, with quantity 0, checks that an empty stock is shown as
    // 0.00.
    exec("CREATE TEMP TABLE Figures (Price, Quantity)");
    exec("INSERT INTO Figures VALUES (2.5, 4.125), (2.675, 1), (10, 0)");
    // Unrounded, as stockValue: 10.3125 + 2.675.
    EXPECT_EQ(rows(QStringLiteral("SELECT total(%1) FROM Figures")
                       .arg(stockValueSql(QStringLiteral("Price"), QStringLiteral("Quantity")))),
              QStringList{Numbers::numberText(stockValue(2.5, 4.125) + stockValue(2.675, 1))});
    // Shown with two decimals on the decimal value: 2.675 is 2.68, where
    // printf alone gives 2.67.
    EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM Figures ORDER BY rowid")
                       .arg(stockValueTextSql(QStringLiteral("Price"), QStringLiteral("Quantity")))),
              (QStringList{"10.31", "2.68", "0.00"}));
    // The first two arguments are added and the third is taken away: 100 + 20.5 - 120.25 = 0.25.
    EXPECT_EQ(figure(balanceSql("100", "20.5", "120.25")), "0.25");

    // The balance is debits less credits, with a missing debit counted as 0: 100 - 30.5 - 20 =
    // 49.5. Without that, the NULL row would lose its credit of 20, as NULL minus 20 is NULL and a
    // sum skips it.
    exec("INSERT INTO AccountLedger (AccName, Debit, Credit) VALUES ('A', 100, 0), ('A', 0, 30.5),"
         " ('A', NULL, 20)");
    EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM AccountLedger p WHERE p.AccName = 'A'")
                       .arg(postingsBalanceSql(QStringLiteral("p")))),
              QStringList{"49.5"});
    // An aggregate over no rows still returns one row, and SQLite's sum() would make it NULL; the
    // fragment has to give 0 there.
    EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM AccountLedger p WHERE p.AccName = 'none'")
                       .arg(postingsBalanceSql(QStringLiteral("p")))),
              QStringList{"0"})
        << "no postings balance at 0";
    EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM Sales").arg(salesHeadSql())), QStringList{"0"})
        << "no bills sell nothing";
}

TEST_F(AmountRulesSql, EachFragmentAgreesWithItsRuleRowByRow)
{
    // The MRP rise as the price history's rebuild works it out in the
    // database and the purchase save in C++; a missing last MRP reads 0.
    const struct
    {
        // A last MRP of zero, below zero or missing means there is nothing to rise from, so the
        // result is 0 and not the whole new price.
        QVariant mrp, last;
        const char *expected;
    } rises[] = {
        {30.125, 30, "0.12"}, {30.135, 30, "0.14"}, {25, 30, "-5"},
        {30, 0, "0"},         {30, QVariant(), "0"}, {30, -2, "0"},
    };
    for (const auto &c : rises) {
        SCOPED_TRACE(c.mrp.toString().toStdString() + " over " + c.last.toString().toStdString());
        // The numbered parameters let the fragment mention either price more than once while each
        // is bound a single time.
        EXPECT_EQ(rows(QStringLiteral("SELECT %1")
                           .arg(mrpRiseSql(QStringLiteral("?1"), QStringLiteral("?2"))),
                       {c.mrp, c.last}),
                  QStringList{c.expected});
        EXPECT_EQ(Numbers::numberText(mrpRise(c.mrp.toDouble(), c.last.toDouble())), c.expected);
    }

    // Bills' dues summed in the database are their partyBill balances added.
    exec("CREATE TEMP TABLE Bills (NetPayable, Payment)");
    EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM Bills")
                       .arg(partyBillsDueSql(QStringLiteral("NetPayable"),
                                             QStringLiteral("Payment")))),
              QStringList{"0"})
        << "no bills leave nothing to pay";
    // The dues are 800, 164.75, -30 and 120, together 1054.75. The overpaid bill lowers the sum
    // instead of counting as 0, and the missing payment counts as nothing paid.
    exec("INSERT INTO Bills VALUES (800, 0), (265, 100.25), (50, 80), (120, NULL)");
    double due = 0;
    // These pairs repeat the rows just inserted, with 0 for the NULL payment, and must be changed
    // together with them.
    for (const auto &[net, paid] : {std::pair{800.0, 0.0}, {265.0, 100.25}, {50.0, 80.0},
                                    {120.0, 0.0}})
        due += partyBill(net, paid).balance;
    EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM Bills")
                       .arg(partyBillsDueSql(QStringLiteral("NetPayable"),
                                             QStringLiteral("Payment")))),
              QStringList{Numbers::numberText(due)});

    // Lines billed before their discounts, added up: each line's rule, a
    // missing figure 0.
    exec("CREATE TEMP TABLE Lines (Total, TotalDis)");
    EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM Lines L").arg(billedBeforeDiscountSql("L"))),
              QStringList{"0"})
        << "no lines billed nothing";
    // A missing total or discount must not drop its line: 35 + 70 + 2.25 gives 107.25.
    exec("INSERT INTO Lines VALUES (31.5, 3.5), (70, NULL), (NULL, 2.25)");
    EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM Lines L").arg(billedBeforeDiscountSql("L"))),
              QStringList{Numbers::numberText(billedBeforeDiscount(31.5, 3.5)
                                              + billedBeforeDiscount(70, 0)
                                              + billedBeforeDiscount(0, 2.25))});

    // A bill's lines' amount and its tax type's percent; the sales head less
    // the bills' discounts.
    exec("INSERT INTO Tax (description, tax) VALUES ('GST 5', 5)");
    // Bill 8 names a tax type without a row in Tax and so has a NULL percent, not 0; bill 9 has no
    // lines, and its amount is 0. For the sales head the bills come to 120.5 + 3 + 0 = 123.5, and
    // GrNo takes off 12.05 to leave 111.45.
    exec("INSERT INTO Sales (IssueSlipNo, TaxType, BillAmount, GrNo) VALUES"
         " (7, 'GST 5', 120.5, 12.05), (8, 'GST 99', 3, 0), (9, 'GST 5', 0, 0)");
    exec("INSERT INTO SaleItems (IssueSlipNo, Total) VALUES (7, 100.5), (7, 20), (8, 3)");
    EXPECT_EQ(rows(QStringLiteral("SELECT %1, %2 FROM Sales S ORDER BY IssueSlipNo")
                       .arg(saleBillLinesAmountSql(QStringLiteral("S")),
                            saleBillTaxPercentSql(QStringLiteral("S")))),
              (QStringList{"120.5|5", "3|<null>", "0|5"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM Sales").arg(salesHeadSql())),
              QStringList{"111.45"});
}

TEST_F(AmountRulesSql, APackUnitCountsItsLeadingNumberInCodeAndInTheDatabase)
{
    // Being a pack and having a leading number are separate matters. "X10" is a pack without a
    // leading number and counts 1, while "10X1" and "200ML" begin with a number but are no packs
    // and count 1 too. Blanks around the unit do not matter.
    const struct
    {
        const char *unit;
        bool pack;
        const char *factor;
    } cases[] = {
        {"10", true, "10"},   {"15", true, "15"},    {" 10 ", true, "10"}, {"1X10", true, "1"},
        {"X10", true, "1"},   {"TAB", false, "1"},   {"10X1", false, "1"}, {"200ML", false, "1"},
        {"", false, "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        const QString unit = QString::fromLatin1(c.unit);
        EXPECT_EQ(isPackUnit(unit), c.pack);
        EXPECT_EQ(Numbers::numberText(packFactor(unit)), c.factor);
        // packfactor is not one of SQLite's own functions, so it has to be registered on the
        // connection before a query can call it.
        EXPECT_EQ(figure(QStringLiteral("packfactor('%1')").arg(unit)), c.factor);
    }
}

// --- Bills ----------------------------------------------------------------------

TEST(AmountRules, ABillAddsItsLineTotalsEachToThePaisa)
{
    // Rounded before adding: 10 + 0.12 + 3; the raw sum would give 13.13.
    const std::vector<double> totals{10.005, 0.125, 3};
    EXPECT_EQ(Numbers::numberText(billAmount(totals)), "13.12");
    // A bill without lines comes to 0.
    EXPECT_EQ(Numbers::numberText(billAmount({})), "0");
    // A product's raw price keeps every fraction.
    EXPECT_EQ(Numbers::numberText(rawPrice(std::vector<double>{25, 0.125, 0.0025})), "25.1275");
}

// Editing one box recomputes the other, and an empty optional leaves a box as it is. With both
// flags set the discount is worked out first and the percent follows from it: 10% of 2000 is 200,
// and 200 of 2000 is 10, so the old discount of 50 plays no part. With an amount of 0 no percent
// can be derived, and both boxes stay.
TEST(AmountRules, TheDiscountPairFollowsTheBoxBeingEdited)
{
    const struct
    {
        const char *name;
        double amount, percent, discount;
        bool percentEdited, amountEdited;
        const char *newPercent; // "-": the box keeps what it shows
        const char *newDiscount;
    } cases[] = {
        {"percent typed", 1000, 10, 0, true, false, "-", "100"},
        {"discount typed", 1000, 0, 150, false, true, "15", "-"},
        {"both: the percent of the discount just worked out", 2000, 10, 50, true, true, "10", "200"},
        {"a percent of nothing", 0, 7, 50, false, true, "-", "-"},
        {"neither", 1000, 10, 80, false, false, "-", "-"},
        {"half a paisa to even", 1, 12.5, 0, true, false, "-", "0.12"},
        {"a third", 300, 0, 100, false, true, "33.33", "-"},
    };
    // Writes an empty optional as "-", which keeps an untouched box distinct from one set to 0.
    const auto text = [](std::optional<double> figure) {
        return figure ? Numbers::numberText(*figure).toStdString() : std::string("-");
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DiscountPair pair =
            discountPair(c.amount, c.percent, c.discount, c.percentEdited, c.amountEdited);
        EXPECT_EQ(text(pair.percent), c.newPercent);
        EXPECT_EQ(text(pair.discount), c.newDiscount);
    }
}

TEST(AmountRules, TheSaleBillPaysInWholeRupeesToEven)
{
    // Tax is taken on the discounted amount and rounded to the paisa, then the payable sum goes to
    // a whole rupee: 1000 - 100 is 900, 5% of it is 45, and with charges of 12.5 the bill is
    // 957.5, so 958. A payment of 1000 leaves -42, as an overpaid bill is not held at 0.
    const struct
    {
        double amount, discount, taxPercent, charges, payment;
        const char *tax, *net, *due;
    } cases[] = {
        {1000, 100, 5, 12.5, 0, "45", "958", "958"},  // 957.5
        {1000, 100, 5, 11.5, 0, "45", "956", "956"},  // 956.5
        {1000, 100, 5, 12.5, 1000, "45", "958", "-42"},
        {0.25, 0, 10, 0, 0, "0.02", "0", "0"},        // tax 0.025 to even
        {1000.5, 0, 0, 0, 0, "0", "1000", "1000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " less " << c.discount);
        const SaleBillTotals t = saleBillTotals(c.amount, c.discount, c.taxPercent, c.charges);
        EXPECT_EQ(Numbers::numberText(t.tax).toStdString(), c.tax);
        EXPECT_EQ(Numbers::numberText(t.netPayable).toStdString(), c.net);
        EXPECT_EQ(Numbers::numberText(due(t.netPayable, c.payment)).toStdString(), c.due);
    }
    // due() rounds to a whole rupee itself, so 100.5 becomes 100, while change() keeps the paise.
    EXPECT_EQ(Numbers::numberText(due(100.5, 0)), "100");
    EXPECT_EQ(Numbers::numberText(change(1000, 957.5)), "42.5");
}

TEST(AmountRules, ThePurchaseBillTaxesItsWholeRupeeNet)
{
    // The net is rounded before it is taxed: 2.5% of 1000 is 25, where 2.5% of 1000.5 would be
    // 25.0125. Without a percent the tax already in the box is used, and both trailing charges are
    // added: 900 + 7.5 + 0.5 + 2 = 910. The payable sum is rounded once more, so 999 + 12.4875
    // ends at 1011.
    const struct
    {
        const char *name;
        PurchaseBill bill;
        const char *tax, *net;
    } cases[] = {
        // 1000.5 less nothing is 1000 to even; its tax is not rounded.
        {"taxed", {1000.5, 0, 2.5, 0, 0, 0}, "25", "1025"},
        {"tax of paise", {999.5, 0.5, 1.25, 0, 0, 0}, "12.4875", "1011"},
        {"no tax row keeps the box", {1000, 100, std::nullopt, 7.5, 0.5, 2}, "7.5", "910"},
        {"charges to even", {1000, 0, std::nullopt, 0, 12.5, 0}, "0", "1012"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PurchaseBillTotals t = purchaseBillTotals(c.bill);
        EXPECT_EQ(Numbers::numberText(t.tax).toStdString(), c.tax);
        EXPECT_EQ(Numbers::numberText(t.netPayable).toStdString(), c.net);
    }
}

TEST(AmountRules, ASaleOrderTotalsEachColumnToAWholeNumber)
{
    // 1.5 and 1 ordered: 2.5 to even is 2.
    const std::vector<OrderFigures> lines{{1.5, 0.5, 10.25}, {1, 1, 2.25}};
    // Columns are added before rounding. Rounding each quantity first would turn 1.5 and 1 into 2
    // + 1 = 3. The discounts make 1.5, which goes to 2, and the amounts 12.5, which goes to 12.
    const OrderFigures t = saleOrderTotals(lines);
    EXPECT_EQ(Numbers::numberText(t.quantity), "2");
    EXPECT_EQ(Numbers::numberText(t.discount), "2");
    EXPECT_EQ(Numbers::numberText(t.amount), "12");
    const OrderFigures none = saleOrderTotals({});
    EXPECT_EQ(none.quantity + none.discount + none.amount, 0);
}

TEST(AmountRules, TheCustomerLedgerRowToThePaisaAndItsTotalAwayFromZero)
{
    // The row stays in paise where the sale bill goes to whole rupees: 1000 - 100 + 45 + 12.5 is
    // kept as 957.5, and a payment of 900 leaves 57.5. A payment above the net gives a negative
    // balance, as 100.12 - 100.5 = -0.38.
    const struct
    {
        LedgerBill bill;
        const char *figures[5]; // bill amount, discount, tax, net, balance
    } cases[] = {
        {{1000.005, 10, 5, 12.5, 900}, {"1000", "100", "45", "957.5", "57.5"}},
        {{0.25, 10, 0, 0, 0}, {"0.25", "0.02", "0", "0.23", "0.23"}},
        {{100, 0, 0.125, 0, 100.5}, {"100", "0", "0.12", "100.12", "-0.38"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bill.linesAmount);
        const LedgerRow row = customerLedgerRow(c.bill);
        std::vector<std::string> texts;
        for (const double figure : {row.billAmount, row.discount, row.tax, row.net, row.balance})
            texts.push_back(Numbers::numberText(figure).toStdString());
        EXPECT_EQ(texts, std::vector<std::string>(std::begin(c.figures), std::end(c.figures)));
    }
    // The last argument is taken off: 402.5 + 500 - 200 is 702.5. Half to even would give 702 here
    // and -402 below, so these two lines tell the roundings apart.
    EXPECT_EQ(Numbers::numberText(customerLedgerGrandTotal(402.5, 500, 200)), "703");
    EXPECT_EQ(Numbers::numberText(customerLedgerGrandTotal(-402.5, 0, 0)), "-403");
    EXPECT_EQ(Numbers::numberText(customerLedgerGrandTotal(0.49, 0, 0)), "0");
}

TEST(AmountRules, ABillInItsPartysAccountIsWhatItPostedLessItsPayment)
{
    // The net is rounded to the paisa before the payment comes off, and an overpaid bill keeps its
    // negative balance: 50 - 80 = -30.
    const struct
    {
        double netPayable, payment;
        const char *net, *balance;
    } cases[] = {
        {800, 0, "800", "800"},
        {265, 100.25, "265", "164.75"},
        {10.125, 0, "10.12", "10.12"}, // a net payable stored with paisa
        {50, 80, "50", "-30"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.netPayable);
        const PartyBill bill = partyBill(c.netPayable, c.payment);
        EXPECT_EQ(Numbers::numberText(bill.net), c.net);
        EXPECT_EQ(Numbers::numberText(bill.balance), c.balance);
    }
}

} // namespace
