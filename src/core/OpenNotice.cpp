#include "core/OpenNotice.h"

namespace OpenNotice {

namespace {

struct Setting
{
    Tell tick;
    Tell ended;
    std::chrono::milliseconds after{400};
};

Setting &setting()
{
    static Setting s;
    return s;
}

constexpr std::chrono::milliseconds kBetweenTicks(100);

} // namespace

void set(Tell tick, Tell ended, std::chrono::milliseconds after)
{
    setting() = {std::move(tick), std::move(ended), after};
}

Watch::Watch() : m_started(std::chrono::steady_clock::now()) {}

Watch::~Watch()
{
    if (m_told && setting().ended)
        setting().ended();
}

void Watch::step()
{
    const Setting &s = setting();
    if (!s.tick)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!m_told ? now - m_started < s.after : now - m_lastTold < kBetweenTicks)
        return;
    m_told = true;
    m_lastTold = now;
    s.tick();
}

} // namespace OpenNotice
