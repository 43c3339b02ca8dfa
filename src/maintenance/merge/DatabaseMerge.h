#pragma once

#include "core/Database.h"
#include "core/Loaded.h"
#include "core/WorkProgress.h"
#include "maintenance/merge/MergeReport.h"
#include "maintenance/merge/MergeStage.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>


// The merge of another shop's file into the open database: table by table in
// a fixed order, each row of the other file found in the open database by its
// key and added when it is missing; a few tables take the other file's values
// over for a row present in both. Everything runs in one transaction: any
// failure, of any row, rolls every table back and names the stage, the row's
// key and the database's text. The other file is only read.
//
// A document comes in whole. Before the first stage each document of the
// other file (each kind of the document register with a merge stage) is
// planned, a piece a call as the stages run, both files' tables of a kind
// walked in step in the order of their keys: one present in both files
// (the same key, party, date, lines and amounts) is kept once, as the open
// database holds it, and a table all of whose rows are of such documents is
// passed over unread; one whose key (or bill number) the
// open database holds for another document comes in under the next free one,
// above the greatest of both files, and every table of its kind follows it
// (a bill's slip, lines and returns); the report lists the old and the new.
// Once the tables are merged, each document brought in gets its postings from
// the other file through Postings, under its new key, and each item's stock
// is set to its batches' again. A batch row serves one category: where a
// batch of the other file belongs to another category than its batch row
// here, the planning refuses the merge, naming each (MergeCategories.cpp),
// unless this file changed the item's category and recorded it. Every name a
// row of the other file holds (a party, an account, an item's code and
// category, a godown) is read first as this file's renames made after the
// other file was copied name it (MergeRenames.h), so nothing comes in under
// an old name.
// A purchase brought in on a supplier's invoice this file holds stands
// beside it, named in the report and recorded (MergeInvoices.h).
//
// Most stages share one shape and are described as data (`MergeStage`,
// MergeStage.h).
struct MergeContext;
struct MergePlan;
struct MergePlanner;

class DatabaseMerge
{
public:
    // The stages, their types named here as the callers and tests know them.
    using Stage = MergeStage;
    using Value = MergeStage::Value;
    using Written = MergeStage::Written;
    using Pricing = MergeStage::Pricing;
    static constexpr int kStageCount = MergeStage::kCount;
    static const std::vector<Stage> &stages() { return MergeStage::all(); }

    struct Options
    {
        // "Change rate, discount according to current data base": read once
        // as the merge starts.
        bool changeRateDiscount = false;
        // At most this many rows (or documents planned) a call of next();
        // 0: as many as about 40 ms take.
        qint64 rowsAPiece = 0;
    };

    DatabaseMerge(Database &db, Database &other, Options options);
    ~DatabaseMerge();
    DatabaseMerge(const DatabaseMerge &) = delete;
    DatabaseMerge &operator=(const DatabaseMerge &) = delete;

    // Runs the next piece (a few thousand rows at most): the first call begins
    // the transaction, the last commits it. More until the merge is committed
    // (Done) or has failed (Failed, everything rolled back). `progress` gets
    // the stage ("Stage 7 of 25: ItemInfo") and its rows done of its rows.
    WorkStep next(WorkProgress &progress);

    // What the merge did; complete once next() gave Done.
    const MergeReport &report() const { return m_report; }
    // Why it failed: the stage, the row's key and the database's text.
    const QString &failure() const { return m_failure; }

    // The whole merge at once; `progress`, told after every piece, stops it
    // (everything rolled back) by returning false.
    static Loaded<MergeReport> run(Database &db, Database &other, Options options,
                                   const std::function<bool(const WorkProgress &)> &progress = {});
    // The text a merge that failed or was stopped begins with.
    static QString notMerged();

private:
    struct Running;
    using Plan = MergePlan;
    bool begin();
    // Plans on for a piece (MergePlan.cpp); false once the merge failed.
    bool plan(WorkProgress &progress);
    // Reads the postings of what came in a piece a call, then writes them
    // and the items' stock.
    bool finish(WorkProgress &progress);
    bool readPairs(WorkProgress &progress);
    bool setStock();
    // The other file's record of the documents it removed, added to this
    // file's (MergeIdentities.cpp).
    bool carryRemoved();
    // This file's documents the other file's come in in place of, or that
    // it removed, taken off through their own deletion before any row comes
    // in; and the other file's record of earlier revisions added to this
    // file's (MergeHistories.cpp).
    bool takeOffReplaced();
    bool carryRevisions();
    // What the other file carried into its openings of documents this file
    // never knew, added here, and its record of them (MergeCarries.cpp).
    bool carriedHere();
    // What becomes of a row of a planned document: merged (its key, and a
    // bill's number, set to the plan's), already there (the document is in
    // both files, kept once), or passed over (a return of no bill).
    enum class Follows { Merged, AlreadyThere, PassedOver };
    Follows follows(const Stage &stage, QVariantList &values, QVariantList &keys);
    // The stage's select of the other file's rows: the column it appends
    // for a table of the documents' identities (DatabaseMerge.cpp).
    QString theirIdentityColumn(Running &running);
    bool startStage();
    bool mastersAlike(const Stage &stage) const;
    bool preparePricing(Running &running);
    bool mergeRows(WorkProgress &progress);
    bool renamedRow(QVariantList &row);
    // An opening row of the other file new here, less what documents this
    // file knows carried into it; false where that is all it holds and it
    // stays out (MergeCarries.cpp).
    bool lessCarried(const Stage &stage, QVariantList &values);
    // A party's row new here under a name the other file gave it where this
    // file renamed it otherwise comes in without its opening: that is the
    // party's here (Plan::openingsHeldHere).
    void openingAsHeldHere(const Stage &stage, QVariantList &values) const;
    std::optional<bool> keptDocumentsRow(MergeReport::Table &counts);
    bool readRow(QVariantList &read, QVariantList &values, QVariantList &keys);
    // The row's columns of `Stage::naming` (and its `keys`, where given) as
    // the documents they name are numbered here.
    void namedAsHere(QVariantList &values, QVariantList *keys) const;
    bool execRow(Statement &write, const QVariantList &keys);
    bool insertRow(const QVariantList &values, const QVariantList &keys,
                   MergeReport::Table &counts);
    bool updateRow(const QVariantList &updates, const QVariantList &keys,
                   MergeReport::Table &counts);
    // `differs`: the document is kept though it is not as the other file
    // holds it, its rows counted kept.
    bool keptRow(const QString &document, const QVariant &here, bool differs,
                 MergeReport::Table &counts);
    bool closeStage();
    // Ends the merge with `failure`, everything rolled back; false.
    bool stop(const QString &failure);
    bool fail(const QString &key, const QString &error);
    bool price(const QVariantList &keys, QVariantList &values);

    Database &m_db;
    Database &m_other;
    Options m_options;
    MergeReport m_report;
    QString m_failure;
    // Destroyed last: the transaction rolls back when the merge goes away
    // unfinished.
    std::unique_ptr<class Save> m_save;
    // While the merge writes, no row it writes revises a document: each
    // comes in at the revision the other file holds it at.
    std::unique_ptr<Database::RevisionsAside> m_revisionsAside;
    std::unique_ptr<Running> m_running;
    size_t m_stage = 0;
    // The planning while it runs, a piece a call; then the plan.
    std::unique_ptr<MergeContext> m_context;
    std::unique_ptr<MergePlanner> m_planner;
    std::unique_ptr<MergePlan> m_plan;
    struct Finishing;
    std::unique_ptr<Finishing> m_finishing;
    // While the bills and their lines come in, the kept sums of the sales
    // are not told of each row: the greatest rowid of each table before,
    // the rows after it being the slips brought in, added at once.
    struct SlipsFrom
    {
        qint64 bills = 0;
        qint64 lines = 0;
    };
    std::optional<SlipsFrom> m_slipsFrom;
    // The greatest rowid of the sale lines before the bills came in: the
    // lines after it were brought in (setStock).
    std::optional<qint64> m_saleLinesFrom;
    // A batch a sale brought in moved that no document here names keeps the
    // category the sale's lines name.
    bool keepSoldBatchesCategories();
    bool m_finished = false;
    WorkStep m_state = WorkStep::More;
};
