#include "maintenance/merge/MergePlanner.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/FileIdentity.h"
#include "core/Schema.h"
#include "maintenance/merge/MergeCountedRows.h"
#include "maintenance/merge/MergeRenames.h"
#include "sales/BillPolicy.h"

#include <cmath>

// The batches' part of a merge's plan: what the other file's documents that
// come in move each batch by, what those kept once touch, and the opening
// rows and corrections this file lacks.

namespace {

using namespace MergeValues;
using DocumentKinds::Id;

// How a row of a document moved stock.
enum class Moved { Sold, Returned, In, Out, ByRecipe };

// The rows of a kind of the other file's documents that moved stock: the
// document's key, the item, the batch and the quantity, with the unit of a
// sale's line or return; a production's materials taken by its bill of
// materials by their code alone.
struct Move
{
    QString family;
    Moved moved;
    QString table; // counted for the progress
    QString sql; // its columns named k, i and b: the key, the item and the batch
    QString older; // for a file without the record of production's takings
    // Its rows are godown rows, their batch the item's category.
    bool godownRows = false;
};

// A batch (or a godown row) of the other file as this file names it, its
// item's code or category changed here (RenameRecord).
QString namedHere(const RenameRecord::Names &names, bool godownRow, const QVariant &item,
                  const QVariant &batch)
{
    if (names.empty())
        return batchKey(item, batch);
    if (godownRow) {
        const References::Item renamed = names.item({batch.toString(), item.toString()});
        return batchKey(renamed.code, renamed.category);
    }
    return batchKey(names.code(item.toString(), batch.toString()), batch);
}

QString itemNamedHere(const RenameRecord::Names &names, const QVariant &item)
{
    return names.code(item.toString()).trimmed().toCaseFolded();
}

std::vector<Move> movesOfStock()
{
    const QString production = DocumentKinds::of(Id::Production).header().name;
    const QString byRecipe = QStringLiteral(
        "SELECT d.PCode AS k, c.rowmaterialcode AS i, c.rowmaterialcategory AS b, 0, ''"
        " FROM ProductionDetails d"
        " JOIN ProductComposition c ON c.itemcode = d.ItemCode AND c.category = d.Category");
    return {
        {QStringLiteral("Sales"), Moved::Sold, QStringLiteral("SaleItems"),
         QStringLiteral("SELECT IssueSlipNo AS k, ItemCode AS i, BatchNo AS b, Quantity, Unit"
                        " FROM SaleItems"),
         {}},
        {QStringLiteral("Sales"), Moved::Returned, QStringLiteral("Cust_Replacement"),
         QStringLiteral("SELECT IssueSlipNo AS k, ItemCode AS i, BatchNo AS b, Quantity, Unit"
                        " FROM Cust_Replacement"),
         {}},
        {DocumentKinds::of(Id::Purchase).header().name, Moved::In, QStringLiteral("PurchaseItems"),
         QStringLiteral("SELECT PID AS k, ItemCode AS i, BatchNo AS b,"
                        " ifnull(Quantity, 0) + ifnull(FreeQty, 0), '' FROM PurchaseItems"),
         {}},
        {DocumentKinds::of(Id::PurchaseReturn).header().name, Moved::Out,
         QStringLiteral("Comp_Replacement"),
         QStringLiteral("SELECT SR AS k, ItemCode AS i, Batch AS b, Quantity, ''"
                        " FROM Comp_Replacement"),
         {}},
        {production, Moved::In, QStringLiteral("ProductionDetails"),
         QStringLiteral("SELECT PCode AS k, ItemCode AS i, PCode AS b, Quantity, ''"
                        " FROM ProductionDetails"),
         {}},
        {production, Moved::Out, QStringLiteral("ProductionMaterials"),
         QStringLiteral("SELECT PCode AS k, MaterialCode AS i, BatchNo AS b, Quantity, ''"
                        " FROM ProductionMaterials"),
         {}},
        // The godown rows production moves: the product's at its godown,
        // each material's where it was taken (a godown row's batch is the
        // item's category).
        {production, Moved::In, QStringLiteral("ProductionDetails"),
         QStringLiteral("SELECT PCode AS k, ItemCode AS i, Category AS b, Quantity, ''"
                        " FROM ProductionDetails"),
         {}, true},
        {production, Moved::Out, QStringLiteral("ProductionMaterials"),
         QStringLiteral("SELECT PCode AS k, MaterialCode AS i, MaterialCategory AS b, Quantity, ''"
                        " FROM ProductionMaterials"),
         {}, true},
        {production, Moved::ByRecipe, QStringLiteral("ProductionDetails"),
         byRecipe + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ProductionMaterials m"
                                   " WHERE m.PCode = d.PCode AND m.ItemCode = d.ItemCode"
                                   " AND m.Category = d.Category)"),
         byRecipe},
    };
}

} // namespace

// The walk of the moves, one kind of row after another; a sale's lines and
// returns move stock by the rule of the window that sold the bill, read
// once a slip from the other file's bill.
struct MergePlanner::Moves
{
    explicit Moves(Database &other)
        : all(movesOfStock()),
          soldBy(other.prepare(QStringLiteral(
              "SELECT BillType, FormDate FROM Sales WHERE IssueSlipNo = ? LIMIT 1")))
    {
    }

    // A sale's quantity in stock units; none on a failed read.
    std::optional<double> stockOf(const QVariant &slip, double quantity, const QString &unit)
    {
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
    }

    const std::vector<Move> all;
    size_t at = 0;
    Statement rows; // of all[at], once begun
    bool begun = false;
    // Every document of all[at] is kept once: only which batches (or
    // items) its rows name matters, gathered as read (item, 0x1f, batch).
    bool allKept = false;
    QSet<QByteArray> named;
    qint64 total = 0; // rows of every table walked
    std::vector<qint64> ends; // of the rows of all[0] ... all[i]
    qint64 done = 0;
    Statement soldBy;
    QHash<QString, const BillPolicy *> policies;
};

WorkStep MergePlanner::batches(MergeWalk::Piece &piece, WorkProgress &progress)
{
    const auto stopped = [this](const QString &error) {
        failed(QStringLiteral("the batches"), error);
        return WorkStep::Failed;
    };
    if (!moves) {
        moves = std::make_shared<Moves>(context.other);
        // The rows of every table walked, for the progress.
        for (const Move &move : moves->all) {
            const Scalar counted =
                context.other.scalar(QStringLiteral("SELECT count(*) FROM ") + quoted(move.table));
            moves->total += counted.ok() ? counted.toLongLong() : 0;
            moves->ends.push_back(moves->total);
        }
    }
    while (moves->at < moves->all.size()) {
        const Move &move = moves->all[moves->at];
        if (!moves->begun) {
            moves->begun = true;
            moves->allKept =
                plan.comingIn.value(move.moved == Moved::Returned ? move.table : move.family, -1)
                == 0;
            // Where every document is kept, only which batches its rows
            // name matters: each once, as the file tells them apart.
            const auto named = [&moves = *moves](const QString &sql) {
                return moves.allKept
                    ? QStringLiteral("SELECT DISTINCT 0, i COLLATE BINARY, b COLLATE BINARY"
                                     " FROM (%1)")
                          .arg(sql)
                    : sql;
            };
            moves->rows = context.other.prepare(named(move.sql));
            if (!moves->rows.isValid() && !move.older.isEmpty())
                moves->rows = context.other.prepare(named(move.older));
        }
        // An other file that lacks the table fails at its stage, which names
        // it (or, for an optional one, passes it over).
        Statement &rows = moves->rows;
        const bool sale = move.moved == Moved::Sold || move.moved == Moved::Returned;
        bool ended = !rows.isValid();
        while (!ended && piece.more()) {
            if (!rows.next()) {
                if (!rows.error().isEmpty())
                    return stopped(rows.error());
                ended = true;
                break;
            }
            ++moves->done;
            if (moves->allKept) {
                moves->named.insert(rows.utf8(1).toByteArray() + '\x1f' + rows.utf8(2).toByteArray());
                continue;
            }
            const QVariant key = rows.value(0);
            if (sale && !plan.sales.contains(numericKey(key)))
                continue; // a return of no bill, passed over
            // Every kind that moves stock is keyed by a number.
            const bool brought = plan.isBroughtIn(move.family, numericKey(key));
            if (move.moved == Moved::ByRecipe) {
                (brought ? plan.madeItems : plan.keptItems)
                    .insert(itemNamedHere(plan.renames, rows.value(1)));
                continue;
            }
            // Whatever names a renumbered voucher's product batch moves it
            // under its new number.
            QString batch = namedHere(plan.renames, move.godownRows, rows.value(1), rows.value(2));
            if (!move.godownRows)
                batch = plan.batchHere(batch);
            if (!brought) {
                plan.keptBatches.insert(batch);
                continue;
            }
            plan.batches.insert(batch);
            double quantity = rows.number(3);
            if (sale) {
                const std::optional<double> stock = moves->stockOf(key, quantity, rows.text(4));
                if (!stock)
                    return stopped(moves->soldBy.error());
                quantity = move.moved == Moved::Sold ? -*stock : *stock;
            } else if (move.moved == Moved::Out) {
                quantity = -quantity;
            }
            plan.moved[batch] += quantity;
        }
        progress.setStep(QStringLiteral("Planning the merge: the batches"));
        progress.setTotal(moves->total);
        progress.setDone(std::min(moves->done, moves->total));
        if (!ended)
            return WorkStep::More;
        for (const QByteArray &named : std::as_const(moves->named)) {
            const qsizetype cut = named.indexOf('\x1f');
            const QString item = QString::fromUtf8(named.left(cut));
            if (move.moved == Moved::ByRecipe)
                plan.keptItems.insert(itemNamedHere(plan.renames, item));
            else if (move.godownRows)
                plan.keptBatches.insert(namedHere(plan.renames, true, item,
                                                  QString::fromUtf8(named.mid(cut + 1))));
            else
                plan.keptBatches.insert(plan.batchHere(
                    namedHere(plan.renames, false, item, QString::fromUtf8(named.mid(cut + 1)))));
        }
        moves->named.clear();
        moves->done = moves->ends[moves->at];
        ++moves->at;
        moves->begun = false;
    }
    if (!returnsMoved() || !carries() || !typedStock())
        return WorkStep::Failed;
    moves.reset();
    return WorkStep::Done;
}

// The returns the other file added to a bill kept once move their batches.
bool MergePlanner::returnsMoved()
{
    for (const QVariantList &row : plan.returnsMoving) {
        const QString batch =
            plan.batchHere(namedHere(plan.renames, false, row.value(1), row.value(2)));
        const std::optional<double> stock =
            moves->stockOf(row.value(0), numberOf(row.value(3)), row.value(4).toString());
        if (!stock)
            return failed(QStringLiteral("the batches"), moves->soldBy.error());
        plan.batches.insert(batch);
        plan.moved[batch] += *stock;
    }
    return true;
}

bool MergePlanner::whichFile()
{
    const QString what = QStringLiteral("the files");
    // The merge is a write: a file without an identity takes one first.
    QString mine = FileIdentity::of(context.db);
    if (mine.isEmpty()) {
        if (!context.save.exec(FileIdentity::givingStatement()))
            return failed(what, context.save.error());
        mine = FileIdentity::of(context.db);
    }
    const QString theirs = FileIdentity::of(context.other);
    // The other file's godowns tell its godown rows from its batches.
    const Loaded<QStringList> godowns = context.other.readColumn(
        what, QStringLiteral("SELECT Location FROM Location"));
    if (!godowns.ok())
        return failed(what, godowns.message());
    for (const QString &godown : *godowns) {
        if (!godown.trimmed().isEmpty())
            plan.godowns.insert(godown.trimmed().toCaseFolded());
    }
    // A file that cannot say which it is keeps the rule of rows alike.
    plan.sameFile = true;
    plan.copyOrMerged = !theirs.isEmpty() && theirs == mine;
    if (theirs.isEmpty() || theirs == mine)
        return true;
    const QString recorded =
        QStringLiteral("SELECT 1 FROM MergedDocuments WHERE Family = ? AND OldKey = ? LIMIT 1");
    const Scalar here = context.save.scalar(recorded, {FileIdentity::mergedFileFamily(), theirs});
    if (!here.ok())
        return failed(what, here.error());
    if (here.hasRow()) {
        plan.copyOrMerged = true;
        return true;
    }
    // An older other file keeps no record of its merges: none of this one.
    const Scalar there =
        context.other.scalar(recorded, {FileIdentity::mergedFileFamily(), mine});
    plan.fileToRecord = theirs;
    plan.sameFile = plan.copyOrMerged = !mine.isEmpty() && there.ok() && there.hasRow();
    return true;
}

// An opening row or a correction of the other file comes in, and so does the
// stock it stands for (a correction's row holds what it changed), but for
// one this file holds (MergeCountedRows): that one is here already.
bool MergePlanner::typedStock()
{
    const auto failed = [this](const QString &error) {
        return MergePlanner::failed(QStringLiteral("the batches"), error);
    };
    for (const QString &table : DocumentKinds::rowIdentityTables()) {
        const std::vector<Value> columns =
            MergeCountedRows::columnsOf(table, plan.identified.contains(table));
        // A row of an older file is known by the identity its upgrade gives it.
        const bool identified = plan.identified.contains(table);
        const QString list = columnList(columns, QStringLiteral("%1"), QStringLiteral(", "))
            + (identified ? QString() : QStringLiteral(", ") + plan.theirIdentity(table));
        Statement theirs =
            context.other.prepare(QStringLiteral("SELECT %1 FROM %2").arg(list, quoted(table)));
        if (!theirs.isValid())
            continue;
        MergeCountedRows counted(context.db, table, columns, plan.sameFile);
        if (!counted.isValid())
            return failed(counted.error());
        if (plan.sameFile && plan.renames.empty()
            && MergeCountedRows::alikeInBoth(context.db, context.other, table, columns)) {
            counted.allHeld();
            plan.countedAlike.insert(table);
        }
        const int item = positionOf(columns, QStringLiteral("ItemCode"));
        const int batch = positionOf(columns, QStringLiteral("BatchNo"));
        const int quantity = positionOf(columns, QStringLiteral("Quantity"));
        // An opening row takes what the other file's carries say of it.
        const int identity = table == QLatin1String("OpeningStock")
            ? positionOf(columns, Schema::documentIdentity())
            : -1;
        Statement present = context.db.prepare(
            QStringLiteral("SELECT 1 FROM OpeningStock WHERE %1 = ? LIMIT 1")
                .arg(Schema::documentIdentity()));
        if (!present.isValid())
            return failed(present.error());
        // The row of the batch here, where this file removed the one the
        // other file's carry went into (an opening typed again): the first,
        // as a carry here adds to the first.
        Statement ofTheBatch = context.db.prepare(
            QStringLiteral("SELECT %1 FROM OpeningStock WHERE ItemCode = ? AND Category = ?"
                           " AND BatchNo = ? ORDER BY rowid LIMIT 1")
                .arg(Schema::documentIdentity()));
        if (!ofTheBatch.isValid())
            return failed(ofTheBatch.error());
        const int category = positionOf(columns, QStringLiteral("Category"));
        // A row is found here as this file names its item.
        MergeRenames renames(table, columns);
        while (theirs.next()) {
            QVariantList values;
            for (int c = 0; c < int(columns.size()); ++c)
                values << theirs.value(c);
            const QString key =
                namedHere(plan.renames, false, values.value(item), values.value(batch));
            QString renameError;
            if (!renames.rename(plan.renames, plan.godowns, context.db, values, renameError))
                return failed(renameError);
            const std::optional<bool> held =
                counted.held(values, identified ? QVariant() : theirs.value(int(columns.size())));
            if (!held)
                return failed(counted.error());
            const QString row = identity < 0 ? QString() : values.value(identity).toString();
            const auto carried =
                row.isEmpty() ? carriedStock.constEnd() : carriedStock.constFind(row);
            const bool anyCarried = carried != carriedStock.constEnd();
            if (*held) {
                plan.keptBatches.insert(key);
                // Held here: it gains what documents this file never knew
                // carried into it, and the batch moves with it.
                if (!anyCarried || std::abs(carried->unknown) < 1e-9)
                    continue;
                present.bindAll({row});
                const bool here = present.next();
                const QString error = present.error();
                present.reset();
                if (!error.isEmpty())
                    return failed(error);
                QString into = row;
                if (!here) {
                    const QVariantList batchKey{values.value(item), values.value(category),
                                                values.value(batch)};
                    ofTheBatch.bindAll(batchKey);
                    into = ofTheBatch.next() ? ofTheBatch.text(0) : QString();
                    const QString lookError = ofTheBatch.error();
                    ofTheBatch.reset();
                    if (!lookError.isEmpty())
                        return failed(lookError);
                    // None left either: the batch takes a row of its own,
                    // priced and dated as the other file's.
                    if (into.isEmpty()) {
                        Plan::OpeningMade &made = plan.openingsMade[key];
                        made.itemCode = values.value(item);
                        made.category = values.value(category);
                        made.batchNo = values.value(batch);
                        made.rate = values.value(positionOf(columns, QStringLiteral("Rate")));
                        made.expiry = values.value(positionOf(columns, QStringLiteral("Exp")));
                        made.quantity += carried->unknown;
                    }
                }
                if (!into.isEmpty())
                    plan.openingGains[into] += carried->unknown;
                plan.batches.insert(key);
                plan.moved[key] += carried->unknown;
                continue;
            }
            // New here: less what documents this file knows carried into it,
            // which move the batch here already; under the batch it comes in
            // as, a renumbered voucher's product under its new number.
            double coming = numberOf(values.value(quantity));
            const QString into = plan.batchHere(key);
            if (anyCarried && std::abs(carried->known) >= 1e-9) {
                plan.keptBatches.insert(into);
                coming -= carried->known;
                if (std::abs(coming) < 1e-9) {
                    plan.openingKept.insert(row);
                    continue;
                }
                plan.openingLess[row] = carried->known;
            }
            plan.batches.insert(into);
            plan.moved[into] += coming;
        }
        if (!theirs.error().isEmpty())
            return failed(theirs.error());
    }
    return true;
}
