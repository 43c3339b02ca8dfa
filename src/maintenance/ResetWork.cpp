#include "maintenance/ResetWork.h"

#include "maintenance/SelectiveReset.h"
#include "maintenance/SteppedWork.h"

#include <memory>

LongWork::Work resetWork(Database &db, const ResetOptions &options)
{
    return steppedWork(db,
                       std::make_shared<SteppedChange>(db, SelectiveReset::changeSteps(options),
                                                       SelectiveReset::failure(),
                                                       SelectiveReset::success()),
                       QStringLiteral("reset"), QStringLiteral("Reset Database"));
}
