/*
 * Finds helper programs and launches them as detached processes, so they keep running after this
 * one ends. Both start functions look for the file first, report a failure through Messages
 * themselves and return false, so a caller only has to act on true.
 */
#include "shell/DesktopPrograms.h"

#include "core/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString DesktopPrograms::updaterPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TesselinUpdater"));
}

bool DesktopPrograms::startUpdater(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    // isFile() is false for a missing path and for a folder, so both get the not-found message
    // before a start is tried.
    if (!QFileInfo(path).isFile()) {
        Messages::warning(QStringLiteral("Updater file not found: ") + shown);
        return false;
    }
    // In this program's working folder, the data folder: the updater starts
    // the new program where it was started, so that it opens the shop's
    // database again.
    if (!QProcess::startDetached(path, {}, QDir::currentPath())) {
        Messages::warning(QStringLiteral("The update program could not be started: ") + shown);
        return false;
    }
    return true;
}

QStringList DesktopPrograms::keyboardPrograms()
{
    return {QStringLiteral("onboard"), QStringLiteral("florence"),
            QStringLiteral("matchbox-keyboard"), QStringLiteral("xvkbd")};
}

QString DesktopPrograms::findKeyboard()
{
    // The first hit ends the search: with florence and xvkbd installed, onboard gives an empty
    // path and florence's path is returned.
    for (const QString &program : keyboardPrograms()) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

bool DesktopPrograms::startKeyboard()
{
    const QString path = findKeyboard();
    if (path.isEmpty()) {
        Messages::info(QStringLiteral("No on-screen keyboard is installed on this computer."));
        return false;
    }
    if (!QProcess::startDetached(path, {})) {
        Messages::warning(QStringLiteral("The on-screen keyboard could not be started: ")
                          + QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}
