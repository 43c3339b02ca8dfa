#pragma once

#include <QString>

#include <optional>

// The rate of a sale, order or finished-goods line in the unit the user
// picks. An item's rate is a rate per unit of the item's own unit; when the
// unit master holds the exact pair (item's unit, chosen unit) the rate is
// divided by that pair's factor (sub-units in one unit). Nothing is ever
// multiplied: without the pair the rate stays as stored.

// What the rule works from; UnitRateLookup reads it in one query.
struct UnitRateData
{
    bool itemFound = false; // the category and item code name an item
    double rate = 0;        // the item's rate per unit
    // The factor of the pair (item's unit, chosen unit) when the unit master
    // holds that pair.
    std::optional<double> factor;
};

// How the divided rate is written into the rate field.
enum class RateText {
    TwoDecimals, // "33.33": the bill, wholesale bill and sale order windows
    Plain,       // the quotient unrounded: the finished goods window
};

// The text for the line's rate field, or nullopt to leave the field as it is.
// - `format`: see RateText.
// - `active`: false leaves the field alone; the two bill windows pass their
//   type-ahead flag (SearchTyping), the others true.
// The rate is divided only by a factor above 0 (a factor of 0 or less in old
// or merged data means no conversion); without the pair the field gets the
// stored rate as plain number text ("12.5"); an unknown item empties it.
std::optional<QString> UnitChange(const UnitRateData &data, RateText format, bool active = true);
// The same rate as a figure for a line that holds its rate as a number: none
// for an unknown item (an empty rate box), the quotient rounded as `format`
// says.
std::optional<double> unitRate(const UnitRateData &data, RateText format);
