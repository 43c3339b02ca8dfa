#include "CounterDesk.h"

#include <QRegularExpression>

namespace {

// A clerk's keys through the counter windows in the main window's area,
// drawn from each seed: after every step the books balance and every open
// window shows what the file holds.
TEST(CounterSequenceTest, TheBooksAndTheWindowsHoldAfterEveryStep)
{
    // TESSELIN_COUNTER_SEEDS: the script's longer runs.
    for (const quint32 seed : seedsFrom("TESSELIN_COUNTER_SEEDS", {1, 2, 3})) {
        SCOPED_TRACE(seed);
        const QStringList faults = runCounterSequence(seed, stepsFrom("TESSELIN_COUNTER_STEPS", 40));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
