// The payment voucher at a shop's scale: the same work on a month's and on
// five years' trade, side by side in one run, on the offscreen platform.
//
//   voucher_bench
//
// balance:    the save's balance question on 'Cash' (VoucherStore::
//             balanceQuestion), wholesale (the account's postings) and retail
//             (the cash bills took into it as money in). Aim: under 100 ms.
// party list: the busiest creditor's payments as the window's listing shows
//             them: the count and totals, then the first page. Aim: 20 ms.
// day list:   a day's payments, the same way. Aim: 20 ms.
// statement:  the busiest creditor's statement rebuilt into Ledger
//             (PartyStatement::rebuild). Aim: 200 ms.
// save:       a new payment saved and committed (the disk's flush included),
//             then deleted again. Aim: 50 ms.
// receipt party list, receipt day list: the busiest debtor's receipts and
//             a day's receipts, as the receipt windows list them. Aim: 20 ms.
// receipt statement: the busiest debtor's statement. Aim: 200 ms.
// cash day:   the cash sheet's two sums of a day, the cash sales and the
//             payments (CashSheet::takings). Aim: 10 ms.
// Each step is the median of the rounds (the first round, on a fresh
// connection, is shown apart), with the statements of its last round run
// again through the C API alone beside it ("raw", BenchTiming::replayRaw;
// the save's replay saves the same voucher again). The query plan of every statement a step runs
// is printed once, for the five years' shop.
//
// It prints; it never asserts. The shops are written on the first run and
// kept in the build folder; each run works on fresh copies of them.

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "core/AppState.h"
#include "core/Database.h"
#include "core/Numbers.h"
#include "core/Startup.h"
#include "core/StatementTrace.h"
#include "widgets/PagedListModel.h"
#include "vouchers/CashSheet.h"
#include "vouchers/PartyStatement.h"
#include "vouchers/VoucherStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 9;

using BenchTiming::median;
using BenchTiming::timed;

using BenchTiming::Timing;

Timing timeRounds(const std::function<double()> &round)
{
    return BenchTiming::firstAndMedian(kRounds + 1, [&](int) { return round(); });
}

using BenchTiming::Step;

using BenchTiming::addStatements;

// A listing as the window's list reads it: the count and totals, then the
// first page.
double listing(Database &db, const VoucherListing &l, int *rows)
{
    return timed([&] {
        PagedListModel list(db);
        list.setTotalColumns({3});
        list.setQuery(l.sql, l.values);
        list.data(list.index(0, 0));
        *rows = list.dataRowCount();
    });
}

// The receipts' listings and a debtor's statement, on the one receipt policy.
void measureReceipts(Database &db, std::vector<Step> &steps)
{
    const QString busiest = GeneratedShop::receiptAccountName(GeneratedShop::kBusyDebtor);
    VoucherStore receipts(db, VoucherPolicy::receipt(), QStringLiteral("RETAIL"));
    for (int kind = 0; kind < 2; ++kind) {
        const VoucherListing l = kind == 0 ? receipts.accountListing(busiest)
                                           : receipts.dayListing(QDate(2026, 3, 15));
        Step step{kind == 0 ? "receipt party list" : "receipt day list", 20, {}, {}, {}};
        int rows = 0;
        step.timing = timeRounds([&] {
            StatementTrace trace(db);
            const double ms = listing(db, l, &rows);
            addStatements(step, trace);
            return ms;
        });
        step.note = QStringLiteral("%1 rows").arg(rows);
        steps.push_back(step);
    }
    Step step{"receipt statement", 200, {}, {}, {}};
    PartyStatement statement(db, PartyStatement::Party::Customer);
    int lines = 0;
    step.timing = timeRounds([&] {
        StatementTrace trace(db);
        const double ms = timed([&] { lines = statement.rebuild(busiest)->lines; });
        addStatements(step, trace);
        return ms;
    });
    step.note = QStringLiteral("%1 lines").arg(lines);
    steps.push_back(step);
}

std::vector<Step> measure(AppState &state)
{
    Database &db = state.db();
    const QString busiest = GeneratedShop::voucherAccountName(GeneratedShop::kBusyCreditor);
    std::vector<Step> steps;

    for (const char *mode : {"WHOLESALE", "RETAIL"}) {
        VoucherStore store(db, VoucherPolicy::payment(), QLatin1String(mode));
        const VoucherEntry entry{QStringLiteral("1"), QDate(2026, 3, 31), busiest,
                                 100.0, QStringLiteral("Cash"), 100, QString()};
        Step step{mode[0] == 'W' ? "balance (wholesale)" : "balance (retail)", 100, {}, {}, {}};
        step.timing = timeRounds([&] {
            StatementTrace trace(db);
            const double ms = timed([&] { store.balanceQuestion(entry); });
            addStatements(step, trace);
            return ms;
        });
        steps.push_back(step);
    }

    VoucherStore store(db, VoucherPolicy::payment(), QStringLiteral("WHOLESALE"));
    for (int kind = 0; kind < 2; ++kind) {
        const VoucherListing l = kind == 0 ? store.accountListing(busiest)
                                           : store.dayListing(QDate(2026, 3, 15));
        Step step{kind == 0 ? "party list" : "day list", 20, {}, {}, {}};
        int rows = 0;
        step.timing = timeRounds([&] {
            StatementTrace trace(db);
            const double ms = listing(db, l, &rows);
            addStatements(step, trace);
            return ms;
        });
        step.note = QStringLiteral("%1 rows").arg(rows);
        steps.push_back(step);
    }

    {
        Step step{"statement", 200, {}, {}, {}};
        PartyStatement statement(db);
        int lines = 0;
        step.timing = timeRounds([&] {
            StatementTrace trace(db);
            const double ms = timed([&] { lines = statement.rebuild(busiest)->lines; });
            addStatements(step, trace);
            return ms;
        });
        step.note = QStringLiteral("%1 lines").arg(lines);
        steps.push_back(step);
    }

    measureReceipts(db, steps);

    {
        Step step{"save", 50, {}, {}, {}};
        const QString number = *store.nextNumber();
        const VoucherEntry entry{number, QDate(2026, 3, 31), busiest, 100.0,
                                 QStringLiteral("Cash"), 100, QStringLiteral("bench")};
        step.timing = timeRounds([&] {
            StatementTrace trace(db);
            const double ms = timed([&] {
                if (!store.save(entry).done)
                    std::fprintf(stderr, "the save failed\n");
            });
            addStatements(step, trace);
            store.remove(number);
            return ms;
        });
        steps.push_back(step);
    }

    {
        Step step{"cash day", 10, {}, {}, {}};
        CashSheet sheets(db);
        DayTakings day;
        step.timing = timeRounds([&] {
            StatementTrace trace(db);
            const double ms = timed([&] { day = *sheets.takings(QDate(2026, 3, 15)); });
            addStatements(step, trace);
            return ms;
        });
        step.note = QStringLiteral("sales %1, payments %2")
                        .arg(Numbers::numberText(day.receipt.value_or(0)),
                             Numbers::numberText(day.payment.value_or(0)));
        steps.push_back(step);
    }
    return steps;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString shops = GeneratedShop::defaultFolder();
    std::vector<Step> results[2];
    std::unique_ptr<AppState> fiveYears;
    for (int s = 0; s < 2; ++s) {
        const auto span = s == 0 ? GeneratedShop::Span::Month : GeneratedShop::Span::FiveYears;
        QString error;
        const QString file = GeneratedShop::ensure(span, shops, &error);
        if (file.isEmpty()) {
            std::fprintf(stderr, "no shop: %s\n", qPrintable(error));
            return 1;
        }
        auto state = GeneratedShop::openCopy(
            QDir(shops).filePath(
                QStringLiteral("voucher-bench-%1").arg(GeneratedShop::spanName(span))),
            file);
        if (!state)
            return 1;
        const Scalar cash = state->db().scalar(
            QStringLiteral("SELECT count(*) FROM AccountLedger WHERE AccName = 'Cash'"));
        const Scalar payments = state->db().scalar(QStringLiteral("SELECT count(*) FROM Payment"));
        const Scalar receipts = state->db().scalar(QStringLiteral("SELECT count(*) FROM Receipt"));
        std::printf("%s: %lld payments, %lld receipts, %lld postings of 'Cash'\n",
                    qPrintable(GeneratedShop::spanName(span)), payments.toLongLong(),
                    receipts.toLongLong(), cash.toLongLong());
        results[s] = measure(*state);
        BenchTiming::replayRaw(state->db().path(), results[s]);
        if (s == 1)
            fiveYears = std::move(state);
    }

    BenchTiming::printSideBySide(results[0], results[1], 22);
    BenchTiming::printPlans(fiveYears->db(), results[1]);
    return 0;
}
