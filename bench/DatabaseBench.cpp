// The database layer against the same work done directly on the SQLCipher C
// API, side by side in one run: opening a keyed file, a prepared insert and a
// select. After the runs the three layer-to-C-API ratios are printed.

#include "core/Database.h"
#include "core/Startup.h"
#include "newdb/NewDatabase.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace {

// One temporary directory serves the whole run. It is created on the first call and, being a
// static, is removed with everything in it when the program exits normally.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The lambda initialises a static, so the first call writes the file and later calls only return
// its path. All the benchmarks therefore share one database, and a table created by one is still
// there for the next. The path is returned even after a failed write, whose reason goes to stderr.
QString databasePath()
{
    static const QString path = [] {
        const QString p = folder().filePath("Database.mdb");
        QString error;
        NewDatabase::Options options;
        options.password = kDatabasePassword;
        if (!NewDatabase::write(p, options, &error))
            std::fprintf(stderr, "cannot write the database: %s\n", qPrintable(error));
        return p;
    }();
    return path;
}

const char *kCreate = "CREATE TABLE IF NOT EXISTS BenchRows (id INTEGER, name TEXT COLLATE NOCASE, "
                      "amount REAL)";
const char *kInsert = "INSERT INTO BenchRows (id, name, amount) VALUES (?, ?, ?)";
const char *kSelect = "SELECT id, name, amount FROM BenchRows WHERE id < ?";
// Bound to "id < ?" as well as used to fill the table: ids run from 0 to 499, so binding 500
// selects every row.
constexpr int kRows = 500;

// The caller owns the returned handle and must close it.
sqlite3 *openRaw()
{
    sqlite3 *db = nullptr;
    const QByteArray path = databasePath().toUtf8();
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray key = kDatabasePassword;
    // The key has to be set before anything reads the file. This call does not tell whether the
    // key is right; only reading a page does.
    sqlite3_key(db, key.constData(), key.size());
    sqlite3_exec(db, "PRAGMA cipher_page_size=4096; PRAGMA journal_mode=DELETE; "
                     "PRAGMA synchronous=FULL",
                 nullptr, nullptr, nullptr);
    // SQLCipher derives the key when a page is first needed, so this read makes sure that cost
    // falls inside the open being timed.
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    return db;
}

// Emptying the table first leaves exactly kRows rows however often this runs, which matters
// because the library may call a benchmark function several times while it settles the iteration
// count.
void fillRaw(sqlite3 *db)
{
    sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
    sqlite3_exec(db, "DELETE FROM BenchRows", nullptr, nullptr, nullptr);
    // Without one enclosing transaction each insert would commit, and sync to disk, by itself.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, kInsert, -1, &stmt, nullptr);
    for (int i = 0; i < kRows; ++i) {
        sqlite3_bind_int(stmt, 1, i);
        sqlite3_bind_text(stmt, 2, "Paracetamol 500", -1, SQLITE_STATIC);
        sqlite3_bind_double(stmt, 3, i * 1.25);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// --- opening a keyed file -------------------------------------------------

void BM_Open_CApi(benchmark::State &state)
{
    // Has the file written before the timed loop starts, so its creation is not counted in the
    // first iteration.
    databasePath();
    for (auto _ : state) {
        sqlite3 *db = openRaw();
        sqlite3_close(db);
    }
}

void BM_Open_Layer(benchmark::State &state)
{
    const QString path = databasePath();
    for (auto _ : state) {
        QString error;
        auto db = Database::open(path, kDatabasePassword, &error);
        // The result goes out of scope in each iteration, so its destruction is timed too, as
        // sqlite3_close is above.
        benchmark::DoNotOptimize(db.get());
    }
}

// --- a prepared insert, inside one transaction -----------------------------

void BM_Insert_CApi(benchmark::State &state)
{
    sqlite3 *db = openRaw();
    sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
    // Begun outside the loop and rolled back after it: no commit is timed, and the inserted rows
    // do not stay in the shared file.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, kInsert, -1, &stmt, nullptr);
    int i = 0;
    for (auto _ : state) {
        sqlite3_bind_int(stmt, 1, i);
        const QByteArray name = QStringLiteral("Item %1").arg(i).toUtf8();
        // SQLite takes its own copy, because name is destroyed at the end of the iteration while
        // the binding lasts until the next bind.
        sqlite3_bind_text(stmt, 2, name.constData(), name.size(), SQLITE_TRANSIENT);
        sqlite3_bind_double(stmt, 3, i * 1.25);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
        ++i;
    }
    // Must come before the close, since sqlite3_close refuses a connection that still has
    // unfinalized statements.
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void BM_Insert_Layer(benchmark::State &state)
{
    QString error;
    auto db = Database::open(databasePath(), kDatabasePassword, &error);
    db->exec(kCreate);
    Transaction transaction(*db);
    Statement stmt = db->prepare(kInsert);
    int i = 0;
    for (auto _ : state) {
        // The layer counts parameters from 0 where the C API counts from 1, so the id is 0 here
        // and 1 there.
        stmt.bind(0, i);
        stmt.bind(1, QStringLiteral("Item %1").arg(i));
        stmt.bind(2, i * 1.25);
        stmt.exec();
        stmt.reset();
        ++i;
    }
}

// --- a select of 500 rows, every field read --------------------------------

void BM_Select_CApi(benchmark::State &state)
{
    sqlite3 *db = openRaw();
    fillRaw(db);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, kSelect, -1, &stmt, nullptr);
    for (auto _ : state) {
        sqlite3_bind_int(stmt, 1, kRows);
        double sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            sum += sqlite3_column_int(stmt, 0);
            const auto *text = sqlite3_column_text(stmt, 1);
            // The byte count is asked for after sqlite3_column_text, so it is the length of the
            // UTF-8 form just fetched.
            const QString name = QString::fromUtf8(reinterpret_cast<const char *>(text),
                                                   sqlite3_column_bytes(stmt, 1));
            sum += name.size() + sqlite3_column_double(stmt, 2);
        }
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

void BM_Select_Layer(benchmark::State &state)
{
    sqlite3 *raw = openRaw();
    fillRaw(raw);
    // The rows were committed by fillRaw, so the layer's own connection opened below sees the same
    // 500 rows as the C API run.
    sqlite3_close(raw);
    QString error;
    auto db = Database::open(databasePath(), kDatabasePassword, &error);
    Statement stmt = db->prepare(kSelect);
    for (auto _ : state) {
        stmt.bind(0, kRows);
        double sum = 0;
        while (stmt.next())
            sum += stmt.integer(0) + stmt.text(1).size() + stmt.number(2);
        stmt.reset();
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_Open_CApi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert_CApi);
BENCHMARK(BM_Insert_Layer);
BENCHMARK(BM_Select_CApi)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Select_Layer)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // The base class still prints the usual table. A name reported again overwrites its earlier
    // time.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void printRatios() const
    {
        std::printf("\nlayer / C API (1.0 is the same speed, the aim is at most 1.3)\n");
        for (const char *work : {"Open", "Insert", "Select"}) {
            // The names are rebuilt from the functions registered above, "Open" giving
            // BM_Open_Layer and BM_Open_CApi, so renaming one drops its ratio. A pair missing a
            // half, as after a filter, is skipped.
            const auto layer = m_times.find(std::string("BM_") + work + "_Layer");
            const auto raw = m_times.find(std::string("BM_") + work + "_CApi");
            if (layer == m_times.end() || raw == m_times.end() || raw->second <= 0)
                continue;
            // Both halves of a pair are registered with the same unit, so it cancels out: 2.6 ms
            // against 2.0 ms prints 1.30.
            std::printf("  %-7s %.2f\n", work, layer->second / raw->second);
        }
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    // Takes the library's own flags out of argv, so it has to run before the benchmarks do.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
