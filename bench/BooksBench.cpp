// The report list's modes on a month's and on five years' trade, side by
// side in one run.
//
//   books_bench [shops folder]
//
// Each step is what "&Show" reads in one mode: the list's count and totals
// (one aggregate over the mode's statement) and its first page, as the
// report window's list reads them. Over the fixed day's month and over its
// financial year (April to March). Aims: the day book of a month under
// 100 ms and of a year under 1 s; every other mode under 1 s for a month and
// 3 s for a year; the month within 1.5x between the two shops. The expiry
// list as the window opens (every batch in stock expired by the fixed day,
// and by two years later, when most have) is timed beside them.
//
// The shops are read from the folder given (by default this build's, where
// they are written on the first run), each through a copy in a temporary
// folder, which gains the indexes as the program opens it. It prints and
// never judges; the query plan of each statement is printed once, for the
// five years' shop.

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "books/ReportList.h"
#include "core/AppState.h"
#include "core/Database.h"
#include "core/StatementTrace.h"
#include "core/widgets/PagedListModel.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 5;

using BenchTiming::Step;

struct Period
{
    const char *name;
    QDate from, to;
};

struct Mode
{
    const char *name;
    QString mode;
    double monthAim, yearAim;
};

// One mode's list over a period, as "&Show" reads it: prepared (count and
// totals), then its first page.
double readList(Database &db, const ReportRun &run, const ReportList::Layout &layout, int *rows)
{
    return BenchTiming::timed([&] {
        PagedListModel list(db);
        list.setRowNumberColumn(0);
        list.setTotalsRow(PagedListModel::TotalsRow::Numbered);
        list.setTotalColumns(layout.totalColumns());
        Loaded<PagedListModel::Prepared> prepared =
            list.prepare(run.sql, run.values, QStringLiteral("the report"));
        if (!prepared.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(prepared.message()));
            return;
        }
        *rows = prepared->count;
        list.show(std::move(*prepared));
        if (list.dataRowCount() > 0)
            list.index(0, 1).data(); // the first page
    });
}

Step measure(Database &db, const char *name, double aim, const ReportRun &run,
             const ReportList::Layout &layout)
{
    Step step{name, aim, {}, {}, {}};
    int rows = 0;
    step.timing = BenchTiming::firstAndMedian(kRounds, [&](int round) {
        if (round > 0)
            return readList(db, run, layout, &rows);
        StatementTrace trace(db);
        const double ms = readList(db, run, layout, &rows);
        BenchTiming::addStatements(step, trace.statements());
        return ms;
    });
    step.note = QStringLiteral("%1 rows").arg(rows);
    return step;
}

std::vector<Step> measureModes(AppState &state)
{
    const QDate day = GeneratedShop::fixed().day;
    const QDate monthStart(day.year(), day.month(), 1);
    const QDate yearStart(day.month() >= 4 ? day.year() : day.year() - 1, 4, 1);
    const Period periods[] = {
        {"month", monthStart, monthStart.addMonths(1).addDays(-1)},
        {"year", yearStart, yearStart.addYears(1).addDays(-1)},
    };
    const Mode modes[] = {
        {"day book", ReportList::DayBook, 100, 1000},
        {"payments", ReportList::Payments, 1000, 3000},
        {"receipts", ReportList::Receipts, 1000, 3000},
        {"price history", ReportList::PriceHistory, 1000, 3000},
        {"sale returns", ReportList::SaleReturns, 1000, 3000},
        {"purchase returns", ReportList::PurchaseReturns, 1000, 3000},
        {"expiry", ReportList::Expiry, 1000, 3000},
    };
    Database &db = state.db();
    const ReportList list(db, state.BusinessMode);
    static std::vector<QByteArray> names; // the steps keep their names' texts
    std::vector<Step> steps;
    for (const Mode &mode : modes) {
        for (const Period &period : periods) {
            names.push_back(QByteArray(mode.name) + ", " + period.name);
            ReportCriteria criteria;
            criteria.from = period.from;
            criteria.to = period.to;
            steps.push_back(measure(db, names.back().constData(),
                                    period.from == monthStart ? mode.monthAim : mode.yearAim,
                                    list.run(mode.mode, criteria),
                                    ReportList::layout(mode.mode)));
        }
    }
    steps.push_back(measure(db, "expiry as it opens", 3000, list.expiringBy(day),
                            ReportList::layout(ReportList::Expiry)));
    // Two years on most batches have expired: the longest list it opens on.
    steps.push_back(measure(db, "expiry opening 2 yrs on", 3000,
                            list.expiringBy(day.addYears(2)),
                            ReportList::layout(ReportList::Expiry)));
    return steps;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString shops =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : GeneratedShop::defaultFolder();
    QTemporaryDir copies;
    std::vector<Step> steps[2];
    std::unique_ptr<AppState> fiveYears;
    const GeneratedShop::Span spans[] = {GeneratedShop::Span::Month,
                                         GeneratedShop::Span::FiveYears};
    for (int s = 0; s < 2; ++s) {
        QString error;
        const QString file = GeneratedShop::ensure(spans[s], shops, &error);
        if (file.isEmpty()) {
            std::fprintf(stderr, "no %s shop: %s\n", qPrintable(GeneratedShop::spanName(spans[s])),
                         qPrintable(error));
            return 1;
        }
        auto state = GeneratedShop::openCopy(
            QDir(copies.path()).filePath(GeneratedShop::spanName(spans[s])), file);
        if (!state)
            return 1;
        std::printf("%s shop (%s)\n", qPrintable(GeneratedShop::spanName(spans[s])),
                    qPrintable(state->BusinessMode));
        steps[s] = measureModes(*state);
        if (s == 1)
            fiveYears = std::move(state);
    }
    BenchTiming::printSideBySide(steps[0], steps[1], 26);
    BenchTiming::printPlans(fiveYears->db(), steps[1]);
    return 0;
}
