#pragma once

#include "core/ActionResult.h"

#include <QString>

#include <functional>
#include <memory>

class Database;
class Save;

// The four figures the other windows keep up to date as they go, worked
// out again from what they come from, for when they have drifted.
enum class RebuildKind {
    Stock,        // each item's stock, the sum of its batches
    Mrp,          // each item's MRP, the highest of its purchases in its unit
    PriceHistory, // the purchase price history, from every purchase
    Expiry,       // purchase lines' expiry dates, moved to the 1st of the month
};

// A rebuild walks its rows once, with one query, and writes through one
// statement prepared once and bound per row, all in one transaction: a
// failure, or a rebuild stopped half-way, leaves every table as it was.
//
// It runs a bounded piece at a time (next()), so long work can show it and
// take a Cancel between pieces; the four functions below run it whole.
class Rebuilds
{
public:
    // Told once a row: the row's text for the status line, in words ("Stock
    // of A1: 2.12", "MRP of A1, TAB, STRIP: 40"; "" for a row that shows none: one
    // passed over, or any row of the expiry reset), the rows done and the
    // rows in all (for the expiry reset, the lines moved of those to move:
    // a line moves every line of its item, batch and expiry at once).
    using Progress = std::function<void(const QString &row, qint64 done, qint64 total)>;

    // Sets each item's `ItemInfo.Quantity` to the exact sum of the batch rows
    // of `LocationItem` that belong to its category and code
    // (masters/BatchCategory.h), in one statement. A code without batch rows
    // keeps its stock. In the same transaction the tables the file keeps
    // itself (Schema::kept: the postings' totals through
    // Postings::rebuildTotals, the takings, the unbilled slips) are worked out
    // again from the rows they follow.
    static ActionResult refreshStock(Database &db, const Progress &progress = {});
    // Sets each item's `Rate` to the highest MRP of its purchase lines of
    // the same category, code and unit. A group without an MRP, or an item
    // bought only in other units, keeps its rate.
    static ActionResult resetMrp(Database &db, const Progress &progress = {});
    // Empties `PurPriceHistory` and fills it again: for each category, code
    // and unit, a row for each MRP the first time it was bought, in date
    // order, with its rise over the highest recorded before it (0 for the
    // first). A line without an MRP, or whose purchase has no `Purchase`
    // row, adds nothing; a first MRP of 0 adds no row.
    static ActionResult rebuildPriceHistory(Database &db, const Progress &progress = {});
    // Moves every purchase line's expiry date to the first day of its month.
    // Lines already on the 1st, or without an expiry, stay; the batch stock's
    // and the bill lines' expiries are not touched.
    static ActionResult resetExpiry(Database &db, const Progress &progress = {});
    static ActionResult run(Database &db, RebuildKind kind, const Progress &progress = {});

    // The question asked before the rebuild runs; empty for the stock
    // refresh, which asks none.
    static QString question(RebuildKind kind);
    // What the rebuild is, as its button says it.
    static QString title(RebuildKind kind);

    enum class State { More, Done, Failed };

    Rebuilds(Database &db, RebuildKind kind);
    ~Rebuilds();
    Rebuilds(const Rebuilds &) = delete;
    Rebuilds &operator=(const Rebuilds &) = delete;

    // The first call begins the transaction, counts the rows and starts the
    // walk; each later call handles up to `rows` rows, fewer where they have
    // taken a tenth of a second (a row that is a whole statement, as the
    // stock refresh's kept tables are, ends its call, so its text is shown);
    // the call after the last row commits. More until committed or failed.
    State next(const Progress &progress, int rows = kRowsPerStep);
    // The message to show at the end, valid once next() gave Done or Failed.
    const ActionResult &result() const { return m_result; }

    static constexpr int kRowsPerStep = 2000;

    class Walk;

private:
    State fail();

    Database &m_db;
    RebuildKind m_kind;
    // Declared before the walk: the walk's statements go first, then the
    // transaction rolls back if it was not committed.
    std::unique_ptr<Save> m_save;
    std::unique_ptr<Walk> m_walk;
    qint64 m_done = 0;
    qint64 m_total = 0;
    State m_state = State::More;
    ActionResult m_result;
};
