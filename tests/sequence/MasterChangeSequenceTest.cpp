#include "ShopFigures.h"

#include "accounts/LedgerAccounts.h"
#include "books/ReportList.h"
#include "core/AccountGroups.h"
#include "core/AmountRules.h"
#include "core/Dates.h"
#include "core/FileIdentity.h"
#include "core/Numbers.h"
#include "statements/SupplierBalances.h"
#include "statements/GstReport.h"
#include "statements/ProfitAndLoss.h"
#include "support/BooksCheck.h"
#include "support/PartyReports.h"
#include "vouchers/VoucherPolicy.h"

#include <QTemporaryDir>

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

// The day book over every day, each kind's row of a day against the
// documents of that day as the file holds them.
QStringList dayBookFaults(Sequence &s)
{
    ReportCriteria period;
    period.from = QDate(2026, 1, 1);
    period.to = QDate(2027, 12, 31);
    const ReportRun run =
        ReportList(s.db(), s.state().BusinessMode).run(ReportList::DayBook, period);
    QStringList shown;
    for (const QVariantList &row : s.read(run.sql, run.values))
        shown << QStringLiteral("%1 %2: %3 for %4 Dr %5 Cr")
                     .arg(row.value(1).toString(), row.value(2).toString(),
                          row.value(3).toString(), Numbers::numberText(row.value(4).toDouble()),
                          Numbers::numberText(row.value(5).toDouble()));
    const bool retail = s.state().companyType() == CompanyType::Retail;
    struct Kind
    {
        QString name;
        QString sql;
        bool debit;
    };
    const Kind kinds[] = {
        retail ? Kind{"Sales", "SELECT date(BillDate), count(*), total(Payment) FROM Sales", true}
               : Kind{"Receipt", "SELECT date(PayDate), count(*), total(PayAmt) FROM Receipt", true},
        {"Payment", "SELECT date(PayDate), count(*), total(PayAmt) FROM Payment", false},
        {"Expenses",
         "SELECT date(sDate), count(*), total(Expenses) + total(DR_Exp) FROM CashInHand", false},
    };
    QStringList summed;
    for (const Kind &kind : kinds) {
        for (const QVariantList &day : s.read(kind.sql + " GROUP BY 1 ORDER BY 1")) {
            const QString amount = Numbers::numberText(day.value(2).toDouble());
            summed << QStringLiteral("%1 %2: %3 for %4 Dr %5 Cr")
                          .arg(kind.name,
                               Dates::display(QDate::fromString(day.value(0).toString(),
                                                                Qt::ISODate)),
                               day.value(1).toString(), kind.debit ? amount : "0",
                               kind.debit ? "0" : amount);
        }
    }
    if (shown == summed)
        return {};
    return {QStringLiteral("The day book reads\n%1\nwhere the documents come to\n%2")
                .arg(shown.join('\n'), summed.join('\n'))};
}

// The balance sheet's payments out of each cash and bank account against
// the account's payment postings, under the group the account is in now.
QStringList balanceSheetFaults(Sequence &s)
{
    const Loaded<QStringList> shown = SupplierBalances::paymentLines(s.db());
    if (!shown.ok())
        return {shown.message()};
    QStringList marks;
    QVariantList groups;
    for (const QString &group : AccountGroups::paymentSourceGroups()) {
        marks << QStringLiteral("?");
        groups << group;
    }
    QStringList summed;
    for (const QVariantList &row :
         s.read(QStringLiteral("SELECT L.AccName, total(L.Credit) FROM AccountLedger L"
                               " JOIN LedgerGroup G ON G.Name = L.AccName"
                               " WHERE L.BillType = 'Payment' AND G.GroupName IN (%1)"
                               " GROUP BY G.GroupName, L.AccName"
                               " HAVING max(abs(L.Credit)) > 0.000001"
                               " ORDER BY G.GroupName, L.AccName")
                    .arg(marks.join(", ")),
                groups))
        summed << row.value(0).toString() + " : "
                + Numbers::numberText(row.value(1).toDouble()) + ' ';
    if (*shown == summed)
        return {};
    return {QStringLiteral("The balance sheet's payments read %1 where the postings come to %2")
                .arg(shown->join('|'), summed.join('|'))};
}

// Bills, purchases, returns, vouchers and productions, and between them the
// masters changed: a tax's rate, a tax in use and one unused deleted, an
// account moved between groups and back, a party renamed, an opening
// changed, a raw material of a production deleted, an item's pack, unit,
// category or code changed. After every step each statement (the P&L and
// its lists, the GST report, the day book, the balance sheet, every party
// report and stock register) reads what the documents add up to under the
// masters as they now stand, and the books check is clean.
// TESSELIN_SEQUENCE_SEEDS runs other seeds, TESSELIN_SEQUENCE_STEPS more steps.
TEST(MasterChangeSequenceTest, EveryStatementFollowsTheMastersAsTheyStand)
{
    Steps masters;
    addRenameSteps(masters);
    addCategorySteps(masters);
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
                + gstFaults(shop) + dayBookFaults(shop) + balanceSheetFaults(shop);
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

// Rent moved to another group at a counter working on a copy, merged back:
// the move is made here too where this file has not moved Rent since, and
// named where it has; either way every posting of Rent, this file's and the
// copy's, stands in the one group Rent is in here.
struct GroupMoveCase
{
    const char *name;
    QString movedHere; // empty: not moved here
    QStringList movedThere;
    QString group; // Rent's after the merge
    QStringList notes;
};

class MergedGroupMoves : public ::testing::TestWithParam<GroupMoveCase>
{
};

// The profit and loss account's heads of expenses: direct, indirect.
std::pair<double, double> expenseHeads(Sequence &s)
{
    EXPECT_TRUE(ProfitAndLoss(s.db()).calculate().done);
    const std::vector<QVariantList> rows =
        s.read("SELECT LeftAmount FROM Pnl ORDER BY rowid");
    if (rows.size() != 12)
        return {-1, -1};
    return {rows[2].value(0).toDouble(), rows[8].value(0).toDouble()};
}

TEST_P(MergedGroupMoves, EveryPostingOfTheAccountFollowsItsGroupHere)
{
    const GroupMoveCase &c = GetParam();
    const QDate day(2026, 4, 10);
    Sequence open(1);
    Sequence copy(2);
    LedgerAccount rent;
    rent.name = QStringLiteral("Rent");
    rent.group = AccountGroups::IndirectExpenses;
    rent.city = QStringLiteral("Pune");
    rent.address = QStringLiteral("Main Road");
    ASSERT_TRUE(LedgerAccounts(open.db()).add(rent).done);
    ASSERT_TRUE(voucher(open, day, VoucherPolicy::journal(), "Rent", Sequence::kCash, 500));
    // The identity the program's first open gives: the copy carries it.
    open.exec(FileIdentity::givingStatement());
    copy.copyOf(open);
    if (!c.movedHere.isEmpty()) {
        LedgerAccount moved = rent;
        moved.group = c.movedHere;
        ASSERT_TRUE(LedgerAccounts(open.db()).change(QStringLiteral("Rent"), moved).done);
    }
    ASSERT_TRUE(voucher(open, day.addDays(1), VoucherPolicy::journal(), "Rent", Sequence::kCash,
                        200));
    for (const QString &group : c.movedThere) {
        LedgerAccount moved = rent;
        moved.group = group;
        ASSERT_TRUE(LedgerAccounts(copy.db()).change(QStringLiteral("Rent"), moved).done);
    }
    ASSERT_TRUE(voucher(copy, day.addDays(2), VoucherPolicy::journal(), "Rent", Sequence::kCash,
                        300));
    QTemporaryDir folder;
    const QString file = folder.filePath("Copy.mdb");
    ASSERT_TRUE(writeMergeFile(copy, file));

    const std::optional<QString> report = mergeByTheRules(open, file);
    ASSERT_TRUE(report.has_value());
    const QString moves = "SELECT DISTINCT GroupName FROM LedgerGroup WHERE Name = 'Rent'"
                          " UNION SELECT DISTINCT AccType FROM AccountLedger WHERE AccName = 'Rent'";
    EXPECT_EQ(open.column(moves), QStringList{c.group});
    EXPECT_EQ(open.column("SELECT total(Debit) FROM AccountLedger WHERE AccName = 'Rent'"),
              QStringList{"1000"});
    const std::pair<double, double> heads = expenseHeads(open);
    EXPECT_EQ(heads.first, c.group == AccountGroups::DirectExpenses ? 1000.0 : 0.0);
    EXPECT_EQ(heads.second, c.group == AccountGroups::IndirectExpenses ? 1000.0 : 0.0);
    EXPECT_EQ(profitAndLossFaults(open), QStringList());
    EXPECT_EQ(partyReportFaults(open.db(), partiesOf(open.db())), QStringList());
    for (const QString &note : c.notes)
        EXPECT_TRUE(report->contains(note)) << note.toStdString() << "\n" << report->toStdString();
    EXPECT_EQ(report->count(QStringLiteral("Moved ")), c.notes.size()) << report->toStdString();
    expectBooksBalance(open.db());

    // Merged again: the moves made are known, the one not made is named again.
    const std::optional<QString> again = mergeByTheRules(open, file);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(open.column(moves), QStringList{c.group});
    EXPECT_EQ(again->contains(QStringLiteral("Moved to another group here")), false)
        << again->toStdString();
    EXPECT_EQ(expenseHeads(open), heads);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergedGroupMoves,
    ::testing::Values(
        GroupMoveCase{"MovedThereOnly",
                      {},
                      {AccountGroups::DirectExpenses},
                      AccountGroups::DirectExpenses,
                      {"Moved to another group here as at the other counter: Rent from "
                       "Expenses (Indirect/Admn.) to Expenses (Direct/Mfg.)."}},
        GroupMoveCase{"MovedThereAndBack",
                      {},
                      {AccountGroups::DirectExpenses, AccountGroups::IndirectExpenses},
                      AccountGroups::IndirectExpenses,
                      {"Moved to another group here as at the other counter: Rent from "
                       "Expenses (Indirect/Admn.) to Expenses (Direct/Mfg.).",
                       "Moved to another group here as at the other counter: Rent from "
                       "Expenses (Direct/Mfg.) to Expenses (Indirect/Admn.)."}},
        GroupMoveCase{"MovedHereOnly", AccountGroups::DirectExpenses, {},
                      AccountGroups::DirectExpenses, {}},
        GroupMoveCase{"MovedAtBothAlike", AccountGroups::DirectExpenses,
                      {AccountGroups::DirectExpenses}, AccountGroups::DirectExpenses, {}},
        GroupMoveCase{"MovedAtBothApart",
                      AccountGroups::DirectExpenses,
                      {AccountGroups::CapitalAccount},
                      AccountGroups::DirectExpenses,
                      {"Moved to another group at the other counter but not here, as it was "
                       "moved here too and stands in Expenses (Direct/Mfg.): Rent from "
                       "Expenses (Indirect/Admn.) to Capital Account."}}),
    [](const ::testing::TestParamInfo<GroupMoveCase> &info) { return info.param.name; });

} // namespace
