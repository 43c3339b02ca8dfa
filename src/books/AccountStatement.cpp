/*
 * Works out the ledger of one account: the opening balance, the postings with a balance carried
 * down them, the totals and the closing balance, and lays it out for print. The figures come from
 * kept totals and short sums, apart from the lines; the lines come from one query whose balance
 * column stays NULL until a RunningBalance fills it. The lines can be read whole, handed on as a
 * ReportRun or read while printing. These ways share the same SQL, bound values and field order,
 * so a change to one of them reaches all.
 */
#include "books/AccountStatement.h"

#include "core/AmountRules.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/Postings.h"
#include "core/SafeText.h"
#include "print/QueryRows.h"
#include "print/Report.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QString kNotWorkedOut = QStringLiteral("The ledger could not be worked out.");
const QString kSaleType = QStringLiteral("Sale");
const QString kPurchaseType = QStringLiteral("Purchase");

// Where the lines' fields stand in linesSql.
enum LineField { DateShown, Type, Number, Counter, Debit, Credit, Balance, StoredDate, RowId };

// The account's postings, in date order then as written, with the counter
// text of each: a sale's bill type, "Purchase", or the other account of the
// same document.
QString linesSelect(const QString &where)
{
    // The question marks are bound in the order of the text: the sale type, the purchase type
    // twice, the account, then those of the added condition. SQLite refuses a query whose INDEXED
    // BY names a missing or unusable index, so that index must keep its name and its use. Both
    // texts go into one arg() call, so a percent sign in the first is not taken for a place
    // marker.
    return QStringLiteral(
               "SELECT %1, l.Type, ifnull(l.BillNo, '') || ' ',"
               " ifnull(CASE WHEN l.Type = ? COLLATE BINARY THEN l.BillType"
               " WHEN l.Type = ? COLLATE BINARY THEN ?"
               " ELSE (SELECT o.AccName FROM AccountLedger o"
               " WHERE o.Type = l.Type AND o.BillType = l.BillType AND o.BillNo = l.BillNo"
               " AND o.AccName <> l.AccName LIMIT 1) END, '') || ' ',"
               " ifnull(l.Debit, 0), ifnull(l.Credit, 0), NULL, l.BillDate, l.rowid"
               " FROM AccountLedger l INDEXED BY ixAccountLedgerAccount"
               " WHERE l.AccName = ?%2 ORDER BY l.BillDate, l.rowid")
        .arg(Dates::displaySql(QStringLiteral("l.BillDate")), where);
}

// The debits and the credits before a day (account, its month, the day).
struct Sums
{
    double debit = 0;
    double credit = 0;
};

std::optional<Sums> sumsBefore(Database &db, const QString &account, const QString &day)
{
    const Rows rows = db.select(AccountStatement::sumsBeforeSql(),
                                {account, Postings::monthOf(day), day});
    // No value means a failed read. An account without postings gives 0 and 0, since total()
    // returns 0 where sum() would return NULL.
    if (!rows.ok() || rows.isEmpty())
        return std::nullopt;
    return Sums{rows.at(0).number(0), rows.at(0).number(1)};
}

} // namespace

QString AccountStatement::Summary::sideOf(double balance)
{
    // A balance of exactly 0 takes the "Cr" side.
    return balance > 0 ? QStringLiteral("Dr") : QStringLiteral("Cr");
}

QString AccountStatement::linesSql(Span span)
{
    return linesSelect(span == Span::Period
                           ? QStringLiteral(" AND ") + Dates::DayRange::where(QStringLiteral("l.BillDate"))
                           : QString());
}

// The query for the lines that follow a given one. After a line of 10 March with rowid 57, a line
// of that day with rowid 58 qualifies, one with rowid 12 does not, and a line of 11 March does
// whatever its rowid.
KeysetOrder AccountStatement::linesAfter(Span span)
{
    // The range on the date keeps the account's index; a line of the same
    // day counts as after by its rowid.
    QString where = QStringLiteral(" AND l.BillDate >= ? AND (l.BillDate > ? OR l.rowid > ?)");
    // Put in front, so that the bound values of linesValues() come first and those of the line
    // after them.
    if (span == Span::Period)
        where.prepend(QStringLiteral(" AND ") + Dates::DayRange::where(QStringLiteral("l.BillDate")));
    // One field for each of the three question marks, the date twice because it is compared twice.
    // It is the stored date, as the shown one is formatted for display and would not compare in
    // date order.
    return {linesSelect(where), {StoredDate, StoredDate, RowId}};
}

// The values for linesSql(), in the order of its question marks. The purchase type stands twice:
// once to be compared and once as the text shown. The period's values are added under the same
// condition as its SQL.
QVariantList AccountStatement::linesValues(const Criteria &criteria)
{
    QVariantList values{kSaleType, kPurchaseType, kPurchaseType, trimBlanks(criteria.account)};
    if (criteria.span == Span::Period)
        values << Dates::dayRange(criteria.from, criteria.to).values();
    return values;
}

QString AccountStatement::openingSql()
{
    return Postings::balanceBeforeSql();
}

// Whole months come from the kept totals and just the started month is summed from the postings.
// Before 15 March that means the totals up to February and the postings of 1 to 14 March. The
// numbered parameters let the three values serve both columns.
QString AccountStatement::sumsBeforeSql()
{
    return QStringLiteral(
        "SELECT (SELECT total(Debit) FROM PostingTotals WHERE AccName = ?1 AND Month < ?2)"
        " + (SELECT total(Debit) FROM AccountLedger INDEXED BY ixAccountLedgerAccount"
        " WHERE AccName = ?1 AND BillDate >= ?2 AND BillDate < ?3),"
        " (SELECT total(Credit) FROM PostingTotals WHERE AccName = ?1 AND Month < ?2)"
        " + (SELECT total(Credit) FROM AccountLedger INDEXED BY ixAccountLedgerAccount"
        " WHERE AccName = ?1 AND BillDate >= ?2 AND BillDate < ?3)");
}

// The net of all postings before one line, without that line itself. For a line of 10 March with
// rowid 57 it adds the totals up to February, the postings of 1 to 9 March, and those of 10 March
// with a rowid below 57. The account's own opening balance is not part of it.
QString AccountStatement::balanceBeforeLineSql()
{
    // The postings of the line's month up to the line: those of earlier days
    // and those of its day written before it.
    return QStringLiteral(
        "SELECT (SELECT total(Debit) - total(Credit) FROM PostingTotals"
        " WHERE AccName = ?1 AND Month < ?2)"
        " + (SELECT total(Debit) - total(Credit) FROM AccountLedger"
        " INDEXED BY ixAccountLedgerAccount WHERE AccName = ?1 AND BillDate >= ?2"
        " AND BillDate <= ?3 AND (BillDate < ?3 OR rowid < ?4))");
}

// For a period, the postings before it move into the opening. With a stored opening of 100,
// earlier debits of 50 and credits of 20, the period opens at 130; debits of 30 and credits of 10
// within it then close it at 150. Without a period the stored opening stands and the totals cover
// every posting.
Loaded<AccountStatement::Summary> AccountStatement::summarize(const Criteria &criteria)
{
    const QString account = trimBlanks(criteria.account);
    Summary summary;
    summary.account = account;
    summary.from = criteria.from;
    summary.to = criteria.to;
    const Loaded<Rows> master = m_db.read(
        kNotWorkedOut, QStringLiteral("SELECT OpeningBal, GroupName FROM LedgerGroup WHERE Name = ?"),
        {account});
    if (!master.ok())
        return master.failure<Summary>();
    // An account missing from LedgerGroup is no failure: the opening and the group keep their
    // initial values, and the postings are still summed.
    if (!master->isEmpty()) {
        summary.opening = Numbers::leadingNumber(master->at(0).value(0).toString());
        summary.group = master->at(0).value(1).toString();
    }
    const auto failed = [this] { return Loaded<Summary>::failed(kNotWorkedOut, m_db.lastError()); };
    Sums span;
    QString where;
    // These values belong to the group query below. The period's values must be added together
    // with its condition, or the question marks and the values no longer match.
    QVariantList values{account};
    if (criteria.span == Span::Period) {
        const Dates::DayRange days = Dates::dayRange(criteria.from, criteria.to);
        const std::optional<Sums> before = sumsBefore(m_db, account, days.from);
        // The end of the range is the first day no longer in it, so the sums before that day
        // include the last day of the period.
        const std::optional<Sums> through = sumsBefore(m_db, account, days.after);
        if (!before || !through)
            return failed();
        summary.opening += before->debit - before->credit;
        // The period's own sums are the difference of two running sums. For March that is
        // everything before 1 April less everything before 1 March.
        span = {through->debit - before->debit, through->credit - before->credit};
        where = QStringLiteral(" AND ") + Dates::DayRange::where(QStringLiteral("BillDate"));
        values << days.values();
    } else {
        // The account's one row of totals over every posting, however many
        // months it has.
        const Rows kept = m_db.select(
            QStringLiteral("SELECT total(Debit), total(Credit) FROM AccountTotals WHERE AccName = ?"),
            {account});
        // A total() without grouping gives one row even for an unknown account, with 0 and 0, so
        // an empty result is treated as a failure.
        if (!kept.ok() || kept.isEmpty())
            return failed();
        span = {kept.at(0).number(0), kept.at(0).number(1)};
    }
    // The group of the latest line posted with one.
    const Rows group = m_db.select(
        QStringLiteral("SELECT AccType FROM AccountLedger INDEXED BY ixAccountLedgerAccount"
                       " WHERE AccName = ?%1 AND AccType IS NOT NULL"
                       " ORDER BY BillDate DESC, rowid DESC LIMIT 1")
            .arg(where),
        values);
    if (!group.ok())
        return failed();
    // Takes the place of the group read from LedgerGroup, which stays only if no line in the span
    // carries a group.
    if (!group.isEmpty())
        summary.group = group.at(0).text(0);
    // Each figure is rounded before the closing is worked out from them, so the printed opening,
    // debit and credit add up to the printed closing.
    summary.opening = Numbers::roundHalfEven(summary.opening, 2);
    summary.debit = Numbers::roundHalfEven(span.debit, 2);
    summary.credit = Numbers::roundHalfEven(span.credit, 2);
    summary.closing = Numbers::roundHalfEven(summary.opening + summary.debit - summary.credit, 2);
    return summary;
}

// Says where the balance, debit and credit stand in a line, and how to find the balance before any
// given line. With that, the carrying can begin in the middle of the ledger without the lines
// above.
RunningBalance AccountStatement::runningBalance(const QString &account)
{
    RunningBalance running;
    running.column = Balance;
    running.debit = Debit;
    running.credit = Credit;
    // Captures the database's address and its own copy of the name, not this, because printed()
    // and run() hand the result on and printed() calls it on a temporary object.
    running.before = [db = &m_db, account = trimBlanks(account)](
                         const QVariantList &line, QString *error) -> std::optional<double> {
        const QString day = line.value(StoredDate).toString();
        const Scalar opening = db->scalar(
            QStringLiteral("SELECT OpeningBal FROM LedgerGroup WHERE Name = ?"), {account});
        const Scalar before = db->scalar(balanceBeforeLineSql(),
                                         {account, Postings::monthOf(day), day,
                                          line.value(RowId)});
        // If both reads failed, the error of the opening balance is the one reported.
        if (!opening.ok() || !before.ok()) {
            *error = opening.ok() ? before.error() : opening.error();
            return std::nullopt;
        }
        // The stored opening plus the net of all postings before the line. At the first line of a
        // period this is the same sum as the opening in summarize().
        return Numbers::roundHalfEven(
            Numbers::leadingNumber(opening.value().toString()) + before.value().toDouble(), 2);
    };
    return running;
}

// The opening has to be the one summarize() gives for the same criteria; the balance of each line
// builds on it.
Loaded<QList<QVariantList>> AccountStatement::lines(const Criteria &criteria, double opening)
{
    const Loaded<Rows> rows =
        m_db.read(kNotWorkedOut, linesSql(criteria.span), linesValues(criteria));
    if (!rows.ok())
        return rows.failure<QList<QVariantList>>();
    std::vector<QVariantList> read;
    read.reserve(size_t(rows->size()));
    for (int r = 0; r < rows->size(); ++r) {
        QVariantList fields;
        // Copies the stored date and the rowid too, though they are not for show. RowId must stay
        // the last of the line fields, as it ends this loop.
        for (int c = 0; c <= RowId; ++c)
            fields << rows->at(r).value(c);
        read.push_back(std::move(fields));
    }
    // Until this call the balance field of each line is still the NULL from the query.
    runningBalance(criteria.account).carry(read, opening);
    return QList<QVariantList>(read.begin(), read.end());
}

// Prepares the ledger as a run: a step that works out the figures, and the query, values and
// carrying for the lines. The figures reach the caller through the shared summary, which must not
// be null.
ReportRun AccountStatement::run(const Criteria &criteria, std::shared_ptr<Summary> summary)
{
    ReportRun run;
    run.work = ReportRun::inOneStep([db = &m_db, criteria, summary] {
        const Loaded<Summary> figures = AccountStatement(*db).summarize(criteria);
        // On a failure the shared summary is left as it was; it is overwritten only with complete
        // figures.
        if (!figures.ok())
            return figures.result();
        *summary = *figures;
        return ActionResult::succeeded();
    });
    run.sql = linesSql(criteria.span);
    run.values = linesValues(criteria);
    run.running = runningBalance(criteria.account);
    run.keyset = linesAfter(criteria.span);
    return run;
}

QStringList AccountStatement::captions()
{
    return QStringLiteral("Date|Type|Vch./Bill No|Account|Debit|Credit|Balance").split(u'|');
}

// Each width is a share of the grid: at 9000 the date gets 1000, the type 1286 and the account
// 2250. The seven shown columns take about 95 percent together. The two zeros stand for the stored
// date and the rowid, which have no caption.
QList<int> AccountStatement::widthsTwips(int gridWidth)
{
    const auto part = [gridWidth](int share) { return int(std::lround(double(gridWidth) / share)); };
    return {part(9), part(7), part(9), part(4), part(9), part(9), part(9), 0, 0};
}

DocumentLinks::Options AccountStatement::ledgerLinks()
{
    DocumentLinks::Options options;
    options.byNumber = {QStringLiteral("Payment"), QStringLiteral("Receipt"),
                        QStringLiteral("Journal")};
    return options;
}

DocumentLinks::Options AccountStatement::bookLinks()
{
    // Every voucher of the book is stored, and opens as the ledger opens it.
    DocumentLinks::Options options = ledgerLinks();
    options.readOnly = true;
    return options;
}

// The sign is given by the side and not by a minus: -250 prints as the amount 250 followed by
// "Cr".
QString AccountStatement::printedBalance(double balance)
{
    return Numbers::moneyText(std::fabs(balance)) + QStringLiteral("  ")
        + Summary::sideOf(balance);
}

namespace {

// A line as printed: its texts trimmed, its amounts as numbers.
QVariantList printedCells(const QVariantList &line)
{
    QVariantList cells;
    // The query adds a blank to the number and the counter text; trimming takes it off again for
    // print.
    for (int c = 0; c < 4; ++c)
        cells << trimBlanks(line.value(c).toString());
    // Stops after the balance, so the stored date and the rowid do not get onto the paper.
    for (int c = 4; c < 7; ++c)
        cells << Numbers::leadingNumber(line.value(c).toString());
    return cells;
}

// The balance cell stays empty, since a sum of running balances has no meaning; the closing
// balance is printed below the table.
QVariantList totalsCells(const AccountStatement::Summary &summary)
{
    return {QStringLiteral("Total"), QString(), QString(), QString(), summary.debit,
            summary.credit, QVariant()};
}

} // namespace

// The layout shared by both printed() functions, which differ only in how the lines get into the
// table. The callback is called once, after the columns are set up and before the closing balance
// is added below.
Print::Report AccountStatement::printedWith(const Print::CompanyProfile &company,
                                            const Summary &summary,
                                            const std::function<void(Print::Table &table)> &lines)
{
    using namespace Print;
    const QString arial = QStringLiteral("Arial");
    const QFont plain = font(arial, 10);
    const QFont bold = font(arial, 10, true);
    Report report(QStringLiteral("Ledger"));
    Band &head = report.addBand();
    companyHeader(head, company);
    head.appendText(QStringLiteral("Ledger"), font(arial, 14, true), Qt::AlignHCenter, 120);
    head.appendText(summary.account, font(arial, 12, true), Qt::AlignLeft, 120);
    head.appendText(QStringLiteral("(") + summary.group + QStringLiteral(")"), plain,
                    Qt::AlignLeft, 40);
    head.appendText(QStringLiteral("From : ") + Dates::display(summary.from)
                        + QStringLiteral("    To : ") + Dates::display(summary.to),
                    plain, Qt::AlignLeft, 40);
    head.appendText(QStringLiteral("Opening Balance : ") + printedBalance(summary.opening), bold,
                    Qt::AlignRight, 40);

    const auto amount = [](const QString &caption, qreal width) {
        return Column{caption, width, Qt::AlignRight, 2};
    };
    const QStringList names = captions();
    Table &table = report.addTable({{names.at(0), 1250},
                                    {names.at(1), 1100},
                                    {names.at(2), 1300},
                                    {names.at(3), 0},
                                    amount(names.at(4), 1250),
                                    amount(names.at(5), 1250),
                                    amount(names.at(6), 1350)});
    table.setFont(font(arial, 9));
    table.setHeaderFill(QColor(0xE0, 0xE0, 0xE0));
    lines(table);

    Band &foot = report.addBand();
    foot.appendText(QStringLiteral("Closing Balance : ") + printedBalance(summary.closing), bold,
                    Qt::AlignRight, 120);
    addPageOfPages(report);
    return report;
}

// Prints lines already read, with their balances filled in, as lines() returns them.
Print::Report AccountStatement::printed(const Print::CompanyProfile &company,
                                        const Summary &summary, const QList<QVariantList> &rows)
{
    return printedWith(company, summary, [&](Print::Table &table) {
        for (const QVariantList &row : rows)
            table.addRow(printedCells(row));
        table.addTotal(totalsCells(summary));
    });
}

Print::Report AccountStatement::printed(const Print::CompanyProfile &company,
                                        const Summary &summary, Database &db)
{
    // Rebuilt from the summary and always as a period, so the summary must itself be that of a
    // period; otherwise its opening would not fit the first line read.
    const Criteria criteria{summary.account, summary.from, summary.to, Span::Period};
    // The balance carried down the lines as they are read, from the
    // summary's opening, as lines() carries it.
    struct Carried
    {
        RunningBalance running;
        double balance = 0;
    };
    // The row function is a const lambda and cannot change what it holds by value. The shared
    // pointer lets it move the balance on from line to line, and keeps it alive as long as the
    // lambda.
    auto carried = std::make_shared<Carried>(
        Carried{AccountStatement(db).runningBalance(criteria.account), summary.opening});
    auto source = std::make_shared<Print::QueryRows>(
        db, kNotWorkedOut, linesSql(criteria.span), linesValues(criteria),
        [carried](const Statement &read, QList<Print::Table::Row> &rows) {
            // carry() works on a list of lines, so each line goes in as a list of one and the
            // returned balance starts the next. From an opening of 100, a debit of 50 leaves 150
            // and a credit of 30 after it 120.
            std::vector<QVariantList> line(1);
            for (int c = 0; c <= RowId; ++c)
                line.front() << read.value(c);
            carried->balance = carried->running.carry(line, carried->balance);
            rows.append({Print::Table::RowKind::Detail, printedCells(line.front())});
        },
        [summary](QList<Print::Table::Row> &rows, int) {
            // The totals come from the summary and are not added up from the lines read.
            rows.append({Print::Table::RowKind::Total, totalsCells(summary)});
            return false;
        });
    // The table receives its own share of the source, so capturing the local pointer by reference
    // is enough: the callback runs before this function returns.
    return printedWith(company, summary,
                       [&source](Print::Table &table) { table.readFrom(source); });
}
