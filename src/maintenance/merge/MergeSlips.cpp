#include "maintenance/merge/MergePlanner.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "maintenance/merge/MergeValues.h"
#include "maintenance/merge/MergeWalk.h"

#include <algorithm>

// The planning of the bills: each slip of the other file, then the returns
// the other file added to a bill both files hold.

namespace {

using namespace MergeValues;
using namespace MergeWalk;
using DocumentKinds::Id;

} // namespace

// The bills: each slip of the other file (a slip, a bill or lines). The
// slips of both files are walked in step, each table read once in slip
// order; a slip an earlier merge renumbered, or a number the walk leaves
// aside, is looked up.
bool MergePlanner::beginSlips()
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
                      context.db.lastError() + context.other.lastError());
    nextSlip = *top + 1;
    lookUp.emplace(context.db);
    numberTaken = context.db.prepare(QStringLiteral(
        "SELECT 1 FROM Sales WHERE BillType = ? AND BillNo = ? LIMIT 1"));
    if (!lookUp->ok() || !numberTaken.isValid())
        return failed(QStringLiteral("the slips"), lookUp->error() + numberTaken.error());
    myBill.emplace(context.db, bill.tables);
    theirBill.emplace(context.other, bill.tables);
    // An other file that lacks a table of the bills fails at its stage,
    // which names it.
    theirLookUp.emplace(context.other);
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
        theirSlips.emplace(context.other, numbers);
        if (!theirSlips->ok())
            return failed(QStringLiteral("the slips"), theirSlips->error());
        plan.comingIn.insert(QStringLiteral("Sales"), 0);
        return true;
    }
    // The open file's slips are walked where each of its tables keeps
    // them as whole numbers, only those the other file's span, else each
    // is looked up.
    if (wholeNumberKeys(context.db, slipColumns())) {
        const std::optional<QVariantList> range = keyRange(context.other, slipColumns());
        if (!range)
            return failed(QStringLiteral("the slips"), context.other.lastError());
        mySlips.emplace(context.db, slipQueries(true), *range);
    }
    theirSlips.emplace(context.other, slipQueries(false));
    if (!theirSlips->ok() || (mySlips && !mySlips->ok()))
        return failed(QStringLiteral("the slips"), walkErrors(*theirSlips, mySlips));
    plan.comingIn.insert(QStringLiteral("Sales"), 0);
    return true;
}

WorkStep MergePlanner::slips(Piece &piece, WorkProgress &progress)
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
bool MergePlanner::oddSlipsPlanned()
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
        context.report.addNote(QStringLiteral("Bills brought in under new numbers (old -> new): ")
                               + renumbered.join(QStringLiteral(", ")) + QLatin1Char('.'));
    return true;
}

// One slip of the other file (a slip, a bill or lines), with what each file
// holds of its number.
bool MergePlanner::planSlip(const QString &slip, const SlipHeld &theirs,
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
std::optional<bool> MergePlanner::slipByContent(const QString &slip,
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

bool MergePlanner::renumberBill(const QString &type, Plan::Planned &planned)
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
            return failed(QStringLiteral("bill ") + number, context.db.lastError());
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
std::optional<qint64> MergePlanner::nextNumber(const QString &type, const QString &stem)
{
    const QString at = type + QLatin1Char('\x1f') + stem;
    if (!nextNumbers.contains(at)) {
        qint64 top = 0;
        for (Database *file : {&context.db, &context.other}) {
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
bool MergePlanner::beginKeptReturns()
{
    const QString table = DocumentKinds::of(DocumentKinds::Id::SaleReturn).header().name;
    const auto stage = std::find_if(MergeStage::all().begin(), MergeStage::all().end(),
                                    [&table](const Stage &s) { return s.table == table; });
    if (stage == MergeStage::all().end() || plan.documents.value(QStringLiteral("Sales")).isEmpty())
        return true;
    KeptReturns walk;
    walk.stage = stage->withTheirColumns(plan.identified, plan.revised);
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
    walk.slips = context.other.prepare(
        QStringLiteral("SELECT DISTINCT IssueSlipNo FROM %1 ORDER BY IssueSlipNo").arg(quoted(table)));
    walk.theirs = context.other.prepare(rowsOf);
    walk.mine = context.db.prepare(rowsOf);
    // An other file without returns fails at their stage, which names it.
    if (!walk.slips.isValid() || !walk.theirs.isValid())
        return true;
    if (!walk.mine.isValid())
        return failed(QStringLiteral("the returns"), walk.mine.error());
    keptReturns.emplace(std::move(walk));
    plan.comingIn.insert(table, 0);
    return true;
}

WorkStep MergePlanner::keptBillsReturns(Piece &piece, WorkProgress &progress)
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

bool MergePlanner::keptBillReturns(const QVariant &stored)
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
