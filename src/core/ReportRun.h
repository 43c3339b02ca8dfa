#pragma once

#include "core/ActionResult.h"
#include "core/KeysetOrder.h"
#include "core/Loaded.h"
#include "core/PickTicks.h"
#include "core/RunningBalance.h"
#include "core/WorkProgress.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

class Database;

// What a report window's criteria band holds when "&OK" is pressed, handed to
// its rules.
struct ReportCriteria
{
    QDate from; // the period, or the one day (from and to alike); invalid where the window has none
    QDate to;
    QString party;   // the party or account list's text, blanks trimmed
    int option = -1; // the option button or mode chosen, from 0; -1 where none
    QStringList ticked; // the object names of the ticked check boxes
    QString text;       // a text box's text as typed (a row count), where the window has one
    // Each filter slot's tick and chosen values, slot i at i (those the
    // choice hides included), where the window has filter slots.
    QList<FilterSlot> filters;
    // The object name of the criterion whose change listed the rows anew (a
    // list run as it is typed); empty for a run of the run button.
    QString changed;

    bool isTicked(const QString &name) const { return ticked.contains(name); }
};

// One run of a report's rules for its criteria: the work that works the
// rows out, and the one query that lists them.
//
// The work is done a bounded piece a call (a work table emptied, a few
// hundred rows written into it); what it keeps between calls lives in the
// function's captures and goes when the run ends, so a `Save` kept there and
// not committed rolls back. A report that its query alone lists has none.
// The work and the first reading of the query are one transaction: a work
// that fails, or a run that is cancelled, leaves every table, and the rows
// the window showed, as they were.
//
// The query is one SELECT with its own ORDER BY and its values bound to its
// ? marks; a list reads it a page at a time.
struct ReportRun
{
    std::function<WorkStep(WorkProgress &progress)> work;
    QString sql;
    QVariantList values;
    // The same rows, the same values bound, read as the count and totals
    // read them fastest, where the query walks an index for its order that
    // does not find them soonest (the period's index for the count, the
    // order's for the first page); empty: the query itself.
    QString countSql;
    // A column of the query's rows that carries a balance down them, worked
    // out as the list reads its pages (a ledger's); none for most reports.
    std::optional<RunningBalance> running;
    // How the list reads on after a row where its order is an index; none
    // where a page is read by OFFSET.
    std::optional<KeysetOrder> keyset;
    // The query's ORDER BY gives every row a place of its own (it ends in a
    // key, as a rowid): once the rows are counted, a page of the list's second
    // half is read from the end in the order turned round, as a keyset
    // order's is, past the rows after it rather than every row before.
    bool wholeOrder = false;
    // Criteria the rules refuse ("Please choose valid customer name..."),
    // told before the run: once the work is committed (it may still empty
    // its work table, as a refused report leaves it) the refusal is shown
    // with the focus it names, in place of the rows. Done where nothing is
    // refused.
    ActionResult refusal = ActionResult::succeeded();

    // A work done in one step by a fill that is one Save (a work table
    // emptied and filled), its failure's text handed on.
    static std::function<WorkStep(WorkProgress &progress)> inOneStep(
        std::function<ActionResult()> fill);

    bool refused() const { return !refusal.done; }
    // Every row of the query, each field as read: a report shown on paper
    // alone, whose rows are all printed.
    Loaded<QList<QVariantList>> readRows(Database &db, const QString &what) const;
};
