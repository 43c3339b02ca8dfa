#pragma once

#include "core/Database.h"
#include "core/Startup.h"
#include "core/StatementTrace.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// How the bench programs time their steps.
namespace BenchTiming {

// The middle one of several timings.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Milliseconds one call of `work` takes.
inline double timed(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

// A step's timings: the first round (a fresh connection, cold pages) and the
// median of the rest.
struct Timing
{
    double first = 0;
    double median = 0;
};

// Runs `round` `count` times (its argument the round's number, from 0).
inline Timing firstAndMedian(int count, const std::function<double(int round)> &round)
{
    Timing timing;
    std::vector<double> rest;
    for (int r = 0; r < count; ++r) {
        const double ms = round(r);
        if (r == 0)
            timing.first = ms;
        else
            rest.push_back(ms);
    }
    timing.median = median(rest);
    return timing;
}

// A step timed on both shops: its aim in ms, its timing, a note, and every
// statement it ran (for the query plans); the statements of one round with
// their values written in, and what they take run again through the C API
// alone ("raw", below 0 where they were not run).
struct Step
{
    const char *name;
    double aim;
    Timing timing;
    QStringList statements;
    QString note;
    QStringList replay = {};
    double raw = -1;
};

// Adds the statements a round ran that the step has not seen yet.
inline void addStatements(Step &step, const QStringList &ran)
{
    for (const QString &sql : ran)
        if (!step.statements.contains(sql))
            step.statements << sql;
}

// The statements of a round: those the step has not seen yet for the
// plans, and all of them, values written in, for the raw replay.
inline void addStatements(Step &step, const StatementTrace &trace)
{
    addStatements(step, trace.statements());
    step.replay = trace.expanded();
}

// A connection of the C API alone on a shop's file, as the program opens
// it, with a stand-in for each SQL function of the program (of the same
// name and arity, giving back its first argument), so its statements run.
class RawConnection
{
public:
    // `key` the file's: a merge file has its own.
    explicit RawConnection(const QString &path, const QByteArray &key = kDatabasePassword)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE,
                        nullptr);
        sqlite3_key(m_db, key.constData(), int(key.size()));
        sqlite3_exec(m_db, "PRAGMA cipher_page_size = 4096; PRAGMA cache_size = -131072;"
                           " PRAGMA secure_delete = OFF",
                     nullptr, nullptr, nullptr);
        const struct
        {
            const char *name;
            int arguments;
        } functions[] = {{"val", 1}, {"stockfigure", 1}, {"roundhalfeven", 2}, {"packfactor", 1}};
        for (const auto &function : functions)
            sqlite3_create_function_v2(m_db, function.name, function.arguments,
                                       SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &firstArgument,
                                       nullptr, nullptr, nullptr);
        // The merge's sum of rows, stood in for by a count.
        sqlite3_create_function_v2(m_db, "rowsdigest", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, nullptr, &countedStep, &countedFinal, nullptr);
    }
    ~RawConnection() { sqlite3_close(m_db); }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    // Runs each statement, every row stepped through; the first failure in
    // `error` (and the rest not run).
    bool run(const QStringList &statements, QString *error)
    {
        for (const QString &statement : statements) {
            const QByteArray sql = statement.toUtf8();
            sqlite3_stmt *stmt = nullptr;
            int rc = sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &stmt, nullptr);
            if (rc == SQLITE_OK) {
                while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                }
            }
            sqlite3_finalize(stmt);
            if (rc != SQLITE_OK && rc != SQLITE_DONE) {
                *error = QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(": ")
                    + statement.left(120);
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
                return false;
            }
        }
        return true;
    }

private:
    static void firstArgument(sqlite3_context *context, int, sqlite3_value **values)
    {
        sqlite3_result_value(context, values[0]);
    }
    static void countedStep(sqlite3_context *context, int, sqlite3_value **)
    {
        if (auto *count = static_cast<sqlite3_int64 *>(
                sqlite3_aggregate_context(context, sizeof(sqlite3_int64))))
            ++*count;
    }
    static void countedFinal(sqlite3_context *context)
    {
        const auto *count = static_cast<sqlite3_int64 *>(sqlite3_aggregate_context(context, 0));
        sqlite3_result_int64(context, count ? *count : 0);
    }

    sqlite3 *m_db = nullptr;
};

// The median of `rounds` replays of `statements` on `raw` (the first round
// left out, as for the program's figures); below 0, with the failure told,
// where one failed. `transient` replays them inside a transaction rolled
// back each time: work the program itself rolled back (a rehearsal) leaves
// the file as it was.
inline double replayed(RawConnection &raw, const QStringList &statements, const char *name,
                       int rounds = 5, bool transient = false)
{
    QStringList replay = statements;
    if (transient)
        replay = QStringList{QStringLiteral("BEGIN")} + replay + QStringList{QStringLiteral("ROLLBACK")};
    QString error;
    const Timing timing = firstAndMedian(rounds, [&](int) {
        return error.isEmpty() ? timed([&] { raw.run(replay, &error); }) : 0.0;
    });
    if (!error.isEmpty())
        std::fprintf(stderr, "%s, raw: %s\n", name, qPrintable(error));
    return error.isEmpty() ? timing.median : -1;
}

// The raw figure of every step that kept its statements: the median of
// `rounds` replays of them on the file at `path` (the first round left
// out, as for the program's figures).
inline void replayRaw(const QString &path, std::vector<Step> &steps, int rounds = 5)
{
    RawConnection raw(path);
    for (Step &step : steps) {
        if (!step.replay.isEmpty())
            step.raw = replayed(raw, step.replay, step.name, rounds);
    }
}

// A figure, or "-" where there is none.
inline void printFigure(double ms, int width)
{
    if (ms < 0)
        std::printf(" %*s", width, "-");
    else
        std::printf(" %*.2f", width, ms);
}

// The month's and the five years' figures of each step side by side, each
// with its statements replayed raw beside it.
inline void printSideBySide(const std::vector<Step> &month, const std::vector<Step> &fiveYears,
                            int nameWidth)
{
    std::printf("\n%-*s %10s %9s %10s %9s %14s %8s  %s\n", nameWidth, "step (ms)", "month",
                "raw", "five years", "raw", "5y first round", "aim", "");
    for (size_t i = 0; i < month.size() && i < fiveYears.size(); ++i) {
        const Step &m = month[i];
        const Step &f = fiveYears[i];
        std::printf("%-*s", nameWidth, m.name);
        printFigure(m.timing.median, 10);
        printFigure(m.raw, 9);
        printFigure(f.timing.median, 10);
        printFigure(f.raw, 9);
        std::printf(" %14.2f %8.0f  %s / %s\n", f.timing.first, f.aim, qPrintable(m.note),
                    qPrintable(f.note));
    }
}

// The query plan of every statement the steps ran (transaction control left
// out), on the five years' shop.
inline void printPlans(Database &db, const std::vector<Step> &steps)
{
    std::printf("\nQuery plans on five years:\n");
    for (const Step &step : steps) {
        std::printf("\n[%s]\n", step.name);
        for (const QString &sql : step.statements) {
            if (sql.startsWith(QLatin1String("BEGIN")) || sql.startsWith(QLatin1String("COMMIT"))
                || sql.startsWith(QLatin1String("SAVEPOINT"))
                || sql.startsWith(QLatin1String("RELEASE")))
                continue;
            std::printf("  %s\n", qPrintable(sql));
            for (const QString &line : StatementTrace::planOf(db, sql))
                std::printf("      %s\n", qPrintable(line));
        }
    }
}

} // namespace BenchTiming
