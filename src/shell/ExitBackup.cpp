#include "shell/ExitBackup.h"

#include "core/AppState.h"
#include "core/Database.h"

#include <QDir>
#include <QFile>

QString ExitBackup::fileName(const QDateTime &when)
{
    return QStringLiteral("Database_") + when.toString(QStringLiteral("ddMMyyyy_HHmmss"))
        + QStringLiteral(".mdb");
}

Loaded<QString> ExitBackup::prepare(AppState &state, const QDateTime &when)
{
    auto fail = [](const QString &reason) { return Loaded<QString>::failed(reason, {}); };
    if (!state.DbConnection)
        return fail(QStringLiteral("No database is open, so there is nothing to back up."));

    QDir folder(state.AppFolder);
    if (!folder.mkpath(QStringLiteral("Backup")))
        return fail(QStringLiteral("The folder %1 could not be made.")
                        .arg(QDir::toNativeSeparators(folder.filePath(QStringLiteral("Backup")))));
    const QString target = folder.filePath(QStringLiteral("Backup/") + fileName(when));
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
