// The enquiries on a month's and on five years' trade: for each mode of the
// purchase and sale enquiries (the sale enquiry's four layouts) and for the
// side bar's sale and purchase lists, the first page (aim 100 ms; the side
// bar's with the read of where its walk starts and ends, and over a day
// without bills too) and, apart,
// the count with its totals over the fixed day's month and over its
// financial year (for the sale and purchase details of the year, and the
// item details and summary, the last page too, as a jump to the end reads
// it: from the end where the order is whole, and by OFFSET beside it); and
// the item enquiry's three layouts over every item and
// batch, its two batch layouts by expiry over the month and the year too;
// with the query plans. Aims of the count: a month under 1 s and a year under 3 s on
// five years, the month within 1.5x between the shops; each item layout
// under 1 s.
//
// And the stock reports, side by side:
// register: the fixed item's stock register as the window loads it: the
//         four figures, then each list's count and totals and its first
//         page (PagedListModel::setQuery). Aim: under 100 ms, within 1.5x
//         between the spans (the fixed item's documents are alike at both).
// analysis, month / month to the day / year / all years: "Top Sale Items"
//         over the fixed day's month (whole, and up to that day), its
//         financial year and every year, its year but its first month,
//         from the middle of a month four years before it to the fixed day,
//         and each other criterion ("Top
//         Purchase Items" ... "Top Stock") over the year, Top 100: the search
//         as the window runs it (the ranking written, its first page read,
//         in one transaction), the note giving the rows of purchases and
//         sales it read (kept sums and lines); and ", whole": the same search with every row
//         of the list counted and read, the note giving the rows and the
//         packs they sold. Aim: the first page under 100 ms on five years,
//         the whole list within 1.5x between the shops.
// graph by day / by month: the purchases and sales of that year for the
//         chart, and the value grid's rows. Aim: under 1 s.
// pick list, parties / patients: an enquiry's pick list for an empty text
//         as the window reads it (one open-ended list, a page a step), the
//         "Doctor" list over the accounts grown to 20,000 and the "Patient"
//         list over every bill (and its "Mobile No", "Address" and "Payment
//         Due" lists, the purchases' "Invoice No" and "BatchNo" and the
//         item enquiry's "Batch No"), scrolled from the first value to the
//         last;
//         the slowest page, with the first page and the values listed in the
//         note. Aim: every page under 16 ms.
// Each is the median of the rounds (the first round, on a fresh
// connection, apart), beside it "raw", the statements of one round replayed
// through the C API alone (BenchTiming::replayRaw), with the query plan of
// every statement on five years.
// It prints and never judges; it reads copies of the generated shops. With
// "stock" as its argument it measures the stock reports alone, with
// "enquiries" the enquiries alone.


#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "core/AppState.h"
#include "core/StatementTrace.h"
#include "widgets/PagedListModel.h"
#include "enquiries/EnquiryQuery.h"
#include "enquiries/PickList.h"
#include "enquiries/SaleGraph.h"
#include "enquiries/StockAnalysis.h"
#include "enquiries/StockRegister.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

namespace {

using BenchTiming::Step;
constexpr int kRounds = 7;

// Times `work` over the rounds, keeping the statements it ran.
Step measure(Database &db, const char *name, double aim, const std::function<QString()> &work)
{
    Step step{name, aim, {}, {}, {}};
    step.timing = BenchTiming::firstAndMedian(kRounds, [&](int) {
        StatementTrace trace(db);
        const double ms = BenchTiming::timed([&] { step.note = work(); });
        BenchTiming::addStatements(step, trace);
        return ms;
    });
    return step;
}

const char *stepName(const QString &name);

std::vector<Step> measureAll(AppState &state)
{
    Database &db = state.db();
    const GeneratedShop::Fixed &fixed = GeneratedShop::fixed();
    const QDate day = fixed.day;
    const QDate yearStart(day.month() >= 4 ? day.year() : day.year() - 1, 4, 1);
    const QDate yearEnd = yearStart.addYears(1).addDays(-1);
    std::vector<Step> steps;

    steps.push_back(measure(db, "register", 100, [&] {
        StockRegister book(db, QStringLiteral("RETAIL"));
        const Loaded<StockRegister::Figures> figures =
            book.figures(fixed.itemCategory, fixed.itemCode);
        PagedListModel purchases(db);
        PagedListModel sales(db);
        purchases.setTotalColumns({StockRegister::kQuantityColumn});
        sales.setTotalColumns({StockRegister::kQuantityColumn});
        const StockRegister::Query in = StockRegister::incomingLines(fixed.itemCategory, fixed.itemCode);
        const StockRegister::Query out = StockRegister::outgoingLines(fixed.itemCategory, fixed.itemCode);
        if (!figures.ok() || !purchases.setQuery(in.sql, in.values) || !sales.setQuery(out.sql, out.values))
            return QStringLiteral("failed");
        purchases.value(0, 1); // the first page read
        sales.value(0, 1);
        return QStringLiteral("in %1 out %2; %3 / %4 lines")
            .arg(figures->incomings, figures->outgoings)
            .arg(purchases.dataRowCount())
            .arg(sales.dataRowCount());
    }));

    const QDate monthStart(day.year(), day.month(), 1);
    const QStringList criteria = StockAnalysis::criteria();
    const struct
    {
        QString name;
        StockAnalysis::Criterion criterion;
        QDate from;
        QDate to;
    } analysed[] = {
        {QStringLiteral("analysis, month"), StockAnalysis::Criterion::TopSale, monthStart,
         monthStart.addMonths(1).addDays(-1)},
        {QStringLiteral("analysis, month to the day"), StockAnalysis::Criterion::TopSale,
         monthStart, day},
        {QStringLiteral("analysis, year"), StockAnalysis::Criterion::TopSale, yearStart, yearEnd},
        {QStringLiteral("analysis, all years"), StockAnalysis::Criterion::TopSale,
         QDate(2000, 1, 1), yearEnd.addYears(5)},
        {QStringLiteral("analysis, eleven months"), StockAnalysis::Criterion::TopSale,
         yearStart.addMonths(1), yearEnd},
        {QStringLiteral("analysis, years cut mid-month"), StockAnalysis::Criterion::TopSale,
         QDate(yearStart.year() - 4, 5, 15), day},
        {QStringLiteral("analysis, year, ") + criteria.at(1),
         StockAnalysis::Criterion::TopPurchase, yearStart, yearEnd},
        {QStringLiteral("analysis, year, ") + criteria.at(2), StockAnalysis::Criterion::LeastSale,
         yearStart, yearEnd},
        {QStringLiteral("analysis, year, ") + criteria.at(3),
         StockAnalysis::Criterion::LeastPurchase, yearStart, yearEnd},
        {QStringLiteral("analysis, year, ") + criteria.at(4),
         StockAnalysis::Criterion::NegativeStock, yearStart, yearEnd},
        {QStringLiteral("analysis, year, ") + criteria.at(5), StockAnalysis::Criterion::TopStock,
         yearStart, yearEnd}};
    for (const auto &period : analysed) {
        // The search as the window runs it: the ranking worked out and its
        // first page read in one transaction; then, apart, every row read as
        // a print does.
        const auto search = [&](PagedListModel &ranked) {
            const ReportRun run = StockAnalysis(db, QStringLiteral("RETAIL"))
                                      .run(period.criterion, QStringLiteral("100"), period.from,
                                           period.to);
            Save save(db, QStringLiteral("The search failed."));
            WorkProgress progress;
            if (run.work(progress) != WorkStep::Done || !ranked.setQuery(run.sql, run.values))
                return false;
            ranked.value(0, 1);
            return save.commit().done;
        };
        steps.push_back(measure(db, stepName(period.name), 100, [&] {
            PagedListModel ranked(db);
            return search(ranked) ? QStringLiteral("first page") : QStringLiteral("failed");
        }));
        // The rows its statements of purchases and sales gave, counted apart:
        // what the ranking read besides the items.
        qint64 read = 0;
        for (const QString &sql : steps.back().replay) {
            if (sql.contains(QLatin1String(" AS Bought,")) || sql.contains(QLatin1String(" AS Sold,")))
                read += db.scalar(QStringLiteral("SELECT count(*) FROM (%1)").arg(sql)).toLongLong();
        }
        if (read > 0)
            steps.back().note += QStringLiteral(", %1 rows read").arg(read);
        steps.push_back(measure(db, stepName(period.name + QStringLiteral(", whole")), 100, [&] {
            PagedListModel ranked(db);
            if (!search(ranked))
                return QStringLiteral("failed");
            if (!ranked.finishCounting())
                return QStringLiteral("failed");
            double sold = 0;
            for (int r = 0; r < ranked.dataRowCount(); ++r)
                sold += ranked.value(r, 5).toDouble();
            return QStringLiteral("%1 ranked, sold %2").arg(ranked.dataRowCount()).arg(sold, 0, 'f', 2);
        }));
    }

    for (const auto by : {SaleGraph::By::Day, SaleGraph::By::Month}) {
        const bool daily = by == SaleGraph::By::Day;
        steps.push_back(measure(db, daily ? "graph by day" : "graph by month", 1000, [&, by] {
            const SaleGraph::Period period = SaleGraph::period(by, yearStart, yearEnd);
            const Loaded<QList<SaleGraph::Point>> points = SaleGraph(db).points(by, period);
            const SaleGraph::Query grid = SaleGraph::grid(by, period);
            const Rows rows = db.select(grid.sql, grid.values);
            if (!points.ok() || !rows.ok())
                return QStringLiteral("failed");
            double sold = 0;
            for (const SaleGraph::Point &point : *points)
                sold += point.sale;
            return QStringLiteral("%1 points, %2 grid rows, sales %3")
                .arg(points->size())
                .arg(rows.size())
                .arg(sold, 0, 'f', 2);
        }));
    }
    return steps;
}

// --- The pick lists ------------------------------------------------------------

// The accounts grown to `parties` with parties of no trade, as a shop of that
// many parties holds them.
void growParties(Database &db, int parties)
{
    const qint64 held = db.scalar(QStringLiteral("SELECT count(*) FROM LedgerGroup")).toLongLong();
    if (held >= parties)
        return;
    db.exec(QStringLiteral("INSERT INTO LedgerGroup (Name, GroupName)"
                           " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                           " WHERE i < ?) SELECT printf('Bench party %05d', i), 'Sundry Debtors'"
                           " FROM n"),
            {parties - held});
}

// The pick list of `filter` for an empty text, scrolled to its end a page at
// a time: the slowest page of the median round.
Step scrollPickList(Database &db, const char *name, const EnquiryFilter &filter)
{
    Step step{name, 16, {}, {}, {}};
    QVariantList values;
    const QString sql = PickList::sql(filter, QString(), &values);
    // As the enquiry window's list reads it: each page after the first on
    // from the last value of the page before.
    const KeysetOrder readOn = PickList::readOn(filter, QString());
    step.statements << sql + QStringLiteral(" LIMIT ? OFFSET ?")
                    << readOn.sql + QStringLiteral(" LIMIT ?");
    step.timing = BenchTiming::firstAndMedian(5, [&](int) {
        PagedListModel list(db);
        list.setOpenEnded(true);
        double slowest = BenchTiming::timed([&] { list.setQuery(sql, values, readOn); });
        const double first = slowest;
        int pages = 1;
        while (list.canFetchMore({})) {
            slowest = std::max(slowest, BenchTiming::timed([&] { list.fetchMore({}); }));
            ++pages;
        }
        step.note = QStringLiteral("%1 values, %2 pages, first %3 ms%4")
                        .arg(list.dataRowCount())
                        .arg(pages)
                        .arg(first, 0, 'f', 1)
                        .arg(list.ok() ? QString() : QStringLiteral(" failed: ") + list.error());
        return slowest;
    });
    return step;
}

std::vector<Step> measurePickLists(Database &db)
{
    growParties(db, 20000);
    const EnquiryLayout retail = EnquiryPolicy::sale().layout(EnquiryMode::Summary,
                                                              QStringLiteral("RETAIL"));
    const EnquiryLayout purchases =
        EnquiryPolicy::purchase().layout(EnquiryMode::Details, QStringLiteral("RETAIL"));
    const EnquiryLayout batches = EnquiryPolicy::item().layout(0, QStringLiteral("RETAIL"));
    return {scrollPickList(db, "pick list, parties", retail.filters.at(0)),
            scrollPickList(db, "pick list, patients", retail.filters.at(1)),
            scrollPickList(db, "pick list, mobile numbers", retail.filters.at(3)),
            scrollPickList(db, "pick list, addresses", retail.filters.at(4)),
            scrollPickList(db, "pick list, payment due", retail.filters.at(5)),
            scrollPickList(db, "pick list, invoice numbers", purchases.filters.at(1)),
            scrollPickList(db, "pick list, purchased batches", purchases.filters.at(3)),
            scrollPickList(db, "pick list, batches in stock", batches.filters.at(3))};
}

// --- The purchase, sale and item enquiries -----------------------------------


struct Layout
{
    const char *name;
    const EnquiryPolicy *policy;
    int option;
    const char *business;
    bool dated = true; // over a month and a year; else once over everything
};

const Layout kLayouts[] = {
    {"purchase summary", &EnquiryPolicy::purchase(), 1, "RETAIL"},
    {"purchase details", &EnquiryPolicy::purchase(), 0, "RETAIL"},
    {"sale retail summary", &EnquiryPolicy::sale(), 1, "RETAIL"},
    {"sale retail details", &EnquiryPolicy::sale(), 0, "RETAIL"},
    {"sale wholesale summary", &EnquiryPolicy::sale(), 1, "WHOLESALE"},
    {"sale wholesale details", &EnquiryPolicy::sale(), 0, "WHOLESALE"},
    {"side bar sale summary", &EnquiryPolicy::sideBarSales(), 1, "RETAIL"},
    {"side bar sale details", &EnquiryPolicy::sideBarSales(), 0, "RETAIL"},
    {"side bar purchase summary", &EnquiryPolicy::sideBarPurchases(), 1, "RETAIL"},
    {"side bar purchase details", &EnquiryPolicy::sideBarPurchases(), 0, "RETAIL"},
    {"item supplier details", &EnquiryPolicy::item(), 0, "RETAIL", false},
    {"item details", &EnquiryPolicy::item(), 2, "RETAIL", false},
    {"item summary", &EnquiryPolicy::item(), 1, "RETAIL", false},
    // Over a period the item layouts list the batches expiring in it.
    {"item supplier details by expiry", &EnquiryPolicy::item(), 0, "RETAIL"},
    {"item details by expiry", &EnquiryPolicy::item(), 2, "RETAIL"},
};

// The lists whose last page is read too, as a jump to the end reads it.
const QStringList kLastPages{QStringLiteral("sale retail details, year"),
                             QStringLiteral("purchase details, year"),
                             QStringLiteral("item details, all"),
                             QStringLiteral("item summary, all")};
constexpr int kLastPageRounds = 3;

std::deque<QByteArray> g_names; // the steps' names live as long as the program

const char *stepName(const QString &name)
{
    g_names.push_back(name.toUtf8());
    return g_names.back().constData();
}

std::vector<Step> measureEnquiries(Database &db)
{
    const QDate day = GeneratedShop::fixed().day;
    const QDate monthStart(day.year(), day.month(), 1);
    const int yearFrom = day.month() >= 4 ? day.year() : day.year() - 1;
    const struct
    {
        const char *name;
        QDate from, to;
        double aim;
    } periods[] = {
        {"month", monthStart, monthStart.addMonths(1).addDays(-1), 1000},
        {"year", QDate(yearFrom, 4, 1), QDate(yearFrom + 1, 3, 31), 3000},
        {"all", {}, {}, 1000},
        // The day after the books' last: the side bar opens on today, which
        // holds no bill until the first is written.
        {"a day without bills", monthStart.addMonths(1), monthStart.addMonths(1), 1000},
    };
    std::vector<Step> steps;
    for (const Layout &layout : kLayouts) {
        const EnquiryLayout shape =
            layout.policy->layout(layout.option, QString::fromLatin1(layout.business));
        for (const auto &period : periods) {
            const bool dated = period.from.isValid();
            if (dated != layout.dated)
                continue;
            if (period.from == monthStart.addMonths(1)
                && !QByteArray(layout.name).startsWith("side bar"))
                continue;
            const EnquiryCriteria criteria{dated, period.from, period.to, QList<FilterSlot>(6), {}};
            // As the window builds it: a list that walks its order's index
            // reads where its walk starts and ends first, timed with the page.
            const EnquiryQuery query = EnquiryQuery::of(db, shape, criteria);
            const QString name = QStringLiteral("%1, %2").arg(layout.name, period.name);
            // The first page alone (what shows before the list is counted),
            // then the count with its totals.
            const auto select = [&](const char *step, const QString &sql) {
                const Rows rows = db.select(sql, query.values);
                if (!rows.ok())
                    std::fprintf(stderr, "%s: %s\n", step, qPrintable(rows.error()));
                return rows;
            };
            const char *pageName = stepName(name);
            Step page = measure(db, pageName, 100, [&] {
                const EnquiryQuery listed = EnquiryQuery::of(db, shape, criteria);
                // The page's size and place bound, as the list reads it: a
                // limit written in may turn SQLite to another plan.
                const Rows rows = db.select(listed.sql + QStringLiteral(" LIMIT ? OFFSET ?"),
                                            QVariantList(listed.values) << 100 << 0);
                if (!rows.ok())
                    std::fprintf(stderr, "%s: %s\n", pageName, qPrintable(rows.error()));
                return QStringLiteral("%1 read").arg(rows.size());
            });
            const char *countName = stepName(name + QStringLiteral(", count"));
            Step counted = measure(db, countName, period.aim, [&] {
                const Rows totals = select(countName, query.totalsSql);
                return QStringLiteral("%1 rows")
                    .arg(totals.isEmpty() ? 0 : totals.at(0).value(0).toLongLong());
            });
            if (!dated)
                counted.note += QStringLiteral(" (%1 items, %2 batches)")
                                    .arg(db.scalar(QStringLiteral("SELECT count(*) FROM ItemInfo")).toLongLong())
                                    .arg(db.scalar(QStringLiteral("SELECT count(*) FROM LocationItem")).toLongLong());
            steps.push_back(page);
            steps.push_back(counted);
            if (!kLastPages.contains(name))
                continue;
            // The last page as Ctrl+End reads it once the rows are counted:
            // from the end in the order turned round where the order is
            // whole (the layout's), and past every row before it by OFFSET.
            for (const bool whole : {query.wholeOrder, false}) {
                const char *lastName = stepName(
                    name + (whole ? QStringLiteral(", last page") : QStringLiteral(", last page by OFFSET")));
                Step last{lastName, 100, {}, {}, {}};
                last.timing = BenchTiming::firstAndMedian(kLastPageRounds, [&](int) {
                    PagedListModel list(db);
                    list.setPageSize(100);
                    list.setWholeOrder(whole);
                    if (!list.setQuery(query.sql, query.values)) {
                        std::fprintf(stderr, "%s: %s\n", lastName, qPrintable(list.error()));
                        return 0.0;
                    }
                    list.countRowsNow();
                    const int rows = list.dataRowCount();
                    StatementTrace trace(db);
                    const double ms = BenchTiming::timed([&] { list.value(rows - 1, 0); });
                    BenchTiming::addStatements(last, trace);
                    last.note = QStringLiteral("row %1").arg(rows);
                    return ms;
                });
                steps.push_back(last);
            }
        }
    }
    return steps;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir copies;
    // "stock": the stock reports alone; "enquiries": the enquiries alone;
    // "picks": the pick lists alone.
    const bool stockOnly = argc > 1 && QByteArray(argv[1]) == "stock";
    const bool enquiriesOnly = argc > 1 && QByteArray(argv[1]) == "enquiries";
    const bool picksOnly = argc > 1 && QByteArray(argv[1]) == "picks";
    std::vector<Step> steps[2];
    std::unique_ptr<AppState> fiveYears;
    for (int s = 0; s < 2; ++s) {
        const GeneratedShop::Span span =
            s == 0 ? GeneratedShop::Span::Month : GeneratedShop::Span::FiveYears;
        auto state = GeneratedShop::openSpanCopy(span, copies.path());
        if (!state)
            return 1;
        if (!stockOnly && !picksOnly)
            steps[s] = measureEnquiries(state->db());
        if (!enquiriesOnly && !picksOnly) {
            for (Step &step : measureAll(*state))
                steps[s].push_back(std::move(step));
        }
        if (!stockOnly && !enquiriesOnly) {
            for (Step &step : measurePickLists(state->db()))
                steps[s].push_back(std::move(step));
        }
        BenchTiming::replayRaw(state->db().path(), steps[s]);
        if (s == 1)
            fiveYears = std::move(state);
    }
    BenchTiming::printSideBySide(steps[0], steps[1], 40);
    BenchTiming::printPlans(fiveYears->db(), steps[1]);
    return 0;
}
