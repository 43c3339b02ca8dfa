#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace NewDatabase {

struct Options
{
    QByteArray password;       // the main database's password unless set
    bool withSeedRows = true;  // a merge file is written without them
    // A shop's file: the account "Cash" and the GST rates too, so the first
    // payment and the first bill need no master typed first
    // (Schema::startingRows). The test fixtures go without them.
    bool readyToTrade = false;
    QDate today = QDate::currentDate();
};

// Writes a new database file at `path` with every table of the schema, its
// indexes and views and, unless told otherwise, the seed rows. Refuses to
// overwrite an existing file. All of it is written in one transaction: on a
// failure the half-written file is removed.
bool write(const QString &path, const Options &options, QString *error);

} // namespace NewDatabase
