#pragma once

#include <QStringList>
#include <QVariantList>

#include <optional>

class Save;
namespace Schema {
struct Kept;
}

// The tables the file keeps itself (Schema::kept) when what they follow is
// changed wholesale rather than a document at a time.
namespace KeptTables {

// Works one kept table out again from the rows it follows, inside `save`.
// `fresh` names the kept tables already worked out again in the same save,
// which it may read instead (SaleItemYears adds up SaleItemMonths' rows).
// The kept tables over the whole history always add up their tables by
// year, which come before them.
bool refill(Save &save, const Schema::Kept &kept, const QStringList &fresh = {});

// Empties `tables` whole, inside `save`. A kept table that follows one of
// them is not told of each row going (millions of a bill's lines for one
// kept row each time): its triggers on the emptied tables are set aside,
// the tables emptied, the kept table worked out again from what is left and
// its triggers made again. A rollback of the save brings the triggers back
// with the rows.
bool emptyTables(Save &save, const QStringList &tables);

// The sale slips `slips` selects (a SELECT of IssueSlipNo, with `values`)
// are about to go whole, inside `save`: every bill of each slip, its lines
// and the slip. Their share is taken out of the kept sums of the bills and
// their lines (by month, day, item, party, taking account and tax) a statement a
// table, and those sums' triggers on the bills and lines are set aside, so
// the deletion does not take the share out again bill by bill and line by
// line (a year's deletion: half a million lines). Gives the kept tables set
// aside, for `remake` once the rows are gone; none on a failure. A kept
// table this does not know keeps its triggers and follows the deletion row
// by row as before.
std::optional<QStringList> takeOutSlips(Save &save, const QString &slips,
                                        const QVariantList &values);

// The kept sums of the sale bills and their lines that takeOutSlips and
// putInSlips work out themselves.
QStringList slipSums();

// The sale slips `slips` selects were written whole (bills, lines and slip)
// while the slipSums' triggers were set aside (setAside), as the merge
// brings in slips this file did not hold: their share is added to each kept
// sum a statement a table and the triggers are made again, inside `save`.
// The slips must have had no rows before, so that their whole share is new.
bool putInSlips(Save &save, const QString &slips, const QVariantList &values);

// Sets the triggers of the kept tables named aside, inside `save`, for a
// change that works their share out itself; `remake` makes them again (a
// rollback of the save brings them back too).
bool setAside(Save &save, const QStringList &kept);

// Makes the triggers of the kept tables named again, inside `save`.
bool remake(Save &save, const QStringList &kept);

} // namespace KeptTables
