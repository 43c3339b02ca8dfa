#pragma once

#include "core/Loaded.h"

#include <QString>

#include <functional>

// The numbering of bills and orders: a prefix followed by a number, the number
// growing past every one already in use. Sale, wholesale, purchase and order
// numbers all step through here.
namespace NumberSeries {

// Whether a number (prefix and digits, trimmed) is held by a stored document
// of the series; a failed read is a failure, never "free".
using InUse = std::function<Loaded<bool>(const QString &trimmedNumber)>;

// The first number from `first` on whose text is free: prefix followed by
// the number, e.g. "R/142". The test sees the text trimmed, as documents
// store their numbers, so a prefix with blanks never gives a number another
// document holds; the text returned keeps the prefix as it is.
Loaded<QString> firstFree(const QString &prefix, qint64 first, const InUse &inUse);

} // namespace NumberSeries
