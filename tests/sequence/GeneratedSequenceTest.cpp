#include "ShopFigures.h"

#include "core/Schema.h"
#include "support/BooksCheck.h"

#include <cmath>
#include <map>

namespace {

// A few hundred steps of every kind of document and stock change, drawn from
// a fixed seed, each through the services the windows call; the books check
// and each item's stock register hold after every one of them, and every
// step was taken. TESSELIN_SEQUENCE_SEEDS runs other seeds,
// TESSELIN_SEQUENCE_STEPS more steps.
TEST(GeneratedSequenceTest, TheBooksHoldAfterEveryStep)
{
    Steps steps;
    addTradeSteps(steps);
    addStockSteps(steps);

    for (const quint32 seed : seedsFrom("TESSELIN_SEQUENCE_SEEDS", {61})) {
        SCOPED_TRACE(QStringLiteral("seed %1").arg(seed).toStdString());
        Sequence shop(seed);
        std::map<QString, int> taken;
        const int count = stepsFrom("TESSELIN_SEQUENCE_STEPS", 300);
        for (int i = 0; i < count; ++i) {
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
}

// A file whose tables hold a column more than the program's (a later
// version's, or one a shop added) takes every kind of document and stock
// change as its own does: each row is written by its columns' names.
TEST(GeneratedSequenceTest, AFileWithAColumnMoreInEveryTableTakesEveryStep)
{
    Steps steps;
    addTradeSteps(steps);
    addStockSteps(steps);

    Sequence shop(62);
    for (const Schema::Table &table : Schema::tables()) {
        const QString name = Schema::quoteName(QString::fromLatin1(table.name));
        if (shop.db().tableExists(QString::fromLatin1(table.name)))
            shop.exec("ALTER TABLE " + name + " ADD COLUMN AddedLater TEXT");
    }
    std::map<QString, int> taken;
    for (int i = 0; i < 150; ++i) {
        const Step *step = &drawStep(shop, steps);
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(i).arg(step->name).toStdString());
        if (step->run(shop))
            ++taken[step->name];
        if (::testing::Test::HasFatalFailure())
            return;
    }
    const QStringList faults = booksFaults(shop.db());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    for (const Step &step : steps)
        EXPECT_GT(taken[step.name], 0) << step.name.toStdString() << " was never taken";
}

} // namespace
