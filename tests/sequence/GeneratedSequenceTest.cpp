#include "ShopFigures.h"

#include "support/BooksCheck.h"

#include <cmath>
#include <map>

namespace {

// A few hundred steps of every kind of document and stock change, drawn from
// a fixed seed, each through the services the windows call; the books check
// and each item's stock register hold after every one of them, and every
// step was taken.
TEST(GeneratedSequenceTest, TheBooksHoldAfterEveryStep)
{
    Steps steps;
    addTradeSteps(steps);
    addStockSteps(steps);

    Sequence shop(61);
    std::map<QString, int> taken;
    constexpr int kSteps = 300;
    for (int i = 0; i < kSteps; ++i) {
        const Step *step = &drawStep(shop, steps);
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(i).arg(step->name).toStdString());
        if (step->run(shop))
            ++taken[step->name];
        if (i % 7 == 6)
            shop.day = shop.day.addDays(1);
        const QStringList faults = booksFaults(shop.db()) + registerFaults(shop);
        ASSERT_TRUE(faults.isEmpty()) << "The books are off:\n"
                                      << faults.join(QLatin1Char('\n')).toStdString();
        if (::testing::Test::HasFatalFailure())
            return;
    }
    for (const Step &step : steps)
        EXPECT_GT(taken[step.name], 0) << step.name.toStdString() << " was never taken";
}

} // namespace
