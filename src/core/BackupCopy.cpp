#include "core/BackupCopy.h"

#include "core/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <memory>
#include <thread>
#include <vector>

namespace {

// How much of the file a back-up reads and writes at a time, and hands to
// the check of its pages: the few buffers that go round between the two cost
// a fault a page the first time they are written, so a small file's back-up
// pays for each megabyte of them.
constexpr qint64 kCopyChunk = 2 * 1024 * 1024;
// The cipher's salt: the first bytes of the file, kept in the clear, from
// which the key is derived on every open.
constexpr qsizetype kSaltBytes = 16;

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

QString writeFailure(int cause)
{
    if (cause == ENOSPC || cause == EDQUOT)
        return QStringLiteral("the disk is full");
    return QString::fromLocal8Bit(std::strerror(cause));
}

// The name the copy is opened under on the program's own connection while it
// is checked.
constexpr const char *kCheckName = "backup_check";

// A name given to a file is on the disk once its folder is flushed too.
void syncFolder(const QString &folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

sqlite3_file *fileOf(void *file)
{
    return static_cast<sqlite3_file *>(file);
}

} // namespace

// The pages of the pieces checked on a thread of their own, in the order
// they were copied, while the next pieces are read and written: the hash of
// every page costs about as much as the copy itself, so the two side by side
// cost about the dearer of them. A few pieces wait for the check at most;
// more, and the copy waits for it. After the first page that fails nothing
// more is checked: that page is what the refusal names.
class BackupCopy::Checker
{
public:
    // `out` is the copy the pieces are written to.
    Checker(const PageCheck &check, qint64 pages, int out)
        : m_check(check), m_pages(pages), m_out(out), m_thread([this] { run(); })
    {
    }
    ~Checker()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    Checker(const Checker &) = delete;
    Checker &operator=(const Checker &) = delete;

    // A buffer for the next piece (of kCopyChunk bytes at most): one whose
    // piece has been checked where there is one, as the memory of a new one
    // costs a fault a page the first time it is written.
    std::unique_ptr<char[]> buffer()
    {
        std::lock_guard lock(m_mutex);
        if (m_free.empty())
            return std::make_unique_for_overwrite<char[]>(size_t(kCopyChunk));
        std::unique_ptr<char[]> bytes = std::move(m_free.back());
        m_free.pop_back();
        return bytes;
    }
    // Hands over the piece of `size` bytes that begins at byte `at` of the
    // file.
    void add(std::unique_ptr<char[]> bytes, qint64 size, qint64 at)
    {
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [this] { return m_queue.size() < kWaiting || m_failed > 0; });
        if (m_failed > 0)
            return;
        m_queue.push_back({std::move(bytes), size, at});
        m_wake.notify_one();
    }
    // The first page found failing so far; 0 while none has.
    qint64 failed()
    {
        std::lock_guard lock(m_mutex);
        return m_failed;
    }
    // Waits until every piece handed over is checked: the first page that
    // failed, 0 where none did.
    qint64 finish()
    {
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [this] { return (m_queue.empty() && !m_checking) || m_failed > 0; });
        return m_failed;
    }

private:
    struct Piece
    {
        std::unique_ptr<char[]> bytes;
        qint64 size = 0;
        qint64 at = 0;
    };
    static constexpr size_t kWaiting = 2;

    // The first page of the piece that fails its check; 0 where none does.
    qint64 firstFailed(const Piece &piece) const
    {
        const int pageSize = m_check.pageSize();
        for (qint64 at = 0; at + pageSize <= piece.size; at += pageSize) {
            const qint64 number = (piece.at + at) / pageSize + 1;
            if (number <= m_pages && !m_check.isLockPage(number)
                && !m_check.holds(piece.bytes.get() + at, number))
                return number;
        }
        return 0;
    }
    // The piece, written to the copy before it was handed over, on its way
    // to the disk while the next pieces are written and checked, so the
    // flush at the end waits for little more than the last pieces.
    void startWriting(const Piece &piece) const
    {
#ifdef __linux__
        ::sync_file_range(m_out, piece.at, off_t(piece.size), SYNC_FILE_RANGE_WRITE);
#else
        Q_UNUSED(piece);
#endif
    }
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            Piece piece = std::move(m_queue.front());
            m_queue.pop_front();
            m_checking = true;
            lock.unlock();
            const qint64 failed = firstFailed(piece);
            startWriting(piece);
            lock.lock();
            m_checking = false;
            if (failed > 0) {
                m_failed = failed;
                m_queue.clear();
            }
            m_free.push_back(std::move(piece.bytes));
            m_room.notify_all();
        }
    }

    const PageCheck &m_check;
    const qint64 m_pages;
    const int m_out;
    std::mutex m_mutex;
    std::condition_variable m_wake; // a piece waits, or the check is to stop
    std::condition_variable m_room; // a piece is checked, or a page failed
    std::deque<Piece> m_queue;
    std::vector<std::unique_ptr<char[]>> m_free;
    bool m_checking = false;
    bool m_stopping = false;
    qint64 m_failed = 0;
    // Last: it starts once everything it uses is in place.
    std::thread m_thread;
};

QString BackupCopy::datedName(const QDateTime &when)
{
    return QStringLiteral("Database_") + when.toString(QStringLiteral("ddMMyyyy_HHmmss"))
        + QStringLiteral(".mdb");
}

BackupCopy::BackupCopy(Database &db, const QString &targetPath) : m_db(db), m_target(targetPath)
{
}

BackupCopy::~BackupCopy()
{
    if (m_state == State::More)
        stop();
}

BackupCopy::State BackupCopy::fail(const QString &text)
{
    m_checker.reset();
    endRead();
    dropTemporary();
    m_error = text;
    m_state = State::Failed;
    return m_state;
}

BackupCopy::State BackupCopy::failWith(const QString &reason)
{
    return fail(QStringLiteral("The back-up copy \"%1\" could not be written: %2.")
                    .arg(QDir::toNativeSeparators(m_target), reason));
}

void BackupCopy::endRead()
{
    if (m_reading)
        sqlite3_exec(m_db.handle(), "COMMIT", nullptr, nullptr, nullptr);
    m_reading = false;
}

void BackupCopy::dropTemporary()
{
    if (m_out >= 0)
        ::close(m_out);
    m_out = -1;
    if (!m_temporary.isEmpty())
        QFile::remove(m_temporary);
    m_temporary.clear();
}

void BackupCopy::stop()
{
    if (m_state == State::More)
        fail(QStringLiteral("The back-up was stopped; no copy was written."));
}

BackupCopy::State BackupCopy::step()
{
    if (m_state != State::More)
        return m_state;
    if (!m_begun) {
        m_begun = true;
        return begin();
    }
    if (m_done < m_total)
        return copyPiece();
    return finish();
}

BackupCopy::State BackupCopy::begin()
{
    // A damaged file has no back-up taken of it: its pages, damaged or not,
    // would stand in the folder beside the last good copy.
    if (m_db.damaged())
        return fail(QStringLiteral("No back-up was taken. ") + m_db.m_damage);
    const QString shown = QDir::toNativeSeparators(m_target);
    if (QFileInfo::exists(m_target))
        return fail(QStringLiteral("\"%1\" already exists; it is left as it is.").arg(shown));
    // Inside a transaction the file may hold changes that are not yet saved.
    if (m_db.inTransaction())
        return failWith(QStringLiteral("a save is still under way; try again when it has "
                                       "finished"));
    const QFileInfo target(m_target);
    if (!target.absoluteDir().exists())
        return failWith(QStringLiteral("the folder %1 does not exist")
                            .arg(QDir::toNativeSeparators(target.absolutePath())));

    // A read transaction. With a rollback journal a save writes into the
    // file only once every reader has finished, so while this lasts the
    // file's bytes are one consistent state and no program can change them;
    // another program that is saving just now is waited for as a save waits.
    sqlite3 *handle = m_db.handle();
    if (sqlite3_exec(handle, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                     nullptr)
        != SQLITE_OK) {
        const int rc = sqlite3_errcode(handle);
        const QString reason = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED
            ? QStringLiteral("another program keeps the database locked; try again when it "
                             "has finished its work")
            : m_db.describe(rc);
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        return failWith(reason);
    }
    m_reading = true;

    // The bytes are read through SQLite's own handle on the file: closing a
    // second handle on it would drop the locks this process holds on it.
    sqlite3_file *file = nullptr;
    sqlite3_int64 total = 0;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK
        || !file || !file->pMethods || file->pMethods->xFileSize(file, &total) != SQLITE_OK)
        return failWith(QStringLiteral("the database file could not be read"));
    m_file = file;
    m_total = total;
    sqlite3_stmt *pages = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA main.page_count", -1, &pages, nullptr) == SQLITE_OK
        && sqlite3_step(pages) == SQLITE_ROW)
        m_pages = sqlite3_column_int64(pages, 0);
    sqlite3_finalize(pages);
    if (m_pages <= 0)
        return failWith(QStringLiteral("the database file could not be read"));
    if (const State checked = beginPageCheck(); checked != State::More)
        return checked;

    // A copy cut off before it took its name left its hidden piece behind:
    // the next copy into the folder removes it, whatever name it was for.
    static const QRegularExpression piece(QStringLiteral("^\\..+\\.[0-9]+\\.part$"));
    const QFileInfoList pieces = target.absoluteDir().entryInfoList(
        {QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &left : pieces) {
        if (piece.match(left.fileName()).hasMatch())
            QFile::remove(left.absoluteFilePath());
    }

    // The copy is written under a name of its own beside the target, so that
    // the target's name only ever stands for a whole copy.
    for (int attempt = 0; m_out < 0 && attempt < 100; ++attempt) {
        m_temporary = target.absoluteDir().filePath(
            QStringLiteral(".%1.%2.part").arg(target.fileName()).arg(attempt));
        m_out = ::open(QFile::encodeName(m_temporary).constData(),
                       O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_out < 0 && errno != EEXIST)
            break;
    }
    if (m_out < 0) {
        const int cause = errno;
        m_temporary.clear();
        return failWith(QStringLiteral("the folder %1 cannot be written to (%2)")
                            .arg(QDir::toNativeSeparators(target.absolutePath()),
                                 QString::fromLocal8Bit(std::strerror(cause))));
    }
    if (m_pageCheck)
        m_checker = std::make_unique<Checker>(*m_pageCheck, m_pages, m_out);
    return State::More;
}

BackupCopy::State BackupCopy::copyPiece()
{
    // A page of a piece before this one failed: the file is damaged.
    if (m_checker) {
        if (const qint64 failed = m_checker->failed(); failed > 0)
            return failDamaged(PageCheck::failedPages(1, failed, m_pages));
    }
    const int size = int(std::min<qint64>(kCopyChunk, m_total - m_done));
    std::unique_ptr<char[]> buffer = m_checker
        ? m_checker->buffer()
        : std::make_unique_for_overwrite<char[]>(size_t(size));
    sqlite3_file *file = fileOf(m_file);
    if (file->pMethods->xRead(file, buffer.get(), size, m_done) != SQLITE_OK)
        return failWith(QStringLiteral("the database file could not be read"));
    if (!writeAll(m_out, buffer.get(), size))
        return failWith(writeFailure(errno));
    if (m_done == 0)
        m_salt = QByteArray(buffer.get(), std::min<qsizetype>(kSaltBytes, size));
    if (m_checker)
        m_checker->add(std::move(buffer), size, m_done);
    m_done += size;
    return State::More;
}

BackupCopy::State BackupCopy::finish()
{
    if (m_checker) {
        const qint64 failed = m_checker->finish();
        m_checker.reset();
        if (failed > 0)
            return failDamaged(PageCheck::failedPages(1, failed, m_pages));
    }
    endRead();
    // On the disk before it is checked and takes the target's name: a power
    // cut must not leave a copy of the right name with pages missing.
    if (::fsync(m_out) != 0)
        return failWith(writeFailure(errno));
    if (const QString broken = checkCopy(); !broken.isEmpty()) {
        // A copy is the file's bytes: when the file itself is damaged, that
        // is what the user must hear, with where the last good copy is.
        if (const QString damage = m_db.damage(); !damage.isEmpty())
            return failDamaged(damage);
        return failWith(QStringLiteral("the copy did not read back as the file (%1)").arg(broken));
    }
    const int out = m_out;
    m_out = -1;
    if (::close(out) != 0)
        return failWith(writeFailure(errno));

    // The rename never replaces a file that has taken the name meanwhile.
    const QString shown = QDir::toNativeSeparators(m_target);
    if (QFileInfo::exists(m_target))
        return fail(QStringLiteral("\"%1\" already exists; it is left as it is.").arg(shown));
    if (!QFile::rename(m_temporary, m_target))
        return failWith(QStringLiteral("the copy could not be given its name"));
    m_temporary.clear();
    syncFolder(QFileInfo(m_target).absolutePath());
    m_state = State::Done;
    return m_state;
}

BackupCopy::State BackupCopy::failDamaged(const QString &detail)
{
    const QString message = Database::damagedFileMessage(m_db.path(), detail);
    m_db.markDamaged(message);
    return fail(QStringLiteral("No back-up was taken. ") + message);
}

// The cipher's check of each page as it is copied, in place of reading every
// page of the copy back through the database: it costs a hash of the bytes
// already in hand, where the read back cost two and a half times the copy.
// The check is taken only once it is shown to fit the file: the first two
// pages, which the connection reads, are checked at once. Neither holding,
// the check does not fit (or the file's first pages are gone, which the read
// back then finds); one of them holding, the other is damaged.
BackupCopy::State BackupCopy::beginPageCheck()
{
    sqlite3 *handle = m_db.handle();
    sqlite3_stmt *stmt = nullptr;
    int pageSize = 0;
    if (sqlite3_prepare_v2(handle, "PRAGMA main.cipher_page_size", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        pageSize = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    const int pages = int(std::min<qint64>(2, m_pages));
    if (pageSize <= 0 || qint64(pageSize) * pages > m_total)
        return State::More;
    QByteArray first(pageSize * pages, Qt::Uninitialized);
    sqlite3_file *file = fileOf(m_file);
    if (file->pMethods->xRead(file, first.data(), int(first.size()), 0) != SQLITE_OK)
        return failWith(QStringLiteral("the database file could not be read"));
    m_pageCheck = m_db.pageCheck(pageSize, first);
    if (!m_pageCheck)
        return State::More;
    qint64 failed = 0;
    qint64 firstFailed = 0;
    for (int page = 1; page <= pages; ++page) {
        if (!m_pageCheck->holds(first.constData() + qint64(page - 1) * pageSize, page)
            && failed++ == 0)
            firstFailed = page;
    }
    if (failed == pages) {
        m_pageCheck.reset();
        return State::More;
    }
    if (failed > 0)
        return failDamaged(PageCheck::failedPages(failed, firstFailed, m_pages));
    return State::More;
}

// Every page of the attached copy read back from the disk and checked as a
// damaged read checks the file (Database::damage), where the pages were not
// checked as they were copied. A file damaged before it was copied fails
// here too, so a damaged file never has a back-up said taken.
QString BackupCopy::checkPages()
{
    const QString damage = m_db.damageOf(kCheckName);
    return damage.isEmpty() ? QString() : QStringLiteral("it fails its check: %1").arg(damage);
}

// Only a copy that opens with the password counts. Opening it anew would
// derive the key from the password once more, the dearest step of an open;
// attached to the program's own connection without a key of its own, the
// copy is read with the key this connection derived for the file (with the
// file's salt), which is the key a fresh open derives from the copy's own
// first bytes when they are the file's. Its first page then decrypts and
// passes its checksum, and its header counts the pages the file had: a copy
// cut short, or damaged in its first page, is refused.
QString BackupCopy::checkCopy()
{
    struct stat written {};
    if (::fstat(m_out, &written) != 0 || written.st_size != m_total)
        return QStringLiteral("it is not as long as the database file");
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (::pread(m_out, salt.data(), size_t(kSaltBytes), 0) != kSaltBytes || salt != m_salt)
        return QStringLiteral("its first bytes are not the database file's");

    sqlite3 *handle = m_db.handle();
    const auto text = [handle](const char *sql) {
        sqlite3_stmt *stmt = nullptr;
        QByteArray value;
        if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            value = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return value;
    };
    // An attached file is read with the cipher's default page size, which
    // is set to the file's own for the attach and then set back.
    const QByteArray pageSize = text("PRAGMA main.cipher_page_size");
    const QByteArray defaultPageSize = text("PRAGMA cipher_default_page_size");
    if (pageSize.isEmpty() || defaultPageSize.isEmpty())
        return m_db.describe(sqlite3_errcode(handle));
    sqlite3_exec(handle, ("PRAGMA cipher_default_page_size = " + pageSize).constData(), nullptr,
                 nullptr, nullptr);
    sqlite3_stmt *attach = nullptr;
    const QByteArray path = QFile::encodeName(m_temporary);
    int rc = sqlite3_prepare_v2(handle, QByteArray("ATTACH ?1 AS ") + kCheckName, -1, &attach,
                                nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(attach, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(attach);
    }
    const QString attachFailure =
        rc == SQLITE_DONE ? QString() : m_db.describe(sqlite3_errcode(handle));
    sqlite3_finalize(attach);
    sqlite3_exec(handle, ("PRAGMA cipher_default_page_size = " + defaultPageSize).constData(),
                 nullptr, nullptr, nullptr);
    if (!attachFailure.isEmpty())
        return attachFailure;

    QString broken;
    const QByteArray tables =
        text(QByteArray("SELECT count(*) FROM ") + kCheckName + ".sqlite_master");
    const QByteArray pages = text(QByteArray("PRAGMA ") + kCheckName + ".page_count");
    if (tables.toLongLong() <= 0)
        broken = tables.isNull() ? m_db.describe(sqlite3_errcode(handle))
                                 : QStringLiteral("it holds no tables");
    else if (pages.toLongLong() != m_pages)
        broken = QStringLiteral("it holds %1 pages of the file's %2")
                     .arg(QString::fromLatin1(pages))
                     .arg(m_pages);
    else if (!m_pageCheck)
        broken = checkPages();
    sqlite3_exec(handle, (QByteArray("DETACH ") + kCheckName).constData(), nullptr, nullptr,
                 nullptr);
    return broken;
}
