#include "core/BackupCopy.h"

#include "core/Database.h"
#include "core/PageCheck.h"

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
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// How much of the file a back-up reads and writes at a time, and how much of
// the copy the check of its pages reads back at a time: each has one buffer
// of it, whose memory costs a fault a page the first time it is written.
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

// The piece of `size` bytes at byte `at`, written to `fd`, on its way to the
// disk while the next pieces are written, so that the flush at the end waits
// for little more than the last of them.
void startWriting(int fd, qint64 at, qint64 size)
{
#ifdef __linux__
    ::sync_file_range(fd, off_t(at), off_t(size), SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(fd);
    Q_UNUSED(at);
    Q_UNUSED(size);
#endif
}

sqlite3_file *fileOf(void *file)
{
    return static_cast<sqlite3_file *>(file);
}

} // namespace

// The pages of the copy checked on a thread of their own, read back from
// the copy as they are written there, while the next pieces are read and
// written, and while the copy is flushed to the disk: the hash of every page
// costs about as much as the copy itself, so side by side the two cost about
// the dearer of them. What is checked is what the copy holds. The thread
// first derives the check's key from the password (as long as the copy of a
// small file takes) and checks the file's first pages with it. After the
// first page that fails nothing more is checked: that page is what the
// refusal names.
class BackupCopy::Checker
{
public:
    // The check of the file that `cipher` encrypts under `password`, whose
    // first pages (two at most, which the connection has read) are
    // `firstPages`, copied into `out`.
    // `known`: the check an earlier back-up of the connection made.
    Checker(const PageCheck::Cipher &cipher, const QByteArray &password,
            const QByteArray &firstPages, qint64 pages, int out,
            std::shared_ptr<PageCheck> known)
        : m_cipher(cipher),
          m_password(password),
          m_firstPages(firstPages),
          m_pages(pages),
          m_out(out),
          m_known(std::move(known)),
          m_thread([this] { run(); })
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

    // The copy holds the file's first `bytes` bytes.
    void written(qint64 bytes)
    {
        {
            std::lock_guard lock(m_mutex);
            m_written = bytes;
        }
        m_wake.notify_one();
    }
    // What is found so far.
    Checked found()
    {
        std::lock_guard lock(m_mutex);
        return m_found;
    }
    // Waits until the key is derived and the first pages checked with it.
    Checked keyed()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_keyed; });
        return m_found;
    }
    // The check, once keyed(), where its key fits the file; for the
    // connection's next back-up, once this one is done with it.
    std::shared_ptr<PageCheck> check()
    {
        std::lock_guard lock(m_mutex);
        return m_check;
    }
    // Whether page `number` of the file, read through `file`, fails the
    // check: once the check has refused the copy, where the copy's page
    // failed, to tell the file's damage from the copy's.
    bool failsInFile(sqlite3_file *file, qint64 number)
    {
        std::lock_guard lock(m_mutex);
        if (!m_check || !m_found.refused())
            return false;
        const int pageSize = m_check->pageSize();
        QByteArray page(pageSize, Qt::Uninitialized);
        return file->pMethods->xRead(file, page.data(), pageSize, (number - 1) * pageSize)
                   == SQLITE_OK
            && !m_check->holds(page.constData(), number);
    }
    // Waits until every page written is checked, or one failed; a page
    // that failed unwritten fails the copy where the database uses it.
    Checked finish()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] {
            return m_found.refused() || (m_keyed && (!m_found.checked || m_checked == m_written));
        });
        if (!m_found.refused() && m_check)
            m_found.copyFailed = firstUsedUnwritten();
        m_unwritten.clear();
        return m_found;
    }

private:
    // The first page of the `size` bytes at byte `at` of the copy that fail
    // `check`; 0 where none does. A page that fails for never having been
    // written goes into `unwritten` instead, to be told from damage once the
    // file says which pages are free.
    qint64 firstFailed(const PageCheck &check, const char *bytes, qint64 size, qint64 at,
                       std::vector<qint64> &unwritten) const
    {
        const int pageSize = check.pageSize();
        for (qint64 from = 0; from + pageSize <= size; from += pageSize) {
            const qint64 number = (at + from) / pageSize + 1;
            if (number > m_pages || check.isLockPage(number) || check.holds(bytes + from, number))
                continue;
            if (number > 1 && PageCheck::unwritten(bytes + from, pageSize)) {
                unwritten.push_back(number);
                continue;
            }
            return number;
        }
        return 0;
    }
    // The first unwritten page that the database uses, read from the whole
    // copy's free list; 0 where every one is free.
    qint64 firstUsedUnwritten() const
    {
        if (m_unwritten.empty())
            return 0;
        const int pageSize = m_check->pageSize();
        const PageCheck::FreePages free = m_check->freePages([this, pageSize](qint64 number,
                                                                              char *page) {
            return ::pread(m_out, page, size_t(pageSize), off_t((number - 1) * pageSize))
                == pageSize;
        });
        for (const qint64 number : m_unwritten) {
            if (!free.holds(number))
                return number;
        }
        return 0;
    }
    // Whether `check` fits the file: some of its first pages hold with it.
    // Those pages partly failing is written into `found`, the unwritten
    // ones into `unwrittenFirst`.
    bool fits(const PageCheck &check, Checked &found, std::vector<qint64> &unwrittenFirst) const
    {
        const qint64 pages = std::min<qint64>(m_pages, m_firstPages.size() / check.pageSize());
        std::vector<qint64> unwritten;
        for (qint64 page = 1; page <= pages; ++page) {
            const char *bytes = m_firstPages.constData() + (page - 1) * check.pageSize();
            if (check.holds(bytes, page))
                continue;
            if (page > 1 && PageCheck::unwritten(bytes, check.pageSize()))
                unwritten.push_back(page);
            else if (found.failed++ == 0)
                found.first = page;
        }
        if (found.failed + qint64(unwritten.size()) < pages) {
            unwrittenFirst = std::move(unwritten);
            return true;
        }
        found.failed = 0;
        found.first = 0;
        return false;
    }
    // The check, its key shown to fit the file's first pages; none where
    // there is nothing to check them with. The key an earlier back-up of the
    // connection derived is taken where it fits, as it does unless the file
    // changed its salt or its cipher: deriving it costs as long as copying a
    // month's file.
    std::shared_ptr<PageCheck> derive(Checked &found, std::vector<qint64> &unwrittenFirst)
    {
        if (m_known && m_known->pageSize() == m_cipher.pageSize) {
            Checked tried;
            std::vector<qint64> unwritten;
            if (fits(*m_known, tried, unwritten)) {
                m_password.fill('\0');
                found = tried;
                unwrittenFirst = std::move(unwritten);
                return m_known;
            }
        }
        std::optional<PageCheck> made = PageCheck::make(m_cipher, m_password, m_firstPages);
        m_password.fill('\0');
        if (!made)
            return nullptr;
        auto check = std::make_shared<PageCheck>(std::move(*made));
        return fits(*check, found, unwrittenFirst) ? check : nullptr;
    }
    // Once the copy is refused, the thread no longer touches m_check.
    void run()
    {
        Checked derived;
        std::vector<qint64> unwritten;
        std::shared_ptr<PageCheck> check = derive(derived, unwritten);
        std::unique_lock lock(m_mutex);
        m_unwritten = std::move(unwritten);
        derived.checked = check != nullptr;
        m_found = derived;
        m_check = std::move(check);
        m_keyed = true;
        m_done.notify_all();
        if (!m_check || m_found.refused())
            return;
        // Whole pages at a time.
        const qint64 piece = kCopyChunk / m_check->pageSize() * m_check->pageSize();
        const auto buffer = std::make_unique_for_overwrite<char[]>(size_t(piece));
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || m_checked < m_written; });
            if (m_stopping)
                return;
            const qint64 at = m_checked;
            const qint64 size = std::min(piece, m_written - at);
            lock.unlock();
            const bool read = ::pread(m_out, buffer.get(), size_t(size), off_t(at)) == size;
            std::vector<qint64> unwritten;
            const qint64 failed = read ? firstFailed(*m_check, buffer.get(), size, at, unwritten)
                                       : 0;
            lock.lock();
            m_unwritten.insert(m_unwritten.end(), unwritten.begin(), unwritten.end());
            m_checked = at + size;
            m_found.unread = !read;
            m_found.copyFailed = failed;
            m_done.notify_all();
            if (m_found.refused())
                return;
        }
    }

    const PageCheck::Cipher m_cipher;
    QByteArray m_password;
    const QByteArray m_firstPages;
    const qint64 m_pages;
    const int m_out;
    // A check an earlier back-up of the connection made, if any.
    const std::shared_ptr<PageCheck> m_known;
    // Set by the thread once the key is derived.
    std::shared_ptr<PageCheck> m_check;
    std::mutex m_mutex;
    std::condition_variable m_wake; // more is written, or the check is to stop
    std::condition_variable m_done; // the key is derived, more is checked, or a page failed
    qint64 m_written = 0;
    qint64 m_checked = 0;
    bool m_keyed = false;
    bool m_stopping = false;
    Checked m_found;
    // The pages of the copy that failed for never having been written, in
    // order.
    std::vector<qint64> m_unwritten;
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
    m_pages = m_db.rawValue("PRAGMA main.page_count").toLongLong();
    if (m_pages <= 0)
        return failWith(QStringLiteral("the database file could not be read"));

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
    return startChecker();
}

BackupCopy::State BackupCopy::copyPiece()
{
    // A page written before failed.
    if (const Checked found = m_checker->found(); found.refused())
        return failChecked(found);
    const int size = int(std::min<qint64>(kCopyChunk, m_total - m_done));
    if (!m_piece)
        m_piece = std::make_unique_for_overwrite<char[]>(size_t(kCopyChunk));
    sqlite3_file *file = fileOf(m_file);
    if (file->pMethods->xRead(file, m_piece.get(), size, m_done) != SQLITE_OK)
        return failWith(QStringLiteral("the database file could not be read"));
    if (!writeAll(m_out, m_piece.get(), size))
        return failWith(writeFailure(errno));
    startWriting(m_out, m_done, size);
    if (m_done == 0)
        m_salt = QByteArray(m_piece.get(), std::min<qsizetype>(kSaltBytes, size));
    m_done += size;
    m_checker->written(m_done);
    return State::More;
}

BackupCopy::State BackupCopy::finish()
{
    // Every piece is read; the check reads the copy.
    endRead();
    m_piece.reset();
    // On the disk before it is checked and takes the target's name: a power
    // cut must not leave a copy of the right name with pages missing. The
    // pages are checked meanwhile, and the copy opened once the key says
    // whether they are.
    if (::fsync(m_out) != 0)
        return failWith(writeFailure(errno));
    Checked found = m_checker->keyed();
    m_pagesChecked = found.checked;
    const QString broken = found.failed > 0 ? QString() : checkCopy();
    found = m_checker->finish();
    if (found.refused()) {
        if (const QString damage = damageFound(found); !damage.isEmpty())
            return failDamaged(damage);
    }
    if (!broken.isEmpty()) {
        // A copy is the file's bytes: when the file itself is damaged, that
        // is what the user must hear, with where the last good copy is.
        if (const QString damage = m_db.damage(); !damage.isEmpty())
            return failDamaged(damage);
        return failWith(QStringLiteral("the copy did not read back as the file (%1)").arg(broken));
    }
    if (found.refused())
        return failWith(copyRefusal(found));
    std::shared_ptr<PageCheck> check = m_checker->check();
    m_checker.reset();
    if (check)
        m_db.m_pageCheck = std::move(check);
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

QString BackupCopy::damageFound(const Checked &found)
{
    if (found.failed > 0)
        return PageCheck::failedPages(found.failed, found.first, m_pages);
    if (found.copyFailed > 0 && m_checker->failsInFile(fileOf(m_file), found.copyFailed))
        return PageCheck::failedPages(1, found.copyFailed, m_pages);
    return {};
}

QString BackupCopy::copyRefusal(const Checked &found) const
{
    const QString how = found.unread
        ? QStringLiteral("it could not be read")
        : QStringLiteral("its page %1 fails the cipher's check").arg(found.copyFailed);
    return QStringLiteral("the copy did not read back as the file (%1)").arg(how);
}

BackupCopy::State BackupCopy::failChecked(const Checked &found)
{
    if (const QString damage = damageFound(found); !damage.isEmpty())
        return failDamaged(damage);
    return failWith(copyRefusal(found));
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
// pages, which the connection reads, are checked with it first. Neither
// holding, the check does not fit (or the file's first pages are gone, which
// the read back then finds); one of them holding, the other is damaged. The
// key is derived on the check's own thread while the first pieces are
// copied.
BackupCopy::State BackupCopy::startChecker()
{
    const int pageSize = m_db.rawValue("PRAGMA main.cipher_page_size").toInt();
    const int pages = int(std::min<qint64>(2, m_pages));
    QByteArray first;
    if (pageSize > 0 && qint64(pageSize) * pages <= m_total) {
        first.resize(qsizetype(pageSize) * pages);
        sqlite3_file *file = fileOf(m_file);
        if (file->pMethods->xRead(file, first.data(), int(first.size()), 0) != SQLITE_OK)
            return failWith(QStringLiteral("the database file could not be read"));
    }
    // No first pages leave nothing to check them with (PageCheck::make).
    m_checker = std::make_unique<Checker>(m_db.cipherSettings(pageSize), m_db.m_password, first,
                                          m_pages, m_out, m_db.m_pageCheck);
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
    const auto text = [this](const QByteArray &sql) { return m_db.rawValue(sql.constData()); };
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
    else if (!m_pagesChecked)
        broken = checkPages();
    sqlite3_exec(handle, (QByteArray("DETACH ") + kCheckName).constData(), nullptr, nullptr,
                 nullptr);
    return broken;
}
