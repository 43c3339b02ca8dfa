#include "Installer.h"

#include "FileVersion.h"
#include "VersionCheck.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <cerrno>
#include <limits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QByteArray ElfMagic("\x7f" "ELF", 4);

// Why the file is not a whole program of this computer: "" when it is an
// ELF executable (little-endian, as every machine this runs on) whose own
// headers, and every part they place in the file, lie within what arrived. A
// program cut short loses its section table at its end first.
QString elfRefusal(QFile &file)
{
    const qint64 size = file.size();
    if (!file.seek(0))
        return file.errorString();
    const QByteArray header = file.read(64);
    if (header.size() < 52 || !header.startsWith(ElfMagic) || header[5] != 1)
        return QStringLiteral("it is not a program of this computer");
    const bool wide = header[4] == 2;
    const auto at = [&header](int offset, int bytes) -> quint64 {
        const uchar *p = reinterpret_cast<const uchar *>(header.constData()) + offset;
        return bytes == 8 ? qFromLittleEndian<quint64>(p)
                          : bytes == 4 ? qFromLittleEndian<quint32>(p) : qFromLittleEndian<quint16>(p);
    };
    const quint64 type = at(16, 2);
    if ((type != 2 && type != 3) || (wide && header.size() < 64))
        return QStringLiteral("it is not a program of this computer");
    const quint64 programTable = wide ? at(32, 8) : at(28, 4);
    const quint64 sectionTable = wide ? at(40, 8) : at(32, 4);
    const quint64 programEntry = at(wide ? 54 : 42, 2);
    const quint64 programs = at(wide ? 56 : 44, 2);
    const quint64 sectionEntry = at(wide ? 58 : 46, 2);
    const quint64 sections = at(wide ? 60 : 48, 2);
    // Sums that would pass the largest number reach past any file.
    const auto reach = [](quint64 from, quint64 bytes) {
        return from > std::numeric_limits<quint64>::max() - bytes ? std::numeric_limits<quint64>::max()
                                                                  : from + bytes;
    };
    quint64 end = qMax(reach(programTable, programs * programEntry), reach(sectionTable, sections * sectionEntry));
    if (end <= quint64(size)) {
        for (quint64 i = 0; i < programs; ++i) {
            if (!file.seek(qint64(programTable + i * programEntry)))
                return file.errorString();
            const QByteArray entry = file.read(qint64(programEntry));
            if (entry.size() < (wide ? 48 : 32))
                return QStringLiteral("its program headers are cut short");
            const uchar *p = reinterpret_cast<const uchar *>(entry.constData());
            const quint64 offset = wide ? qFromLittleEndian<quint64>(p + 8) : qFromLittleEndian<quint32>(p + 4);
            const quint64 bytes = wide ? qFromLittleEndian<quint64>(p + 32) : qFromLittleEndian<quint32>(p + 16);
            end = qMax(end, reach(offset, bytes));
        }
    }
    if (end > quint64(size))
        return QStringLiteral("it is cut short: it holds %1 bytes of at least %2").arg(size).arg(end);
    return {};
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Why the download's file could not be written, from the reason the system
// gave (errno as the write left it).
QString writeFailure(const QString &reason)
{
    if (Downloader::diskFull(errno))
        return Downloader::diskFullMessage();
    return QStringLiteral("The new program cannot be written: ") + reason;
}

// The download's file beside the program, under a hidden name of its own:
// removed when it goes away unless it was given the program's name. Closed,
// it is closed indeed (a file still open for writing cannot be started).
class HiddenFile : public QFile
{
public:
    explicit HiddenFile(const QFileInfo &program)
    {
        QByteArray name = QFile::encodeName(
            program.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.part").arg(program.fileName())));
        const int fd = ::mkostemps(name.data(), 5, O_CLOEXEC);
        if (fd < 0) {
            m_failure = systemError();
            return;
        }
        m_path = QFile::decodeName(name);
        // Unbuffered: each piece reaches the disk as it is written, so a disk
        // that is full refuses that write, with its reason, and not a later
        // flush.
        if (!open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
            m_failure = errorString();
            ::close(fd);
        }
    }
    ~HiddenFile() override
    {
        close();
        if (!m_kept && !m_path.isEmpty())
            QFile::remove(m_path);
    }
    // Opened on a handle, the file keeps no name of its own.
    const QString &path() const { return m_path; }
    const QString &failure() const { return m_failure; }
    void keep() { m_kept = true; }

private:
    QString m_path;
    QString m_failure;
    bool m_kept = false;
};

// The hidden files of earlier installs that were killed before they ended.
void removeLeftovers(const QFileInfo &program)
{
    const QRegularExpression hidden(QStringLiteral("^\\.%1\\.[A-Za-z0-9]{6}\\.part$")
                                        .arg(QRegularExpression::escape(program.fileName())));
    const QDir folder = program.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (hidden.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

// The version a started program answers to --version: "" when it did not
// run to its end and answer.
QString answeredVersion(const QString &path, QString &why)
{
    QProcess program;
    program.setProgram(path);
    program.setArguments({QStringLiteral("--version")});
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start();
    if (!program.waitForStarted()) {
        why = QStringLiteral("it could not be started (%1)").arg(program.errorString());
        return {};
    }
    if (!program.waitForFinished(Installer::kAnswerMilliseconds)) {
        program.kill();
        program.waitForFinished();
        why = QStringLiteral("it did not answer within %1 seconds").arg(Installer::kAnswerMilliseconds / 1000);
        return {};
    }
    if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
        why = QStringLiteral("it stopped with a failure");
        return {};
    }
    FileVersion::Scanner scanner;
    scanner.feed(program.readAllStandardOutput());
    scanner.finish();
    if (const std::optional<FileVersion::Numbers> numbers = scanner.found())
        return FileVersion::compose(*numbers);
    why = QStringLiteral("it did not tell its version");
    return {};
}

} // namespace

Installer::Result Installer::install(const Downloader &downloader, const QString &url,
                                     const QString &mainExePath, const Offer &offer)
{
    Result result;
    const auto failed = [&result](const QString &why) {
        result.error = why;
        return result;
    };
    // Refused before any file is made.
    if (const QString refusal = Downloader::refusal(url); !refusal.isEmpty())
        return failed(refusal);
    const QFileInfo old(mainExePath);
    if (!old.absoluteDir().exists())
        return failed(QStringLiteral("The new program cannot be written: the folder %1 does not exist")
                          .arg(QDir::toNativeSeparators(old.absolutePath())));
    removeLeftovers(old);
    HiddenFile file(old);
    if (!file.failure().isEmpty())
        return failed(QStringLiteral("The new program cannot be written: ") + file.failure());

    const Downloader::Result fetched = downloader.fetch(url, file, offer.size);
    if (fetched.diskFull)
        return failed(fetched.error);
    if (!fetched.ok)
        return failed(QStringLiteral("The new program did not arrive whole: ") + fetched.error);
    errno = 0;
    if (!file.flush())
        return failed(writeFailure(file.errorString()));
    if (offer.size >= 0 && fetched.bytes != offer.size)
        return failed(QStringLiteral("The new program arrived with %1 bytes, not the %2 the version file gives.")
                          .arg(fetched.bytes)
                          .arg(offer.size));
    if (!offer.sha256.isEmpty()) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!file.seek(0) || !hash.addData(&file))
            return failed(QStringLiteral("The new program cannot be read back: ") + file.errorString());
        if (hash.result().toHex() != offer.sha256)
            return failed(QStringLiteral("The new program's SHA-256 is not the one the version file gives: "
                                         "it did not arrive as it was published."));
    }
    if (const QString refusal = elfRefusal(file); !refusal.isEmpty())
        return failed(QStringLiteral("The file downloaded is not a whole program: %1.").arg(refusal));
    const QString marked = FileVersion::ofFile(file.path());
    if (!VersionCheck::isSame(marked, offer.version))
        return failed(marked == QLatin1String("N/A")
                          ? QStringLiteral("The file downloaded is not Quorry Tesselin: it carries no version.")
                          : QStringLiteral("The downloaded program is version %1, not %2.").arg(marked, offer.version));

    const QFileDevice::Permissions executable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::ExeOther;
    if (!QFile::setPermissions(file.path(), old.exists() ? old.permissions() | QFileDevice::ExeOwner : executable))
        return failed(QStringLiteral("The new program cannot be made runnable: ") + systemError());
    // On the disk before it can take the program's name.
    if (::fsync(file.handle()) != 0)
        return failed(writeFailure(systemError()));
    file.close();

    QString why;
    const QString answered = answeredVersion(file.path(), why);
    if (answered.isEmpty())
        return failed(QStringLiteral("The new program does not run: %1.").arg(why));
    if (!VersionCheck::isSame(answered, offer.version))
        return failed(QStringLiteral("The new program, started, says it is version %1, not %2.")
                          .arg(answered, offer.version));

    // One step: the name is the old program's until it is the new one's.
    if (::rename(QFile::encodeName(file.path()).constData(), QFile::encodeName(mainExePath).constData()) != 0)
        return failed(QStringLiteral("The new program cannot replace the old one: ") + systemError());
    file.keep();
    const int folder = ::open(QFile::encodeName(old.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    result.ok = true;
    return result;
}

bool Installer::start(const QString &mainExePath, const QString &workingFolder)
{
    return QProcess::startDetached(mainExePath, {}, workingFolder);
}
