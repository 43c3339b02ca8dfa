/*
 * Turns an item's stored rate into the rate of the chosen unit, as a figure or as the text of a
 * rate field.
 */
#include "masters/UnitChange.h"

#include "core/Numbers.h"

std::optional<double> unitRate(const UnitRateData &data, RateText format)
{
    if (!data.itemFound)
        return std::nullopt;
    if (!data.factor || *data.factor <= 0)
        return data.rate;
    // A rate of 100 and a factor of 3 give 33.33 rounded, all digits when plain.
    const double quotient = data.rate / *data.factor;
    return format == RateText::Plain ? quotient : Numbers::roundHalfEven(quotient, 2);
}

std::optional<QString> UnitChange(const UnitRateData &data, RateText format, bool active)
{
    if (!active)
        return std::nullopt;
    const std::optional<double> rate = unitRate(data, format);
    if (!rate)
        return QString();
    if (format == RateText::TwoDecimals && data.factor && *data.factor > 0)
        return QString::number(*rate, 'f', 2);
    return Numbers::numberText(*rate);
}
