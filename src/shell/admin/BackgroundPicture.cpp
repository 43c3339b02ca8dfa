/*
 * Replaces the background picture of a folder and announces it. save checks that a file was chosen
 * and hands over to install, which copies it through a QSaveFile and emits changed with the path
 * written.
 */
#include "shell/admin/BackgroundPicture.h"

#include "core/Database.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

BackgroundPicture &BackgroundPicture::instance()
{
    static BackgroundPicture picture;
    return picture;
}

QString BackgroundPicture::path(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("back.jpg"));
}

Done BackgroundPicture::install(const QString &source, const QString &folder)
{
    const QString failure = QStringLiteral("The picture could not be copied.");
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Done::failed(failure, in.errorString());
    const QString target = path(folder);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return Done::failed(failure, out.errorString());
    while (!in.atEnd()) {
        // Reads at most 65536 bytes at a time, so a large picture is not held whole in memory.
        const QByteArray chunk = in.read(1 << 16);
        // An unfinished copy is discarded.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return Done::failed(failure, in.errorString());
        if (out.write(chunk) != chunk.size())
            return Done::failed(failure, out.errorString());
    }
    // The new content takes the target's place only here, so changed must come afterwards, or a
    // listener would load the old picture.
    if (!out.commit())
        return Done::failed(failure, out.errorString());
    emit changed(target);
    return {};
}

ActionResult BackgroundPicture::save(const QString &chosen, bool listHasFiles,
                                     const QString &folder)
{
    if (chosen.isEmpty())
        return ActionResult::refused(listHasFiles ? QStringLiteral("Please select a picture")
                                                  : QStringLiteral("No file found"));
    if (const Done installed = install(chosen, folder); !installed.ok())
        return installed.result();
    return ActionResult::succeeded(QStringLiteral("Done"));
}
