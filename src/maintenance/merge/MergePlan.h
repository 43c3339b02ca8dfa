#pragma once

#include "core/DocumentKinds.h"
#include "core/Postings.h"
#include "core/RenameRecord.h"
#include "maintenance/merge/DatabaseMerge.h"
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
struct DatabaseMerge::Plan
{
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

// The planning while it runs, a piece a call of DatabaseMerge::next(): the
// plan being made, the record of earlier merges, and the walks of both
// files, kept from one piece to the next. Its parts, in order: the slips
// (the bills), the returns the other file added to a bill kept once, every
// other kind brought in by its own key, then the batches.
struct DatabaseMerge::Planner
{
    explicit Planner(DatabaseMerge &merge);
    ~Planner();
    Planner(const Planner &) = delete;
    Planner &operator=(const Planner &) = delete;

    // Plans on for a piece: More until the plan is made (then handed to the
    // merge), Failed once the merge failed (DatabaseMerge::stop).
    WorkStep run(WorkProgress &progress);

    struct KindWalk;
    struct Moves;
    // The documents' identities (MergeIdentities.cpp): what the open file
    // knows of a document of the other file by them.
    struct Identities;
    struct Known
    {
        enum class How { NotHeld, Held, Removed };
        How how = How::NotHeld;
        QVariant key; // where it is held here
        // Whether the other file names it by an identity that tells it;
        // where it does not, what the document says tells it: a file of an
        // older program, or an identity derived at its upgrade that this
        // file neither holds nor removed, or derived from what the
        // document says (DocumentKinds::identityFromContent).
        bool identified = false;
        // Removed here under an identity derived from what it says.
        bool byContent = false;
        // Named by an identity derived from this file's own before its
        // upgrade, that it holds no more, where the other file keeps no
        // record of what it removed: neither file's record tells whether
        // this file removed it (before its upgrade, or by a reset since
        // of its own document of that key) or the other counter made it.
        bool untold = false;
        // Of a document held here: its identity (the first row's held) and
        // the revision each file holds it at (null in a file before them).
        QVariant identity;
        QVariant myRevision;
        QVariant theirRevision;
    };
    // What became of a document both files hold since they parted, told by
    // the revisions each file keeps of it (MergeHistories.cpp).
    enum class Since { Alike, ChangedThere, ChangedHere, ChangedAtBoth };
    struct Histories;
    std::shared_ptr<Histories> histories; // made where Histories is whole
    Histories &historiesOf();
    std::optional<Since> since(const Known &found);
    // A document held here under `found.key`, planned by what became of it
    // since the files parted: true when it is kept as this file holds it;
    // false when the other file's comes in in its place, under `replacing`.
    // None on a failed read.
    std::optional<bool> heldHere(const DocumentKinds::Kind &kind, const Known &found,
                                 const QString &name, const QString &old);
    std::optional<QVariant> replacing;
    // A slip of the other file planned to come in in place of this file's
    // (`replacing`), of `type` and `number` there; false on a failed read.
    bool replaceSlip(const QString &slip, const QString &type, const QString &number);
    // The batches this file's bill at `slip` moved, as stock both files held.
    bool keptBatchesOf(const DocumentKinds::Kind &kind, const QVariant &key);
    // Whether this file's document of `kind` at `key` can be taken off for
    // the other file's (or as the other file removed it); the reason it
    // cannot, empty when it can; none on a failed read.
    std::optional<QString> cannotReplace(const DocumentKinds::Kind &kind, const QVariant &key);
    // The documents the other file removed since the files parted that this
    // file holds as they stood: planned to be removed here too; those
    // changed here since stay, named. A reset's removals (each with its
    // record of carries) are the other file's carries' (MergeCarries.cpp).
    bool removedThere();
    // A document of `kind` at `key` in `db` as the report names it: its kind,
    // number, party and day.
    QString describedIn(Database &db, const DocumentKinds::Kind &kind, const QVariant &key);
    // The rows of a document in each file that the other's lacks, each as
    // its table and values (the report's account of two changes).
    QStringList differences(const DocumentKinds::Kind &kind, const QVariant &mine,
                            const QVariant &theirs);
    std::shared_ptr<Identities> identities; // made where Identities is whole
    // Per identity table, the other file's documents this file holds alike
    // (MergeAlike.cpp): by their key there, their key here; none where the
    // other file keeps no revisions there.
    std::map<QString, std::optional<QHash<QString, QVariant>>> alike;
    // Those of `kind` (keys as numbers where `numeric`), read once; null
    // where the other file cannot tell, none once the merge failed.
    std::optional<const QHash<QString, QVariant> *> alikeOf(const DocumentKinds::Kind &kind,
                                                            bool numeric);
    const QHash<QString, QVariant> *alikeSlips = nullptr;
    Identities &identitiesOf();
    bool beginIdentities();
    // What the open file knows of the document of `kind` the other file
    // stores under `theirKey`; none on a failed read (the merge failed).
    std::optional<Known> known(const DocumentKinds::Kind &kind, const QVariant &theirKey);

    // Plans a document known here by its identity (held, or removed, named
    // `described` in the report): true when it is kept (or stays removed),
    // false when it comes in (new here, or in place of this file's, under
    // `replacing`); none on a failed read.
    std::optional<bool> keptByIdentity(const DocumentKinds::Kind &kind, const Known &found, const QString &name,
                        const QString &old, const QVariant &bound, const QString &described);
    // Of a bill's return rows of the other file (their values in the
    // stage's columns, the identity at `identity`, the slip at `slip`), how
    // many of each row's text come in: those this file neither holds nor
    // removed; none on a failed read.
    std::optional<QHash<QString, int>> returnsByIdentity(const std::vector<QVariantList> &rows,
                                                         int identity, int slip);
    // What the report names: the documents removed here, and those told
    // by what they say: of a file keeping no identities, and of one naming
    // them by identities derived when it was brought up to date.
    QStringList removedHere;
    // Those neither file's record tells (Known::untold): kept out where this
    // file removed a document of their identity, brought in where it did not;
    // each named.
    QStringList untoldRemoved;
    QStringList untoldIn;
    // The documents of the other file that belong to one this file removed
    // (MergeLeftOut.cpp): a return of a bill or of a purchase removed here
    // cannot stand without it, so it is planned as not coming in, nothing of
    // it (no row, no stock, no posting), and named in the report.
    struct LeftOut;
    std::shared_ptr<LeftOut> leftOutLooks; // made where LeftOut is whole
    LeftOut &leftOutLooksOf();
    QStringList leftOut;
    // The returns of the other file's bill at `slip`, which this file
    // removed: those it neither holds nor removed are named; false once the
    // merge failed. A return named by no identity, or by one derived from
    // what it says, cannot be told from one removed here with its bill:
    // each is named as such, and none comes in.
    bool returnsOfRemovedBill(const QVariant &slip);
    // Of the returns `toBring` of the other file's bill at `slip`, kept once
    // here at `here`, those of a line this file's bill no longer holds (of
    // their item and batch) are taken out and named; false once the merge
    // failed.
    bool returnsOfRemovedLines(const QVariant &slip, const QVariant &here,
                               const std::vector<QVariantList> &rows,
                               QHash<QString, int> &toBring);
    // Names each day's returns among `rows` of the bill at `slip`, and why.
    bool nameReturns(const QVariant &slip, const std::vector<QVariantList> &rows,
                     const QString &why);
    // Whether the other file's purchase return `key` returns goods of a
    // purchase this file removed, or of its line (a row none of whose
    // purchases, named by supplier, invoice, item and batch, comes in or
    // stands here with its line of the item and batch); then it is named.
    // None on a failed read.
    std::optional<bool> returnOfRemovedPurchase(const QVariant &key);
    QStringList matchedByContent;
    QStringList matchedAtUpgrade;
    // Whether the document known() last looked at is named by an identity
    // the other file holds: one derived at its upgrade, where what it says
    // told it.
    bool namedByStoredIdentity = false;
    void foundByContent(const QString &described)
    {
        (namedByStoredIdentity ? matchedAtUpgrade : matchedByContent) << described;
    }

    DatabaseMerge &merge;
    std::unique_ptr<Plan> made;
    Plan &plan;
    int part = 0;
    Statement recorded;
    // The slips: the next free slip, the open file's look-up of a slip,
    // whether a bill's type and number is taken here, the next free number
    // of each type and stem, the bills of both files as texts, both files'
    // walks of the slips and the other's look-up of a slip.
    qint64 nextSlip = 0;
    std::optional<MergeWalk::SlipLookUp> lookUp;
    std::optional<MergeWalk::SlipLookUp> theirLookUp;
    std::optional<MergeWalk::KeyWalk> mySlips;
    std::optional<MergeWalk::KeyWalk> theirSlips;
    QVariantList oddSlips;
    qint64 slipsPlanned = 0;
    Statement numberTaken;
    QHash<QString, qint64> nextNumbers;
    QStringList renumbered;
    std::optional<MergeWalk::DocumentText> myBill;
    std::optional<MergeWalk::DocumentText> theirBill;
    // The returns of the other file's slips, each slip's read in both.
    struct KeptReturns
    {
        Stage stage; // with the columns the other file holds
        int identity = -1;
        int slip = -1;
        int item = -1;
        int batch = -1;
        int quantity = -1;
        int unit = -1;
        int day = -1;
        Statement slips;
        Statement theirs;
        Statement mine;
        qint64 done = 0;
    };
    std::optional<KeptReturns> keptReturns;
    // The kinds by their own key: the one walked.
    std::vector<MergeWalk::Family> families;
    size_t family = 0;
    std::unique_ptr<KindWalk> kindWalk;
    // What the other file's documents move each batch by, a table at a time.
    std::shared_ptr<Moves> moves; // made where Moves is whole (MergeBatches.cpp)
    // The other file's batches walked for their categories.
    struct Categories;
    std::shared_ptr<Categories> categories; // made in MergeCategories.cpp

    bool failed(const QString &what, const QString &error)
    {
        return merge.stop(QStringLiteral("Planning the merge, %1: %2").arg(what, error));
    }
    // The greatest whole number `sql` gives in either file.
    std::optional<qint64> greatest(const QString &sql);
    bool records();
    // A document an earlier merge brought in under a new key: the keys and
    // numbers it was given here, found by what the other file calls it.
    std::vector<std::pair<QString, QString>> earlier(const Plan::Record &document, QString *error);

    bool beginSlips();
    WorkStep slips(MergeWalk::Piece &piece, WorkProgress &progress);
    bool oddSlipsPlanned();
    // One slip of the other file, with what each file holds of its number;
    // `walked` where both files' walks stand at it, whose texts then tell
    // whether it is the same bill.
    bool planSlip(const QString &slip, const MergeWalk::SlipHeld &theirs,
                  const MergeWalk::SlipHeld &mine, std::optional<qint64> walked = std::nullopt);
    std::optional<bool> slipByContent(const QString &slip, const MergeWalk::SlipHeld &theirs,
                                      const MergeWalk::SlipHeld &mine,
                                      std::optional<qint64> walked,
                                      const Plan::Record &document);
    // The new number of a bill whose number is taken here; false on a
    // failed read.
    bool renumberBill(const QString &type, Plan::Planned &planned);
    std::optional<qint64> nextNumber(const QString &type, const QString &stem);
    bool beginKeptReturns();
    WorkStep keptBillsReturns(MergeWalk::Piece &piece, WorkProgress &progress);
    bool keptBillReturns(const QVariant &stored);
    WorkStep kinds(MergeWalk::Piece &piece, WorkProgress &progress);
    // What is named in the report once every document is planned, and the
    // batches of the renumbered production vouchers' products.
    bool documentsPlanned();
    bool productBatches();
    WorkStep batches(MergeWalk::Piece &piece, WorkProgress &progress);
    bool returnsMoved();
    // What the other file's documents carried into its openings, each known
    // here or not (MergeCarries.cpp): per opening row, by its identity, the
    // stock; the balances go into the plan.
    struct Carried
    {
        double known = 0;
        double unknown = 0;
    };
    QHash<QString, Carried> carriedStock;
    bool carries();
    bool typedStock();
    // A batch row serves one category: a batch of the other file whose
    // category differs from that of the batch row of its item and number
    // here refuses the merge, naming each, before anything is written.
    WorkStep batchCategories(MergeWalk::Piece &piece, WorkProgress &progress);
    std::optional<QSet<QString>> differingItems();
    // Whether the other file is this one or was merged with it (plan.sameFile),
    // this file given an identity first where it has none.
    bool whichFile();
    // This file's renames that reach the other file's names (MergeRenames.cpp).
    bool beginRenames();
    // A copy's own renames, made there after it was copied, applied here
    // where they are sound (MergeTheirRenames.cpp).
    bool theirRenames();
};
