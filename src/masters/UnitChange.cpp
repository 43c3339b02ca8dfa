#include "masters/UnitChange.h"

#include "core/Numbers.h"

std::optional<QString> UnitChange(const UnitRateData &data, RateText format, bool active)
{
    if (!active)
        return std::nullopt;
    if (!data.itemFound)
        return QString();
    if (!data.factor || *data.factor <= 0)
        return Numbers::numberText(data.rate);
    const double quotient = data.rate / *data.factor;
    if (format == RateText::Plain)
        return Numbers::numberText(quotient);
    return QString::number(Numbers::roundHalfEven(quotient, 2), 'f', 2);
}
