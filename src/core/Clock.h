#pragma once

#include <QDateTime>

#include <optional>

// The time the program stamps on what it writes as it is made (a retail
// bill's time of day): the machine's, unless a test has set it, so that a
// case can bill at two counters in one second.
namespace Clock {

namespace Detail {
inline std::optional<QDateTime> &fixed()
{
    static std::optional<QDateTime> time;
    return time;
}
} // namespace Detail

inline QDateTime now()
{
    return Detail::fixed().value_or(QDateTime::currentDateTime());
}

// While it stands, now() gives `time`; for tests alone.
class SetForTests
{
public:
    explicit SetForTests(const QDateTime &time) : m_before(Detail::fixed())
    {
        Detail::fixed() = time;
    }
    ~SetForTests() { Detail::fixed() = m_before; }
    SetForTests(const SetForTests &) = delete;
    SetForTests &operator=(const SetForTests &) = delete;

private:
    std::optional<QDateTime> m_before;
};

} // namespace Clock
