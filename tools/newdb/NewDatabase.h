#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace NewDatabase {

struct Options
{
    QByteArray password;       // the main database's password unless set
    bool withSeedRows = true;  // a merge file is written without them
    QDate today = QDate::currentDate();
};

// Writes a new database file at `path` with every table of the schema, its
// indexes and views and, unless told otherwise, the seed rows. Refuses to
// overwrite an existing file. All of it is written in one transaction: on a
// failure the half-written file is removed.
bool write(const QString &path, const Options &options, QString *error);

} // namespace NewDatabase
