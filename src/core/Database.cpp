#include "core/Database.h"

#include "core/AmountRules.h"
#include "core/BackupCopy.h"
#include "core/DocumentKinds.h"
#include "core/FileUpgrade.h"

#include "core/Numbers.h"
#include "core/OpenNotice.h"
#include "core/Schema.h"
#include "core/StatementCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// How long a save or a back-up waits for a file another program holds.
constexpr int kBusyTimeoutMs = 5000;

// val(text): the leading number of a text, for reports that add up text
// columns. A number passes through unchanged; Null gives 0.
void sqlVal(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    case SQLITE_FLOAT:
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
        return;
    case SQLITE_NULL:
        sqlite3_result_double(ctx, 0.0);
        return;
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        sqlite3_result_double(ctx, Numbers::leadingNumber(QString::fromUtf8(text)));
    }
    }
}

// stockfigure(x): a stock figure as every list shows it, rounded half to even
// at two places on its decimal value (Numbers::roundHalfEven), since stock may
// hold a fraction of a pack. SQLite's own round() takes halves away from zero.
// A whole number and a text that is no number stay as stored; Null stays Null.
void sqlStockFigure(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    double value = 0;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    case SQLITE_FLOAT:
        value = sqlite3_value_double(argv[0]);
        break;
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        const QString typed = QString::fromUtf8(text);
        if (!Numbers::readsAsNumber(typed)) {
            sqlite3_result_value(ctx, argv[0]);
            return;
        }
        value = Numbers::leadingNumber(typed);
    }
    }
    sqlite3_result_double(ctx, Numbers::roundHalfEven(value, 2));
}

// packfactor(unit): the units in one pack of a unit (AmountRules::packFactor),
// so a query counts a line's quantity in packs as the bills do; Null is no
// pack unit.
void sqlPackFactor(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    sqlite3_result_double(ctx, text ? AmountRules::packFactor(QString::fromUtf8(text)) : 1.0);
}

// roundhalfeven(x, places): x at `places` by Numbers::roundHalfEven, on its
// decimal value, for the amount rules' SQL (AmountRules); SQLite's round()
// takes halves away from zero on the binary figure. Null stays Null.
void sqlRoundHalfEven(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, Numbers::roundHalfEven(sqlite3_value_double(argv[0]),
                                                       sqlite3_value_int(argv[1])));
}

// rowsdigest(a, b, ...): one figure for a set of rows, whatever their
// order, so that two files' tables (or one key's rows in each) are told
// alike by one read of each, with no row held: the wrapping sum of a 64-bit
// hash of each row's values, each value hashed with its type (the text '1'
// is not the number 1). Rows that differ in any value, or in how often a
// row stands, give another figure but once in 2^64. Empty gives 0.
quint64 mixedBits(quint64 x)
{
    // splitmix64's finaliser: rows alike but for one value spread apart.
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

void sqlRowsDigestStep(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto *sum = static_cast<quint64 *>(sqlite3_aggregate_context(ctx, sizeof(quint64)));
    if (!sum)
        return;
    quint64 hash = 0xcbf29ce484222325ULL; // FNV-1a over type and bytes
    const auto feed = [&hash](const void *data, size_t size) {
        const auto *bytes = static_cast<const unsigned char *>(data);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
    };
    for (int i = 0; i < argc; ++i) {
        const unsigned char type = static_cast<unsigned char>(sqlite3_value_type(argv[i]));
        feed(&type, 1);
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_value_int64(argv[i]);
            feed(&value, sizeof value);
        } else if (type == SQLITE_FLOAT) {
            const double value = sqlite3_value_double(argv[i]);
            feed(&value, sizeof value);
        } else if (type != SQLITE_NULL) {
            const void *bytes = sqlite3_value_blob(argv[i]);
            const int size = sqlite3_value_bytes(argv[i]);
            feed(&size, sizeof size);
            if (size > 0)
                feed(bytes, size_t(size));
        }
    }
    *sum += mixedBits(hash);
}

void sqlRowsDigestFinal(sqlite3_context *ctx)
{
    const auto *sum = static_cast<quint64 *>(sqlite3_aggregate_context(ctx, 0));
    sqlite3_result_int64(ctx, sum ? sqlite3_int64(*sum) : 0);
}

// The page size of a file the tool writes. A page of 4 KiB is what the disk
// and the operating system move at a time; with 1 KiB pages a file of years
// of bills is four times as many pages to decrypt, look up and journal.
constexpr int kPageSize = 4096;
// The page size of a shop's older file, which must still open.
constexpr int kOlderPageSize = 1024;

// The page sizes to try on an existing file, the likely one first. Its pages
// are encrypted, so nothing in the file says which it is; a wrong guess only
// fails to read, and costs one more key derivation. With a journal left by
// a save that was cut off, the journal's own header (never encrypted) names
// the page size, and only that one is tried: rolling that journal back with
// the other page size crashes the cipher layer.
std::vector<int> pageSizesToTry(const QString &path)
{
    QFile journal(path + QStringLiteral("-journal"));
    if (journal.open(QIODevice::ReadOnly)) {
        static const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
        const QByteArray header = journal.read(28);
        if (header.size() == 28 && header.startsWith(magic)) {
            const auto byte = [&header](int i) { return quint32(quint8(header.at(i))); };
            const int pageSize = int(byte(24) << 24 | byte(25) << 16 | byte(26) << 8 | byte(27));
            if (pageSize == kPageSize || pageSize == kOlderPageSize)
                return {pageSize};
        }
    }
    // A file of whole pages: one whose size is no multiple of 4 KiB has
    // smaller ones.
    if (QFileInfo(path).size() % kPageSize != 0)
        return {kOlderPageSize, kPageSize};
    return {kPageSize, kOlderPageSize};
}

bool looksLikePlainSqlite(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

} // namespace

// ---------------------------------------------------------------- Database

std::unique_ptr<Database> Database::openHandle(const QString &path, const QByteArray &password,
                                               int flags, QString *error)
{
    sqlite3 *handle = nullptr;
    // A connection is never used by two threads at once, so it goes
    // without SQLite's own mutex, which every step and every column read
    // would otherwise lock and unlock (a tenth of the time a report takes
    // to read some 100,000 rows).
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                                   flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = QStringLiteral("The database file \"%1\" could not be opened: %2")
                         .arg(QDir::toNativeSeparators(path),
                              QString::fromUtf8(handle ? sqlite3_errmsg(handle)
                                                       : sqlite3_errstr(rc)));
        sqlite3_close(handle);
        return nullptr;
    }
    sqlite3_extended_result_codes(handle, 1);
    // Another copy of the program saving at the same moment holds the file
    // for a moment: a save, and the open's own first read, wait for it
    // rather than failing at once.
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    sqlite3_key(handle, password.constData(), int(password.size()));
    auto db = std::unique_ptr<Database>(new Database(handle, path));
    db->m_password = password;
    db->m_statements = std::make_shared<StatementCache>();
    return db;
}

// documentrevision(): the revision the transaction gives the documents it
// changes (Database::RevisionsAside), ended by its commit or rollback.
struct DocumentRevisions
{
    static void given(sqlite3 *handle, Database *db)
    {
        sqlite3_create_function_v2(handle, "documentrevision", 0, SQLITE_UTF8, db, &revision,
                                   nullptr, nullptr, nullptr);
        // A statement outside a transaction is one of its own.
        sqlite3_commit_hook(handle, &committed, db);
        sqlite3_rollback_hook(handle, &rolledBack, db);
    }
    static void revision(sqlite3_context *ctx, int, sqlite3_value **)
    {
        auto *db = static_cast<Database *>(sqlite3_user_data(ctx));
        if (db->m_revisionsAside > 0) {
            sqlite3_result_null(ctx);
            return;
        }
        if (db->m_revision.isEmpty()) {
            // As random as a document's identity (randomblob(16), in hex).
            unsigned char bytes[16];
            sqlite3_randomness(int(sizeof bytes), bytes);
            db->m_revision =
                QByteArray(reinterpret_cast<const char *>(bytes), int(sizeof bytes)).toHex();
        }
        sqlite3_result_text(ctx, db->m_revision.constData(), int(db->m_revision.size()),
                            SQLITE_TRANSIENT);
    }
    static int committed(void *db)
    {
        static_cast<Database *>(db)->m_revision.clear();
        return 0;
    }
    static void rolledBack(void *db) { static_cast<Database *>(db)->m_revision.clear(); }
};

bool Database::configure(QString *error)
{
    // A rollback journal with full synchronisation: a committed save is on
    // the disk before the commit returns, so a power cut after "Saved!" loses
    // nothing, and the database stays one self-contained file between saves,
    // which is what a shopkeeper copies to a pen drive. One user on one
    // connection gains nothing from a write-ahead log, which would keep
    // committed data in a second file beside Database.mdb.
    // Freed pages are not overwritten with zeros: the file is encrypted, so a
    // freed page holds ciphertext either way, and zeroing it made emptying a
    // table (the period reset's lines, every refilled work table) write every
    // page it freed, several times the work of the delete itself.
    const char *setup = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; "
                        "PRAGMA foreign_keys=OFF; PRAGMA secure_delete=OFF;";
    if (sqlite3_exec(m_db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (error)
            *error = describe(sqlite3_errcode(m_db));
        return false;
    }
    // The page cache holds at most 128 MiB (32,768 pages of 4 KiB) and fills
    // only as pages are read, so a small file never takes more than its size.
    // Measured on five years of a busy chemist's trade (an 806 MB file;
    // bench/ScaleBench, its cache section, four runs): a day's typical reads
    // (a doctor's ledger for a year, five days' bills with their lines, the
    // stock of 500 batches, item searches, 200 patients' balances) took 75 to
    // 110 ms on a fresh connection at every size. Run again on the same
    // connection they took 77 to 97 ms with SQLite's default of 2 MiB, 57 to
    // 81 ms with 64 MiB, 21 to 30 ms with 96 MiB, 20 to 22 ms with 128 MiB and
    // no less with 256 MiB. A busy doctor's rename and back took 2.1 to 3.9 s
    // with 2 MiB and 1.7 to 2.3 s with 128 MiB: most of its time goes to
    // encrypting and writing the pages it changes.
    if (sqlite3_exec(m_db, "PRAGMA cache_size = -131072", nullptr, nullptr, nullptr)
        != SQLITE_OK) {
        if (error)
            *error = describe(sqlite3_errcode(m_db));
        return false;
    }
    sqlite3_create_function_v2(m_db, "val", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               sqlVal, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "stockfigure", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               nullptr, sqlStockFigure, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "roundhalfeven", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               nullptr, sqlRoundHalfEven, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "packfactor", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               nullptr, sqlPackFactor, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "rowsdigest", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               nullptr, nullptr, sqlRowsDigestStep, sqlRowsDigestFinal, nullptr);
    DocumentRevisions::given(m_db, this);
    return true;
}

std::unique_ptr<Database> Database::open(const QString &path, const QByteArray &password,
                                         QString *error)
{
    return openExisting(path, password, false, error);
}

std::unique_ptr<Database> Database::openReadOnly(const QString &path, const QByteArray &password,
                                                 QString *error)
{
    return openExisting(path, password, true, error);
}

std::unique_ptr<Database> Database::openExisting(const QString &path, const QByteArray &password,
                                                 bool readOnly, QString *error)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QFileInfo info(path);
    if (!info.exists()) {
        if (error)
            *error = QStringLiteral("The database file \"%1\" does not exist.").arg(shown);
        return nullptr;
    }
    if (!info.isFile()) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a database file.").arg(shown);
        return nullptr;
    }
    if (!readOnly && !info.isWritable()) {
        if (error)
            *error = QStringLiteral("The database file \"%1\" is read-only; bills and "
                                    "entries could not be saved in it.")
                         .arg(shown);
        return nullptr;
    }
    if (!readOnly && !QFileInfo(info.absolutePath()).isWritable()) {
        if (error)
            *error = QStringLiteral("The folder \"%1\" cannot be written to; the database in "
                                    "it could not save anything.")
                         .arg(QDir::toNativeSeparators(info.absolutePath()));
        return nullptr;
    }
    // Reading the schema proves the password and the page size: with a
    // wrong one the pages do not decrypt. A file that does not decrypt with
    // one page size is opened anew with the other.
    std::unique_ptr<Database> db;
    int rc = SQLITE_OK;
    int tables = -1;
    int openedPageSize = 0;
    for (const int pageSize : pageSizesToTry(path)) {
        openedPageSize = pageSize;
        // The file exists, so SQLite is never asked to create one.
        db = openHandle(path, password, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE,
                        error);
        if (!db)
            return nullptr;
        if (!db->setPageSize(pageSize)) {
            rc = sqlite3_errcode(db->m_db);
            break;
        }
        sqlite3_stmt *stmt = nullptr;
        rc = sqlite3_prepare_v2(db->m_db, "SELECT count(*) FROM sqlite_master", -1, &stmt,
                                nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(stmt);
        tables = rc == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        if (tables > 0 || (rc & 0xff) != SQLITE_NOTADB)
            break;
    }

    if (tables <= 0) {
        if (error) {
            if (rc == SQLITE_ROW || info.size() < 1024 || looksLikePlainSqlite(path))
                *error = QStringLiteral("The file \"%1\" is not a database of Quorry Tesselin.")
                             .arg(shown);
            else
                *error = db->unopenedReason(rc);
        }
        return nullptr;
    }
    if (!db->configure(error))
        return nullptr;
    if (!readOnly) {
        // Only what costs no more than a look at the header is checked here:
        // reading every page took about 9 s on five years of trade at every
        // start. A page damaged inside the file is named at the first read
        // that meets it (describe), and a back-up is said taken only once
        // its copy passed the check of every page (BackupCopy).
        if (const QString cut = db->cutShort(openedPageSize, info.size()); !cut.isEmpty()) {
            if (error)
                *error = damagedFileMessage(path, cut);
            return nullptr;
        }
        if (const QString failure = db->ensureIndexes(); !failure.isEmpty()) {
            if (error)
                *error = db->notUpdatedReason(failure);
            return nullptr;
        }
        if (!db->reviseDocuments()) {
            if (error)
                *error = db->notUpdatedReason(db->lastError());
            return nullptr;
        }
    }
    return db;
}

std::unique_ptr<Database> Database::createNew(const QString &path, const QByteArray &password,
                                              QString *error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("\"%1\" already exists; it is left as it is.")
                         .arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    auto db = openHandle(path, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!db)
        return nullptr;
    if (!db->setPageSize(kPageSize)) {
        if (error)
            *error = db->describe(sqlite3_errcode(db->m_db));
        db.reset();
        QFile::remove(path);
        return nullptr;
    }
    if (!db->configure(error))
        return nullptr;
    return db;
}

// The cipher's page size is the file's page size. It is set before the first
// read and must match the file's to decrypt it.
bool Database::setPageSize(int bytes)
{
    const QByteArray pragma = "PRAGMA cipher_page_size = " + QByteArray::number(bytes);
    return sqlite3_exec(m_db, pragma.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The program's own indexes and what the file keeps itself, on every open:
// a file written before an index, a kept table or a column at the end of a
// table was added gains it here, once (FileUpgrade). Work that reads the
// years (a kept table to fill, an index to build) runs under the program's
// runner (OpenNotice), which shows how far it is. All of it is one
// transaction: a statement that fails, or work stopped before its end,
// leaves the file as it was, and the failure is returned; a file another
// program holds just now is brought up to date at a later open.
bool Database::reviseDocuments()
{
    // A file the open could not bring up to date just now (another program
    // held it) has no revisions yet: they begin once it is.
    const Scalar kept = scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table'"
                                              " AND name = ?"),
                               {DocumentKinds::revisionsTable()});
    if (!kept.ok())
        return false;
    if (!kept.hasRow())
        return true;
    for (const QString &statement : DocumentKinds::revisionStatements()) {
        if (!exec(statement))
            return false;
    }
    return true;
}

QString Database::ensureIndexes()
{
    FileUpgrade upgrade(*this);
    const OpenNotice::Runner &runner = OpenNotice::runner();
    if (!upgrade.readsTheYears() || !runner)
        return upgrade.runToEnd();
    runner(*this, [&upgrade](WorkProgress &progress) { return upgrade.step(progress); });
    if (!upgrade.finished())
        upgrade.abandon();
    return upgrade.failure();
}

Database::~Database()
{
    // A statement still held by a caller keeps the connection open until it
    // goes; the kept ones would keep it open for ever.
    if (m_statements)
        m_statements->close();
    sqlite3_close_v2(m_db);
}

void Database::setStatementProgress(StatementProgress progress)
{
    if (!progress) {
        m_statementProgress.reset();
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        return;
    }
    m_statementProgress = std::make_shared<const StatementProgress>(std::move(progress));
    // A thousand steps of SQLite's machine take a few microseconds: often
    // enough to take a Cancel at once, rare enough to cost nothing the user
    // would notice. The function itself decides how often it does more.
    sqlite3_progress_handler(m_db, 1000, &Database::tellProgress, this);
}

int Database::tellProgress(void *self)
{
    auto *db = static_cast<Database *>(self);
    if (db->m_telling)
        return 0;
    // Held here, so the function lives to its end even if it replaces itself.
    const std::shared_ptr<const StatementProgress> progress = db->m_statementProgress;
    if (!progress)
        return 0;
    db->m_telling = true;
    const bool goOn = (*progress)();
    db->m_telling = false;
    return goOn ? 0 : 1;
}

bool Database::refusedWhileTelling()
{
    if (!m_telling)
        return false;
    m_lastError = QStringLiteral("The database is busy with a long piece of work; try again "
                                 "when it has ended.");
    return true;
}

QString Database::describe(int resultCode) const
{
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    switch (resultCode & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("The disk is full: nothing was saved. Free some space on the "
                              "disk and try again. (%1)")
            .arg(message);
    case SQLITE_READONLY:
        return QStringLiteral("The database is read-only: nothing was saved. (%1)").arg(message);
    case SQLITE_IOERR:
        return QStringLiteral("The database file could not be read or written: nothing was "
                              "saved. (%1)")
            .arg(message);
    case SQLITE_INTERRUPT:
        return QStringLiteral("The work was stopped before it ended. (%1)").arg(message);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        // The first damaged page met ("malformed", or a page that no longer
        // decrypts: "not a database" on a file whose password opened it):
        // the whole file is read once, so that the user hears it is damaged
        // and where the back-up is rather than meeting the damage again in
        // each window, and nothing more is written to it. A file found whole
        // had its damage elsewhere (a file attached to the connection): the
        // plain text then.
        if (m_damage.isEmpty()) {
            const QString found = const_cast<Database *>(this)->damage();
            if (found.isEmpty())
                return (resultCode & 0xff) == SQLITE_NOTADB
                    ? QStringLiteral("The password is wrong or the file is not a database. (%1)")
                          .arg(message)
                    : message;
            markDamaged(damagedFileMessage(m_path, found));
        }
        return m_damage;
    case SQLITE_AUTH:
        // A write refused on a damaged file (markDamaged).
        return m_damage.isEmpty() ? message : m_damage;
    default:
        return message;
    }
}

// A file that ends inside a page, or holds fewer pages than its header
// counts, lost its end (a copy or a disk cut short).
QString Database::cutShort(int pageSize, qint64 fileSize)
{
    if (pageSize <= 0 || fileSize % pageSize != 0)
        return QStringLiteral("it ends in the middle of a page");
    const qint64 counted = rawValue("PRAGMA page_count").toLongLong();
    if (counted * pageSize > fileSize)
        return QStringLiteral("it holds %1 of its %2 pages").arg(fileSize / pageSize).arg(counted);
    return {};
}

Statement Database::prepare(const QString &sql)
{
    if (refusedWhileTelling()) {
        Statement refused(this, nullptr);
        refused.m_error = m_lastError;
        return refused;
    }
    if (sqlite3_stmt *kept = m_statements ? m_statements->take(sql) : nullptr)
        return Statement(this, kept, m_statements, sql);
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        m_lastError = describe(sqlite3_errcode(m_db));
        Statement failed(this, nullptr);
        failed.m_error = m_lastError;
        return failed;
    }
    return Statement(this, stmt, m_statements, sql);
}

bool Database::exec(const QString &sql, const QVariantList &values)
{
    Statement stmt = prepare(sql);
    if (!stmt.isValid())
        return false;
    stmt.bindAll(values);
    return stmt.exec();
}

Rows Database::select(const QString &sql, const QVariantList &values)
{
    Rows rows;
    Statement stmt = prepare(sql);
    if (!stmt.isValid()) {
        rows.m_error = stmt.error();
        return rows;
    }
    stmt.bindAll(values);
    // The columns are read after the first step: a kept statement whose
    // table another program changed is compiled again by that step.
    bool more = stmt.next();
    const int n = stmt.columnCount();
    rows.m_columns.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.m_columns << stmt.columnName(i);
    for (; more; more = stmt.next()) {
        QVariantList values;
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values << stmt.value(i);
        rows.m_rows.push_back(std::move(values));
    }
    rows.m_error = stmt.error();
    rows.m_ok = rows.m_error.isEmpty();
    return rows;
}

Loaded<Rows> Database::read(const QString &what, const QString &sql, const QVariantList &values)
{
    Rows rows = select(sql, values);
    if (!rows.ok())
        return Loaded<Rows>::failed(what, rows.error());
    return rows;
}

Loaded<QStringList> Database::readColumn(const QString &what, const QString &sql,
                                         const QVariantList &values)
{
    const Rows rows = select(sql, values);
    if (!rows.ok())
        return Loaded<QStringList>::failed(what, rows.error());
    QStringList texts;
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).isNull(0))
            texts << rows.at(i).text(0);
    }
    return texts;
}

Scalar Database::scalar(const QString &sql, const QVariantList &values)
{
    Scalar result;
    Statement stmt = prepare(sql);
    if (!stmt.isValid()) {
        result.m_error = stmt.error();
        return result;
    }
    stmt.bindAll(values);
    if (stmt.next()) {
        result.m_hasRow = true;
        result.m_value = stmt.value(0);
    } else {
        result.m_error = stmt.error();
    }
    return result;
}

qint64 Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const
{
    return sqlite3_changes(m_db);
}

bool Database::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

bool Database::tableExists(const QString &table)
{
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN "
                                 "('table','view') AND name = ? COLLATE NOCASE"),
                  {table})
               .toInt()
        > 0;
}

Done Database::backupTo(const QString &targetPath, const CopyProgress &progress)
{
    BackupCopy copy(*this, targetPath);
    BackupCopy::State state;
    while ((state = copy.step()) == BackupCopy::State::More) {
        if (progress && !progress(copy.done(), copy.total()))
            copy.stop();
    }
    if (state == BackupCopy::State::Failed) {
        m_lastError = copy.error();
        return Done::failed({}, copy.error());
    }
    return {};
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database &db) : m_db(db)
{
    if (!db.inTransaction()) {
        m_active = db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        m_savepoint = QStringLiteral("sp%1").arg(++db.m_savepointDepth);
        m_active = db.exec(QStringLiteral("SAVEPOINT ") + m_savepoint);
        if (!m_active)
            --db.m_savepointDepth;
    }
}

Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    bool ok;
    if (m_savepoint.isEmpty()) {
        ok = m_db.exec(QStringLiteral("COMMIT"));
    } else {
        ok = m_db.exec(QStringLiteral("RELEASE ") + m_savepoint);
        if (ok)
            --m_db.m_savepointDepth;
    }
    if (ok)
        m_active = false;
    else
        rollback();
    return ok;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    const QString error = m_db.lastError();
    if (m_savepoint.isEmpty()) {
        if (m_db.inTransaction())
            m_db.exec(QStringLiteral("ROLLBACK"));
    } else {
        m_db.exec(QStringLiteral("ROLLBACK TO ") + m_savepoint);
        m_db.exec(QStringLiteral("RELEASE ") + m_savepoint);
        --m_db.m_savepointDepth;
    }
    // Keep the failure that caused the rollback as the one to report.
    m_db.setLastError(error);
    m_active = false;
}

// ---------------------------------------------------------------- Save

Save::Save(Database &db, const QString &failure)
    : m_db(db), m_transaction(db), m_failure(failure)
{
    if (!m_transaction.isActive())
        fail();
}

bool Save::fail()
{
    return fail(m_db.lastError());
}

bool Save::fail(const QString &error)
{
    if (m_error.isEmpty())
        m_error = error.isEmpty() ? QStringLiteral("The database gave no reason.") : error;
    return false;
}

bool Save::exec(const QString &sql, const QVariantList &values)
{
    if (!ok())
        return false;
    return m_db.exec(sql, values) || fail();
}

Rows Save::select(const QString &sql, const QVariantList &values)
{
    if (!ok()) {
        Rows rows;
        rows.m_error = m_error;
        return rows;
    }
    Rows rows = m_db.select(sql, values);
    if (!rows.ok())
        fail(rows.error());
    return rows;
}

Scalar Save::scalar(const QString &sql, const QVariantList &values)
{
    if (!ok()) {
        Scalar result;
        result.m_error = m_error;
        return result;
    }
    Scalar result = m_db.scalar(sql, values);
    if (!result.ok())
        fail(result.error());
    return result;
}

bool Save::refuse(const ActionResult &refusal)
{
    if (ok())
        m_refusal = refusal;
    return fail(refusal.message());
}

ActionResult Save::failed() const
{
    if (m_refusal)
        return *m_refusal;
    return ActionResult::failed(m_failure, m_error.isEmpty() ? m_db.lastError() : m_error);
}

ActionResult Save::commit(const QString &message, const QString &focus)
{
    return commit(message.isEmpty() ? QStringList() : QStringList{message}, focus);
}

ActionResult Save::commit(const QStringList &messages, const QString &focus)
{
    if (!ok())
        return failed();
    if (!m_transaction.commit()) {
        fail();
        return failed();
    }
    return ActionResult::succeeded(messages, focus);
}
