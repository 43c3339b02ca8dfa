// The purchase bill's writes and reads at a shop's scale: the same work on a
// month's and on five years' trade, side by side in one run.
//
// Run by purchase_bench after its searches, balance, New Purchase and grid.
//
// add:        "&Add" of a line to a new purchase (the header row, the line,
//             a new batch row, the stock and the MRP log), committed.
//             Aim: 20 ms.
// save:       "&Save" of that purchase (the header row, the totals row from
//             its lines and the posting pair), committed. Aim: 20 ms.
// reopen id:  the last stored purchase by its id: header, lines and totals.
//             Aim: 20 ms.
// reopen inv: the same purchase by its supplier and invoice. Aim: 20 ms.
// Each step is the median of the rounds (the first round, on a fresh
// connection, is shown apart). The query plan of every statement a step runs
// is printed once, for the five years' shop.
//
// It prints; it never asserts. The shops are written on the first run and
// kept in the build folder; each run works on fresh copies of them.

#include "BenchTiming.h"
#include "GeneratedShop.h"
#include "PurchaseSaveBench.h"

#include "core/AppState.h"
#include "core/Database.h"
#include "core/StatementTrace.h"
#include "purchasing/PurchaseBillStore.h"

#include <QDir>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kSaveRounds = 9;

using BenchTiming::timed;
using BenchTiming::Timing;

using BenchTiming::Step;

Timing timeRounds(Step &step, Database &db, const std::function<void(int round)> &work)
{
    return BenchTiming::firstAndMedian(kSaveRounds + 1, [&](int round) {
        StatementTrace trace(db);
        const double ms = timed([&] { work(round); });
        BenchTiming::addStatements(step, trace.statements());
        return ms;
    });
}

void report(const ActionResult &result, const char *what)
{
    if (!result.done)
        std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(result.message()));
}

std::vector<Step> measure(Database &db)
{
    std::vector<Step> steps;
    PurchaseBillStore store(db);

    const Row last = db.select(QStringLiteral("SELECT PID, SName, InvNo FROM Purchase"
                                              " ORDER BY PID DESC LIMIT 1"))
                         .first();
    const qint64 lastPid = last.value(0).toLongLong();
    const Row item = db.select(QStringLiteral("SELECT Category, ItemCode, Unit, MRP FROM"
                                              " PurchaseItems WHERE PID = ? LIMIT 1"),
                               {lastPid})
                         .first();

    PurchaseHeader header;
    header.date = QDate(2026, 3, 31);
    header.supplier = last.text(1);
    header.godown = QStringLiteral("Main");
    header.invoiceNo = QStringLiteral("BENCH-1");
    PurchaseTotals boxes;
    boxes.discountPercent = 2;
    boxes.discountAmount = 10;
    boxes.carrying = 15;

    {
        Step step{"add", 20, {}, {}, {}};
        step.timing = timeRounds(step, db, [&](int round) {
            header.pid = QString::number(lastPid + 1 + round);
            PurchaseLine line;
            line.category = item.text(0);
            line.itemCode = item.text(1);
            line.description = QStringLiteral("bench");
            line.unit = item.text(2);
            line.batchNo = QStringLiteral("BENCH%1").arg(round);
            line.expiry = QDate(2028, 1, 1);
            line.quantity = 10;
            line.freeQty = 1;
            line.mrp = item.number(3) + round + 1;
            line.rate = 12.5;
            line.total = 125;
            report(store.addLine(header, line), "add");
        });
        steps.push_back(step);
    }
    {
        Step step{"save", 20, {}, {}, {}};
        step.timing = timeRounds(step, db, [&](int round) {
            header.pid = QString::number(lastPid + 1 + round);
            report(store.save(header, boxes, QStringLiteral("bench")), "save");
        });
        steps.push_back(step);
    }
    {
        Step step{"reopen id", 20, {}, {}, {}};
        size_t lines = 0;
        step.timing = timeRounds(step, db, [&](int) {
            lines = store.openByPurchaseId(lastPid)->lines.size();
        });
        step.note = QStringLiteral("%1 lines").arg(lines);
        steps.push_back(step);
    }
    {
        Step step{"reopen inv", 20, {}, {}, {}};
        qint64 pid = 0;
        step.timing = timeRounds(step, db, [&](int) {
            pid = store.openByInvoice(last.text(1), last.text(2))->header.purchaseId();
        });
        step.note = QStringLiteral("id %1").arg(pid);
        steps.push_back(step);
    }
    return steps;
}

} // namespace

int runPurchaseSaveBench()
{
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
                QStringLiteral("purchase-save-bench-%1").arg(GeneratedShop::spanName(span))),
            file);
        if (!state)
            return 1;
        const Scalar purchases = state->db().scalar(QStringLiteral("SELECT count(*) FROM Purchase"));
        const Scalar lines = state->db().scalar(QStringLiteral("SELECT count(*) FROM PurchaseItems"));
        std::printf("%s: %lld purchases, %lld purchase lines\n",
                    qPrintable(GeneratedShop::spanName(span)), purchases.toLongLong(),
                    lines.toLongLong());
        results[s] = measure(state->db());
        if (s == 1)
            fiveYears = std::move(state);
    }

    BenchTiming::printSideBySide(results[0], results[1], 12);
    BenchTiming::printPlans(fiveYears->db(), results[1]);
    return 0;
}
