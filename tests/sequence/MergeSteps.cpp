#include "ShopFigures.h"

#include "support/BooksCheck.h"
#include "vouchers/VoucherPolicy.h"


namespace {

// A purchase into one of a few batches of each category every shop of the
// sequence knows, each with its own expiry, so that two shops hold the same
// batches.
bool commonBatchBought(Sequence &s)
{
    const int batch = 1 + s.below(3);
    const Sequence::Item &item = s.oneOf(Sequence::items());
    const QString number = QStringLiteral("%1-COMMON%2").arg(item.category).arg(batch);
    buy(s, s.day, item.category, item.code, number, 5 + s.below(20), QDate(2027, batch, 1));
    return !::testing::Test::HasFailure();
}

// A voucher of the kind between a party (or the bank) and the cash.
bool otherVoucher(Sequence &s)
{
    const std::vector<std::pair<VoucherPolicy, QString>> kinds{
        {VoucherPolicy::contra(), kBank},
        {VoucherPolicy::journal(), s.customer},
        {VoucherPolicy::debitNote(), s.supplier},
        {VoucherPolicy::creditNote(), s.customer},
        {VoucherPolicy::receipt(), s.doctor}};
    const auto &[policy, account] = s.oneOf(kinds);
    return voucher(s, s.day, policy, account, Sequence::kCash, 10 + s.below(400));
}

} // namespace

void addMergeSteps(Steps &steps)
{
    steps.push_back({"common batch bought", 3, commonBatchBought});
    steps.push_back({"other voucher", 2, otherVoucher});
}

namespace {

class TwoShopsMergeTest : public ::testing::TestWithParam<quint32>
{
};

// `count` steps drawn on the shop, the books checked after each; false
// once they are off.
bool trade(Sequence &shop, const Steps &steps, int count)
{
    for (int i = 0; i < count; ++i) {
        const Step &step = drawStep(shop, steps);
        SCOPED_TRACE(QStringLiteral("step %1: %2").arg(i).arg(step.name).toStdString());
        step.run(shop);
        if (i % 5 == 4)
            shop.day = shop.day.addDays(1);
        const QStringList faults = booksFaults(shop.db());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        if (!faults.isEmpty() || ::testing::Test::HasFailure())
            return false;
    }
    return true;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Seeds, TwoShopsMergeTest, ::testing::Values(81u, 85u, 89u));

// Two shops with the same parties and items, trading apart on the same
// days (their own slips, bill numbers, purchases and vouchers, batches of
// the same numbers among them), the other merged into the open one: every
// party report and stock register reads the sum of both shops', the
// ledgers their postings, and the books hold; merged again, nothing
// changes.
TEST_P(TwoShopsMergeTest, EveryReportReadsBothShopsAfterTheMerge)
{
    Steps steps;
    addTradeSteps(steps);
    addStockSteps(steps);
    addMergeSteps(steps);
    Sequence open(GetParam());
    Sequence other(GetParam() + 1);
    for (Sequence *shop : {&open, &other}) {
        SCOPED_TRACE(shop == &open ? "the open shop" : "the other shop");
        addBank(*shop);
        ASSERT_TRUE(trade(*shop, steps, 80));
        ASSERT_EQ(registerFaults(*shop), QStringList());
    }
    const QString report = expectMergeAddsUp(open, other);
    // The shops met: batches of both, documents on numbers taken here.
    EXPECT_TRUE(report.contains(QLatin1String("held by both files"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QLatin1String("Bills brought in under new numbers")));
    EXPECT_TRUE(report.contains(QLatin1String("Receipts brought in under new numbers")));
}
