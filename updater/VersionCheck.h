#pragma once

#include "Downloader.h"

#include <QString>

// What the updater finds when it starts: the main program named by
// config.ini, its version, and the version published at the address
// config.ini gives, fetched into latest_version.ini beside the updater and
// removed again once read. A version file that cannot be fetched, or that
// gives no version number for the program, leaves the update unchecked, with
// the reason: it never passes for "the latest version". So does one larger
// than kVersionFileLimit, or one whose program address the updater would not
// fetch: a download is offered only where it can be made.
//
// Beside "version", "url" and "update", the program's section may give
// "size" (its bytes) and "sha256" (the SHA-256 of its bytes, in hex); a
// download is then held to both. A version file without them is as valid.
class VersionCheck
{
public:
    struct Outcome
    {
        QString configPath;
        QString mainExeName;
        QString versionFileUrl;
        QString mainExePath;
        QString currentVersion;
        // "0.0.0" when the version file could not be fetched.
        QString latestVersion;
        QString newExeUrl;
        QString updateText;
        // -1 and empty when the version file does not give them.
        qint64 newExeSize = -1;
        QByteArray newExeSha256;
        // False when the version file could not be fetched: the text box
        // then keeps what it held.
        bool versionFileRead = false;
        // Why the published version is not known; empty when it is.
        QString uncheckedBecause;
    };

    // What the window shows for an outcome.
    struct Verdict
    {
        bool offer = false;
        // False when the published version is not known: the message says
        // why instead of comparing.
        bool checked = true;
        QString message;
    };

    static constexpr qint64 kVersionFileLimit = 64 * 1024;

    static Outcome run(const QString &updaterFolder, const Downloader &downloader);

    // The download is offered only when both texts are dotted numbers and
    // the published one is greater, number by number ("1.0.10" after
    // "1.0.9"): "N/A", "Error: ...", "" and "0.0.0" never offer it.
    static bool isNewer(const QString &latest, const QString &current);
    // Both dotted numbers and equal number by number ("1.0.2" and "1.00.2").
    static bool isSame(const QString &left, const QString &right);
    static Verdict verdict(const Outcome &outcome);
};
