#include "maintenance/merge/MergePlanner.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Schema.h"

#include <algorithm>

// The documents both files hold at the same revision are nothing to do: they
// are told apart from the rest by one read of each file's table of their
// identities, not by a look-up each, so that a merge costs what the other
// file brings. Only a document every row of which is held here, under one
// key, at the revision the other file holds it at, is alike so; every other
// (new, changed, removed here, or named by an identity an older file's
// upgrade derived, which tells nothing alone) is planned one by one.

namespace {

using namespace MergeValues;

// What one file's row of an identity table tells of its document: its key,
// identity and revision, where those tell it (a stored identity given at a
// counter, a revision given by a save).
bool tells(const QString &identity, const QString &revision)
{
    return !identity.isEmpty() && !DocumentKinds::identityDerived(identity)
        && !DocumentKinds::identityFromContent(identity) && !revision.isEmpty()
        && revision != DocumentKinds::olderRevision();
}

} // namespace

std::optional<const QHash<QString, QVariant> *>
MergePlanner::alikeOf(const DocumentKinds::Kind &kind, bool numeric)
{
    const QString table = kind.identityTable();
    if (const auto read = alike.find(table); read != alike.end())
        return read->second ? &*read->second : nullptr;
    std::optional<QHash<QString, QVariant>> &found = alike[table];
    // A file written before identities or revisions cannot tell: its
    // documents are planned one by one, as before.
    if (!plan.identified.contains(table) || !plan.revised.contains(table))
        return nullptr;
    const QString sql = QStringLiteral("SELECT %1, %2, %3 FROM %4")
                            .arg(Schema::quoteName(kind.header().key), Schema::documentIdentity(),
                                 Schema::documentRevision(), quoted(table));
    // Each file's table read whole, once: rows of no identity are passed
    // over as they are read.
    Statement mine = context.db.prepare(sql);
    Statement theirs = context.other.prepare(sql);
    if (!mine.isValid() || !theirs.isValid()) {
        failed(kind.name, mine.error() + theirs.error());
        return std::nullopt;
    }
    // This file's documents by identity: their key and revision.
    QHash<QString, std::pair<QVariant, QString>> here;
    while (mine.next()) {
        const QString revision = mine.text(2);
        if (tells(mine.text(1), revision))
            here.insert(mine.text(1), {mine.value(0), revision});
    }
    // Per key of the other file: its key here while every row so far is
    // alike, none once one is not.
    QHash<QString, std::optional<QVariant>> documents;
    while (mine.error().isEmpty() && theirs.next()) {
        const QVariant stored = theirs.value(0);
        const QString key = numeric ? numericKey(stored) : stored.toString().trimmed();
        const QString identity = theirs.text(1);
        const auto held = tells(identity, theirs.text(2)) ? here.constFind(identity)
                                                          : here.constEnd();
        const bool same = held != here.constEnd() && held->second == theirs.text(2);
        auto document = documents.find(key);
        if (document == documents.end()) {
            documents.insert(key, same ? std::optional<QVariant>(held->first) : std::nullopt);
            continue;
        }
        if (*document && (!same || held->first != **document))
            document->reset();
    }
    if (const QString error = mine.error() + theirs.error(); !error.isEmpty()) {
        failed(kind.name, error);
        return std::nullopt;
    }
    found.emplace();
    for (auto document = documents.cbegin(); document != documents.cend(); ++document) {
        if (*document)
            found->insert(document.key(), **document);
    }
    return &*found;
}
