#pragma once

#include "core/ActionResult.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <variant>

// The one range of each kind of number a window takes, and the check every
// store runs on a typed box before it writes anything: a text that is not a
// number, an empty box the field needs, or a figure out of its kind's range
// is refused with the window's message and the focus on the box, never
// stored as 0 or as something else. The ranges keep every figure inside what
// its column and the screens can hold, so a batch and its item's stock can
// never part over a figure too large to add up.
namespace NumberRanges {

// The largest amount: 99,99,99,999.99.
inline constexpr double kMostAmount = 999999999.99;
// The largest quantity.
inline constexpr double kMostQuantity = 9999999;

enum class Kind {
    // A price, a rate, a payment or a charge: 0 to kMostAmount. More places
    // than two are taken and rounded as the store rounds them.
    Amount,
    // An opening balance: an amount on either side.
    SignedAmount,
    // A quantity that may be nothing (a free quantity, an opening stock): 0
    // to kMostQuantity with at most three decimals.
    Quantity,
    // A line's quantity: a Quantity above 0.
    LineQuantity,
    // A stock correction: a Quantity on either side.
    SignedQuantity,
    // A percentage (a discount, a tax rate): 0 to 100.
    Percentage,
    // How many sub-units make a pack or a unit: whole, 1 to kMostQuantity.
    Factor,
};

// Whether an empty box is refused or stands for nothing (0).
enum class Presence { Required, Optional };

// A typed box as a store checks it: its text as typed, or the figure a
// struct holds it as (none for an empty box, NaN for a text that is no
// number, as typedNumber reads it).
struct Box
{
    using Typed = std::variant<QString, std::optional<double>>;
    Typed typed;
    Kind kind;
    QString message; // the window's refusal for the field
    QString focus;   // the box's object name
    Presence presence = Presence::Required;
};

// The refusal of a field that has no message of its own:
// validMessage("Sale Price") == "Please enter a valid Sale Price.",
// validMessage("Dr. Exp.") == "Please enter a valid Dr. Exp.".
QString validMessage(const QString &caption);

// Whether a number lies in its kind's range, its places included.
bool holds(Kind kind, double value);

// The box's refusal; nullopt when it holds (an optional empty box holds, as
// 0). A number is read from the whole text ("12 tabs" and "1,500" are no
// numbers).
std::optional<ActionResult> refusal(const Box &box);
// The first refusal of the boxes, in the order given.
std::optional<ActionResult> firstRefusal(std::initializer_list<Box> boxes);
// A typed box read for a store that takes numbers: an empty box is 0, a
// number is itself, any other text is NaN, which no kind's range holds, so
// the store refuses it as it refuses the text.
double typedNumber(const QString &text);

// A typed figure as a rule counts it while working a line or a total out:
// none (an empty box) and no number are 0. The refusal of such a box is the
// store's, before anything is written.
double counted(std::optional<double> figure);

// The refusal of a figure a store holds as a number (one it works out, or
// one handed over already read).
std::optional<ActionResult> refusal(double value, Kind kind, const QString &message,
                                    const QString &focus);

} // namespace NumberRanges
