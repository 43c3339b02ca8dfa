#include "maintenance/MergePlan.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "masters/BatchCategory.h"
#include "maintenance/MergeWalk.h"
#include "sales/BillPolicy.h"

#include <algorithm>

// The plan of a merge: what becomes of each document of the other file, and
// what each batch both files hold takes on top of its stock.

namespace {

using namespace MergeValues;
using namespace MergeWalk;
using DocumentKinds::Id;

} // namespace

// The planning's state while it runs: the plan, the record of earlier
// merges, and what the walk of the slips keeps from one slip to the next.
struct DatabaseMerge::Planner
{
    DatabaseMerge &merge;
    Plan &plan;
    Statement recorded;
    // The slips: the next free slip, the open file's look-up of a slip,
    // whether a bill's type and number is taken here, the next free number
    // of each type and stem, the bills of both files as texts.
    qint64 nextSlip = 0;
    std::optional<SlipLookUp> lookUp;
    Statement numberTaken;
    QHash<QString, qint64> nextNumbers;
    QStringList renumbered;
    std::optional<DocumentText> myBill;
    std::optional<DocumentText> theirBill;

    struct KindWalk;

    Planner(DatabaseMerge &merge, Plan &plan) : merge(merge), plan(plan) {}

    bool failed(const QString &what, const QString &error)
    {
        return merge.stop(QStringLiteral("Planning the merge, %1: %2").arg(what, error));
    }

    // The greatest whole number `sql` gives in either file.
    std::optional<qint64> greatest(const QString &sql)
    {
        const Scalar mine = merge.m_db.scalar(sql);
        const Scalar theirs = merge.m_other.scalar(sql);
        if (!mine.ok() || !theirs.ok())
            return std::nullopt;
        return std::max(qint64(mine.value().toDouble()), qint64(theirs.value().toDouble()));
    }

    bool records();
    // A document an earlier merge brought in under a new key: the keys and
    // numbers it was given here, found by what the other file calls it.
    std::vector<std::pair<QString, QString>> earlier(const Plan::Record &document, QString *error)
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

    bool slips();
    bool walkSlips(SlipLookUp &theirLookUp);
    bool planSlip(const QString &slip, const SlipHeld &theirs, const SlipHeld &mine);
    // The new number of a bill whose number is taken here; false on a
    // failed read.
    bool renumberBill(const QString &type, Plan::Planned &planned);
    std::optional<qint64> nextNumber(const QString &type, const QString &stem);
    bool kind(const Family &family);
};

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

// The bills: each slip of the other file (a slip, a bill or lines).
bool DatabaseMerge::Planner::slips()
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
    // The slips of both files are walked in step, each table read once
    // in slip order; a slip an earlier merge renumbered, or a number the
    // walk leaves aside, is looked up.
    lookUp.emplace(merge.m_db);
    numberTaken = merge.m_db.prepare(QStringLiteral(
        "SELECT 1 FROM Sales WHERE BillType = ? AND BillNo = ? LIMIT 1"));
    if (!lookUp->ok() || !numberTaken.isValid())
        return failed(QStringLiteral("the slips"), lookUp->error() + numberTaken.error());
    myBill.emplace(merge.m_db, bill.tables);
    theirBill.emplace(merge.m_other, bill.tables);
    // An other file that lacks a table of the bills fails at its stage,
    // which names it.
    SlipLookUp theirLookUp(merge.m_other);
    if (theirLookUp.ok() && !walkSlips(theirLookUp))
        return false;
    if (!renumbered.isEmpty())
        merge.m_report.addNote(QStringLiteral("Bills brought in under new numbers (old -> new): ")
                               + renumbered.join(QStringLiteral(", ")) + QLatin1Char('.'));
    return true;
}

bool DatabaseMerge::Planner::walkSlips(SlipLookUp &theirLookUp)
{
    // The open file's slips are walked where each of its tables keeps
    // them as whole numbers, else each is looked up.
    std::vector<std::pair<QString, QString>> slipColumns;
    for (const char *table : {"IssueSlips", "Sales", "SaleItems", "Cust_Replacement"})
        slipColumns.push_back({QLatin1String(table), QStringLiteral("IssueSlipNo")});
    std::optional<KeyWalk> mine;
    if (wholeNumberKeys(merge.m_db, slipColumns))
        mine.emplace(merge.m_db, slipQueries(true));
    KeyWalk theirs(merge.m_other, slipQueries(false));
    if (!theirs.ok() || (mine && !mine->ok()))
        return failed(QStringLiteral("the slips"),
                      theirs.error() + (mine ? mine->error() : QString()));
    QVariantList odd;
    while (const std::optional<qint64> slip = theirs.next(odd)) {
        SlipHeld mySlip;
        if (mine)
            mySlip = slipAt(*mine, *slip);
        else if (!lookUp->find(*slip, &mySlip))
            return failed(QStringLiteral("slip %1").arg(*slip), lookUp->error());
        if (!planSlip(QString::number(*slip), slipAt(theirs, *slip), mySlip))
            return false;
    }
    if (!theirs.error().isEmpty() || (mine && !mine->error().isEmpty()))
        return failed(QStringLiteral("the slips"),
                      theirs.error() + (mine ? mine->error() : QString()));
    // A slip number stored as no whole number counts as its leading
    // one; the first of a number planned stands for it.
    for (const QVariant &value : std::as_const(odd)) {
        const QString slip = numericKey(value);
        if (plan.sales.contains(slip))
            continue;
        SlipHeld theirSlip;
        SlipHeld mySlip;
        if (!theirLookUp.find(value, &theirSlip))
            return failed(QStringLiteral("the slips"), theirLookUp.error());
        if (!lookUp->find(slip.toLongLong(), &mySlip))
            return failed(QStringLiteral("slip ") + slip, lookUp->error());
        if (!planSlip(slip, theirSlip, mySlip))
            return false;
    }
    return true;
}

// One slip of the other file (a slip, a bill or lines), with what each file
// holds of its number.
bool DatabaseMerge::Planner::planSlip(const QString &slip, const SlipHeld &theirs,
                                      const SlipHeld &mine)
{
    plan.sales.insert(slip);
    const QString type = theirs.billType.trimmed();
    const QString number = theirs.billNo.trimmed();
    const bool held = mine.held();
    bool same = held && mine.slip && sameText(mine.party) == sameText(theirs.party)
        && sameDay(mine.day) == sameDay(theirs.day) && mine.billType.trimmed() == type
        && mine.billNo.trimmed() == number;
    // Two shops' bills on one slip, party and day are one sale only
    // with the same lines and amounts.
    if (same) {
        QString error;
        const std::optional<bool> rows = sameRows(*myBill, *theirBill, slip.toLongLong(), &error);
        if (!rows)
            return failed(QStringLiteral("slip ") + slip, error);
        same = *rows;
    }
    if (same) {
        plan.documents[QStringLiteral("Sales")].insert(slip, {Plan::Fate::Kept, slip.toLongLong(), {}});
        return true;
    }
    const Plan::Record document{QStringLiteral("Sales"), slip, type, number,
                                sameText(theirs.party), sameDay(theirs.day), {}, {}};
    // Brought in by an earlier merge, when that bill still stands
    // here on its day under the number it was given.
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
    if (!recordError.isEmpty())
        return failed(QStringLiteral("slip ") + slip, recordError);
    if (here) {
        plan.documents[QStringLiteral("Sales")].insert(slip, {Plan::Fate::Kept, *here, {}});
        plan.recognised << QStringLiteral("slip %1 (here %2)").arg(slip).arg(*here);
        return true;
    }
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
    bool walkNumbers();
    bool walkTexts();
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
    const QVariant bound = family.numeric ? QVariant(old.toLongLong()) : QVariant(old);
    Held here;
    if (walked) {
        here = *walked;
    } else if (const QString error = lookUp(bound, &here); !error.isEmpty()) {
        return planner.failed(kind.name + QLatin1Char(' ') + old, error);
    }
    bool same = here.taken && here.header && sameText(here.party) == sameText(theirParty)
        && sameDay(here.day) == sameDay(theirDay);
    if (same) {
        QString error;
        const std::optional<bool> rows = sameRows(myText, theirText, bound, &error);
        if (!rows)
            return planner.failed(kind.name + QLatin1Char(' ') + old, error);
        same = *rows;
    }
    if (same) {
        plan.documents[name].insert(old, {Plan::Fate::Kept, bound, {}});
        return true;
    }
    QVariant now = bound;
    if (here.taken) {
        const Plan::Record document{name, old, {}, {}, sameText(theirParty), sameDay(theirDay),
                                    {}, {}};
        std::optional<QString> before;
        if (!earlier(document, &before))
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
bool DatabaseMerge::Planner::KindWalk::walkNumbers()
{
    const QString key = Schema::quoteName(kind.header().key);
    const QString header = Schema::quoteName(kind.named.table);
    std::vector<std::pair<QString, QString>> columns;
    QStringList queries{QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1, rowid")
                            .arg(key, party, date, header)};
    for (const DocumentKinds::Table &table : tables) {
        columns.push_back({table.name, table.key});
        queries << QStringLiteral("SELECT DISTINCT %1 FROM %2 ORDER BY %1")
                       .arg(Schema::quoteName(table.key), Schema::quoteName(table.name));
    }
    KeyWalk theirs(planner.merge.m_other, queries);
    Statement theirHeader = planner.merge.m_other.prepare(
        QStringLiteral("SELECT (SELECT %1 FROM %2 WHERE %3 = ?1 LIMIT 1),"
                       " (SELECT %4 FROM %2 WHERE %3 = ?1 LIMIT 1)")
            .arg(party, header, key, date));
    if (!theirs.ok() || !theirHeader.isValid())
        return true;
    std::optional<KeyWalk> walk;
    if (wholeNumberKeys(planner.merge.m_db, columns)) {
        walk.emplace(planner.merge.m_db, queries);
        if (!walk->ok())
            return failed(walk->error());
    }
    QVariantList odd;
    while (const std::optional<qint64> stored = theirs.next(odd)) {
        QVariant theirParty;
        QVariant theirDay;
        if (theirs.at(0, *stored)) {
            theirParty = theirs.row(0).value(1);
            theirDay = theirs.row(0).value(2);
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
            return false;
    }
    if (!theirs.error().isEmpty() || (walk && !walk->error().isEmpty()))
        return failed(theirs.error() + (walk ? walk->error() : QString()));
    for (const QVariant &stored : std::as_const(odd)) {
        if (!stored.isValid())
            continue;
        theirHeader.bindAll({stored});
        const bool read = theirHeader.next();
        const QVariant theirParty = read ? theirHeader.value(0) : QVariant();
        const QVariant theirDay = read ? theirHeader.value(1) : QVariant();
        const QString error = theirHeader.error();
        theirHeader.reset();
        if (!error.isEmpty())
            return failed(error);
        if (!document(stored, theirParty, theirDay, nullptr))
            return false;
    }
    return true;
}

// A kind keyed by text: each key of any of its tables, with its header's
// party and day.
bool DatabaseMerge::Planner::KindWalk::walkTexts()
{
    QStringList keys;
    for (const DocumentKinds::Table &table : tables)
        keys << QStringLiteral("SELECT %1 AS k FROM %2").arg(Schema::quoteName(table.key),
                                                             Schema::quoteName(table.name));
    Statement theirs = planner.merge.m_other.prepare(
        QStringLiteral("SELECT u.k, (SELECT %1 FROM %2 h WHERE h.%3 = u.k LIMIT 1),"
                       " (SELECT %4 FROM %2 h WHERE h.%3 = u.k LIMIT 1) FROM (%5) u")
            .arg(party, Schema::quoteName(kind.named.table), Schema::quoteName(kind.header().key),
                 date, keys.join(QStringLiteral(" UNION "))));
    if (!theirs.isValid())
        return true;
    while (theirs.next()) {
        if (theirs.isNull(0))
            continue;
        if (!document(theirs.value(0), theirs.value(1), theirs.value(2), nullptr))
            return false;
    }
    if (!theirs.error().isEmpty())
        return failed(theirs.error());
    return true;
}

// Every other kind with a merge stage, by its own key.
bool DatabaseMerge::Planner::kind(const Family &family)
{
    KindWalk walk(*this, family);
    if (!walk.prepare() || !(family.numeric ? walk.walkNumbers() : walk.walkTexts()))
        return false;
    if (!walk.renumbered.isEmpty())
        merge.m_report.addNote(QStringLiteral("%1s brought in under new numbers (old -> new): %2.")
                                   .arg(walk.kind.name.left(1).toUpper() + walk.kind.name.mid(1),
                                        walk.renumbered.join(QStringLiteral(", "))));
    return true;
}

bool DatabaseMerge::plan()
{
    auto made = std::make_unique<Plan>();
    Plan &plan = *made;
    m_stage = 0;
    Planner planner(*this, plan);
    if (!planner.records() || !planner.slips() || !planKeptBillsReturns(plan))
        return false;
    for (const Family &family : families()) {
        if (!planner.kind(family))
            return false;
    }
    // The kinds no stage brings in are named, with how many the other file
    // holds, so that none is left behind unseen.
    QStringList notMerged;
    for (const DocumentKinds::Kind &kind : DocumentKinds::kinds()) {
        if (kind.merged())
            continue;
        const Scalar held = m_other.scalar(QStringLiteral("SELECT count(DISTINCT %1) FROM %2")
                                               .arg(Schema::quoteName(kind.header().key),
                                                    Schema::quoteName(kind.header().name)));
        if (held.ok() && held.toLongLong() > 0)
            notMerged << QStringLiteral("%1 %2").arg(held.toLongLong()).arg(kind.name);
    }
    if (!notMerged.isEmpty())
        m_report.addNote(QStringLiteral("Not brought in, as the merge takes no such documents: ")
                         + notMerged.join(QStringLiteral(", ")) + QLatin1Char('.'));
    if (!plan.recognised.isEmpty())
        m_report.addNote(QStringLiteral("Brought in by an earlier merge of this file, kept once: ")
                         + plan.recognised.join(QStringLiteral(", ")) + QLatin1Char('.'));
    const Loaded<QStringList> items = m_other.readColumn(
        QStringLiteral("The other file's batches could not be read."),
        QStringLiteral("SELECT DISTINCT ItemCode FROM LocationItem WHERE ItemCode IS NOT NULL"));
    // An other file without batches fails at their stage.
    if (items.ok())
        plan.items = *items;
    if (!planProductBatches(plan) || !planBatches(plan))
        return false;
    m_plan = std::move(made);
    return true;
}

// Per production voucher under a new number here, its products' batch.
bool DatabaseMerge::planProductBatches(Plan &plan)
{
    const QString production = DocumentKinds::of(Id::Production).header().name;
    const auto renumbered = plan.documents.constFind(production);
    if (renumbered == plan.documents.constEnd())
        return true;
    Statement products =
        m_other.prepare(QStringLiteral("SELECT DISTINCT PCode, ItemCode FROM ProductionDetails"));
    while (products.next()) {
        // Renumbered now, or by an earlier merge of the file.
        const QString old = numericKey(products.value(0));
        const auto planned = renumbered->constFind(old);
        if (planned != renumbered->constEnd() && numericKey(planned->key) != old)
            plan.productBatches.insert(
                batchKey(products.value(1),
                         BatchCategory::productionBatch(qint64(numberOf(products.value(0))))),
                BatchCategory::productionBatch(planned->key.toLongLong()));
    }
    if (!products.error().isEmpty()) {
        return stop(QStringLiteral("Planning the merge, %1: %2").arg(production, products.error()));
    }
    return true;
}

bool DatabaseMerge::planKeptBillsReturns(Plan &plan)
{
    const auto failed = [this](const QString &error) {
        return stop(QStringLiteral("Planning the merge, the returns: ") + error);
    };
    const QString table = DocumentKinds::of(DocumentKinds::Id::SaleReturn).header().name;
    const auto stage = std::find_if(stages().begin(), stages().end(),
                                    [&table](const Stage &s) { return s.table == table; });
    const QHash<QString, Plan::Planned> &bills = plan.documents[QStringLiteral("Sales")];
    if (stage == stages().end() || bills.isEmpty())
        return true;
    const int slip = positionOf(stage->columns, QStringLiteral("IssueSlipNo"));
    const QString rowsOf =
        QStringLiteral("SELECT %1 FROM %2 WHERE IssueSlipNo = ?")
            .arg(columnList(stage->columns, QStringLiteral("%1"), QStringLiteral(", ")),
                 quoted(table));
    Statement slips = m_other.prepare(
        QStringLiteral("SELECT DISTINCT IssueSlipNo FROM %1").arg(quoted(table)));
    Statement theirs = m_other.prepare(rowsOf);
    Statement mine = m_db.prepare(rowsOf);
    // An other file without returns fails at their stage, which names it.
    if (!slips.isValid() || !theirs.isValid())
        return true;
    if (!mine.isValid())
        return failed(mine.error());
    const auto read = [&](Statement &rows, const QVariant &key, QHash<QString, int> &counted,
                          std::vector<QVariantList> *all) {
        rows.bindAll({key});
        while (rows.next()) {
            QVariantList row;
            for (int c = 0; c < int(stage->columns.size()); ++c)
                row << rows.value(c);
            ++counted[returnText(row, slip)];
            if (all)
                all->push_back(row);
        }
        const QString error = rows.error();
        rows.reset();
        return error;
    };
    const int item = positionOf(stage->columns, QStringLiteral("ItemCode"));
    const int batch = positionOf(stage->columns, QStringLiteral("BatchNo"));
    const int quantity = positionOf(stage->columns, QStringLiteral("Quantity"));
    const int unit = positionOf(stage->columns, QStringLiteral("Unit"));
    while (slips.next()) {
        const QVariant stored = slips.value(0);
        const auto bill = bills.constFind(numericKey(stored));
        if (bill == bills.constEnd() || bill->fate != Plan::Fate::Kept)
            continue;
        // The returns of each text the other file holds more of than this
        // file's bill does come in.
        QHash<QString, int> there;
        QHash<QString, int> here;
        std::vector<QVariantList> rows;
        const QString error = read(theirs, stored, there, &rows) + read(mine, bill->key, here, nullptr);
        if (!error.isEmpty())
            return failed(error);
        QHash<QString, int> toBring;
        for (auto counted = there.cbegin(); counted != there.cend(); ++counted) {
            const int more = counted.value() - here.value(counted.key());
            if (more > 0)
                toBring.insert(counted.key(), more);
        }
        if (toBring.isEmpty())
            continue;
        QHash<QString, int> moving = toBring;
        for (const QVariantList &row : rows) {
            int &left = moving[returnText(row, slip)];
            if (left <= 0)
                continue;
            --left;
            plan.returnsMoving.push_back(
                {stored, row.value(item), row.value(batch), row.value(quantity), row.value(unit)});
        }
        plan.returnsToBring.insert(bill.key(), toBring);
    }
    if (!slips.error().isEmpty())
        return failed(slips.error());
    return true;
}

bool DatabaseMerge::planBatches(Plan &plan)
{
    const auto failed = [this](const QString &error) {
        return stop(QStringLiteral("Planning the merge, the batches: ") + error);
    };
    using DocumentKinds::Id;
    // A sale's lines and returns move stock by the rule of the window that
    // sold the bill, read once a slip from the other file's bill.
    Statement soldBy = m_other.prepare(QStringLiteral(
        "SELECT BillType, FormDate FROM Sales WHERE IssueSlipNo = ? LIMIT 1"));
    QHash<QString, const BillPolicy *> policies;
    const auto stockOf = [&](const QVariant &slip, double quantity,
                             const QString &unit) -> std::optional<double> {
        const QString key = numericKey(slip);
        auto policy = policies.constFind(key);
        if (policy == policies.constEnd()) {
            soldBy.bindAll({slip});
            const bool found = soldBy.next();
            const BillPolicy &bill = BillPolicy::soldBy(found ? soldBy.text(0) : QString(),
                                                        found ? soldBy.text(1) : QString());
            const bool read = soldBy.error().isEmpty();
            soldBy.reset();
            if (!read)
                return std::nullopt;
            policy = policies.insert(key, &bill);
        }
        return (*policy)->stockQuantity(quantity, unit);
    };
    // The rows of the other file's documents that moved stock: the
    // document's key, the item, the batch and the quantity, with the unit
    // of a sale's line or return; a production's materials taken by its
    // bill of materials by their code alone.
    enum class Moved { Sold, Returned, In, Out, ByRecipe };
    struct Moves
    {
        QString family;
        Moved moved;
        QString sql;
        QString older; // for a file without the record of production's takings
    };
    const QString production = DocumentKinds::of(Id::Production).header().name;
    const QString byRecipe = QStringLiteral(
        "SELECT d.PCode, c.rowmaterialcode, c.rowmaterialcategory, 0, '' FROM ProductionDetails d"
        " JOIN ProductComposition c ON c.itemcode = d.ItemCode AND c.category = d.Category");
    const Moves moves[] = {
        {QStringLiteral("Sales"), Moved::Sold,
         QStringLiteral("SELECT IssueSlipNo, ItemCode, BatchNo, Quantity, Unit FROM SaleItems"),
         {}},
        {QStringLiteral("Sales"), Moved::Returned,
         QStringLiteral("SELECT IssueSlipNo, ItemCode, BatchNo, Quantity, Unit"
                        " FROM Cust_Replacement"),
         {}},
        {DocumentKinds::of(Id::Purchase).header().name, Moved::In,
         QStringLiteral("SELECT PID, ItemCode, BatchNo, ifnull(Quantity, 0) + ifnull(FreeQty, 0),"
                        " '' FROM PurchaseItems"),
         {}},
        {DocumentKinds::of(Id::PurchaseReturn).header().name, Moved::Out,
         QStringLiteral("SELECT SR, ItemCode, Batch, Quantity, '' FROM Comp_Replacement"), {}},
        {production, Moved::In,
         QStringLiteral("SELECT PCode, ItemCode, PCode, Quantity, '' FROM ProductionDetails"), {}},
        {production, Moved::Out,
         QStringLiteral("SELECT PCode, MaterialCode, BatchNo, Quantity, '' FROM ProductionMaterials"),
         {}},
        {production, Moved::ByRecipe,
         byRecipe + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ProductionMaterials m"
                                   " WHERE m.PCode = d.PCode AND m.ItemCode = d.ItemCode"
                                   " AND m.Category = d.Category)"),
         byRecipe},
    };
    for (const Moves &move : moves) {
        Statement rows = m_other.prepare(move.sql);
        if (!rows.isValid() && !move.older.isEmpty())
            rows = m_other.prepare(move.older);
        // An other file that lacks the table fails at its stage, which names
        // it (or, for an optional one, passes it over).
        if (!rows.isValid())
            continue;
        const bool sale = move.moved == Moved::Sold || move.moved == Moved::Returned;
        while (rows.next()) {
            const QVariant key = rows.value(0);
            if (sale && !plan.sales.contains(numericKey(key)))
                continue; // a return of no bill, passed over
            // Every kind that moves stock is keyed by a number.
            const bool brought = plan.isBroughtIn(move.family, numericKey(key));
            if (move.moved == Moved::ByRecipe) {
                (brought ? plan.madeItems : plan.keptItems)
                    .insert(rows.value(1).toString().trimmed().toCaseFolded());
                continue;
            }
            QString batch = batchKey(rows.value(1), rows.value(2));
            if (move.family == production && move.moved == Moved::In) {
                if (const auto renamed = plan.productBatches.constFind(batch);
                    renamed != plan.productBatches.constEnd())
                    batch = batchKey(rows.value(1), *renamed);
            }
            if (!brought) {
                plan.keptBatches.insert(batch);
                continue;
            }
            plan.batches.insert(batch);
            double quantity = rows.number(3);
            if (sale) {
                const std::optional<double> stock = stockOf(key, quantity, rows.text(4));
                if (!stock)
                    return failed(soldBy.error());
                quantity = move.moved == Moved::Sold ? -*stock : *stock;
            } else if (move.moved == Moved::Out) {
                quantity = -quantity;
            }
            plan.moved[batch] += quantity;
        }
        if (!rows.error().isEmpty())
            return failed(rows.error());
    }
    for (const QVariantList &row : plan.returnsMoving) {
        const QString batch = batchKey(row.value(1), row.value(2));
        const std::optional<double> stock =
            stockOf(row.value(0), numberOf(row.value(3)), row.value(4).toString());
        if (!stock)
            return failed(soldBy.error());
        plan.batches.insert(batch);
        plan.moved[batch] += *stock;
    }
    return planTypedStock(plan);
}

// An opening row or a correction of the other file that this one does not
// hold as it is comes in, and so does the stock it stands for (a
// correction's row holds what it changed).
bool DatabaseMerge::planTypedStock(Plan &plan)
{
    const auto failed = [this](const QString &error) {
        return stop(QStringLiteral("Planning the merge, the batches: ") + error);
    };
    for (const char *table : {"OpeningStock", "StockMovement"}) {
        const std::vector<Value> columns = everyColumnStored(QLatin1String(table));
        const QString list = columnList(columns, QStringLiteral("%1"), QStringLiteral(", "));
        Statement theirs = m_other.prepare(
            QStringLiteral("SELECT %1 FROM %2").arg(list, quoted(QLatin1String(table))));
        if (!theirs.isValid())
            continue;
        Statement mine = m_db.prepare(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                .arg(quoted(QLatin1String(table)),
                     columnList(columns, QStringLiteral("%1 IS ?"), QStringLiteral(" AND "))));
        if (!mine.isValid())
            return failed(mine.error());
        const int item = positionOf(columns, QStringLiteral("ItemCode"));
        const int batch = positionOf(columns, QStringLiteral("BatchNo"));
        const int quantity = positionOf(columns, QStringLiteral("Quantity"));
        while (theirs.next()) {
            QVariantList values;
            for (int c = 0; c < int(columns.size()); ++c)
                values << theirs.value(c);
            mine.bindAll(values);
            const bool held = mine.next();
            const QString error = mine.error();
            mine.reset();
            if (!error.isEmpty())
                return failed(error);
            const QString key = batchKey(values.value(item), values.value(batch));
            if (held) {
                plan.keptBatches.insert(key);
            } else {
                plan.batches.insert(key);
                plan.moved[key] += numberOf(values.value(quantity));
            }
        }
        if (!theirs.error().isEmpty())
            return failed(theirs.error());
    }
    return true;
}
