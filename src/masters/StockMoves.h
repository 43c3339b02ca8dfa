#pragma once

#include "core/ActionResult.h"

#include <QString>

#include <optional>

class Database;
class Save;

// Stock is kept twice: per batch in LocationItem (item code and batch) and
// per item in ItemInfo (category and code). Every sale, return, bill
// deletion, purchase and purchase return moves both through here, so the
// item's figure stays the sum of its batches.
namespace StockMoves {

// Moves the batch row of the item code and batch and the item's row of the
// category and code by `quantity` (negative takes stock out), inside the
// caller's save. A figure is kept as it comes, a share of a pack included
// (a third of a strip of three), so that what a line takes and what it gives
// back cancel exactly; only the noise of binary arithmetic is settled (a
// figure within a billionth of one of six decimals becomes that figure, so a
// strip sold tablet by tablet ends at 0, not 5.6e-17). Screens show stock
// through Numbers::stockText.
// A move that finds no batch row of the code and batch, or no item row of
// the category and code, is refused (Save::refuse): item and batches would
// part. A sale and production's drawing of raw materials may leave a batch
// below zero, the user having agreed to the shortage. False when refused or
// when a statement failed; the save then holds which.
bool move(Save &save, const QString &category, const QString &itemCode, const QString &batchNo,
          double quantity);

// The same move for stock that came in and is taken back: a purchase line
// changed, moved to another batch or removed, a return, a production
// reversed. What has gone out since (sold, sent back, counted lower) is no
// longer there to take: a move that would leave the batch below zero is
// refused, naming the bills that sold from the batch.
bool takeBack(Save &save, const QString &category, const QString &itemCode,
              const QString &batchNo, double quantity);

// Takes away the batch row of the item code and batch where it holds no
// stock and no line of a bill, a purchase, a return or an opening names the
// batch: a line keeps its batch to be read back, returned and reported.
bool dropEmptyBatch(Save &save, const QString &itemCode, const QString &batchNo);

// A batch row names no category: the documents that brought stock into it
// do (BatchCategory). Where the last of them leaves it (a purchase line
// removed or moved to another batch) or none here names it (a merge's sale
// from a batch whose purchase this file removed) while bills still sell from
// it, the batch would count under the first category holding the code, not
// the one its sale lines name: an opening row of nothing in their category
// names it. `salesWhere` picks the sale lines (SaleItems s) to look at.
bool keepSoldCategory(Save &save, const QString &salesWhere, const QVariantList &values);

// What takeBack refuses of taking `quantity` (below 0) out of the batch as it
// stands, read before anything is written so a window can say it before its
// questions; a failed read as a failure. None when the move may go.
std::optional<ActionResult> takeBackRefusal(Database &db, const QString &category,
                                            const QString &itemCode, const QString &batchNo,
                                            double quantity);

// A batch row holds an item code and a batch number, not a category: stock
// brought into, or counted into, a batch that another category of the code
// holds (BatchCategory) would merge into that category's batch, and the two
// categories' stock would part from their batches. Every path that writes a
// batch row for an item asks this first: refused, the focus on `focus`, where
// the batch belongs to another category and is in use (a purchase line, an
// opening row or a production voucher names it, or it holds stock); a row
// left empty by documents no longer stored (a reset's) holds nothing to part
// and is taken over. A failed read as a failure.
std::optional<ActionResult> otherCategoryRefusal(Database &db, const QString &category,
                                                 const QString &itemCode, const QString &batchNo,
                                                 const QString &focus);

// Logs a counted change of a batch's stock, `change` (the count less what the
// batch held), dated today under `category`, for the stock register: a
// 'CORRECTION' row of StockMovement, which the register counts in or out.
// Every path that sets a batch to a counted figure calls it in its save.
bool recordCount(Save &save, const QString &category, const QString &itemCode,
                 const QString &batchNo, double change);

} // namespace StockMoves
