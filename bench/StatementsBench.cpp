// What the reports and statements read, on a month's and on five years'
// trade, side by side in one run.
//
//   statements_bench              the documents by kind and the fixed reads
//   statements_bench --books      the books check on both shops
//   statements_bench --books month   on the month's shop only
//   statements_bench --previews      the printed previews alone
//
// kinds:  every kind of document of the register (DocumentKinds::kinds()):
//         its documents (the rows of its header under its condition) and
//         their postings; then the postings that are no kind's.
// The fixed reads, each one statement on the documents both spans hold
// alike (GeneratedShop::fixed()), so each reads as many rows at both spans:
// party's postings:   the fixed party's postings of the fixed day's month.
// supplier's buys:    the fixed supplier's purchases.
// supplier's returns: the lines sent back to the fixed supplier.
// item's sale lines:  the fixed item's bill lines with their bills.
// cash account's day: the fixed cash account's postings of the fixed day.
// income group:       the postings of the group 'Income (Indirect)'.
// day's purchases:    the purchases of the fixed day.
// GST report, month / year: the GST report's run (GstReport::fill, the
//         work table rewritten) over the fixed day's month and its
//         financial year, on a copy of each shop. Aims: a month under 1 s
//         and a year under 3 s on five years; the month alike at both spans.
// P&L calculate: the profit and loss account over every row (ProfitAndLoss::
//         calculate, Pnl rewritten), on the same copy. Aim: under 3 s on five
//         years.
// P&L income list / sales list: Enter on 'Income (Indirect)' and on 'Sale
//         Accounts': the list's first page read straight from the postings
//         and shown (the rest of its count, done while the program is idle,
//         untimed), as the drill-down's list reads them. Aims:
//         under 100 ms each, the income list within 1.5x between the spans.
// supplier sheet, chart: the supplier balance sheet's rows, the bars of its
//         chart and its payments out of cash and bank (SupplierBalances), on
//         the copy. Aim: under 1 s on five years.
// fixed supplier's statement / busiest supplier's statement: the balance
//         sheet's statement (PartyStatement by date and invoice, Ledger
//         rewritten, then read as its grid reads it) of the fixed supplier
//         (aim 100 ms, within 1.5x between the spans) and of the supplier
//         with the most purchases and payments (aim 1 s on five years).
// busiest ledger / goods preview: the printed client ledger and goods report
//         of the party with the most issue slips over all his history, laid
//         out and its first page drawn as the preview shows it, its rows read
//         as far as that page (aim 100 ms), and every page read, laid out and
//         drawn, as a print makes them.
// party's goods / party's ledger, month / busiest party's year: the goods
//         report (GoodsReport::rows, the party's lines read and folded into
//         one row an item) and the client ledger (ClientLedger::read, its one
//         query read and its rows worked out), nothing written, of the fixed party
//         over the fixed day's month (aim 1 s, within 1.5x between the
//         spans) and of the party with the most issue slips over the fixed
//         day's financial year (aim 3 s) and its month (aim 1 s), on the copy.
// Aim of the reads: 5 ms each. Each is the median of the rounds (the first round, on a
// fresh connection, is shown apart), with the rows it read, and beside it
// "raw", the statements of one round replayed through the C API alone on
// the copy (BenchTiming::replayRaw); the query plan of each statement is
// printed once, for the five years' shop.
//
// --books runs the tests' books check (booksFaults) on a generated shop and
// looks for a kind of the register with no document: the generator is no
// test's to link, so its shops are checked here, by hand. It prints what is
// off and ends with 1 when anything is.
//
// It prints; apart from --books it never judges. The shops are written on
// the first run and kept in the build folder; it only reads them.

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "core/AccountGroups.h"
#include "widgets/PagedListModel.h"
#include "core/AppState.h"
#include "core/Database.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/Schema.h"
#include "core/Startup.h"
#include "core/StatementTrace.h"
#include "statements/ClientLedger.h"
#include "statements/GoodsReport.h"
#include "statements/GstReport.h"
#include "statements/ProfitAndLoss.h"
#include "statements/SupplierBalances.h"
#include "vouchers/PartyStatement.h"

#ifdef TESSELIN_BOOKS_CHECK
#include "support/BooksCheck.h"
#endif

#include "print/CompanyHeader.h"
#include "print/ListingReport.h"
#include "print/ReportLayout.h"
#include "print/ReportPainter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 9;

using BenchTiming::Step;

// The first day of the financial year (1 April to 31 March) that holds `day`.
QDate financialYearStart(const QDate &day)
{
    return QDate(day.month() >= 4 ? day.year() : day.year() - 1, 4, 1);
}

std::unique_ptr<Database> openShop(GeneratedShop::Span span)
{
    QString error;
    const QString file = GeneratedShop::ensure(span, GeneratedShop::defaultFolder(), &error);
    if (file.isEmpty()) {
        std::fprintf(stderr, "no %s shop: %s\n", qPrintable(GeneratedShop::spanName(span)),
                     qPrintable(error));
        return nullptr;
    }
    auto db = Database::open(file, kDatabasePassword, &error);
    if (!db)
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(file), qPrintable(error));
    return db;
}

struct KindCount
{
    qint64 documents = -1;
    qint64 postings = -1;
};

qint64 count(Database &db, const QString &sql, const QVariantList &values = {})
{
    const Scalar counted = db.scalar(sql, values);
    if (!counted.ok())
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(counted.error()));
    return counted.ok() ? counted.toLongLong() : -1;
}

// A kind's documents, and its postings: by type and bill type where the kind
// fixes its bill type, else those of its own headers' rows.
KindCount countKind(Database &db, const DocumentKinds::Kind &kind)
{
    KindCount counted;
    counted.documents = count(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                                      .arg(Schema::quoteName(kind.header().name), kind.where()));
    const DocumentKinds::Posting &posting = kind.posting;
    if (!posting.posts())
        counted.postings = 0;
    else if (!posting.billType.isEmpty())
        counted.postings = count(db,
                                 QStringLiteral("SELECT count(*) FROM %1 WHERE Type = ?"
                                                " AND BillType = ?")
                                     .arg(DocumentKinds::postingsTable()),
                                 {posting.type, posting.billType});
    else
        counted.postings = count(
            db,
            QStringLiteral("SELECT count(*) FROM %1 h JOIN %2 p ON p.Type = ?"
                           " AND p.BillType = h.%3 AND p.BillNo = h.%4 WHERE %5")
                .arg(Schema::quoteName(posting.table), DocumentKinds::postingsTable(),
                     Schema::quoteName(posting.billTypeColumn),
                     Schema::quoteName(posting.billNoColumn), kind.where(QStringLiteral("h"))),
            {posting.type});
    return counted;
}

std::vector<KindCount> countKinds(Database &db)
{
    std::vector<KindCount> counts;
    for (const DocumentKinds::Kind &kind : DocumentKinds::kinds())
        counts.push_back(countKind(db, kind));
    return counts;
}

void printKinds(const std::vector<KindCount> (&counts)[2], const qint64 (&postings)[2])
{
    std::printf("\n%-20s %22s %22s\n", "", "month", "five years");
    std::printf("%-20s %11s %10s %11s %10s\n", "documents by kind", "documents", "postings",
                "documents", "postings");
    qint64 ofKinds[2] = {0, 0};
    for (size_t k = 0; k < DocumentKinds::kinds().size(); ++k) {
        std::printf("%-20s", qPrintable(DocumentKinds::kinds()[k].name));
        for (int s = 0; s < 2; ++s) {
            std::printf(" %11lld %10lld", counts[s][k].documents, counts[s][k].postings);
            ofKinds[s] += counts[s][k].postings;
        }
        std::printf("\n");
    }
    std::printf("%-20s %11s %10lld %11s %10lld\n", "postings of no kind", "",
                postings[0] - ofKinds[0], "", postings[1] - ofKinds[1]);
}

struct Read
{
    const char *name;
    QString sql;
    QVariantList values;
};

// An account's postings over a range of days.
Read accountPostings(const char *name, const QString &account, const Dates::DayRange &range)
{
    return {name,
            QStringLiteral("SELECT BillDate, Type, BillType, BillNo, Debit, Credit FROM %1"
                           " WHERE AccName = ? AND %2 ORDER BY BillDate")
                .arg(DocumentKinds::postingsTable(),
                     Dates::DayRange::where(QStringLiteral("BillDate"))),
            QVariantList{account} + range.values()};
}

std::vector<Read> fixedReads()
{
    const GeneratedShop::Fixed &f = GeneratedShop::fixed();
    const QDate monthStart(f.day.year(), f.day.month(), 1);
    const Dates::DayRange month = Dates::dayRange(monthStart, monthStart.addMonths(1).addDays(-1));
    const Dates::DayRange day = Dates::dayRange(f.day);
    const QString ledger = DocumentKinds::postingsTable();
    return {
        accountPostings("party's postings", f.party, month),
        {"supplier's buys",
         QStringLiteral("SELECT PID, PDate, InvNo, TotalAmt, NetAmount FROM Purchase"
                        " WHERE SName = ? ORDER BY PDate, PID"),
         {f.supplier}},
        {"supplier's returns",
         QStringLiteral("SELECT SR, Rep_Date, ItemCode, Batch, Quantity, Total"
                        " FROM Comp_Replacement WHERE Supplier = ? ORDER BY SR"),
         {f.supplier}},
        {"item's sale lines",
         QStringLiteral("SELECT s.BillDate, s.BillType, s.BillNo, i.BatchNo, i.Quantity, i.Rate,"
                        " i.TotalTax, i.Total FROM SaleItems i"
                        " JOIN Sales s ON s.IssueSlipNo = i.IssueSlipNo"
                        " WHERE i.ItemCode = ? AND i.Category = ? ORDER BY s.BillDate"),
         {f.itemCode, f.itemCategory}},
        accountPostings("cash account's day", f.cashAccount, day),
        {"income group",
         QStringLiteral("SELECT AccName, BillDate, Type, BillType, BillNo, Debit, Credit FROM %1"
                        " WHERE AccType = ? ORDER BY BillDate")
             .arg(ledger),
         {AccountGroups::IndirectIncome}},
        {"day's purchases",
         QStringLiteral("SELECT PID, SName, InvNo, NetAmount FROM Purchase WHERE %1")
             .arg(Dates::DayRange::where(QStringLiteral("PDate"))),
         day.values()},
    };
}

std::vector<Step> measureReads(Database &db)
{
    std::vector<Step> steps;
    for (const Read &read : fixedReads()) {
        Step step{read.name, 5, {}, {read.sql}, {}};
        int rows = 0;
        step.timing = BenchTiming::firstAndMedian(kRounds + 1, [&](int) {
            StatementTrace trace(db);
            const double ms = BenchTiming::timed([&] {
                const Rows found = db.select(read.sql, read.values);
                if (!found.ok())
                    std::fprintf(stderr, "%s: %s\n", read.name, qPrintable(found.error()));
                rows = found.size();
            });
            step.replay = trace.expanded();
            return ms;
        });
        step.note = QStringLiteral("%1 rows").arg(rows);
        steps.push_back(step);
    }
    return steps;
}

// The GST report of the fixed day's month and of its financial year, each
// rewriting tmpTaxReport on the copy.
std::vector<Step> measureGst(Database &db)
{
    std::vector<Step> steps;
    const QDate day = GeneratedShop::fixed().day;
    const QDate monthStart(day.year(), day.month(), 1);
    const QDate yearStart = financialYearStart(day);
    const struct
    {
        const char *name;
        double aim;
        QDate from, to;
    } periods[] = {
        {"GST report, month", 1000, monthStart, monthStart.addMonths(1).addDays(-1)},
        {"GST report, year", 3000, yearStart, yearStart.addYears(1).addDays(-1)},
    };
    for (const auto &period : periods) {
        Step step{period.name, period.aim, {}, {}, {}};
        step.timing = BenchTiming::firstAndMedian(kRounds / 2 + 1, [&](int) {
            StatementTrace trace(db);
            const double ms = BenchTiming::timed([&] {
                const ActionResult result = GstReport(db).fill(period.from, period.to);
                if (!result.done)
                    std::fprintf(stderr, "%s: %s\n", period.name, qPrintable(result.message()));
            });
            BenchTiming::addStatements(step, trace);
            return ms;
        });
        const Rows taxes = db.select(GstReport::rowsSql());
        double total = 0;
        for (int r = 0; r < taxes.size(); ++r)
            total += taxes.at(r).value(2).toDouble();
        step.note = QStringLiteral("%1 taxes, %2 rupees").arg(taxes.size()).arg(total, 0, 'f', 0);
        steps.push_back(step);
    }
    return steps;
}

// A party's goods and its account, on the copy: the fixed party's month and
// the busiest party's financial year, as their prints read them.
std::vector<Step> measureParties(Database &db)
{
    std::vector<Step> steps;
    const QDate day = GeneratedShop::fixed().day;
    const QDate monthStart(day.year(), day.month(), 1);
    const QDate yearStart = financialYearStart(day);
    const QString busiest =
        db.scalar(QStringLiteral("SELECT CName FROM IssueSlips WHERE CName <> ''"
                                 " GROUP BY CName ORDER BY count(*) DESC LIMIT 1"))
            .toString();
    const struct
    {
        const char *name;
        double aim;
        QString party;
        QDate from, to;
        bool ledger;
    } runs[] = {
        {"party's goods, month", 1000, GeneratedShop::fixed().party, monthStart,
         monthStart.addMonths(1).addDays(-1), false},
        {"party's ledger, month", 1000, GeneratedShop::fixed().party, monthStart,
         monthStart.addMonths(1).addDays(-1), true},
        {"busiest party's goods, year", 3000, busiest, yearStart,
         yearStart.addYears(1).addDays(-1), false},
        {"busiest party's ledger, year", 3000, busiest, yearStart,
         yearStart.addYears(1).addDays(-1), true},
        // The period's bills alone are read, however many years he has.
        {"busiest party's ledger, month", 1000, busiest, monthStart,
         monthStart.addMonths(1).addDays(-1), true},
    };
    for (const auto &run : runs) {
        Step step{run.name, run.aim, {}, {}, {}};
        qsizetype rows = 0;
        step.timing = BenchTiming::firstAndMedian(kRounds / 2 + 1, [&](int) {
            StatementTrace trace(db);
            const double ms = BenchTiming::timed([&] {
                const Loaded<QList<QVariantList>> read =
                    run.ledger ? ClientLedger(db).read(run.party, run.from, run.to)
                               : GoodsReport(db).rows(run.party, run.from, run.to);
                if (!read.ok())
                    std::fprintf(stderr, "%s: %s\n", run.name, qPrintable(read.message()));
                else
                    rows = read->size();
            });
            BenchTiming::addStatements(step, trace);
            return ms;
        });
        step.note = QStringLiteral("%1 rows").arg(rows);
        steps.push_back(step);
    }
    return steps;
}

// The printed client ledger and goods report of the party with the most
// issue slips over all his history, as the preview shows them: laid out to
// the first page, its rows read only as far as that (the goods report reads
// every line, the items' rows made as they are laid out), and that page
// drawn at the screen's size (the rest is read and laid out while the user
// reads, untimed); then, "every page", as a print makes them: every row
// read, every page laid out and drawn. Aims: the first page under 100 ms on
// five years.
std::vector<Step> measurePreviews(Database &db)
{
    std::vector<Step> steps;
    const QString busiest =
        db.scalar(QStringLiteral("SELECT CName FROM IssueSlips WHERE CName <> ''"
                                 " GROUP BY CName ORDER BY count(*) DESC LIMIT 1"))
            .toString();
    const QDate from(2000, 4, 1);
    const QDate to = GeneratedShop::fixed().day;
    const struct
    {
        const char *name;
        double aim;
        bool ledger;
        bool everyPage;
    } runs[] = {
        {"busiest ledger preview, page 1", 100, true, false},
        {"busiest ledger preview, every page", 0, true, true},
        {"busiest goods preview, page 1", 100, false, false},
        {"busiest goods preview, every page", 0, false, true},
    };
    for (const auto &run : runs) {
        Step step{run.name, run.aim, {}, {}, {}};
        int pages = 0;
        step.timing = BenchTiming::firstAndMedian(kRounds / 2 + 1, [&](int) {
            StatementTrace trace(db);
            const double ms = BenchTiming::timed([&] {
                const Print::Report report = Print::listingReport(
                    Print::CompanyProfile{},
                    run.ledger ? ClientLedger::preview(db, busiest, from, to)
                               : GoodsReport::preview(db, GoodsReport::heading(busiest, from, to),
                                                      busiest, from, to));
                if (run.everyPage) {
                    const Print::LaidOutReport laidOut = Print::layOut(report);
                    if (!report.failure().isEmpty())
                        std::fprintf(stderr, "%s: %s\n", run.name, qPrintable(report.failure()));
                    QPicture drawn;
                    QPainter painter(&drawn);
                    for (const Print::LaidOutPage &page : laidOut.pages)
                        Print::drawPage(painter, page);
                    pages = int(laidOut.pages.size());
                    return;
                }
                Print::PageLayout layout(report);
                layout.layOutTo(0);
                const qreal scale = 876 / layout.paperSize().width();
                QImage shown(876, int(layout.paperSize().height() * scale),
                             QImage::Format_ARGB32_Premultiplied);
                shown.fill(Qt::white);
                QPainter painter(&shown);
                painter.scale(scale, scale);
                Print::drawPage(painter, layout.page(0));
            });
            BenchTiming::addStatements(step, trace);
            return ms;
        });
        if (run.everyPage)
            step.note = QStringLiteral("%1 pages").arg(pages);
        steps.push_back(step);
    }
    return steps;
}

// The profit and loss account on the copy: the statement over every row
// (aim 3 s on five years), then two lists behind its heads, each its copy
// into tmpGroupBalance, the list's count and its first page: the group of
// the fixed account ('Income (Indirect)', as many rows at both spans; aim
// 100 ms, the two spans within 1.5x) and 'Sale Accounts', a posting per
// bill (aim 3 s).
std::vector<Step> measurePnl(Database &db)
{
    std::vector<Step> steps;
    {
        Step step{"P&L calculate", 3000, {}, {}, {}};
        step.timing = BenchTiming::firstAndMedian(kRounds / 2 + 1, [&](int) {
            StatementTrace trace(db);
            const double ms = BenchTiming::timed([&] {
                const ActionResult result = ProfitAndLoss(db).calculate();
                if (!result.done)
                    std::fprintf(stderr, "P&L: %s\n", qPrintable(result.message()));
            });
            BenchTiming::addStatements(step, trace);
            return ms;
        });
        const Rows lines = db.select(ProfitAndLoss::statementSql());
        step.note = QStringLiteral("net profit %1").arg(lines.at(9).text(1).trimmed());
        steps.push_back(step);
    }
    const struct
    {
        const char *name;
        double aim;
        int column;
        QString head;
    } lists[] = {
        {"P&L income list", 100, 2, AccountGroups::IndirectIncome},
        {"P&L sales list", 100, 2, AccountGroups::SaleAccounts},
    };
    for (const auto &list : lists) {
        Step step{list.name, list.aim, {}, {}, {}};
        qint64 listed = 0;
        step.timing = BenchTiming::firstAndMedian(kRounds / 2 + 1, [&](int) {
            StatementTrace trace(db);
            PagedListModel rows(db);
            const double ms = BenchTiming::timed([&] {
                const ReportRun run =
                    ProfitAndLoss(db).list(ProfitAndLoss::listingAt(list.column, list.head));
                WorkProgress progress;
                if (run.work && run.work(progress) != WorkStep::Done)
                    std::fprintf(stderr, "%s: %s\n", list.name, qPrintable(progress.message()));
                // As the drill-down's list reads it: its first page, shown.
                Loaded<PagedListModel::Prepared> prepared =
                    rows.prepare(run.sql, run.values, QStringLiteral("rows"));
                if (!prepared.ok()) {
                    std::fprintf(stderr, "%s: %s\n", list.name, qPrintable(prepared.message()));
                    return;
                }
                prepared->keyset = run.keyset;
                rows.show(std::move(*prepared));
            });
            // The rest of the count, which goes on while the program is idle
            // (its plan printed, not replayed).
            const QStringList timed = trace.expanded();
            rows.finishCounting();
            listed = rows.dataRowCount();
            BenchTiming::addStatements(step, trace);
            step.replay = timed;
            return ms;
        });
        step.note = QStringLiteral("%1 rows").arg(listed);
        steps.push_back(step);
    }
    return steps;
}

// The supplier balance sheet on the copy: the sheet with its payment
// lines, then two statements, each rewriting Ledger and read back.
std::vector<Step> measureSuppliers(Database &db)
{
    std::vector<Step> steps;
    {
        Step step{"supplier sheet, chart", 1000, {}, {}, {}};
        qint64 suppliers = 0;
        qint64 bars = 0;
        step.timing = BenchTiming::firstAndMedian(kRounds / 2 + 1, [&](int) {
            StatementTrace trace(db);
            const double ms = BenchTiming::timed([&] {
                const Rows sheet =
                    db.select(SupplierBalances::sheetSql(), SupplierBalances::sheetValues());
                if (!sheet.ok())
                    std::fprintf(stderr, "supplier sheet: %s\n", qPrintable(sheet.error()));
                suppliers = sheet.size();
                // "&Graph": a bar for each row of the sheet.
                QList<std::pair<QString, QString>> rows;
                for (int r = 0; r < sheet.size(); ++r)
                    rows.append({sheet.at(r).text(0), sheet.at(r).text(3)});
                bars = SupplierBalances::chartPoints(rows).size();
                const Loaded<QStringList> lines = SupplierBalances::paymentLines(db);
                if (!lines.ok())
                    std::fprintf(stderr, "payment lines: %s\n", qPrintable(lines.message()));
            });
            BenchTiming::addStatements(step, trace);
            return ms;
        });
        step.note = QStringLiteral("%1 suppliers, %2 bars").arg(suppliers).arg(bars);
        steps.push_back(step);
    }
    const QString busiest =
        db.scalar(QStringLiteral("SELECT SName FROM VW_AccountDetails WHERE Type IN (?, ?)"
                                 " GROUP BY SName ORDER BY count(*) DESC LIMIT 1"),
                  {QStringLiteral("PURCHASE"), QStringLiteral("PAYMENT")})
            .toString();
    const struct
    {
        const char *name;
        double aim;
        QString supplier;
    } statements[] = {
        {"fixed supplier's statement", 100, GeneratedShop::fixed().supplier},
        {"busiest supplier's statement", 1000, busiest},
    };
    for (const auto &statement : statements) {
        Step step{statement.name, statement.aim, {}, {}, {}};
        int lines = 0;
        step.timing = BenchTiming::firstAndMedian(kRounds / 2 + 1, [&](int) {
            StatementTrace trace(db);
            const double ms = BenchTiming::timed([&] {
                const Loaded<StatementFigures> figures =
                    PartyStatement(db, PartyStatement::Party::Supplier,
                                   PartyStatement::Order::ByDateThenInvoice)
                        .rebuild(statement.supplier);
                if (!figures.ok())
                    std::fprintf(stderr, "%s: %s\n", statement.name, qPrintable(figures.message()));
                const Rows read = db.select(SupplierBalances::statementSql());
                lines = read.size();
            });
            BenchTiming::addStatements(step, trace);
            return ms;
        });
        step.note = QStringLiteral("%1 lines").arg(lines);
        steps.push_back(step);
    }
    return steps;
}

// The previews alone, on copies of both shops, side by side.
int previewFigures()
{
    QTemporaryDir copies;
    std::vector<Step> previews[2];
    for (int s = 0; s < 2; ++s) {
        const GeneratedShop::Span span =
            s == 0 ? GeneratedShop::Span::Month : GeneratedShop::Span::FiveYears;
        auto copy = GeneratedShop::openSpanCopy(span, copies.path());
        if (!copy)
            return 1;
        previews[s] = measurePreviews(copy->db());
        BenchTiming::replayRaw(copy->db().path(), previews[s]);
    }
    BenchTiming::printSideBySide(previews[0], previews[1], 36);
    return 0;
}

int figures()
{
    QTemporaryDir copies;
    std::vector<Step> gst[2];
    std::vector<Step> pnl[2];
    std::vector<Step> suppliers[2];
    std::vector<Step> parties[2];
    std::vector<Step> previews[2];
    std::vector<KindCount> counts[2];
    qint64 postings[2] = {0, 0};
    std::vector<Step> steps[2];
    std::unique_ptr<Database> fiveYears;
    for (int s = 0; s < 2; ++s) {
        auto db = openShop(s == 0 ? GeneratedShop::Span::Month : GeneratedShop::Span::FiveYears);
        if (!db)
            return 1;
        steps[s] = measureReads(*db);
        const GeneratedShop::Span span =
            s == 0 ? GeneratedShop::Span::Month : GeneratedShop::Span::FiveYears;
        auto copy = GeneratedShop::openSpanCopy(span, copies.path());
        if (copy) {
            gst[s] = measureGst(copy->db());
            pnl[s] = measurePnl(copy->db());
            suppliers[s] = measureSuppliers(copy->db());
            parties[s] = measureParties(copy->db());
            previews[s] = measurePreviews(copy->db());
            // Replayed raw on the copy, the reads as well: they are the
            // same rows, and the shop itself is never written.
            for (std::vector<Step> *measured : {&steps[s], &gst[s], &pnl[s], &suppliers[s], &parties[s],
                                              &previews[s]})
                BenchTiming::replayRaw(copy->db().path(), *measured);
        }
        counts[s] = countKinds(*db);
        postings[s] = count(*db, QStringLiteral("SELECT count(*) FROM %1")
                                     .arg(DocumentKinds::postingsTable()));
        if (s == 1)
            fiveYears = std::move(db);
    }
    printKinds(counts, postings);
    BenchTiming::printSideBySide(steps[0], steps[1], 30);
    BenchTiming::printSideBySide(gst[0], gst[1], 30);
    BenchTiming::printSideBySide(pnl[0], pnl[1], 30);
    BenchTiming::printSideBySide(suppliers[0], suppliers[1], 30);
    BenchTiming::printSideBySide(parties[0], parties[1], 30);
    BenchTiming::printSideBySide(previews[0], previews[1], 36);
    BenchTiming::printPlans(*fiveYears, steps[1]);
    BenchTiming::printPlans(*fiveYears, gst[1]);
    BenchTiming::printPlans(*fiveYears, pnl[1]);
    BenchTiming::printPlans(*fiveYears, suppliers[1]);
    BenchTiming::printPlans(*fiveYears, parties[1]);
    return 0;
}

#ifdef TESSELIN_BOOKS_CHECK
// The books check of the tests on a shop, and every kind of the register
// with at least one document.
bool booksBalance(GeneratedShop::Span span)
{
    auto db = openShop(span);
    if (!db)
        return false;
    QElapsedTimer clock;
    clock.start();
    QStringList faults = booksFaults(*db);
    const std::vector<KindCount> counts = countKinds(*db);
    for (size_t k = 0; k < counts.size(); ++k) {
        if (counts[k].documents <= 0)
            faults << QStringLiteral("No %1 is stored.").arg(DocumentKinds::kinds()[k].name);
    }
    const QString name = GeneratedShop::spanName(span);
    if (faults.isEmpty()) {
        std::printf("%s: the books balance, and every kind has its documents (%.1f s)\n",
                    qPrintable(name), clock.elapsed() / 1000.0);
        return true;
    }
    constexpr int kShown = 40;
    std::printf("%s: %lld faults (%.1f s)\n", qPrintable(name), qint64(faults.size()),
                clock.elapsed() / 1000.0);
    for (int i = 0; i < faults.size() && i < kShown; ++i)
        std::printf("  %s\n", qPrintable(faults[i]));
    if (faults.size() > kShown)
        std::printf("  ... and %lld more\n", qint64(faults.size() - kShown));
    return false;
}
#endif

int books(bool monthOnly)
{
#ifdef TESSELIN_BOOKS_CHECK
    bool balanced = booksBalance(GeneratedShop::Span::Month);
    if (!monthOnly)
        balanced = booksBalance(GeneratedShop::Span::FiveYears) && balanced;
    return balanced ? 0 : 1;
#else
    Q_UNUSED(monthOnly);
    std::fprintf(stderr, "built without the tests' books check (TESSELIN_BUILD_TESTS off)\n");
    return 2;
#endif
}

} // namespace

int main(int argc, char **argv)
{
    // The previews lay out and draw text: fonts need a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == QLatin1String("--books"))
        return books(arguments.value(1) == QLatin1String("month"));
    if (arguments.value(0) == QLatin1String("--previews"))
        return previewFigures();
    if (!arguments.isEmpty()) {
        std::fprintf(stderr, "usage: statements_bench [--books [month] | --previews]\n");
        return 2;
    }
    return figures();
}
