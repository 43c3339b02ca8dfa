#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/ReportRun.h"

#include <QDate>
#include <QString>
#include <QStringList>

// A customer's account over a period as the ledger preview shows it, built
// into the work table Ledger: the balance brought forward to From, each of
// the party's bills of the period with what was paid when it was billed,
// each of its receipts and goods returned, and a closing row that states
// what is still to be received (or to be paid back) and so balances the
// Debit and Credit columns. Bills are the party's through their issue
// slips, receipts through their customer, returns through the credit their
// bill's returns posted to him, the opening through the Customers master.
class ClientLedger
{
public:
    explicit ClientLedger(Database &db) : m_db(db) {}

    // Rewrites Ledger in one transaction for the party (blanks trimmed) and
    // the days From to To, both counted. A failure leaves the last build's
    // rows and says why.
    ActionResult fill(const QString &party, const QDate &from, const QDate &to);
    // The fill as a report's run, its query the rows as written.
    ReportRun run(const QString &party, const QDate &from, const QDate &to);

    // The Debit column's total, two places halves to even, as "0.00": the
    // two totals of the preview (the closing row makes Credit's the same).
    static QString total(const QList<QVariantList> &rows);

    // The rows as the preview prints them: amounts with two decimals.
    static QList<QVariantList> printed(QList<QVariantList> rows);

    static const QString &rowsSql();
    static const QStringList &captions();

private:
    Database &m_db;
};
