#include "maintenance/merge/DatabaseMerge.h"

#include "core/AmountRules.h"
#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/FileIdentity.h"
#include "core/KeptTables.h"
#include "core/Postings.h"
#include "core/Dates.h"
#include "core/Schema.h"
#include "masters/BatchCategory.h"
#include "masters/StockMoves.h"
#include "maintenance/merge/MergeCountedRows.h"
#include "maintenance/merge/MergeInvoices.h"
#include "maintenance/merge/MergePlanner.h"
#include "maintenance/merge/MergeRenames.h"
#include "maintenance/merge/MergeValues.h"
#include "maintenance/merge/MergeRunning.h"
#include "maintenance/merge/MergeWalk.h"
#include "sales/SaleReturnPair.h"

#include <algorithm>
#include <optional>

// The running of a merge: the planning, each stage (MergeRows.cpp), then
// the postings of what came in and the items' stock.

namespace {

using namespace MergeValues;

} // namespace

// The postings of what came in: each document's pair as the other file
// posted it, read a piece at a time, then the pairs written at once.
struct DatabaseMerge::Finishing
{
    struct Pair
    {
        Postings::Document document;
        QDate day;
        Postings::Account debit;
        Postings::Account credit;
        double amount;
    };
    Statement read;
    size_t at = 0; // the plan's postings read so far
    std::vector<Pair> pairs;
    QStringList odd;
};

bool DatabaseMerge::readPairs(WorkProgress &progress)
{
    const auto failed = [this](const QString &what, const QString &error) {
        return stop(QStringLiteral("Bringing in the postings, %1: %2").arg(what, error));
    };
    if (!m_finishing) {
        m_finishing = std::make_unique<Finishing>();
        m_finishing->read = m_other.prepare(QStringLiteral(
            "SELECT BillDate, AccType, AccName, Debit, Credit FROM AccountLedger"
            " WHERE Type = ? AND BillType = ? AND BillNo = ?"));
        if (!m_finishing->read.isValid())
            return failed(QStringLiteral("the other file's postings"), m_finishing->read.error());
    }
    Finishing &finishing = *m_finishing;
    Statement &read = finishing.read;
    MergeWalk::Piece piece(m_options.rowsAPiece);
    while (finishing.at < m_plan->postings.size() && piece.more()) {
        const auto &[theirs, ours] = m_plan->postings[finishing.at++];
        if (theirs.billNo.isEmpty())
            continue;
        read.bindAll({theirs.type, theirs.billType, theirs.billNo});
        struct Row
        {
            QString day;
            Postings::Account account;
            double debit;
            double credit;
        };
        std::vector<Row> rows;
        while (read.next())
            rows.push_back({read.text(0),
                            {read.text(1),
                             m_plan->renames.name(Schema::Ref::Account, read.text(2))},
                            read.number(3), read.number(4)});
        const QString error = read.error();
        read.reset();
        if (!error.isEmpty())
            return failed(theirs.billNo, error);
        if (rows.empty())
            continue;
        // One debit and one credit of one amount: the pair a document posts.
        const bool pair = rows.size() == 2 && rows[0].credit == 0 && rows[1].debit == 0
            && std::abs(rows[0].debit - rows[1].credit) < 0.005;
        const bool reversed = rows.size() == 2 && rows[1].credit == 0 && rows[0].debit == 0
            && std::abs(rows[1].debit - rows[0].credit) < 0.005;
        if (!pair && !reversed) {
            finishing.odd << QStringLiteral("%1 / %2 / %3").arg(theirs.type, theirs.billType,
                                                              theirs.billNo);
            continue;
        }
        const Row &debit = pair ? rows[0] : rows[1];
        const Row &credit = pair ? rows[1] : rows[0];
        // An account's group is the one its ledger row here gives it, as every
        // posting of it here takes it (an account moved to another group at
        // either counter): the other file's group stands only for an account
        // this file lacks.
        Postings::Account debited = debit.account;
        Postings::Account credited = credit.account;
        for (Postings::Account *account : {&debited, &credited}) {
            const std::optional<Postings::Account> here = Postings::account(*m_save, account->name);
            if (!here)
                return failed(theirs.billNo, m_save->error());
            if (!here->group.isEmpty())
                account->group = here->group;
        }
        finishing.pairs.push_back({ours, Dates::fromStored(debit.day), debited, credited,
                                   debit.debit});
    }
    progress.setStep(QStringLiteral("Bringing in the postings"));
    progress.setTotal(qint64(m_plan->postings.size()));
    progress.setDone(qint64(finishing.at));
    return true;
}

bool DatabaseMerge::finish(WorkProgress &progress)
{
    if (!m_finishing || m_finishing->at < m_plan->postings.size())
        return readPairs(progress);
    progress.setStep(QStringLiteral("Writing the postings"));
    const auto failed = [this](const QString &what, const QString &error) {
        return stop(QStringLiteral("Bringing in the postings, %1: %2").arg(what, error));
    };
    const std::vector<Finishing::Pair> pairs = std::move(m_finishing->pairs);
    const QStringList odd = m_finishing->odd;
    m_finishing.reset();
    // Whatever the documents' new names stand for here goes first, so that
    // the pairs are all the postings they have and the kept totals take
    // them at once.
    if (!pairs.empty()) {
        if (!m_save->exec(QStringLiteral("DROP TABLE IF EXISTS temp.MergedPostings"))
            || !m_save->exec(QStringLiteral("CREATE TEMP TABLE MergedPostings (Type, BillType,"
                                            " BillNo)")))
            return failed(QStringLiteral("the documents posted"), m_save->error());
        {
            Statement named = m_db.prepare(
                QStringLiteral("INSERT INTO temp.MergedPostings VALUES (?, ?, ?)"));
            for (const Finishing::Pair &pair : pairs) {
                named.bindAll({pair.document.type, pair.document.billType, pair.document.billNo});
                const bool written = named.exec();
                const QString error = named.error();
                named.reset();
                if (!written)
                    return failed(pair.document.billNo, error);
            }
        }
        QString failing = QStringLiteral("the documents posted");
        const bool posted =
            Postings::removeDocuments(*m_save, QStringLiteral("SELECT Type, BillType, BillNo"
                                                              " FROM temp.MergedPostings"))
            && Postings::addMany(*m_save, [&] {
                   for (const Finishing::Pair &pair : pairs) {
                       if (!Postings::replacePair(*m_save, pair.document, pair.day, pair.debit,
                                                  pair.credit, pair.amount)) {
                           failing = pair.document.billNo;
                           return false;
                       }
                   }
                   return true;
               })
            && m_save->exec(QStringLiteral("DROP TABLE temp.MergedPostings"));
        if (!posted)
            return failed(failing, m_save->error());
    }
    // A bill kept once that took returns of the other file posts the sum of
    // all its returns again.
    for (const qint64 slip : std::as_const(m_plan->returnPairs)) {
        if (!SaleReturnPair::post(*m_save, slip))
            return failed(QStringLiteral("the returns of slip %1").arg(slip), m_save->error());
    }
    if (!odd.isEmpty())
        m_report.addNote(QStringLiteral("Postings of the other file that are no pair of one"
                                        " debit and one credit, not brought in: ")
                         + odd.join(QStringLiteral(", ")) + QLatin1Char('.'));
    if (!m_plan->passedOver.isEmpty())
        m_report.addNote(QStringLiteral("Returns of no bill of the other file, not brought in: ")
                         + m_plan->passedOver.join(QStringLiteral(", ")) + QLatin1Char('.'));
    for (const Plan::Record &record : m_plan->records) {
        if (!m_save->exec(QStringLiteral("INSERT INTO MergedDocuments (Family, OldKey, OldBillType,"
                                         " OldBillNo, OtherParty, OtherDate, NewKey, NewBillNo)"
                                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          {record.family, record.oldKey, record.billType, record.billNo,
                           record.party, record.day, record.newKey, record.newBillNo}))
            return failed(QStringLiteral("the record of ") + record.oldKey, m_save->error());
    }
    // The other file is known as merged here, so merging it again (or a
    // copy of it) finds its rows already in.
    if (!m_plan->fileToRecord.isEmpty()
        && !m_save->exec(QStringLiteral("INSERT INTO MergedDocuments (Family, OldKey)"
                                        " VALUES (?, ?)"),
                         {FileIdentity::mergedFileFamily(), m_plan->fileToRecord}))
        return failed(QStringLiteral("the record of the file"), m_save->error());
    if (!carriedHere() || !carryRemoved() || !carryRevisions() || !keepSoldBatchesCategories()
        || !setStock())
        return false;
    m_finished = true;
    return true;
}

// A sale of the other file from a batch whose purchase this file removed
// moves a batch row no document here names: it keeps its lines' category
// (StockMoves::keepSoldCategory), as the carry of a deletion keeps a bought
// batch's category (StockCarry).
bool DatabaseMerge::keepSoldBatchesCategories()
{
    if (!m_saleLinesFrom)
        return true;
    if (!StockMoves::keepSoldCategory(*m_save, QStringLiteral("s.rowid > ?"), {*m_saleLinesFrom}))
        return stop(QStringLiteral("Bringing in the postings, the batches' categories: ")
                    + m_save->error());
    return true;
}

// Each item whose batches the other file holds takes, in each category that
// holds its code, the exact sum of the batches that belong to that category,
// as the stock refresh sets it: a code kept in two categories is set per
// category, not left as it was. The codes are gathered first, so that one
// statement sets them all.
bool DatabaseMerge::setStock()
{
    const auto failed = [this](const QString &what, const QString &error) {
        return stop(QStringLiteral("Bringing in the postings, %1: %2").arg(what, error));
    };
    if (!m_save->exec(QStringLiteral("DROP TABLE IF EXISTS temp.MergedItems"))
        || !m_save->exec(QStringLiteral("CREATE TEMP TABLE MergedItems (ItemCode TEXT COLLATE NOCASE PRIMARY KEY)")))
        return failed(QStringLiteral("the stock"), m_save->error());
    {
        Statement gathered = m_db.prepare(
            QStringLiteral("INSERT OR IGNORE INTO temp.MergedItems VALUES (?)"));
        if (!gathered.isValid())
            return failed(QStringLiteral("the stock"), gathered.error());
        for (const QString &item : std::as_const(m_plan->items)) {
            gathered.bindAll({item});
            const bool added = gathered.exec();
            const QString error = gathered.error();
            gathered.reset();
            if (!added)
                return failed(QStringLiteral("the stock of ") + item, error);
        }
    }
    if (!m_save->exec(QStringLiteral("UPDATE ItemInfo SET Quantity = ")
                      + BatchCategory::stockOf(QStringLiteral("ItemInfo"))
                      + QStringLiteral(" WHERE ItemCode IN (SELECT ItemCode FROM temp.MergedItems)"))
        || !m_save->exec(QStringLiteral("DROP TABLE temp.MergedItems")))
        return failed(QStringLiteral("the stock"), m_save->error());
    return true;
}

DatabaseMerge::DatabaseMerge(Database &db, Database &other, Options options)
    : m_db(db), m_other(other), m_options(options)
{
}

DatabaseMerge::~DatabaseMerge()
{
    // The statements go before the transaction rolls back.
    m_running.reset();
    m_planner.reset();
    m_finishing.reset();
}

QString DatabaseMerge::notMerged()
{
    return QStringLiteral("The file was not merged; the open database is as it was before.");
}

bool DatabaseMerge::stop(const QString &failure)
{
    m_failure = failure;
    m_running.reset();
    m_save.reset();
    m_revisionsAside.reset();
    m_state = WorkStep::Failed;
    return false;
}

bool DatabaseMerge::fail(const QString &key, const QString &error)
{
    const Stage &stage = stages()[m_stage];
    QString where = QStringLiteral("Stage %1 of %2, %3").arg(stage.number).arg(kStageCount).arg(stage.table);
    if (!key.isEmpty())
        where += QStringLiteral(", row %1").arg(key);
    m_failure = where + QStringLiteral(": ")
        + (error.isEmpty() ? QStringLiteral("the database gave no reason.") : error);
    m_running.reset();
    m_save.reset();
    m_revisionsAside.reset();
    m_state = WorkStep::Failed;
    return false;
}

bool DatabaseMerge::begin()
{
    m_save = std::make_unique<Save>(m_db, notMerged());
    if (!m_save->ok()) {
        m_failure = m_save->error();
        m_save.reset();
        m_state = WorkStep::Failed;
        return false;
    }
    m_revisionsAside = std::make_unique<Database::RevisionsAside>(m_db);
    return true;
}

bool DatabaseMerge::plan(WorkProgress &progress)
{
    if (!m_planner) {
        m_stage = 0;
        m_context = std::make_unique<MergeContext>(MergeContext{
            m_db, m_other, *m_save, m_report, m_options.rowsAPiece,
            [this](const QString &failure) { return stop(failure); }});
        m_planner = std::make_unique<MergePlanner>(*m_context);
    }
    const WorkStep stepped = m_planner->run(progress);
    if (stepped == WorkStep::More)
        return true;
    if (stepped == WorkStep::Done)
        m_plan = m_planner->takePlan();
    m_planner.reset();
    return stepped == WorkStep::Done && takeOffReplaced();
}

WorkStep DatabaseMerge::next(WorkProgress &progress)
{
    if (m_state != WorkStep::More)
        return m_state;
    if (!m_save) {
        // The first call only begins the transaction.
        if (!begin())
            return m_state;
    } else if (!m_plan) {
        // The planning tells its own progress.
        if (!plan(progress) || !m_plan)
            return m_state;
    } else if (m_stage < stages().size()) {
        if (!m_running) {
            if (!startStage())
                return m_state;
            // A master table alike in both files is not read (MergeMasters.cpp).
            if (m_running && !m_running->allKept)
                m_running->allKept = mastersAlike(m_running->stage);
        } else if (!mergeRows(progress)) {
            return m_state;
        }
    } else if (!m_finished) {
        if (!finish(progress))
            return m_state;
    } else {
        const ActionResult committed = m_save->commit();
        m_save.reset();
        m_revisionsAside.reset();
        if (!committed.done) {
            m_failure = QStringLiteral("The merge could not be saved: ") + committed.message();
            m_state = WorkStep::Failed;
            return m_state;
        }
        m_state = WorkStep::Done;
        return m_state;
    }
    if (m_stage < stages().size()) {
        const Stage &stage = stages()[m_stage];
        progress.setStep(QStringLiteral("Stage %1 of %2: %3")
                             .arg(stage.number)
                             .arg(kStageCount)
                             .arg(stage.table));
        progress.setTotal(m_running ? m_running->rows : 0);
        progress.setDone(m_running ? m_running->done : 0);
    } else if (!m_finished) {
        if (!m_finishing)
            progress.setStep(QStringLiteral("Bringing in the postings"));
    } else {
        progress.setStep(QStringLiteral("Saving the merge"));
    }
    return m_state;
}

Loaded<MergeReport> DatabaseMerge::run(Database &db, Database &other, Options options,
                                       const std::function<bool(const WorkProgress &)> &progress)
{
    DatabaseMerge merge(db, other, options);
    WorkProgress shown;
    for (;;) {
        const WorkStep step = merge.next(shown);
        if (step == WorkStep::Done)
            return merge.report();
        if (step == WorkStep::Failed)
            return Loaded<MergeReport>::failed(notMerged(), merge.failure());
        if (progress && !progress(shown))
            return Loaded<MergeReport>::failed(notMerged(),
                                               QStringLiteral("The merge was stopped."));
    }
}
