#pragma once

#include "core/Loaded.h"

#include <QDateTime>
#include <QString>

class Database;

// The copy of the open database a maintenance change takes before it writes
// (the merge, the reset for a new period, the deletion of bills): the
// back-up copy of the exit back-up, into the data folder's Backup, named by
// the date and time as the closing copy is. It never replaces a file: a
// second copy within the same second is "..._2.mdb", then "..._3.mdb".
class SafetyCopy
{
public:
    // The first free path for a copy taken at `when`, the folder Backup of
    // `dataFolder` made when it is missing.
    static Loaded<QString> freePath(const QString &dataFolder, const QDateTime &when);
    // Takes the copy; gives the path written, or why it failed (no file is
    // then left behind).
    static Loaded<QString> write(Database &db, const QString &dataFolder, const QDateTime &when);
};
