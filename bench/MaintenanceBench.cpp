// Data maintenance on a month's and on five years' trade.
//
//   maintenance_bench [reset] [rebuilds]     (all sections when none is named)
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
//
// It prints; it never asserts. The shops are written on the first run and
// kept in the build folder; the reset works on a fresh copy of each.

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "core/Startup.h"
#include "maintenance/Rebuilds.h"
#include "maintenance/SelectiveReset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Shop
{
    GeneratedShop::Span span;
    QString kept;
};

using BenchTiming::timed;

std::unique_ptr<Database> openCopy(const QString &path)
{
    QString error;
    auto db = Database::open(path, kDatabasePassword, &error);
    if (!db)
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(error));
    return db;
}

// The tables the steps empty, in the order they do (the postings' when a
// step removes them all).
QStringList emptiedTables(const ResetOptions &options)
{
    QStringList tables;
    for (const SelectiveReset::Step &step : SelectiveReset::stepsFor(options)) {
        QStringList emptied = step.tables;
        if (step.allPostings)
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
        const QString path = work.filePath(QFileInfo(shop.kept).fileName());
        QFile::remove(path);
        if (!QFile::copy(shop.kept, path)) {
            std::fprintf(stderr, "%s could not be copied\n", qPrintable(shop.kept));
            return;
        }
        auto db = openCopy(path);
        if (!db)
            return;
        std::printf("\n%s (%.0f MB)\n", qPrintable(GeneratedShop::spanName(shop.span)),
                    QFileInfo(path).size() / 1e6);
        qint64 rows = 0;
        const double cold = timed([&] { rows = readEveryRow(*db, tables); });
        const double pass = timed([&] { rows = readEveryRow(*db, tables); });
        std::printf("  plain pass: %lld rows, %.0f ms (first read %.0f ms)\n", rows, pass, cold);

        SelectiveReset reset(*db, options);
        SelectiveReset::State state = SelectiveReset::State::More;
        const double total = timed([&] {
            while (state == SelectiveReset::State::More) {
                const QString name = reset.nextStepName();
                const int done = reset.stepsDone();
                const double step = timed([&] { state = reset.next(); });
                if (reset.stepsDone() > done)
                    std::printf("  step %d of %d: %-28s %8.0f ms\n", reset.stepsDone(),
                                reset.stepCount(), qPrintable(name), step);
                else if (state != SelectiveReset::State::More)
                    std::printf("  %-38s %8.0f ms\n", "commit", step);
            }
        });
        if (state != SelectiveReset::State::Done) {
            std::fprintf(stderr, "the reset failed: %s\n", qPrintable(reset.result().message()));
            return;
        }
        std::printf("  reset: %.0f ms, %.2fx the plain pass (aim: within 8x)\n", total,
                    total / pass);
        db.reset();
        QFile::remove(path);
    }
}

// A fresh copy of the shop in the work folder, opened.
std::unique_ptr<Database> freshCopy(const Shop &shop, const QDir &work)
{
    const QString path = work.filePath(QFileInfo(shop.kept).fileName());
    QFile::remove(path);
    if (!QFile::copy(shop.kept, path)) {
        std::fprintf(stderr, "%s could not be copied\n", qPrintable(shop.kept));
        return nullptr;
    }
    return openCopy(path);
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
    for (const Shop &shop : shops) {
        auto db = freshCopy(shop, work);
        if (!db)
            return;
        const QString path = db->path();
        std::printf("\n%s (%.0f MB)\n", qPrintable(GeneratedShop::spanName(shop.span)),
                    QFileInfo(path).size() / 1e6);
        for (const Walked &walked : rebuilds) {
            const QStringList table{QLatin1String(walked.table)};
            qint64 rows = 0;
            readEveryRow(*db, table);
            const double pass = timed([&] { rows = readEveryRow(*db, table); });
            Rebuilds rebuild(*db, walked.kind);
            Rebuilds::State state = Rebuilds::State::More;
            qint64 walkedRows = 0;
            double longest = 0;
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
            std::printf("  %-20s %8lld rows %8.0f ms, longest piece %5.0f ms; plain pass of "
                        "%s (%lld rows) %6.0f ms: %.2fx (aim: within 10x)\n",
                        qPrintable(Rebuilds::title(walked.kind)), walkedRows, total, longest,
                        walked.table, rows, pass, total / pass);
        }
        db.reset();
        QFile::remove(path);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList wanted = app.arguments().mid(1);
    if (wanted.isEmpty())
        wanted = {QStringLiteral("reset"), QStringLiteral("rebuilds")};

    QDir work(GeneratedShop::defaultFolder() + QStringLiteral("/maintenance"));
    work.removeRecursively();
    work.mkpath(QStringLiteral("."));
    std::vector<Shop> shops;
    for (const GeneratedShop::Span span :
         {GeneratedShop::Span::Month, GeneratedShop::Span::FiveYears}) {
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
    work.removeRecursively();
    return 0;
}
