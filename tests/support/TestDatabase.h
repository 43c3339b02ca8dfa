#pragma once

#include "core/AppState.h"
#include "core/Database.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A fresh database file written by the project's own tool (each fixture gets
// its own copy of the one file written per date in a test run) in a temporary
// folder, which is also made the working folder while the fixture lives.
class TestDatabase
{
public:
    explicit TestDatabase(const QDate &today = QDate(2026, 12, 12));
    ~TestDatabase();

    QString folder() const { return m_dir.path(); }
    QString path() const; // <folder>/Database.mdb
    // A connection of its own to the file.
    std::unique_ptr<Database> open() const;
    // Opens the file as the program does into `state`.
    bool openInto(AppState &state) const;

    // Writes a merge file (merge password, no seed rows) and returns its path.
    QString writeMergeFile(const QString &name) const;

private:
    QTemporaryDir m_dir;
    QString m_previousFolder;
};

// The bytes of a file, to show it was left unchanged.
QByteArray fileBytes(const QString &path);

// Flips one byte in the middle of page `page` (from 1) of a file of
// `pageSize`-byte pages, as a failing disk does: the page no longer passes
// the cipher's check. Fails the test where the file has no such page.
void flipByteInPage(const QString &path, qint64 page, int pageSize);
