// The account ledger and the cash and bank book on a month's and on five
// years' generated shop, each on a copy (the statement rewrites Ledger): the
// fixed party's statement of the fixed day's financial year with its first
// page of 200 lines (aim 100 ms, within 1.5x between the shops), the
// busiest party's year (aim 3 s) and the busiest cash account's whole book
// (aim 3 s), the last run a step at a time as the window runs it, with the
// longest step between two progress reports. Prints its figures and the
// query plans; asserts nothing.
//
//     books_bench [shops folder]

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "books/AccountStatement.h"
#include "core/AccountGroups.h"
#include "core/AppState.h"
#include "core/Dates.h"
#include "core/StatementTrace.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using BenchTiming::Step;
constexpr int kRounds = 5;

QDate yearStart(const QDate &day)
{
    return QDate(day.month() >= 4 ? day.year() : day.year() - 1, 4, 1);
}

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

// The whole build and a first page of the grid, `rounds` times.
Step statement(Database &db, const char *name, double aim,
               const AccountStatement::Criteria &criteria)
{
    Step step{name, aim, {}, {}, {}};
    qint64 lines = 0;
    step.timing = BenchTiming::firstAndMedian(kRounds, [&](int) {
        StatementTrace trace(db);
        const double ms = BenchTiming::timed([&] {
            const Loaded<AccountStatement::Summary> built = AccountStatement(db).build(criteria);
            if (!built.ok()) {
                std::fprintf(stderr, "%s: %s\n", name, qPrintable(built.message()));
                return;
            }
            lines = built->lines;
            db.select(AccountStatement::rowsSql() + QStringLiteral(" LIMIT 200"));
        });
        QStringList reads;
        for (const QString &sql : trace.statements())
            if (!sql.startsWith(QStringLiteral("INSERT")))
                reads << sql;
        BenchTiming::addStatements(step, reads);
        return ms;
    });
    step.note = QStringLiteral("%1: %2 lines").arg(criteria.account).arg(lines);
    return step;
}

// The book as the window runs it, a step at a time: the whole run and its
// longest step.
Step bookInSteps(Database &db, const QString &account)
{
    Step step{"busiest cash book, in steps", 3000, {}, {}, {}};
    double longest = 0;
    int steps = 0;
    step.timing = BenchTiming::firstAndMedian(3, [&](int) {
        const ReportRun run = AccountStatement(db).run(
            {account, {}, {}, AccountStatement::Span::WholeHistory},
            std::make_shared<AccountStatement::Summary>());
        WorkProgress progress;
        steps = 0;
        return BenchTiming::timed([&] {
            for (;;) {
                QElapsedTimer clock;
                clock.start();
                const WorkStep done = run.work(progress);
                longest = std::max(longest, double(clock.nsecsElapsed()) / 1e6);
                ++steps;
                if (done != WorkStep::More)
                    break;
            }
        });
    });
    step.note = QStringLiteral("%1: %2 steps, longest %3 ms")
                    .arg(account)
                    .arg(steps)
                    .arg(longest, 0, 'f', 1);
    return step;
}

std::vector<Step> measure(Database &db)
{
    const QDate day = GeneratedShop::fixed().day;
    const QDate from = yearStart(day);
    const QDate to = from.addYears(1).addDays(-1);
    std::vector<Step> steps;
    steps.push_back(statement(db, "fixed party, first page", 100,
                              {GeneratedShop::fixed().party, from, to}));
    const QString party =
        busiest(db, {QStringLiteral("Sundry Debtors"), QStringLiteral("Sundry Creditors")}, from);
    steps.push_back(statement(db, "busiest party's year", 3000, {party, from, to}));
    const QString cash = busiest(db, AccountGroups::cashAndBank().groups, QDate(2000, 1, 1));
    steps.push_back(statement(db, "busiest cash book", 3000,
                              {cash, from, to, AccountStatement::Span::WholeHistory}));
    steps.push_back(bookInSteps(db, cash));
    return steps;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString shops = argc > 1 ? QString::fromLocal8Bit(argv[1]) : GeneratedShop::defaultFolder();
    QTemporaryDir copies;
    std::vector<Step> steps[2];
    std::unique_ptr<AppState> fiveYears;
    for (int s = 0; s < 2; ++s) {
        const GeneratedShop::Span span =
            s == 0 ? GeneratedShop::Span::Month : GeneratedShop::Span::FiveYears;
        QString error;
        const QString file = GeneratedShop::ensure(span, shops, &error);
        auto copy = file.isEmpty() ? nullptr
                                   : GeneratedShop::openCopy(
                                         QDir(copies.path()).filePath(GeneratedShop::spanName(span)),
                                         file);
        if (!copy) {
            std::fprintf(stderr, "no copy of the %s shop: %s\n",
                         qPrintable(GeneratedShop::spanName(span)), qPrintable(error));
            return 1;
        }
        steps[s] = measure(copy->db());
        if (s == 1)
            fiveYears = std::move(copy);
    }
    BenchTiming::printSideBySide(steps[0], steps[1], 20);
    BenchTiming::printPlans(fiveYears->db(), steps[1]);
    return 0;
}
