// Data maintenance on a month's and on five years' trade.
//
//   maintenance_bench [reset] [rebuilds] [period] [deletion] [carry] [merge] [parts]
//   [month | years]
//   (reset, rebuilds, period and merge when none is named; "month": the
//   month's shop alone; "years": the five years' alone)
//
// reset: the reset after a back-up with "Delete All Sales Record" and
//        "Delete All Type Entry" ticked ("Keep Price History" not, so the
//        price history goes too), each step as it runs, against a plain pass
//        reading every row of the tables it empties. The aim: within 8 times
//        the plain pass.
// rebuilds: the four rebuilds of the back-up window, each beside a plain pass
//        reading every row of the table it walks (LocationItem for the
//        stock, PurchaseItems for the other three), with the longest piece
//        between two looks at the progress dialog. The aim: within 10 times
//        the plain pass.
// period: the reset for a new period with every option but "Keep Price
//        History" ticked and both questions answered Yes, each step as it
//        runs, against a plain pass reading every row of Sales, SaleItems,
//        IssueSlips, PurchaseMaster and PurchaseItems (aim: within 8 times);
//        the safety copy before it timed apart; and, before the reset and
//        rolled back, the deletion of a year's bills "Date Wise".
// deletion: that deletion of a year's bills alone, and the patients' dues it
//        leaves against the bills left.
// carry: every bill's lines and returns carried into the opening stock, as
//        the reset for a new period carries them before it deletes the
//        bills, with the record of each bill's share; twice on one copy of
//        each shop, rolled back each time (with TESSELIN_BENCH_DETAIL, the
//        statements of 50 ms or more).
// parts: the stock refresh's kept tables worked out again on the five years'
//        shop under several part sizes (KeptTables::RefillParts), rolled back
//        each time: the whole time, the longest call between two progress
//        steps, the time and the longest call of some tables, so the sizes
//        can be chosen, and, under the default sizes, the rows of every kept
//        table it worked out against the shop's.
// merge: a copy of each shop (under its own key) merged
//        into another copy of the same shop (so every row is present: nothing
//        new), into a copy without the shop's last day of bills (a copy
//        holding a day's new bills), and
//        the month's merged into the five years, stage by stage, against a
//        plain pass reading every row of the merged tables of the other
//        file. The aim: within 10 times the plain pass. The safety copy the
//        merge takes first is timed apart. Where the other file is the
//        month's, the statements the merge ran on both files are replayed
//        through the C API alone ("raw") on fresh copies. With
//        TESSELIN_BENCH_DETAIL, each stage's statements summed by their text.
//
// Built with the tests, it runs the tests' books check after the period
// reset and after each merge, and counts each kind of document of both
// files before a merge and of the merged file after it.
//
// It prints; it never asserts. The shops are written on the first run and
// kept in the build folder; the reset works on a fresh copy of each.

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "core/Database.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/KeptTables.h"
#include "core/Schema.h"
#include "core/Startup.h"
#include "core/StatementTrace.h"
#include "maintenance/BillsByCriteria.h"
#include "maintenance/merge/DatabaseMerge.h"
#include "maintenance/PeriodReset.h"
#include "maintenance/Rebuilds.h"
#include "maintenance/SafetyCopy.h"
#include "maintenance/SelectiveReset.h"
#include "maintenance/SteppedChange.h"
#include "maintenance/StockCarry.h"

#ifdef TESSELIN_BOOKS_CHECK
#include "support/BooksCheck.h"
#endif

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

struct Shop
{
    GeneratedShop::Span span;
    QString kept;
};

using BenchTiming::timed;

// The books check's faults, the first few named.
void printBooks(Database &db, const char *after)
{
#ifdef TESSELIN_BOOKS_CHECK
    const QStringList faults = booksFaults(db);
    std::printf("  books check after %s: %lld faults\n", after, qint64(faults.size()));
    for (int i = 0; i < std::min<int>(5, int(faults.size())); ++i)
        std::printf("    %s\n", qPrintable(faults.at(i)));
#else
    Q_UNUSED(db);
    Q_UNUSED(after);
#endif
}

// The pages the file's rows take (its free pages apart), in MB, and the
// records a reset keeps of what it removed: the identities and the carries.
void printKept(Database &db, const char *when)
{
    const qint64 pages = db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong()
        - db.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
    const qint64 size = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    std::printf("  %s: %.0f MB in use; %lld removed identities, %lld records of carries\n", when,
                double(pages * size) / (1024.0 * 1024.0),
                db.scalar(QStringLiteral("SELECT count(*) FROM %1")
                              .arg(DocumentKinds::removedTable()))
                    .toLongLong(),
                db.scalar(QStringLiteral("SELECT count(*) FROM %1")
                              .arg(DocumentKinds::carriesTable()))
                    .toLongLong());
}

// The documents of each kind with a merge stage, counted by their header's
// keys, and the lines and postings.
QList<qint64> documentCounts(Database &db)
{
    QList<qint64> counts;
    for (const char *sql :
         {"SELECT count(*) FROM Sales", "SELECT count(*) FROM SaleItems",
          "SELECT count(*) FROM Cust_Replacement", "SELECT count(DISTINCT PID) FROM PurchaseMaster",
          "SELECT count(*) FROM PurchaseItems", "SELECT count(*) FROM Payment",
          "SELECT count(*) FROM AccountLedger"})
        counts << db.scalar(QLatin1String(sql)).toLongLong();
    return counts;
}

void printCounts(const char *label, const QList<qint64> &counts)
{
    std::printf("  %-22s bills %lld, lines %lld, returns %lld, purchases %lld, purchase lines "
                "%lld, payments %lld, postings %lld\n",
                label, counts[0], counts[1], counts[2], counts[3], counts[4], counts[5],
                counts[6]);
}

std::unique_ptr<Database> openCopy(const QString &path)
{
    QString error;
    auto db = Database::open(path, kDatabasePassword, &error);
    if (!db)
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(error));
    return db;
}

// The tables the steps empty, in the order they do (the postings' when a
// step walks them for those no document holds).
QStringList emptiedTables(const ResetOptions &options)
{
    QStringList tables;
    for (const SelectiveReset::Step &step : SelectiveReset::stepsFor(options)) {
        QStringList emptied = step.tables;
        if (step.unheldPostings)
            emptied << DocumentKinds::postingsTable();
        for (const QString &table : emptied) {
            if (!tables.contains(table))
                tables << table;
        }
    }
    return tables;
}

// Every field of every row of the tables, read once; gives the rows read.
qint64 readEveryRow(Database &db, const QStringList &tables)
{
    qint64 rows = 0;
    for (const QString &table : tables) {
        Statement select = db.prepare(QStringLiteral("SELECT * FROM ") + Schema::quoteName(table));
        const int columns = select.columnCount();
        while (select.next()) {
            for (int column = 0; column < columns; ++column)
                select.value(column);
            ++rows;
        }
    }
    return rows;
}

bool copyShop(const QString &from, const QString &to)
{
    QFile::remove(to);
    if (QFile::copy(from, to))
        return true;
    std::fprintf(stderr, "%s could not be copied\n", qPrintable(from));
    return false;
}

// A fresh copy of a kept shop in the work folder, opened.
std::unique_ptr<Database> freshCopy(const Shop &shop, const QDir &work)
{
    const QString path = work.filePath(QFileInfo(shop.kept).fileName());
    if (!copyShop(shop.kept, path))
        return nullptr;
    auto db = openCopy(path);
    if (db)
        std::printf("\n%s (%.0f MB)\n", qPrintable(GeneratedShop::spanName(shop.span)),
                    QFileInfo(path).size() / 1e6);
    return db;
}

// Each statement the trace saw take 50 ms or more, cut to a line.
void printSlowStatements(const StatementTrace &trace)
{
    for (const StatementTrace::Timed &ran : trace.timed()) {
        if (ran.ms >= 50)
            std::printf("      %7.0f ms  %s\n", ran.ms, qPrintable(ran.sql.simplified().left(140)));
    }
}

// Runs a change a step at a time, printing each step's time; gives the
// whole time, or a negative one when it failed. `commit` false drops the
// change before its commit, which rolls it back.
// With `detail` (the change's connection), each statement of a step that
// took over 50 ms is printed under it, cut to a line.
double runSteps(SteppedChange &change, bool commit, Database *detail = nullptr)
{
    SteppedChange::State state = SteppedChange::State::More;
    const double total = timed([&] {
        while (state == SteppedChange::State::More) {
            const SteppedChange::Step *step = change.nextStep();
            if (!commit && !step && change.stepsDone() == change.stepCount())
                break;
            const int done = change.stepsDone();
            std::optional<StatementTrace> trace;
            if (detail)
                trace.emplace(*detail);
            const double time = timed([&] { state = change.next(); });
            if (change.stepsDone() > done)
                std::printf("  step %d of %d: %-32s %8.0f ms\n", change.stepsDone(),
                            change.stepCount(), qPrintable(step->name), time);
            if (trace)
                printSlowStatements(*trace);
            else if (state != SteppedChange::State::More)
                std::printf("  %-42s %8.0f ms\n", "commit", time);
        }
    });
    if (state == SteppedChange::State::Failed) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(change.result().message()));
        return -1;
    }
    return total;
}

// The deletion of a year's bills "Date Wise", to the fixed day, step by
// step and rolled back; false when it failed.
bool yearsDeletion(Database &db, bool detail = false)
{
    const QDate to = GeneratedShop::fixed().day;
    BillsByCriteria::Criteria year;
    year.option = BillsByCriteria::dateWise();
    year.from = to.addYears(-1).addDays(1);
    year.to = to;
    std::printf("  \"Date Wise\" from %s to %s, rolled back:\n",
                qPrintable(year.from.toString(Qt::ISODate)), qPrintable(year.to.toString(Qt::ISODate)));
    SteppedChange deletion(db, *BillsByCriteria::stepsFor(year), BillsByCriteria::failure(),
                           QString());
    const double time = runSteps(deletion, false, detail ? &db : nullptr);
    if (time < 0)
        return false;
    std::printf("  the year's deletion: %.0f ms\n", time);
    if (detail) {
        // The patients' dues left, against the bills left added up as their
        // own writes keep them (rows on either side without their match).
        const QString kept = QStringLiteral(
            "SELECT Patient, CForm, MobileNo, BillTo, Bills, Due FROM PatientDues WHERE Bills <> 0");
        const QString bills = QStringLiteral(
            "SELECT Patient, CForm, MobileNo, BillTo, count(*), round(total(PnF), 6) FROM Sales"
            " GROUP BY Patient, CForm, MobileNo, BillTo");
        const Scalar unlike = db.scalar(
            QStringLiteral("SELECT (SELECT count(*) FROM (%1 EXCEPT %2))"
                           " + (SELECT count(*) FROM (%2 EXCEPT %1))")
                .arg(kept, bills));
        std::printf("  patients' dues unlike the bills left: %s\n",
                    qPrintable(unlike.ok() ? unlike.toString() : unlike.error()));
    }
    return true;
}

// The year's deletion alone, on a fresh copy of each shop, with the
// statements that took its steps' time.
void deletionSection(const std::vector<Shop> &shops, const QDir &work)
{
    std::printf("\n== The deletion of a year's bills \"Date Wise\"\n");
    for (const Shop &shop : shops) {
        auto db = freshCopy(shop, work);
        if (!db || !yearsDeletion(*db, true))
            return;
        const QString path = db->path();
        db.reset();
        QFile::remove(path);
    }
}

void periodSection(const std::vector<Shop> &shops, const QDir &work)
{
    const QStringList tables = {QStringLiteral("Sales"), QStringLiteral("SaleItems"),
                                QStringLiteral("IssueSlips"), QStringLiteral("PurchaseMaster"),
                                QStringLiteral("PurchaseItems")};
    std::printf("\n== The reset for a new period, every option but \"Keep Price History\", "
                "against a plain pass reading every row of %s\n",
                qPrintable(tables.join(QStringLiteral(", "))));
    const PeriodResetOptions options = PeriodResetOptions::everyOption();
    for (const Shop &shop : shops) {
        auto db = freshCopy(shop, work);
        if (!db)
            return;
        qint64 rows = 0;
        const double cold = timed([&] { rows = readEveryRow(*db, tables); });
        const double pass = timed([&] { rows = readEveryRow(*db, tables); });
        std::printf("  plain pass: %lld rows, %.0f ms (first read %.0f ms)\n", rows, pass, cold);

        if (!yearsDeletion(*db))
            return;
        printKept(*db, "before the reset");

        const double copy = timed([&] {
            const Loaded<QString> written =
                SafetyCopy::write(*db, work.path(), QDateTime::currentDateTime());
            if (!written.ok())
                std::fprintf(stderr, "no safety copy: %s\n", qPrintable(written.message()));
        });
        std::printf("  safety copy: %.0f ms\n", copy);
        QDir(work.filePath(QStringLiteral("Backup"))).removeRecursively();

        SteppedChange reset(*db, PeriodReset::stepsFor(options, {true, true}),
                            PeriodReset::failure(), PeriodReset::done());
        // TESSELIN_BENCH_DETAIL names each statement of 50 ms or more.
        const double total = runSteps(
            reset, true, qEnvironmentVariableIsSet("TESSELIN_BENCH_DETAIL") ? db.get() : nullptr);
        if (total < 0)
            return;
        std::printf("  period reset: %.0f ms, %.2fx the plain pass (aim: within 8x)\n", total,
                    total / pass);
        printBooks(*db, "the reset");
        printKept(*db, "after the reset");
        const QString path = db->path();
        db.reset();
        QFile::remove(path);
    }
}

void resetSection(const std::vector<Shop> &shops, const QDir &work)
{
    ResetOptions options;
    options.sales = true;
    options.allPostings = true;
    const QStringList tables = emptiedTables(options);
    std::printf("\n== The reset with \"Delete All Sales Record\" and \"Delete All Type Entry\" "
                "against a plain pass reading every row of %s\n",
                qPrintable(tables.join(QStringLiteral(", "))));
    for (const Shop &shop : shops) {
        auto db = freshCopy(shop, work);
        if (!db)
            return;
        const QString path = db->path();
        qint64 rows = 0;
        const double cold = timed([&] { rows = readEveryRow(*db, tables); });
        const double pass = timed([&] { rows = readEveryRow(*db, tables); });
        std::printf("  plain pass: %lld rows, %.0f ms (first read %.0f ms)\n", rows, pass, cold);

        // The reset as the window runs it.
        const std::unique_ptr<SteppedChange> reset = SelectiveReset::change(*db, options);
        const double total = runSteps(*reset, true);
        if (total < 0)
            return;
        std::printf("  reset: %.0f ms, %.2fx the plain pass (aim: within 8x)\n", total,
                    total / pass);
        db.reset();
        QFile::remove(path);
    }
}

// Each kept table as the stock refresh left it against the table's own fill
// run whole, rolled back: the rows found on one side only, exactly and with
// every real figure rounded to four places (sums added in another order may
// differ in their last bits).
void compareWithWholeFills(Database &db)
{
    std::printf("  the kept tables against their whole fills (rows on one side only, exact /"
                " rounded to 4 places):\n");
    Save save(db, QStringLiteral("The kept tables could not be compared."));
    for (const Schema::Kept &kept : Schema::kept()) {
        const QString table = Schema::quoteName(kept.table);
        QStringList exact;
        QStringList rounded;
        Statement info = db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (info.next()) {
            const QString column = Schema::quoteName(info.text(1));
            exact << column;
            rounded << (info.text(2).startsWith(QLatin1String("REAL"), Qt::CaseInsensitive)
                            ? QStringLiteral("round(%1, 4)").arg(column)
                            : column);
        }
        info = Statement();
        const auto differing = [&](const QStringList &columns) {
            const QString list = columns.join(QStringLiteral(", "));
            return save
                .scalar(QStringLiteral("SELECT (SELECT count(*) FROM (SELECT %1 FROM %2 EXCEPT"
                                       " SELECT %1 FROM temp.RefreshedRows)) + (SELECT count(*)"
                                       " FROM (SELECT %1 FROM temp.RefreshedRows EXCEPT SELECT %1"
                                       " FROM %2))")
                            .arg(list, table))
                .toLongLong();
        };
        const qint64 rows = save.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
        if (!save.exec(QStringLiteral("DROP TABLE IF EXISTS temp.RefreshedRows"))
            || !save.exec(QStringLiteral("CREATE TEMP TABLE RefreshedRows AS SELECT * FROM ") + table)
            || !save.exec(QStringLiteral("DELETE FROM ") + table) || !save.exec(kept.fill)
            || (!kept.marker.isEmpty() && !save.exec(kept.marker))) {
            std::fprintf(stderr, "%s could not be compared: %s\n", qPrintable(kept.table),
                         qPrintable(save.error()));
            return;
        }
        std::printf("    %-20s %9lld rows: %lld / %lld\n", qPrintable(kept.table), rows,
                    differing(exact), differing(rounded));
    }
}

void rebuildsSection(const std::vector<Shop> &shops, const QDir &work)
{
    std::printf("\n== The rebuilds against a plain pass reading every row of the table each "
                "walks\n");
    struct Walked
    {
        RebuildKind kind;
        const char *table;
    };
    const Walked rebuilds[] = {{RebuildKind::Stock, "LocationItem"},
                               {RebuildKind::Mrp, "PurchaseItems"},
                               {RebuildKind::PriceHistory, "PurchaseItems"},
                               {RebuildKind::Expiry, "PurchaseItems"}};
    // The stock refresh of each shop, for the side-by-side line: its time,
    // the items it set and the statements it ran (one pass, none per item).
    struct Refresh
    {
        double ms = 0;
        qint64 items = 0;
        qsizetype statements = 0;
    };
    std::vector<Refresh> refreshes;
    for (const Shop &shop : shops) {
        auto db = freshCopy(shop, work);
        if (!db)
            return;
        const QString path = db->path();
        // Each kept table worked out again alone, as the stock refresh
        // does after its one statement, rolled back: where its time goes.
        {
            Save save(*db, QStringLiteral("The kept tables could not be worked out."));
            double all = 0;
            QStringList fresh;
            for (const Schema::Kept &kept : Schema::kept()) {
                bool done = false;
                const double ms = timed([&] { done = KeptTables::refill(save, kept, fresh); });
                fresh << kept.table;
                all += ms;
                std::printf("  refill of %-20s %8.0f ms%s\n", qPrintable(kept.table), ms,
                            done ? "" : " (failed)");
            }
            std::printf("  every kept table: %.0f ms\n", all);
        }
        for (const Walked &walked : rebuilds) {
            const QStringList table{QLatin1String(walked.table)};
            qint64 rows = 0;
            readEveryRow(*db, table);
            const double pass = timed([&] { rows = readEveryRow(*db, table); });
            Rebuilds rebuild(*db, walked.kind);
            Rebuilds::State state = Rebuilds::State::More;
            qint64 walkedRows = 0;
            double longest = 0;
            std::optional<StatementTrace> trace;
            if (walked.kind == RebuildKind::Stock)
                trace.emplace(*db);
            const double total = timed([&] {
                while (state == Rebuilds::State::More)
                    longest = std::max(longest, timed([&] {
                        state = rebuild.next([&](const QString &, qint64 done, qint64) {
                            walkedRows = done;
                        });
                    }));
            });
            if (state != Rebuilds::State::Done) {
                std::fprintf(stderr, "%s failed: %s\n", qPrintable(Rebuilds::title(walked.kind)),
                             qPrintable(rebuild.result().message()));
                return;
            }
            if (trace) {
                refreshes.push_back({total, walkedRows, trace->statements().size()});
                trace.reset();
            }
            std::printf("  %-20s %8lld rows %8.0f ms, longest piece %5.0f ms; plain pass of "
                        "%s (%lld rows) %6.0f ms: %.2fx (aim: within 10x)\n",
                        qPrintable(Rebuilds::title(walked.kind)), walkedRows, total, longest,
                        walked.table, rows, pass, total / pass);
            if (walked.kind == RebuildKind::Stock)
                compareWithWholeFills(*db);
        }
        db.reset();
        QFile::remove(path);
    }
    if (refreshes.size() == 2)
        std::printf("  Stock Refresh side by side: month %.0f ms (%lld items, %lld statements),"
                    " five years %.0f ms (%lld items, %lld statements)\n",
                    refreshes[0].ms, refreshes[0].items, qint64(refreshes[0].statements),
                    refreshes[1].ms, refreshes[1].items, qint64(refreshes[1].statements));
}

// The shop at `path` as it stood the evening before its last day: that
// day's bills deleted "Date Wise" and the record of their removal dropped,
// so that the shop itself is a copy holding a day's bills this file never
// had.
bool withoutLastDay(const QString &path)
{
    auto db = openCopy(path);
    if (!db)
        return false;
    const Scalar last = db->scalar(QStringLiteral("SELECT max(BillDate) FROM Sales"));
    const Scalar before = db->scalar(
        QStringLiteral("SELECT coalesce(max(rowid), 0) FROM ") + DocumentKinds::removedTable());
    if (!last.ok() || !before.ok()) {
        std::fprintf(stderr, "the last day: %s\n", qPrintable(last.error() + before.error()));
        return false;
    }
    BillsByCriteria::Criteria day;
    day.option = BillsByCriteria::dateWise();
    day.from = Dates::fromStored(last.toString());
    day.to = day.from;
    SteppedChange deletion(*db, *BillsByCriteria::stepsFor(day), BillsByCriteria::failure(),
                           QString());
    const double time = runSteps(deletion, true);
    if (time < 0)
        return false;
    Statement forget = db->prepare(QStringLiteral("DELETE FROM %1 WHERE rowid > ?")
                                       .arg(DocumentKinds::removedTable()));
    forget.bindAll({before.value()});
    if (!forget.exec()) {
        std::fprintf(stderr, "the record of removals: %s\n", qPrintable(forget.error()));
        return false;
    }
    std::printf("  the open file without the bills of %s (%.0f ms, not the merge's)\n",
                qPrintable(day.from.toString(Qt::ISODate)), time);
    return true;
}

// With TESSELIN_BENCH_DETAIL, where a merge's time goes: each statement of
// either file summed over a stage (a look-up run once a row costs more in
// all than any one run of it), those of 50 ms or more printed as the stage
// ends, and the ten largest of the whole merge at its end.
class MergeStatements
{
public:
    // Takes what `trace` timed since the last look; `from` is where that
    // look left it.
    void take(const StatementTrace &trace, const char *file, qsizetype &from)
    {
        const QList<StatementTrace::Timed> &ran = trace.timed();
        for (; from < ran.size(); ++from) {
            Summed &summed = m_stage[QString::fromLatin1(file) + QStringLiteral(": ")
                                     + ran.at(from).sql.simplified().left(150)];
            summed.ms += ran.at(from).ms;
            ++summed.runs;
        }
    }
    void endStage(const QString &stage)
    {
        std::vector<std::pair<QString, Summed>> slow;
        for (auto s = m_stage.cbegin(); s != m_stage.cend(); ++s) {
            if (s.value().ms >= 50)
                slow.emplace_back(s.key(), s.value());
        }
        std::sort(slow.begin(), slow.end(),
                  [](const auto &a, const auto &b) { return a.second.ms > b.second.ms; });
        for (const auto &[sql, summed] : slow) {
            std::printf("      %7.0f ms %8lld runs  %s\n", summed.ms, summed.runs, qPrintable(sql));
            m_largest.push_back({summed.ms, stage + QStringLiteral(" | ") + sql});
        }
        m_stage.clear();
    }
    void printLargest()
    {
        std::sort(m_largest.begin(), m_largest.end(),
                  [](const auto &a, const auto &b) { return a.first > b.first; });
        std::printf("  the ten largest statements:\n");
        for (size_t i = 0; i < std::min<size_t>(10, m_largest.size()); ++i)
            std::printf("    %7.0f ms  %s\n", m_largest[i].first, qPrintable(m_largest[i].second));
    }

private:
    struct Summed
    {
        double ms = 0;
        qint64 runs = 0;
    };
    QHash<QString, Summed> m_stage;
    std::vector<std::pair<double, QString>> m_largest;
};

// What a merge took: its time and its plain pass's, none when it failed.
struct MergeTimes
{
    double merge = 0;
    double pass = 0;
    double fileCopy = 0;
};

// The merge of `otherShop`'s copy into a copy of
// `openShop`, beside a plain pass reading every row of the merged tables of
// the other file.
std::optional<MergeTimes> benchMerge(const QString &label, const QString &openShop,
                                     const QString &otherShop, const QStringList &tables,
                                     const QDir &work, bool raw, bool dayNew = false)
{
    const QString openPath = work.filePath(QStringLiteral("Database.mdb"));
    const QString otherPath = work.filePath(QStringLiteral("Other.mdb"));
    // The shop's file copied whole, as a shopkeeper copies it: the measure
    // a merge is set against.
    bool copied = false;
    const double fileCopy = timed([&] { copied = copyShop(openShop, openPath); });
    if (!copied || !copyShop(otherShop, otherPath))
        return std::nullopt;
    if (dayNew && !withoutLastDay(openPath))
        return std::nullopt;
    std::printf("\n%s (%.0f MB into %.0f MB)\n", qPrintable(label),
                QFileInfo(otherPath).size() / 1e6, QFileInfo(openPath).size() / 1e6);
    // The other file is read under the shop's own key, not keyed anew as a
    // merge file: the merge reads a file alike whatever its key, and keying
    // five years' file anew takes minutes.
    auto db = openCopy(openPath);
    QString error;
    auto other = Database::openReadOnly(otherPath, kDatabasePassword, &error);
    if (!db || !other) {
        std::fprintf(stderr, "cannot open the merge file: %s\n", qPrintable(error));
        return std::nullopt;
    }
    qint64 rows = 0;
    const double cold = timed([&] { rows = readEveryRow(*other, tables); });
    const double pass = timed([&] { rows = readEveryRow(*other, tables); });
    std::printf("  plain pass: %lld rows, %.0f ms (first read %.0f ms)\n", rows, pass, cold);
    const QList<qint64> openCounts = documentCounts(*db);
    const QList<qint64> otherCounts = documentCounts(*other);

    const double copy = timed([&] {
        const Loaded<QString> written =
            SafetyCopy::write(*db, work.path(), QDateTime::currentDateTime());
        if (!written.ok())
            std::fprintf(stderr, "safety copy: %s\n", qPrintable(written.message()));
    });
    std::printf("  safety copy: %.0f ms (apart from the merge)\n", copy);

    // Each stage's time, printed as the next begins.
    QString stage;
    QElapsedTimer stageClock;
    qint64 stageRows = 0;
    const bool detail = qEnvironmentVariableIsSet("TESSELIN_BENCH_DETAIL");
    MergeStatements statements;
    // What the merge asks of each file, for the raw replay (or its times).
    std::optional<StatementTrace> mine;
    std::optional<StatementTrace> theirs;
    qsizetype mineFrom = 0;
    qsizetype theirsFrom = 0;
    const auto traced = [&] {
        if (!raw && !detail)
            return;
        // A trace kept whole only for the replay: else it is started again
        // after each piece, so that five years' statements are never held.
        if (mine && detail) {
            statements.take(*mine, "open", mineFrom);
            statements.take(*theirs, "other", theirsFrom);
        }
        if (!raw || !mine) {
            mine.reset();
            theirs.reset();
            mine.emplace(*db);
            theirs.emplace(*other);
            mineFrom = theirsFrom = 0;
        }
    };
    const auto endStage = [&] {
        traced();
        if (!stage.isEmpty())
            std::printf("  %-36s %9lld rows %8lld ms\n", qPrintable(stage), stageRows,
                        stageClock.elapsed());
        if (detail)
            statements.endStage(stage);
    };
    Loaded<MergeReport> report = MergeReport();
    traced();
    const double total = timed([&] {
        report = DatabaseMerge::run(*db, *other, {}, [&](const WorkProgress &progress) {
            if (progress.step() != stage) {
                endStage();
                stage = progress.step();
                stageClock.start();
            } else {
                traced();
            }
            stageRows = progress.total();
            return true;
        });
    });
    endStage();
    if (detail)
        statements.printLargest();
    const QStringList mineRan = mine ? mine->expanded() : QStringList();
    const QStringList theirsRan = theirs ? theirs->expanded() : QStringList();
    mine.reset();
    theirs.reset();
    if (!report.ok()) {
        std::fprintf(stderr, "the merge failed: %s\n", qPrintable(report.message()));
        return std::nullopt;
    }
    std::printf("  merge: %.0f ms, %.2fx the plain pass (aim: within 10x), %.2fx a plain copy of"
                " the file (%.0f ms); %lld rows added\n",
                total, total / pass, total / fileCopy, fileCopy, report->added());
    if (raw) {
        // The same statements, values written in, each prepared and stepped
        // through by the C API: the open file's on a fresh copy of the open
        // shop, the other file's on the other file.
        const QString replayPath = work.filePath(QStringLiteral("Replay.mdb"));
        if (copyShop(openShop, replayPath)) {
            QString error;
            double mineMs = 0;
            double theirsMs = 0;
            {
                BenchTiming::RawConnection open(replayPath);
                mineMs = timed([&] { open.run(mineRan, &error); });
            }
            if (error.isEmpty()) {
                BenchTiming::RawConnection merged(otherPath);
                theirsMs = timed([&] { merged.run(theirsRan, &error); });
            }
            if (!error.isEmpty())
                std::fprintf(stderr, "raw replay: %s\n", qPrintable(error));
            else
                std::printf("  raw: %.0f ms (%lld statements on the open file %.0f ms, %lld on"
                            " the other %.0f ms); the merge %.2fx raw\n",
                            mineMs + theirsMs, qint64(mineRan.size()), mineMs,
                            qint64(theirsRan.size()), theirsMs, total / (mineMs + theirsMs));
            QFile::remove(replayPath);
        }
    }
    printCounts("open file before:", openCounts);
    printCounts("other file:", otherCounts);
    printCounts("merged file:", documentCounts(*db));
    std::printf("  (a document of both files, same key, party and date, is kept once)\n");
    printBooks(*db, "the merge");
    db.reset();
    other.reset();
    QFile::remove(openPath);
    QFile::remove(otherPath);
    QDir(work.filePath(QStringLiteral("Backup"))).removeRecursively();
    return MergeTimes{total, pass, fileCopy};
}

void mergeSection(const std::vector<Shop> &shops, const QDir &work)
{
    QStringList tables;
    for (const DatabaseMerge::Stage &stage : DatabaseMerge::stages())
        tables << stage.table;
    std::printf("\n== The merge of a shop's copy into the shop (every "
                "row present), and of the month into the five years, against a plain pass "
                "reading every row of %s of the other file\n",
                qPrintable(tables.join(QStringLiteral(", "))));
    // The five years' statements, values written in, would not fit in
    // memory: only the month's merges are replayed raw.
    QStringList sideBySide;
    const auto shown = [&sideBySide](const QString &label, const std::optional<MergeTimes> &times) {
        sideBySide << (times ? QStringLiteral("%1 %2 ms (%3x its plain pass, %4x a plain copy)")
                                   .arg(label)
                                   .arg(times->merge, 0, 'f', 0)
                                   .arg(times->merge / times->pass, 0, 'f', 2)
                                   .arg(times->merge / times->fileCopy, 0, 'f', 2)
                             : label + QStringLiteral(" failed"));
    };
    for (const Shop &shop : shops) {
        // Nothing new: every document of the other file is held here alike.
        const QString label = GeneratedShop::spanName(shop.span) + QStringLiteral(" into itself");
        shown(label, benchMerge(label, shop.kept, shop.kept, tables, work,
                                shop.span == GeneratedShop::Span::Month));
        const QString day =
            GeneratedShop::spanName(shop.span) + QStringLiteral(" with a day's new bills");
        shown(day, benchMerge(day, shop.kept, shop.kept, tables, work, false, true));
    }
    if (shops.size() == 2)
        shown(QStringLiteral("month into five-years"),
              benchMerge(QStringLiteral("month into five-years"), shops[1].kept, shops[0].kept,
                         tables, work, true));
    std::printf("\n  Merge side by side: %s\n", qPrintable(sideBySide.join(QStringLiteral("; "))));
}

// The bills' carry into the opening stock alone, rolled back.
void carrySection(const std::vector<Shop> &shops, const QDir &work)
{
    std::printf("\n== Every bill carried into the opening stock, with the record of its shares\n");
    for (const Shop &shop : shops) {
        auto db = freshCopy(shop, work);
        if (!db)
            return;
        for (const char *run : {"first", "again"}) {
            std::optional<StatementTrace> trace;
            if (qEnvironmentVariableIsSet("TESSELIN_BENCH_DETAIL"))
                trace.emplace(*db);
            bool carried = false;
            const double time = timed([&] {
                Save save(*db, QStringLiteral("The carry failed."));
                StockCarry::Gone gone;
                gone.slips = StockCarry::Chosen{};
                carried = StockCarry::intoOpenings(save, gone);
                if (!carried)
                    std::fprintf(stderr, "failed: %s\n", qPrintable(save.error()));
            });
            if (!carried)
                return;
            std::printf("  %s: %.0f ms\n", run, time);
            if (trace)
                printSlowStatements(*trace);
        }
        const QString path = db->path();
        db.reset();
        QFile::remove(path);
    }
}

// Every kept table worked out again a part at a time, as the stock refresh
// does, under each size of part, on one copy of the five years' shop.
void partsSection(const std::vector<Shop> &shops, const QDir &work)
{
    std::printf("\n== The kept tables worked out again under several part sizes\n");
    auto db = freshCopy(shops.back(), work);
    if (!db)
        return;
    std::vector<const Schema::Kept *> tables;
    for (const Schema::Kept &kept : Schema::kept())
        tables.push_back(&kept);
    // The defaults first and last; between them runs of bills and postings
    // of twice their size and more (the sizes before the tables of months
    // kept their indexes as they were filled), and every item in one run
    // (the lines' years in one statement).
    const KeptTables::RefillParts defaults;
    const KeptTables::RefillParts sizes[] = {
        defaults,
        {40000, 200000, defaults.msPerCall, defaults.itemMonthsPerPart},
        {defaults.billsPerPart, defaults.postingsPerPart, defaults.msPerCall,
         std::numeric_limits<qint64>::max()},
        defaults,
    };
    const auto longestOf = [](const std::map<QString, double> &longest, const char *table) {
        const auto found = longest.find(QLatin1String(table));
        return found == longest.end() ? 0.0 : found->second;
    };
    // The shop as it was, to compare the kept tables worked out with.
    const QString beforePath = work.filePath(QStringLiteral("before.mdb"));
    if (!copyShop(db->path(), beforePath))
        return;
    // The shops' pages are of 4096 bytes, as the bench's raw connections
    // read them.
    if (!db->exec(QStringLiteral("PRAGMA cipher_default_page_size = 4096"))
        || !db->exec(QStringLiteral("ATTACH DATABASE ? AS before KEY ?"),
                  {beforePath, QString::fromLatin1(kDatabasePassword)})) {
        std::fprintf(stderr, "the shop as it was could not be attached: %s\n",
                     qPrintable(db->lastError()));
        return;
    }
    // Each kept table's rows without their match in the shop's, and the
    // shop's without theirs: its figures to six places (sums added up in
    // other runs differ in the last bits), its names in one case (either
    // spelling of a name grouped without regard to case may be kept).
    const auto unlike = [&db](const Schema::Kept &kept) -> QString {
        QStringList fields;
        const Rows columns =
            db->select(QStringLiteral("PRAGMA table_info(%1)").arg(Schema::quoteName(kept.table)));
        for (int c = 0; c < columns.size(); ++c) {
            const QString name = Schema::quoteName(columns.at(c).text(QStringLiteral("name")));
            const QString type = columns.at(c).text(QStringLiteral("type")).toUpper();
            fields << (type == QLatin1String("REAL")   ? QStringLiteral("round(%1, 6)").arg(name)
                       : type == QLatin1String("TEXT") ? QStringLiteral("upper(%1)").arg(name)
                                                       : name);
        }
        const QString list = fields.join(QStringLiteral(", "));
        const QString one = QStringLiteral("(SELECT count(*) FROM (SELECT %1 FROM %2.%4 EXCEPT"
                                           " SELECT %1 FROM %3.%4))");
        const Scalar differ = db->scalar(QStringLiteral("SELECT %1 + %2").arg(
            one.arg(list, QStringLiteral("main"), QStringLiteral("before"), kept.table),
            one.arg(list, QStringLiteral("before"), QStringLiteral("main"), kept.table)));
        if (!differ.ok())
            return differ.error();
        return differ.toInt() == 0 ? QString() : differ.toString();
    };
    for (const KeptTables::RefillParts &parts : sizes) {
        Save save(*db, QStringLiteral("The kept tables could not be worked out."));
        KeptTables::Refills refills(tables, {}, parts);
        double longest = 0;
        QString longestTable;
        std::map<QString, double> perTable, longestCall;
        bool failed = false;
        const double total = timed([&] {
            while (!refills.done() && !failed) {
                const QString table = tables.at(size_t(refills.tablesDone()))->table;
                KeptTables::Refills::Step step = KeptTables::Refills::Step::Part;
                std::optional<StatementTrace> trace;
                trace.emplace(*db);
                const double ms = timed([&] { step = refills.next(save); });
                // The statements of a long call, the first time through.
                if (ms >= 1000 && &parts == &sizes[0]) {
                    for (const StatementTrace::Timed &ran : trace->timed())
                        if (ran.ms >= 200)
                            std::printf("      %s: %7.0f ms  %s\n", qPrintable(table), ran.ms,
                                        qPrintable(ran.sql.simplified().left(120)));
                }
                trace.reset();
                failed = step == KeptTables::Refills::Step::Failed;
                perTable[table] += ms;
                longestCall[table] = std::max(longestCall[table], ms);
                if (ms > longest) {
                    longest = ms;
                    longestTable = table;
                }
            }
        });
        if (failed) {
            std::fprintf(stderr, "the kept tables failed: %s\n", qPrintable(save.error()));
            return;
        }
        // Every kept table against the shop's, the first and last time (the
        // defaults).
        QStringList differ;
        if (&parts == &sizes[0] || &parts == &std::end(sizes)[-1]) {
            for (const Schema::Kept *kept : tables) {
                const QString rows = unlike(*kept);
                if (!rows.isEmpty())
                    differ << kept->table + QStringLiteral(" ") + rows;
            }
            if (differ.isEmpty())
                differ << QStringLiteral("none");
        } else {
            differ << QStringLiteral("not compared");
        }
        std::printf("  bills %6lld, postings %8lld, item months %7lld a part: %7.0f ms, longest"
                    " call %5.0f ms (%s); PostingTotals %5.0f ms (longest call %5.0f),"
                    " SaleItemMonths %5.0f ms (%5.0f), SaleItemYears %5.0f ms (%5.0f),"
                    " PartyBillDays %5.0f ms (%5.0f); kept tables' rows unlike the shop's: %s\n",
                    parts.billsPerPart, parts.postingsPerPart,
                    // -1: every item in one run.
                    parts.itemMonthsPerPart == std::numeric_limits<qint64>::max()
                        ? -1
                        : parts.itemMonthsPerPart,
                    total, longest, qPrintable(longestTable),
                    perTable[QStringLiteral("PostingTotals")], longestOf(longestCall, "PostingTotals"),
                    perTable[QStringLiteral("SaleItemMonths")], longestOf(longestCall, "SaleItemMonths"),
                    perTable[QStringLiteral("SaleItemYears")], longestOf(longestCall, "SaleItemYears"),
                    perTable[QStringLiteral("PartyBillDays")], longestOf(longestCall, "PartyBillDays"),
                    qPrintable(differ.join(QStringLiteral(", "))));
        std::fflush(stdout);
    }
    const QString path = db->path();
    db.reset();
    QFile::remove(path);
    QFile::remove(beforePath);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList wanted = app.arguments().mid(1);
    if (wanted.isEmpty())
        wanted = {QStringLiteral("reset"), QStringLiteral("rebuilds"), QStringLiteral("period"),
                  QStringLiteral("merge")};

    // Beside the program, not among the shops: the shops' folder may be
    // shared by several builds, each running its own bench.
    QDir work(QCoreApplication::applicationDirPath() + QStringLiteral("/maintenance-work"));
    work.removeRecursively();
    work.mkpath(QStringLiteral("."));
    // "month" leaves the five years out: they are slow to write the first time.
    std::vector<GeneratedShop::Span> spans{GeneratedShop::Span::Month};
    if (wanted.removeAll(QStringLiteral("years")))
        spans = {GeneratedShop::Span::FiveYears};
    else if (!wanted.removeAll(QStringLiteral("month")))
        spans.push_back(GeneratedShop::Span::FiveYears);
    if (wanted.isEmpty())
        wanted = {QStringLiteral("reset"), QStringLiteral("rebuilds"), QStringLiteral("period"),
                  QStringLiteral("merge")};
    std::vector<Shop> shops;
    for (const GeneratedShop::Span span : spans) {
        QString error;
        const QString kept = GeneratedShop::ensure(span, GeneratedShop::defaultFolder(), &error);
        if (kept.isEmpty()) {
            std::fprintf(stderr, "The %s shop could not be written: %s\n",
                         qPrintable(GeneratedShop::spanName(span)), qPrintable(error));
            return 1;
        }
        shops.push_back({span, kept});
    }
    if (wanted.contains(QStringLiteral("reset")))
        resetSection(shops, work);
    if (wanted.contains(QStringLiteral("rebuilds")))
        rebuildsSection(shops, work);
    if (wanted.contains(QStringLiteral("period")))
        periodSection(shops, work);
    if (wanted.contains(QStringLiteral("deletion")))
        deletionSection(shops, work);
    if (wanted.contains(QStringLiteral("carry")))
        carrySection(shops, work);
    if (wanted.contains(QStringLiteral("merge")))
        mergeSection(shops, work);
    if (wanted.contains(QStringLiteral("parts")))
        partsSection(shops, work);
    work.removeRecursively();
    return 0;
}
