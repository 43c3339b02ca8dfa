#pragma once

#include "core/ActionResult.h"
#include "core/NumberRanges.h"

#include <optional>

// The checks of the boxes the sale and the purchase line editors share
// (LineEditorBoxes: quantity, free quantity and rate), each with the message
// and the focus both bills give, so the two stores refuse a line alike.
namespace LineBoxChecks {

// A quantity of nothing, or one that is no number: "Please enter quantity
// data".
ActionResult noQuantity();
// A rate of nothing: "Please Enter Valid Rate".
ActionResult noRate();

// The boxes as NumberRanges checks them: the quantity a line's (above 0),
// the free quantity optional, the rate an amount.
NumberRanges::Box quantity(std::optional<double> typed);
NumberRanges::Box freeQty(std::optional<double> typed);
NumberRanges::Box rate(std::optional<double> typed);

} // namespace LineBoxChecks
