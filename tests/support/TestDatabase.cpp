#include "support/TestDatabase.h"

#include "core/Startup.h"
#include "newdb/NewDatabase.h"

#include <QDir>
#include <QFile>

#include <map>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// Encrypting a whole new file takes tens of milliseconds, so the tool writes
// one file per date in a test run and each fixture gets a copy of it.
QString templateFor(const QDate &today)
{
    static QTemporaryDir folder;
    static std::map<QDate, QString> written;
    auto found = written.find(today);
    if (found != written.end())
        return found->second;
    if (!folder.isValid())
        throw std::runtime_error("no temporary folder");
    const QString file = folder.filePath(today.toString(Qt::ISODate) + ".mdb");
    NewDatabase::Options options;
    options.today = today;
    QString error;
    if (!NewDatabase::write(file, options, &error))
        throw std::runtime_error(error.toStdString());
    written.emplace(today, file);
    return file;
}

} // namespace

TestDatabase::TestDatabase(const QDate &today)
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    if (!QFile::copy(templateFor(today), path()))
        throw std::runtime_error("the fixture database could not be copied");
    m_previousFolder = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
}

TestDatabase::~TestDatabase()
{
    QDir::setCurrent(m_previousFolder);
}

QString TestDatabase::path() const
{
    return m_dir.filePath(kDatabaseFileName);
}

std::unique_ptr<Database> TestDatabase::open() const
{
    QString error;
    auto db = Database::open(path(), kDatabasePassword, &error);
    if (!db)
        throw std::runtime_error(error.toStdString());
    return db;
}

bool TestDatabase::openInto(AppState &state) const
{
    return OpenDatabase(state).ok();
}

QString TestDatabase::writeMergeFile(const QString &name) const
{
    const QString file = m_dir.filePath(name);
    NewDatabase::Options options;
    options.password = kMergePassword;
    options.withSeedRows = false;
    QString error;
    if (!NewDatabase::write(file, options, &error))
        throw std::runtime_error(error.toStdString());
    return file;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void flipByteInPage(const QString &path, qint64 page, int pageSize)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    const qint64 at = (page - 1) * pageSize + pageSize / 2;
    ASSERT_LT(at, file.size());
    file.seek(at);
    const char byte = file.peek(1).at(0);
    file.write(QByteArray(1, char(byte ^ 0x5a)));
}
