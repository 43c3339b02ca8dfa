#include "maintenance/merge/MergePlanner.h"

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

// A batch's category is worked out from its item's rows in ItemInfo, the
// purchase lines, opening rows, production vouchers and corrections (the
// tables below, BatchCategory::of and namedBy): where an item's rows there
// are alike in both files, each of its batches belongs to one category in
// both, and no batch of it can clash. So each file's rows are summed up per
// item in one read (rowsdigest), and only the batch rows of the items whose
// sums differ are worked out and looked up; a batch row named otherwise
// here (a rename, a renumbered voucher, blanks about its code) is looked up
// as before.
const char *const kCategorySources[] = {
    "SELECT lower(ItemCode) AS k, 'i' AS t, ItemCode AS a, Category AS b, NULL AS c FROM ItemInfo",
    "SELECT lower(ItemCode), 'p', ItemCode, BatchNo, Category FROM PurchaseItems",
    "SELECT lower(ItemCode), 'o', ItemCode, BatchNo, Category FROM OpeningStock",
    "SELECT lower(ItemCode), 'd', ItemCode, PCode, Category FROM ProductionDetails",
    "SELECT lower(ItemCode), 'm', ItemCode, BatchNo, Category FROM StockMovement",
};

// Per item (its code in lower case), the sum of its rows of the tables a
// batch's category is worked out from; none on a failed read.
std::optional<QHash<QString, qint64>> categorySums(Database &db)
{
    QStringList sources;
    for (const char *source : kCategorySources)
        sources << QLatin1String(source);
    Statement sums = db.prepare(
        QStringLiteral("SELECT k, rowsdigest(t, a, b, c) FROM (%1) GROUP BY k")
            .arg(sources.join(QStringLiteral(" UNION ALL "))));
    QHash<QString, qint64> found;
    while (sums.next())
        found.insert(sums.isNull(0) ? QString() : sums.text(0), sums.integer(1));
    if (!sums.isValid() || !sums.error().isEmpty())
        return std::nullopt;
    return found;
}

} // namespace

struct MergePlanner::Categories
{
    // The other file's batch rows that count in a category, with it; where
    // only some items can clash (`differing`), of one row (by its rowid),
    // the rows walked by `rows`.
    Statement theirs;
    std::optional<QSet<QString>> differing;
    Statement rows;
    // The category here of the batch row of an item and number, where it
    // counts in one other than the one given.
    Statement mine;
    std::vector<CategoryClash> clashes;
    QSet<QString> named; // the clashes' batches (batchKey)
    qint64 total = 0;
    qint64 done = 0;
};

// The items (their codes in lower case) whose rows a batch's category is
// worked out from differ between the files; none where a file's cannot be
// summed up (every row is then looked up).
std::optional<QSet<QString>> MergePlanner::differingItems()
{
    const std::optional<QHash<QString, qint64>> mine = categorySums(context.db);
    const std::optional<QHash<QString, qint64>> theirs = categorySums(context.other);
    if (!mine || !theirs)
        return std::nullopt;
    QSet<QString> differing;
    for (auto item = theirs->cbegin(); item != theirs->cend(); ++item) {
        const auto here = mine->constFind(item.key());
        if (here == mine->cend() || *here != item.value())
            differing.insert(item.key());
    }
    for (auto item = mine->cbegin(); item != mine->cend(); ++item) {
        if (!theirs->contains(item.key()))
            differing.insert(item.key());
    }
    return differing;
}

WorkStep MergePlanner::batchCategories(MergeWalk::Piece &piece, WorkProgress &progress)
{
    const QString what = QStringLiteral("the batches' categories");
    const auto stopped = [this, &what](const QString &error) {
        failed(what, error);
        return WorkStep::Failed;
    };
    if (!categories) {
        categories = std::make_shared<Categories>();
        // A file written before the stock corrections were kept has none.
        const Scalar corrected = context.other.scalar(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                           " AND name = 'StockMovement' COLLATE NOCASE"));
        const Scalar rows = context.other.scalar(QStringLiteral("SELECT count(*) FROM LocationItem"));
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
        // A rename here, or a voucher renumbered, names a batch otherwise
        // here: every row is looked up.
        if (plan.renames.empty() && plan.productBatches.isEmpty() && corrected.toLongLong() > 0)
            categories->differing = differingItems();
        categories->theirs = context.other.prepare(
            QStringLiteral("SELECT l.ItemCode, l.BatchNo, ")
            + category(corrected.toLongLong() > 0) + counting
            + (categories->differing ? QStringLiteral(" AND l.rowid = ?") : QString()));
        if (!categories->theirs.isValid())
            return stopped(categories->theirs.error());
        if (categories->differing) {
            categories->rows = context.other.prepare(QStringLiteral(
                "SELECT rowid, ItemCode, BatchNo, lower(ItemCode) FROM LocationItem"));
            if (!categories->rows.isValid())
                return stopped(categories->rows.error());
        }
        categories->mine = context.db.prepare(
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
        Statement &read = walk.differing ? walk.rows : walk.theirs;
        if (!read.next()) {
            if (!read.error().isEmpty())
                return stopped(read.error());
            ended = true;
            break;
        }
        ++walk.done;
        if (walk.differing) {
            // A row of an item alike in both files, found here as it is
            // named there, cannot clash.
            const QString code = read.text(1);
            const QString number = read.text(2);
            if (!read.isNull(2) && !read.isNull(3) && !walk.differing->contains(read.text(3))
                && code == code.trimmed() && number == number.trimmed())
                continue;
            walk.theirs.bindAll({read.value(0)});
            const bool counts = walk.theirs.next();
            if (!walk.theirs.error().isEmpty())
                return stopped(walk.theirs.error());
            if (!counts) {
                walk.theirs.reset();
                continue;
            }
        }
        // No item there holds the code: the batch counts in no category.
        if (walk.theirs.value(2).isNull()) {
            if (walk.differing)
                walk.theirs.reset();
            continue;
        }
        // Named as this file names it: an item whose category changed here
        // brings its batch into its category here.
        const QString theirItem = walk.theirs.text(0).trimmed();
        QString batch = walk.theirs.text(1).trimmed();
        const QString item = plan.renames.code(theirItem, batch).trimmed();
        // A renumbered production voucher's product comes in under its
        // new number.
        if (const auto renamed = plan.productBatches.constFind(batchKey(item, batch));
            renamed != plan.productBatches.constEnd())
            batch = *renamed;
        const QString category = plan.renames.item({walk.theirs.text(2), theirItem}).category;
        if (walk.differing)
            walk.theirs.reset();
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
        context.stop(QStringLiteral("Batches of the other file belong to another category here,"
                                  " and a batch row serves one category: %1. Merged, their stock"
                                  " would count under another item. Give such a batch another"
                                  " number in one of the files, then merge again.")
                       .arg(named.join(QStringLiteral("; "))));
        return WorkStep::Failed;
    }
    categories.reset();
    return WorkStep::Done;
}
