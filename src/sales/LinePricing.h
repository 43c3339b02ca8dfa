#pragma once

#include "core/AmountRules.h"

#include <QString>

#include <optional>

// The price of a bill line from its unit, quantity, rate and discount, on the
// texts of the line editor's boxes. A pack unit ("10": a strip of ten) is
// priced per pack at the rate and per loose unit otherwise; its stock is kept
// in packs, so a quantity of loose units takes quantity / pack of stock.
// The sale bill, the sale return, the bill deletion, the wholesale bill and
// the stock figures all price and count through here.
namespace LinePricing {

// A unit is a pack unit when it ends in "0" or its last two characters start
// with a number above 0: "10", "15", "1X10" are packs; "TAB", "ML", "10X1"
// are not. Blanks around the unit do not count.
bool isPackUnit(const QString &unit);
// The leading number of a pack unit ("10" -> 10, "1X10" -> 1); 1 for any
// other unit and for a pack unit that starts with no number above 0.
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
// The quantity a batch pick proposes: one whole pack ("10" -> "10"), or "1".
QString packQuantity(const QString &unit);
// The pack a line of the unit is priced by: its factor, and whether the
// quantity was typed as the unit itself (one whole pack); none for a unit
// that is no pack unit.
std::optional<AmountRules::Pack> packOf(const QString &unit, const QString &quantity);

// How a kind of bill prices its lines (AmountRules::saleLine) and what a
// batch pick proposes. The retail bill prices a pack unit per pack, proposes
// the MRP as the rate and shows the tax beside the line; the wholesale bill
// takes every unit as typed and adds the tax to the line.
struct Rule : AmountRules::SaleRule
{
    bool rateIsMrp = true;    // a batch pick proposes the MRP as the rate
};

// The editor's boxes that `calculate` reads, as typed.
struct Line
{
    QString unit;
    QString quantity;
    QString rate;            // the price of one unit; of a whole pack for a pack unit
    QString discountPercent;
    double taxRate = 0;      // percent of the line's tax type
    QString total;           // what the total box shows now
    QString taxAmount;       // what the tax box shows now
    Rule rule;
};

// What `calculate` writes back.
struct Amounts
{
    QString unit;            // pricedUnit of the unit
    QString discountAmount;
    QString total;           // after discount; with the tax when the rule adds it
    QString taxAmount;       // of the discounted amount
};

// The boxes read as numbers and priced by AmountRules::saleLine under the
// line's rule: a quantity text equal to the unit text is one whole pack. An
// empty quantity or a rate of 0 or less leaves the total and the tax as they
// stand, discount 0.
Amounts calculate(const Line &line);

} // namespace LinePricing
