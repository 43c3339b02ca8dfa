#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/ReportRun.h"

#include <QDate>
#include <QString>

// The GST charged on sales per tax name of the tax master over a period:
// the tax on the bills' headers and on their lines, in whole rupees, through
// the work table tmpTaxReport.
class GstReport
{
public:
    explicit GstReport(Database &db) : m_db(db) {}

    // Rewrites tmpTaxReport in one transaction: one row per tax of the
    // master, in the order it was stored (From, To, the name, 0, the
    // amount), then the closing row ('', '', '', 0, 0). A name's amount is
    // the header tax plus the line tax of the period's bills, rounded half
    // to even to whole rupees. A failure leaves the last run's rows.
    ActionResult fill(const QDate &from, const QDate &to);
    // The fill as a report's run: its query lists the tax rows (an empty
    // serial, the name, the amount), the closing row left out, so the
    // total is the sum of the rounded amounts.
    ReportRun run(const QDate &from, const QDate &to);

    // The query the fill reads the taxes and their two sums by.
    static QString sumsSql();
    static const QString &rowsSql();

private:
    Database &m_db;
};
