#pragma once

#include "core/DocumentKinds.h"
#include "core/Postings.h"
#include "core/RenameRecord.h"
#include "maintenance/merge/MergeStage.h"
#include "maintenance/merge/MergeValues.h"
#include "maintenance/merge/MergeWalk.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// What becomes of each document of the other file.
struct MergePlan
{
    using Stage = MergeStage;
    enum class Fate { Kept, Renumbered };
    struct Planned
    {
        Fate fate = Fate::Renumbered;
        QVariant key;   // the key it comes in under
        QString number; // a bill's number, when it changes
        // Kept as this file holds it, which is not as the other file holds
        // it (changed here since the files parted, or at both): its rows
        // are counted kept, not equal.
        bool differs = false;
    };
    // Per family (the plan's name: a kind's header; the bills "Sales"), the
    // documents not brought in under their own key and number.
    QHash<QString, QHash<QString, Planned>> documents;
    // Per merged table: its family and its key column.
    struct Follow
    {
        QString family;
        QString key;
        bool numeric = true;
        bool mustBePlanned = false; // a return of no bill of the other file
    };
    QHash<QString, Follow> tables;
    // The postings to bring in: the other file's document and its new name.
    std::vector<std::pair<Postings::Document, Postings::Document>> postings;
    QStringList passedOver;
    // The documents brought in under a new key or number, recorded so that
    // a second merge of the file knows them.
    struct Record
    {
        QString family;
        QString oldKey;
        QString billType;
        QString billNo;
        QString party;
        QString day;
        QString newKey;
        QString newBillNo;
    };
    std::vector<Record> records;
    QStringList recognised; // brought in by an earlier merge: old -> here
    QSet<QString> sales; // every slip of the other file
    QStringList items;   // the item codes whose batches the other file holds
    // The batches (batchKey) the other file's stock comes in to: moved by a
    // document brought in, or by an opening row or a correction this file
    // lacks; and the items all of whose batches a production brought in
    // moved by its bill of materials (it does not say which batch it took a
    // material from).
    QSet<QString> batches;
    QSet<QString> madeItems;
    // The same of what is here already: a document kept once, a row this
    // file holds as it is.
    QSet<QString> keptBatches;
    QSet<QString> keptItems;
    // What what comes in moves each batch by, in stock units.
    QHash<QString, double> moved;
    // Whether a row of the opening stock or the corrections that both files
    // hold alike is one record: only when the other file is a copy of this
    // one, or one of the two was merged into the other before (or the other
    // file cannot tell, having no identity). Another shop's row alike is its
    // own stock.
    bool sameFile = true;
    // The same, said by the files themselves (not for want of an identity).
    bool copyOrMerged = false;
    // The tables of rows counted by identity (opening stock, corrections)
    // whose rows stand alike in both files, the other file being this one:
    // every row is held here, and their stages read none.
    QSet<QString> countedAlike;
    // Per family, the documents of the other file this file removed (a
    // reset, a deletion): planned as kept, nothing of them comes in.
    QHash<QString, QSet<QString>> removed;
    // The other file's tables that keep its documents' identities
    // (DocumentKinds::identityTables) and its rows' (rowIdentityTables);
    // none in a file of an older program.
    QSet<QString> identified;
    // The SQL of the other file's identity as its documents' derived
    // identities name it (DocumentKinds::derivedIdentity): '' where its
    // settings hold none.
    QString theirFile = QStringLiteral("''");
    // The SQL, over the other file's row of an identity table, of the
    // identity it names its document by: the one it holds, or for a row
    // without one the one the open bringing that file up to date gives it,
    // so that its documents come in under the identities its copies give
    // them (MergeIdentities.cpp).
    QString theirIdentity(const QString &table) const;
    // The other file's godowns, trimmed and case-folded.
    QSet<QString> godowns;
    // This file's renames the other file does not hold (it was copied
    // before them, or is another shop's): what it names is read as named
    // here (MergeRenames.h). The other file's own renames are not applied:
    // its documents keep what they name there.
    RenameRecord::Names renames;
    // The other file's identity, recorded here once the merge is done;
    // empty when it has none or is recorded already.
    QString fileToRecord;
    // Returns the other file added to a bill kept once: per slip of the
    // other file, each return's row (returnText) and how many of it come in.
    QHash<QString, QHash<QString, int>> returnsToBring;
    // The slips here whose returns' pair is written again once they are in.
    QSet<qint64> returnPairs;
    // Those returns as they move stock: the other file's slip, the item,
    // the batch, the quantity and the unit.
    std::vector<QVariantList> returnsMoving;
    // Per family (for a bill's returns, per their table), how many of the
    // other file's documents come in (are not kept once), and rows of no
    // planned document: where none does, the family's stages read no row.
    // A family absent was not walked whole.
    QHash<QString, qint64> comingIn;
    // What the other file's resets and deletions carried into its openings
    // (MergeCarries.cpp): by an opening row's identity, what a row new here
    // comes in less (the carries of documents this file holds or removed),
    // the rows that hold nothing else and stay out, and what a row held here
    // gains (the carries of documents this file never knew); per table of
    // opening balances and name, what a balance gains (or, new here, loses).
    QHash<QString, double> openingLess;
    QSet<QString> openingKept;
    QHash<QString, double> openingGains;
    // Where this file removed the row a carry went into and holds none of
    // its batch: per batch (namedHere), the row made for it, keyed, priced
    // and dated as the other file's row, as named here.
    struct OpeningMade
    {
        QVariant itemCode, category, batchNo, rate, expiry;
        double quantity = 0;
    };
    QHash<QString, OpeningMade> openingsMade;
    QHash<QString, QHash<QString, double>> balanceGains;
    // Per table of opening balances, the names (case-folded) the other file
    // gave a party or supplier of both files where this file renamed it
    // otherwise (MergeTheirRenames.cpp): the opening it held when the files
    // parted is the one it holds here, so a row of such a name new here
    // comes in at nothing and gains, as one held here, only what documents
    // this file never knew carried into it.
    QHash<QString, QSet<QString>> openingsHeldHere;
    bool openingHeldHere(const QString &table, const QString &name) const
    {
        const auto names = openingsHeldHere.constFind(table);
        return names != openingsHeldHere.cend()
            && names->contains(name.trimmed().toCaseFolded());
    }
    // A production voucher's product is kept in a batch named after the
    // voucher: one brought in under a new number brings its batch in under
    // that number (batchKey of the product and the old number -> the new).
    QHash<QString, QString> productBatches;
    // A batch of the other file (its batchKey, the item as named here) as
    // named here: a renumbered voucher's product batch under its new number.
    QString batchHere(const QString &key) const
    {
        const auto renumbered = productBatches.constFind(key);
        if (renumbered == productBatches.constEnd())
            return key;
        return MergeValues::batchKey(key.section(QLatin1Char('\x1f'), 0, 0), *renumbered);
    }
    // What a column of `naming` holding `value` (of a row naming `item`)
    // holds here; none where the document it names keeps its number.
    std::optional<QVariant> renumbered(const Stage::Naming &naming, const QVariant &value,
                                       const QVariant &item) const
    {
        if (!naming.item.isEmpty()) {
            const auto batch = productBatches.constFind(MergeValues::batchKey(item, value));
            if (batch == productBatches.constEnd())
                return std::nullopt;
            return QVariant(*batch);
        }
        const auto family = documents.constFind(naming.family);
        const QString old = value.toString().trimmed();
        if (family == documents.constEnd() || old.isEmpty())
            return std::nullopt;
        const auto planned = family->constFind(old);
        if (planned == family->constEnd() || planned->key.toString() == old)
            return std::nullopt;
        return planned->key;
    }
    // The documents both files hold that the other file changed (or
    // removed) since they parted and this file did not: this file's are
    // taken off through their own deletion before any row comes in (each
    // line giving back its stock, its pairs with it), and the other file's
    // come in whole in their place, under this file's key and number.
    struct Replaced
    {
        const DocumentKinds::Kind *kind = nullptr;
        QVariant here; // its key here
        bool comesIn = true; // false: removed at the other file
    };
    std::vector<Replaced> replaced;
    // Per family (a kind's header; the bills "Sales"), the other file's keys
    // of those that come in in place of this file's, counted replaced; and
    // how many documents of it are kept here though they differ, whose rows
    // are then read to be counted.
    QHash<QString, QSet<QString>> replacing;
    QHash<QString, qint64> differing;
    // The other file's tables that keep its documents' revisions; none in a
    // file written before them.
    QSet<QString> revised;
    // The other file's revisions of documents changed at both counters, the
    // report having named them: recorded here as seen, so that a merge of
    // the same file again names them no more, and this file's stands.
    std::vector<std::pair<QVariant, QVariant>> revisionsSeen;
    bool isBroughtIn(const QString &family, const QString &key) const
    {
        const auto planned = documents.constFind(family);
        if (planned == documents.constEnd())
            return true;
        const auto document = planned->constFind(key);
        return document == planned->constEnd() || document->fate != Fate::Kept;
    }
    // What a batch both files hold takes on top of its stock here, given
    // the other file's stock of it; none when it keeps its own.
    // - Nothing of the other file's that moved it is here (another shop's
    //   batch of the same number): the other file's whole stock.
    // - Some is here and some comes in (a copy of this file that went on
    //   apart): what comes in moves it by, once for the batch.
    // - All is here (a second merge of the file, or a copy): nothing.
    // - Nothing moved it (stock typed in before any document): the other
    //   file's stock when anything of that file's stock comes in.
    // A godown row (`place` names a godown) of a copy, or of a file merged
    // before, takes what production brought in moved it by: the rest is
    // stock both files held when they parted.
    std::optional<double> addedTo(const QVariant &item, const QVariant &batch, double theirs,
                                  const QVariant &place = {})
    {
        const QString key = MergeValues::batchKey(item, batch);
        if (copyOrMerged && godowns.contains(place.toString().trimmed().toCaseFolded())) {
            if (!moved.contains(key))
                return std::nullopt;
            return moved.take(key);
        }
        const QString code = item.toString().trimmed().toCaseFolded();
        const bool brought = batches.contains(key) || madeItems.contains(code);
        const bool kept = keptBatches.contains(key) || keptItems.contains(code);
        if (brought && !kept)
            return theirs;
        if (brought)
            return moved.take(key);
        if (kept)
            return std::nullopt;
        if (!batches.isEmpty() || !madeItems.isEmpty())
            return theirs;
        return std::nullopt;
    }
    // What a batch row of the other file this file lacks comes in at: the
    // other file's stock, but where what moved it is here (this file emptied
    // the batch and dropped its row, or removed what it held), only what
    // comes in moves it by, and nothing where nothing of it comes in. None
    // when the row stays out.
    std::optional<double> newBatch(const QVariant &item, const QVariant &batch, double theirs,
                                   const QVariant &place = {})
    {
        if (godowns.contains(place.toString().trimmed().toCaseFolded()))
            return theirs;
        const QString key = MergeValues::batchKey(item, batch);
        const QString code = item.toString().trimmed().toCaseFolded();
        if (!keptBatches.contains(key) && !keptItems.contains(code))
            return theirs;
        if (batches.contains(key) || madeItems.contains(code))
            return moved.take(key);
        return std::nullopt;
    }
};
