/*
 * Counts upwards from a given number until the caller's test finds the text free or fails.
 */
#include "core/NumberSeries.h"

namespace NumberSeries {

Loaded<QString> firstFree(const QString &prefix, qint64 first, const InUse &inUse)
{
    // With 142 and 143 taken, "R/" from 142 gives "R/144".
    for (qint64 number = first;; ++number) {
        const QString text = prefix + QString::number(number);
        const Loaded<bool> taken = inUse(text.trimmed());
        if (!taken.ok())
            return taken.failure<QString>();
        if (!*taken)
            return text;
    }
}

} // namespace NumberSeries
