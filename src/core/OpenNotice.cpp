/*
 * Holds one process-wide runner, built empty on first use, which set() replaces whole.
 */
#include "core/OpenNotice.h"

namespace OpenNotice {

namespace {

Runner &setting()
{
    static Runner runner;
    return runner;
}

} // namespace

void set(Runner runner)
{
    setting() = std::move(runner);
}

const Runner &runner()
{
    return setting();
}

} // namespace OpenNotice
