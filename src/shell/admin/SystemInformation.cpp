/*
 * Tries a fixed list of program names in order and starts the first one found as a detached
 * process, which goes on running when this program ends.
 */
#include "shell/admin/SystemInformation.h"

#include <QProcess>
#include <QStandardPaths>

QString SystemInformation::program(const QStringList &folders)
{
    static const char *const kPrograms[] = {"kinfocenter", "hardinfo2", "hardinfo"};
    for (const char *name : kPrograms) {
        // An empty folder list makes findExecutable() search PATH.
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name), folders);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

bool SystemInformation::start(const QStringList &folders)
{
    const QString found = program(folders);
    return !found.isEmpty() && QProcess::startDetached(found, {});
}
