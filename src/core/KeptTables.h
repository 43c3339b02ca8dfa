#pragma once

#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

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

// The kept tables named worked out again one after another, inside a save,
// a part at a time, so that long work tells how far it is between parts
// rather than once a table: a table of the bills' sums by day or month a
// run of months of bills at a time (their dates' index finds them), the
// postings' totals a run of postings at a time (each run's sums added up
// once all are in), each party's lines by item a run of slips at a time,
// any other at once. A table filled by runs of months
// keeps its indexes, each run's rows going into them as they come; any
// other table's own indexes are dropped as it is emptied and made again
// once it is filled, each index a part of its own. A table that marks itself
// (Schema::Kept::marker) has its marker written last.
struct RefillParts
{
    // A run of months holds about this many bills at most (a month with
    // more is a run alone): its statement, the rows going into the table's
    // indexes too, takes well under a second.
    qint64 billsPerPart = 16000;
    // The postings' totals are added up this many rowids at a time.
    qint64 postingsPerPart = 100000;
    // A call of Refills::next goes on with the parts of its table this long.
    qint64 msPerCall = 250;
    // The bills' lines by year are added up from their months a run of
    // items at a time, of about this many kept months' rows (an item with
    // more is a run alone).
    qint64 itemMonthsPerPart = 250000;
    // Each party's lines by item and slip are worked out this many slip
    // numbers at a time.
    qint64 slipsPerPart = 10000;
};

class Refills
{
public:
    // `fresh` as for refill(); each table worked out joins it.
    explicit Refills(std::vector<const Schema::Kept *> tables, QStringList fresh = {},
                     RefillParts parts = {});
    ~Refills();
    Refills(const Refills &) = delete;
    Refills &operator=(const Refills &) = delete;

    enum class Step {
        Part,   // some parts of a table done, more of it to do
        Table,  // a table finished
        Failed, // the save has failed
    };
    // Runs the parts of the table in hand for about a quarter of a second
    // (`msPerCall`; one part at least), stopping once the table is finished.
    Step next(Save &save);

    bool done() const { return m_table >= m_tables.size(); }
    int tablesDone() const { return int(m_table); }
    int tables() const { return int(m_tables.size()); }
    // The parts of the table in hand, known once it is begun.
    int partsDone() const { return m_part; }
    int parts() const { return int(m_parts.size()); }
    const QStringList &fresh() const { return m_fresh; }

private:
    struct Month
    {
        QString month;
        qint64 bills;
    };
    bool begin(Save &save);
    bool beginRows(Save &save, const Schema::Kept &kept);
    bool beginFill(Save &save, const Schema::Kept &kept);
    bool beginYearsFromMonths(Save &save);
    void finish();
    const std::vector<Month> *months(Save &save);

    std::vector<const Schema::Kept *> m_tables;
    QStringList m_fresh;
    RefillParts m_sizes;
    size_t m_table = 0;
    bool m_begun = false;
    std::vector<std::function<bool(Save &)>> m_parts;
    int m_part = 0;
    // The bills' months with their bills, read once for every table.
    std::optional<std::vector<Month>> m_months;
};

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
// their lines (by month, day, item, party, a party's items, taking account, tax, C-form
// client and patient) a statement a table, the slips out of the kept sets of slips
// (UnbilledSlips, UncoveredCFormSlips) by one statement each, and those
// tables' triggers on the bills, lines and slips are set aside, so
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

// Runs `change`, which takes most of `table`'s rows, with the table's
// indexes dropped, and makes them again from the rows left: a sort of what
// stays rather than every row going taken out of each index in turn. Inside
// `save`; a rollback brings the indexes back as they were.
bool withoutIndexes(Save &save, const QString &table, const std::function<bool()> &change);

// Runs `change`, which adds about `adding` rows to `table` (a record of what
// a reset removed and carried): withoutIndexes where those are a thousand
// or more and at least as many as the table holds, else as it stands.
bool addingMany(Save &save, const QString &table, qint64 adding,
                const std::function<bool()> &change);

} // namespace KeptTables
