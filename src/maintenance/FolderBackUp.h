#pragma once

#include "core/ActionResult.h"

#include <QString>

// The back-up the user takes into a folder of his choice: a copy of the open
// database under one fixed name. A folder that holds a copy already is
// refused, so a copy is never replaced; the copy itself is the back-up copy
// of the exit back-up (backupWork, BackupCopy).
class FolderBackUp
{
public:
    static QString fileName() { return QStringLiteral("DatabaseBackUp.mdb"); }
    static QString targetIn(const QString &folder);
    // Refused (a box without an icon) when the folder holds a copy already;
    // done, with nothing to show, when the copy may be taken.
    static ActionResult check(const QString &folder);
    // Shown once the copy was written and opened again.
    static ActionResult taken();
};
