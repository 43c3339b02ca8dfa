#pragma once

#include "books/DocumentLinks.h"
#include "core/Database.h"
#include "core/Loaded.h"
#include "core/ReportRun.h"
#include "core/print/CompanyHeader.h"
#include "core/print/Report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

// The statement of one account: its opening balance, each of its postings
// with the running balance, the debit and credit totals and the closing
// balance with its side, written into the work table `Ledger` one row per
// posting. The ledger window shows a period; the cash and bank book every
// posting the account has.
//
// Balances are signed, a debit balance above 0. The lines and their counter
// accounts come from one query in date order on ixAccountLedgerAccount (the
// counter the other side of the same document, on ixAccountLedgerDocument),
// the balance carried in that one pass and rounded half to even to the paisa
// after each line.
class AccountStatement
{
public:
    enum class Span {
        // The postings from From through To, after an opening of the master's
        // opening balance and every posting before From, so the closing is
        // the account's balance at To.
        Period,
        // Every posting of the account, after the master's opening balance.
        WholeHistory,
    };

    struct Criteria
    {
        QString account; // blanks around it are not part of the name
        QDate from;
        QDate to;
        Span span = Span::Period;
    };

    // What the window's labels and the print show.
    struct Summary
    {
        QString account;
        QString group; // the postings' account group, else the master's
        QDate from;
        QDate to;
        double opening = 0;
        double debit = 0;
        double credit = 0;
        double closing = 0;
        qint64 lines = 0;

        // "Dr" for a balance above 0, else "Cr" (a zero balance too).
        static QString sideOf(double balance);
        QString side() const { return sideOf(closing); }
    };

    explicit AccountStatement(Database &db) : m_db(db) {}

    // The whole statement written into Ledger in one Save; a failure leaves
    // the last statement there.
    Loaded<Summary> build(const Criteria &criteria);
    // The same as a report's run: the work writes a few thousand lines a
    // step, telling how far it is; `summary` holds the figures once it is
    // done. Its query lists Ledger as the grid shows it.
    ReportRun run(const Criteria &criteria, std::shared_ptr<Summary> summary);

    // Ledger's rows in the order written: Date, Type, Vch./Bill No, Account,
    // Debit, Credit, Balance.
    static QString rowsSql();
    static QStringList captions();
    // Each column's share of the grid, as the grid's width in twips divides.
    static QList<int> widthsTwips(int gridWidth);

    // The statement's reads, for the benches' and tests' query plans.
    static QString linesSql(Span span);
    static QString openingSql();
    static QString countSql(Span span);

    // Where the document behind a line opens: every kind (payments, receipts
    // and journals by number, the other vouchers as the list of the line's
    // account and day); the ledger's bills and purchases to be changed, the
    // book's read-only.
    static DocumentLinks::Options ledgerLinks();
    static DocumentLinks::Options bookLinks();

    // The printed statement: the company, the account and its group, the
    // period, the opening, the lines (amounts "0.00"), the totals and the
    // closing, each balance without sign beside its side.
    static Print::Report printed(const Print::CompanyProfile &company, const Summary &summary,
                                 const QList<QVariantList> &rows);
    // A balance as printed: "1000.00  Dr", "300.00  Cr".
    static QString printedBalance(double balance);

private:
    struct Builder;

    Database &m_db;
};
