// The stock reports on a month's and on five years' trade, side by side.
//
// register: the fixed item's stock register as the window loads it: the
//         four figures, then each list's count and totals and its first
//         page (PagedListModel::setQuery). Aim: under 100 ms, within 1.5x
//         between the spans (the fixed item's documents are alike at both).
// analysis, year: "Top Sale Items" over the fixed day's financial year:
//         StockPosition rewritten, then the ranking's count and first page.
//         Aim: under 3 s on five years.
// graph by day / by month: the purchases and sales of that year for the
//         chart, and the value grid's rows. Aim: under 1 s.
// Each is the median of the rounds (the first round, on a fresh
// connection, apart), with the query plan of every statement on five years.
// It prints and never judges; it reads copies of the generated shops.

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "core/AppState.h"
#include "core/StatementTrace.h"
#include "core/widgets/PagedListModel.h"
#include "enquiries/SaleGraph.h"
#include "enquiries/StockAnalysis.h"
#include "enquiries/StockRegister.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using BenchTiming::Step;
constexpr int kRounds = 7;

// Times `work` over the rounds, keeping the statements it ran.
Step measure(Database &db, const char *name, double aim, const std::function<QString()> &work)
{
    Step step{name, aim, {}, {}, {}};
    step.timing = BenchTiming::firstAndMedian(kRounds, [&](int) {
        StatementTrace trace(db);
        const double ms = BenchTiming::timed([&] { step.note = work(); });
        BenchTiming::addStatements(step, trace.statements());
        return ms;
    });
    return step;
}

std::vector<Step> measureAll(AppState &state)
{
    Database &db = state.db();
    const GeneratedShop::Fixed &fixed = GeneratedShop::fixed();
    const QDate day = fixed.day;
    const QDate yearStart(day.month() >= 4 ? day.year() : day.year() - 1, 4, 1);
    const QDate yearEnd = yearStart.addYears(1).addDays(-1);
    std::vector<Step> steps;

    steps.push_back(measure(db, "register", 100, [&] {
        StockRegister book(db, QStringLiteral("RETAIL"));
        const Loaded<StockRegister::Figures> figures =
            book.figures(fixed.itemCategory, fixed.itemCode);
        PagedListModel purchases(db);
        PagedListModel sales(db);
        purchases.setTotalColumns({StockRegister::kQuantityColumn});
        sales.setTotalColumns({StockRegister::kQuantityColumn});
        const StockRegister::Query in = StockRegister::purchaseLines(fixed.itemCategory, fixed.itemCode);
        const StockRegister::Query out = StockRegister::saleLines(fixed.itemCategory, fixed.itemCode);
        if (!figures.ok() || !purchases.setQuery(in.sql, in.values) || !sales.setQuery(out.sql, out.values))
            return QStringLiteral("failed");
        purchases.value(0, 1); // the first page read
        sales.value(0, 1);
        return QStringLiteral("in %1 out %2; %3 / %4 lines")
            .arg(figures->incomings, figures->outgoings)
            .arg(purchases.dataRowCount())
            .arg(sales.dataRowCount());
    }));

    steps.push_back(measure(db, "analysis, year", 3000, [&] {
        StockAnalysis analysis(db, QStringLiteral("RETAIL"));
        const ActionResult gathered =
            analysis.gather(StockAnalysis::Criterion::TopSale, yearStart, yearEnd);
        PagedListModel ranked(db);
        if (!gathered.done
            || !ranked.setQuery(StockAnalysis::rankingSql(StockAnalysis::Criterion::TopSale),
                                StockAnalysis::rankingValues(100)))
            return QStringLiteral("failed: ") + gathered.message();
        ranked.value(0, 1);
        return QStringLiteral("%1 rows of StockPosition, %2 ranked")
            .arg(db.scalar(QStringLiteral("SELECT count(*) FROM StockPosition")).toLongLong())
            .arg(ranked.dataRowCount());
    }));

    for (const auto by : {SaleGraph::By::Day, SaleGraph::By::Month}) {
        const bool daily = by == SaleGraph::By::Day;
        steps.push_back(measure(db, daily ? "graph by day" : "graph by month", 1000, [&, by] {
            const SaleGraph::Period period = SaleGraph::period(by, yearStart, yearEnd);
            const Loaded<QList<SaleGraph::Point>> points = SaleGraph(db).points(by, period);
            const SaleGraph::Query grid = SaleGraph::grid(by, period);
            const Rows rows = db.select(grid.sql, grid.values);
            if (!points.ok() || !rows.ok())
                return QStringLiteral("failed");
            return QStringLiteral("%1 points, %2 grid rows").arg(points->size()).arg(rows.size());
        }));
    }
    return steps;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir copies;
    std::vector<Step> steps[2];
    std::unique_ptr<AppState> fiveYears;
    for (int s = 0; s < 2; ++s) {
        const GeneratedShop::Span span =
            s == 0 ? GeneratedShop::Span::Month : GeneratedShop::Span::FiveYears;
        auto state = GeneratedShop::openSpanCopy(span, copies.path());
        if (!state)
            return 1;
        steps[s] = measureAll(*state);
        if (s == 1)
            fiveYears = std::move(state);
    }
    BenchTiming::printSideBySide(steps[0], steps[1], 16);
    BenchTiming::printPlans(fiveYears->db(), steps[1]);
    return 0;
}
