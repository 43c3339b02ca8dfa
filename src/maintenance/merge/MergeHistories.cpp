#include "maintenance/merge/MergePlanner.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "maintenance/merge/DatabaseMerge.h"
#include "masters/BatchCategory.h"
#include "purchasing/Production.h"
#include "purchasing/PurchaseBillStore.h"
#include "purchasing/PurchaseReturns.h"
#include "sales/BillDeletion.h"
#include "wholesale/SaleReturnStore.h"

#include <algorithm>
#include <map>

// What became of a document both files hold since they parted, told by the
// revisions each file keeps of it (DocumentKinds::revisionStatements): the
// same revision, nothing to do; this file's revision in the other file's
// past, changed only there, so the other file's comes in in place of this
// file's; the other file's in this file's past, changed only here, so this
// file's stays; neither in the other's, changed at both, so this file's
// stays and the report names the other's with its differences. A document
// the other file removed whose revision here is one it had there goes here
// too; one changed here since stays, named. A file written before revisions
// (or a document of one) leaves the document to its identity, as before.

namespace {

using namespace MergeValues;
using DocumentKinds::Id;

bool isBill(const DocumentKinds::Kind &kind)
{
    return kind.header().name == DocumentKinds::of(Id::RetailBill).header().name;
}

bool isPurchase(const DocumentKinds::Kind &kind)
{
    return kind.id == Id::Purchase;
}

// The lines of a document taken off for the other file's, whose batches
// stay held by both files (?1 its key, ?2 a production voucher's batch):
// the bill's, the purchase's, a return's, the production's made and taken.
QString batchesOf(const DocumentKinds::Kind &kind)
{
    if (isBill(kind))
        return QStringLiteral("SELECT ItemCode, BatchNo FROM SaleItems WHERE IssueSlipNo = ?1");
    if (isPurchase(kind))
        return QStringLiteral("SELECT ItemCode, BatchNo FROM PurchaseItems WHERE PID = ?1");
    if (kind.id == Id::PurchaseReturn)
        return QStringLiteral("SELECT ItemCode, Batch FROM Comp_Replacement WHERE SR = ?1");
    if (kind.id == Id::SaleReturn)
        return QStringLiteral("SELECT ItemCode, BatchNo FROM Cust_Replacement"
                              " WHERE DocumentIdentity = ?1");
    if (kind.id == Id::Production)
        return QStringLiteral("SELECT ItemCode, ?2 FROM ProductionDetails WHERE PCode = ?1"
                              " UNION SELECT MaterialCode, BatchNo FROM ProductionMaterials"
                              " WHERE PCode = ?1 AND ifnull(BatchNo, '') <> ''");
    return QString();
}

// What this file records of a document at `revision` whose removal at
// another counter it refused: the refusal stands for that revision, as a
// change refused stands once its revision is recorded as seen, so a later
// merge does not take the removal because the goods it needed arrived.
QString removalRefused(const QString &revision)
{
    return QStringLiteral("removal refused at ") + revision;
}

} // namespace

// The look-ups of both files' records of earlier revisions, and this file's
// of a document by its identity in each identity table.
struct MergePlanner::Histories
{
    Statement theirs;
    Statement mine;
    std::map<QString, Statement> heldHere;
};

MergePlanner::Histories &MergePlanner::historiesOf()
{
    if (!histories) {
        histories = std::make_shared<Histories>();
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ? LIMIT 1")
                                .arg(DocumentKinds::revisionsTable(), Schema::documentIdentity(),
                                     Schema::documentRevision());
        // A file written before revisions keeps no such record.
        histories->theirs = context.other.prepare(sql);
        histories->mine = context.db.prepare(sql);
    }
    return *histories;
}

std::optional<MergePlanner::Since>
MergePlanner::since(const Known &document)
{
    const QString mine = document.myRevision.toString();
    const QString theirs = document.theirRevision.toString();
    if (mine.isEmpty() || theirs.isEmpty() || mine == theirs)
        return Since::Alike;
    Histories &kept = historiesOf();
    QString error = kept.mine.error();
    const bool mineThere =
        kept.theirs.isValid() && lookedUp(kept.theirs, {document.identity, mine}, error);
    const bool theirsHere =
        error.isEmpty() && lookedUp(kept.mine, {document.identity, theirs}, error);
    if (!error.isEmpty()) {
        failed(QStringLiteral("the revisions of the documents"), error);
        return std::nullopt;
    }
    // Their revision known here, in this document's past or seen by an
    // earlier merge that named it, is decided already: this file's stays.
    if (theirsHere)
        return Since::ChangedHere;
    return mineThere ? Since::ChangedThere : Since::ChangedAtBoth;
}

std::optional<QString> MergePlanner::cannotReplace(const DocumentKinds::Kind &kind,
                                                             const QVariant &key)
{
    if (isBill(kind)) {
        const std::optional<bool> returned = BillDeletion::hasReturns(context.save,
                                                                      key.toLongLong());
        if (!returned) {
            failed(QStringLiteral("slip ") + key.toString(), context.save.error());
            return std::nullopt;
        }
        return *returned ? QStringLiteral("its goods were returned here") : QString();
    }
    // A purchase goes as deleting its lines would take it: not once goods of
    // it went back to the supplier or out of its batches here.
    if (isPurchase(kind)) {
        const std::optional<ActionResult> refused =
            PurchaseBillStore::removalRefusal(context.db, key.toLongLong());
        if (refused && refused->outcome == ActionResult::Outcome::Failed) {
            failed(QStringLiteral("purchase ") + key.toString(), refused->message());
            return std::nullopt;
        }
        return refused ? QStringLiteral("here: ") + refused->message() : QString();
    }
    // A production goes as reversing each of its lines would take it: not
    // once goods it made went out here.
    if (kind.id == Id::Production) {
        const std::optional<ActionResult> refused =
            Production::removalRefusal(context.db, key.toLongLong());
        if (refused && refused->outcome == ActionResult::Outcome::Failed) {
            failed(kind.name + QLatin1Char(' ') + key.toString(), refused->message());
            return std::nullopt;
        }
        return refused ? QStringLiteral("here: ") + refused->message() : QString();
    }
    // Goods sent back to the supplier come back into their batches: nothing
    // refuses that. Goods brought back by a customer (a return known by its
    // identity) go out again only while they are still in their batch.
    if (kind.id == Id::PurchaseReturn)
        return QString();
    if (kind.id == Id::SaleReturn) {
        const std::optional<ActionResult> refused =
            SaleReturnStore::removalRefusal(context.db, key.toString());
        if (refused && refused->outcome == ActionResult::Outcome::Failed) {
            failed(kind.name, refused->message());
            return std::nullopt;
        }
        return refused ? QStringLiteral("here: ") + refused->message() : QString();
    }
    if (kind.stock != DocumentKinds::Stock::None)
        return QStringLiteral("a %1 that moved stock is changed here only by hand").arg(kind.name);
    return QString();
}

std::optional<bool> MergePlanner::heldHere(const DocumentKinds::Kind &kind,
                                                     const Known &document, const QString &name,
                                                     const QString &old)
{
    const std::optional<Since> became = since(document);
    if (!became)
        return std::nullopt;
    Plan::Planned kept{Plan::Fate::Kept, document.key, {}};
    if (*became == Since::Alike) {
        plan.documents[name].insert(old, kept);
        return true;
    }
    kept.differs = true;
    const auto keep = [&] {
        plan.documents[name].insert(old, kept);
        ++plan.differing[name];
        return true;
    };
    if (*became == Since::ChangedHere)
        return keep();
    const QString here = describedIn(context.db, kind, document.key);
    if (*became == Since::ChangedAtBoth) {
        QStringList named{here};
        for (const QString &difference : differences(kind, document.key, QVariant(old)))
            named << QStringLiteral("    ") + difference;
        context.report.addSince(MergeReport::Since::ChangedAtBoth,
                                named.join(QLatin1Char('\n')));
        plan.revisionsSeen.emplace_back(document.identity, document.theirRevision);
        return keep();
    }
    const std::optional<QString> refused = cannotReplace(kind, document.key);
    if (!refused)
        return std::nullopt;
    if (!refused->isEmpty()) {
        context.report.addSince(MergeReport::Since::NotTaken,
                                QStringLiteral("%1: changed at the other counter, but %2")
                                    .arg(here, *refused));
        plan.revisionsSeen.emplace_back(document.identity, document.theirRevision);
        return keep();
    }
    context.report.addSince(MergeReport::Since::BroughtIn, here);
    plan.replaced.push_back({&kind, document.key, true});
    if (!keptBatchesOf(kind, document.key))
        return std::nullopt;
    replacing = document.key;
    return false;
}

// The batches of a bill or a purchase taken off are stock both files held
// when they parted: what the other file's lines move them by comes in, not
// their whole stock.
bool MergePlanner::keptBatchesOf(const DocumentKinds::Kind &kind, const QVariant &key)
{
    const QString sql = batchesOf(kind);
    if (sql.isEmpty())
        return true;
    const Loaded<Rows> lines =
        context.db.read(QStringLiteral("The lines could not be read."), sql,
                        kind.id == Id::Production
                            ? QVariantList{key, BatchCategory::productionBatch(key.toLongLong())}
                            : QVariantList{key});
    if (!lines.ok())
        return failed(kind.name + QLatin1Char(' ') + key.toString(), lines.message());
    for (int i = 0; i < lines->size(); ++i)
        plan.keptBatches.insert(batchKey(lines->at(i).value(0), lines->at(i).value(1)));
    return true;
}

bool MergePlanner::replaceSlip(const QString &slip, const QString &type,
                                         const QString &number)
{
    const QVariant here = *replacing;
    const Loaded<Rows> bill = context.db.read(
        QStringLiteral("The bill could not be read."),
        QStringLiteral("SELECT BillType, BillNo FROM Sales WHERE IssueSlipNo = ? LIMIT 1"),
        {here});
    if (!bill.ok())
        return failed(QStringLiteral("slip ") + slip, bill.message());
    const QString hereType = bill->isEmpty() ? type : bill->at(0).text(0).trimmed();
    const QString hereNumber = bill->isEmpty() ? number : bill->at(0).text(1).trimmed();
    plan.sales.insert(slip);
    ++plan.comingIn[QStringLiteral("Sales")];
    plan.documents[QStringLiteral("Sales")].insert(slip, {Plan::Fate::Renumbered, here, hereNumber});
    plan.replacing[QStringLiteral("Sales")].insert(slip);
    if (!number.isEmpty()) {
        const DocumentKinds::Posting &posting = DocumentKinds::of(Id::RetailBill).posting;
        plan.postings.push_back(
            {posting.documentOf(type, number), posting.documentOf(hereType, hereNumber)});
        plan.postings.push_back(
            {Postings::saleReturnOf(type, number), Postings::saleReturnOf(hereType, hereNumber)});
    }
    return true;
}

bool MergePlanner::removedThere()
{
    const QString identity = Schema::documentIdentity();
    const QString what = QStringLiteral("the documents removed at the other counter");
    // A document a reset carried into the openings is the carries' to
    // bring (MergeCarries.cpp); one the other file merely deleted is taken
    // off here.
    QString sql = QStringLiteral("SELECT r.%1, r.TableName FROM %2 r WHERE NOT EXISTS"
                                 " (SELECT 1 FROM %3 c WHERE c.%1 = r.%1)")
                      .arg(identity, DocumentKinds::removedTable(), DocumentKinds::carriesTable());
    Statement theirs = context.other.prepare(sql);
    Histories &kept = historiesOf();
    // A file written before revisions cannot tell which document it removed
    // as it stood here: each stays, as before.
    if (!theirs.isValid() || !kept.theirs.isValid())
        return true;
    // A document this file removed too is held here no more: its record,
    // read once, spares the look-up.
    QString readError;
    const std::optional<QSet<QString>> removedHereToo = MergeValues::pairsIn(
        context.db,
        QStringLiteral("SELECT %1, NULL FROM %2").arg(identity, DocumentKinds::removedTable()),
        &readError);
    if (!removedHereToo)
        return failed(what, readError);
    while (theirs.next()) {
        const QVariant removed = theirs.value(0);
        if (removedHereToo->contains(MergeValues::pairText(removed, {})))
            continue;
        const QString table = theirs.text(1);
        const auto kind = std::find_if(
            DocumentKinds::kinds().begin(), DocumentKinds::kinds().end(),
            [&table](const DocumentKinds::Kind &k) {
                return k.merged() && k.identityTable().compare(table, Qt::CaseInsensitive) == 0;
            });
        if (removed.isNull() || kind == DocumentKinds::kinds().end())
            continue;
        auto look = kept.heldHere.find(kind->identityTable());
        if (look == kept.heldHere.end())
            look = kept.heldHere
                       .emplace(kind->identityTable(),
                                context.db.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?"
                                                                  " LIMIT 1")
                                                       .arg(Schema::quoteName(kind->header().key),
                                                            Schema::documentRevision(),
                                                            quoted(kind->identityTable()),
                                                            identity)))
                       .first;
        Statement &held = look->second;
        held.bindAll({removed});
        const bool here = held.next();
        const QVariant key = here ? held.value(0) : QVariant();
        const QString revision = here ? held.text(1) : QString();
        QString error = held.error();
        held.reset();
        if (!error.isEmpty())
            return failed(what, error);
        if (!here || revision.isEmpty())
            continue;
        const bool asItStood = lookedUp(kept.theirs, {removed, revision}, error);
        const bool refusedBefore =
            asItStood && lookedUp(kept.mine, {removed, removalRefused(revision)}, error);
        if (!error.isEmpty())
            return failed(what, error);
        if (refusedBefore)
            continue;
        const QString described = describedIn(context.db, *kind, key);
        if (!asItStood) {
            context.report.addSince(MergeReport::Since::NotTaken,
                                    QStringLiteral("%1: removed at the other counter, but"
                                                   " changed here since")
                                        .arg(described));
            continue;
        }
        // A bill's return is a document of one row, known by its identity.
        const QVariant taken = kind->posting.returnsOfBill ? removed : key;
        const std::optional<QString> refused = cannotReplace(*kind, taken);
        if (!refused)
            return false;
        if (!refused->isEmpty()) {
            context.report.addSince(MergeReport::Since::NotTaken,
                                    QStringLiteral("%1: removed at the other counter, but %2")
                                        .arg(described, *refused));
            plan.revisionsSeen.emplace_back(removed, removalRefused(revision));
            continue;
        }
        context.report.addSince(MergeReport::Since::Removed, described);
        plan.replaced.push_back({&*kind, taken, false});
        if (!keptBatchesOf(*kind, taken))
            return false;
    }
    if (!theirs.error().isEmpty())
        return failed(what, theirs.error());
    return true;
}

QString MergePlanner::describedIn(Database &db, const DocumentKinds::Kind &kind,
                                            const QVariant &key)
{
    QString described = isBill(kind) ? QStringLiteral("slip %1").arg(key.toString())
                                     : QStringLiteral("%1 %2").arg(kind.name, key.toString());
    const DocumentKinds::Kind::Named &named = kind.named;
    if (named.table.isEmpty())
        return described;
    const QString party = named.party.isEmpty() ? QStringLiteral("''")
                                                : Schema::quoteName(named.party);
    const auto own = std::find_if(kind.tables.begin(), kind.tables.end(),
                                  [&named](const DocumentKinds::Table &t) {
                                      return t.name == named.table;
                                  });
    const QString column = Schema::quoteName(own == kind.tables.end() ? kind.header().key
                                                                        : own->key);
    const Scalar row = db.scalar(QStringLiteral("SELECT trim(ifnull(%1, '')) || char(31) ||"
                                                " ifnull(%2, '') FROM %3 WHERE %4 = ? LIMIT 1")
                                     .arg(party, Schema::quoteName(named.date),
                                          quoted(named.table), column),
                                 {key});
    const QStringList said = row.toString().split(QChar(0x1f));
    if (isBill(kind)) {
        const Scalar bill = db.scalar(
            QStringLiteral("SELECT trim(ifnull(BillType, '')) || ' ' || trim(ifnull(BillNo, ''))"
                           " FROM Sales WHERE IssueSlipNo = ? LIMIT 1"),
            {key});
        if (!bill.toString().trimmed().isEmpty())
            described += QStringLiteral(" (bill %1)").arg(bill.toString().trimmed());
    }
    if (said.size() == 2) {
        if (!said.at(0).isEmpty())
            described += QStringLiteral(", ") + said.at(0);
        if (!said.at(1).isEmpty())
            described += QStringLiteral(", ") + said.at(1).left(10);
    }
    return described;
}

QStringList MergePlanner::differences(const DocumentKinds::Kind &kind,
                                                const QVariant &mine, const QVariant &theirs)
{
    const auto rowsIn = [&kind](Database &db, const QVariant &key) {
        QStringList rows;
        for (const DocumentKinds::Table &table : kind.tables) {
            const Schema::Table *columns = Schema::findTable(table.name);
            if (!columns)
                continue;
            QStringList said;
            for (const QString &column : columns->columnNames()) {
                if (column != Schema::documentIdentity() && column != Schema::documentRevision()
                    && column.compare(table.key, Qt::CaseInsensitive) != 0)
                    said << QStringLiteral("CASE WHEN %1 IS NULL OR trim(%1) = '' THEN NULL"
                                           " ELSE '%2 ' || %1 END")
                                .arg(Schema::quoteName(column), column);
            }
            const Loaded<Rows> read =
                db.read(QString(),
                        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(said.join(QStringLiteral(", ")), quoted(table.name),
                                 Schema::quoteName(table.key)),
                        {key});
            if (!read.ok())
                continue;
            for (int r = 0; r < read->size(); ++r) {
                QStringList values;
                for (int c = 0; c < said.size(); ++c) {
                    if (!read->at(r).value(c).isNull())
                        values << read->at(r).text(c);
                }
                rows << table.name + QStringLiteral(": ") + values.join(QStringLiteral(", "));
            }
        }
        return rows;
    };
    const QStringList here = rowsIn(context.db, mine);
    const QStringList there = rowsIn(context.other, theirs);
    QStringList named;
    for (const QString &row : there) {
        if (!here.contains(row))
            named << QStringLiteral("at the other counter: ") + row;
    }
    for (const QString &row : here) {
        if (!there.contains(row))
            named << QStringLiteral("here: ") + row;
    }
    return named;
}

bool DatabaseMerge::takeOffReplaced()
{
    for (const Plan::Replaced &replaced : m_plan->replaced) {
        const qint64 key = replaced.here.toLongLong();
        const bool taken = isBill(*replaced.kind) ? BillDeletion::remove(*m_save, key)
            : isPurchase(*replaced.kind)                ? PurchaseBillStore::remove(*m_save, key)
            : replaced.kind->id == Id::Production      ? Production(m_db).remove(*m_save, key)
            : replaced.kind->id == Id::PurchaseReturn  ? PurchaseReturns::remove(*m_save, key)
            : replaced.kind->id == Id::SaleReturn
            ? SaleReturnStore::remove(*m_save, replaced.here.toString())
            : DocumentKinds::removePostings(*m_save, *replaced.kind, replaced.here)
                && DocumentKinds::removeRows(*m_save, *replaced.kind, replaced.here);
        if (!taken)
            return stop(QStringLiteral("Taking off %1 %2 for the other file's: %3")
                            .arg(replaced.kind->name, replaced.here.toString(), m_save->error()));
    }
    return true;
}

bool DatabaseMerge::carryRevisions()
{
    const QString identity = Schema::documentIdentity();
    const QString revision = Schema::documentRevision();
    const QString table = DocumentKinds::revisionsTable();
    const auto failed = [this](const QString &error) {
        return stop(QStringLiteral("Bringing in the documents' revisions: ") + error);
    };
    Statement record = m_db.prepare(
        QStringLiteral("INSERT INTO %1 (%2, %3) SELECT ?1, ?2 WHERE NOT EXISTS"
                       " (SELECT 1 FROM %1 WHERE %2 = ?1 AND %3 = ?2)")
            .arg(table, identity, revision));
    if (!record.isValid())
        return failed(record.error());
    const auto recorded = [&record](const QVariant &document, const QVariant &seen) {
        record.bindAll({document, seen});
        const bool written = record.exec();
        record.reset();
        return written;
    };
    for (const auto &[document, seen] : m_plan->revisionsSeen) {
        if (!recorded(document, seen))
            return failed(record.error());
    }
    const QString all = QStringLiteral("SELECT %1, %2 FROM %3").arg(identity, revision, table);
    Statement theirs = m_other.prepare(all);
    // A file written before revisions keeps no record of them.
    if (!theirs.isValid())
        return true;
    // What this file records already, read once, is not asked for again.
    QString error;
    const std::optional<QSet<QString>> here = MergeValues::pairsIn(m_db, all, &error);
    if (!here)
        return failed(error);
    while (theirs.next()) {
        if (here->contains(MergeValues::pairText(theirs.value(0), theirs.value(1))))
            continue;
        if (!recorded(theirs.value(0), theirs.value(1)))
            return failed(record.error());
    }
    if (!theirs.error().isEmpty())
        return failed(theirs.error());
    return true;
}
