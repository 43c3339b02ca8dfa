#include "ShopFigures.h"
#include "StockFigures.h"

#include "maintenance/BillsByCriteria.h"
#include "maintenance/PeriodReset.h"
#include "maintenance/SelectiveReset.h"
#include "support/BooksCheck.h"

#include <functional>

namespace {

// Each item's closing stock as its register reads it.
std::map<QString, QString> closings(Sequence &shop)
{
    std::map<QString, QString> closing;
    for (const auto &[item, line] : registerLines(shop))
        closing[item] = line.section(QLatin1String(" = "), 1);
    return closing;
}

// `count` steps drawn; after each the books hold and every item's stock
// register reaches its batches. False once either is off.
bool registersHold(Sequence &shop, const Steps &steps, int count)
{
    for (int i = 0; i < count; ++i) {
        const Step &step = drawStep(shop, steps);
        SCOPED_TRACE(QStringLiteral("%1, step %2: %3")
                         .arg(shop.day.toString(Qt::ISODate))
                         .arg(i)
                         .arg(step.name)
                         .toStdString());
        step.run(shop);
        if (i % 3 == 2)
            shop.day = shop.day.addDays(1);
        const QStringList faults = booksFaults(shop.db()) + registerFaults(shop);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        if (!faults.isEmpty() || ::testing::Test::HasFailure())
            return false;
    }
    return true;
}

Steps tradingSteps()
{
    Steps steps;
    addTradeSteps(steps);
    addStockSteps(steps);
    addMergeSteps(steps);
    return steps;
}

PeriodResetOptions period(const std::function<void(PeriodResetOptions &)> &ticked)
{
    PeriodResetOptions options;
    options.keepPriceHistory = true;
    ticked(options);
    return options;
}

ResetOptions selective(const std::function<void(ResetOptions &)> &ticked)
{
    ResetOptions options;
    options.keepPriceHistory = true;
    ticked(options);
    return options;
}

using Reset = std::function<ActionResult(Sequence &)>;

Reset periodReset(const PeriodResetOptions &options)
{
    return [options](Sequence &s) { return PeriodReset::run(s.db(), options, {true, true}); };
}

Reset selectiveReset(const ResetOptions &options)
{
    return [options](Sequence &s) { return SelectiveReset::run(s.db(), options); };
}

// The bills of the last days by one criterion, the party's or the numbers
// drawn from what the shop holds.
Reset byCriteria(const QString &option)
{
    return [option](Sequence &s) {
        BillsByCriteria::Criteria criteria;
        criteria.option = option;
        criteria.from = s.day.addDays(-20);
        criteria.to = s.day;
        criteria.customer = criteria.client = s.doctor;
        criteria.firstNumber = QStringLiteral("1");
        criteria.lastNumber = QStringLiteral("15");
        return BillsByCriteria::run(s.db(), criteria);
    };
}

struct ResetCase
{
    const char *name;
    Reset reset;
    bool keepsItems = true;
    bool tradesOn = true; // the parties and items are still there to trade with
};

void PrintTo(const ResetCase &c, std::ostream *out)
{
    *out << c.name;
}

const ResetCase kResets[] = {
    {"PeriodEstimates", periodReset(period([](PeriodResetOptions &o) {
         o.partyOpeningBalance = o.estimates = true;
     }))},
    {"PeriodBills", periodReset(period([](PeriodResetOptions &o) {
         o.partyOpeningBalance = o.allBills = true;
     }))},
    {"PeriodPurchases", periodReset(period([](PeriodResetOptions &o) {
         o.supplierOpeningBalance = o.purchases = true;
     }))},
    {"PeriodEveryOption", periodReset(PeriodResetOptions::everyOption())},
    {"SelectiveSales", selectiveReset(selective([](ResetOptions &o) { o.sales = true; }))},
    {"SelectivePurchases", selectiveReset(selective([](ResetOptions &o) { o.purchases = true; }))},
    {"SelectiveReturns", selectiveReset(selective([](ResetOptions &o) { o.returns = true; }))},
    {"SelectiveEveryKind", selectiveReset(selective([](ResetOptions &o) {
         o.allPostings = o.sales = o.purchases = o.ledgers = o.payments = o.receipts = true;
         o.journals = o.billSeries = o.cashInHand = o.returns = true;
     })),
     true, false},
    {"SelectiveItems", selectiveReset(selective([](ResetOptions &o) {
         o.sales = o.items = true;
     })),
     false, false},
    {"CustomerWise", byCriteria(BillsByCriteria::customerWise())},
    {"DateWise", byCriteria(BillsByCriteria::dateWise())},
    {"ClientAndDateWise", byCriteria(BillsByCriteria::clientAndDateWise())},
    {"EstimateNoWise", byCriteria(BillsByCriteria::estimateNoWise())},
};

class StockRegisterResetSequenceTest : public ::testing::TestWithParam<ResetCase>
{
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Options, StockRegisterResetSequenceTest, ::testing::ValuesIn(kResets),
                         [](const ::testing::TestParamInfo<ResetCase> &info) {
                             return std::string(info.param.name);
                         });

// A generated shop, each item's register adding up after every step, then
// one reset's option or deletion: every item's register still reaches its
// batches, which stand as they stood, and goes on doing so as the shop
// trades on. TESSELIN_SEQUENCE_SEEDS runs other seeds.
TEST_P(StockRegisterResetSequenceTest, EveryItemsRegisterHoldsThroughTheReset)
{
    for (const quint32 seed : seedsFrom("TESSELIN_SEQUENCE_SEEDS", {91})) {
        SCOPED_TRACE(QStringLiteral("seed %1").arg(seed).toStdString());
        const Steps steps = tradingSteps();
        Sequence shop(seed);
        ASSERT_TRUE(registersHold(shop, steps, 60));
        const std::map<QString, QString> closing = closings(shop);

        const ActionResult reset = GetParam().reset(shop);
        ASSERT_TRUE(reset.done) << reset.message().toStdString();
        EXPECT_EQ(registerFaults(shop), QStringList());
        EXPECT_EQ(backUpFaults(shop), QStringList());
        if (GetParam().keepsItems) {
            EXPECT_EQ(closings(shop), closing);
        }
        expectBooksBalance(shop.db());
        ASSERT_FALSE(::testing::Test::HasFailure());

        if (GetParam().tradesOn) {
            ASSERT_TRUE(registersHold(shop, steps, 20));
        }
    }
}

namespace {

class OpenedAlikeMergeTest : public ::testing::TestWithParam<quint32>
{
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Seeds, OpenedAlikeMergeTest, ::testing::Values(93u, 95u));

// Two shops that opened with the same batches, alike to the last figure,
// trading apart, the other merged into the open one: every figure of the
// open shop (each register, each godown, each party report) is the sum of
// both shops', every register adds up, and a second merge changes nothing.
// TESSELIN_SEQUENCE_SEEDS runs other seeds (the other shop's the next one).
TEST_P(OpenedAlikeMergeTest, BothShopsOpeningStockComesIn)
{
    for (const quint32 seed : seedsFrom("TESSELIN_SEQUENCE_SEEDS", {GetParam()})) {
        SCOPED_TRACE(QStringLiteral("seed %1").arg(seed).toStdString());
        const Steps steps = tradingSteps();
        Sequence open(seed);
        Sequence other(seed + 1, QStringLiteral(" (B)"));
        for (Sequence *shop : {&open, &other}) {
            SCOPED_TRACE(shop == &open ? "the open shop" : "the other shop");
            addBank(*shop);
            for (const Sequence::Item &item : Sequence::items())
                openingBatch(*shop, item.category, item.code,
                             item.category + QStringLiteral("-OPEN"), 40);
            ASSERT_TRUE(registersHold(*shop, steps, 60));
        }
        expectMergeAddsUp(open, other);
    }
}
