#include "sales/LinePricing.h"

#include "core/Numbers.h"
#include "core/SafeText.h"

namespace LinePricing {

bool isPackUnit(const QString &unitText)
{
    const QString unit = trimBlanks(unitText);
    if (unit.isEmpty())
        return false;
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

double stockQuantity(double quantity, const QString &unit)
{
    return Numbers::roundHalfEven(quantity, 2) / packFactor(unit);
}

QString packQuantity(const QString &unit)
{
    return isPackUnit(unit) ? Numbers::numberText(packFactor(unit)) : QStringLiteral("1");
}

std::optional<AmountRules::Pack> packOf(const QString &unit, const QString &quantity)
{
    if (!isPackUnit(unit))
        return std::nullopt;
    return AmountRules::Pack{packFactor(unit), trimBlanks(quantity) == trimBlanks(unit)};
}

Amounts calculate(const Line &line)
{
    Amounts result;
    result.unit = line.rule.packs ? pricedUnit(line.unit) : line.unit;
    result.discountAmount = QStringLiteral("0");
    result.total = line.total;
    result.taxAmount = line.taxAmount;

    const double rate = Numbers::leadingNumber(line.rate);
    if (trimBlanks(line.quantity).isEmpty() || rate <= 0)
        return result;

    const AmountRules::Figures figures = AmountRules::saleLine(
        {Numbers::leadingNumber(line.quantity), rate, Numbers::leadingNumber(line.discountPercent),
         line.taxRate, packOf(result.unit, line.quantity)},
        line.rule);
    result.discountAmount = Numbers::numberText(figures.discount);
    result.total = Numbers::numberText(figures.total);
    result.taxAmount = Numbers::numberText(figures.tax);
    return result;
}

} // namespace LinePricing
