#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"
#include "core/ReportRun.h"
#include "print/CompanyHeader.h"
#include "print/Report.h"

#include <QDate>
#include <QList>
#include <QStringList>

// The back-log of the purchase orders of one day: each order line with the
// quantity ordered and the quantity received so far on the purchases made
// against the order, through the work table BackLog, and its printed report.
class PurchaseBackLog
{
public:
    explicit PurchaseBackLog(Database &db) : m_db(db) {}

    // Empties BackLog.
    ActionResult empty();
    // Refills BackLog, in one transaction: one row per order line of the
    // orders dated `day`, every value as text, the received quantity the sum
    // of the purchase lines of the same category and code on the purchases
    // that name the order ("0" when there are none; free quantities are not
    // counted), then a row of five single spaces.
    ActionResult fill(const QDate &day);
    // The fill as a report's run, whose query lists BackLog's rows.
    ReportRun run(const QDate &day);
    // BackLog's rows as written: PONo, Category, ItemCode, Quantity, Received.
    Loaded<QList<QVariantList>> rows();

    // "Purchase Order Back Log : " and the day.
    static QString heading(const QDate &day);
    // The report over BackLog's rows, under the company's header.
    static Print::Report report(const Print::CompanyProfile &company, const QDate &day,
                                const QList<QVariantList> &rows);

private:
    Database &m_db;
};
