#include "maintenance/merge/MergePlanner.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/FileIdentity.h"
#include "core/Schema.h"
#include "maintenance/merge/DatabaseMerge.h"
#include "maintenance/merge/MergeWalk.h"

#include <map>

// A document of the other file is known here by its identity alone: held
// (under whatever key it has here), removed by a reset or a deletion, or
// not known, when it comes in. What it says (party, day, lines) plays no
// part. A file of an older program keeps no identities: its documents are
// named by those the open that brings it up to date gives them, alike in
// each of its copies, and come in under them. An identity so derived that
// this file neither holds nor removed, and one derived from what the
// document says (the older file had no identity of its own either, so two
// shops' documents alike share it), do not tell the document: what it says
// does, as before identities, and the report names those found so. Nor
// does one so derived that this file holds, while neither file has revised
// the document since (saysAlike): the two counters' documents of one key
// are one only where they say the same.

namespace {

using namespace MergeValues;

// Two counters of one older file each made their own documents after they
// parted: its upgrade derives alike identities for those of one key and
// gives each the same revision, so these tell nothing, and the documents
// are one only where they say the same. A revision either file gave since
// does tell. Of a document held here at `myKey`: none on a failed read
// (`error` says why).
std::optional<bool> saysAlike(MergeWalk::DocumentText &mine, MergeWalk::DocumentText &theirs,
                              const QVariant &myKey, const QVariant &theirKey,
                              const QVariant &myRevision, const QVariant &theirRevision,
                              QString &error)
{
    const auto older = [](const QVariant &revision) {
        return revision.isNull() || revision.toString() == DocumentKinds::olderRevision();
    };
    if (!older(myRevision) || !older(theirRevision))
        return true;
    const std::optional<QString> here = mine.of(myKey);
    const std::optional<QString> there = theirs.of(theirKey);
    if (!here || !there) {
        error += mine.error() + theirs.error();
        return std::nullopt;
    }
    return *here == *there;
}

} // namespace

// Per identity table: the other file's identities of a document by its key,
// and this file's key of an identity.
struct MergePlanner::Identities
{
    struct Table
    {
        Statement theirs;
        Statement mine;
        // What a document says in each file, where a derived identity alone
        // would tell it.
        std::optional<MergeWalk::DocumentText> myText;
        std::optional<MergeWalk::DocumentText> theirText;
    };
    std::map<QString, Table> tables;
    Statement removed; // whether this file removed an identity
    // Where the other file keeps no record of what it removed (a file of an
    // older program), the start of the identities an upgrade derives from
    // this file's own identity: a document so named that this file neither
    // holds nor removed since its upgrade may be one it removed before it.
    QString ownOlder;
    // Whether the other file is a copy of this one (or this of it): an
    // identity derived from what a document said was derived once, before
    // they parted, and names one document in both.
    bool oneFile = false;
};

MergePlanner::Identities &MergePlanner::identitiesOf()
{
    if (!identities)
        identities = std::make_shared<Identities>();
    return *identities;
}

bool MergePlanner::beginIdentities()
{
    const QString identity = Schema::documentIdentity();
    for (const QString &table :
         DocumentKinds::identityTables() + DocumentKinds::rowIdentityTables()) {
        // A column the other file lacks fails the statement's preparing.
        const Statement probe = context.other.prepare(
            QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(identity, quoted(table)));
        if (probe.isValid())
            plan.identified.insert(table);
        if (context.other
                .prepare(QStringLiteral("SELECT %1 FROM %2 LIMIT 0")
                             .arg(Schema::documentRevision(), quoted(table)))
                .isValid())
            plan.revised.insert(table);
    }
    // A file older still keeps no identity of its own either: its upgrade
    // derives its documents' identities from none.
    if (context.other.prepare(QStringLiteral("SELECT FileIdentity FROM settings LIMIT 0")).isValid())
        plan.theirFile = DocumentKinds::fileIdentitySql();
    Identities &known = identitiesOf();
    const QString theirs = FileIdentity::of(context.other);
    known.oneFile = !theirs.isEmpty() && theirs == FileIdentity::of(context.db);
    known.removed = context.db.prepare(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
            .arg(DocumentKinds::removedTable(), identity));
    if (!known.removed.isValid())
        return failed(QStringLiteral("the documents removed"), known.removed.error());
    if (!context.other
             .prepare(QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(DocumentKinds::removedTable()))
             .isValid()) {
        const Scalar own = context.db.scalar(QStringLiteral("SELECT ") + DocumentKinds::fileIdentitySql());
        if (!own.ok())
            return failed(QStringLiteral("the file's identity"), own.error());
        if (!own.toString().isEmpty())
            known.ownOlder = QStringLiteral("older/%1/").arg(own.toString());
    }
    return true;
}

QString MergePlan::theirIdentity(const QString &table) const
{
    const QString derived = DocumentKinds::derivedIdentity(table, theirFile);
    if (!identified.contains(table))
        return derived;
    return QStringLiteral("coalesce(%1, %2)").arg(Schema::documentIdentity(), derived);
}

std::optional<MergePlanner::Known>
MergePlanner::known(const DocumentKinds::Kind &kind, const QVariant &theirKey)
{
    const QString table = kind.identityTable();
    Known found;
    namedByStoredIdentity = false;
    Identities &known = identitiesOf();
    auto statements = known.tables.find(table);
    if (statements == known.tables.end()) {
        const QString identity = Schema::documentIdentity();
        const QString key = Schema::quoteName(kind.header().key);
        Identities::Table made;
        made.theirs = context.other.prepare(
            QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ?")
                .arg(plan.identified.contains(table) ? identity : QStringLiteral("NULL"),
                     plan.theirIdentity(table),
                     plan.revised.contains(table) ? Schema::documentRevision()
                                                  : QStringLiteral("NULL"),
                     quoted(table), key));
        // An older file lacking the table (or a column) fails at its stage,
        // which names it.
        if (!made.theirs.isValid())
            return found;
        made.mine = context.db.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? LIMIT 1")
                                           .arg(key, Schema::documentRevision(), quoted(table),
                                                identity));
        if (!made.theirs.isValid() || !made.mine.isValid()) {
            failed(kind.name, made.theirs.error() + made.mine.error());
            return std::nullopt;
        }
        const std::vector<DocumentKinds::Table> tables =
            MergeWalk::heldBy(context.other, kind.tables);
        made.myText.emplace(context.db, tables);
        made.theirText.emplace(context.other, tables);
        statements = known.tables.emplace(table, std::move(made)).first;
    }
    Statement &theirs = statements->second.theirs;
    theirs.bindAll({theirKey});
    QVariantList named;
    QVariantList revisions;
    namedByStoredIdentity = false;
    while (theirs.next()) {
        namedByStoredIdentity = namedByStoredIdentity || !theirs.isNull(0);
        if (!theirs.isNull(1)) {
            named << theirs.value(1);
            revisions << theirs.value(2);
        }
    }
    QString error = theirs.error();
    theirs.reset();
    // Each row of a document of several rows has an identity of its own:
    // one held here holds the document.
    bool derivedOnly = true;
    for (qsizetype i = 0; i < named.size(); ++i) {
        const QVariant &identity = named.at(i);
        if (!error.isEmpty())
            break;
        const QString text = identity.toString();
        const bool fromContent = DocumentKinds::identityFromContent(text);
        found.untold = found.untold
            || (!known.ownOlder.isEmpty() && text.startsWith(known.ownOlder));
        derivedOnly = derivedOnly && DocumentKinds::identityDerived(text);
        Statement &mine = statements->second.mine;
        mine.bindAll({identity});
        const bool held = mine.next();
        // Derived from what it says, an identity names one document only
        // in a copy of this file: there its revisions tell what became of it.
        if (held && (!fromContent || known.oneFile)) {
            found.how = Known::How::Held;
            found.key = mine.value(0);
            found.identity = identity;
            found.myRevision = mine.value(1);
            found.theirRevision = revisions.at(i);
        }
        error += mine.error();
        mine.reset();
        if (found.how == Known::How::Held && error.isEmpty()
            && DocumentKinds::identityDerived(text)) {
            const std::optional<bool> same =
                saysAlike(*statements->second.myText, *statements->second.theirText, found.key,
                          theirKey, found.myRevision, found.theirRevision, error);
            // Another document here holds the key: the other file's comes
            // in beside it, as untold as any this file does not hold.
            if (same && !*same) {
                Known other;
                other.untold = found.untold;
                return other;
            }
        }
        if (found.how == Known::How::Held) {
            found.untold = false;
            break;
        }
        if (!held && lookedUp(known.removed, {identity}, error)) {
            found.how = Known::How::Removed;
            found.byContent = fromContent;
        }
    }
    if (!error.isEmpty()) {
        failed(kind.name, error);
        return std::nullopt;
    }
    found.identified = !named.isEmpty() && (found.how != Known::How::NotHeld || !derivedOnly);
    return found;
}

// A document known here by its identity stays as this file holds it, or
// stays removed; true when it is known (planned so), false when it comes
// in. `name` is the plan's family, `old` its key in the other file.
std::optional<bool> MergePlanner::keptByIdentity(const DocumentKinds::Kind &kind,
                                                           const Known &found, const QString &name,
                                                           const QString &old, const QVariant &bound,
                                                           const QString &described)
{
    replacing.reset();
    if (found.how == Known::How::Held)
        return heldHere(kind, found, name, old);
    if (found.how == Known::How::Removed) {
        plan.documents[name].insert(old, {Plan::Fate::Kept, bound, {}});
        plan.removed[name].insert(old);
        if (found.untold) {
            untoldRemoved << described;
            return true;
        }
        removedHere << described
                + (found.byContent ? QStringLiteral(" (known by what it says)") : QString());
        return true;
    }
    return false;
}

// The return rows of a bill of both files that this file neither holds nor
// removed, by their identities: as many of each row's text as come in.
std::optional<QHash<QString, int>>
MergePlanner::returnsByIdentity(const std::vector<QVariantList> &rows, int identity,
                                          int slip)
{
    const DocumentKinds::Kind &returns = DocumentKinds::of(DocumentKinds::Id::SaleReturn);
    Identities &known = identitiesOf();
    auto statements = known.tables.find(returns.identityTable());
    if (statements == known.tables.end()) {
        Identities::Table made;
        made.mine = context.db.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                           .arg(quoted(returns.identityTable()),
                                                Schema::documentIdentity()));
        if (!made.mine.isValid()) {
            failed(QStringLiteral("the returns"), made.mine.error());
            return std::nullopt;
        }
        statements = known.tables.emplace(returns.identityTable(), std::move(made)).first;
    }
    QHash<QString, int> coming;
    for (const QVariantList &row : rows) {
        const QVariant id = row.value(identity);
        bool held = false;
        QString error;
        if (!id.isNull()) {
            held = lookedUp(statements->second.mine, {id}, error)
                || lookedUp(known.removed, {id}, error);
        }
        if (!error.isEmpty()) {
            failed(QStringLiteral("the returns"), error);
            return std::nullopt;
        }
        if (!held)
            ++coming[returnText(row, slip)];
    }
    return coming;
}

// The other file's record of what it removed comes in with its documents,
// so that a file merged later knows them too; a document this file holds
// stays held.
bool DatabaseMerge::carryRemoved()
{
    const QString identity = Schema::documentIdentity();
    const QString removed = DocumentKinds::removedTable();
    Statement theirs = m_other.prepare(
        QStringLiteral("SELECT %1, TableName, Removed FROM %2").arg(identity, removed));
    // A file of an older program keeps no such record.
    if (!theirs.isValid())
        return true;
    const QStringList tables = DocumentKinds::identityTables() + DocumentKinds::rowIdentityTables();
    std::map<QString, Statement> held;
    Statement known = m_db.prepare(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(removed, identity));
    Statement record = m_db.prepare(
        QStringLiteral("INSERT INTO %1 (%2, TableName, Removed) VALUES (?, ?, ?)")
            .arg(removed, identity));
    const auto failed = [this](const QString &error) {
        return stop(QStringLiteral("Bringing in the documents removed: ") + error);
    };
    if (!known.isValid() || !record.isValid())
        return failed(known.error() + record.error());
    // What this file records already, read once, is not asked for again.
    QString readError;
    const std::optional<QSet<QString>> here = MergeValues::pairsIn(
        m_db, QStringLiteral("SELECT %1, NULL FROM %2").arg(identity, removed), &readError);
    if (!here)
        return failed(readError);
    while (theirs.next()) {
        const QString table = theirs.text(1);
        const QVariant id = theirs.value(0);
        if (!tables.contains(table, Qt::CaseInsensitive) || id.isNull()
            || here->contains(MergeValues::pairText(id, {})))
            continue;
        auto look = held.find(table);
        if (look == held.end())
            look = held.emplace(table, m_db.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?"
                                                                   " LIMIT 1")
                                                        .arg(quoted(table), identity)))
                       .first;
        QString error = look->second.error();
        const bool here =
            error.isEmpty()
            && (lookedUp(look->second, {id}, error) || lookedUp(known, {id}, error));
        if (!error.isEmpty())
            return failed(error);
        if (here)
            continue;
        record.bindAll({id, table, theirs.value(2)});
        const bool written = record.exec();
        error = record.error();
        record.reset();
        if (!written)
            return failed(error);
    }
    if (!theirs.error().isEmpty())
        return failed(theirs.error());
    return true;
}
