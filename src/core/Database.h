#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "core/Loaded.h"
#include "core/PageCheck.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class Database;
class StatementCache;

// One row of a materialised result. Fields are found by position or by name
// (ignoring case; "StockQty" also finds a column named "I.StockQty", as a
// view read through an alias names it); a Null field is an invalid QVariant,
// never an empty text. A row holds its own copy of the values (shared, so
// taking one is cheap) and stays valid after the result it came from is gone.
class Row
{
public:
    Row() = default;
    Row(QStringList columns, QVariantList values)
        : m_columns(std::move(columns)), m_values(std::move(values)) {}

    int columnCount() const { return int(m_values.size()); }
    int indexOf(const QString &column) const;

    QVariant value(int index) const;
    QVariant value(const QString &column) const;
    bool isNull(int index) const { return !value(index).isValid(); }
    bool isNull(const QString &column) const { return !value(column).isValid(); }
    // Null reads as an empty text and as 0.
    QString text(int index) const { return value(index).toString(); }
    QString text(const QString &column) const { return value(column).toString(); }
    double number(int index) const { return value(index).toDouble(); }
    double number(const QString &column) const { return value(column).toDouble(); }

private:
    QStringList m_columns;
    QVariantList m_values;
};

// The first field of the first row of a select. A failed read, no row, a
// Null field and a value are told apart: only ok() says the read worked.
class Scalar
{
public:
    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    bool hasRow() const { return m_hasRow; }
    // No row, or a Null field.
    bool isNull() const { return !m_value.isValid(); }
    const QVariant &value() const { return m_value; }
    // No row, Null and a failure read as 0 and as an empty text; a caller
    // that must tell them apart asks ok() and hasRow() first.
    int toInt() const { return m_value.toInt(); }
    qint64 toLongLong() const { return m_value.toLongLong(); }
    double toDouble() const { return m_value.toDouble(); }
    QString toString() const { return m_value.toString(); }

private:
    friend class Database;
    friend class Save;
    QVariant m_value;
    QString m_error;
    bool m_hasRow = false;
};

// All rows of a select, read at once so the statement is finished and the
// caller holds its own result.
class Rows
{
public:
    bool ok() const { return m_ok; }
    const QString &error() const { return m_error; }
    const QStringList &columns() const { return m_columns; }
    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    Row at(int index) const { return Row(m_columns, m_rows.at(index)); }
    // The first row; an empty row (every field Null) when there is none.
    Row first() const { return m_rows.empty() ? Row(m_columns, {}) : at(0); }

private:
    friend class Database;
    friend class Save;
    bool m_ok = false;
    QString m_error;
    QStringList m_columns;
    std::vector<QVariantList> m_rows;
};

// A prepared statement. Values are bound by position (from 0); rows are read
// one at a time with next(). Move-only; when the object goes away the
// statement goes back to its connection's cache (StatementCache), reset and
// its values unbound, wherever it stopped.
class Statement
{
public:
    Statement() = default;
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    bool isValid() const { return m_stmt != nullptr; }
    const QString &error() const { return m_error; }

    void bind(int index, const QVariant &value);
    void bindAll(const QVariantList &values);
    // The index bind() takes for a named parameter (":rows"); -1 where the
    // statement has none of the name.
    int parameterIndex(const QString &name) const;
    // Runs to the end; for statements that return no rows.
    bool exec();
    // Steps to the next row; false at the end or on a failure (see error()).
    bool next();
    void reset();

    int columnCount() const;
    QString columnName(int index) const;
    int indexOf(const QString &column) const;
    QVariant value(int index) const;
    QVariant value(const QString &column) const;
    bool isNull(int index) const;
    QString text(int index) const;
    // A text as its UTF-8 bytes, read without a copy: valid until the next
    // step; empty for Null. For a loop over many rows that compares or
    // hashes their texts.
    QByteArrayView utf8(int index) const;
    double number(int index) const;
    qint64 integer(int index) const;

private:
    friend class Database;
    Statement(Database *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt) {}
    Statement(Database *db, sqlite3_stmt *stmt, std::shared_ptr<StatementCache> cache,
              const QString &sql)
        : m_db(db), m_stmt(stmt), m_cache(std::move(cache)), m_sql(sql) {}
    bool fail();
    // Hands the statement back to the cache it came from, or finalizes it.
    void release();

    Database *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_error;
    std::shared_ptr<StatementCache> m_cache;
    QString m_sql;
};

// A connection to one encrypted database file. Its statements may call
// functions of the program besides SQLite's own (roundhalfeven and
// packfactor among them, each described where it is defined):
// val(text), the leading number of a text (Null gives 0), and
// stockfigure(x), a stock figure as a
// list shows it: rounded half to even at two places as Numbers::roundHalfEven
// rounds (stockfigure(0.125) is 0.12, stockfigure(0.135) is 0.14; Null stays
// Null). A list selects stockfigure(Quantity) AS Quantity; a figure that is
// compared or added up is never taken through it.
// rowsdigest(a, b, ...), an aggregate: one figure for the rows it is given,
// whatever their order (Database.cpp), to tell two files' rows alike.
class Database
{
public:
    // Opens an existing database file with its password. Never creates a
    // file: a missing file, a wrong password, a file that is not a database
    // or one that cannot be written gives nullptr and a plain-language
    // reason in *error, and leaves the file as it was.
    static std::unique_ptr<Database> open(const QString &path, const QByteArray &password,
                                          QString *error);
    // Opens an existing file only to read it (another shop's file to merge,
    // perhaps on a write-protected medium): the file and its folder need not
    // be writable, nothing is written to it, not even the program's indexes,
    // and a statement that would write fails as read-only.
    static std::unique_ptr<Database> openReadOnly(const QString &path,
                                                  const QByteArray &password, QString *error);
    // Creates a new, empty encrypted file; refuses when the path exists.
    // Only the tool that writes a delivered database file uses this.
    static std::unique_ptr<Database> createNew(const QString &path, const QByteArray &password,
                                               QString *error);
    ~Database();

    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &path() const { return m_path; }

    // The text of the last failure on this connection, as a copy: the next
    // statement that fails (a rollback after a failed commit among them)
    // rewrites it.
    QString lastError() const { return m_lastError; }

    Statement prepare(const QString &sql);
    bool exec(const QString &sql, const QVariantList &values = {});
    Rows select(const QString &sql, const QVariantList &values = {});
    // The first field of the first row.
    Scalar scalar(const QString &sql, const QVariantList &values = {});
    // The rows of a select as a read that may fail: `what` says in the
    // user's words what could not be read ("The godowns could not be read.").
    Loaded<Rows> read(const QString &what, const QString &sql, const QVariantList &values = {});
    // The first field of every row as text, Nulls left out.
    Loaded<QStringList> readColumn(const QString &what, const QString &sql,
                                   const QVariantList &values = {});

    // Reads every page of the file once, through the cipher's check of each
    // page and SQLite's of the pages' structure (not the indexes' contents
    // against their tables): "" when the file is whole, else what is wrong.
    QString damage();
    // Whether damage is known: from the first read that met a damaged page,
    // or a back-up whose check of the pages failed, to the end of the
    // connection nothing more is written to the file. Every statement that
    // would write to it (a save, a reset, a merge, a rebuild, a work table in
    // the file) is refused with the message the user was told of the damage,
    // and so is a back-up; reads go on, and so do tables of the connection's
    // own temporary store.
    bool damaged() const { return !m_damage.isEmpty(); }
    // What the user is told of a damaged file: that it is damaged (`detail`
    // says how), that nothing was changed, and where the last back-up taken
    // beside it lies (the folder Backup of the file's own folder; every copy
    // there passed its check before it took its name).
    static QString damagedFileMessage(const QString &path, const QString &detail);

    qint64 lastInsertId() const;
    int changes() const;
    bool inTransaction() const;
    bool tableExists(const QString &table);

    // Told every so often while a statement of this connection runs, so that
    // one long statement (an INSERT ... SELECT over years of bills, an
    // aggregate over them) can show how it goes and be stopped: returning
    // false interrupts the statement, which then fails (a transaction it ran
    // in rolls back with what it wrote). SQLite allows nothing else on the
    // connection while it tells, so a statement begun meanwhile (a list
    // painted under the progress dialog) fails at once, saying the database
    // is busy, and never disturbs the one that runs. An empty function tells
    // nobody. The function may replace or remove itself while it runs.
    using StatementProgress = std::function<bool()>;
    void setStatementProgress(StatementProgress progress);

    // Told the bytes copied so far and the bytes to copy; returning false
    // stops the copy.
    using CopyProgress = std::function<bool(qint64 done, qint64 total)>;
    // A copy of the whole open database, still encrypted with the same
    // password: the file's own bytes, read while no other program can change
    // them, written beside the target under another name, flushed to the disk,
    // opened with the password's key and every page of it read back and
    // checked before it is renamed to the target.
    // Refuses to overwrite an existing file and refuses while this connection
    // is in a transaction. A copy that fails or is stopped leaves no file.
    // (BackupCopy makes the same copy a piece at a time.)
    Done backupTo(const QString &targetPath, const CopyProgress &progress = {});

    // What the file's own triggers give a document as its revision when a
    // change reaches it (documentrevision() in SQL; DocumentKinds::
    // identityStatements): one random text per transaction of this
    // connection, so that a save writing many rows of a document gives it one
    // new revision, and the revision a save made and replaced before it was
    // committed, never seen by anyone, is kept in no record. While a
    // RevisionsAside stands the function gives Null and no change revises a
    // document: a merge writing another file's documents as they stand
    // there, or a reset taking whole documents away.
    class RevisionsAside
    {
    public:
        explicit RevisionsAside(Database &db) : m_db(db) { ++m_db.m_revisionsAside; }
        ~RevisionsAside() { --m_db.m_revisionsAside; }
        RevisionsAside(const RevisionsAside &) = delete;
        RevisionsAside &operator=(const RevisionsAside &) = delete;

    private:
        Database &m_db;
    };

private:
    void setLastError(const QString &error) { m_lastError = error; }
    static int tellProgress(void *self);
    // A statement begun while the progress function runs: refused, with the
    // reason in the last error.
    bool refusedWhileTelling();
    QString describe(int resultCode) const;
    sqlite3 *handle() const { return m_db; }

    Database(sqlite3 *db, const QString &path) : m_db(db), m_path(path) {}
    static std::unique_ptr<Database> openHandle(const QString &path, const QByteArray &password,
                                                int flags, QString *error);
    static std::unique_ptr<Database> openExisting(const QString &path,
                                                  const QByteArray &password, bool readOnly,
                                                  QString *error);
    bool configure(QString *error);
    bool setPageSize(int bytes);
    QString ensureIndexes();
    // This connection's triggers giving the documents it changes their
    // revisions (DocumentKinds::revisionStatements); false on a failure,
    // told in lastError().
    bool reviseDocuments();
    // The one value `sql` reads (a pragma's, or a count) through the raw
    // connection, so that a failure here does not describe itself; null
    // where nothing was read.
    QByteArray rawValue(const char *sql) const;
    // damage() of an attached file (BackupCopy's copy).
    QString damageOf(const QByteArray &schema);
    // Damage is known: `message` is what the user is told, from now on, of
    // every write refused.
    void markDamaged(const QString &message) const;
    // How the cipher of this connection encrypts a file of `pageSize`-byte
    // pages, and the check of each page of the file whose first bytes are
    // `firstBytes` (none where the cipher's settings leave nothing to check).
    PageCheck::Cipher cipherSettings(int pageSize) const;
    std::optional<PageCheck> pageCheck(int pageSize, const QByteArray &firstBytes) const;
    // What the cipher's check says of a file this connection could not open:
    // whether any of its pages was written with this key, and what is
    // damaged ("" when nothing is).
    struct OpenDamage
    {
        bool keyFits = false;
        QString detail;
    };
    OpenDamage damageAtOpen() const;
    // Why a file of whole pages did not open (`resultCode`: its first read),
    // and why an open that could not bring the file up to date failed: the
    // damage the cipher's check finds, else what SQLite said.
    QString unopenedReason(int resultCode) const;
    QString notUpdatedReason(const QString &failure) const;
    // What the open checks of the file: its length against its pages, no
    // page read but the first. "" when the file is as long as it says.
    QString cutShort(int pageSize, qint64 fileSize);

    sqlite3 *m_db = nullptr;
    QString m_path;
    QByteArray m_password;
    // The statements prepared before, kept for their text's next use; shared
    // with the statements callers hold, which come back to it.
    std::shared_ptr<StatementCache> m_statements;
    QString m_lastError;
    int m_savepointDepth = 0;
    std::shared_ptr<const StatementProgress> m_statementProgress;
    bool m_telling = false;
    // The revision this transaction gives the documents it changes; empty
    // until a change asks for it, and again once the transaction ends.
    QByteArray m_revision;
    int m_revisionsAside = 0;
    // documentrevision() and the hooks ending its revision (Database.cpp).
    friend struct DocumentRevisions;
    // Set once damage is known (markDamaged): what the user was told.
    mutable QString m_damage;
    // The check of the file's pages whose key the connection's first whole
    // back-up derived, taken by every later one (BackupCopy).
    std::shared_ptr<PageCheck> m_pageCheck;

    friend class Statement;
    friend class Transaction;
    // Test support and benchmarks reach the raw connection through this
    // (defined where they need it, never in the program).
    friend struct DatabaseInternals;
    friend class StatementTrace;
    friend class BackupCopy;
};

// A scoped transaction: everything written between its construction and
// commit() takes effect together; going out of scope without commit() rolls
// it back. Nests: inside another transaction it becomes a savepoint.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

private:
    Database &m_db;
    QString m_savepoint;
    bool m_active = false;
};

// One save, rename or delete as the user asked for it: a transaction that
// takes every write of it and the one text that tells the user it failed.
//
//     Save save(db, "The ledger could not be saved.");
//     if (!save.exec(sql, values))
//         return save.failed();
//     return save.commit("Saved!");
//
// A save whose transaction cannot begin fails at its first exec (nothing is
// written); a check that refuses returns ActionResult::refused and the save,
// going out of scope without commit(), rolls back what it wrote. Reads made
// through the save that fail make the save fail too.
class Save
{
public:
    Save(Database &db, const QString &failure);
    Save(const Save &) = delete;
    Save &operator=(const Save &) = delete;

    // False once anything failed, the transaction's start included.
    bool ok() const { return m_error.isEmpty(); }
    bool exec(const QString &sql, const QVariantList &values = {});
    Rows select(const QString &sql, const QVariantList &values = {});
    Scalar scalar(const QString &sql, const QVariantList &values = {});
    // Rows changed by the last exec.
    int changes() const { return m_db.changes(); }
    Database &db() { return m_db; }

    // Takes the failure of a step made outside exec() (a helper that wrote
    // through the database directly), with the database's last error.
    bool fail();
    bool fail(const QString &error);
    // A check of a shared step that says no (a stock move that would leave a
    // batch below zero): the save stops as at a failure, nothing is written,
    // and failed() gives the refusal as it stands. False, as fail() is.
    bool refuse(const ActionResult &refusal);

    // The database's text of what failed, empty while nothing has; a copy,
    // so it outlives the save.
    QString error() const { return m_error; }
    // The failure: the save's text, then the database's.
    ActionResult failed() const;
    // Commits; a commit that fails is reported like any other failure.
    ActionResult commit(const QString &message = {}, const QString &focus = {});
    ActionResult commit(const QStringList &messages, const QString &focus = {});

private:
    Database &m_db;
    Transaction m_transaction;
    QString m_failure;
    QString m_error;
    std::optional<ActionResult> m_refusal;
};
