#pragma once

#include "core/Database.h"

#include <QString>

// Which file a shop's database is. A file takes an identity of its own the
// first time it is opened for writing (a new file too: the tool that writes
// it gives none, so two shops started from one new file still differ), and
// keeps it in its settings row; a copy of the file (a back-up restored, a
// second counter's copy) carries the same one. The merge tells by it
// whether the other file is this one's copy, and records the identity of
// each file it merged (MergedDocuments).
namespace FileIdentity {

// The statement that gives a file with a settings row and no identity its
// own; it changes nothing in a file that has one.
inline QString givingStatement()
{
    return QStringLiteral("UPDATE settings SET FileIdentity = lower(hex(randomblob(16)))"
                          " WHERE ifnull(FileIdentity, '') = ''");
}

// The file's identity; empty when it has none, or is of a program that
// gave none (the read fails on the column it lacks).
inline QString of(Database &db)
{
    const Scalar identity =
        db.scalar(QStringLiteral("SELECT FileIdentity FROM settings LIMIT 1"));
    return identity.ok() ? identity.toString().trimmed() : QString();
}

// The family under which MergedDocuments records a merged file's identity
// (its OldKey): no kind of document is called so.
inline QString mergedFileFamily()
{
    return QStringLiteral("Merged file");
}

} // namespace FileIdentity
