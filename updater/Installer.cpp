#include "Installer.h"

#include "FileVersion.h"
#include "VersionCheck.h"

#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace {

// The save file, handing every piece written to the marker scanner as well.
class CheckedSaveFile : public QSaveFile
{
public:
    using QSaveFile::QSaveFile;
    FileVersion::Scanner scanner;

protected:
    qint64 writeData(const char *data, qint64 length) override
    {
        const qint64 written = QSaveFile::writeData(data, length);
        if (written > 0)
            scanner.feed(QByteArrayView(data, written));
        return written;
    }
};

} // namespace

Installer::Result Installer::install(const Downloader &downloader, const QString &url,
                                     const QString &mainExePath, const QString &publishedVersion)
{
    Result result;
    // Refused before the temporary file is made.
    if (const QString refusal = Downloader::refusal(url); !refusal.isEmpty()) {
        result.error = refusal;
        return result;
    }
    const QFileInfo old(mainExePath);
    CheckedSaveFile file(mainExePath);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("The new program cannot be written: ") + file.errorString();
        return result;
    }
    const Downloader::Result fetched = downloader.fetch(url, file);
    if (!fetched.ok) {
        file.cancelWriting();
        result.error = fetched.error;
        return result;
    }
    file.scanner.finish();
    const std::optional<FileVersion::Numbers> marked = file.scanner.found();
    const QString version = marked ? FileVersion::compose(*marked) : QStringLiteral("N/A");
    if (!VersionCheck::isSame(version, publishedVersion)) {
        file.cancelWriting();
        result.error = QStringLiteral("The downloaded program is version %1, not %2.")
                           .arg(version, publishedVersion);
        return result;
    }
    const QFileDevice::Permissions executable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::ExeOther;
    if (!file.setPermissions(old.exists() ? old.permissions() : executable)) {
        file.cancelWriting();
        result.error = QStringLiteral("The new program cannot be made runnable: ") + file.errorString();
        return result;
    }
    if (!file.commit()) {
        result.error = QStringLiteral("The new program cannot replace the old one: ") + file.errorString();
        return result;
    }
    result.ok = true;
    return result;
}

bool Installer::start(const QString &mainExePath, const QString &workingFolder)
{
    return QProcess::startDetached(mainExePath, {}, workingFolder);
}
