#pragma once

#include "core/Database.h"
#include "core/StatementTrace.h"

#include <QElapsedTimer>
#include <QStringList>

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
// statement it ran (for the query plans).
struct Step
{
    const char *name;
    double aim;
    Timing timing;
    QStringList statements;
    QString note;
};

// Adds the statements a round ran that the step has not seen yet.
inline void addStatements(Step &step, const QStringList &ran)
{
    for (const QString &sql : ran)
        if (!step.statements.contains(sql))
            step.statements << sql;
}

// The month's and the five years' figures of each step side by side.
inline void printSideBySide(const std::vector<Step> &month, const std::vector<Step> &fiveYears,
                            int nameWidth)
{
    std::printf("\n%-*s %12s %12s %14s %8s  %s\n", nameWidth, "step (ms)", "month",
                "five years", "5y first round", "aim", "");
    for (size_t i = 0; i < month.size() && i < fiveYears.size(); ++i) {
        const Step &m = month[i];
        const Step &f = fiveYears[i];
        std::printf("%-*s %12.2f %12.2f %14.2f %8.0f  %s / %s\n", nameWidth, m.name,
                    m.timing.median, f.timing.median, f.timing.first, f.aim, qPrintable(m.note),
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
