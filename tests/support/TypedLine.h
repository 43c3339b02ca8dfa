#pragma once

#include "sales/LinePricing.h"
#include "support/TypedFigures.h"

#include <QString>

// The quantity box of a bill's line editor typed as the sale bill window
// reads it: its figure, and one whole pack where the text is the unit's own.
template<typename Line>
void typeQuantity(Line &line, const QString &text)
{
    line.quantity = typed(text);
    line.counted = LinePricing::typedAs(text, line.unit);
}
