#pragma once

#include "core/Loaded.h"

#include <QDateTime>
#include <QString>

struct AppState;

// The back-up copy offered when the main window is closed: a consistent,
// still encrypted copy of the open database in the data folder's Backup.
class ExitBackup
{
public:
    // The path of the copy, Backup/<BackupCopy::datedName(when)> under the
    // data folder: the folder is made when it is missing and an earlier copy
    // of the same name is removed. The copy itself is made by BackupCopy.
    static Loaded<QString> prepare(AppState &state, const QDateTime &when);
    // Prepares and writes the copy at once; gives the path written.
    static Loaded<QString> write(AppState &state, const QDateTime &when);
};
