/*
 * Ties a line's quantity, free quantity and rate to the message and box name given for each, as a
 * ready refusal or a NumberRanges::Box around the typed number.
 */
#include "core/LineBoxChecks.h"

namespace {

// Shared by the refusals and the boxes below, so a field's wording and box name stay the same in
// both.
const QString kNoQuantity = QStringLiteral("Please enter quantity data");
const QString kNoRate = QStringLiteral("Please Enter Valid Rate");
const QString kQuantityBox = QStringLiteral("TxtQuantity");
const QString kRateBox = QStringLiteral("TxtRate");

} // namespace

namespace LineBoxChecks {

using NumberRanges::Kind;

ActionResult noQuantity()
{
    return ActionResult::refused(kNoQuantity, kQuantityBox);
}

ActionResult noRate()
{
    return ActionResult::refused(kNoRate, kRateBox);
}

NumberRanges::Box quantity(std::optional<double> typed)
{
    return {typed, Kind::LineQuantity, kNoQuantity, kQuantityBox};
}

NumberRanges::Box freeQty(std::optional<double> typed)
{
    // Marked optional, unlike quantity and rate, which leave the presence at its default.
    return {typed, Kind::Quantity, NumberRanges::validMessage(QStringLiteral("Free Qty")),
            QStringLiteral("txtFreeQty"), NumberRanges::Presence::Optional};
}

NumberRanges::Box rate(std::optional<double> typed)
{
    return {typed, Kind::Amount, kNoRate, kRateBox};
}

} // namespace LineBoxChecks
