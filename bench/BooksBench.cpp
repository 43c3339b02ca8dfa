// The books' reports on a month's and on five years' trade, side by side in
// one run.
//
//   books_bench [shops folder] [ledgers]
//
// The report list: each step is what "&Show" reads in one mode: the list's
// count and totals (one aggregate over the mode's statement) and its first
// page, as the report window's list reads them. Over the fixed day's month
// and over its financial year (April to March). Aims: the day book of a
// month under 100 ms and of a year under 1 s; every other mode under 1 s for
// a month and 3 s for a year; the month within 1.5x between the two shops.
// The expiry list as the window opens (every batch in stock expired by the
// fixed day, and by two years later, when most have) is timed beside them,
// its first page alone as well (aim 100 ms).
//
// The account ledger and the cash and bank book, as the window shows them:
// the statement's figures (from the kept totals), then the list's first
// page of 200 lines with their running balance (the lines counted once it
// shows, while the program is idle, untimed). The fixed party's
// statement of the fixed day's financial year, the busiest party's year, the
// busiest cash account's whole book, its last page too as Ctrl+End reaches
// it before the totals are counted (the rows counted by one aggregate, the
// page read from the end in the order turned round, its balance found from
// the kept totals), and the ledger of 'Sale Accounts' over every
// year; aim 100 ms each, within 1.5x between the shops. Each statement of
// these steps' last round is then replayed alone, month beside five years.
// With "ledgers", these alone.
//
// Beside each figure, "raw": the statements of one round replayed through
// the C API alone (BenchTiming::replayRaw).
//
// The shops are read from the folder given (by default this build's, where
// they are written on the first run), each through a copy in a temporary
// folder, which gains the indexes as the program opens it. It prints and
// never judges; the query plan of each statement is printed once, for the
// five years' shop.

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "books/AccountStatement.h"
#include "books/ReportList.h"
#include "core/AccountGroups.h"
#include "core/AppState.h"
#include "core/Database.h"
#include "core/Dates.h"
#include "core/StatementTrace.h"
#include "widgets/PagedListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kRounds = 5;

using BenchTiming::Step;

// The first day of the financial year (1 April to 31 March) that holds `day`.
QDate financialYearStart(const QDate &day)
{
    return QDate(day.month() >= 4 ? day.year() : day.year() - 1, 4, 1);
}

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

// One mode's list over a period, as "&Show" reads it: prepared, shown (a
// long list counted a first stretch as it shows) and its first page; the
// rest of the count, which the list does while the program is idle, is
// not timed.
// With `traced`, the step keeps the statements: those timed for the raw
// replay, the count's too for the plans.
double readList(Database &db, const ReportRun &run, const ReportList::Layout &layout, int *rows,
                Step *traced = nullptr)
{
    std::optional<StatementTrace> trace;
    if (traced)
        trace.emplace(db);
    PagedListModel list(db);
    list.setRowNumberColumn(0);
    list.setTotalsRow(PagedListModel::TotalsRow::Numbered);
    list.setTotalColumns(layout.totalColumns());
    const double ms = BenchTiming::timed([&] {
        Loaded<PagedListModel::Prepared> prepared =
            list.prepare(run.sql, run.values, QStringLiteral("the report"));
        if (!prepared.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(prepared.message()));
            return;
        }
        prepared->keyset = run.keyset;
        list.show(std::move(*prepared));
        if (list.dataRowCount() > 0)
            list.index(0, 1).data(); // the first page
    });
    if (traced)
        BenchTiming::addStatements(*traced, *trace);
    list.finishCounting();
    *rows = list.dataRowCount();
    if (traced)
        BenchTiming::addStatements(*traced, trace->statements());
    return ms;
}

// The list's first page read alone, as it shows before the list is counted.
Step firstPage(Database &db, const char *name, const ReportRun &run)
{
    const QString sql = run.sql + QStringLiteral(" LIMIT 100");
    Step step{name, 100, {}, {sql}, {}};
    int read = 0;
    step.timing = BenchTiming::firstAndMedian(kRounds, [&](int round) {
        const auto read100 = [&] {
            const Rows rows = db.select(sql, run.values);
            if (!rows.ok())
                std::fprintf(stderr, "%s: %s\n", name, qPrintable(rows.error()));
            read = rows.size();
        };
        if (round > 0)
            return BenchTiming::timed(read100);
        StatementTrace trace(db);
        const double ms = BenchTiming::timed(read100);
        BenchTiming::addStatements(step, trace);
        return ms;
    });
    step.note = QStringLiteral("%1 read").arg(read);
    return step;
}

Step measure(Database &db, const char *name, double aim, const ReportRun &run,
             const ReportList::Layout &layout)
{
    Step step{name, aim, {}, {}, {}};
    int rows = 0;
    step.timing = BenchTiming::firstAndMedian(kRounds, [&](int round) {
        return readList(db, run, layout, &rows, round == 0 ? &step : nullptr);
    });
    step.note = QStringLiteral("%1 rows").arg(rows);
    return step;
}

std::vector<Step> measureModes(AppState &state)
{
    const QDate day = GeneratedShop::fixed().day;
    const QDate monthStart(day.year(), day.month(), 1);
    const QDate yearStart = financialYearStart(day);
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
    // The expiry list as it opens, on the fixed day and two years on, when
    // most batches have expired (the longest list it opens on): the first
    // page alone, then as "&Show" reads it.
    const struct
    {
        const char *page, *whole;
        QDate by;
    } openings[] = {{"expiry as it opens, page", "expiry as it opens", day},
                    {"expiry 2 yrs on, page", "expiry opening 2 yrs on", day.addYears(2)}};
    for (const auto &opening : openings) {
        const ReportRun run = list.expiringBy(opening.by);
        steps.push_back(firstPage(db, opening.page, run));
        steps.push_back(measure(db, opening.whole, 3000, run, ReportList::layout(ReportList::Expiry)));
    }
    return steps;
}

// --- The account ledger and the cash and bank book -----------------------------

// The account of `groups` with the most postings from `from` on.
QString busiest(Database &db, const QStringList &groups, const QDate &from)
{
    QStringList marks;
    QVariantList values{Dates::toStored(from)};
    for (const QString &group : groups) {
        marks << QStringLiteral("?");
        values << group;
    }
    return db.scalar(QStringLiteral("SELECT AccName FROM AccountLedger WHERE BillDate >= ?"
                                    " AND AccType IN (%1) GROUP BY AccName"
                                    " ORDER BY count(*) DESC LIMIT 1")
                         .arg(marks.join(QStringLiteral(", "))),
                     values)
        .toString();
}

// The statements a ledger step's last round began, values written in, each
// replayed alone through the C API (`raw`): where the step's time goes,
// month against five years.
struct Breakdown
{
    const char *name;
    double ms;
    QStringList statements;
    std::vector<double> raw = {};
};
std::vector<Breakdown> breakdowns;

void replayEach(const QString &path, std::vector<Breakdown> &steps)
{
    BenchTiming::RawConnection raw(path);
    for (Breakdown &step : steps) {
        for (const QString &sql : std::as_const(step.statements))
            step.raw.push_back(BenchTiming::replayed(raw, {sql}, step.name));
    }
}

// The statement as its window shows it: the figures, then the list's first
// page of 200 lines, the balance carried over them (the count, which goes
// on while the program is idle, is finished untimed); with `lastPage`, the
// rows counted at once and the list's last page read as well, its balance
// found from the kept totals (a jump to the end), `rounds` times.
Step statement(Database &db, const char *name, double aim,
               const AccountStatement::Criteria &criteria, bool lastPage = false)
{
    Step step{name, aim, {}, {}, {}};
    qint64 lines = 0;
    QString closing;
    step.timing = BenchTiming::firstAndMedian(kRounds, [&](int round) {
        StatementTrace trace(db);
        PagedListModel list(db);
        const double ms = BenchTiming::timed([&] {
            AccountStatement statement(db);
            const Loaded<AccountStatement::Summary> summary = statement.summarize(criteria);
            if (!summary.ok()) {
                std::fprintf(stderr, "%s: %s\n", name, qPrintable(summary.message()));
                return;
            }
            // The list as the window sets it up from the statement's run.
            const ReportRun run =
                statement.run(criteria, std::make_shared<AccountStatement::Summary>());
            list.setPageSize(200);
            Loaded<PagedListModel::Prepared> prepared =
                list.prepare(run.sql, run.values, QStringLiteral("lines"));
            if (!prepared.ok()) {
                std::fprintf(stderr, "%s: %s\n", name, qPrintable(prepared.message()));
                return;
            }
            prepared->running = run.running;
            prepared->keyset = run.keyset;
            list.show(std::move(*prepared));
            closing = list.value(0, 6).toString();
            if (lastPage) {
                list.countRowsNow();
                lines = list.dataRowCount();
                if (lines > 0)
                    closing = list.value(int(lines) - 1, 6).toString()
                        + QStringLiteral(" (closing ") + QString::number(summary->closing, 'f', 2)
                        + QLatin1Char(')');
            }
        });
        // The timed statements alone are replayed raw; the count's plan is
        // printed too.
        const QStringList timed = trace.expanded();
        list.finishCounting();
        lines = list.dataRowCount();
        BenchTiming::addStatements(step, trace);
        step.replay = timed;
        if (round == kRounds - 1)
            breakdowns.push_back({name, ms, timed});
        return ms;
    });
    step.note = QStringLiteral("%1: %2 lines%3")
                    .arg(criteria.account)
                    .arg(lines)
                    .arg(lastPage ? QStringLiteral(", last balance ") + closing : QString());
    return step;
}

// Every line of the statement as an export or a print reads it (a chunk of
// 500 a step, the balance carried), read on from the chunk before by the
// ledger's keyset order, or, `byOffset`, each chunk skipping the lines
// before it as every list read them before.
Step everyLine(Database &db, const char *name, double aim,
               const AccountStatement::Criteria &criteria, bool byOffset)
{
    Step step{name, aim, {}, {}, {}};
    qint64 lines = 0;
    step.timing = BenchTiming::firstAndMedian(kRounds / 2 + 1, [&](int) {
        StatementTrace trace(db);
        const double ms = BenchTiming::timed([&] {
            AccountStatement statement(db);
            PagedListModel list(db);
            list.setPageSize(200);
            Loaded<PagedListModel::Prepared> prepared =
                list.prepare(AccountStatement::linesSql(criteria.span),
                             AccountStatement::linesValues(criteria), QStringLiteral("lines"));
            if (!prepared.ok())
                return;
            prepared->running = statement.runningBalance(criteria.account);
            if (!byOffset)
                prepared->keyset = AccountStatement::linesAfter(criteria.span);
            list.show(std::move(*prepared));
            LongWork::Work work = list.shownRowsWork(
                {}, [&](const PagedListModel::ShownRows &shown, LongWork::Progress &) {
                    lines = shown.rows.size();
                    return LongWork::Step::Done;
                });
            WorkProgress progress;
            while (work.step(progress) == LongWork::Step::More) {
            }
        });
        BenchTiming::addStatements(step, trace);
        return ms;
    });
    step.note = QStringLiteral("%1: %2 lines").arg(criteria.account).arg(lines);
    return step;
}

std::vector<Step> measureLedgers(Database &db)
{
    const QDate day = GeneratedShop::fixed().day;
    const QDate from = financialYearStart(day);
    const QDate to = from.addYears(1).addDays(-1);
    std::vector<Step> steps;
    steps.push_back(statement(db, "fixed party, first page", 100,
                              {GeneratedShop::fixed().party, from, to}));
    const QString party =
        busiest(db, {QStringLiteral("Sundry Debtors"), QStringLiteral("Sundry Creditors")}, from);
    steps.push_back(statement(db, "busiest party's year", 100, {party, from, to}));
    const QString cash = busiest(db, AccountGroups::cashAndBank().groups, QDate(2000, 1, 1));
    steps.push_back(statement(db, "busiest cash book", 100,
                              {cash, from, to, AccountStatement::Span::WholeHistory}));
    steps.push_back(statement(db, "busiest cash book, last page", 100,
                              {cash, from, to, AccountStatement::Span::WholeHistory}, true));
    steps.push_back(everyLine(db, "busiest cash book, every line read on", 3000,
                              {cash, from, to, AccountStatement::Span::WholeHistory}, false));
    steps.push_back(everyLine(db, "busiest cash book, every line by OFFSET", 3000,
                              {cash, from, to, AccountStatement::Span::WholeHistory}, true));
    // The busiest account of all: the sales', every sale bill posts to it.
    steps.push_back(statement(db, "sale accounts' ledger, all years", 100,
                              {QStringLiteral("Sale Accounts"), QDate(2000, 1, 1), to}));
    return steps;
}

// The statements of each ledger step's last round, each replayed alone, the
// month's beside the five years' (the same statements in the same order on
// both, but for a count begun only where the lines are many).
void printBreakdowns(const std::vector<Breakdown> &month, const std::vector<Breakdown> &fiveYears)
{
    std::printf("\nEach statement of the ledgers' last round replayed alone (ms), month / five"
                " years:\n");
    for (size_t i = 0; i < month.size() && i < fiveYears.size(); ++i) {
        const Breakdown &m = month[i];
        const Breakdown &f = fiveYears[i];
        std::printf("\n[%s] program %.2f / %.2f\n", m.name, m.ms, f.ms);
        const qsizetype count = std::max(m.statements.size(), f.statements.size());
        for (qsizetype s = 0; s < count; ++s) {
            BenchTiming::printFigure(s < m.statements.size() ? m.raw.at(size_t(s)) : -1, 8);
            BenchTiming::printFigure(s < f.statements.size() ? f.raw.at(size_t(s)) : -1, 8);
            const QString sql = (s < f.statements.size() ? f.statements : m.statements).at(s);
            std::printf("  %s\n", qPrintable(sql.simplified().left(110)));
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    // "ledgers": the account ledger and the book alone.
    const bool ledgersAlone = arguments.removeAll(QStringLiteral("ledgers")) > 0;
    const QString shops =
        !arguments.isEmpty() ? arguments.first() : GeneratedShop::defaultFolder();
    QTemporaryDir copies;
    std::vector<Step> steps[2];
    std::vector<Breakdown> ledgerStatements[2];
    std::unique_ptr<AppState> fiveYears;
    const GeneratedShop::Span spans[] = {GeneratedShop::Span::Month,
                                         GeneratedShop::Span::FiveYears};
    for (int s = 0; s < 2; ++s) {
        auto state = GeneratedShop::openSpanCopy(spans[s], copies.path(), shops);
        if (!state)
            return 1;
        std::printf("%s shop (%s)\n", qPrintable(GeneratedShop::spanName(spans[s])),
                    qPrintable(state->BusinessMode));
        if (!ledgersAlone)
            steps[s] = measureModes(*state);
        for (Step &step : measureLedgers(state->db()))
            steps[s].push_back(std::move(step));
        ledgerStatements[s] = std::move(breakdowns);
        breakdowns.clear();
        BenchTiming::replayRaw(state->db().path(), steps[s]);
        replayEach(state->db().path(), ledgerStatements[s]);
        if (s == 1)
            fiveYears = std::move(state);
    }
    BenchTiming::printSideBySide(steps[0], steps[1], 26);
    printBreakdowns(ledgerStatements[0], ledgerStatements[1]);
    BenchTiming::printPlans(fiveYears->db(), steps[1]);
    return 0;
}
