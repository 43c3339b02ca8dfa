#pragma once

#include "Downloader.h"

#include <QString>

// Puts a new main program in place of the old one without ever leaving a
// damaged file: the download goes into a file of its own in the same folder,
// is checked (complete, carrying the published version), given the old
// file's permissions and only then renamed over the main program. On any
// failure the temporary file is removed and the main program keeps its
// bytes. Two updaters at once each rename only their own whole, checked copy.
class Installer
{
public:
    struct Result
    {
        bool ok = false;
        QString error;
    };

    static Result install(const Downloader &downloader, const QString &url,
                          const QString &mainExePath, const QString &publishedVersion);

    // Starts the program without arguments in `workingFolder` and does not
    // wait for it.
    static bool start(const QString &mainExePath, const QString &workingFolder);
};
