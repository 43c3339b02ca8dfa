// The back-up with its check of every page against a plain copy of the
// file, on a month's and on five years' trade.
//
//   backup_bench [SHOPS-FOLDER]   (the build's shops folder when none is named)
//
// Each shop is read from the folder, never written: a copy of it is opened
// as the program opens it, then opened again as at every start (which reads
// no page but the first: the check of every page waits for a damaged read or
// a back-up), and then, three times each, copied plainly (read, written, flushed) and
// backed up (the same, then every page of the copy read back and checked),
// with the medians side by side. The two checks of every page SQLite has are
// timed apart on the open copy. It prints; it never asserts. A shop missing
// from the folder is passed over: this bench writes none.

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "core/AppState.h"
#include "core/Database.h"
#include "core/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

using BenchTiming::median;
using BenchTiming::timed;

// The file's bytes into `target`, flushed to the disk: what any copy costs.
bool plainCopy(const QString &source, const QString &target)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    QByteArray piece;
    while (!(piece = in.read(4 * 1024 * 1024)).isEmpty()) {
        if (out.write(piece) != piece.size())
            return false;
    }
    return out.flush() && ::fsync(out.handle()) == 0;
}

// The newest whole shop of `span` in `folder`; empty when there is none.
QString shopIn(const QString &folder, GeneratedShop::Span span)
{
    const QFileInfoList found = QDir(folder).entryInfoList(
        {GeneratedShop::spanName(span) + QStringLiteral(".f*.mdb")}, QDir::Files, QDir::Time);
    return found.isEmpty() ? QString() : found.first().absoluteFilePath();
}

void backupSection(GeneratedShop::Span span, const QString &shops, const QDir &work)
{
    const QString name = GeneratedShop::spanName(span);
    const QString shop = shopIn(shops, span);
    if (shop.isEmpty()) {
        std::printf("\n== %s: no shop in %s\n", qPrintable(name), qPrintable(shops));
        return;
    }
    const QString folder = work.filePath(name);
    std::unique_ptr<AppState> state;
    const double opened = timed([&] { state = GeneratedShop::openCopy(folder, shop); });
    if (!state)
        return;
    Database &db = state->db();
    const QString file = db.path();
    const qint64 bytes = QFileInfo(file).size();
    std::printf("\n== %s: %s, %.0f MB\n", qPrintable(name), qPrintable(QFileInfo(shop).fileName()),
                bytes / 1e6);
    std::printf("  copy and first open: %.0f ms\n", opened);
    AppState again;
    again.AppFolder = folder;
    const double reopened = timed([&] { (void)OpenDatabase(again).ok(); });
    std::printf("  open again, as at every start: %.0f ms\n", reopened);

    std::vector<double> plain;
    std::vector<double> checked;
    for (int round = 0; round < 3; ++round) {
        const QString copy = QDir(folder).filePath(QStringLiteral("plain.mdb"));
        plain.push_back(timed([&] {
            if (!plainCopy(file, copy))
                std::fprintf(stderr, "the plain copy failed\n");
        }));
        QFile::remove(copy);
        const QString backup = QDir(folder).filePath(QStringLiteral("checked.mdb"));
        checked.push_back(timed([&] {
            const Done taken = db.backupTo(backup);
            if (!taken.ok())
                std::fprintf(stderr, "the back-up failed: %s\n", qPrintable(taken.message()));
        }));
        QFile::remove(backup);
    }
    std::printf("  plain copy: %.0f ms; back-up with its check: %.0f ms, %.2fx the plain copy "
                "(aim: within 1.3x)\n",
                median(plain), median(checked), median(checked) / median(plain));
    for (const char *check : {"quick_check", "integrity_check"}) {
        const double spent = timed([&] {
            const Scalar result = db.scalar(QStringLiteral("PRAGMA %1(1)").arg(QLatin1String(check)));
            if (result.toString() != QLatin1String("ok"))
                std::fprintf(stderr, "%s: %s\n", check, qPrintable(result.toString() + result.error()));
        });
        std::printf("  PRAGMA %s on the open file: %.0f ms\n", check, spent);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const QString shops = arguments.isEmpty() ? GeneratedShop::defaultFolder() : arguments.first();
    QDir work(QCoreApplication::applicationDirPath() + QStringLiteral("/backup-work"));
    work.removeRecursively();
    work.mkpath(QStringLiteral("."));
    for (const GeneratedShop::Span span : {GeneratedShop::Span::Month, GeneratedShop::Span::FiveYears})
        backupSection(span, shops, work);
    work.removeRecursively();
    return 0;
}
