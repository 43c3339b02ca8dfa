#pragma once

#include "core/WorkProgress.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// What a report window's criteria band holds when "&OK" is pressed, handed to
// its rules.
struct ReportCriteria
{
    QDate from; // the period; invalid where the window has none
    QDate to;
    QString party;   // the party or account list's text, blanks trimmed
    int option = -1; // the option button or mode chosen, from 0; -1 where none
    QStringList ticked; // the object names of the ticked check boxes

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
};
