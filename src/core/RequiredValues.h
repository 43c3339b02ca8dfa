#pragma once

#include "core/ActionResult.h"

#include <QString>

#include <initializer_list>
#include <optional>

// A value a change cannot go without: the refusal when it is empty, and the
// box that then takes the focus.
struct Required
{
    QString value;
    QString message;
    QString focus;
};

// The refusal of the first required value left empty, in the order given, as
// the user fills the boxes in; none when every one is there. A store's table
// of what it needs, as NumberRanges::firstRefusal is of its figures.
inline std::optional<ActionResult> firstMissing(std::initializer_list<Required> required)
{
    for (const Required &one : required) {
        if (one.value.isEmpty())
            return ActionResult::refused(one.message, one.focus);
    }
    return std::nullopt;
}
