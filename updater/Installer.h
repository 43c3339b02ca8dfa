#pragma once

#include "Downloader.h"

#include <QByteArray>
#include <QString>

// Puts a new main program in place of the old one, and only a whole one:
// the download goes into a hidden file of its own beside the program, and
// is installed only when it arrived whole (the length announced received,
// or the transfer ended cleanly), holds the size and SHA-256 the version file
// gives (where it gives them), is a program of this system (an ELF file
// carrying the version marker of the version offered) and, started apart
// with --version, answers with that version. Only then is it given the old
// file's permissions, flushed to the disk and renamed over the main program,
// which keeps its bytes until that moment. On any failure the hidden file is
// removed, the error says what failed ("The disk is full" where the disk had
// no room for the download), and the main program is untouched; a
// hidden file that a killed updater left is removed by the next install.
class Installer
{
public:
    struct Result
    {
        bool ok = false;
        QString error;
    };

    // What the version file offers: the version, and the size and SHA-256
    // (lower-case hex) of the program file where it gives them.
    struct Offer
    {
        Offer(const QString &offeredVersion, qint64 offeredSize = -1, QByteArray offeredSha256 = {})
            : version(offeredVersion), size(offeredSize), sha256(std::move(offeredSha256)) {}
        Offer(const char *offeredVersion) : Offer(QString::fromUtf8(offeredVersion)) {}
        QString version;
        qint64 size = -1;
        QByteArray sha256;
    };

    static Result install(const Downloader &downloader, const QString &url,
                          const QString &mainExePath, const Offer &offer);

    // Starts the program without arguments in `workingFolder` and does not
    // wait for it.
    static bool start(const QString &mainExePath, const QString &workingFolder);

    // How long the new program may take to answer --version.
    static constexpr int kAnswerMilliseconds = 30000;
};
