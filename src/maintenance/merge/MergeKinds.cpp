#include "maintenance/merge/MergePlanner.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "maintenance/merge/MergeValues.h"
#include "maintenance/merge/MergeWalk.h"

#include <algorithm>

// The planning of every kind brought in by its own key, one kind at a time,
// both files' tables walked in step.

namespace {

using namespace MergeValues;
using namespace MergeWalk;
using DocumentKinds::Id;

} // namespace

// The planning of one kind brought in by its own key: both files' statements
// and what the walk keeps from one document to the next.
struct MergePlanner::KindWalk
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

    KindWalk(MergePlanner &planner, const Family &family);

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

    MergePlanner &planner;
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
    // The other file's documents held here alike (MergePlanner::alikeOf): where
    // the other file tells them, its keys alone are walked, and those not
    // held alike looked up.
    const QHash<QString, QVariant> *alike = nullptr;
    bool theirHeaderOf(const QVariant &stored, QVariant *theirParty, QVariant *theirDay);
};

MergePlanner::KindWalk::KindWalk(MergePlanner &planner, const Family &family)
    : planner(planner), plan(planner.plan), family(family), kind(*family.kind),
      name(kind.header().name),
      party(kind.named.party.isEmpty() ? QStringLiteral("NULL") : Schema::quoteName(kind.named.party)),
      date(Schema::quoteName(kind.named.date)), tables(heldBy(planner.context.other, kind.tables)),
      myText(planner.context.db, tables), theirText(planner.context.other, tables)
{
}

bool MergePlanner::KindWalk::prepare()
{
    for (const DocumentKinds::Table &table : kind.tables)
        plan.tables.insert(table.name, {name, table.key, family.numeric, false});
    QStringList held;
    for (const DocumentKinds::Table &table : kind.tables)
        held << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = ?1)")
                    .arg(Schema::quoteName(table.name), Schema::quoteName(table.key));
    mine = planner.context.db.prepare(
        QStringLiteral("SELECT %1, (SELECT %2 FROM %3 WHERE %4 = ?1 LIMIT 1),"
                       " (SELECT %5 FROM %3 WHERE %4 = ?1 LIMIT 1),"
                       " EXISTS (SELECT 1 FROM %3 WHERE %4 = ?1)")
            .arg(held.join(QStringLiteral(" OR ")), party, Schema::quoteName(kind.named.table),
                 Schema::quoteName(kind.header().key), date));
    if (!mine.isValid())
        return failed(mine.error());
    return true;
}

QString MergePlanner::KindWalk::lookUp(const QVariant &bound, Held *found)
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
bool MergePlanner::KindWalk::document(const QVariant &stored,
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

bool MergePlanner::KindWalk::earlier(const Plan::Record &document,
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

std::optional<QVariant> MergePlanner::KindWalk::newKey(const QString &old)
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
                failed(planner.context.db.lastError() + planner.context.other.lastError());
                return std::nullopt;
            }
            *next += 1;
        }
        return QVariant((*next)++);
    }
    const QString stem = stemAndNumber(old).first;
    if (!nextByStem.contains(stem)) {
        qint64 top = 0;
        for (Database *file : {&planner.context.db, &planner.context.other}) {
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
bool MergePlanner::KindWalk::beginNumbers()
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
    theirHeader = planner.context.other.prepare(
        QStringLiteral("SELECT (SELECT %1 FROM %2 WHERE %3 = ?1 LIMIT 1),"
                       " (SELECT %4 FROM %2 WHERE %3 = ?1 LIMIT 1)")
            .arg(party, header, key, date));
    if (alike) {
        QStringList keys{QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(key, header)};
        for (const DocumentKinds::Table &table : tables)
            keys << QStringLiteral("SELECT %1 FROM %2 ORDER BY %1")
                        .arg(Schema::quoteName(table.key), Schema::quoteName(table.name));
        theirs.emplace(planner.context.other, keys);
    } else {
        theirs.emplace(planner.context.other, queries(false));
    }
    if (!theirs->ok() || !theirHeader.isValid()) {
        theirs.reset();
        return true;
    }
    if (alike) {
        plan.comingIn.insert(name, 0);
        return true;
    }
    if (wholeNumberKeys(planner.context.db, columns)) {
        const std::optional<QVariantList> span = keyRange(planner.context.other, columns);
        if (!span)
            return failed(planner.context.other.lastError());
        walk.emplace(planner.context.db, queries(true), *span);
        if (!walk->ok())
            return failed(walk->error());
    }
    plan.comingIn.insert(name, 0);
    return true;
}

WorkStep MergePlanner::KindWalk::numbers(Piece &piece)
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
bool MergePlanner::KindWalk::oddNumbers()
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
bool MergePlanner::KindWalk::theirHeaderOf(const QVariant &stored, QVariant *theirParty,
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
bool MergePlanner::KindWalk::beginTexts()
{
    QStringList keys;
    for (const DocumentKinds::Table &table : tables)
        keys << QStringLiteral("SELECT %1 AS k FROM %2").arg(Schema::quoteName(table.key),
                                                             Schema::quoteName(table.name));
    theirKeys = planner.context.other.prepare(
        QStringLiteral("SELECT u.k, (SELECT %1 FROM %2 h WHERE h.%3 = u.k LIMIT 1),"
                       " (SELECT %4 FROM %2 h WHERE h.%3 = u.k LIMIT 1) FROM (%5) u")
            .arg(party, Schema::quoteName(kind.named.table), Schema::quoteName(kind.header().key),
                 date, keys.join(QStringLiteral(" UNION "))));
    if (theirKeys.isValid())
        plan.comingIn.insert(name, 0);
    return true;
}

WorkStep MergePlanner::KindWalk::texts(Piece &piece)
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

bool MergePlanner::KindWalk::begin()
{
    if (!prepare())
        return false;
    const Scalar held = planner.context.other.scalar(
        QStringLiteral("SELECT count(*) FROM ") + Schema::quoteName(kind.named.table));
    total = held.ok() ? held.toLongLong() : 0;
    const std::optional<const QHash<QString, QVariant> *> told =
        planner.alikeOf(kind, family.numeric);
    if (!told)
        return false;
    alike = *told;
    return family.numeric ? beginNumbers() : beginTexts();
}

WorkStep MergePlanner::KindWalk::step(Piece &piece, WorkProgress &progress)
{
    const WorkStep stepped = family.numeric ? numbers(piece) : texts(piece);
    tell(progress, kind.name + QLatin1Char('s'), qint64(seen.size()), total);
    return stepped;
}

// Every other kind with a merge stage, by its own key, one after another.
WorkStep MergePlanner::kinds(Piece &piece, WorkProgress &progress)
{
    while (family < families.size()) {
        if (!kindWalk) {
            kindWalk = std::make_shared<KindWalk>(*this, families[family]);
            if (!kindWalk->begin())
                return WorkStep::Failed;
        }
        const WorkStep stepped = kindWalk->step(piece, progress);
        if (stepped != WorkStep::Done)
            return stepped;
        if (!kindWalk->renumbered.isEmpty())
            context.report.addNote(
                QStringLiteral("%1s brought in under new numbers (old -> new): %2.")
                    .arg(kindWalk->kind.name.left(1).toUpper() + kindWalk->kind.name.mid(1),
                         kindWalk->renumbered.join(QStringLiteral(", "))));
        kindWalk.reset();
        ++family;
        return WorkStep::More;
    }
    return WorkStep::Done;
}
