/*
 * Builds the reset's change from the options and hands it to `steppedWork` with its kind and
 * title.
 */
#include "maintenance/ResetWork.h"

#include "maintenance/SelectiveReset.h"
#include "maintenance/SteppedWork.h"

#include <memory>

LongWork::Work resetWork(Database &db, const ResetOptions &options)
{
    return steppedWork(db, SelectiveReset::change(db, options), QStringLiteral("reset"),
                       QStringLiteral("Reset Database"));
}
