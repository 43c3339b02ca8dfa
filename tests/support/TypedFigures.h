#pragma once

#include "core/NumberRanges.h"
#include "core/Numbers.h"

#include <QString>

#include <cmath>
#include <optional>
#include <string>

// Figures as a window's boxes hold them, for tables of cases written as the
// user types and sees them.

// A box's text as the window reads it: none when empty, NaN when no number.
inline std::optional<double> typed(const char *text)
{
    const QString box = QString::fromUtf8(text);
    if (box.trimmed().isEmpty())
        return std::nullopt;
    return NumberRanges::typedNumber(box);
}

// A figure as its box shows it: empty for none, "no number" for NaN.
inline std::string shown(std::optional<double> figure)
{
    if (!figure)
        return {};
    if (std::isnan(*figure))
        return "no number";
    return Numbers::numberText(*figure).toStdString();
}

inline std::optional<double> typed(const QString &text)
{
    return typed(text.toUtf8().constData());
}
