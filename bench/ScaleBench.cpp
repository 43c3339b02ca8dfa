// The database file at a shop's scale: the same work on a month's and on five
// years' trade, side by side in one run.
//
//   scale_bench [rename] [backup] [cache]     (all three when none is named)
//
// rename: a doctor renamed through the ledger window's rules and back, with
//         the query plan of every update the rename runs. The aim: five years
//         take at most 3 times a month's time.
// backup: the exit back-up (Database::backupTo) and the back-up window's
//         copy (backupWork run as the window runs it, LongWork::run with its
//         progress dialog) against a plain copy of the same file with its
//         fsync, the ratio of each to it for both shops side by side. The
//         aim: at most 1.3 times the plain copy. Run it on the offscreen
//         platform where there is no display.
// cache:  the page cache sizes against a day's typical reads and a rename on
//         five years' trade, each on a fresh connection (cold) and again
//         (warm).
//
// It prints; it never asserts. The shops are written on the first run (about
// a minute) and kept in the build folder; each run works on fresh copies.

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "accounts/LedgerAccounts.h"
#include "core/Database.h"
#include "core/StatementTrace.h"
#include "core/Startup.h"
#include "widgets/BackupWork.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRounds = 5;

struct Shop
{
    GeneratedShop::Span span;
    QString path;
};

using BenchTiming::median;
using BenchTiming::timed;

std::unique_ptr<Database> openShop(const Shop &shop)
{
    QString error;
    auto db = Database::open(shop.path, kDatabasePassword, &error);
    if (!db)
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(shop.path), qPrintable(error));
    return db;
}

qint64 countOf(Database &db, const char *sql, const QString &value)
{
    Statement stmt = db.prepare(QLatin1String(sql));
    stmt.bind(0, value);
    return stmt.next() ? stmt.integer(0) : -1;
}

// ------------------------------------------------------------------ rename

QString renamedName(const QString &name)
{
    return name + QStringLiteral(" (renamed)");
}

bool rename(LedgerAccounts &accounts, const QString &from, const QString &to)
{
    const Loaded<std::optional<LedgerAccount>> found = accounts.find(from);
    if (!found.ok() || !found->has_value())
        return false;
    std::optional<LedgerAccount> account = *found;
    account->name = to;
    const ActionResult result = accounts.change(from, *account);
    if (!result.done)
        std::fprintf(stderr, "rename %s failed: %s\n", qPrintable(from),
                     qPrintable(result.message()));
    return result.done;
}

// A doctor who came to the shop this month: the same bills, postings,
// prices and slips in a shop of a month and in one of five years, so that
// the two renames touch the same rows and differ only by the size of the
// tables around them.
const QString kNewDoctor = QStringLiteral("Dr. New In Town");
constexpr int kNewDoctorBills = 16;

bool seedNewDoctor(Database &db)
{
    if (countOf(db, "SELECT count(*) FROM LedgerGroup WHERE Name = ?", kNewDoctor) > 0)
        return true;
    LedgerAccount doctor;
    doctor.name = kNewDoctor;
    doctor.group = QStringLiteral("Doctor");
    doctor.city = QStringLiteral("Pune");
    doctor.address = QStringLiteral("12 Station Road");
    if (!LedgerAccounts(db).add(doctor).done)
        return false;
    Save save(db, QStringLiteral("The new doctor's bills could not be written."));
    for (int bill = 0; bill < kNewDoctorBills && save.ok(); ++bill) {
        const QString number = QStringLiteral("NEW/%1").arg(bill);
        save.exec(QStringLiteral("INSERT INTO Sales (BillNo, Party) VALUES (?, ?)"),
                  {number, kNewDoctor});
        save.exec(QStringLiteral("INSERT INTO IssueSlips (CName) VALUES (?)"), {kNewDoctor});
        save.exec(QStringLiteral("INSERT INTO AccountLedger (BillNo, AccName, Debit) "
                                 "VALUES (?, ?, 100)"),
                  {number, kNewDoctor});
        save.exec(QStringLiteral("INSERT INTO PriceHistory (CName) VALUES (?)"), {kNewDoctor});
    }
    const ActionResult written = save.commit();
    if (!written.done)
        std::fprintf(stderr, "%s\n", qPrintable(written.message()));
    return written.done;
}

struct RenameFigures
{
    double rename = 0;
    double back = 0;
    QStringList writes; // the updates and deletes of one rename
};

RenameFigures renameDoctor(Database &db, const QString &doctor)
{
    LedgerAccounts accounts(db);

    RenameFigures figures;
    std::vector<double> there, back;
    for (int round = 0; round < kRounds; ++round) {
        QStringList ran;
        there.push_back(timed([&] {
            StatementTrace trace(db);
            rename(accounts, doctor, renamedName(doctor));
            ran = trace.statements();
        }));
        back.push_back(timed([&] { rename(accounts, renamedName(doctor), doctor); }));
        if (round == 0) {
            for (const QString &sql : ran) {
                if (sql.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive)
                    || sql.startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive))
                    figures.writes << sql;
            }
        }
    }
    figures.rename = median(there);
    figures.back = median(back);
    return figures;
}

// A rename and back inside a transaction that is then rolled back, so that
// neither the commit nor the disk is timed: with the indexes, and once more
// with the indexes the updates search by dropped (inside the same
// transaction), so that each update reads its whole table.
std::pair<double, double> renameInsideTransaction(Database &db, const QString &doctor,
                                                  const QStringList &writes)
{
    LedgerAccounts accounts(db);
    const auto renameAndBack = [&] {
        return timed([&] {
            rename(accounts, doctor, renamedName(doctor));
            rename(accounts, renamedName(doctor), doctor);
        });
    };
    db.exec(QStringLiteral("BEGIN"));
    const double indexed = renameAndBack();
    db.exec(QStringLiteral("ROLLBACK"));

    static const QRegularExpression usedIndex(QStringLiteral("USING (?:COVERING )?INDEX (\\w+)"));
    QStringList indexes;
    for (const QString &sql : writes) {
        for (const QString &step : StatementTrace::planOf(db, sql)) {
            const QRegularExpressionMatch match = usedIndex.match(step);
            if (match.hasMatch() && !indexes.contains(match.captured(1)))
                indexes << match.captured(1);
        }
    }
    db.exec(QStringLiteral("BEGIN"));
    for (const QString &index : indexes)
        db.exec(QStringLiteral("DROP INDEX ") + index);
    const double scanned = renameAndBack();
    db.exec(QStringLiteral("ROLLBACK"));
    return {indexed, scanned};
}

void renameSection(const std::vector<Shop> &shops)
{
    std::printf("\n== (a) A doctor renamed through LedgerAccounts::change and back "
                "(median of %d, ms)\n",
                kRounds);
    const struct
    {
        const char *what;
        QString name;
    } doctors[] = {{"doctor new this month (the same rows in both shops)", kNewDoctor},
                   {"busy doctor", GeneratedShop::doctorName(GeneratedShop::kBusyDoctor)},
                   {"ordinary doctor", GeneratedShop::doctorName(GeneratedShop::kOrdinaryDoctor)}};
    for (const Shop &shop : shops) {
        auto db = openShop(shop);
        if (!db || !seedNewDoctor(*db))
            return;
    }
    std::vector<QStringList> plans(shops.size());
    for (const auto &doctor : doctors) {
        const QString &name = doctor.name;
        std::printf("\n%s \"%s\"\n", doctor.what, qPrintable(name));
        std::printf("  %-12s %8s %8s %8s %8s %10s %10s %12s\n", "shop", "bills", "postings",
                    "prices", "slips", "rename", "back", "us per row");
        std::vector<RenameFigures> figures;
        for (size_t s = 0; s < shops.size(); ++s) {
            auto db = openShop(shops[s]);
            if (!db)
                return;
            const qint64 bills = countOf(*db, "SELECT count(*) FROM Sales WHERE Party = ?", name);
            const qint64 postings =
                countOf(*db, "SELECT count(*) FROM AccountLedger WHERE AccName = ?", name);
            const qint64 prices =
                countOf(*db, "SELECT count(*) FROM PriceHistory WHERE CName = ?", name);
            const qint64 slips =
                countOf(*db, "SELECT count(*) FROM IssueSlips WHERE CName = ?", name);
            figures.push_back(renameDoctor(*db, name));
            const double rows = double(bills + postings + prices + slips);
            std::printf("  %-12s %8lld %8lld %8lld %8lld %10.1f %10.1f %12.1f\n",
                        qPrintable(GeneratedShop::spanName(shops[s].span)), bills, postings,
                        prices, slips, figures.back().rename, figures.back().back,
                        1000 * figures.back().rename / rows);
            if (plans[s].isEmpty()) {
                for (const QString &sql : figures.back().writes) {
                    plans[s] << sql;
                    for (const QString &step : StatementTrace::planOf(*db, sql))
                        plans[s] << QStringLiteral("      ") + step;
                }
            }
        }
        if (figures.size() == 2 && figures[0].rename > 0 && figures[0].back > 0)
            std::printf("  five years / month: rename %.2fx, back %.2fx (aim for the same rows: "
                        "at most 3x)\n",
                        figures[1].rename / figures[0].rename, figures[1].back / figures[0].back);
        std::printf("  rename and back, not committed:    %10s %14s\n", "indexed",
                    "tables scanned");
        for (size_t s = 0; s < shops.size(); ++s) {
            auto db = openShop(shops[s]);
            if (!db)
                return;
            const auto [indexed, scanned] =
                renameInsideTransaction(*db, name, figures[s].writes);
            std::printf("  %-34s %10.1f %14.1f\n",
                        qPrintable(GeneratedShop::spanName(shops[s].span)), indexed, scanned);
        }
    }

    std::printf("\nEXPLAIN QUERY PLAN of every update and delete of the rename (%s shop)\n",
                qPrintable(GeneratedShop::spanName(shops.back().span)));
    for (const QString &line : plans.back())
        std::printf("  %s\n", qPrintable(line));
    if (plans.size() == 2)
        std::printf("  (the month shop's plans are %s)\n",
                    plans[0] == plans[1] ? "the same" : "different");
}

// ------------------------------------------------------------------ backup

constexpr qint64 kChunk = 4 * 1024 * 1024;

// What a copy of the file by hand costs: every byte read and written, and
// the copy flushed to the disk.
bool plainCopy(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (out < 0)
        return false;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const qint64 size = in.read(buffer.data(), kChunk);
        if (size <= 0) {
            ok = size == 0;
            break;
        }
        if (::write(out, buffer.constData(), size_t(size)) != size) {
            ok = false;
            break;
        }
    }
    ok = ::fsync(out) == 0 && ok;
    return ::close(out) == 0 && ok;
}

void backupSection(const std::vector<Shop> &shops)
{
    std::printf("\n== (b) The exit back-up (Database::backupTo) against a plain copy with fsync "
                "(median of %d)\n",
                kRounds);
    struct Figures
    {
        double megabytes = 0;
        double backup = 0;
        double copy = 0;
        double window = 0;
    };
    std::vector<Figures> figures;
    for (const Shop &shop : shops) {
        auto db = openShop(shop);
        if (!db)
            return;
        QDir folder(QFileInfo(shop.path).dir().filePath(QStringLiteral("backups")));
        folder.removeRecursively();
        folder.mkpath(QStringLiteral("."));
        // The file is read once first, so both start from the same cache.
        plainCopy(shop.path, folder.filePath(QStringLiteral("warm.mdb")));
        std::vector<double> backups, copies, windows;
        for (int round = 0; round < kRounds; ++round) {
            const QString target = folder.filePath(QStringLiteral("backup-%1.mdb").arg(round));
            const QString copy = folder.filePath(QStringLiteral("copy-%1.mdb").arg(round));
            const auto backUp = [&] {
                QString error;
                bool ok = true;
                backups.push_back(timed([&] {
                    const Done copied = db->backupTo(target);
                    ok = copied.ok();
                    error = copied.message();
                }));
                if (!ok)
                    std::fprintf(stderr, "back-up failed: %s\n", qPrintable(error));
            };
            const auto copyByHand = [&] {
                bool ok = true;
                copies.push_back(timed([&] { ok = plainCopy(shop.path, copy); }));
                if (!ok)
                    std::fprintf(stderr, "plain copy failed\n");
            };
            const QString windowed = folder.filePath(QStringLiteral("window-%1.mdb").arg(round));
            const auto backUpInWindow = [&] {
                LongWork::Result result;
                windows.push_back(
                    timed([&] { result = LongWork::run(nullptr, backupWork(*db, windowed)); }));
                if (result.status != LongWork::Status::Done)
                    std::fprintf(stderr, "the window's back-up failed: %s\n",
                                 qPrintable(result.message));
            };
            // Each goes first in turn: the disk may still be busy with the
            // one before.
            if (round % 2 == 0) {
                backUp();
                copyByHand();
                backUpInWindow();
            } else {
                backUpInWindow();
                copyByHand();
                backUp();
            }
            QFile::remove(target);
            QFile::remove(copy);
            QFile::remove(windowed);
        }
        folder.removeRecursively();
        figures.push_back({QFileInfo(shop.path).size() / 1e6, median(backups), median(copies),
                           median(windows)});
    }
    if (figures.size() != 2)
        return;
    std::printf("  %-26s %12s %12s %8s\n", "", "month", "five years", "aim");
    std::printf("  %-26s %12.0f %12.0f\n", "MB", figures[0].megabytes, figures[1].megabytes);
    std::printf("  %-26s %12.1f %12.1f\n", "back-up (ms)", figures[0].backup, figures[1].backup);
    std::printf("  %-26s %12.1f %12.1f\n", "plain copy + fsync (ms)", figures[0].copy,
                figures[1].copy);
    std::printf("  %-26s %11.2fx %11.2fx %7.2fx\n", "ratio", figures[0].backup / figures[0].copy,
                figures[1].backup / figures[1].copy, 1.3);
    std::printf("  %-26s %12.1f %12.1f\n", "back-up window (ms)", figures[0].window,
                figures[1].window);
    std::printf("  %-26s %11.2fx %11.2fx %7.2fx\n", "ratio", figures[0].window / figures[0].copy,
                figures[1].window / figures[1].copy, 1.3);
    std::printf("  (the back-up also checks the copy, opened with the key its connection already "
                "derived, and flushes the folder that names it)\n");
}

// ------------------------------------------------------------------ cache

// A day's typical reads on years of trade: a doctor's ledger for a year, the
// bills of some days with their lines, the stock of batches, items by
// description, patients' balances.
double typicalReads(Database &db, const QStringList &batches, const QStringList &patients)
{
    const QString busy = GeneratedShop::doctorName(GeneratedShop::kBusyDoctor + 1);
    return timed([&] {
        Statement ledger = db.prepare(QStringLiteral(
            "SELECT BillDate, BillNo, Debit, Credit FROM AccountLedger"
            " WHERE AccName = ? AND BillDate BETWEEN ? AND ? ORDER BY BillDate"));
        ledger.bindAll({busy, QStringLiteral("2024-04-01"), QStringLiteral("2025-03-31")});
        while (ledger.next()) {
        }
        Statement day = db.prepare(QStringLiteral(
            "SELECT s.BillNo, l.ItemCode, l.Quantity, l.Total FROM Sales s"
            " JOIN SaleItems l ON l.IssueSlipNo = s.IssueSlipNo WHERE s.BillDate = ?"));
        for (const char *date : {"2022-05-04", "2023-08-19", "2024-11-30", "2025-12-24",
                                 "2026-03-31"}) {
            day.reset();
            day.bind(0, QLatin1String(date));
            while (day.next()) {
            }
        }
        Statement stock = db.prepare(QStringLiteral(
            "SELECT total(Quantity) FROM LocationItem WHERE ItemCode = ? AND BatchNo = ?"));
        for (int i = 0; i + 1 < batches.size(); i += 2) {
            stock.reset();
            stock.bindAll({batches.at(i), batches.at(i + 1)});
            stock.next();
        }
        Statement search = db.prepare(
            QStringLiteral("SELECT ItemCode, Description FROM ItemInfo WHERE Description LIKE ?"));
        for (const char *prefix : {"Para%", "Amoxicip%", "Levo%", "Dolo%", "Vitaride%"}) {
            search.reset();
            search.bind(0, QLatin1String(prefix));
            while (search.next()) {
            }
        }
        Statement balance = db.prepare(QStringLiteral(
            "SELECT total(Debit) - total(Credit) FROM AccountLedger WHERE AccName = ?"));
        for (const QString &patient : patients) {
            balance.reset();
            balance.bind(0, patient);
            balance.next();
        }
    });
}

// A doctor renamed and back: one save that changes thousands of pages.
double renameAndBack(Database &db, int doctorIndex)
{
    const QString doctor = GeneratedShop::doctorName(doctorIndex);
    LedgerAccounts accounts(db);
    return timed([&] {
        rename(accounts, doctor, renamedName(doctor));
        rename(accounts, renamedName(doctor), doctor);
    });
}

void cacheSection(const Shop &shop)
{
    std::printf("\n== (c) Page cache sizes on the %s shop, ms: typical reads on a fresh "
                "connection (cold) and again (warm); a doctor renamed and back\n",
                qPrintable(GeneratedShop::spanName(shop.span)));
    QStringList batches, patients;
    {
        auto db = openShop(shop);
        if (!db)
            return;
        const Rows picked = db->select(QStringLiteral(
            "SELECT ItemCode, BatchNo FROM LocationItem WHERE rowid % 120 = 0"));
        for (int i = 0; i < picked.size(); ++i)
            batches << picked.at(i).text(0) << picked.at(i).text(1);
        const Rows named = db->select(QStringLiteral(
            "SELECT Name FROM LedgerGroup WHERE GroupName = 'Customer' AND rowid % 25 = 0"));
        for (int i = 0; i < named.size(); ++i)
            patients << named.at(i).text(0);
    }
    std::printf("  %10s %10s %10s %14s %14s\n", "cache MiB", "reads cold", "reads warm",
                "ordinary dr.", "busy dr.");
    for (const int kib : {2000, 16384, 32768, 65536, 98304, 131072, 196608, 262144}) {
        auto db = openShop(shop);
        if (!db)
            return;
        db->exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kib));
        const double cold = typicalReads(*db, batches, patients);
        std::vector<double> warm, ordinary, busy;
        for (int round = 0; round < kRounds; ++round) {
            warm.push_back(typicalReads(*db, batches, patients));
            ordinary.push_back(renameAndBack(*db, GeneratedShop::kOrdinaryDoctor + 1));
            busy.push_back(renameAndBack(*db, GeneratedShop::kBusyDoctor + 1));
        }
        std::printf("  %10.1f %10.1f %10.1f %14.1f %14.1f\n", kib / 1024.0, cold, median(warm),
                    median(ordinary), median(busy));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList wanted = app.arguments().mid(1);
    if (wanted.isEmpty())
        wanted = {QStringLiteral("rename"), QStringLiteral("backup"), QStringLiteral("cache")};

    // The kept shops stay as generated: the renames run on a fresh copy of
    // each, made at every run.
    QDir work(GeneratedShop::defaultFolder() + QStringLiteral("/work"));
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
        const QString path = work.filePath(QFileInfo(kept).fileName());
        if (!plainCopy(kept, path)) {
            std::fprintf(stderr, "%s could not be copied\n", qPrintable(kept));
            return 1;
        }
        shops.push_back({span, path});
        std::printf("%-12s %s (%.0f MB)\n", qPrintable(GeneratedShop::spanName(span)),
                    qPrintable(QDir::toNativeSeparators(path)), QFileInfo(path).size() / 1e6);
    }
    if (wanted.contains(QStringLiteral("rename")))
        renameSection(shops);
    if (wanted.contains(QStringLiteral("backup")))
        backupSection(shops);
    if (wanted.contains(QStringLiteral("cache")))
        cacheSection(shops.back());
    work.removeRecursively();
    return 0;
}
