#include "maintenance/DatabaseMerge.h"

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
#include "maintenance/MergeCountedRows.h"
#include "maintenance/MergeInvoices.h"
#include "maintenance/MergePlan.h"
#include "maintenance/MergeRenames.h"
#include "maintenance/MergeValues.h"
#include "maintenance/MergeWalk.h"
#include "sales/SaleReturnPair.h"

#include <algorithm>
#include <optional>

// The running of a merge: each stage's rows written as the plan says, then
// the postings of what came in and the items' stock.

namespace {

using namespace MergeValues;

} // namespace

// The statements of the stage that runs, prepared once for its rows.
struct DatabaseMerge::Running
{
    explicit Running(const Stage &running) : stage(running) {}

    // The stage as it runs on the other file: without the documents'
    // identities where that file keeps none.
    const Stage stage;
    Statement source;  // the other file's rows
    Statement match;   // the open row: whether it holds the values to write
    Statement insert;
    Statement update;
    std::vector<int> keyColumns;    // positions in `columns` of the keys
    std::vector<int> updateColumns; // and of the updated values
    // A line's price from the open database.
    Statement party;      // the party of the line's document
    Statement partyPrice; // its price of the item
    Statement itemPrice;  // the item's own rate (and discount)
    int quantity = -1; // and of a stage that adds up
    int rate = -1;
    int discount = -1;
    int discountAmount = -1;
    int category = -1;
    int itemCode = -1;
    // The column of the document a row belongs to, where the plan follows
    // the table, and the plan's documents of its kind.
    int documentColumn = -1;
    bool numericDocument = true;
    QString family;
    // A table of a document's lines or returns: a row of a document brought
    // in is its own, written as it comes.
    bool wholeDocuments = false;
    // Every row of the table is of a document kept once, with nothing to
    // add to it: none is read.
    bool allKept = false;
    // The row in hand is of a document that comes in in place of this
    // file's (Plan::replacing).
    bool replacing = false;
    // For a stage that adds up: the item and batch of a row.
    int item = -1;
    int batch = -1;
    int place = -1;
    // The stage's columns naming another document (Stage::naming), each
    // with its item's column (-1 for none).
    struct Named
    {
        const Stage::Naming *naming = nullptr;
        int column = -1;
        int item = -1;
    };
    std::vector<Named> named;
    // For the purchases' totals rows: those on an invoice held here.
    std::unique_ptr<MergeInvoices> invoices;
    // For a table of the documents' identities: the place in `source` of
    // the identity a row without one is named by (Plan::theirIdentity),
    // the place among the values written of the identity (past them where
    // the other file lacks the column), and whether this file holds one.
    int derivedIdentity = -1;
    int identity = -1;
    Statement identityHeld;
    // The names a rename here reaches, where this file records any.
    std::optional<MergeRenames> renames;
    // For the opening stock's and the corrections' stages: which rows are
    // here already.
    std::unique_ptr<MergeCountedRows> counted;
    qint64 rows = 0;
    qint64 done = 0;
};

DatabaseMerge::Follows DatabaseMerge::follows(const Stage &stage, QVariantList &values,
                                              QVariantList &keys)
{
    const auto table = m_plan->tables.constFind(stage.table);
    if (table == m_plan->tables.constEnd())
        return Follows::Merged;
    const int column = positionOf(stage.columns, table->key);
    if (column < 0)
        return Follows::Merged;
    const QString key = table->numeric ? numericKey(values[column])
                                       : values[column].toString().trimmed();
    const QHash<QString, Plan::Planned> &documents = m_plan->documents[table->family];
    const auto planned = documents.constFind(key);
    if (planned == documents.constEnd()) {
        // A return comes in only behind its own bill.
        if (table->mustBePlanned && !m_plan->sales.contains(key)) {
            m_plan->passedOver << QStringLiteral("%1 of slip %2").arg(stage.table, key);
            return Follows::PassedOver;
        }
        return Follows::Merged;
    }
    if (planned->fate == Plan::Fate::Kept)
        return Follows::AlreadyThere;
    values[column] = planned->key;
    for (size_t k = 0; k < stage.keys.size(); ++k) {
        if (stage.keys[k].column.compare(table->key, Qt::CaseInsensitive) == 0)
            keys[k] = written(planned->key, stage.keys[k].written);
    }
    const int number = stage.table == QLatin1String("Sales")
        ? positionOf(stage.columns, QStringLiteral("BillNo"))
        : -1;
    if (number >= 0)
        values[number] = planned->number;
    return Follows::Merged;
}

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

// A table of the other file that keeps no identities of its documents (a
// file of an older program) has its rows written without them: each takes
// a new one here.
DatabaseMerge::Stage DatabaseMerge::withTheirColumns(const Stage &listed,
                                                     const QSet<QString> &identified,
                                                     const QSet<QString> &revised)
{
    Stage stage = listed;
    const auto without = [&stage](const QString &column) {
        const auto found = std::find_if(
            stage.columns.begin(), stage.columns.end(), [&column](const Value &value) {
                return value.column.compare(column, Qt::CaseInsensitive) == 0;
            });
        if (found != stage.columns.end())
            stage.columns.erase(found);
    };
    if (!identified.contains(stage.table))
        without(Schema::documentIdentity());
    if (!revised.contains(stage.table))
        without(Schema::documentRevision());
    return stage;
}

bool DatabaseMerge::startStage()
{
    const Stage &listed = stages()[m_stage];
    m_report.table(listed.table);
    // Every slip the bills' and lines' stages write is one this file did not
    // hold (a slip of both files is kept as it stands here), so the kept
    // sums of the sales take its whole share once its rows are in, rather
    // than a trigger a row (a bill and its lines count in six sums).
    const DocumentKinds::Kind &bill = DocumentKinds::of(DocumentKinds::Id::RetailBill);
    if (listed.table == bill.header().name && !m_slipsFrom) {
        const Scalar bills = m_save->scalar(
            QStringLiteral("SELECT ifnull(max(rowid), 0) FROM ") + quoted(listed.table));
        const Scalar lines =
            m_save->scalar(QStringLiteral("SELECT ifnull(max(rowid), 0) FROM ") + quoted(bill.lines));
        if (!m_save->ok() || !KeptTables::setAside(*m_save, KeptTables::slipSums()))
            return fail({}, m_save->error());
        m_slipsFrom = SlipsFrom{bills.toLongLong(), lines.toLongLong()};
        m_saleLinesFrom = lines.toLongLong();
    }
    if (listed.optional) {
        const Scalar held = m_other.scalar(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"
                           " COLLATE NOCASE"),
            {listed.table});
        if (!held.ok())
            return fail({}, held.error());
        if (held.toLongLong() == 0) {
            ++m_stage;
            return true;
        }
    }
    auto running = std::make_unique<Running>(withTheirColumns(listed, m_plan->identified, m_plan->revised));
    const Stage &stage = running->stage;
    const QString table = quoted(stage.table);

    // A table or a column missing in the other file fails here, as the rows'
    // query is prepared.
    const Scalar rows = m_other.scalar(QStringLiteral("SELECT count(*) FROM ") + table);
    if (!rows.ok())
        return fail({}, QStringLiteral("the other file's rows could not be read: ") + rows.error());
    running->rows = rows.toLongLong();
    QString sourceSql = QStringLiteral("SELECT %1 FROM %2")
                            .arg(columnList(stage.columns, QStringLiteral("%1"),
                                            QStringLiteral(", "))
                                     + theirIdentityColumn(*running),
                                 table);
    if (!stage.order.isEmpty()) {
        QStringList order;
        for (const QString &column : stage.order)
            order << quoted(column);
        sourceSql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    } else
        sourceSql += QStringLiteral(" ORDER BY rowid");
    running->source = m_other.prepare(sourceSql);
    if (!running->source.isValid())
        return fail({}, QStringLiteral("the other file's rows could not be read: ")
                            + running->source.error());
    if (running->derivedIdentity >= 0 && !running->identityHeld.isValid())
        return fail({}, running->identityHeld.error());

    for (const Value &key : stage.keys)
        running->keyColumns.push_back(positionOf(stage.columns, key.column));
    if (const auto follow = m_plan->tables.constFind(stage.table); follow != m_plan->tables.constEnd()) {
        running->documentColumn = positionOf(stage.columns, follow->key);
        running->numericDocument = follow->numeric;
        if (running->documentColumn >= 0) {
            running->family = follow->family;
            running->wholeDocuments = stage.keys.size() != 1
                || stage.keys.front().column.compare(follow->key, Qt::CaseInsensitive) != 0;
            running->allKept =
                m_plan->comingIn.value(follow->mustBePlanned ? stage.table : follow->family, -1)
                    == 0
                && m_plan->differing.value(follow->family) == 0;
        }
    }
    if (stage.addsUp) {
        running->item = positionOf(stage.columns, QStringLiteral("ItemCode"));
        running->batch = positionOf(stage.columns, QStringLiteral("BatchNo"));
        running->place = positionOf(stage.columns, QStringLiteral("Location"));
        running->quantity = positionOf(stage.columns, QStringLiteral("Quantity"));
    }
    for (const Value &value : stage.update)
        running->updateColumns.push_back(positionOf(stage.columns, value.column));
    for (const Stage::Naming &naming : stage.naming) {
        const Running::Named named{&naming, positionOf(stage.columns, naming.column),
                                   naming.item.isEmpty() ? -1
                                                         : positionOf(stage.columns, naming.item)};
        if (named.column >= 0 && (naming.item.isEmpty() || named.item >= 0))
            running->named.push_back(named);
    }
    if (!m_plan->renames.empty()) {
        if (MergeRenames renames(stage.table, stage.columns); renames.reaches())
            running->renames.emplace(std::move(renames));
    }
    if (stage.heldAlikeOnlyByTheSameFile) {
        running->counted =
            std::make_unique<MergeCountedRows>(m_db, stage.table, stage.columns, m_plan->sameFile);
        if (!running->counted->isValid())
            return fail({}, running->counted->error());
        // Alike in both files: every row is here (counted equal unread).
        running->allKept = m_plan->countedAlike.contains(stage.table);
    }
    if (stage.table == DocumentKinds::of(DocumentKinds::Id::Purchase).header().name) {
        QString error;
        running->invoices = MergeInvoices::forStage(m_db, stage, &error);
        if (!running->invoices)
            return fail({}, error);
    }

    // Whether the open row already holds what the merge would write: every
    // value for a row that is kept, the taken-over values for one that is
    // replaced. Texts compare with their case.
    const std::vector<Value> &compared = stage.update.empty() ? stage.columns : stage.update;
    const QString where = columnList(stage.keys, QStringLiteral("%1 IS ?"),
                                     QStringLiteral(" AND "));
    running->match = m_db.prepare(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1")
            .arg(columnList(compared, QStringLiteral("(%1 IS ? COLLATE BINARY)"),
                            QStringLiteral(" AND ")),
                 table, where));
    if (!running->match.isValid())
        return fail({}, running->match.error());
    QStringList marks;
    for (size_t i = 0; i < stage.columns.size(); ++i)
        marks << QStringLiteral("?");
    QString written = columnList(stage.columns, QStringLiteral("%1"), QStringLiteral(", "));
    if (running->derivedIdentity >= 0 && running->identity == int(stage.columns.size())) {
        written += QStringLiteral(", ") + Schema::documentIdentity();
        marks << QStringLiteral("?");
    }
    running->insert = m_db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(table, written, marks.join(QStringLiteral(", "))));
    if (!running->insert.isValid())
        return fail({}, running->insert.error());
    if (!stage.update.empty()) {
        running->update = m_db.prepare(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(table,
                     columnList(stage.update,
                                stage.addsUp ? QStringLiteral("%1 = ifnull(%1, 0) + ?")
                                             : QStringLiteral("%1 = ?"),
                                QStringLiteral(", ")),
                     where));
        if (!running->update.isValid())
            return fail({}, running->update.error());
    }
    if (!preparePricing(*running))
        return false;
    m_running = std::move(running);
    return true;
}

// The look-ups of a stage whose lines are priced from the open database, or
// whose discount amount follows the rate and discount written.
bool DatabaseMerge::preparePricing(Running &running)
{
    const Stage &stage = running.stage;
    const bool openPrices = stage.pricing != Pricing::None && m_options.changeRateDiscount;
    if (openPrices || stage.pricing == Pricing::PartyPrice) {
        running.quantity = positionOf(stage.columns, QStringLiteral("Quantity"));
        running.rate = positionOf(stage.columns, QStringLiteral("Rate"));
        running.discount = positionOf(stage.columns, QStringLiteral("Discount"));
        running.discountAmount = positionOf(stage.columns, QStringLiteral("TotalDis"));
    }
    if (openPrices) {
        running.category = positionOf(stage.columns, QStringLiteral("Category"));
        running.itemCode = positionOf(stage.columns, QStringLiteral("ItemCode"));
        if (stage.pricing == Pricing::PurchaseRate) {
            running.itemPrice = m_db.prepare(QStringLiteral(
                "SELECT PurchaseRate, NULL FROM ItemInfo WHERE ItemCode = ? AND Category = ?"));
        } else {
            running.party = m_db.prepare(stage.partyQuery);
            running.partyPrice = m_db.prepare(
                QStringLiteral("SELECT Rate, Discount FROM PriceHistory WHERE CName = ? AND "
                               "Category = ? AND ItemCode = ?"));
            running.itemPrice = m_db.prepare(QStringLiteral(
                "SELECT Rate, Discount FROM ItemInfo WHERE ItemCode = ? AND Category = ?"));
            if (!running.party.isValid())
                return fail({}, running.party.error());
            if (!running.partyPrice.isValid())
                return fail({}, running.partyPrice.error());
        }
        if (!running.itemPrice.isValid())
            return fail({}, running.itemPrice.error());
    }
    return true;
}

namespace {

// The first row of a look-up whose first value is there: its two values.
// False with no such row; a failed read leaves its text in `error`.
bool priceFrom(Statement &lookUp, const QVariantList &values, QVariant &rate, QVariant &discount,
               QString &error)
{
    lookUp.bindAll(values);
    bool found = false;
    if (lookUp.next()) {
        const QVariant first = lookUp.value(0);
        // An empty purchase rate is no price.
        found = first.isValid() && !first.toString().trimmed().isEmpty();
        if (found) {
            rate = first;
            discount = lookUp.value(1);
        }
    }
    error = lookUp.error();
    lookUp.reset();
    return found && error.isEmpty();
}

} // namespace

bool DatabaseMerge::price(const QVariantList &keys, QVariantList &values)
{
    Running &run = *m_running;
    const Stage &stage = run.stage;
    if (m_options.changeRateDiscount) {
        // A line the open database has no price for keeps the other file's.
        QVariant rate;
        QVariant discount;
        QString error;
        bool found = false;
        const QVariant category = values[size_t(run.category)];
        const QVariant itemCode = values[size_t(run.itemCode)];
        if (stage.pricing == Pricing::PartyPrice) {
            run.party.bind(0, keys.first());
            QVariant party;
            if (run.party.next())
                party = run.party.value(0);
            error = run.party.error();
            run.party.reset();
            if (!error.isEmpty())
                return fail(keyText(keys), error);
            if (party.isValid())
                found = priceFrom(run.partyPrice, {party, category, itemCode}, rate, discount, error);
            if (!error.isEmpty())
                return fail(keyText(keys), error);
        }
        if (!found) {
            const QVariant trimmedCategory = written(category, Written::Trimmed);
            found = priceFrom(run.itemPrice, {itemCode, trimmedCategory}, rate, discount, error);
            if (!error.isEmpty())
                return fail(keyText(keys), error);
        }
        if (found) {
            values[run.rate] = numberOf(rate);
            if (stage.pricing == Pricing::PartyPrice)
                values[run.discount] = numberOf(discount);
        }
    }
    if (stage.pricing == Pricing::PartyPrice) {
        AmountRules::Line line;
        line.quantity = numberOf(values[run.quantity]);
        line.rate = numberOf(values[run.rate]);
        line.discountPercent = numberOf(values[run.discount]);
        values[run.discountAmount] = AmountRules::saleOrderLine(line).discount;
    }
    return true;
}

// The other file's row with what it names as this file's renames name it;
// false (the merge failed) on a failed read.
bool DatabaseMerge::renamedRow(QVariantList &row)
{
    Running &run = *m_running;
    if (!run.renames)
        return true;
    QString error;
    return run.renames->rename(m_plan->renames, m_plan->godowns, m_db, row, error)
        || fail({}, QStringLiteral("the names renamed here could not be read: ") + error);
}

// Runs a bound write of the row of `keys`; false (the merge failed, naming
// the row) when refused.
bool DatabaseMerge::execRow(Statement &write, const QVariantList &keys)
{
    const bool done = write.exec();
    const QString error = write.error();
    write.reset();
    return done || fail(keyText(keys), error);
}

// A table of the documents' identities (or of the opening rows' and the
// corrections'): the other file's rows are read with the identity each is
// named by where it holds none, as the open bringing that file up to date
// names it (the same derivation, so that a copy of it upgraded later is
// known by its identities); nothing where the stage's table is no such
// table.
QString DatabaseMerge::theirIdentityColumn(Running &running)
{
    const Stage &stage = running.stage;
    if (!DocumentKinds::identityTables().contains(stage.table)
        && !DocumentKinds::rowIdentityTables().contains(stage.table))
        return {};
    running.derivedIdentity = int(stage.columns.size());
    running.identity = positionOf(stage.columns, Schema::documentIdentity());
    if (running.identity < 0)
        running.identity = int(stage.columns.size());
    running.identityHeld = m_db.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                            .arg(quoted(stage.table), Schema::documentIdentity()));
    const QString derived = m_plan->theirIdentity(stage.table);
    return QStringLiteral(", ")
        + (m_plan->identified.contains(stage.table)
               ? QStringLiteral("CASE WHEN %1 IS NULL THEN %2 END")
                     .arg(Schema::documentIdentity(), derived)
               : derived);
}

// Writes the row as it comes; false (the merge failed) when refused.
bool DatabaseMerge::insertRow(const QVariantList &values, const QVariantList &keys,
                              MergeReport::Table &counts)
{
    Statement &insert = m_running->insert;
    insert.bindAll(values);
    if (m_running->derivedIdentity >= 0) {
        const int at = m_running->identity;
        // A row without an identity comes in under the one its file's
        // upgrade gives it. One that names a document here already (derived
        // from what it says, which a document here said too, where what
        // the documents say told them apart) is taken by none other: the
        // row takes a new one.
        QVariant identity = at < int(values.size()) ? values.at(at) : QVariant();
        if (identity.isNull())
            identity = m_running->source.value(m_running->derivedIdentity);
        if (!identity.isNull()) {
            Statement &held = m_running->identityHeld;
            held.bindAll({identity});
            const bool taken = held.next();
            const QString error = held.error();
            held.reset();
            if (!error.isEmpty())
                return fail(keyText(keys), error);
            if (taken)
                identity = QVariant();
        }
        insert.bind(at, identity);
    }
    if (!execRow(insert, keys))
        return false;
    if (m_running->replacing) {
        ++counts.replaced;
        counts.replacedKeys << keyText(keys);
    } else {
        ++counts.added;
    }
    if (MergeInvoices *invoices = m_running->invoices.get()) {
        QString error;
        if (!invoices->broughtIn(*m_save, values, m_running->source.value(invoices->idColumn()),
                                 m_report, &error))
            return fail(keyText(keys), error);
    }
    return true;
}

// The open row of `keys` takes `updates`.
bool DatabaseMerge::updateRow(const QVariantList &updates, const QVariantList &keys,
                              MergeReport::Table &counts)
{
    Statement &update = m_running->update;
    int u = 0;
    for (; u < int(updates.size()); ++u)
        update.bind(u, updates[u]);
    for (const QVariant &key : keys)
        update.bind(u++, key);
    if (!execRow(update, keys))
        return false;
    ++counts.replaced;
    counts.replacedKeys << keyText(keys);
    return true;
}

// A row of a document both files hold is there already, but for a return
// the other file added to a bill kept once: it comes in behind the bill as
// it stands here (`here`).
bool DatabaseMerge::keptRow(const QString &document, const QVariant &here, bool differs,
                            MergeReport::Table &counts)
{
    Running &run = *m_running;
    const Stage &stage = run.stage;
    // A row of a document kept though it differs is counted kept, by its
    // document's key here.
    const auto alike = [&] {
        if (differs) {
            ++counts.kept;
            counts.keptKeys << keyText({here});
        } else {
            ++counts.equal;
        }
        return true;
    };
    const auto returns = m_plan->returnsToBring.find(document);
    if (returns == m_plan->returnsToBring.end()
        || stage.table != DocumentKinds::of(DocumentKinds::Id::SaleReturn).header().name)
        return alike();
    QVariantList row;
    for (size_t i = 0; i < stage.columns.size(); ++i)
        row << run.source.value(int(i));
    // Returns counted by what they say are known by it without identity.
    QVariantList said = row;
    if (run.identity >= 0 && run.identity < int(said.size())
        && !returns->contains(returnText(row, run.documentColumn)))
        said[run.identity] = QVariant();
    int &toBring = (*returns)[returnText(said, run.documentColumn)];
    if (toBring <= 0)
        return alike();
    --toBring;
    // Counted by what the other file's row says, written as named here.
    if (!renamedRow(row))
        return false;
    QVariantList values;
    for (size_t i = 0; i < stage.columns.size(); ++i)
        values << written(row.at(int(i)), stage.columns[i].written);
    namedAsHere(values, nullptr);
    values[run.documentColumn] = here;
    if (!insertRow(values, {here}, counts))
        return false;
    m_plan->returnPairs.insert(here.toLongLong());
    return true;
}

// The other file's row in hand as this file names what it names, before it
// is found: as read (`read`), as written (`values`) and its key (`keys`);
// false (the merge failed) on a failed read.
bool DatabaseMerge::readRow(QVariantList &read, QVariantList &values, QVariantList &keys)
{
    Running &run = *m_running;
    const Stage &stage = run.stage;
    read.clear();
    for (size_t i = 0; i < stage.columns.size(); ++i)
        read << run.source.value(int(i));
    if (!renamedRow(read))
        return false;
    values.clear();
    for (size_t i = 0; i < stage.columns.size(); ++i)
        values << written(read.at(int(i)), stage.columns[i].written);
    keys.clear();
    for (size_t k = 0; k < stage.keys.size(); ++k)
        keys << written(read.at(run.keyColumns[k]), stage.keys[k].written);
    // A counted row is found here by what the other file holds; it names
    // the batch as here only once it comes in.
    if (!run.counted)
        namedAsHere(values, &keys);
    return true;
}

void DatabaseMerge::namedAsHere(QVariantList &values, QVariantList *keys) const
{
    const Running &run = *m_running;
    for (const Running::Named &named : run.named) {
        const std::optional<QVariant> here = m_plan->renumbered(
            *named.naming, values[named.column], named.item < 0 ? QVariant() : values[named.item]);
        if (!here)
            continue;
        values[named.column] = *here;
        for (size_t k = 0; keys && k < run.stage.keys.size(); ++k) {
            if (run.keyColumns[k] == named.column)
                (*keys)[k] = written(*here, run.stage.keys[k].written);
        }
    }
}

// A row of a document both files hold alike is there already: it is
// counted without its values being read; one of a document kept though it
// differs is counted kept, by its key. A row of a document that comes in in
// place of this file's (taken off before any row came in) is counted
// replaced as it comes. Whether the row was kept; none once the merge failed.
std::optional<bool> DatabaseMerge::keptDocumentsRow(MergeReport::Table &counts)
{
    Running &run = *m_running;
    run.replacing = false;
    if (run.family.isEmpty())
        return false;
    const auto documents = m_plan->documents.constFind(run.family);
    if (documents == m_plan->documents.constEnd())
        return false;
    const QVariant document = written(run.source.value(run.documentColumn),
                                      run.stage.columns[size_t(run.documentColumn)].written);
    const QString key = run.numericDocument ? numericKey(document) : document.toString().trimmed();
    const auto planned = documents->constFind(key);
    if (planned != documents->constEnd() && planned->fate == Plan::Fate::Kept) {
        if (!keptRow(planned.key(), planned->key, planned->differs, counts))
            return std::nullopt;
        return true;
    }
    const auto replacing = m_plan->replacing.constFind(run.family);
    run.replacing = replacing != m_plan->replacing.constEnd() && replacing->contains(key);
    return false;
}

bool DatabaseMerge::mergeRows(WorkProgress &progress)
{
    Running &run = *m_running;
    const Stage &stage = run.stage;
    MergeReport::Table &counts = m_report.table(stage.table);
    MergeWalk::Piece piece(m_options.rowsAPiece);
    QVariantList read;
    QVariantList values;
    QVariantList keys;
    QVariantList updates;
    const bool updating = !stage.update.empty()
        && !(stage.keptWithOption && m_options.changeRateDiscount);
    if (run.allKept) {
        counts.equal += run.rows;
        run.done = run.rows;
        progress.setDone(run.done);
        return closeStage();
    }
    for (;;) {
        if (!piece.more())
            return true;
        if (!run.source.next()) {
            if (!run.source.error().isEmpty())
                return fail({}, QStringLiteral("the other file's rows could not be read: ")
                                    + run.source.error());
            return closeStage();
        }
        const std::optional<bool> kept = keptDocumentsRow(counts);
        if (!kept)
            return false;
        if (*kept) {
            ++run.done;
            progress.setDone(run.done);
            continue;
        }
        if (!readRow(read, values, keys))
            return false;
        const Follows fate = follows(stage, values, keys);
        if (fate != Follows::Merged) {
            if (fate == Follows::AlreadyThere) {
                ++counts.equal;
            } else {
                ++counts.kept;
                counts.keptKeys << keyText(keys);
            }
            ++run.done;
            progress.setDone(run.done);
            continue;
        }
        if (stage.pricing != Pricing::None && !price(keys, values))
            return false;
        // What a present row takes over: a priced value as the line's price
        // came to, any other as the stage writes it.
        updates.clear();
        for (size_t u = 0; u < stage.update.size(); ++u) {
            const int column = run.updateColumns[u];
            const bool priced = column == run.rate || column == run.discount
                || column == run.discountAmount;
            updates << (priced ? values[column] : written(read.at(column), stage.update[u].written));
        }

        // A line or return of a document brought in is written as it comes:
        // the document is not here, whatever rows of other documents match
        // its item and batch.
        if (run.counted) {
            const std::optional<bool> held = run.counted->held(
                values, run.derivedIdentity < 0 ? QVariant() : run.source.value(run.derivedIdentity));
            if (!held)
                return fail(keyText(keys), run.counted->error());
            if (*held || !lessCarried(stage, values)) {
                ++counts.equal;
            } else {
                namedAsHere(values, &keys);
                if (!insertRow(values, keys, counts))
                    return false;
            }
            ++run.done;
            progress.setDone(run.done);
            continue;
        }
        if (run.wholeDocuments) {
            if (!insertRow(values, keys, counts))
                return false;
            ++run.done;
            progress.setDone(run.done);
            continue;
        }

        // The values the open row is compared with, then the key.
        int bound = 0;
        for (const QVariant &value : stage.update.empty() ? values : updates)
            run.match.bind(bound++, value);
        for (const QVariant &key : keys)
            run.match.bind(bound++, key);
        const bool present = run.match.next();
        const bool equal = present && run.match.integer(0) != 0;
        const QString error = run.match.error();
        run.match.reset();
        if (!error.isEmpty())
            return fail(keyText(keys), error);
        // A batch of both files takes what the plan says it takes on top.
        const auto addsStock = [&](QVariantList &quantity) {
            const std::optional<double> added =
                m_plan->addedTo(values[run.item], values[run.batch], numberOf(quantity.value(0)),
                                run.place < 0 ? QVariant() : values[run.place]);
            if (!added || *added == 0)
                return false;
            quantity[0] = *added;
            return true;
        };

        // A batch this file lacks comes in at what the plan says of it.
        std::optional<double> newStock;
        if (!present && stage.addsUp)
            newStock = m_plan->newBatch(values[run.item], values[run.batch],
                                        numberOf(values[run.quantity]),
                                        run.place < 0 ? QVariant() : values[run.place]);
        if (!present && stage.addsUp && !newStock) {
            ++counts.kept;
            counts.keptKeys << keyText(keys);
        } else if (!present) {
            if (newStock)
                values[run.quantity] = *newStock;
            openingAsHeldHere(stage, values);
            if (!insertRow(values, keys, counts))
                return false;
        } else if (stage.addsUp ? !addsStock(updates) : equal) {
            if (equal)
                ++counts.equal;
            else {
                ++counts.kept;
                counts.keptKeys << keyText(keys);
            }
        } else if (!updating) {
            ++counts.kept;
            counts.keptKeys << keyText(keys);
        } else if (!updateRow(updates, keys, counts)) {
            return false;
        }
        ++run.done;
        progress.setDone(run.done);
    }
}

bool DatabaseMerge::closeStage()
{
    const Stage &stage = stages()[m_stage];
    m_running.reset();
    if (const MergeReport::Table *counts = m_report.find(stage.table);
        stage.addsUp && counts && counts->replaced > 0)
        m_report.addNote(QStringLiteral("%1 batches held by both files now hold both files' stock.")
                             .arg(counts->replaced));
    const DocumentKinds::Kind &bill = DocumentKinds::of(DocumentKinds::Id::RetailBill);
    if (m_slipsFrom && stage.table == bill.lines) {
        // A bill brought in without a slip number is no slip's: it is
        // written again once the triggers are back, which count it as they
        // count any bill.
        const QString bills = quoted(bill.header().name);
        const QVariantList after{m_slipsFrom->bills};
        if (!m_save->exec(QStringLiteral("DROP TABLE IF EXISTS temp.MergedUnslipped"))
            || !m_save->exec(QStringLiteral("CREATE TEMP TABLE MergedUnslipped AS SELECT * FROM %1"
                                            " WHERE rowid > ? AND IssueSlipNo IS NULL")
                                 .arg(bills),
                             after)
            || !m_save->exec(QStringLiteral("DELETE FROM %1 WHERE rowid > ? AND IssueSlipNo IS NULL")
                                 .arg(bills),
                             after)
            || !KeptTables::putInSlips(
                *m_save,
                QStringLiteral("SELECT IssueSlipNo FROM %1 WHERE rowid > ?"
                               " UNION ALL SELECT IssueSlipNo FROM %2 WHERE rowid > ?")
                    .arg(bills, quoted(bill.lines)),
                {m_slipsFrom->bills, m_slipsFrom->lines})
            || !m_save->exec(QStringLiteral("INSERT INTO %1 SELECT * FROM temp.MergedUnslipped")
                                 .arg(bills))
            || !m_save->exec(QStringLiteral("DROP TABLE temp.MergedUnslipped")))
            return fail(QStringLiteral("the kept sums of the sales"), m_save->error());
        m_slipsFrom.reset();
    }
    if (stage.setsIssueSlipCounter) {
        // The greatest slip of both files; with no slip at all the counter
        // stays as it is.
        const Scalar greatest = m_save->scalar(QStringLiteral("SELECT max(IssueSlipNo) FROM IssueSlips"));
        if (!greatest.ok())
            return fail(QStringLiteral("issue-slip counter"), m_save->error());
        if (!greatest.isNull()) {
            if (!m_save->exec(QStringLiteral("UPDATE settings SET issueslipno = ?"),
                              {greatest.value()}))
                return fail(QStringLiteral("issue-slip counter"), m_save->error());
            m_report.addNote(QStringLiteral("The issue-slip counter now stands at %1.")
                                 .arg(greatest.toString()));
        }
    }
    ++m_stage;
    return true;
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
