// A damaged file: how damage is found, what the user is told of it, and the
// connection that writes nothing more once it is known (the class is declared
// in core/Database.h).

#include "core/Database.h"

#include "core/PageCheck.h"
#include "core/Startup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstring>

namespace {

bool isTemp(const char *schema)
{
    return schema && std::strcmp(schema, "temp") == 0;
}

// The settings a statement may still make on a connection that writes
// nothing: they change the connection, never the file.
bool connectionSetting(const char *pragma)
{
    static const char *const settings[] = {"cache_size", "busy_timeout", "foreign_keys",
                                           "cipher_default_page_size", "temp_store"};
    for (const char *setting : settings) {
        if (pragma && sqlite3_stricmp(pragma, setting) == 0)
            return true;
    }
    return false;
}

// The authorizer of a connection to a damaged file: whatever would write to
// the file is refused as it is prepared (a statement prepared before is
// prepared again at its next step, and refused then). Work tables of the
// connection's own temporary store are no part of the file and go on, so a
// report that can still be read runs.
int refuseWrites(void *, int action, const char *third, const char *fourth, const char *schema,
                 const char *)
{
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
        return isTemp(schema) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_ALTER_TABLE:
        return isTemp(third) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_PRAGMA:
        return fourth && !connectionSetting(third) ? SQLITE_DENY : SQLITE_OK;
    default:
        return SQLITE_OK;
    }
}

QByteArray firstBytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(16) : QByteArray();
}

// What the user is told of where the last back-up lies and what to do with
// it: the newest copy in the folder Backup beside the file (every copy there
// passed its check before it took its name).
QString lastBackUp(const QString &path)
{
    const QFileInfo file(path);
    const QString folder = file.absoluteDir().filePath(QStringLiteral("Backup"));
    const QFileInfoList copies = QDir(folder).entryInfoList({QStringLiteral("*.mdb")}, QDir::Files,
                                                      QDir::Time);
    if (copies.isEmpty())
        return QStringLiteral("No back-up was found in \"%1\": keep the file as it is and ask "
                              "for help before going on.")
            .arg(QDir::toNativeSeparators(folder));
    const QFileInfo &last = copies.first();
    return QStringLiteral("The last back-up is \"%1\", taken on %2: close the program, put the "
                          "damaged file aside and a copy of the back-up in its place as \"%3\".")
        .arg(QDir::toNativeSeparators(last.absoluteFilePath()),
             last.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm")), file.fileName());
}

} // namespace

void Database::markDamaged(const QString &message) const
{
    if (!m_damage.isEmpty())
        return;
    m_damage = message;
    sqlite3_set_authorizer(m_db, &refuseWrites, nullptr);
}

QByteArray Database::rawValue(const char *sql) const
{
    sqlite3_stmt *stmt = nullptr;
    QByteArray value;
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        value = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return value;
}

PageCheck::Cipher Database::cipherSettings(int pageSize) const
{
    PageCheck::Cipher cipher;
    cipher.pageSize = pageSize;
    cipher.kdfIterations = rawValue("PRAGMA kdf_iter").toInt();
    cipher.hmacIterations = rawValue("PRAGMA fast_kdf_iter").toInt();
    bool mask = false;
    cipher.hmacSaltMask =
        (unsigned char)rawValue("PRAGMA cipher_hmac_salt_mask").toUInt(&mask, 16);
    const QByteArray order = rawValue("PRAGMA cipher_hmac_pgno");
    cipher.numberLittleEndian = order == "le";
    cipher.usesHmac = mask && (order == "le" || order == "be")
        && rawValue("PRAGMA cipher_use_hmac").toInt() == 1;
    return cipher;
}

std::optional<PageCheck> Database::pageCheck(int pageSize, const QByteArray &firstBytes) const
{
    return PageCheck::make(cipherSettings(pageSize), m_password, firstBytes);
}

QString Database::damage()
{
    // The cipher's check of every page reads the file as fast as the disk
    // gives it; the structure of the pages is checked only when every page
    // passes (a page whose bytes hold, written wrongly).
    const int pageSize = rawValue("PRAGMA main.cipher_page_size").toInt();
    if (const std::optional<PageCheck> check = pageCheck(pageSize, firstBytesOf(m_path))) {
        const PageCheck::FileCheck found = check->file(m_path);
        // A check that no page passes does not fit the file: the
        // structure then says.
        if (found.read && found.failed > 0 && found.failed < found.pages)
            return PageCheck::failedPages(found.failed, found.firstFailed, found.pages);
    }
    return damageOf("main");
}

QString Database::damageOf(const QByteArray &schema)
{
    // SQLite's quick check reads every page once (the cipher checking each
    // page's checksum as it decrypts it) and checks the pages' structure;
    // its full check, which also compares every index with its table, took
    // 155 s on a file of 530 MB where this took 3.2 s. One problem is enough
    // to say the file is damaged: the first is named. Through the raw
    // connection, so that a failure here does not describe itself.
    sqlite3_stmt *stmt = nullptr;
    const QByteArray check = "PRAGMA " + schema + ".quick_check(1)";
    int rc = sqlite3_prepare_v2(m_db, check.constData(), -1, &stmt, nullptr);
    QString found;
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const QString result =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        // The schema's heading ("*** in database main ***") says nothing.
        QStringList lines = result.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("***")); });
        if (result != QLatin1String("ok"))
            found = lines.isEmpty() ? result : lines.join(QLatin1Char(' '));
    } else {
        found = QString::fromUtf8(sqlite3_errmsg(m_db));
    }
    sqlite3_finalize(stmt);
    return found;
}

Database::OpenDamage Database::damageAtOpen() const
{
    OpenDamage found;
    // A journal beside the file holds the pages of a save cut off half-way:
    // until it is put back the file is not what it will be.
    if (QFileInfo(m_path + QStringLiteral("-journal")).size() > 0)
        return found;
    const QByteArray first = firstBytesOf(m_path);
    const qint64 size = QFileInfo(m_path).size();
    for (const int pageSize : {4096, 1024}) {
        if (size < 2 * pageSize || size % pageSize != 0)
            continue;
        const std::optional<PageCheck> check = pageCheck(pageSize, first);
        if (!check)
            return found;
        const PageCheck::FileCheck pages = check->file(m_path);
        if (!pages.read || pages.failed == pages.pages)
            continue;
        // Some page was written with this key: the key is the file's.
        found.keyFits = true;
        if (pages.failed > 0)
            found.detail = PageCheck::failedPages(pages.failed, pages.firstFailed, pages.pages);
        return found;
    }
    return found;
}

QString Database::damagedFileMessage(const QString &path, const QString &detail)
{
    return QStringLiteral("The database file \"%1\" is damaged (%2). Nothing more was written to "
                          "it. ")
               .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), detail)
        + lastBackUp(path);
}

QString Database::unopenedReason(int resultCode) const
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(m_path).absoluteFilePath());
    const OpenDamage found = damageAtOpen();
    if (!found.detail.isEmpty())
        return damagedFileMessage(m_path, found.detail);
    if ((resultCode & 0xff) != SQLITE_NOTADB || found.keyFits)
        return QStringLiteral("The database file \"%1\" could not be opened: %2")
            .arg(shown, describe(resultCode));
    // Nobody types the key of the program's own file: a file of which no
    // page reads with it is damaged from its first bytes, or not the
    // program's.
    if (m_password == kDatabasePassword)
        return QStringLiteral("The database file \"%1\" could not be opened: not one of its "
                              "pages reads with the program's key, so it is damaged from its "
                              "first bytes or it is not a database of Quorry Tesselin. It was "
                              "left as it was. ")
                   .arg(shown)
            + lastBackUp(m_path);
    return QStringLiteral("The database file \"%1\" could not be opened: the password is wrong "
                          "or the file is not a database.")
        .arg(shown);
}

QString Database::notUpdatedReason(const QString &failure) const
{
    if (!m_damage.isEmpty())
        return m_damage;
    if (const OpenDamage found = damageAtOpen(); !found.detail.isEmpty())
        return damagedFileMessage(m_path, found.detail);
    return QStringLiteral("The database file \"%1\" could not be brought up to date for this "
                          "version of the program, and was left as it was: %2")
        .arg(QDir::toNativeSeparators(QFileInfo(m_path).absoluteFilePath()), failure);
}
