#pragma once

#include "books/DocumentLinks.h"
#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/ReportRun.h"

#include <QList>
#include <QString>
#include <QStringList>

// The profit and loss account over everything the database holds: the
// trading section down to the gross profit and the profit and loss section
// down to the net profit, written line by line into the work table Pnl, and
// the lists behind its heads (the stock items, a group's postings).
class ProfitAndLoss
{
public:
    explicit ProfitAndLoss(Database &db) : m_db(db) {}

    // Rewrites Pnl in one transaction, twelve rows in the statement's order.
    // Amounts are plain number texts; totals and profits are rounded half to
    // even to the paisa. A failure leaves the rows of the last computation.
    ActionResult calculate();
    // calculate as a report's run, its query the statement's rows.
    ReportRun run();

    // The statement's four columns in the order they were written.
    static const QString &statementSql();
    static QStringList statementCaptions();

    // What Enter on a cell of the statement lists: the head's text, trimmed
    // and compared exactly, in the column where it stands.
    struct Listing
    {
        enum class Kind { None, OpeningStock, ClosingStock, Postings };
        Kind kind = Kind::None;
        QString group; // the postings' group

        bool lists() const { return kind != Kind::None; }
    };
    static Listing listingAt(int column, const QString &text);

    // The listing's run: tmpGroupBalance emptied (whatever the cell holds),
    // and its query the list's rows; a group's postings are listed straight
    // from AccountLedger on the group's index, a page at a time. The
    // postings' list carries each row's stored date last, hidden, for the
    // document it opens.
    ReportRun list(const Listing &listing);
    static QStringList captions(const Listing &listing);
    // Twips widths of the listing's columns in a list `width` twips wide.
    static QList<int> widths(const Listing &listing, int width);
    // The list's column of the stored date (postings only).
    static constexpr int kPostingDayColumn = 7;

    // How a posting of the list opens its document: purchases and bills
    // read-only, vouchers as their account's list of the day.
    static DocumentLinks::Options documentLinks();

private:
    ActionResult emptyGroupTable();

    Database &m_db;
};
