// The back-up with its check of every page against a plain copy of the
// file, on a month's and on five years' trade.
//
//   backup_bench [SHOPS-FOLDER]   (the build's shops folder when none is named)
//
// Each shop is read from the folder, never written: a copy of it is opened
// as the program opens it, then opened again as at every start (which reads
// no page but the first: the check of every page waits for a damaged read or
// a back-up), and then, five times each, copied plainly (read, written,
// flushed) and backed up (the same, each page of the copy checked against
// the cipher's code of it as it is written, then the copy's first page and
// schema read back), which of the two goes first changing every round; each round's pair
// is printed, the medians side by side and, at the end, both shops beside
// each other. Where a back-up's time goes is printed apart: one back-up
// driven a step at a time, and the file read alone, read with every page
// checked, and the page check's key derived alone. SQLite's quick check of
// every page (what a back-up once ran after its copy) is timed apart on the
// open copy. It prints; it never asserts. A shop missing from the folder is
// passed over: this bench writes none.

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "core/AppState.h"
#include "core/BackupCopy.h"
#include "core/PageCheck.h"
#include "core/Database.h"
#include "core/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <vector>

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

// The file read a piece at a time as the back-up reads it, each page run
// through `check` where one is given; how many pages failed.
qint64 readThrough(const QString &path, const PageCheck *check)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    constexpr qint64 kPiece = 4 * 1024 * 1024;
    std::vector<char> buffer(kPiece);
    qint64 number = 0;
    qint64 failed = 0;
    for (qint64 got; (got = in.read(buffer.data(), kPiece)) > 0;) {
        if (!check)
            continue;
        for (qint64 at = 0; at + check->pageSize() <= got; at += check->pageSize()) {
            ++number;
            if (!check->isLockPage(number) && !check->holds(buffer.data() + at, number))
                ++failed;
        }
    }
    return failed;
}

// Where a back-up's time goes: one back-up driven a step at a time (the
// start; the pieces read and written, while the page check's key is derived
// and the pages checked beside them; the finish, flushed, read back, the
// check waited for, and named), and beside it the file read alone, read with
// every page checked, and the key derived alone.
void backupParts(Database &db, const QString &file, const QString &folder)
{
    const QString target = QDir(folder).filePath(QStringLiteral("parts.mdb"));
    BackupCopy copy(db, target);
    double start = 0, pieces = 0, finish = 0;
    BackupCopy::State state = BackupCopy::State::More;
    start = timed([&] { state = copy.step(); });
    while (state == BackupCopy::State::More && copy.done() < copy.total())
        pieces += timed([&] { state = copy.step(); });
    if (state == BackupCopy::State::More)
        finish = timed([&] { state = copy.step(); });
    if (state != BackupCopy::State::Done)
        std::fprintf(stderr, "the back-up failed: %s\n", qPrintable(copy.error()));
    QFile::remove(target);

    // The cipher's settings of the program's files (SQLCipher's own).
    PageCheck::Cipher cipher;
    cipher.pageSize = 4096;
    cipher.kdfIterations = 64000;
    cipher.hmacIterations = 2;
    cipher.hmacSaltMask = 0x3a;
    cipher.usesHmac = true;
    QFile head(file);
    QByteArray first;
    if (head.open(QIODevice::ReadOnly))
        first = head.read(4096);
    std::optional<PageCheck> check;
    const double key = timed([&] { check = PageCheck::make(cipher, kDatabasePassword, first); });
    const double read = timed([&] { readThrough(file, nullptr); });
    qint64 failed = -1;
    const double checked = timed([&] { failed = check ? readThrough(file, &*check) : -1; });
    std::printf("  one back-up by its steps: start %.0f ms, pieces %.0f ms, finish %.0f ms\n"
                "  apart: the key of the page check derived %.0f ms; the file read %.0f ms;"
                " read with every page checked %.0f ms (%lld failed)\n",
                start, pieces, finish, key, read, checked, static_cast<long long>(failed));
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
    // Five rounds, the plain copy first in one and the back-up first in the
    // next: the disk still writing the one before slows whichever follows.
    QString rounds;
    for (int round = 0; round < 5; ++round) {
        const QString copy = QDir(folder).filePath(QStringLiteral("plain.mdb"));
        const QString backup = QDir(folder).filePath(QStringLiteral("checked.mdb"));
        const auto plainOne = [&] {
            plain.push_back(timed([&] {
                if (!plainCopy(file, copy))
                    std::fprintf(stderr, "the plain copy failed\n");
            }));
            QFile::remove(copy);
        };
        const auto backupOne = [&] {
            checked.push_back(timed([&] {
                const Done taken = db.backupTo(backup);
                if (!taken.ok())
                    std::fprintf(stderr, "the back-up failed: %s\n", qPrintable(taken.message()));
            }));
            QFile::remove(backup);
        };
        if (round % 2 == 0) {
            plainOne();
            backupOne();
        } else {
            backupOne();
            plainOne();
        }
        rounds += QStringLiteral(" %1/%2").arg(plain.back(), 0, 'f', 0).arg(checked.back(), 0, 'f', 0);
    }
    std::printf("  each round, plain copy/back-up (ms):%s\n", qPrintable(rounds));
    backupParts(db, file, folder);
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
