/*
 * Decides whether a typed box or a worked-out figure may be stored. Boxes are first sorted into
 * empty, not a number and figure; figures then go through the one range check, holds, and a
 * refusal carries the box's message and focus.
 */
#include "core/NumberRanges.h"

#include "core/Numbers.h"

#include <cmath>
#include <limits>

namespace NumberRanges {

QString validMessage(const QString &caption)
{
    // A caption that ends in an abbreviation ("Opening Bal.") ends the
    // sentence itself.
    const QString text = QStringLiteral("Please enter a valid %1").arg(caption);
    return text.endsWith(u'.') ? text : text + u'.';
}

bool holds(Kind kind, double value)
{
    // NaN stands for text that is no number, so it has to fail for every kind.
    if (!std::isfinite(value))
        return false;
    switch (kind) {
    case Kind::Amount:
    case Kind::SignedAmount: {
        // The limit is tested on the rounded figure: 999999999.994 passes as 999999999.99, while
        // 999999999.996 would become 1000000000.00 and is refused. The sign is tested on the
        // figure as given.
        const double rounded = std::fabs(Numbers::roundHalfEven(value, 2));
        return (kind == Kind::SignedAmount || value >= 0) && rounded <= kMostAmount;
    }
    case Kind::Quantity:
    case Kind::LineQuantity:
    case Kind::SignedQuantity:
        // A fourth decimal would be lost where the line stores its quantity,
        // and the stock it moves with it.
        if (Numbers::typedQuantity(value) != value || std::fabs(value) > kMostQuantity)
            return false;
        if (kind == Kind::LineQuantity)
            return value > 0;
        return kind == Kind::SignedQuantity || value >= 0;
    case Kind::Percentage:
        return value >= 0 && value <= 100;
    case Kind::Factor:
        return value >= 1 && value <= kMostQuantity && std::floor(value) == value;
    }
    return false;
}

std::optional<ActionResult> refusal(const Box &box)
{
    if (const auto *figure = std::get_if<std::optional<double>>(&box.typed)) {
        if (!*figure)
            return box.presence == Presence::Optional
                ? std::nullopt
                : std::optional(ActionResult::refused(box.message, box.focus));
        // A NaN figure needs no test here, since holds refuses it.
        return refusal(**figure, box.kind, box.message, box.focus);
    }
    const QString text = std::get<QString>(box.typed).trimmed();
    if (text.isEmpty()) {
        if (box.presence == Presence::Optional)
            return std::nullopt;
        return ActionResult::refused(box.message, box.focus);
    }
    // This must come before leadingNumber, which would take "12 tabs" as 12.
    if (!Numbers::readsAsNumber(text))
        return ActionResult::refused(box.message, box.focus);
    return refusal(Numbers::leadingNumber(text), box.kind, box.message, box.focus);
}

double typedNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    if (!Numbers::readsAsNumber(trimmed))
        return std::numeric_limits<double>::quiet_NaN();
    return Numbers::leadingNumber(trimmed);
}

double counted(std::optional<double> figure)
{
    // Gives 0 for NaN as well, so one bad box does not turn a whole total into NaN.
    return figure && std::isfinite(*figure) ? *figure : 0;
}

std::optional<ActionResult> firstRefusal(std::initializer_list<Box> boxes)
{
    // Stops at the first refusal, so the order of the boxes decides which message and focus the
    // user gets.
    for (const Box &box : boxes) {
        if (std::optional<ActionResult> refused = refusal(box))
            return refused;
    }
    return std::nullopt;
}

std::optional<ActionResult> refusal(double value, Kind kind, const QString &message,
                                    const QString &focus)
{
    if (holds(kind, value))
        return std::nullopt;
    return ActionResult::refused(message, focus);
}

} // namespace NumberRanges
