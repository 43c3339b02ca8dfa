#pragma once

#include "core/DocumentKinds.h"
#include "core/WorkProgress.h"
#include "maintenance/merge/MergeContext.h"
#include "maintenance/merge/MergePlan.h"
#include "maintenance/merge/MergeStage.h"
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

// The planning while it runs, a piece a call of DatabaseMerge::next(): the
// plan being made, the record of earlier merges, and the walks of both
// files, kept from one piece to the next. Its parts, in order: the slips
// (the bills), the returns the other file added to a bill kept once, every
// other kind brought in by its own key, then the batches.
struct MergePlanner
{
    using Plan = MergePlan;
    using Stage = MergeStage;
    using Value = MergeStage::Value;

    explicit MergePlanner(MergeContext &context);
    ~MergePlanner();
    MergePlanner(const MergePlanner &) = delete;
    MergePlanner &operator=(const MergePlanner &) = delete;

    // Plans on for a piece: More until the plan is made (then takePlan()
    // hands it over), Failed once the merge failed (MergeContext::stop).
    WorkStep run(WorkProgress &progress);
    std::unique_ptr<MergePlan> takePlan() { return std::move(made); }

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

    MergeContext &context;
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
    std::shared_ptr<KindWalk> kindWalk; // made where KindWalk is whole (MergeKinds.cpp)
    // What the other file's documents move each batch by, a table at a time.
    std::shared_ptr<Moves> moves; // made where Moves is whole (MergeBatches.cpp)
    // The other file's batches walked for their categories.
    struct Categories;
    std::shared_ptr<Categories> categories; // made in MergeCategories.cpp

    // The progress of a part of the planning.
    static void tell(WorkProgress &progress, const QString &what, qint64 done, qint64 total);

    bool failed(const QString &what, const QString &error)
    {
        return context.stop(QStringLiteral("Planning the merge, %1: %2").arg(what, error));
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
