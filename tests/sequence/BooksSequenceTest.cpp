#include "ShopFigures.h"

#include "support/BooksCheck.h"
#include "support/PartyReports.h"

#include <map>

namespace {

// A generated run of every kind of document and stock change with both
// resets, production, changes of the bill of materials and reversals among
// them, vouchers naming a party only in their pair (journals, notes), and
// parties renamed (RenameSteps.cpp, every report of the party read the same
// under the new name): after every step the books hold, every report of every party equals
// what the file sums to for it (each reset also leaves them where they
// stood, BooksSteps.cpp), and each item's stock register adds up, a reset's
// deleted documents carried into its opening. Every step is taken.
// TESSELIN_SEQUENCE_SEEDS ("1000-1019") runs other seeds in place of the
// build's, TESSELIN_SEQUENCE_STEPS more steps.
TEST(BooksSequenceTest, EveryPartysReportsAddUpAfterEveryStep)
{
    Steps steps;
    addTradeSteps(steps);
    addStockSteps(steps);
    addBooksSteps(steps);
    addMergeSteps(steps);
    addRenameSteps(steps);

    for (const quint32 seed : seedsFrom("TESSELIN_SEQUENCE_SEEDS", {71, 72})) {
        SCOPED_TRACE(QStringLiteral("seed %1").arg(seed).toStdString());
        Sequence shop(seed);
        std::map<QString, int> taken;
        const int count = stepsFrom("TESSELIN_SEQUENCE_STEPS", 250);
        for (int i = 0; i < count; ++i) {
            const Step &step = drawStep(shop, steps);
            SCOPED_TRACE(QStringLiteral("step %1: %2").arg(i).arg(step.name).toStdString());
            if (step.run(shop))
                ++taken[step.name];
            if (i % 7 == 6)
                shop.day = shop.day.addDays(1);
            const QStringList faults = booksFaults(shop.db())
                + partyReportFaults(shop.db(), partiesOf(shop.db()))
                + registerFaults(shop) + (step.frees ? backUpFaults(shop) : QStringList());
            ASSERT_TRUE(faults.isEmpty()) << "The books are off:\n"
                                          << faults.join(QLatin1Char('\n')).toStdString();
            if (::testing::Test::HasFatalFailure() || ::testing::Test::HasFailure())
                return;
        }
        for (const Step &step : steps)
            EXPECT_GT(taken[step.name], 0) << step.name.toStdString() << " was never taken";
    }
}

} // namespace
