#pragma once

#include <QString>
#include <QStringList>

// The two outside programs the Help menu starts: the update program, which
// lies beside this program, and the desktop's on-screen keyboard.
class DesktopPrograms
{
public:
    // TesselinUpdater in the folder of the running program.
    static QString updaterPath();
    // Starts the update program at `path` without arguments and without
    // waiting, in the working folder (the data folder). True when it runs, and the caller ends this program so the
    // update can replace its file; otherwise the user has been told why.
    static bool startUpdater(const QString &path);

    // The on-screen keyboards looked for, in order of preference.
    static QStringList keyboardPrograms();
    // The first of them installed on the search path, or an empty text.
    static QString findKeyboard();
    // Starts it without waiting; tells the user when none is installed or it
    // does not start.
    static bool startKeyboard();
};
