#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

// How the bench programs time their steps.
namespace BenchTiming {

// The middle one of several timings.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Milliseconds one call of `work` takes.
inline double timed(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace BenchTiming
