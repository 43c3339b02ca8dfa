#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

class Database;

// A back-up copy of the open database, made a piece at a time so that a
// progress dialog can show it and stop it: the file's own encrypted bytes,
// read while no other program can change them, written beside the target
// under another name, each page of the copy checked against the cipher's
// code of it (PageCheck), flushed to the disk, opened with the password's
// key (its first page and its schema read back), and only then renamed to
// the target. A page that fails its check is never backed up: where the
// file's own page fails too, the file is damaged, the user is told so and
// where the last good copy is, and the connection writes nothing more
// (Database::damaged); where only the copy's does, the copy went wrong. The
// pages are checked on a thread of their own, read back from the copy as it
// is written and flushed, so a back-up costs about the larger of the copy
// and the check. Where the cipher's settings leave no code to check, every
// page of the copy is read back and its structure checked instead.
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
    // What the check of the pages found of those written so far.
    struct Checked
    {
        // False where the cipher's settings leave no code to check, or where
        // none of the file's first pages holds with the key (the key does not
        // fit, or those pages are gone): the copy's structure is read back
        // instead. Known once the key is derived.
        bool checked = false;
        // How many of the file's first pages, read from the file, failed,
        // and the first of them; 0 where none did.
        qint64 failed = 0;
        qint64 first = 0;
        // The first page of the copy that failed; 0 while none has.
        qint64 copyFailed = 0;
        // The copy could not be read back.
        bool unread = false;

        bool refused() const { return failed > 0 || copyFailed > 0 || unread; }
    };

    State begin();
    State copyPiece();
    State finish();
    // Why the flushed copy would not open as the file does; "" when it
    // would.
    QString checkCopy();
    QString checkPages();
    State startChecker();
    // The file is damaged (`detail` says how): no copy, and the connection
    // writes nothing more.
    State failDamaged(const QString &detail);
    // What the check refused found damaged in the file itself: its first
    // pages, or the page of the copy that failed where it fails in the file
    // too. "" where the copy alone is wrong (copyRefusal() says how).
    QString damageFound(const Checked &found);
    QString copyRefusal(const Checked &found) const;
    // The check refused the copy: the file is damaged, or the copy is.
    State failChecked(const Checked &found);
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
    // The thread that checks the pieces, from the start until the last piece
    // is checked.
    std::unique_ptr<Checker> m_checker;
    // Every page was checked as it was copied: false where the cipher's
    // settings leave no code to check, and the copy is read back instead.
    bool m_pagesChecked = false;
    // The piece read from the file and written to the copy.
    std::unique_ptr<char[]> m_piece;
    QString m_error;
};
