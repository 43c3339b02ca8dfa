#pragma once

#include "core/WorkProgress.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Database;
class Save;
namespace KeptTables {
class Refills;
}
namespace Schema {
struct Kept;
}

// What an open does to bring the file up to date for this version of the
// program, in one transaction: the columns added at the end of a table, the
// kept tables (Schema::kept) the file lacks or holds otherwise, made again
// with their triggers, every kept table that must be filled again, the
// indexes it lacks and the retired ones dropped. What it decides from costs a
// look at the file's schema and at a row or two of each kept table (its
// `holdsRowsWhen` only where the table stands empty, or its marker), never a
// fill: a file
// up to date opens in the same time whatever the years it holds.
//
// Filling a kept table or building an index reads every row of the years;
// that work is done a step at a time (`step`), so the program shows how far
// it is (OpenNotice). A step that fails, or work stopped before its end,
// leaves the file as it was.
class FileUpgrade
{
public:
    // Reads what `db` (just opened, no transaction) lacks.
    explicit FileUpgrade(Database &db);
    ~FileUpgrade();
    FileUpgrade(const FileUpgrade &) = delete;
    FileUpgrade &operator=(const FileUpgrade &) = delete;

    // Whether any of the work reads the years: a kept table to fill or an
    // index to build.
    bool readsTheYears() const { return !m_fills.empty() || m_missingIndexes > 0; }
    // The kept tables to be filled, in the order they are.
    QStringList tablesToFill() const;

    // Does a bounded piece of the work and tells how far it is: "Bringing
    // the file up to date: " and what is in hand, the tables filled and
    // indexes built of all there are to do.
    WorkStep step(WorkProgress &progress);

    // Every step done and committed (or nothing was to do, or the file was
    // held by another program and is brought up to date at a later open).
    bool finished() const { return m_stage == Stage::Finished; }
    // What failed (the database's text); empty while nothing did.
    const QString &failure() const { return m_failure; }
    // Stops work not finished, writing nothing: called by the open after
    // the work was stopped.
    void abandon();

    // Runs every step at once: the failure, empty when all went well or the
    // file was busy.
    QString runToEnd();

    // The stamp (PRAGMA user_version) of a file brought up to date by this
    // version of the program whose schema SQLite has counted
    // `schemaChanges` changes to (PRAGMA schema_version); never 0. An open
    // that finds it checks no table, trigger or index, only the kept tables'
    // rows.
    static qint64 stampFor(qint64 schemaChanges);

private:
    enum class Stage { Begin, Made, Fills, Indexes, Commit, Finished, Failed };
    // Taken as a copy: the text is often the database's own last error or
    // the save's, both of which the rollback here rewrites or destroys.
    bool fail(QString text);
    void plan();
    // The stamp the file should bear as its schema stands; 0 where it could
    // not be read.
    qint64 stampDue();
    // Writes it, inside the upgrade's transaction.
    bool stamp();
    QStringList keptStatements();
    QString storedSql(const QString &name);
    bool holds(const QString &sql);
    // Runs each statement, passing over what names a table or column the
    // file lacks; false on a failure.
    bool run(const QStringList &statements);

    Database &m_db;
    // The file bore the stamp of its schema as this program writes it.
    bool m_stamped = false;
    QStringList m_made;
    // The revision every document of a table that gains the column takes.
    QStringList m_olderRevisions;
    std::vector<const Schema::Kept *> m_fills;
    QStringList m_indexes;
    int m_missingIndexes = 0;
    int m_indexDone = 0;
    int m_doneCount = 0;
    Stage m_stage = Stage::Begin;
    QString m_failure;
    std::unique_ptr<Save> m_save;
    std::unique_ptr<KeptTables::Refills> m_refills;
};
