#include "CounterDesk.h"

#include <QRegularExpression>

namespace {

// The seeds to run: TESSELIN_COUNTER_SEEDS as "1-20" or "3,7,9" (the
// script's longer runs), else a few for every build.
QList<quint32> seeds()
{
    const QString given = qEnvironmentVariable("TESSELIN_COUNTER_SEEDS");
    if (given.isEmpty())
        return {1, 2, 3};
    QList<quint32> found;
    for (const QString &part : given.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList range = part.split(QLatin1Char('-'));
        const quint32 first = range.value(0).toUInt();
        const quint32 last = range.size() > 1 ? range.value(1).toUInt() : first;
        for (quint32 seed = first; seed <= last; ++seed)
            found << seed;
    }
    return found;
}

int stepsPerSeed()
{
    const int given = qEnvironmentVariableIntValue("TESSELIN_COUNTER_STEPS");
    return given > 0 ? given : 40;
}

// A clerk's keys through the counter windows in the main window's area,
// drawn from each seed: after every step the books balance and every open
// window shows what the file holds.
TEST(CounterSequenceTest, TheBooksAndTheWindowsHoldAfterEveryStep)
{
    for (const quint32 seed : seeds()) {
        SCOPED_TRACE(seed);
        const QStringList faults = runCounterSequence(seed, stepsPerSeed());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
