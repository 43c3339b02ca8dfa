#include "maintenance/MergePlan.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "masters/BatchCategory.h"

#include <algorithm>

// The plan of a merge: what becomes of each document of the other file,
// planned a piece at a time (the batches' part is MergeBatches.cpp).

namespace {

using namespace MergeValues;
using namespace MergeWalk;
using DocumentKinds::Id;

// The progress of a part of the planning.
void tell(WorkProgress &progress, const QString &what, qint64 done, qint64 total)
{
    progress.setStep(QStringLiteral("Planning the merge: ") + what);
    progress.setTotal(total);
    progress.setDone(std::min(done, total));
}

} // namespace

DatabaseMerge::Planner::Planner(DatabaseMerge &merge)
    : merge(merge), made(std::make_unique<Plan>()), plan(*made), families(MergeWalk::families())
{
}

DatabaseMerge::Planner::~Planner() = default;

std::optional<qint64> DatabaseMerge::Planner::greatest(const QString &sql)
{
    const Scalar mine = merge.m_db.scalar(sql);
    const Scalar theirs = merge.m_other.scalar(sql);
    if (!mine.ok() || !theirs.ok())
        return std::nullopt;
    return std::max(qint64(mine.value().toDouble()), qint64(theirs.value().toDouble()));
}

std::vector<std::pair<QString, QString>>
DatabaseMerge::Planner::earlier(const Plan::Record &document, QString *error)
{
    std::vector<std::pair<QString, QString>> found;
    recorded.bindAll({document.family, document.oldKey, document.billType, document.billNo,
                      document.party, document.day});
    while (recorded.next())
        found.push_back({recorded.text(0), recorded.text(1)});
    *error = recorded.error();
    recorded.reset();
    return found;
}

bool DatabaseMerge::Planner::records()
{
    // A file written before the merge kept its records gains their table.
    if (const Schema::Table *table = Schema::findTable(QStringLiteral("MergedDocuments"))) {
        QString create = Schema::createStatement(*table);
        create.replace(QStringLiteral("CREATE TABLE "), QStringLiteral("CREATE TABLE IF NOT EXISTS "));
        QStringList statements{create};
        for (const QString &index : Schema::indexStatements()) {
            if (index.contains(QStringLiteral(" MergedDocuments ")))
                statements << index;
        }
        for (const QString &statement : statements) {
            if (!merge.m_save->exec(statement))
                return failed(QStringLiteral("the record of merged documents"),
                              merge.m_save->error());
        }
    }
    recorded = merge.m_db.prepare(QStringLiteral(
        "SELECT NewKey, NewBillNo FROM MergedDocuments WHERE Family = ? AND OldKey = ?"
        " AND OldBillType IS ? AND OldBillNo IS ? AND OtherParty IS ? AND OtherDate IS ?"));
    if (!recorded.isValid())
        return failed(QStringLiteral("the record of merged documents"), recorded.error());
    return true;
}

// The bills: each slip of the other file (a slip, a bill or lines). The
// slips of both files are walked in step, each table read once in slip
// order; a slip an earlier merge renumbered, or a number the walk leaves
// aside, is looked up.
bool DatabaseMerge::Planner::beginSlips()
{
    const DocumentKinds::Kind &bill = DocumentKinds::of(Id::RetailBill);
    for (const DocumentKinds::Table &table : bill.tables)
        plan.tables.insert(table.name, {QStringLiteral("Sales"), table.key, true, false});
    for (const DocumentKinds::Kind *follower : DocumentKinds::postingOn(QStringLiteral("Sales"))) {
        for (const DocumentKinds::Table &table : follower->tables) {
            if (!plan.tables.contains(table.name))
                plan.tables.insert(table.name, {QStringLiteral("Sales"), table.key, true, true});
        }
    }
    const std::optional<qint64> top = greatest(QStringLiteral(
        "SELECT max(n) FROM (SELECT max(IssueSlipNo) AS n FROM IssueSlips UNION ALL"
        " SELECT max(IssueSlipNo) FROM Sales UNION ALL SELECT max(IssueSlipNo) FROM SaleItems"
        " UNION ALL SELECT max(IssueSlipNo) FROM Cust_Replacement)"));
    if (!top)
        return failed(QStringLiteral("the slips"),
                      merge.m_db.lastError() + merge.m_other.lastError());
    nextSlip = *top + 1;
    lookUp.emplace(merge.m_db);
    numberTaken = merge.m_db.prepare(QStringLiteral(
        "SELECT 1 FROM Sales WHERE BillType = ? AND BillNo = ? LIMIT 1"));
    if (!lookUp->ok() || !numberTaken.isValid())
        return failed(QStringLiteral("the slips"), lookUp->error() + numberTaken.error());
    myBill.emplace(merge.m_db, bill.tables);
    theirBill.emplace(merge.m_other, bill.tables);
    // An other file that lacks a table of the bills fails at its stage,
    // which names it.
    theirLookUp.emplace(merge.m_other);
    if (!theirLookUp->ok())
        return true;
    const std::optional<const QHash<QString, QVariant> *> alike = alikeOf(bill, true);
    if (!alike)
        return false;
    alikeSlips = *alike;
    if (alikeSlips) {
        // Only the other file's slip numbers are walked (of its slips, bills
        // and lines: a return of no bill there is no slip of it); a slip not
        // held alike here is looked up in both files.
        QStringList numbers;
        const std::vector<std::pair<QString, QString>> columns = slipColumns();
        for (size_t table = 0; table < kSlipTables; ++table)
            numbers << QStringLiteral("SELECT %1 FROM %2 ORDER BY %1")
                           .arg(Schema::quoteName(columns[table].second),
                                quoted(columns[table].first));
        theirSlips.emplace(merge.m_other, numbers);
        if (!theirSlips->ok())
            return failed(QStringLiteral("the slips"), theirSlips->error());
        plan.comingIn.insert(QStringLiteral("Sales"), 0);
        return true;
    }
    // The open file's slips are walked where each of its tables keeps
    // them as whole numbers, only those the other file's span, else each
    // is looked up.
    if (wholeNumberKeys(merge.m_db, slipColumns())) {
        const std::optional<QVariantList> range = keyRange(merge.m_other, slipColumns());
        if (!range)
            return failed(QStringLiteral("the slips"), merge.m_other.lastError());
        mySlips.emplace(merge.m_db, slipQueries(true), *range);
    }
    theirSlips.emplace(merge.m_other, slipQueries(false));
    if (!theirSlips->ok() || (mySlips && !mySlips->ok()))
        return failed(QStringLiteral("the slips"), walkErrors(*theirSlips, mySlips));
    plan.comingIn.insert(QStringLiteral("Sales"), 0);
    return true;
}

WorkStep DatabaseMerge::Planner::slips(Piece &piece, WorkProgress &progress)
{
    if (!theirSlips)
        return WorkStep::Done;
    while (piece.more()) {
        const std::optional<qint64> slip = theirSlips->next(oddSlips);
        if (!slip) {
            if (const QString error = walkErrors(*theirSlips, mySlips); !error.isEmpty()) {
                failed(QStringLiteral("the slips"), error);
                return WorkStep::Failed;
            }
            return oddSlipsPlanned() ? WorkStep::Done : WorkStep::Failed;
        }
        const QString number = QString::number(*slip);
        SlipHeld mySlip;
        SlipHeld theirSlip;
        if (alikeSlips && alikeSlips->contains(number)) {
            // Planned by planSlip without a read.
        } else if (alikeSlips) {
            if (!lookUp->find(*slip, &mySlip) || !theirLookUp->find(*slip, &theirSlip)) {
                failed(QStringLiteral("slip %1").arg(*slip), lookUp->error() + theirLookUp->error());
                return WorkStep::Failed;
            }
        } else if (mySlips) {
            mySlip = slipAt(*mySlips, *slip);
        } else if (!lookUp->find(*slip, &mySlip)) {
            failed(QStringLiteral("slip %1").arg(*slip), lookUp->error());
            return WorkStep::Failed;
        }
        if (!alikeSlips)
            theirSlip = slipAt(*theirSlips, *slip);
        if (!planSlip(number, theirSlip, mySlip, mySlips ? slip : std::nullopt))
            return WorkStep::Failed;
        tell(progress, QStringLiteral("the bills"), *slip, nextSlip);
    }
    return WorkStep::More;
}

// A slip number stored as no whole number counts as its leading one; the
// first of a number planned stands for it.
bool DatabaseMerge::Planner::oddSlipsPlanned()
{
    for (const QVariant &value : std::as_const(oddSlips)) {
        const QString slip = numericKey(value);
        if (plan.sales.contains(slip))
            continue;
        SlipHeld theirSlip;
        SlipHeld mySlip;
        if (!theirLookUp->find(value, &theirSlip))
            return failed(QStringLiteral("the slips"), theirLookUp->error());
        if (!lookUp->find(slip.toLongLong(), &mySlip))
            return failed(QStringLiteral("slip ") + slip, lookUp->error());
        if (!planSlip(slip, theirSlip, mySlip))
            return false;
    }
    mySlips.reset();
    theirSlips.reset();
    if (!renumbered.isEmpty())
        merge.m_report.addNote(QStringLiteral("Bills brought in under new numbers (old -> new): ")
                               + renumbered.join(QStringLiteral(", ")) + QLatin1Char('.'));
    return true;
}

// One slip of the other file (a slip, a bill or lines), with what each file
// holds of its number.
bool DatabaseMerge::Planner::planSlip(const QString &slip, const SlipHeld &theirs,
                                      const SlipHeld &mine, std::optional<qint64> walked)
{
    plan.sales.insert(slip);
    if (alikeSlips) {
        if (const auto here = alikeSlips->constFind(slip); here != alikeSlips->constEnd()) {
            plan.documents[QStringLiteral("Sales")].insert(slip, {Plan::Fate::Kept, *here, {}});
            return true;
        }
    }
    const QString type = theirs.billType.trimmed();
    const QString number = theirs.billNo.trimmed();
    const bool held = mine.held();
    const Plan::Record document{QStringLiteral("Sales"), slip, type, number,
                                sameText(theirs.party), sameDay(theirs.day), {}, {}};
    const std::optional<Known> found =
        known(DocumentKinds::of(Id::RetailBill), QVariant(slip.toLongLong()));
    if (!found)
        return false;
    if (found->identified) {
        const std::optional<bool> kept =
            keptByIdentity(DocumentKinds::of(Id::RetailBill), *found, QStringLiteral("Sales"), slip,
                           slip.toLongLong(), QStringLiteral("slip ") + slip);
        if (!kept)
            return false;
        if (*kept)
            return true;
        if (replacing)
            return replaceSlip(slip, type, number);
    } else {
        const std::optional<bool> kept = slipByContent(slip, theirs, mine, walked, document);
        if (!kept)
            return false;
        if (*kept)
            return true;
        if (found->untold)
            untoldIn << QStringLiteral("slip ") + slip;
    }
    ++plan.comingIn[QStringLiteral("Sales")];
    Plan::Planned planned{Plan::Fate::Renumbered, slip.toLongLong(), number};
    if (held)
        planned.key = nextSlip++;
    if (!number.isEmpty() && !renumberBill(type, planned))
        return false;
    if (planned.key.toLongLong() != slip.toLongLong() || planned.number != number) {
        Plan::Record record = document;
        record.newKey = planned.key.toString();
        record.newBillNo = planned.number;
        plan.records.push_back(record);
        renumbered << QStringLiteral("slip %1 -> %2").arg(slip, planned.key.toString())
                + (planned.number != number
                       ? QStringLiteral(" (%1 %2 -> %1 %3)").arg(type, number, planned.number)
                       : QString());
        plan.documents[QStringLiteral("Sales")].insert(slip, planned);
    }
    return true;
}

// A slip of a file that keeps no identities is the one here when it says
// what this file's slip says: the same party, day, bill and lines; or when
// an earlier merge brought it in and that bill still stands here on its
// day under the number it was given. Whether it is kept; none on a failed
// read.
std::optional<bool> DatabaseMerge::Planner::slipByContent(const QString &slip,
                                                          const SlipHeld &theirs,
                                                          const SlipHeld &mine,
                                                          std::optional<qint64> walked,
                                                          const Plan::Record &document)
{
    const QString &type = document.billType;
    bool same = mine.held() && mine.slip && sameText(mine.party) == sameText(theirs.party)
        && sameDay(mine.day) == sameDay(theirs.day) && mine.billType.trimmed() == type
        && mine.billNo.trimmed() == document.billNo;
    // Two shops' bills on one slip, party and day are one sale only
    // with the same lines and amounts.
    if (same && walked) {
        same = mySlips->textOf(*walked, 0, kSlipTables) == theirSlips->textOf(*walked, 0, kSlipTables);
    } else if (same) {
        QString error;
        const std::optional<bool> rows = sameRows(*myBill, *theirBill, slip.toLongLong(), &error);
        if (!rows) {
            failed(QStringLiteral("slip ") + slip, error);
            return std::nullopt;
        }
        same = *rows;
    }
    if (same) {
        plan.documents[QStringLiteral("Sales")].insert(slip, {Plan::Fate::Kept, slip.toLongLong(), {}});
        foundByContent(QStringLiteral("slip ") + slip);
        return true;
    }
    QString recordError;
    std::optional<qint64> here;
    for (const auto &[newKey, newNumber] : earlier(document, &recordError)) {
        SlipHeld there;
        if (!lookUp->find(newKey.toLongLong(), &there)) {
            recordError += lookUp->error();
            break;
        }
        if (there.slip && sameDay(there.day) == document.day
            && there.billType.trimmed() == type && there.billNo.trimmed() == newNumber) {
            here = newKey.toLongLong();
            break;
        }
    }
    if (!recordError.isEmpty()) {
        failed(QStringLiteral("slip ") + slip, recordError);
        return std::nullopt;
    }
    if (!here)
        return false;
    plan.documents[QStringLiteral("Sales")].insert(slip, {Plan::Fate::Kept, *here, {}});
    plan.recognised << QStringLiteral("slip %1 (here %2)").arg(slip).arg(*here);
    return true;
}

bool DatabaseMerge::Planner::renumberBill(const QString &type, Plan::Planned &planned)
{
    const QString number = planned.number;
    numberTaken.bindAll({type, number});
    const bool taken = numberTaken.next();
    const QString takenError = numberTaken.error();
    numberTaken.reset();
    if (!takenError.isEmpty())
        return failed(QStringLiteral("bill ") + number, takenError);
    if (taken) {
        const QString stem = stemAndNumber(number).first;
        const std::optional<qint64> free = nextNumber(type, stem);
        if (!free)
            return failed(QStringLiteral("bill ") + number, merge.m_db.lastError());
        planned.number = stem + QString::number(*free);
    }
    const DocumentKinds::Posting &posting = DocumentKinds::of(Id::RetailBill).posting;
    plan.postings.push_back({posting.documentOf(type, number),
                             posting.documentOf(type, planned.number)});
    plan.postings.push_back({Postings::saleReturnOf(type, number),
                             Postings::saleReturnOf(type, planned.number)});
    return true;
}

// The next free number of a bill type and stem, above both files'.
std::optional<qint64> DatabaseMerge::Planner::nextNumber(const QString &type, const QString &stem)
{
    const QString at = type + QLatin1Char('\x1f') + stem;
    if (!nextNumbers.contains(at)) {
        qint64 top = 0;
        for (Database *file : {&merge.m_db, &merge.m_other}) {
            Statement numbers = file->prepare(QStringLiteral(
                "SELECT BillNo FROM Sales WHERE BillType = ? AND substr(trim(BillNo), 1, ?) = ?"));
            numbers.bindAll({type, stem.size(), stem});
            while (numbers.next()) {
                const auto [found, figure] = stemAndNumber(numbers.text(0));
                if (found == stem)
                    top = std::max(top, figure);
            }
            if (!numbers.error().isEmpty())
                return std::nullopt;
        }
        nextNumbers.insert(at, top + 1);
    }
    return nextNumbers[at]++;
}

// The returns the other file added to a bill kept once: per slip of the
// other file's returns, both files' returns of the bill counted by their
// rows' text, as many of each text coming in as the other file holds more
// of. A slip whose returns do not all stand here already counts as coming
// in.
bool DatabaseMerge::Planner::beginKeptReturns()
{
    const QString table = DocumentKinds::of(DocumentKinds::Id::SaleReturn).header().name;
    const auto stage = std::find_if(stages().begin(), stages().end(),
                                    [&table](const Stage &s) { return s.table == table; });
    if (stage == stages().end() || plan.documents.value(QStringLiteral("Sales")).isEmpty())
        return true;
    KeptReturns walk;
    walk.stage = withTheirColumns(*stage, plan.identified, plan.revised);
    const std::vector<Value> &columns = walk.stage.columns;
    walk.identity = positionOf(columns, Schema::documentIdentity());
    walk.slip = positionOf(columns, QStringLiteral("IssueSlipNo"));
    walk.item = positionOf(columns, QStringLiteral("ItemCode"));
    walk.batch = positionOf(columns, QStringLiteral("BatchNo"));
    walk.quantity = positionOf(columns, QStringLiteral("Quantity"));
    walk.unit = positionOf(columns, QStringLiteral("Unit"));
    walk.day = positionOf(columns, QStringLiteral("Rep_Date"));
    const QString rowsOf = QStringLiteral("SELECT %1 FROM %2 WHERE IssueSlipNo = ?")
                               .arg(columnList(columns, QStringLiteral("%1"), QStringLiteral(", ")),
                                    quoted(table));
    walk.slips = merge.m_other.prepare(
        QStringLiteral("SELECT DISTINCT IssueSlipNo FROM %1 ORDER BY IssueSlipNo").arg(quoted(table)));
    walk.theirs = merge.m_other.prepare(rowsOf);
    walk.mine = merge.m_db.prepare(rowsOf);
    // An other file without returns fails at their stage, which names it.
    if (!walk.slips.isValid() || !walk.theirs.isValid())
        return true;
    if (!walk.mine.isValid())
        return failed(QStringLiteral("the returns"), walk.mine.error());
    keptReturns.emplace(std::move(walk));
    plan.comingIn.insert(table, 0);
    return true;
}

WorkStep DatabaseMerge::Planner::keptBillsReturns(Piece &piece, WorkProgress &progress)
{
    if (!keptReturns)
        return WorkStep::Done;
    while (piece.more()) {
        if (!keptReturns->slips.next()) {
            const QString error = keptReturns->slips.error();
            keptReturns.reset();
            if (error.isEmpty())
                return WorkStep::Done;
            failed(QStringLiteral("the returns"), error);
            return WorkStep::Failed;
        }
        const QVariant stored = keptReturns->slips.value(0);
        if (!keptBillReturns(stored))
            return WorkStep::Failed;
        tell(progress, QStringLiteral("the returns"), stored.toLongLong(), nextSlip);
    }
    return WorkStep::More;
}

bool DatabaseMerge::Planner::keptBillReturns(const QVariant &stored)
{
    KeptReturns &walk = *keptReturns;
    const Stage &stage = walk.stage;
    qint64 &coming = plan.comingIn[stage.table];
    const QHash<QString, Plan::Planned> &bills = plan.documents[QStringLiteral("Sales")];
    const auto bill = bills.constFind(numericKey(stored));
    if (bill == bills.constEnd() || bill->fate != Plan::Fate::Kept) {
        ++coming;
        return true;
    }
    // A bill removed here takes none of its returns back; those made in
    // the other file since are named.
    if (plan.removed.value(QStringLiteral("Sales")).contains(bill.key()))
        return returnsOfRemovedBill(stored);
    const auto read = [&](Statement &rows, const QVariant &key, std::vector<QVariantList> &all) {
        rows.bindAll({key});
        while (rows.next()) {
            QVariantList row;
            for (int c = 0; c < int(stage.columns.size()); ++c)
                row << rows.value(c);
            all.push_back(row);
        }
        const QString error = rows.error();
        rows.reset();
        return error;
    };
    // The returns of each text the other file holds more of than this
    // file's bill does come in: two alike are two returns.
    // Where the returns have identities, those this file neither holds nor
    // removed.
    QHash<QString, int> there;
    QHash<QString, int> here;
    std::vector<QVariantList> rows;
    std::vector<QVariantList> mine;
    QString error = read(walk.theirs, stored, rows);
    // Returns named by identities derived when an older file was brought
    // up to date are counted by what they say, as their bill was told.
    const bool identified = walk.identity >= 0 && !rows.empty()
        && std::all_of(rows.begin(), rows.end(), [&walk](const QVariantList &row) {
               const QVariant identity = row.value(walk.identity);
               return !identity.isNull() && !DocumentKinds::identityDerived(identity.toString());
           });
    if (!identified)
        error += read(walk.mine, bill->key, mine);
    if (!error.isEmpty())
        return failed(QStringLiteral("the returns"), error);
    // Counted by what they say, both files' rows leave their identities
    // out: an upgraded file's return held by both is one return, whichever
    // identity each file gave it (returnText, as the rows come in).
    for (const auto &[side, counted] : {std::pair{&rows, &there}, std::pair{&mine, &here}}) {
        for (QVariantList &row : *side) {
            if (!identified && walk.identity >= 0)
                row[walk.identity] = QVariant();
            ++(*counted)[returnText(row, walk.slip)];
        }
    }
    QHash<QString, int> toBring;
    if (identified) {
        const std::optional<QHash<QString, int>> unknown =
            returnsByIdentity(rows, walk.identity, walk.slip);
        if (!unknown)
            return false;
        toBring = *unknown;
    }
    for (auto counted = there.cbegin(); !identified && counted != there.cend(); ++counted) {
        const int more = counted.value() - here.value(counted.key());
        if (more > 0)
            toBring.insert(counted.key(), more);
    }
    if (!toBring.isEmpty() && !returnsOfRemovedLines(stored, bill->key, rows, toBring))
        return false;
    if (toBring.isEmpty())
        return true;
    ++coming;
    QHash<QString, int> moving = toBring;
    for (const QVariantList &row : rows) {
        int &left = moving[returnText(row, walk.slip)];
        if (left <= 0)
            continue;
        --left;
        plan.returnsMoving.push_back({stored, row.value(walk.item), row.value(walk.batch),
                                      row.value(walk.quantity), row.value(walk.unit)});
    }
    plan.returnsToBring.insert(bill.key(), toBring);
    return true;
}

// The planning of one kind brought in by its own key: both files' statements
// and what the walk keeps from one document to the next.
struct DatabaseMerge::Planner::KindWalk
{
    // What the open file holds of a key: whether a table of the kind
    // holds it, whether its header does, and the header's party and day.
    struct Held
    {
        bool taken = false;
        bool header = false;
        QVariant party;
        QVariant day;
    };

    KindWalk(Planner &planner, const Family &family);

    bool prepare();
    // Its look-up by the key; gives the failure's text.
    QString lookUp(const QVariant &bound, Held *found);
    bool document(const QVariant &stored, const QVariant &theirParty, const QVariant &theirDay,
                  const Held *walked);
    // Brought in by an earlier merge, when a document of the kind still
    // stands here under that key on that day: where.
    bool earlier(const Plan::Record &document, std::optional<QString> *here);
    // The key a document whose key is taken here comes in under.
    std::optional<QVariant> newKey(const QString &old);
    // The walk begun: false once the merge failed.
    bool begin();
    WorkStep step(Piece &piece, WorkProgress &progress);
    bool beginNumbers();
    WorkStep numbers(Piece &piece);
    bool oddNumbers();
    bool beginTexts();
    WorkStep texts(Piece &piece);
    bool failed(const QString &error) { return planner.failed(kind.name, error); }

    Planner &planner;
    Plan &plan;
    const Family &family;
    const DocumentKinds::Kind &kind;
    const QString name; // the plan's name of the kind: its header
    const QString party;
    const QString date;
    // A table of the kind an older other file lacks holds none of its
    // documents' rows there.
    const std::vector<DocumentKinds::Table> tables;
    DocumentText myText;
    DocumentText theirText;
    Statement mine;
    std::optional<qint64> next;
    QHash<QString, qint64> nextByStem;
    QStringList renumbered;
    QSet<QString> seen;
    // The walk of a kind keyed by numbers: both files' in step, the other
    // file's header looked up for a key stored as no whole number; of one
    // keyed by text, the other file's keys with their header's party and
    // day. None where the other file lacks a table of the kind.
    std::optional<KeyWalk> theirs;
    std::optional<KeyWalk> walk;
    Statement theirHeader;
    QVariantList odd;
    Statement theirKeys;
    qint64 total = 0;
    // The other file's documents held here alike (Planner::alikeOf): where
    // the other file tells them, its keys alone are walked, and those not
    // held alike looked up.
    const QHash<QString, QVariant> *alike = nullptr;
    bool theirHeaderOf(const QVariant &stored, QVariant *theirParty, QVariant *theirDay);
};

DatabaseMerge::Planner::KindWalk::KindWalk(Planner &planner, const Family &family)
    : planner(planner), plan(planner.plan), family(family), kind(*family.kind),
      name(kind.header().name),
      party(kind.named.party.isEmpty() ? QStringLiteral("NULL") : Schema::quoteName(kind.named.party)),
      date(Schema::quoteName(kind.named.date)), tables(heldBy(planner.merge.m_other, kind.tables)),
      myText(planner.merge.m_db, tables), theirText(planner.merge.m_other, tables)
{
}

bool DatabaseMerge::Planner::KindWalk::prepare()
{
    for (const DocumentKinds::Table &table : kind.tables)
        plan.tables.insert(table.name, {name, table.key, family.numeric, false});
    QStringList held;
    for (const DocumentKinds::Table &table : kind.tables)
        held << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = ?1)")
                    .arg(Schema::quoteName(table.name), Schema::quoteName(table.key));
    mine = planner.merge.m_db.prepare(
        QStringLiteral("SELECT %1, (SELECT %2 FROM %3 WHERE %4 = ?1 LIMIT 1),"
                       " (SELECT %5 FROM %3 WHERE %4 = ?1 LIMIT 1),"
                       " EXISTS (SELECT 1 FROM %3 WHERE %4 = ?1)")
            .arg(held.join(QStringLiteral(" OR ")), party, Schema::quoteName(kind.named.table),
                 Schema::quoteName(kind.header().key), date));
    if (!mine.isValid())
        return failed(mine.error());
    return true;
}

QString DatabaseMerge::Planner::KindWalk::lookUp(const QVariant &bound, Held *found)
{
    mine.bindAll({bound});
    *found = {};
    if (mine.next()) {
        found->taken = mine.integer(0) != 0;
        found->header = mine.integer(3) != 0;
        found->party = mine.value(1);
        found->day = mine.value(2);
    }
    const QString error = mine.error();
    mine.reset();
    return error;
}

// One document of the other file by its stored key, with its header's
// party and day, and what the open file holds of its key (looked up where
// `walked` is none).
bool DatabaseMerge::Planner::KindWalk::document(const QVariant &stored,
                                                const QVariant &theirParty,
                                                const QVariant &theirDay, const Held *walked)
{
    const QString old = family.numeric ? numericKey(stored) : stored.toString().trimmed();
    // A key stored as a number in one table and as text in another.
    if (seen.contains(old))
        return true;
    seen.insert(old);
    if (alike) {
        if (const auto held = alike->constFind(old); held != alike->constEnd()) {
            plan.documents[name].insert(old, {Plan::Fate::Kept, *held, {}});
            return true;
        }
    }
    const QVariant bound = family.numeric ? QVariant(old.toLongLong()) : QVariant(old);
    Held here;
    if (walked) {
        here = *walked;
    } else if (const QString error = lookUp(bound, &here); !error.isEmpty()) {
        return planner.failed(kind.name + QLatin1Char(' ') + old, error);
    }
    const std::optional<Known> found = planner.known(kind, stored);
    if (!found)
        return false;
    if (found->identified) {
        const std::optional<bool> kept =
            planner.keptByIdentity(kind, *found, name, old, bound, kind.name + QLatin1Char(' ') + old);
        if (!kept)
            return false;
        if (*kept)
            return true;
    }
    if (found->identified && planner.replacing) {
        // In place of this file's, under its key.
        const QVariant here = *planner.replacing;
        plan.documents[name].insert(old, {Plan::Fate::Renumbered, here, {}});
        plan.replacing[name].insert(old);
        ++plan.comingIn[name];
        if (kind.posting.posts())
            plan.postings.push_back({kind.posting.documentOf({}, old),
                                     kind.posting.documentOf({}, here.toString())});
        return true;
    }
    bool same = !found->identified && here.taken && here.header
        && sameText(here.party) == sameText(theirParty) && sameDay(here.day) == sameDay(theirDay);
    if (same && walked) {
        // Both walks stand at the key: their rows' texts.
        const size_t count = tables.size();
        same = walk->textOf(bound.toLongLong(), 1, count)
            == theirs->textOf(bound.toLongLong(), 1, count);
    } else if (same) {
        QString error;
        const std::optional<bool> rows = sameRows(myText, theirText, bound, &error);
        if (!rows)
            return planner.failed(kind.name + QLatin1Char(' ') + old, error);
        same = *rows;
    }
    if (same) {
        plan.documents[name].insert(old, {Plan::Fate::Kept, bound, {}});
        planner.foundByContent(kind.name + QLatin1Char(' ') + old);
        return true;
    }
    // A return of goods whose purchase was removed here cannot stand.
    if (kind.id == Id::PurchaseReturn) {
        const std::optional<bool> orphan = planner.returnOfRemovedPurchase(bound);
        if (!orphan)
            return false;
        if (*orphan) {
            plan.documents[name].insert(old, {Plan::Fate::Kept, bound, {}});
            return true;
        }
    }
    QVariant now = bound;
    if (here.taken) {
        const Plan::Record document{name, old, {}, {}, sameText(theirParty), sameDay(theirDay),
                                    {}, {}};
        // A file that keeps no identities: what an earlier merge of it
        // brought in is known by the record of that merge.
        std::optional<QString> before;
        if (!found->identified && !earlier(document, &before))
            return false;
        if (before) {
            plan.documents[name].insert(
                old, {Plan::Fate::Kept,
                      family.numeric ? QVariant(before->toLongLong()) : QVariant(*before), {}});
            plan.recognised << QStringLiteral("%1 %2 (here %3)").arg(kind.name, old, *before);
            return true;
        }
        const std::optional<QVariant> free = newKey(old);
        if (!free)
            return false;
        now = *free;
        plan.documents[name].insert(old, {Plan::Fate::Renumbered, now, {}});
        Plan::Record record = document;
        record.newKey = now.toString();
        plan.records.push_back(record);
        renumbered << old + QStringLiteral(" -> ") + now.toString();
    }
    if (found->untold && !found->identified)
        planner.untoldIn << kind.name + QLatin1Char(' ') + old;
    ++plan.comingIn[name];
    if (kind.posting.posts())
        plan.postings.push_back({kind.posting.documentOf({}, old),
                                 kind.posting.documentOf({}, now.toString())});
    return true;
}

bool DatabaseMerge::Planner::KindWalk::earlier(const Plan::Record &document,
                                               std::optional<QString> *here)
{
    QString error;
    for (const auto &[newKey, newNumber] : planner.earlier(document, &error)) {
        Held there;
        error += lookUp(family.numeric ? QVariant(newKey.toLongLong()) : QVariant(newKey), &there);
        if (!error.isEmpty())
            break;
        if (there.header && sameDay(there.day) == document.day) {
            *here = newKey;
            break;
        }
    }
    if (!error.isEmpty())
        return planner.failed(kind.name + QLatin1Char(' ') + document.oldKey, error);
    return true;
}

std::optional<QVariant> DatabaseMerge::Planner::KindWalk::newKey(const QString &old)
{
    if (family.numeric) {
        if (!next) {
            QStringList tops;
            for (const DocumentKinds::Table &table : tables)
                tops << QStringLiteral("SELECT max(%1) AS n FROM %2")
                            .arg(Schema::quoteName(table.key), Schema::quoteName(table.name));
            next = planner.greatest(
                QStringLiteral("SELECT max(n) FROM (%1)").arg(tops.join(QStringLiteral(" UNION ALL "))));
            if (!next) {
                failed(planner.merge.m_db.lastError() + planner.merge.m_other.lastError());
                return std::nullopt;
            }
            *next += 1;
        }
        return QVariant((*next)++);
    }
    const QString stem = stemAndNumber(old).first;
    if (!nextByStem.contains(stem)) {
        qint64 top = 0;
        for (Database *file : {&planner.merge.m_db, &planner.merge.m_other}) {
            Statement all = file->prepare(QStringLiteral("SELECT %1 FROM %2")
                                              .arg(Schema::quoteName(kind.header().key),
                                                   Schema::quoteName(kind.named.table)));
            while (all.next()) {
                const auto [found, figure] = stemAndNumber(all.text(0));
                if (found == stem)
                    top = std::max(top, figure);
            }
        }
        nextByStem.insert(stem, top + 1);
    }
    return QVariant(stem + QString::number(nextByStem[stem]++));
}

// A kind whose keys are numbers is walked in step in both files, its header
// first (party and day), then each of its tables; a key stored as no whole
// number in the other file is looked up there. An other file that lacks a
// table of the kind fails at its stage.
bool DatabaseMerge::Planner::KindWalk::beginNumbers()
{
    const QString key = Schema::quoteName(kind.header().key);
    const QString header = Schema::quoteName(kind.named.table);
    // Each table's rows with their texts, in the key's order; the open
    // file's only in the span of the other's keys.
    std::vector<std::pair<QString, QString>> columns;
    const QString range = QStringLiteral(" WHERE %1 BETWEEN ?1 AND ?2");
    const auto queries = [&](bool mine) {
        QStringList made{QStringLiteral("SELECT %1, %2, %3 FROM %4%5 ORDER BY %1, rowid")
                             .arg(key, party, date, header, mine ? range.arg(key) : QString())};
        for (const DocumentKinds::Table &table : tables) {
            const QString column = Schema::quoteName(table.key);
            made << QStringLiteral("SELECT %1, %2 FROM %3%4 ORDER BY %1")
                        .arg(column, rowText(table), Schema::quoteName(table.name),
                             mine ? range.arg(column) : QString());
        }
        return made;
    };
    for (const DocumentKinds::Table &table : tables)
        columns.push_back({table.name, table.key});
    theirHeader = planner.merge.m_other.prepare(
        QStringLiteral("SELECT (SELECT %1 FROM %2 WHERE %3 = ?1 LIMIT 1),"
                       " (SELECT %4 FROM %2 WHERE %3 = ?1 LIMIT 1)")
            .arg(party, header, key, date));
    if (alike) {
        QStringList keys{QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(key, header)};
        for (const DocumentKinds::Table &table : tables)
            keys << QStringLiteral("SELECT %1 FROM %2 ORDER BY %1")
                        .arg(Schema::quoteName(table.key), Schema::quoteName(table.name));
        theirs.emplace(planner.merge.m_other, keys);
    } else {
        theirs.emplace(planner.merge.m_other, queries(false));
    }
    if (!theirs->ok() || !theirHeader.isValid()) {
        theirs.reset();
        return true;
    }
    if (alike) {
        plan.comingIn.insert(name, 0);
        return true;
    }
    if (wholeNumberKeys(planner.merge.m_db, columns)) {
        const std::optional<QVariantList> span = keyRange(planner.merge.m_other, columns);
        if (!span)
            return failed(planner.merge.m_other.lastError());
        walk.emplace(planner.merge.m_db, queries(true), *span);
        if (!walk->ok())
            return failed(walk->error());
    }
    plan.comingIn.insert(name, 0);
    return true;
}

WorkStep DatabaseMerge::Planner::KindWalk::numbers(Piece &piece)
{
    if (!theirs)
        return WorkStep::Done;
    while (piece.more()) {
        const std::optional<qint64> stored = theirs->next(odd);
        if (!stored) {
            if (const QString error = walkErrors(*theirs, walk); !error.isEmpty()) {
                failed(error);
                return WorkStep::Failed;
            }
            return oddNumbers() ? WorkStep::Done : WorkStep::Failed;
        }
        QVariant theirParty;
        QVariant theirDay;
        if (alike) {
            if (!alike->contains(QString::number(*stored))
                && !theirHeaderOf(*stored, &theirParty, &theirDay))
                return WorkStep::Failed;
        } else if (theirs->at(0, *stored)) {
            theirParty = theirs->row(0).value(1);
            theirDay = theirs->row(0).value(2);
        }
        std::optional<Held> walked;
        if (walk) {
            walked.emplace();
            if (walk->at(0, *stored)) {
                walked->header = true;
                walked->party = walk->row(0).value(1);
                walked->day = walk->row(0).value(2);
            }
            for (size_t table = 1; table < walk->tables(); ++table)
                walked->taken = walk->at(table, *stored) || walked->taken;
        }
        if (!document(*stored, theirParty, theirDay, walked ? &*walked : nullptr))
            return WorkStep::Failed;
    }
    return WorkStep::More;
}

// The keys stored as no whole number, each looked up; rows of no key come
// in unplanned.
bool DatabaseMerge::Planner::KindWalk::oddNumbers()
{
    theirs.reset();
    walk.reset();
    for (const QVariant &stored : std::as_const(odd)) {
        if (!stored.isValid()) {
            ++plan.comingIn[name];
            continue;
        }
        QVariant theirParty;
        QVariant theirDay;
        if (!theirHeaderOf(stored, &theirParty, &theirDay)
            || !document(stored, theirParty, theirDay, nullptr))
            return false;
    }
    return true;
}

// The other file's header of a key: its party and day; false once the
// merge failed.
bool DatabaseMerge::Planner::KindWalk::theirHeaderOf(const QVariant &stored, QVariant *theirParty,
                                                     QVariant *theirDay)
{
    theirHeader.bindAll({stored});
    const bool read = theirHeader.next();
    *theirParty = read ? theirHeader.value(0) : QVariant();
    *theirDay = read ? theirHeader.value(1) : QVariant();
    const QString error = theirHeader.error();
    theirHeader.reset();
    return error.isEmpty() || failed(error);
}

// A kind keyed by text: each key of any of its tables, with its header's
// party and day.
bool DatabaseMerge::Planner::KindWalk::beginTexts()
{
    QStringList keys;
    for (const DocumentKinds::Table &table : tables)
        keys << QStringLiteral("SELECT %1 AS k FROM %2").arg(Schema::quoteName(table.key),
                                                             Schema::quoteName(table.name));
    theirKeys = planner.merge.m_other.prepare(
        QStringLiteral("SELECT u.k, (SELECT %1 FROM %2 h WHERE h.%3 = u.k LIMIT 1),"
                       " (SELECT %4 FROM %2 h WHERE h.%3 = u.k LIMIT 1) FROM (%5) u")
            .arg(party, Schema::quoteName(kind.named.table), Schema::quoteName(kind.header().key),
                 date, keys.join(QStringLiteral(" UNION "))));
    if (theirKeys.isValid())
        plan.comingIn.insert(name, 0);
    return true;
}

WorkStep DatabaseMerge::Planner::KindWalk::texts(Piece &piece)
{
    if (!theirKeys.isValid())
        return WorkStep::Done;
    while (piece.more()) {
        if (!theirKeys.next()) {
            if (theirKeys.error().isEmpty())
                return WorkStep::Done;
            failed(theirKeys.error());
            return WorkStep::Failed;
        }
        if (theirKeys.isNull(0)) {
            ++plan.comingIn[name];
            continue;
        }
        if (!document(theirKeys.value(0), theirKeys.value(1), theirKeys.value(2), nullptr))
            return WorkStep::Failed;
    }
    return WorkStep::More;
}

bool DatabaseMerge::Planner::KindWalk::begin()
{
    if (!prepare())
        return false;
    const Scalar held = planner.merge.m_other.scalar(
        QStringLiteral("SELECT count(*) FROM ") + Schema::quoteName(kind.named.table));
    total = held.ok() ? held.toLongLong() : 0;
    const std::optional<const QHash<QString, QVariant> *> told =
        planner.alikeOf(kind, family.numeric);
    if (!told)
        return false;
    alike = *told;
    return family.numeric ? beginNumbers() : beginTexts();
}

WorkStep DatabaseMerge::Planner::KindWalk::step(Piece &piece, WorkProgress &progress)
{
    const WorkStep stepped = family.numeric ? numbers(piece) : texts(piece);
    tell(progress, kind.name + QLatin1Char('s'), qint64(seen.size()), total);
    return stepped;
}

// Every other kind with a merge stage, by its own key, one after another.
WorkStep DatabaseMerge::Planner::kinds(Piece &piece, WorkProgress &progress)
{
    while (family < families.size()) {
        if (!kindWalk) {
            kindWalk = std::make_unique<KindWalk>(*this, families[family]);
            if (!kindWalk->begin())
                return WorkStep::Failed;
        }
        const WorkStep stepped = kindWalk->step(piece, progress);
        if (stepped != WorkStep::Done)
            return stepped;
        if (!kindWalk->renumbered.isEmpty())
            merge.m_report.addNote(
                QStringLiteral("%1s brought in under new numbers (old -> new): %2.")
                    .arg(kindWalk->kind.name.left(1).toUpper() + kindWalk->kind.name.mid(1),
                         kindWalk->renumbered.join(QStringLiteral(", "))));
        kindWalk.reset();
        ++family;
        return WorkStep::More;
    }
    return WorkStep::Done;
}

// What is named in the report once every document is planned: the kinds
// no stage brings in, with how many the other file holds, so that none is
// left behind unseen; and the documents an earlier merge brought in.
bool DatabaseMerge::Planner::documentsPlanned()
{
    // The kinds no stage brings in are named, with how many the other file
    // holds, so that none is left behind unseen.
    QStringList notMerged;
    for (const DocumentKinds::Kind &kind : DocumentKinds::kinds()) {
        if (kind.merged())
            continue;
        const Scalar held = merge.m_other.scalar(QStringLiteral("SELECT count(DISTINCT %1) FROM %2")
                                               .arg(Schema::quoteName(kind.header().key),
                                                    Schema::quoteName(kind.header().name)));
        if (held.ok() && held.toLongLong() > 0)
            notMerged << QStringLiteral("%1 %2").arg(held.toLongLong()).arg(kind.name);
    }
    if (!notMerged.isEmpty())
        merge.m_report.addNote(QStringLiteral("Not brought in, as the merge takes no such documents: ")
                         + notMerged.join(QStringLiteral(", ")) + QLatin1Char('.'));
    if (!plan.recognised.isEmpty())
        merge.m_report.addNote(QStringLiteral("Brought in by an earlier merge of this file, kept once: ")
                         + plan.recognised.join(QStringLiteral(", ")) + QLatin1Char('.'));
    if (!removedHere.isEmpty())
        merge.m_report.addNote(QStringLiteral("Removed here by a reset or a deletion, not brought in"
                                              " again: ")
                               + removedHere.join(QStringLiteral(", ")) + QLatin1Char('.'));
    if (!untoldIn.isEmpty())
        merge.m_report.addNote(
            QStringLiteral("Brought in, though this file may have removed them before it was"
                           " brought up to date: neither file keeps a record of what the older"
                           " program removed (a reset, a deletion): ")
            + untoldIn.join(QStringLiteral(", ")) + QLatin1Char('.'));
    if (!untoldRemoved.isEmpty())
        merge.m_report.addNote(
            QStringLiteral("Not brought in, as this file removed a document named alike (a"
                           " reset, a deletion) that the other file's cannot be told from, the"
                           " older program keeping no record of its own; where the other counter"
                           " made one, enter it again: ")
            + untoldRemoved.join(QStringLiteral(", ")) + QLatin1Char('.'));
    for (const QString &document : std::as_const(leftOut))
        merge.m_report.addLeftOut(document);
    if (!matchedByContent.isEmpty())
        merge.m_report.addNote(QStringLiteral("The other file names its documents by no identity:"
                                              " found here by what they say (party, day, lines"
                                              " and amounts), kept once: ")
                               + matchedByContent.join(QStringLiteral(", ")) + QLatin1Char('.'));
    if (!matchedAtUpgrade.isEmpty())
        merge.m_report.addNote(QStringLiteral("The other file names these documents by no identity"
                                              " given at a counter (they stood in a file of an"
                                              " older program): found here by what they say"
                                              " (party, day, lines and amounts), kept once: ")
                               + matchedAtUpgrade.join(QStringLiteral(", ")) + QLatin1Char('.'));
    const Loaded<QStringList> items = merge.m_other.readColumn(
        QStringLiteral("The other file's batches could not be read."),
        QStringLiteral("SELECT DISTINCT ItemCode FROM LocationItem WHERE ItemCode IS NOT NULL"));
    // An other file without batches fails at their stage. A code changed
    // here is set under both names.
    if (items.ok()) {
        plan.items = *items;
        for (const QString &item : *items) {
            if (const QString here = plan.renames.code(item); here != item)
                plan.items << here;
        }
        plan.items << plan.renames.followedCodes();
    }
    return true;
}

// Per production voucher under a new number here, its products' batch.
bool DatabaseMerge::Planner::productBatches()
{
    const QString production = DocumentKinds::of(Id::Production).header().name;
    const auto renumbered = plan.documents.constFind(production);
    if (renumbered == plan.documents.constEnd())
        return true;
    Statement products =
        merge.m_other.prepare(QStringLiteral("SELECT DISTINCT PCode, ItemCode FROM ProductionDetails"));
    while (products.next()) {
        // Renumbered now, or by an earlier merge of the file.
        const QString old = numericKey(products.value(0));
        const auto planned = renumbered->constFind(old);
        const QString made = BatchCategory::productionBatch(qint64(numberOf(products.value(0))));
        if (planned != renumbered->constEnd() && numericKey(planned->key) != old)
            plan.productBatches.insert(
                batchKey(plan.renames.code(products.value(1).toString(), made), made),
                BatchCategory::productionBatch(planned->key.toLongLong()));
    }
    if (!products.error().isEmpty()) {
        return failed(production, products.error());
    }
    return true;
}

WorkStep DatabaseMerge::Planner::run(WorkProgress &progress)
{
    // The parts in order; a part that only begins a walk, or ends one, is
    // done at once.
    enum Part {
        Begin,
        Slips,
        BeginReturns,
        Returns,
        Kinds,
        Removals,
        Planned,
        Batches,
        BatchCategories,
        Made
    };
    Piece piece(merge.m_options.rowsAPiece);
    WorkStep stepped = WorkStep::Done;
    switch (Part(part)) {
    case Begin:
        if (!records() || !whichFile() || !beginRenames() || !theirRenames()
            || !beginIdentities() || !beginSlips())
            return WorkStep::Failed;
        tell(progress, QStringLiteral("the bills"), 0, nextSlip);
        break;
    case Slips:
        stepped = slips(piece, progress);
        break;
    case BeginReturns:
        if (!beginKeptReturns())
            return WorkStep::Failed;
        break;
    case Returns:
        stepped = keptBillsReturns(piece, progress);
        break;
    case Kinds:
        stepped = kinds(piece, progress);
        break;
    case Removals:
        if (!removedThere())
            return WorkStep::Failed;
        break;
    case Planned:
        if (!documentsPlanned() || !productBatches())
            return WorkStep::Failed;
        break;
    case Batches:
        stepped = batches(piece, progress);
        break;
    case BatchCategories:
        stepped = batchCategories(piece, progress);
        break;
    case Made:
        merge.m_plan = std::move(made);
        return WorkStep::Done;
    }
    if (stepped == WorkStep::Done)
        ++part;
    return stepped == WorkStep::Failed ? WorkStep::Failed : WorkStep::More;
}

bool DatabaseMerge::plan(WorkProgress &progress)
{
    if (!m_planner) {
        m_stage = 0;
        m_planner = std::make_unique<Planner>(*this);
    }
    const WorkStep stepped = m_planner->run(progress);
    if (stepped == WorkStep::More)
        return true;
    m_planner.reset();
    return stepped == WorkStep::Done && takeOffReplaced();
}
