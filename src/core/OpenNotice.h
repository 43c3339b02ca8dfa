#pragma once

#include <chrono>
#include <functional>

// An open that brings an older file up to date (fills a table the file now
// keeps itself, builds an index it lacks) reads every bill of the years once,
// which takes a minute on a large shop. The program is told now and then
// while such work goes on, so that it can say what it is doing instead of
// showing a window that does not answer. Nothing is told while an open
// finishes within `after`, as every open of an up-to-date file does.
namespace OpenNotice {

using Tell = std::function<void()>;

// What is told as the work goes on (`tick`) and once it has ended, if
// anything was told (`ended`); and after how long. An empty tick tells
// nothing.
void set(Tell tick, Tell ended, std::chrono::milliseconds after = std::chrono::milliseconds(400));

// Called by the open while it brings the file up to date: tells the tick
// once the work has taken longer than `after`, then at most every tenth of
// a second.
class Watch
{
public:
    Watch();
    ~Watch();
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;
    void step();

private:
    std::chrono::steady_clock::time_point m_started;
    std::chrono::steady_clock::time_point m_lastTold;
    bool m_told = false;
};

} // namespace OpenNotice
