#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"
#include "core/ReportRun.h"
#include "print/ListingReport.h"
#include "print/QueryRows.h"

#include <QDate>
#include <QString>
#include <QStringList>

// A customer's account over a period as the ledger preview shows it: the
// balance brought forward to From, each of the party's bills of the period
// at what it posted to him, with what was paid when it was billed, each of its receipts and goods
// returned, and a closing row that states what is still to be received (or
// to be paid back) and so balances the Debit and Credit columns. Bills are
// the party's through their issue slips, receipts through their customer,
// returns through the credit their bill's returns posted to him, the opening
// through the Customers master. One query reads it all (the opening's sums
// over the earlier documents, then the period's documents in order); the
// rows are worked out from it as the print reads them, nothing written.
class ClientLedger
{
public:
    explicit ClientLedger(Database &db) : m_db(db) {}

    // The ledger's queries for the party (blanks trimmed) and the days From
    // to To, both counted, in the order they are read (what comes before
    // From is the opening, even when From is after To and the period lists
    // nothing).
    static QList<Print::QueryRows::Query> queries(const QString &party, const QDate &from,
                                                  const QDate &to);
    // The ledger's rows from what its queries read, in their order: Date, Particulars,
    // Details, Vch. No., Debit and Credit, the amounts as plain decimal
    // texts and a blank where there is none; the opening first and the
    // closing last, dated From and To.
    static QList<QVariantList> rows(const QList<QVariantList> &read, const QDate &from,
                                    const QDate &to);
    // The queries read and worked out; a failure says the ledger could not be
    // worked out, and why.
    Loaded<QList<QVariantList>> read(const QString &party, const QDate &from, const QDate &to);

    // The Debit column's total, two places halves to even, as "0.00": the
    // two totals of the preview (the closing row makes Credit's the same).
    static QString total(const QList<QVariantList> &rows);

    // The rows as the preview prints them: amounts with two decimals.
    static QList<QVariantList> printed(QList<QVariantList> rows);
    // The preview of the ledger's rows (as rows() gives them) of `party`
    // over the days From to To, with its totals.
    static Print::Listing listing(const QString &party, const QDate &from, const QDate &to,
                                  const QList<QVariantList> &ledger);
    // The same preview, its rows read and worked out as its pages are laid
    // out (the first page shown before the rest is read), its totals over
    // every row read.
    static Print::Listing preview(Database &db, const QString &party, const QDate &from,
                                  const QDate &to);

    class Fold;

    static const QStringList &captions();

private:
    // The preview's caption, heading and columns.
    static Print::Listing columns(const QString &party, const QDate &from, const QDate &to);

    Database &m_db;
};
