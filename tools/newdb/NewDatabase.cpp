/*
 * Writes a database file from the schema's own lists of tables, statements and rows. write()
 * creates the file and hands the open database to writeAll(), which runs every step inside one
 * transaction and commits only at the end. A step that fails returns false at once, and write()
 * then removes the file it had created.
 */
#include "newdb/NewDatabase.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "core/Startup.h"

#include <QFile>

namespace NewDatabase {

namespace {

bool writeAll(Database &db, const Options &options, QString *error)
{
    Transaction transaction(db);
    auto fail = [&]() {
        if (error)
            *error = db.lastError();
        return false;
    };
    // Tables come first because the indexes, views and inserts further down refer to them.
    for (const Schema::Table &table : Schema::tables()) {
        if (!db.exec(Schema::createStatement(table)))
            return fail();
    }
    // A new file's kept tables hold what their fills give it: nothing but
    // the marker of a table that marks itself.
    for (const Schema::Kept &kept : Schema::kept()) {
        for (const QString &statement : kept.statements) {
            if (!db.exec(statement))
                return fail();
        }
        if (!kept.marker.isEmpty() && !db.exec(kept.marker))
            return fail();
    }
    for (const QString &statement : DocumentKinds::identityStatements()) {
        if (!db.exec(statement))
            return fail();
    }
    // The indexes stand before any seed row goes in, so a unique one would refuse a duplicate row
    // at its insert.
    for (const QString &index : Schema::indexStatements()) {
        if (!db.exec(index))
            return fail();
    }
    for (const Schema::View &view : Schema::views()) {
        if (!db.exec(QStringLiteral("CREATE VIEW %1 AS %2")
                         .arg(QLatin1String(view.name), view.select)))
            return fail();
    }
    std::vector<Schema::SeedRow> seeds;
    // readyToTrade counts only together with withSeedRows: with seed rows off, the list stays
    // empty and the loop below does nothing.
    if (options.withSeedRows) {
        seeds = Schema::seedRows(options.today);
        if (options.readyToTrade) {
            const std::vector<Schema::SeedRow> starting = Schema::startingRows();
            seeds.insert(seeds.end(), starting.begin(), starting.end());
        }
    }
    {
        // The seed rows of one table come together; each table's insert is
        // prepared once.
        const Schema::Table *table = nullptr;
        Statement insert;
        for (const Schema::SeedRow &seed : seeds) {
            // compare() gives 0 for equal names, so a new insert is prepared only when the table
            // changes. Rows for A, A, B prepare two.
            if (!table || seed.table.compare(QLatin1String(table->name), Qt::CaseInsensitive)) {
                table = Schema::findTable(seed.table);
                if (!table) {
                    if (error)
                        *error = QStringLiteral("No table %1 for a seed row.").arg(seed.table);
                    return false;
                }
                insert = db.prepare(Schema::insertStatement(*table));
                if (!insert.isValid())
                    return fail();
            }
            // A row must carry one value for each column: 3 values for 4 columns end the whole
            // write before anything is bound.
            if (seed.values.size() != qsizetype(table->columns.size())) {
                if (error)
                    *error = QStringLiteral("A seed row of %1 has %2 values for %3 columns.")
                                 .arg(seed.table)
                                 .arg(seed.values.size())
                                 .arg(table->columns.size());
                return false;
            }
            insert.bindAll(seed.values);
            if (!insert.exec())
                return fail();
        }
    }
    return transaction.commit() || fail();
}

} // namespace

bool write(const QString &path, const Options &options, QString *error)
{
    const QByteArray password = options.password.isEmpty() ? kDatabasePassword : options.password;
    bool ok = false;
    {
        auto db = Database::createNew(path, password, error);
        // Leaves before the removal below, because the path may hold an existing file that
        // createNew refused to overwrite.
        if (!db)
            return false;
        ok = writeAll(*db, options, error);
    }
    // db has gone out of scope by now, so the file is not removed while it is still in use here.
    if (!ok)
        QFile::remove(path);
    return ok;
}

} // namespace NewDatabase
