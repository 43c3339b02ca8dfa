/*
 * Prices a bill line and converts its quantity to stock, both resting on whether the unit text
 * names a pack. isPackUnit decides that and packFactor gives the size; calculate settles the unit
 * first, builds the pack from it with packOf, and leaves the arithmetic to AmountRules::saleLine.
 * The functions keep no state, so pricing and stock agree only as long as they share these two
 * tests.
 */
#include "sales/LinePricing.h"

#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/SafeText.h"

#include <cmath>

namespace LinePricing {

bool isPackUnit(const QString &unitText)
{
    const QString unit = trimBlanks(unitText);
    if (unit.isEmpty())
        return false;
    // The end of the text decides: "TAB 10" passes by its last 0 and "15" by its last two
    // characters.
    return unit.endsWith(QLatin1Char('0')) || Numbers::leadingNumber(unit.right(2)) > 0;
}

double packFactor(const QString &unit)
{
    if (!isPackUnit(unit))
        return 1;
    const double factor = Numbers::leadingNumber(trimBlanks(unit));
    return factor > 0 ? factor : 1;
}

QString pricedUnit(const QString &unit)
{
    if (isPackUnit(unit) && Numbers::leadingNumber(trimBlanks(unit)) <= 0)
        return QStringLiteral("1");
    return unit;
}

// 5 loose units of "10" take 0.5 of stock; for a unit that is no pack the divisor is 1.
double stockQuantity(double quantity, const QString &unit)
{
    return Numbers::roundHalfEven(quantity, 2) / packFactor(unit);
}

Counted typedAs(const QString &typedQuantity, const QString &unit)
{
    // Text is compared, not value: against the unit "10", a typed "10.0" counts loose units.
    return isPackUnit(unit) && trimBlanks(typedQuantity) == trimBlanks(unit) ? Counted::WholePack
                                                                             : Counted::Units;
}

Counted countedAs(double quantity, const QString &unit)
{
    return typedAs(Numbers::numberText(quantity), unit);
}

double packQuantity(const QString &unit)
{
    return isPackUnit(unit) ? packFactor(unit) : 1;
}

std::optional<AmountRules::Pack> packOf(const QString &unit, Counted counted)
{
    if (!isPackUnit(unit))
        return std::nullopt;
    return AmountRules::Pack{packFactor(unit), counted == Counted::WholePack};
}

namespace {

using NumberRanges::counted;

} // namespace

Amounts calculate(const Line &line)
{
    Amounts result;
    result.unit = line.rule.packs ? pricedUnit(line.unit) : line.unit;
    result.total = line.total;
    result.taxAmount = line.taxAmount;

    const double rate = counted(line.rate);
    // An empty quantity stops here but 0 does not, so a quantity of 0 is still priced and replaces
    // the old total.
    if (!line.quantity || !(rate > 0))
        return result;

    const AmountRules::Figures figures = AmountRules::saleLine(
        {counted(line.quantity), rate, counted(line.discountPercent), line.taxRate,
         packOf(result.unit, line.counted)},
        line.rule);
    result.discountAmount = figures.discount;
    result.total = figures.total;
    result.taxAmount = figures.tax;
    return result;
}

} // namespace LinePricing
