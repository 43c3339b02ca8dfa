#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "core/PageCheck.h"

#include <memory>
#include <optional>

class Database;

// A back-up copy of the open database, made a piece at a time so that a
// progress dialog can show it and stop it: the file's own encrypted bytes,
// read while no other program can change them, each page checked against
// the cipher's code of it as it is read (PageCheck), written beside the
// target under another name, flushed to the disk, opened with the
// password's key (its first page and its schema read back), and only then
// renamed to the target. A page that fails its check is never copied: the
// file is damaged, the user is told so and where the last good copy is, and
// the connection writes nothing more (Database::damaged). The pages are
// checked on a thread of their own while the pieces are written, a few
// pieces behind at most, so a back-up costs about the larger of the copy
// and the check; a piece written before its check failed is removed with
// the rest of the unfinished copy. Where the cipher's settings leave no code
// to check, every page of the copy is read back and its structure checked
// instead.
//
// It refuses to overwrite an existing file, refuses while the connection is
// in a transaction and refuses a file known to be damaged. A copy that
// fails, is stopped, or goes away unfinished leaves no file and ends its
// read of the database.
class BackupCopy
{
public:
    enum class State { More, Done, Failed };

    // The name of a dated copy: "Database_10122026_143005.mdb" for 14:30:05
    // on 10 December 2026. The closing copy and the safety copy before a
    // maintenance change are named so.
    static QString datedName(const QDateTime &when);

    BackupCopy(Database &db, const QString &targetPath);
    ~BackupCopy();
    BackupCopy(const BackupCopy &) = delete;
    BackupCopy &operator=(const BackupCopy &) = delete;

    // Does the next piece of the copy: the checks and the start first, then
    // a few megabytes a call, then the finish. More until the copy is done
    // and checked, or it failed (error() says why).
    State step();
    // Stops the copy: the part written is removed.
    void stop();

    qint64 done() const { return m_done; }
    qint64 total() const { return m_total; }
    const QString &error() const { return m_error; }

private:
    class Checker;

    State begin();
    State copyPiece();
    State finish();
    // Why the flushed copy would not open as the file does; "" when it
    // would.
    QString checkCopy();
    QString checkPages();
    State beginPageCheck();
    // The file is damaged (`detail` says how): no copy, and the connection
    // writes nothing more.
    State failDamaged(const QString &detail);
    State fail(const QString &text);
    State failWith(const QString &reason);
    void endRead();
    void dropTemporary();

    Database &m_db;
    QString m_target;
    QString m_temporary;
    int m_out = -1;
    void *m_file = nullptr; // SQLite's own handle on the database file
    bool m_reading = false;
    bool m_begun = false;
    State m_state = State::More;
    qint64 m_done = 0;
    qint64 m_total = 0;
    qint64 m_pages = 0;
    QByteArray m_salt;
    // None where the cipher's settings leave no code to check.
    std::optional<PageCheck> m_pageCheck;
    // The thread that checks the pieces with m_pageCheck, from the first
    // piece until the last is checked (it goes first, m_pageCheck after it).
    std::unique_ptr<Checker> m_checker;
    QString m_error;
};
