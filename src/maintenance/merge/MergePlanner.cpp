#include "maintenance/merge/MergePlanner.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "masters/BatchCategory.h"

#include <algorithm>

// The plan of a merge: what becomes of each document of the other file,
// planned a piece at a time: its parts in order (run), the record of earlier
// merges, and what is named once every document is planned. The bills are
// MergeSlips.cpp, the other kinds MergeKinds.cpp, the batches MergeBatches.cpp.

namespace {

using namespace MergeValues;
using namespace MergeWalk;
using DocumentKinds::Id;

} // namespace

void MergePlanner::tell(WorkProgress &progress, const QString &what, qint64 done, qint64 total)
{
    progress.setStep(QStringLiteral("Planning the merge: ") + what);
    progress.setTotal(total);
    progress.setDone(std::min(done, total));
}

MergePlanner::MergePlanner(MergeContext &context)
    : context(context), made(std::make_unique<Plan>()), plan(*made), families(MergeWalk::families())
{
}

MergePlanner::~MergePlanner() = default;

std::optional<qint64> MergePlanner::greatest(const QString &sql)
{
    const Scalar mine = context.db.scalar(sql);
    const Scalar theirs = context.other.scalar(sql);
    if (!mine.ok() || !theirs.ok())
        return std::nullopt;
    return std::max(qint64(mine.value().toDouble()), qint64(theirs.value().toDouble()));
}

std::vector<std::pair<QString, QString>>
MergePlanner::earlier(const Plan::Record &document, QString *error)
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

bool MergePlanner::records()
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
            if (!context.save.exec(statement))
                return failed(QStringLiteral("the record of merged documents"),
                              context.save.error());
        }
    }
    recorded = context.db.prepare(QStringLiteral(
        "SELECT NewKey, NewBillNo FROM MergedDocuments WHERE Family = ? AND OldKey = ?"
        " AND OldBillType IS ? AND OldBillNo IS ? AND OtherParty IS ? AND OtherDate IS ?"));
    if (!recorded.isValid())
        return failed(QStringLiteral("the record of merged documents"), recorded.error());
    return true;
}

// What is named in the report once every document is planned: the kinds
// no stage brings in, with how many the other file holds, so that none is
// left behind unseen; and the documents an earlier merge brought in.
bool MergePlanner::documentsPlanned()
{
    // The kinds no stage brings in are named, with how many the other file
    // holds, so that none is left behind unseen.
    QStringList notMerged;
    for (const DocumentKinds::Kind &kind : DocumentKinds::kinds()) {
        if (kind.merged())
            continue;
        const Scalar held = context.other.scalar(QStringLiteral("SELECT count(DISTINCT %1) FROM %2")
                                               .arg(Schema::quoteName(kind.header().key),
                                                    Schema::quoteName(kind.header().name)));
        if (held.ok() && held.toLongLong() > 0)
            notMerged << QStringLiteral("%1 %2").arg(held.toLongLong()).arg(kind.name);
    }
    if (!notMerged.isEmpty())
        context.report.addNote(QStringLiteral("Not brought in, as the merge takes no such documents: ")
                         + notMerged.join(QStringLiteral(", ")) + QLatin1Char('.'));
    if (!plan.recognised.isEmpty())
        context.report.addNote(QStringLiteral("Brought in by an earlier merge of this file, kept once: ")
                         + plan.recognised.join(QStringLiteral(", ")) + QLatin1Char('.'));
    if (!removedHere.isEmpty())
        context.report.addNote(QStringLiteral("Removed here by a reset or a deletion, not brought in"
                                              " again: ")
                               + removedHere.join(QStringLiteral(", ")) + QLatin1Char('.'));
    if (!untoldIn.isEmpty())
        context.report.addNote(
            QStringLiteral("Brought in, though this file may have removed them before it was"
                           " brought up to date: neither file keeps a record of what the older"
                           " program removed (a reset, a deletion): ")
            + untoldIn.join(QStringLiteral(", ")) + QLatin1Char('.'));
    if (!untoldRemoved.isEmpty())
        context.report.addNote(
            QStringLiteral("Not brought in, as this file removed a document named alike (a"
                           " reset, a deletion) that the other file's cannot be told from, the"
                           " older program keeping no record of its own; where the other counter"
                           " made one, enter it again: ")
            + untoldRemoved.join(QStringLiteral(", ")) + QLatin1Char('.'));
    for (const QString &document : std::as_const(leftOut))
        context.report.addLeftOut(document);
    if (!matchedByContent.isEmpty())
        context.report.addNote(QStringLiteral("The other file names its documents by no identity:"
                                              " found here by what they say (party, day, lines"
                                              " and amounts), kept once: ")
                               + matchedByContent.join(QStringLiteral(", ")) + QLatin1Char('.'));
    if (!matchedAtUpgrade.isEmpty())
        context.report.addNote(QStringLiteral("The other file names these documents by no identity"
                                              " given at a counter (they stood in a file of an"
                                              " older program): found here by what they say"
                                              " (party, day, lines and amounts), kept once: ")
                               + matchedAtUpgrade.join(QStringLiteral(", ")) + QLatin1Char('.'));
    const Loaded<QStringList> items = context.other.readColumn(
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
bool MergePlanner::productBatches()
{
    const QString production = DocumentKinds::of(Id::Production).header().name;
    const auto renumbered = plan.documents.constFind(production);
    if (renumbered == plan.documents.constEnd())
        return true;
    Statement products =
        context.other.prepare(QStringLiteral("SELECT DISTINCT PCode, ItemCode FROM ProductionDetails"));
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

WorkStep MergePlanner::run(WorkProgress &progress)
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
    Piece piece(context.rowsAPiece);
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
        return WorkStep::Done;
    }
    if (stepped == WorkStep::Done)
        ++part;
    return stepped == WorkStep::Failed ? WorkStep::Failed : WorkStep::More;
}
