#pragma once

#include "books/DocumentLinks.h"
#include "core/Database.h"
#include "core/Loaded.h"
#include "core/ReportRun.h"
#include "core/RunningBalance.h"
#include "print/CompanyHeader.h"
#include "print/Report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

// The statement of one account: its opening balance, each of its postings
// with the running balance, the debit and credit totals and the closing
// balance with its side. The ledger window shows a period; the cash and bank
// book every posting the account has.
//
// Balances are signed, a debit balance above 0. The lines and their counter
// accounts are one query in date order on ixAccountLedgerAccount (the
// counter the other side of the same document, on ixAccountLedgerDocument),
// read a page at a time as the list shows them: nothing is written or
// counted before the first page shows, however long the account's history
// (the list counts the lines once it shows, while the program is idle). The
// balance is carried down the lines, rounded half to even to the paisa after
// each (RunningBalance); a page read out of order starts from the balance
// before its first line, from the kept totals of the months before
// (PostingTotals) and the postings of its own month. The opening, totals and
// closing come from the kept totals and the postings of the months at either
// end of the period, not from every line.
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

        // "Dr" for a balance above 0, else "Cr" (a zero balance too).
        static QString sideOf(double balance);
        QString side() const { return sideOf(closing); }
    };

    explicit AccountStatement(Database &db) : m_db(db) {}

    // The statement's figures: the master's opening and group, the
    // postings before From, the debits and credits of the span and the
    // closing; the group is the one the latest line of the span was posted
    // under, else the master's.
    Loaded<Summary> summarize(const Criteria &criteria);
    // Every line as the list shows it, the balance carried from `opening`
    // (the summary's): what the print takes.
    Loaded<QList<QVariantList>> lines(const Criteria &criteria, double opening);
    // The same as a report's run: the work works the summary out into
    // `summary`, and the list reads the lines a page at a time.
    ReportRun run(const Criteria &criteria, std::shared_ptr<Summary> summary);

    // The lines as the list shows them: Date, Type, Vch./Bill No, Account,
    // Debit, Credit, Balance (left empty, carried by the list), then the
    // stored date and the posting's rowid (hidden: where a page starts).
    static QString linesSql(Span span);
    // The lines after a given one, in the same order (by the account's index,
    // its date then rowid: a page after another starts at once, with no
    // OFFSET over the lines before it); the values are linesValues' and
    // then the line's stored date twice and its rowid.
    static KeysetOrder linesAfter(Span span);
    static QVariantList linesValues(const Criteria &criteria);
    static QStringList captions();
    // Each column's share of the grid, as the grid's width in twips divides;
    // the hidden columns 0.
    static QList<int> widthsTwips(int gridWidth);
    // The running balance of the lines of `account`: the balance column,
    // Debit and Credit, and the balance before any line (the master's opening
    // and every posting before the line).
    RunningBalance runningBalance(const QString &account);

    // The statement's reads, for the benches' and tests' query plans: the
    // balance before a day, the debits and credits before a day, and the
    // balance before a line (account, month of the line, its stored date,
    // its rowid).
    static QString openingSql();
    static QString sumsBeforeSql();
    static QString balanceBeforeLineSql();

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
    // The same, the period's lines read from `db` as the pages are laid
    // out (a preview shows the first page before the rest is read), the
    // totals the summary's.
    static Print::Report printed(const Print::CompanyProfile &company, const Summary &summary,
                                 Database &db);
    // A balance as printed: "1000.00  Dr", "300.00  Cr".
    static QString printedBalance(double balance);

private:
    // The statement's head, its table filled by `lines`, and its foot.
    static Print::Report printedWith(const Print::CompanyProfile &company, const Summary &summary,
                                     const std::function<void(Print::Table &table)> &lines);

    Database &m_db;
};
