#include "sales/LinePricing.h"

#include "core/Numbers.h"
#include "core/SafeText.h"

#include <cmath>

namespace LinePricing {

bool isPackUnit(const QString &unit)
{
    return AmountRules::isPackUnit(unit);
}

double packFactor(const QString &unit)
{
    return AmountRules::packFactor(unit);
}

QString pricedUnit(const QString &unit)
{
    if (isPackUnit(unit) && Numbers::leadingNumber(trimBlanks(unit)) <= 0)
        return QStringLiteral("1");
    return unit;
}

double stockQuantity(double quantity, const QString &unit)
{
    return Numbers::roundHalfEven(quantity, 2) / packFactor(unit);
}

Counted typedAs(const QString &typedQuantity, const QString &unit)
{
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

// A typed figure as a price counts it: no figure, or no number, is 0.
double figureOf(std::optional<double> figure)
{
    return figure && !std::isnan(*figure) ? *figure : 0;
}

} // namespace

Amounts calculate(const Line &line)
{
    Amounts result;
    result.unit = line.rule.packs ? pricedUnit(line.unit) : line.unit;
    result.total = line.total;
    result.taxAmount = line.taxAmount;

    const double rate = figureOf(line.rate);
    if (!line.quantity || !(rate > 0))
        return result;

    const AmountRules::Figures figures = AmountRules::saleLine(
        {figureOf(line.quantity), rate, figureOf(line.discountPercent), line.taxRate,
         packOf(result.unit, line.counted)},
        line.rule);
    result.discountAmount = figures.discount;
    result.total = figures.total;
    result.taxAmount = figures.tax;
    return result;
}

} // namespace LinePricing
