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

// A step's timings: the first round (a fresh connection, cold pages) and the
// median of the rest.
struct Timing
{
    double first = 0;
    double median = 0;
};

// Runs `round` `count` times (its argument the round's number, from 0).
inline Timing firstAndMedian(int count, const std::function<double(int round)> &round)
{
    Timing timing;
    std::vector<double> rest;
    for (int r = 0; r < count; ++r) {
        const double ms = round(r);
        if (r == 0)
            timing.first = ms;
        else
            rest.push_back(ms);
    }
    timing.median = median(rest);
    return timing;
}

} // namespace BenchTiming
