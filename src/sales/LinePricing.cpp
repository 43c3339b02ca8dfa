#include "sales/LinePricing.h"

#include "core/Numbers.h"
#include "core/SafeText.h"

namespace LinePricing {

namespace {

double round2(double value)
{
    return Numbers::roundHalfEven(value, 2);
}

} // namespace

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
    return round2(quantity) / packFactor(unit);
}

QString packQuantity(const QString &unit)
{
    return isPackUnit(unit) ? Numbers::numberText(packFactor(unit)) : QStringLiteral("1");
}

Amounts calculate(const Line &line)
{
    Amounts result;
    result.unit = line.rule.packs ? pricedUnit(line.unit) : line.unit;
    result.discountAmount = QStringLiteral("0");
    result.total = line.total;
    result.taxAmount = line.taxAmount;

    const double rate = Numbers::leadingNumber(line.rate);
    const double quantity = Numbers::leadingNumber(line.quantity);
    double amount = 0;
    if (line.rule.packs && isPackUnit(result.unit)) {
        if (trimBlanks(line.quantity) == trimBlanks(result.unit))
            amount = round2(rate);
        else
            amount = round2(quantity * round2(rate / packFactor(result.unit)));
    } else {
        amount = round2(quantity * rate);
    }
    if (trimBlanks(line.quantity).isEmpty() || rate <= 0)
        return result;

    const double discount = round2(Numbers::leadingNumber(line.discountPercent) * amount / 100);
    const double total = round2(amount - discount);
    const double tax = round2(line.taxRate * total / 100);
    result.discountAmount = Numbers::numberText(discount);
    result.total = Numbers::numberText(line.rule.taxInTotal ? round2(total + tax) : total);
    result.taxAmount = Numbers::numberText(tax);
    return result;
}

} // namespace LinePricing
