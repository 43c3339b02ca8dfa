#pragma once

#include "core/AmountRules.h"

#include <QString>

#include <optional>

// The price of a bill line from its unit, quantity, rate and discount, as
// numbers. A pack unit ("10": a strip of ten) is
// priced per pack at the rate and per loose unit otherwise; its stock is kept
// in packs, so a quantity of loose units takes quantity / pack of stock.
// The sale bill, the sale return, the bill deletion, the wholesale bill and
// the stock figures all price and count through here.
namespace LinePricing {

// The pack-unit rule of AmountRules (isPackUnit, packFactor), by the names
// the pricing's callers use.
bool isPackUnit(const QString &unit);
double packFactor(const QString &unit);
// The unit a line is priced and stored under: a pack unit that starts with
// no number above 0 ("TAB 10", "ML100") counts as a pack of one, "1".
QString pricedUnit(const QString &unit);
// The stock a quantity of the unit takes: the quantity, rounded to two
// decimals half to even, over the pack factor, not rounded again. A loose
// unit is an exact share of its pack (1 of "3" -> 1/3, 1 of "8" -> 0.125),
// so a pack's units sold one by one take exactly the pack, and the stock a
// line gives back is exactly what it took.
double stockQuantity(double quantity, const QString &unit);
// How a quantity counts a pack unit: as loose units, or as one whole pack,
// the quantity given as the unit itself ("10" of a strip of "10"), which
// sells at the rate of the pack. A line carries it beside its quantity.
enum class Counted { Units, WholePack };
// A quantity typed into a box: a whole pack where the text is the unit's own
// text (blanks aside), whatever figure it reads as.
Counted typedAs(const QString &typedQuantity, const QString &unit);
// A quantity the program gives a line (a pick's proposal, a stored or
// ordered line): a whole pack where it shows as the unit's own text.
Counted countedAs(double quantity, const QString &unit);
// The quantity a batch pick proposes: one whole pack (the pack's own figure,
// 10 of "10"), or 1.
double packQuantity(const QString &unit);
// The pack a line of the unit is priced by: its factor, and whether the
// quantity counts one whole pack; none for a unit that is no pack unit.
std::optional<AmountRules::Pack> packOf(const QString &unit, Counted counted);

// How a kind of bill prices its lines (AmountRules::saleLine) and what a
// batch pick proposes. The retail bill prices a pack unit per pack, proposes
// the MRP as the rate and shows the tax beside the line; the wholesale bill
// takes every unit as typed and adds the tax to the line.
struct Rule : AmountRules::SaleRule
{
    bool rateIsMrp = true;    // a batch pick proposes the MRP as the rate
};

// A bill line's figures as the editor holds them: none for an empty box, NaN
// for a typed text that is no number.
struct Line
{
    QString unit;
    std::optional<double> quantity;
    Counted counted = Counted::Units;
    std::optional<double> rate;              // of one unit; of a whole pack for a pack unit
    std::optional<double> discountPercent;
    double taxRate = 0;                      // percent of the line's tax type
    std::optional<double> total;             // what the line holds now
    std::optional<double> taxAmount;         // likewise
    Rule rule;
};

// What `calculate` gives back.
struct Amounts
{
    QString unit;                            // pricedUnit of the unit
    double discountAmount = 0;
    std::optional<double> total;             // after discount; with the tax when the rule adds it
    std::optional<double> taxAmount;         // of the discounted amount
};

// The line priced by AmountRules::saleLine under its rule. An empty quantity
// or a rate that is not above 0 leaves the total and the tax as they stand,
// discount 0; a quantity or a discount that is no number counts as 0.
Amounts calculate(const Line &line);

} // namespace LinePricing
