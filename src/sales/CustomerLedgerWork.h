#pragma once

#include "core/ActionResult.h"
#include "core/Loaded.h"
#include "core/ReportRun.h"
#include "print/Report.h"

#include <QDate>
#include <QString>

#include <memory>

class Database;
namespace Print { struct CompanyProfile; }

// The work table CustomerLedger, one row per stored bill in its fifteen
// columns, and the two reports printed from it: a customer's ledger and the
// estimate of a period. Both fill the table the same way; only the first
// column and the bills taken differ. The table is emptied and filled in one
// transaction, so a failure leaves the rows of the last fill.
class CustomerLedgerWork
{
public:
    // What the customer ledger's footer shows.
    struct Summary
    {
        QString customer;
        double balances = 0;       // the bills' balances added up
        // The customer master's opening, as the client ledger reads it: what
        // was brought forward before his bills, each counted at its net less
        // what was paid when it was billed; 0 when he has none.
        double openingBalance = 0;
        double received = 0;       // the customer's receipts
        double returned = 0;       // the credit his bills' returns posted to him
        // Balances + opening balance - receipts - returns, as a whole number
        // with halves away from zero.
        QString grandTotal() const;
    };

    explicit CustomerLedgerWork(Database &db) : m_db(db) {}

    struct Filled
    {
        ActionResult result; // done, refused (with its message and focus) or failed
        Summary summary;
    };

    // Every bill of the customer (by the issue slip's name), 'Debit' first,
    // with the footer's figures. An empty name empties the table and is
    // refused.
    Filled fillCustomerLedger(const QString &customer);
    // Every bill dated from `from` through `to`, each headed with its slip's
    // name, then the blank row.
    ActionResult fillEstimate(const QDate &from, const QDate &to);

    // The same as a report's run, whose query lists the work table's rows
    // as the reports print them. The ledger's footer figures are in
    // `summary` once its work is done; an empty name is refused once the
    // emptied table is committed.
    ReportRun customerLedger(const QString &customer, std::shared_ptr<Summary> summary);
    ReportRun estimate(const QDate &from, const QDate &to);

    // The rows of the work table as the reports print them.
    Loaded<QList<QVariantList>> rows();

    static Print::Report customerLedgerReport(const Print::CompanyProfile &company,
                                              const Summary &summary,
                                              const QList<QVariantList> &rows);
    static QString estimateHeading(const QDate &from, const QDate &to);
    static Print::Report estimateReport(const Print::CompanyProfile &company, const QDate &from,
                                        const QDate &to, const QList<QVariantList> &rows);

private:
    // The customer's bills, or an empty table for an empty name.
    Filled fill(const QString &customer);
    static ActionResult checkCustomer(const QString &customer);

    Database &m_db;
};
