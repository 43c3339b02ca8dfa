#include "ShopFigures.h"

#include "core/AccountGroups.h"
#include "core/AmountRules.h"
#include "statements/GstReport.h"
#include "statements/ProfitAndLoss.h"
#include "support/BooksCheck.h"
#include "support/PartyReports.h"

#include <cmath>
#include <map>

namespace {

bool near(double a, double b)
{
    return std::fabs(a - b) < 0.005;
}

// The profit and loss account's four revenue heads and their drill-down
// lists against the postings summed by the group each account is in now.
QStringList profitAndLossFaults(Sequence &s)
{
    QStringList faults;
    ProfitAndLoss pnl(s.db());
    if (!pnl.calculate().done)
        return {QStringLiteral("The profit and loss account was not worked out.")};
    const std::vector<QVariantList> rows =
        s.read("SELECT LeftAmount, RightAmount FROM Pnl ORDER BY rowid");
    if (rows.size() != 12)
        return {QStringLiteral("The profit and loss account has %1 rows.").arg(rows.size())};
    struct Head
    {
        QString group;
        double shown;
        bool debit; // an expense: its debits less its credits
    };
    const Head heads[] = {
        {AccountGroups::DirectExpenses, rows[2].value(0).toDouble(), true},
        {AccountGroups::DirectIncome, rows[2].value(1).toDouble(), false},
        {AccountGroups::IndirectExpenses, rows[8].value(0).toDouble(), true},
        {AccountGroups::IndirectIncome, rows[8].value(1).toDouble(), false},
    };
    for (const Head &head : heads) {
        const std::vector<QVariantList> sums =
            s.read("SELECT total(L.Debit), total(L.Credit) FROM AccountLedger L"
                   " JOIN LedgerGroup G ON G.Name = L.AccName WHERE G.GroupName = ?",
                   {head.group});
        const double debit = sums.front().value(0).toDouble();
        const double credit = sums.front().value(1).toDouble();
        const double expected = head.debit ? debit - credit : credit - debit;
        if (!near(head.shown, expected))
            faults << QStringLiteral("%1 reads %2 where its accounts' postings come to %3")
                          .arg(head.group)
                          .arg(head.shown)
                          .arg(expected);
        const ReportRun run =
            pnl.list({ProfitAndLoss::Listing::Kind::Postings, head.group});
        WorkProgress progress;
        if (run.work(progress) != WorkStep::Done) {
            faults << QStringLiteral("%1's list was not made").arg(head.group);
            continue;
        }
        double listedDebit = 0, listedCredit = 0;
        for (const QVariantList &row : s.read(run.sql, run.values)) {
            listedDebit += row.value(5).toDouble();
            listedCredit += row.value(6).toDouble();
        }
        if (!near(listedDebit, debit) || !near(listedCredit, credit))
            faults << QStringLiteral("%1's list comes to %2 Dr %3 Cr, its accounts' postings to"
                                     " %4 Dr %5 Cr")
                          .arg(head.group)
                          .arg(listedDebit)
                          .arg(listedCredit)
                          .arg(debit)
                          .arg(credit);
    }
    return faults;
}

// Each tax's row of the GST report against the tax its bills and their
// lines were charged, whatever its rate is now.
QStringList gstFaults(Sequence &s)
{
    const QDate from(2026, 1, 1), to(2027, 12, 31);
    if (!GstReport(s.db()).fill(from, to).done)
        return {QStringLiteral("The GST report was not worked out.")};
    QStringList faults;
    for (const QVariantList &row :
         s.read("SELECT TaxName, TaxAmount FROM tmpTaxReport WHERE TaxName <> '' ORDER BY rowid")) {
        const QString tax = row.value(0).toString();
        const double bills =
            s.read("SELECT total(TotalTax) FROM Sales WHERE TaxType = ?", {tax}).front().value(0).toDouble();
        const double lines = s.read("SELECT total(L.TotalTax) FROM SaleItems L JOIN Sales S"
                                    " ON S.IssueSlipNo = L.IssueSlipNo WHERE L.TaxType = ?",
                                    {tax})
                                 .front()
                                 .value(0)
                                 .toDouble();
        const double expected = AmountRules::gstCollected(bills, lines);
        if (!near(row.value(1).toDouble(), expected))
            faults << QStringLiteral("GST %1 reads %2 where its bills hold %3")
                          .arg(tax)
                          .arg(row.value(1).toDouble())
                          .arg(expected);
    }
    return faults;
}

// Bills, purchases, returns, vouchers and productions, and between them the
// masters changed: a tax's rate, a tax in use and one unused deleted, an
// account moved between groups and back, a party renamed, an opening
// changed, a raw material of a production deleted. After every step each statement reads what the documents add up
// to under the masters as they now stand, and the books check is clean.
// TESSELIN_SEQUENCE_SEEDS runs other seeds, TESSELIN_SEQUENCE_STEPS more steps.
TEST(MasterChangeSequenceTest, EveryStatementFollowsTheMastersAsTheyStand)
{
    Steps masters;
    addRenameSteps(masters);
    addMasterChangeSteps(masters);
    Steps steps = masters;
    addTradeSteps(steps);
    addStockSteps(steps);

    for (const quint32 seed : seedsFrom("TESSELIN_SEQUENCE_SEEDS", {109})) {
        SCOPED_TRACE(QStringLiteral("seed %1").arg(seed).toStdString());
        Sequence shop(seed);
        std::map<QString, int> taken;
        const int count = stepsFrom("TESSELIN_SEQUENCE_STEPS", 200);
        for (int i = 0; i < count; ++i) {
            const Step *step = &drawStep(shop, steps);
            SCOPED_TRACE(QStringLiteral("step %1: %2").arg(i).arg(step->name).toStdString());
            if (step->run(shop))
                ++taken[step->name];
            if (i % 7 == 6)
                shop.day = shop.day.addDays(1);
            const QStringList faults = booksFaults(shop.db()) + registerFaults(shop)
                + partyReportFaults(shop.db(), partiesOf(shop.db())) + profitAndLossFaults(shop)
                + gstFaults(shop);
            ASSERT_TRUE(faults.isEmpty()) << "The statements are off:\n"
                                          << faults.join(QLatin1Char('\n')).toStdString();
            if (::testing::Test::HasFatalFailure())
                return;
        }
        // The documents' own steps are the other sequences' to take each.
        for (const Step &step : masters)
            EXPECT_GT(taken[step.name], 0) << step.name.toStdString() << " was never taken";
    }
}

} // namespace
