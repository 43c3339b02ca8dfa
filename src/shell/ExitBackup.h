#pragma once

#include <QDateTime>
#include <QString>

struct AppState;

// The back-up copy offered when the main window is closed: a consistent,
// still encrypted copy of the open database in the data folder's Backup.
class ExitBackup
{
public:
    // "Database_10122026_143005.mdb" for 14:30:05 on 10 December 2026.
    static QString fileName(const QDateTime &when);

    // Writes Backup/<fileName(when)> under the data folder, making the folder
    // when it is missing and replacing a copy of the same name. Returns the
    // path written, or an empty text with the reason in *error.
    static QString write(AppState &state, const QDateTime &when, QString *error);
};
