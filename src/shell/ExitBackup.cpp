/*
 * Works out the dated path of a back-up, clears the way for it and, in write(), copies the open
 * database there. Both functions return either the path or the reason for failing, and write()
 * copies nothing when prepare() has failed.
 */
#include "shell/ExitBackup.h"

#include "core/AppState.h"
#include "core/BackupCopy.h"
#include "core/Database.h"

#include <QDir>
#include <QFile>

Loaded<QString> ExitBackup::prepare(AppState &state, const QDateTime &when)
{
    auto fail = [](const QString &reason) { return Loaded<QString>::failed(reason, {}); };
    if (!state.DbConnection)
        return fail(QStringLiteral("No database is open, so there is nothing to back up."));

    QDir folder(state.AppFolder);
    if (!folder.mkpath(QStringLiteral("Backup")))
        return fail(QStringLiteral("The folder %1 could not be made.")
                        .arg(QDir::toNativeSeparators(folder.filePath(QStringLiteral("Backup")))));
    const QString target = folder.filePath(QStringLiteral("Backup/") + BackupCopy::datedName(when));
    // Existence is tested first because QFile::remove() also returns false for a missing file,
    // which would make the first back-up under a name look like a failure.
    if (QFile::exists(target) && !QFile::remove(target))
        return fail(QStringLiteral("The earlier back-up %1 could not be replaced.")
                        .arg(QDir::toNativeSeparators(target)));
    return target;
}

Loaded<QString> ExitBackup::write(AppState &state, const QDateTime &when)
{
    const Loaded<QString> target = prepare(state, when);
    if (!target.ok())
        return target;
    const Done copied = state.db().backupTo(*target);
    if (!copied.ok())
        return copied.failure<QString>();
    return target;
}
