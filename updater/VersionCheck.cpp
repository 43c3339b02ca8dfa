#include "VersionCheck.h"

#include "FileVersion.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QString CrLf = QStringLiteral("\r\n");

bool isDottedNumbers(const QString &text)
{
    static const QRegularExpression dotted(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return dotted.match(text).hasMatch();
}

// Compares two runs of digits as numbers of any length.
int compareNumbers(QString left, QString right)
{
    while (left.size() > 1 && left.front() == u'0')
        left.remove(0, 1);
    while (right.size() > 1 && right.front() == u'0')
        right.remove(0, 1);
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    return left.compare(right);
}

} // namespace

bool VersionCheck::isNewer(const QString &latest, const QString &current)
{
    if (!isDottedNumbers(latest) || !isDottedNumbers(current))
        return false;
    const QStringList newer = latest.split(u'.');
    const QStringList older = current.split(u'.');
    for (qsizetype i = 0; i < qMax(newer.size(), older.size()); ++i) {
        // A missing number counts as 0: "1.1" is "1.1.0".
        const int order = compareNumbers(i < newer.size() ? newer[i] : QStringLiteral("0"),
                                         i < older.size() ? older[i] : QStringLiteral("0"));
        if (order != 0)
            return order > 0;
    }
    return false;
}

bool VersionCheck::isSame(const QString &left, const QString &right)
{
    return isDottedNumbers(left) && isDottedNumbers(right) && !isNewer(left, right)
           && !isNewer(right, left);
}

VersionCheck::Verdict VersionCheck::verdict(const QString &current, const QString &latest)
{
    if (isNewer(latest, current))
        return {true, QStringLiteral("You are using the old version") + CrLf
                          + QStringLiteral("Current Version: ") + current + CrLf + CrLf
                          + QStringLiteral("Latest Version Available: ") + latest};
    return {false, QStringLiteral(" You are using the latest version") + CrLf + CrLf
                       + QStringLiteral(" Cuttent Version: ") + current};
}

VersionCheck::Outcome VersionCheck::run(const QString &updaterFolder, const Downloader &downloader)
{
    Outcome outcome;
    const QDir folder(updaterFolder);
    outcome.configPath = folder.filePath(QStringLiteral("config.ini"));
    outcome.mainExeName = IniFile::value(outcome.configPath, QStringLiteral("Update"),
                                         QStringLiteral("exeName"));
    outcome.versionFileUrl = IniFile::value(outcome.configPath, QStringLiteral("Update"),
                                            QStringLiteral("UpdateURL"));
    outcome.mainExePath = updaterFolder + u'/' + outcome.mainExeName;
    outcome.currentVersion = FileVersion::ofFile(outcome.mainExePath);

    const QString versionFile = folder.filePath(QStringLiteral("latest_version.ini"));
    QFile file(versionFile);
    Downloader::Result fetched;
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fetched = downloader.fetch(outcome.versionFileUrl, file);
        file.close();
        if (fetched.ok && file.error() != QFileDevice::NoError)
            fetched.ok = false;
    }
    if (fetched.ok) {
        outcome.versionFileRead = true;
        outcome.latestVersion = IniFile::value(versionFile, outcome.mainExeName, QStringLiteral("version"));
        outcome.newExeUrl = IniFile::value(versionFile, outcome.mainExeName, QStringLiteral("url"));
        outcome.updateText = IniFile::value(versionFile, outcome.mainExeName, QStringLiteral("update"));
    } else {
        outcome.latestVersion = QStringLiteral("0.0.0");
    }
    // Whatever a failed transfer left is removed too: the file exists only
    // while it is read.
    QFile::remove(versionFile);
    return outcome;
}
