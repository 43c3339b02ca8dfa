#pragma once

#include <QString>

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
// A batch without a row of its own moves the item's row alone. False when a
// statement failed; the save then holds the failure.
bool move(Save &save, const QString &category, const QString &itemCode, const QString &batchNo,
          double quantity);

} // namespace StockMoves
