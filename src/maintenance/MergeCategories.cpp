#include "maintenance/MergePlan.h"

#include "core/Database.h"
#include "masters/BatchCategory.h"
#include "masters/GodownRows.h"

// The categories' part of a merge's plan. A batch row names an item code
// and a batch number, not a category: a batch of the other file that
// belongs to one category there and whose batch row here belongs to
// another would, merged, put one item's stock under the other's (and its
// purchase lines under a batch the other category owns). Such a merge is
// refused, naming each batch, while nothing is written yet; but where the
// item's category was changed here and recorded, the other file's batch is
// of its new category (MergeRenames.h), and comes into it.

namespace {

using namespace MergeValues;

struct CategoryClash
{
    QString item;
    QString batch;
    QString theirs;
    QString mine;
};

} // namespace

struct DatabaseMerge::Planner::Categories
{
    // The other file's batch rows that count in a category, with it.
    Statement theirs;
    // The category here of the batch row of an item and number, where it
    // counts in one other than the one given.
    Statement mine;
    std::vector<CategoryClash> clashes;
    QSet<QString> named; // the clashes' batches (batchKey)
    qint64 total = 0;
    qint64 done = 0;
};

WorkStep DatabaseMerge::Planner::batchCategories(MergeWalk::Piece &piece, WorkProgress &progress)
{
    const QString what = QStringLiteral("the batches' categories");
    const auto stopped = [this, &what](const QString &error) {
        failed(what, error);
        return WorkStep::Failed;
    };
    if (!categories) {
        categories = std::make_shared<Categories>();
        // A file written before the stock corrections were kept has none.
        const Scalar corrected = merge.m_other.scalar(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                           " AND name = 'StockMovement' COLLATE NOCASE"));
        const Scalar rows = merge.m_other.scalar(QStringLiteral("SELECT count(*) FROM LocationItem"));
        if (!corrected.ok() || !rows.ok())
            return stopped(corrected.ok() ? rows.error() : corrected.error());
        categories->total = rows.toLongLong();
        const QString counting = QStringLiteral(" FROM LocationItem l WHERE %1 AND %2")
                                     .arg(GodownRows::isBatchRow(QStringLiteral("l")),
                                          BatchCategory::inUse(QStringLiteral("l")));
        // A batch's category as its documents name it, else as its file
        // counts it (a batch typed or corrected in): the other file may name
        // a category its items lack, which the merge brings in beside them.
        const auto category = [](bool corrected) {
            return QStringLiteral("coalesce(%1, %2)")
                .arg(BatchCategory::namedBy(QStringLiteral("l")),
                     BatchCategory::of(QStringLiteral("l"), corrected));
        };
        categories->theirs = merge.m_other.prepare(
            QStringLiteral("SELECT l.ItemCode, l.BatchNo, ")
            + category(corrected.toLongLong() > 0) + counting);
        if (!categories->theirs.isValid())
            return stopped(categories->theirs.error());
        categories->mine = merge.m_db.prepare(
            QStringLiteral("SELECT c FROM (SELECT ") + category(true)
            + QStringLiteral(" AS c") + counting
            + QStringLiteral(" AND l.ItemCode = ? AND l.BatchNo = ?)"
                             " WHERE c IS NOT NULL AND c <> ? COLLATE NOCASE LIMIT 1"));
        if (!categories->mine.isValid())
            return stopped(categories->mine.error());
    }
    Categories &walk = *categories;
    bool ended = false;
    while (piece.more()) {
        if (!walk.theirs.next()) {
            if (!walk.theirs.error().isEmpty())
                return stopped(walk.theirs.error());
            ended = true;
            break;
        }
        ++walk.done;
        // No item there holds the code: the batch counts in no category.
        if (walk.theirs.value(2).isNull())
            continue;
        // Named as this file names it: an item whose category changed here
        // brings its batch into its category here.
        const QString theirItem = walk.theirs.text(0).trimmed();
        const QString item = plan.renames.code(theirItem).trimmed();
        QString batch = walk.theirs.text(1).trimmed();
        // A renumbered production voucher's product comes in under its
        // new number.
        if (const auto renamed = plan.productBatches.constFind(batchKey(item, batch));
            renamed != plan.productBatches.constEnd())
            batch = *renamed;
        const QString category = plan.renames.item({walk.theirs.text(2), theirItem}).category;
        walk.mine.bindAll({item, batch, category});
        const bool clash = walk.mine.next();
        const QString mine = clash ? walk.mine.text(0) : QString();
        const QString error = walk.mine.error();
        walk.mine.reset();
        if (!error.isEmpty())
            return stopped(error);
        if (clash && !walk.named.contains(batchKey(item, batch))) {
            walk.named.insert(batchKey(item, batch));
            walk.clashes.push_back({item, batch, category, mine});
        }
    }
    progress.setStep(QStringLiteral("Planning the merge: ") + what);
    progress.setTotal(walk.total);
    progress.setDone(std::min(walk.done, walk.total));
    if (!ended)
        return WorkStep::More;
    if (!walk.clashes.empty()) {
        QStringList named;
        for (const CategoryClash &clash : walk.clashes)
            named << QStringLiteral("batch %1 of item %2 (category %3 in the other file, %4 here)")
                         .arg(clash.batch, clash.item, clash.theirs, clash.mine);
        merge.stop(QStringLiteral("Batches of the other file belong to another category here,"
                                  " and a batch row serves one category: %1. Merged, their stock"
                                  " would count under another item. Give such a batch another"
                                  " number in one of the files, then merge again.")
                       .arg(named.join(QStringLiteral("; "))));
        return WorkStep::Failed;
    }
    categories.reset();
    return WorkStep::Done;
}
