/*
 * Decides whether a newer main program is published and gathers what is needed to install it.
 * run() reads config.ini for the program's name and the version file's address, fetches that file
 * beside it, and collects the values into an Outcome. Whatever prevents a sound comparison is put
 * as text into uncheckedBecause, which verdict() looks at before it compares anything. Both
 * functions order versions through isNewer(), so the address is examined in exactly the cases
 * where verdict() would offer the update.
 */
#include "VersionCheck.h"

#include "FileVersion.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Accepts "7" and "1.0.2", but not "", "1." or "N/A", so each part that split() later yields has
// at least one digit.
bool isDottedNumbers(const QString &text)
{
    static const QRegularExpression dotted(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return dotted.match(text).hasMatch();
}

// Compares two runs of digits as numbers of any length.
int compareNumbers(QString left, QString right)
{
    // The last digit is kept even if it is 0: "007" becomes "7" and "000" becomes "0".
    while (left.size() > 1 && left.front() == u'0')
        left.remove(0, 1);
    while (right.size() > 1 && right.front() == u'0')
        right.remove(0, 1);
    // With leading zeros gone, the longer run is the larger number: "10" beats "9", which plain
    // text order would reverse. Runs of equal length sort as text just as they do as numbers, and
    // no conversion can overflow.
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    return left.compare(right);
}

} // namespace

bool VersionCheck::isNewer(const QString &latest, const QString &current)
{
    // Text that is not a version gives false in both directions, so a false result alone does not
    // mean that the versions are equal or that latest is older.
    if (!isDottedNumbers(latest) || !isDottedNumbers(current))
        return false;
    const QStringList newer = latest.split(u'.');
    const QStringList older = current.split(u'.');
    // The first differing number decides: for "1.0.10" against "1.0.9" the first two are equal,
    // and 10 over 9 makes the left one newer.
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
    // Both sides are tested here because isNewer() also answers false for text it cannot compare;
    // without this, "N/A" would equal everything. "1.1" and "1.1.0" count as the same.
    return isDottedNumbers(left) && isDottedNumbers(right) && !isNewer(left, right)
           && !isNewer(right, left);
}

VersionCheck::Verdict VersionCheck::verdict(const Outcome &outcome)
{
    // Must come first: after a failed fetch latestVersion holds only a placeholder, and comparing
    // it would report the latest version.
    if (!outcome.uncheckedBecause.isEmpty())
        return {false, false, QStringLiteral("The update could not be checked.") + CrLf + CrLf
                                  + outcome.uncheckedBecause};
    const QString &current = outcome.currentVersion;
    const QString &latest = outcome.latestVersion;
    if (isNewer(latest, current))
        return {true, true, QStringLiteral("You are using the old version") + CrLf
                          + QStringLiteral("Current Version: ") + current + CrLf + CrLf
                          + QStringLiteral("Latest Version Available: ") + latest};
    return {false, true, QStringLiteral(" You are using the latest version") + CrLf + CrLf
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
    if (outcome.versionFileUrl.isEmpty()) {
        fetched.error = QStringLiteral("config.ini gives no UpdateURL.");
    } else if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fetched.error = QStringLiteral("latest_version.ini cannot be written: ") + file.errorString();
    } else {
        fetched = downloader.fetch(outcome.versionFileUrl, file, kVersionFileLimit);
        if (!fetched.ok)
            fetched.error = QStringLiteral("The version file could not be fetched: ") + fetched.error;
        // Closed before the error is looked at, because closing writes out what is still buffered
        // and a full disk may show only then. IniFile also opens the file afresh by its path, so
        // the bytes have to be there already.
        file.close();
        if (fetched.ok && file.error() != QFileDevice::NoError) {
            fetched.ok = false;
            fetched.error = QStringLiteral("latest_version.ini cannot be written: ") + file.errorString();
        }
    }
    if (fetched.ok) {
        outcome.versionFileRead = true;
        // The section is named after the main program as config.ini gives it, so one version file
        // can serve several programs.
        outcome.latestVersion = IniFile::value(versionFile, outcome.mainExeName, QStringLiteral("version"));
        outcome.newExeUrl = IniFile::value(versionFile, outcome.mainExeName, QStringLiteral("url"));
        outcome.updateText = IniFile::value(versionFile, outcome.mainExeName, QStringLiteral("update"));
        // Size and hash are optional: left out, they do not stop the offer, and the installer
        // skips that comparison. Given but malformed, they make the whole check fail below.
        const QString size = IniFile::value(versionFile, outcome.mainExeName, QStringLiteral("size"));
        const QString sha256 = IniFile::value(versionFile, outcome.mainExeName, QStringLiteral("sha256"));
        // Fifteen digits at most keep the number well within 64 bits, so the conversion cannot
        // overflow.
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
        static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
        if (digits.match(size).hasMatch())
            outcome.newExeSize = size.toLongLong();
        // Lowered because the installer compares it with the lower-case text that toHex()
        // produces.
        if (hex.match(sha256).hasMatch())
            outcome.newExeSha256 = sha256.toLatin1().toLower();
        // A version that is no number cannot be compared: taken as one, any
        // text would pass for "the latest version".
        if (outcome.mainExeName.isEmpty())
            outcome.uncheckedBecause = QStringLiteral("config.ini gives no exeName.");
        else if (outcome.latestVersion.isEmpty())
            outcome.uncheckedBecause =
                QStringLiteral("The version file gives no version of %1.").arg(outcome.mainExeName);
        else if (!isDottedNumbers(outcome.latestVersion))
            outcome.uncheckedBecause = QStringLiteral("The version file gives \"%1\" as the version of %2, "
                                                      "which is not a version number.")
                                           .arg(outcome.latestVersion, outcome.mainExeName);
        else if (!size.isEmpty() && outcome.newExeSize < 0)
            outcome.uncheckedBecause =
                QStringLiteral("The version file gives \"%1\" as the size of %2, which is not a number of bytes.")
                    .arg(size, outcome.mainExeName);
        else if (!sha256.isEmpty() && outcome.newExeSha256.isEmpty())
            outcome.uncheckedBecause =
                QStringLiteral("The version file gives \"%1\" as the SHA-256 of %2, which is not one.")
                    .arg(sha256, outcome.mainExeName);
        else if (isNewer(outcome.latestVersion, outcome.currentVersion)) {
            // Offered only where the button could fetch it.
            if (outcome.newExeUrl.isEmpty())
                outcome.uncheckedBecause =
                    QStringLiteral("The version file gives no address of %1.").arg(outcome.mainExeName);
            else if (const QString refusal = Downloader::refusal(outcome.newExeUrl); !refusal.isEmpty())
                outcome.uncheckedBecause = QStringLiteral("The version file's address of %1 is not fetched. %2")
                                               .arg(outcome.mainExeName, refusal);
        }
    } else {
        // Never newer than any version, so even a direct comparison with it would offer nothing.
        outcome.latestVersion = QStringLiteral("0.0.0");
        // The reason must not stay empty, since verdict() takes an empty one to mean that the
        // check was completed.
        outcome.uncheckedBecause = fetched.error.isEmpty()
                                       ? QStringLiteral("The version file could not be fetched.")
                                       : fetched.error;
    }
    // Whatever a failed transfer left is removed too: the file exists only
    // while it is read.
    QFile::remove(versionFile);
    return outcome;
}
