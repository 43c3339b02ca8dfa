// The open of the shop's file as at every start, on a month's and on five
// years' trade, beside the C API alone opening the same file; and, with
// "--older", the first open of the five years' file as an older program left
// it (without its kept tables), with the steps it tells.
//
//   open_bench [--older] [SHOPS-FOLDER]   (the build's shops folder when none is named)
//
// Each shop is read from the folder, never written: a copy of it is opened
// once as the program opens it, then again, seven times, as at every start
// (OpenDatabase: the file brought up to date where it needs to be, then the
// company's profile read); the C API alone opens the copy with its key and
// reads its schema and the company's rows. The first of the seven is the
// cold one; the medians are side by side. It prints; it never asserts. A
// shop missing from the folder is passed over: this bench writes none.

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "core/AppState.h"
#include "core/Database.h"
#include "core/OpenNotice.h"
#include "core/Schema.h"
#include "core/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>

namespace {

using BenchTiming::Step;
using BenchTiming::timed;

constexpr int kRounds = 7;

QString shopIn(const QString &folder, GeneratedShop::Span span)
{
    const QFileInfoList found = QDir(folder).entryInfoList(
        {GeneratedShop::spanName(span) + QStringLiteral(".f*.mdb")}, QDir::Files, QDir::Time);
    return found.isEmpty() ? QString() : found.first().absoluteFilePath();
}

// The C API alone: the file opened with its key, its schema read (which
// proves the key) and the company's rows read.
void rawOpen(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(db, kDatabasePassword.constData(), int(kDatabasePassword.size()));
    sqlite3_exec(db, "PRAGMA cipher_page_size = 4096; SELECT count(*) FROM sqlite_master;"
                     " SELECT * FROM companyinfo; SELECT * FROM settings",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

Step openStep(GeneratedShop::Span span, const QString &shops, const QDir &work)
{
    Step step{"open, as at every start", 0, {}, {}, QString()};
    const QString shop = shopIn(shops, span);
    if (shop.isEmpty()) {
        step.note = QStringLiteral("no shop");
        step.timing = {-1, -1};
        return step;
    }
    const QString folder = work.filePath(GeneratedShop::spanName(span));
    auto state = GeneratedShop::openCopy(folder, shop);
    if (!state) {
        step.note = QStringLiteral("not opened");
        return step;
    }
    const QString file = state->db().path();
    state.reset();
    step.timing = BenchTiming::firstAndMedian(kRounds, [&](int) {
        AppState again;
        again.AppFolder = folder;
        return timed([&] {
            const Done opened = OpenDatabase(again);
            if (!opened.ok())
                std::fprintf(stderr, "%s\n", qPrintable(opened.message()));
        });
    });
    std::vector<double> raw;
    for (int round = 0; round < kRounds; ++round)
        raw.push_back(timed([&] { rawOpen(file); }));
    raw.erase(raw.begin());
    step.raw = BenchTiming::median(raw);
    step.note = QStringLiteral("%1 MB").arg(QFileInfo(file).size() / 1e6, 0, 'f', 0);
    return step;
}

// The five years' file without any kept table, as a program before them
// left it, opened once: its steps told as the program's dialog tells them.
void olderFirstOpen(const QString &shops, const QDir &work)
{
    const QString shop = shopIn(shops, GeneratedShop::Span::FiveYears);
    if (shop.isEmpty())
        return;
    const QString folder = work.filePath(QStringLiteral("older"));
    auto state = GeneratedShop::openCopy(folder, shop);
    if (!state)
        return;
    Database &db = state->db();
    for (const Schema::Kept &kept : Schema::kept())
        db.exec(QStringLiteral("DROP TABLE ") + kept.table);
    const QString file = db.path();
    state.reset();
    OpenNotice::set([](Database &, const OpenNotice::Step &step) {
        WorkProgress progress;
        QString shown;
        WorkStep result = WorkStep::More;
        QElapsedTimer clock;
        clock.start();
        while (result == WorkStep::More) {
            result = step(progress);
            const QString now = QStringLiteral("%1, %2 of %3")
                                    .arg(progress.step())
                                    .arg(progress.done())
                                    .arg(progress.total());
            if (now != shown)
                std::printf("  %8.1f s  %s\n", clock.elapsed() / 1000.0, qPrintable(now));
            shown = now;
        }
    });
    std::printf("\nThe five years' file without its kept tables, its first open:\n");
    QString error;
    std::unique_ptr<Database> opened;
    const double ms = timed([&] { opened = Database::open(file, kDatabasePassword, &error); });
    std::printf("  %s in %.1f s\n", opened ? "brought up to date" : qPrintable(error), ms / 1000);
    OpenNotice::set({});
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool older = arguments.removeAll(QStringLiteral("--older")) > 0;
    const QString shops = arguments.isEmpty() ? GeneratedShop::defaultFolder() : arguments.first();
    QDir work(QCoreApplication::applicationDirPath() + QStringLiteral("/open-work"));
    work.removeRecursively();
    work.mkpath(QStringLiteral("."));
    const std::vector<Step> month{openStep(GeneratedShop::Span::Month, shops, work)};
    const std::vector<Step> fiveYears{openStep(GeneratedShop::Span::FiveYears, shops, work)};
    BenchTiming::printSideBySide(month, fiveYears, 26);
    if (month.front().timing.median > 0 && fiveYears.front().timing.median > 0)
        std::printf("\nfive years / month: %.2f (aim: within 1.5)\n",
                    fiveYears.front().timing.median / month.front().timing.median);
    if (older)
        olderFirstOpen(shops, work);
    work.removeRecursively();
    return 0;
}
