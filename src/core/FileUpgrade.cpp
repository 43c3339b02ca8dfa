#include "core/FileUpgrade.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/FileIdentity.h"
#include "core/KeptTables.h"
#include "core/RenameRecord.h"
#include "core/Schema.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <optional>

namespace {

// What a statement of the program makes ("CREATE TABLE IF NOT EXISTS name
// ...", a trigger, an index) and the text SQLite keeps of it: the statement
// from the name on, after "CREATE TABLE " (the IF NOT EXISTS dropped).
struct Made
{
    QString kind;
    QString name;
    QString stored;
};

std::optional<Made> madeBy(const QString &statement)
{
    static const QRegularExpression create(
        QStringLiteral("^CREATE (TABLE|TRIGGER|INDEX) IF NOT EXISTS ((\\w+)\\b.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = create.match(statement.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return Made{match.captured(1), match.captured(3),
                QStringLiteral("CREATE %1 %2").arg(match.captured(1), match.captured(2))};
}

// Whether `sql` names the table `name` (a word of it, not a part of a longer
// name: PartySaleMonths is not SaleMonths).
bool names(const QString &sql, const QString &name)
{
    const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)),
                                  QRegularExpression::CaseInsensitiveOption);
    return word.match(sql).hasMatch();
}

// Everything the open compares a file with, as this program writes it: a
// change to any table, trigger, index or fill gives another text, so a file
// stamped by another version is checked whole.
QByteArray schemaWritten()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const auto add = [&hash](const QStringList &statements) {
        for (const QString &statement : statements) {
            hash.addData(statement.toUtf8());
            hash.addData(QByteArrayView("\0", 1));
        }
    };
    for (const Schema::Table &table : Schema::tables())
        add({Schema::createStatement(table)});
    add(DocumentKinds::identityStatements());
    add(DocumentKinds::derivedIdentityStatements());
    add({Schema::documentRevision(), DocumentKinds::olderRevision()});
    add(RenameRecord::statements());
    add({FileIdentity::givingStatement()});
    for (const Schema::Kept &kept : Schema::kept())
        add(QStringList{kept.table, kept.fill, kept.holdsRowsWhen, kept.marker, kept.markedBy}
            << kept.statements);
    add(Schema::indexStatements());
    add(Schema::retiredIndexes());
    return hash.result();
}

} // namespace

FileUpgrade::FileUpgrade(Database &db) : m_db(db)
{
    plan();
}

// The stamp of a file whose schema is as this program writes it, for the
// schema as it stands: SQLite counts every change to a file's schema, by any
// program (a table or index dropped with another tool among them), and the
// stamp holds only for the count it was written at.
qint64 FileUpgrade::stampFor(qint64 schemaChanges)
{
    static const QByteArray written = schemaWritten();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(written);
    hash.addData(QByteArray::number(schemaChanges));
    const QByteArray result = hash.result();
    // A positive 32-bit number: what the header holds.
    quint32 stamp = 0;
    for (int i = 0; i < 4; ++i)
        stamp = stamp << 8 | quint8(result.at(i));
    stamp &= 0x7fffffffu;
    // 0 is every file's stamp until one is written.
    return stamp == 0 ? 1 : qint64(stamp);
}

qint64 FileUpgrade::stampDue()
{
    const Scalar changes = m_db.scalar(QStringLiteral("PRAGMA schema_version"));
    return changes.ok() && changes.hasRow() ? stampFor(changes.toLongLong()) : 0;
}

FileUpgrade::~FileUpgrade()
{
    if (m_stage != Stage::Begin && m_stage != Stage::Finished && m_stage != Stage::Failed)
        abandon();
}

QStringList FileUpgrade::tablesToFill() const
{
    QStringList tables;
    for (const Schema::Kept *kept : m_fills)
        tables << kept->table;
    return tables;
}

// The text the file keeps for `name` in its schema; null when it has none.
QString FileUpgrade::storedSql(const QString &name)
{
    const Scalar sql =
        m_db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {name});
    return sql.hasRow() ? sql.toString() : QString();
}

// Whether a statement of one value gives a true one; false where it cannot
// run (it names what an older file lacks).
bool FileUpgrade::holds(const QString &sql)
{
    return m_db.scalar(sql).toInt() != 0;
}

// What the file keeps itself (Schema::kept), compared with what this program
// would make: a kept table the file lacks, or holds with other columns, or
// whose trigger of the same name does another thing, is made again, its
// triggers too, and filled afresh (with every kept table filled from it); so
// is one that stands empty where its look (holdsRowsWhen) says it cannot
// rightly be, and one that lacks its marker (markedBy). A file made by this
// program costs a look at its schema and a row of each kept table.
QStringList FileUpgrade::keptStatements()
{
    QStringList statements;
    QStringList filled;
    for (const Schema::Kept &kept : Schema::kept()) {
        bool present = m_stamped || !storedSql(kept.table).isNull();
        bool refill = !present;
        QStringList own;
        for (const QString &statement : kept.statements) {
            const std::optional<Made> made = m_stamped ? std::nullopt : madeBy(statement);
            const QString stored = made ? storedSql(made->name) : QString();
            if (made && !stored.isNull() && stored.simplified() != made->stored.simplified()) {
                own << QStringLiteral("DROP %1 %2").arg(made->kind, made->name);
                refill = true;
                if (made->name.compare(kept.table, Qt::CaseInsensitive) == 0)
                    present = false;
            }
            own << statement;
        }
        for (const QString &table : std::as_const(filled))
            refill = refill || names(kept.fill, table);
        // A table that marks itself lacks its marker only where it was
        // emptied whole, or filled by a program before markers.
        if (!refill && !kept.markedBy.isEmpty())
            refill = !holds(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)")
                                .arg(kept.table, kept.markedBy));
        if (!refill && !kept.holdsRowsWhen.isEmpty())
            refill = !holds(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(kept.table))
                && holds(QStringLiteral("SELECT EXISTS (%1)").arg(kept.holdsRowsWhen));
        // A stamped file holds every kept table as this program makes it;
        // one to fill again is named again all the same, in case its stamp
        // was written over a table gone since.
        if (!m_stamped || refill)
            statements << own;
        if (refill) {
            m_fills.push_back(&kept);
            filled << kept.table;
        }
    }
    return statements;
}

void FileUpgrade::plan()
{
    // A file stamped as this program writes it, its schema unchanged since,
    // has every table, column, trigger and index compared below: only what
    // its rows say of the kept tables is looked at (a table emptied, a
    // marker gone), and nothing is begun where that finds nothing to do.
    const qint64 stamp = stampDue();
    m_stamped = stamp != 0 && m_db.scalar(QStringLiteral("PRAGMA user_version")).toLongLong()
            == stamp;
    if (m_stamped) {
        m_made << keptStatements();
        if (m_fills.empty())
            m_stage = Stage::Finished;
        return;
    }
    // A column added to a table (a field of an order line, say) is added to
    // the file's table first, so what follows may name it.
    for (const Schema::Table &table : Schema::tables()) {
        QStringList present;
        const Rows columns = m_db.select(QStringLiteral("PRAGMA table_info(%1)")
                                             .arg(Schema::quoteName(QString::fromLatin1(table.name))));
        for (int i = 0; i < columns.size(); ++i)
            present << columns.at(i).text(1);
        if (present.isEmpty())
            continue;
        m_made << Schema::addedColumnStatements(table, present);
        // A document of a file written before revisions has had one, as far
        // as any file can tell: the same in each of its copies.
        const QString revision = Schema::documentRevision();
        if (table.columnNames().contains(revision) && !present.contains(revision, Qt::CaseInsensitive))
            m_olderRevisions << QStringLiteral("UPDATE %1 SET %2 = '%3' WHERE %2 IS NULL")
                                    .arg(Schema::quoteName(QString::fromLatin1(table.name)),
                                         revision, DocumentKinds::olderRevision());
    }
    // The documents' identities are given and kept by the file itself; a
    // file of an older program gives its documents theirs now, from its own
    // identity as it stands.
    m_made << DocumentKinds::identityStatements() << m_olderRevisions
           << DocumentKinds::derivedIdentityStatements();
    // The record of renames a merge reads.
    m_made << RenameRecord::statements();
    // A file without an identity takes one now, its first open for writing.
    m_made << FileIdentity::givingStatement();
    m_made << keptStatements();
    // An index the file has costs nothing to name again; one it lacks is
    // built once the kept tables are filled, each a step of its own.
    for (const QString &index : Schema::indexStatements()) {
        const std::optional<Made> made = madeBy(index);
        if (made && storedSql(made->name).isNull()) {
            m_indexes << index;
            ++m_missingIndexes;
        } else {
            m_made << index;
        }
    }
    for (const QString &name : Schema::retiredIndexes())
        m_made << QStringLiteral("DROP INDEX IF EXISTS ") + name;
}

bool FileUpgrade::run(const QStringList &statements)
{
    for (const QString &statement : statements) {
        Statement prepared = m_db.prepare(statement);
        // What names a table or column the file lacks is left out.
        if (!prepared.isValid())
            continue;
        if (!prepared.exec())
            return fail(prepared.error());
    }
    return true;
}

bool FileUpgrade::fail(QString text)
{
    m_refills.reset();
    m_save.reset();
    m_db.exec(QStringLiteral("ROLLBACK"));
    // Another program holding the file just now (SQLite's "database is
    // locked", "database table is locked"): brought up to date at a later
    // open.
    if (text.contains(QLatin1String("database is locked"))
        || text.contains(QLatin1String("database table is locked"))) {
        m_stage = Stage::Finished;
        return false;
    }
    m_failure = std::move(text);
    m_stage = Stage::Failed;
    return false;
}

void FileUpgrade::abandon()
{
    if (m_stage == Stage::Finished || m_stage == Stage::Failed)
        return;
    if (m_stage != Stage::Begin) {
        m_refills.reset();
        m_save.reset();
        m_db.exec(QStringLiteral("ROLLBACK"));
    }
    m_failure = QStringLiteral("the work was stopped before its end; it is done again at the "
                               "next start");
    m_stage = Stage::Failed;
}

WorkStep FileUpgrade::step(WorkProgress &progress)
{
    const auto told = [&](const QString &what) {
        progress.setStep(QStringLiteral("Bringing the file up to date: ") + what);
        progress.setTotal(qint64(m_fills.size()) + m_missingIndexes);
        progress.setDone(m_doneCount);
    };
    switch (m_stage) {
    case Stage::Begin:
        // A file that cannot be written just now opens as it is and is
        // brought up to date at a later open.
        if (!m_db.exec(QStringLiteral("BEGIN"))) {
            m_stage = Stage::Finished;
            return WorkStep::Done;
        }
        m_stage = Stage::Made;
        told(m_fills.empty() ? QStringLiteral("the indexes") : m_fills.front()->table);
        return WorkStep::More;
    case Stage::Made:
        if (!run(m_made))
            break;
        if (!m_fills.empty()) {
            m_save = std::make_unique<Save>(m_db, QString());
            m_refills = std::make_unique<KeptTables::Refills>(m_fills);
            m_stage = Stage::Fills;
        } else {
            m_stage = m_indexes.isEmpty() ? Stage::Commit : Stage::Indexes;
        }
        return WorkStep::More;
    case Stage::Fills: {
        const KeptTables::Refills::Step done = m_refills->next(*m_save);
        if (done == KeptTables::Refills::Step::Failed || !m_save->ok()) {
            fail(m_save->error());
            break;
        }
        if (done == KeptTables::Refills::Step::Table)
            ++m_doneCount;
        if (!m_refills->done()) {
            told(m_fills.at(size_t(m_refills->tablesDone()))->table);
            return WorkStep::More;
        }
        m_refills.reset();
        if (!m_save->commit().done) {
            fail(m_save->error());
            break;
        }
        m_save.reset();
        m_stage = m_indexes.isEmpty() ? Stage::Commit : Stage::Indexes;
        if (!m_indexes.isEmpty())
            told(QStringLiteral("the indexes"));
        return WorkStep::More;
    }
    case Stage::Indexes:
        if (!run({m_indexes.at(m_indexDone)}))
            break;
        ++m_indexDone;
        ++m_doneCount;
        told(QStringLiteral("the indexes"));
        if (m_indexDone == int(m_indexes.size()))
            m_stage = Stage::Commit;
        return WorkStep::More;
    case Stage::Commit:
        if (!stamp() || !m_db.exec(QStringLiteral("COMMIT"))) {
            fail(m_db.lastError());
            break;
        }
        m_stage = Stage::Finished;
        return WorkStep::Done;
    case Stage::Finished:
        return WorkStep::Done;
    case Stage::Failed:
        break;
    }
    if (m_stage == Stage::Finished)
        return WorkStep::Done;
    progress.setMessage(m_failure);
    return WorkStep::Failed;
}

// The file is now as this program writes it: stamped so, for its schema as
// it stands after every change made here (a kept table made again by its
// fill included).
bool FileUpgrade::stamp()
{
    const qint64 stamp = stampDue();
    if (stamp == 0)
        return fail(m_db.lastError());
    if (m_db.scalar(QStringLiteral("PRAGMA user_version")).toLongLong() == stamp)
        return true;
    // A pragma takes no bound value: the stamp is a number made here.
    if (!m_db.exec(QStringLiteral("PRAGMA user_version = %1").arg(stamp)))
        return fail(m_db.lastError());
    return true;
}

QString FileUpgrade::runToEnd()
{
    WorkProgress progress;
    WorkStep result = WorkStep::More;
    while (result == WorkStep::More)
        result = step(progress);
    return m_failure;
}
