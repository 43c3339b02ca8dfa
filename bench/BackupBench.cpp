// The back-up with its check of every page against a plain copy of the
// file, on a month's and on five years' trade.
//
//   backup_bench [SHOPS-FOLDER]   (the build's shops folder when none is named)
//
// Each shop is read from the folder, never written: a copy of it is opened
// as the program opens it, then opened again as at every start (which reads
// no page but the first: the check of every page waits for a damaged read or
// a back-up), and then, three times each, copied plainly (read, written, flushed) and
// backed up (the same, each page checked against the cipher's code of it as
// it is read, then the copy's first page and schema read back), with the
// medians side by side and, at the end, both shops beside each other.
// SQLite's quick check of every page (what a back-up once ran after its
// copy) is timed apart on the open copy. It prints; it never asserts. A
// shop missing from the folder is passed over: this bench writes none.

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

// A shop's medians, for the lines side by side at the end.
struct Figures
{
    QString name;
    double plain = -1;
    double backup = -1;
};

Figures backupSection(GeneratedShop::Span span, const QString &shops, const QDir &work)
{
    Figures figures{GeneratedShop::spanName(span)};
    const QString name = GeneratedShop::spanName(span);
    const QString shop = shopIn(shops, span);
    if (shop.isEmpty()) {
        std::printf("\n== %s: no shop in %s\n", qPrintable(name), qPrintable(shops));
        return figures;
    }
    const QString folder = work.filePath(name);
    std::unique_ptr<AppState> state;
    const double opened = timed([&] { state = GeneratedShop::openCopy(folder, shop); });
    if (!state)
        return figures;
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
    figures.plain = median(plain);
    figures.backup = median(checked);
    std::printf("  plain copy: %.0f ms; back-up with its check: %.0f ms, %.2fx the plain copy "
                "(aim: within 1.5x)\n",
                figures.plain, figures.backup, figures.backup / figures.plain);
    for (const char *check : {"quick_check"}) {
        const double spent = timed([&] {
            const Scalar result = db.scalar(QStringLiteral("PRAGMA %1(1)").arg(QLatin1String(check)));
            if (result.toString() != QLatin1String("ok"))
                std::fprintf(stderr, "%s: %s\n", check, qPrintable(result.toString() + result.error()));
        });
        std::printf("  PRAGMA %s on the open file: %.0f ms\n", check, spent);
    }
    return figures;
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
    std::vector<Figures> all;
    for (const GeneratedShop::Span span : {GeneratedShop::Span::Month, GeneratedShop::Span::FiveYears})
        all.push_back(backupSection(span, shops, work));
    std::printf("\n== side by side (medians, ms)\n  %-12s %12s %12s %8s\n", "", "plain copy",
                "back-up", "ratio");
    for (const Figures &figures : all) {
        if (figures.plain > 0)
            std::printf("  %-12s %12.0f %12.0f %7.2fx\n", qPrintable(figures.name), figures.plain,
                        figures.backup, figures.backup / figures.plain);
    }
    work.removeRecursively();
    return 0;
}
