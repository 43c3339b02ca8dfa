#pragma once

#include <QMap>
#include <QString>

#include <optional>
#include <variant>

// The fields a line carries by the name of the column that stores them,
// beside the ones its struct names: a field its kind's policy adds, which
// the store keeps and gives back but never works with. Each is a text as
// typed or a figure (none for an empty box, NaN for a text that is no
// number); a field not held is an empty one.
using FieldValue = std::variant<QString, std::optional<double>>;
using NamedFields = QMap<QString, FieldValue>;
