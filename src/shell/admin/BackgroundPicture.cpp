#include "shell/admin/BackgroundPicture.h"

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

bool BackgroundPicture::install(const QString &source, const QString &folder, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    const QString target = path(folder);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            *error = in.errorString();
            return false; // the unfinished copy is discarded
        }
        if (out.write(chunk) != chunk.size()) {
            *error = out.errorString();
            return false;
        }
    }
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    emit changed(target);
    return true;
}

ActionResult BackgroundPicture::save(const QString &chosen, bool listHasFiles,
                                     const QString &folder)
{
    if (chosen.isEmpty())
        return ActionResult::refused(listHasFiles ? QStringLiteral("Please select a picture")
                                                  : QStringLiteral("No file found"));
    QString error;
    if (!install(chosen, folder, &error))
        return ActionResult::failed(QStringLiteral("The picture could not be copied."), error);
    return ActionResult::succeeded(QStringLiteral("Done"));
}
