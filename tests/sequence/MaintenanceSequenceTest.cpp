#include "ShopFigures.h"

#include "core/Schema.h"
#include "core/Startup.h"
#include "maintenance/merge/DatabaseMerge.h"
#include "maintenance/PeriodReset.h"
#include "support/BooksCheck.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Every kind of document and stock change, bills deleted by criteria among
// them.
Steps everyStep()
{
    Steps steps;
    addTradeSteps(steps);
    addStockSteps(steps);
    addMaintenanceSteps(steps);
    return steps;
}

// `count` steps drawn, the day moved on by `days` after each; the books
// and every item's stock register checked after every step when `checked`
// (a deletion by criteria carries what its bills moved into the opening
// stock). False once they are off.
bool runSteps(Sequence &shop, const Steps &steps, int count, int days, bool checked)
{
    for (int i = 0; i < count; ++i) {
        const Step &step = drawStep(shop, steps);
        SCOPED_TRACE(QStringLiteral("%1, step %2: %3")
                         .arg(shop.day.toString(Qt::ISODate))
                         .arg(i)
                         .arg(step.name)
                         .toStdString());
        step.run(shop);
        shop.day = shop.day.addDays(days);
        if (!checked)
            continue;
        const QStringList faults = booksFaults(shop.db()) + registerFaults(shop)
            + (step.frees ? backUpFaults(shop) : QStringList());
        EXPECT_TRUE(faults.isEmpty()) << "The books are off:\n"
                                      << faults.join(QLatin1Char('\n')).toStdString();
        if (!faults.isEmpty() || ::testing::Test::HasFailure())
            return false;
    }
    return true;
}

// Each party's ledger balance to the paisa: its opening balance and every
// posting.
QStringList partyLedgers(Sequence &shop)
{
    return shop.column(
        "SELECT trim(Name) || ' ' || printf('%.2f', round(ifnull(OpeningBal, 0)"
        " + (SELECT total(Debit) - total(Credit) FROM AccountLedger"
        " WHERE AccName = trim(LedgerGroup.Name)), 2))"
        " FROM LedgerGroup WHERE GroupName IN ('Sundry Debtors', 'Sundry Creditors', 'Doctor')"
        " ORDER BY 1");
}

// Every row of every table of the file.
QStringList everything(Sequence &shop)
{
    QStringList all;
    for (const Schema::Table &table : Schema::tables()) {
        const QString name = QLatin1String(table.name);
        all << QStringLiteral("== ") + name;
        for (const QVariantList &row :
             shop.read(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Schema::quoteName(name)))) {
            QStringList fields;
            for (const QVariant &field : row)
                fields << (field.isValid() ? field.toString() : QStringLiteral("<null>"));
            all << fields.join(QLatin1Char('|'));
        }
    }
    return all;
}

struct ResetCase
{
    const char *name;
    quint32 seed;
    PeriodResetOptions options;
};

PeriodResetOptions closing(bool billSeries)
{
    PeriodResetOptions options;
    options.keepPriceHistory = true;
    options.partyOpeningBalance = options.allBills = true;
    options.supplierOpeningBalance = options.purchases = true;
    options.billSeries = billSeries;
    return options;
}

PeriodResetOptions estimatesOnly()
{
    PeriodResetOptions options;
    options.partyOpeningBalance = options.estimates = true;
    return options;
}

class PeriodResetSequenceTest : public ::testing::TestWithParam<ResetCase>
{
};

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Options, PeriodResetSequenceTest,
    ::testing::Values(ResetCase{"EveryBillAndPurchaseSeriesRenumbered", 62, closing(true)},
                      ResetCase{"EveryBillAndPurchaseCounterBackToOne", 63, closing(false)},
                      ResetCase{"TheEstimates", 64, estimatesOnly()}),
    [](const ::testing::TestParamInfo<ResetCase> &info) { return info.param.name; });

// A generated year of every kind of document, bills deleted by criteria
// among them, ends with the reset for a new period: each party's ledger
// stands where it stood, to the paisa, the books hold, a second reset
// changes nothing, and the next period goes on with the books holding at
// every step (a new bill never meets a pair or a return of an old one).
// TESSELIN_SEQUENCE_SEEDS runs other seeds.
TEST_P(PeriodResetSequenceTest, AYearEndsWithTheResetAndTheNextPeriodGoesOn)
{
    const Steps steps = everyStep();
    for (const quint32 seed : seedsFrom("TESSELIN_SEQUENCE_SEEDS", {GetParam().seed})) {
        SCOPED_TRACE(QStringLiteral("seed %1").arg(seed).toStdString());
        Sequence shop(seed);
        ASSERT_TRUE(runSteps(shop, steps, 120, 3, true));

        const QStringList ledgers = partyLedgers(shop);
        const PeriodResetOptions options = GetParam().options;
        const ActionResult reset = PeriodReset::run(shop.db(), options, {true, true});
        ASSERT_TRUE(reset.done) << reset.message().toStdString();
        EXPECT_EQ(partyLedgers(shop), ledgers);
        EXPECT_EQ(registerFaults(shop), QStringList());
        EXPECT_EQ(backUpFaults(shop), QStringList());
        expectBooksBalance(shop.db());
        if (options.allBills) {
            EXPECT_EQ(shop.db().scalar("SELECT count(*) FROM Sales").toLongLong(), 0);
        }

        const QStringList after = everything(shop);
        const ActionResult again = PeriodReset::run(shop.db(), options, {true, true});
        EXPECT_TRUE(again.done) << again.message().toStdString();
        EXPECT_EQ(everything(shop), after);
        EXPECT_EQ(backUpFaults(shop), QStringList());

        shop.day = QDate(2027, 4, 1);
        ASSERT_TRUE(runSteps(shop, steps, 60, 1, true));
        EXPECT_GT(shop.db()
                      .scalar("SELECT count(*) FROM Sales WHERE BillDate >= '2027-04-01'")
                      .toLongLong(),
                  0);
    }
}

namespace {

// The documents the merge brings in, counted.
struct Counts
{
    qint64 bills, lines, returns, purchases, purchaseLines, purchaseReturns, payments;

    static Counts of(Database &db)
    {
        const auto count = [&db](const char *sql) {
            return db.scalar(QLatin1String(sql)).toLongLong();
        };
        return {count("SELECT count(*) FROM Sales"),
                count("SELECT count(*) FROM SaleItems"),
                count("SELECT count(*) FROM Cust_Replacement"),
                count("SELECT count(DISTINCT PID) FROM PurchaseMaster"),
                count("SELECT count(*) FROM PurchaseItems"),
                count("SELECT count(*) FROM Comp_Replacement"),
                count("SELECT count(*) FROM Payment")};
    }
    QList<qint64> list() const
    {
        return {bills, lines, returns, purchases, purchaseLines, purchaseReturns, payments};
    }
};

} // namespace

// Two shops generated apart (their own slips, numbers and parties) merged:
// every document of both is there, whole, and the books hold; merged again,
// nothing comes in twice. TESSELIN_SEQUENCE_SEEDS runs other seeds (the
// other shop's the next one).
TEST(MergeSequenceTest, MergingTwoGeneratedShopsLosesNoDocument)
{
    for (const quint32 seed : seedsFrom("TESSELIN_SEQUENCE_SEEDS", {71})) {
        SCOPED_TRACE(QStringLiteral("seed %1").arg(seed).toStdString());
        const Steps steps = everyStep();
        Sequence open(seed);
        Sequence other(seed + 1, QStringLiteral(" (B)"));
        ASSERT_TRUE(runSteps(open, steps, 100, 2, false));
        ASSERT_TRUE(runSteps(other, steps, 100, 2, false));
        for (Sequence *shop : {&open, &other}) {
            SCOPED_TRACE(shop == &open ? "the open shop" : "the other shop");
            expectBooksBalance(shop->db());
        }
        const Counts mine = Counts::of(open.db());
        const Counts theirs = Counts::of(other.db());
        ASSERT_GT(theirs.bills, 0);

        QTemporaryDir folder;
        auto file = mergeFileOf(other, folder.filePath(QStringLiteral("Other.mdb")));
        ASSERT_TRUE(file);
        const Loaded<MergeReport> merged = DatabaseMerge::run(open.db(), *file, {});
        ASSERT_TRUE(merged.ok()) << merged.message().toStdString();
        QList<qint64> sum;
        for (int i = 0; i < mine.list().size(); ++i)
            sum << mine.list().at(i) + theirs.list().at(i);
        EXPECT_EQ(Counts::of(open.db()).list(), sum) << merged->text().toStdString();
        expectBooksBalance(open.db());

        const Loaded<MergeReport> again = DatabaseMerge::run(open.db(), *file, {});
        ASSERT_TRUE(again.ok()) << again.message().toStdString();
        EXPECT_EQ(again->added(), 0) << again->text().toStdString();
        EXPECT_EQ(Counts::of(open.db()).list(), sum);
        expectBooksBalance(open.db());
    }
}
