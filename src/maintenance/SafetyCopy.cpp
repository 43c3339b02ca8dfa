/*
 * Finds an unused dated name in the Backup folder and has the open database copied there. `write`
 * relies on `freePath` for the folder and the name, and passes its failure on before any copy
 * begins. Either way a failure carries the same main text, with the cause beside it.
 */
#include "maintenance/SafetyCopy.h"

#include "core/BackupCopy.h"
#include "core/Database.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kFailure = QStringLiteral("The safety copy of the database could not be taken; "
                                        "nothing was changed.");

// Copies that could be taken within one second before the names run out.
constexpr int kMaxSuffix = 1000;

} // namespace

Loaded<QString> SafetyCopy::freePath(const QString &dataFolder, const QDateTime &when)
{
    QDir folder(dataFolder);
    // An empty path would make `QDir` mean the working directory, so it is refused before anything
    // is created; `mkpath` also succeeds when the folder already exists.
    if (dataFolder.isEmpty() || !folder.mkpath(QStringLiteral("Backup"))) {
        const QString backupFolder = folder.filePath(QStringLiteral("Backup"));
        return Loaded<QString>::failed(kFailure,
                                       QStringLiteral("The folder %1 could not be made.")
                                           .arg(QDir::toNativeSeparators(backupFolder)));
    }
    const QDir backup(folder.filePath(QStringLiteral("Backup")));
    const QString name = BackupCopy::datedName(when);
    // The complete base name keeps all but the last extension: "a.b.mdb" gives "a.b" and "mdb", so
    // the second candidate is "a.b_2.mdb".
    const QString stem = QFileInfo(name).completeBaseName();
    const QString suffix = QFileInfo(name).suffix();
    // Number 1 is the plain name, so the suffixes run from _2 to _1000.
    for (int number = 1; number <= kMaxSuffix; ++number) {
        const QString candidate = number == 1
            ? backup.filePath(name)
            : backup.filePath(QStringLiteral("%1_%2.%3").arg(stem).arg(number).arg(suffix));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return Loaded<QString>::failed(kFailure,
                                   QStringLiteral("Too many copies were taken in one second."));
}

Loaded<QString> SafetyCopy::write(Database &db, const QString &dataFolder, const QDateTime &when)
{
    const Loaded<QString> target = freePath(dataFolder, when);
    if (!target.ok())
        return target;
    const Done copied = db.backupTo(*target);
    if (!copied.ok())
        return Loaded<QString>::failed(kFailure, copied.message());
    return target;
}
