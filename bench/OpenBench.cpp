// The open of the shop's file as at every start, on a month's and on five
// years' trade, beside the same statements replayed through the C API alone;
// and, with "--older", the first open of files an older program left: each
// file named after it as it is, or, where none is named, the five years'
// file without any kept table, with the steps each tells.
//
//   open_bench [--older [OLDER-FILE...]] [SHOPS-FOLDER]
//       (the build's shops folder when none is named)
//
// Each shop is read from the folder, never written: the shop of this
// build's tables (brought up to date once from an older one in the folder
// where it is missing, as every bench does) is copied and opened once as the
// program opens it, recording every statement it runs (on each connection
// the process opens). Then, eleven rounds, each shop in turn (the one that
// goes first changing every round): the open as at every start
// (OpenDatabase: the file brought up to date where it needs to be, then the
// company's profile read), and the recorded statements replayed on a fresh
// connection of the C API alone that opens the copy with its key ("raw"),
// and its first two statements alone (the key's derivation, which the first
// read runs, and the schema: what no open can do without), and those with the
// TEMP triggers each connection that writes makes (their cost). The first round
// is the cold one; the medians of the rest are side by side. It prints; it
// never asserts. A span with no shop in the folder is passed over: this
// bench writes none.

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "core/AppState.h"
#include "core/Database.h"
#include "core/OpenNotice.h"
#include "core/Schema.h"
#include "core/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

using BenchTiming::Step;
using BenchTiming::timed;

constexpr int kRounds = 11;

// The statements every connection of the process runs while recording is
// on, with their values written in, in the order they ran; a statement a
// trigger runs is part of the one that fired it.
struct Recorder
{
    bool on = false;
    QStringList statements;
};
Recorder recorder;

int recordStatement(unsigned, void *, void *statement, void *text)
{
    const char *sql = static_cast<const char *>(text);
    if (!recorder.on || (sql[0] == '-' && sql[1] == '-'))
        return 0;
    char *expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
    recorder.statements << QString::fromUtf8(expanded ? expanded : sql);
    sqlite3_free(expanded);
    return 0;
}

// Installed for every connection opened after it, before its key is given.
int traceConnection(sqlite3 *db, const char **, const struct sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &recordStatement, nullptr);
    return SQLITE_OK;
}

// The newest file of `span` in `folder`; empty when there is none.
QString newestIn(const QString &folder, GeneratedShop::Span span)
{
    const QFileInfoList found = QDir(folder).entryInfoList(
        {GeneratedShop::spanName(span) + QStringLiteral(".f*.mdb")}, QDir::Files, QDir::Time);
    return found.isEmpty() ? QString() : found.first().absoluteFilePath();
}

// The shop of this build's tables, brought up to date once from an older
// one of the folder where it is missing; none where the folder holds no
// shop of the span (this bench writes none).
QString shopIn(const QString &folder, GeneratedShop::Span span)
{
    if (newestIn(folder, span).isEmpty())
        return {};
    QString error;
    const QString shop = GeneratedShop::ensure(span, folder, &error);
    if (shop.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return shop;
}

// The C API alone: the file opened with its key, then the statements of the
// program's open replayed, every row stepped through; each statement's
// milliseconds into `each` where it is given (the key's derivation, which
// the first read of the file runs, counts to that statement).
double rawOpen(const QString &path, const QStringList &statements,
               std::vector<std::pair<double, QString>> *each = nullptr)
{
    return timed([&] {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_key(db, kDatabasePassword.constData(), int(kDatabasePassword.size()));
        for (const QString &statement : statements) {
            const QByteArray sql = statement.toUtf8();
            const double ms = timed([&] {
                sqlite3_stmt *stmt = nullptr;
                if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr)
                    == SQLITE_OK) {
                    while (sqlite3_step(stmt) == SQLITE_ROW) {
                    }
                }
                sqlite3_finalize(stmt);
            });
            if (each)
                each->emplace_back(ms, statement);
        }
        const double closing = timed([&] { sqlite3_close(db); });
        if (each)
            each->emplace_back(closing, QStringLiteral("(the connection closed)"));
    });
}

// The statements of one more raw replay that took longest.
QString slowestStatements(const QString &path, const QStringList &statements)
{
    std::vector<std::pair<double, QString>> each;
    rawOpen(path, statements, &each);
    std::sort(each.begin(), each.end(),
              [](const auto &a, const auto &b) { return a.first > b.first; });
    QString text;
    for (size_t i = 0; i < each.size() && i < 6; ++i)
        text += QStringLiteral("\n    %1 ms  %2")
                    .arg(each[i].first, 7, 'f', 2)
                    .arg(each[i].second.left(110));
    return text;
}

// The first two statements of an open (the key and the schema) and the TEMP
// triggers every connection that may write makes: what those cost a start.
QStringList withTempTriggers(const QStringList &statements)
{
    QStringList kept = statements.mid(0, 2);
    for (const QString &sql : statements) {
        if (sql.startsWith(QLatin1String("CREATE TEMP TRIGGER")))
            kept << sql;
    }
    return kept;
}

// A shop's copy ready to be opened, and its figures.
struct Shop
{
    GeneratedShop::Span span = GeneratedShop::Span::Month;
    QString folder, file;
    Step open{"open, as at every start", 0, {}, {}, QString()};
    Step key{"raw: the key and schema only", 0, {}, {}, QString()};
    Step triggers{"raw: and the TEMP triggers", 0, {}, {}, QString()};
    std::vector<double> opens, raws, keys, triggered;
};

// The copy of the span's shop in its own folder, opened once as the
// program opens it; an empty file where there is no shop.
Shop prepare(GeneratedShop::Span span, const QString &shops, const QDir &work)
{
    Shop shop;
    shop.span = span;
    shop.folder = work.filePath(GeneratedShop::spanName(span));
    const QString found = shopIn(shops, span);
    if (found.isEmpty())
        return shop;
    auto state = GeneratedShop::openCopy(shop.folder, found);
    if (state)
        shop.file = state->db().path();
    return shop;
}

// One opening as at every start, its statements recorded where `record`.
double openOnce(const Shop &shop, bool record)
{
    QDir::setCurrent(shop.folder);
    AppState again;
    again.AppFolder = shop.folder;
    recorder.statements.clear();
    recorder.on = record;
    const double ms = timed([&] {
        const Done opened = OpenDatabase(again);
        if (!opened.ok())
            std::fprintf(stderr, "%s\n", qPrintable(opened.message()));
    });
    recorder.on = false;
    return ms;
}

// The shops opened in turn, the one that goes first changing every round,
// so that neither gains from the load of the machine at one moment; the
// first round of each apart (cold pages), the median of the rest.
void openInTurn(std::vector<Shop> &shops)
{
    for (Shop &shop : shops) {
        if (shop.file.isEmpty())
            continue;
        openOnce(shop, true);
        shop.open.replay = recorder.statements;
    }
    for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < shops.size(); ++i) {
            Shop &shop = shops[(i + size_t(round)) % shops.size()];
            if (shop.file.isEmpty())
                continue;
            shop.opens.push_back(openOnce(shop, false));
            shop.raws.push_back(rawOpen(shop.file, shop.open.replay));
            shop.keys.push_back(rawOpen(shop.file, shop.open.replay.mid(0, 2)));
            shop.triggered.push_back(rawOpen(shop.file, withTempTriggers(shop.open.replay)));
        }
    }
    const auto figure = [](std::vector<double> values) {
        BenchTiming::Timing timing{values.front(), 0};
        values.erase(values.begin());
        timing.median = BenchTiming::median(values);
        return timing;
    };
    for (Shop &shop : shops) {
        if (shop.file.isEmpty()) {
            shop.open.note = shop.key.note = shop.triggers.note = QStringLiteral("no shop");
            shop.open.timing = shop.key.timing = shop.triggers.timing = {-1, -1};
            continue;
        }
        shop.open.timing = figure(shop.opens);
        shop.open.raw = figure(shop.raws).median;
        shop.key.timing = figure(shop.keys);
        shop.key.raw = shop.key.timing.median;
        shop.triggers.timing = figure(shop.triggered);
        shop.triggers.raw = shop.triggers.timing.median;
        shop.open.note = QStringLiteral("%1 MB, %2 statements")
                             .arg(QFileInfo(shop.file).size() / 1e6, 0, 'f', 0)
                             .arg(shop.open.replay.size());
        shop.key.note = QStringLiteral("its first 2 statements");
        shop.triggers.note = QStringLiteral("and its %1 TEMP triggers")
                                 .arg(withTempTriggers(shop.open.replay).size() - 2);
        std::printf("\n%s, the slowest statements of a raw replay:%s\n",
                    qPrintable(GeneratedShop::spanName(shop.span)),
                    qPrintable(slowestStatements(shop.file, shop.open.replay)));
    }
}

// Tells each step of an upgrade as the program's dialog tells it, with the
// seconds since the open began and how long the step before took.
void tellSteps()
{
    OpenNotice::set([](Database &, const OpenNotice::Step &step) {
        WorkProgress progress;
        QString shown;
        WorkStep result = WorkStep::More;
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        while (result == WorkStep::More) {
            result = step(progress);
            const QString now = QStringLiteral("%1, %2 of %3")
                                    .arg(progress.step())
                                    .arg(progress.done())
                                    .arg(progress.total());
            if (now != shown) {
                const qint64 at = clock.elapsed();
                std::printf("  %8.1f s  (+%6.1f)  %s\n", at / 1000.0, (at - last) / 1000.0,
                            qPrintable(now));
                last = at;
            }
            shown = now;
        }
        if (result == WorkStep::Failed)
            std::printf("  failed: %s\n", qPrintable(progress.message()));
    });
}

// A copy of `file` opened once as the program opens it, its steps told.
void firstOpen(const QString &title, const QString &file)
{
    std::printf("\n%s:\n", qPrintable(title));
    std::fflush(stdout);
    tellSteps();
    QString error;
    std::unique_ptr<Database> opened;
    const double ms = timed([&] { opened = Database::open(file, kDatabasePassword, &error); });
    std::printf("  %s in %.1f s\n", opened ? "opened, up to date," : qPrintable(error), ms / 1000);
    opened.reset();
    OpenNotice::set({});
    // The next open, as at every start.
    const double again = timed([&] { opened = Database::open(file, kDatabasePassword, &error); });
    std::printf("  the open after it: %.1f ms\n", again);
    std::fflush(stdout);
}

// Each older file as it is, or, where none is named, the five years' shop
// without any kept table (as a program before them left it): each copied,
// then opened once.
void olderFirstOpens(const QStringList &olderFiles, const QString &shops, const QDir &work)
{
    const QString folder = work.filePath(QStringLiteral("older"));
    QDir().mkpath(folder);
    const QString copy = QDir(folder).filePath(QStringLiteral("Database.mdb"));
    for (const QString &older : olderFiles) {
        QFile::remove(copy);
        if (!QFile::copy(older, copy)) {
            std::fprintf(stderr, "%s could not be copied\n", qPrintable(older));
            continue;
        }
        firstOpen(QStringLiteral("%1 (%2 MB) as an older program left it, its first open")
                      .arg(QFileInfo(older).fileName())
                      .arg(QFileInfo(older).size() / 1e6, 0, 'f', 0),
                  copy);
    }
    QFile::remove(copy);
    const QString shop = shopIn(shops, GeneratedShop::Span::FiveYears);
    if (!olderFiles.isEmpty() || shop.isEmpty())
        return;
    auto state = GeneratedShop::openCopy(folder, shop);
    if (!state)
        return;
    Database &db = state->db();
    for (const Schema::Kept &kept : Schema::kept())
        db.exec(QStringLiteral("DROP TABLE ") + kept.table);
    const QString file = db.path();
    state.reset();
    firstOpen(QStringLiteral("The five years' file without its kept tables, its first open"),
              file);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&traceConnection));
    QStringList arguments = app.arguments().mid(1);
    const bool older = arguments.removeAll(QStringLiteral("--older")) > 0;
    QStringList olderFiles;
    for (const QString &argument : arguments) {
        if (argument.endsWith(QLatin1String(".mdb")))
            olderFiles << argument;
    }
    for (const QString &file : olderFiles)
        arguments.removeAll(file);
    const QString shops = arguments.isEmpty() ? GeneratedShop::defaultFolder() : arguments.first();
    QDir work(QCoreApplication::applicationDirPath() + QStringLiteral("/open-work"));
    work.removeRecursively();
    work.mkpath(QStringLiteral("."));
    std::vector<Shop> both{prepare(GeneratedShop::Span::Month, shops, work),
                           prepare(GeneratedShop::Span::FiveYears, shops, work)};
    openInTurn(both);
    const std::vector<Step> month{both[0].open, both[0].key, both[0].triggers};
    const std::vector<Step> fiveYears{both[1].open, both[1].key, both[1].triggers};
    BenchTiming::printSideBySide(month, fiveYears, 30);
    if (month.front().timing.median > 0 && fiveYears.front().timing.median > 0)
        std::printf("\nfive years / month: %.2f (aim: within 1.5); raw: %.2f\n",
                    fiveYears.front().timing.median / month.front().timing.median,
                    fiveYears.front().raw / month.front().raw);
    for (const std::vector<Step> *span : {&month, &fiveYears}) {
        const Step &open = span->at(0);
        const Step &key = span->at(1);
        const Step &triggers = span->at(2);
        if (open.timing.median > 0 && key.raw > 0)
            std::printf("%s: the open %.2fx sqlcipher with the key (aim: within 1.1); its TEMP"
                        " triggers %.1f ms\n",
                        span == &month ? "month" : "five years", open.timing.median / key.raw,
                        triggers.raw - key.raw);
    }
    if (!fiveYears.front().replay.isEmpty()) {
        std::printf("\nThe statements of an open on five years:\n");
        for (const QString &sql : fiveYears.front().replay)
            std::printf("  %s\n", qPrintable(sql.left(160)));
    }
    std::fflush(stdout);
    if (older)
        olderFirstOpens(olderFiles, shops, work);
    work.removeRecursively();
    return 0;
}
