// The enquiries on a month's and on five years' trade: for each mode of the
// purchase and sale enquiries (the sale enquiry's four layouts) and for the
// side bar's sale summary, the first page and the count with its totals over
// the fixed day's month and over its financial year; and the item enquiry's
// three layouts over every item and batch; with the query plans. Aims: a
// month under 1 s and a year under 3 s on five years, the month within 1.5x
// between the shops; each item layout under 1 s.
//
// usage: enquiries_bench [shops folder]   (default: this build's)

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "core/AppState.h"
#include "core/Database.h"
#include "enquiries/EnquiryQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <deque>

namespace {

using BenchTiming::Step;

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
    {"item supplier details", &EnquiryPolicy::item(), 0, "RETAIL", false},
    {"item details", &EnquiryPolicy::item(), 2, "RETAIL", false},
    {"item summary", &EnquiryPolicy::item(), 1, "RETAIL", false},
};

std::deque<QByteArray> g_names; // the steps' names live as long as the program

const char *stepName(const QString &name)
{
    g_names.push_back(name.toUtf8());
    return g_names.back().constData();
}

std::vector<Step> measure(Database &db)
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
    };
    std::vector<Step> steps;
    for (const Layout &layout : kLayouts) {
        const EnquiryLayout shape =
            layout.policy->layout(layout.option, QString::fromLatin1(layout.business));
        for (const auto &period : periods) {
            const bool dated = period.from.isValid();
            if (dated != layout.dated)
                continue;
            const EnquiryQuery query =
                EnquiryQuery::of(shape, {dated, period.from, period.to, QList<FilterSlot>(6), {}});
            const QString firstPage = query.sql + QStringLiteral(" LIMIT 100");
            Step step{stepName(QStringLiteral("%1, %2").arg(layout.name, period.name)), period.aim,
                      {}, {}, {}};
            qint64 count = 0;
            int read = 0;
            step.timing = BenchTiming::firstAndMedian(5, [&](int) {
                return BenchTiming::timed([&] {
                    const Rows page = db.select(firstPage, query.values);
                    const Rows totals = db.select(query.totalsSql, query.values);
                    read = page.size();
                    count = totals.isEmpty() ? 0 : totals.at(0).value(0).toLongLong();
                    if (!page.ok() || !totals.ok())
                        std::fprintf(stderr, "%s: %s %s\n", step.name, qPrintable(page.error()),
                                     qPrintable(totals.error()));
                });
            });
            step.note = QStringLiteral("%1 rows, %2 read").arg(count).arg(read);
            if (!dated)
                step.note += QStringLiteral(" (%1 items, %2 batches)")
                                 .arg(db.scalar(QStringLiteral("SELECT count(*) FROM ItemInfo")).toLongLong())
                                 .arg(db.scalar(QStringLiteral("SELECT count(*) FROM LocationItem")).toLongLong());
            step.statements << firstPage << query.totalsSql;
            steps.push_back(step);
        }
    }
    return steps;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString shops = app.arguments().value(1, GeneratedShop::defaultFolder());
    QTemporaryDir copies;
    std::vector<Step> figures[2];
    std::unique_ptr<AppState> fiveYears;
    for (int s = 0; s < 2; ++s) {
        const GeneratedShop::Span span =
            s == 0 ? GeneratedShop::Span::Month : GeneratedShop::Span::FiveYears;
        QString error;
        const QString file = GeneratedShop::ensure(span, shops, &error);
        auto state = file.isEmpty()
            ? nullptr
            : GeneratedShop::openCopy(QDir(copies.path()).filePath(GeneratedShop::spanName(span)),
                                      file);
        if (!state) {
            std::fprintf(stderr, "no %s shop: %s\n", qPrintable(GeneratedShop::spanName(span)),
                         qPrintable(error));
            return 1;
        }
        figures[s] = measure(state->db());
        if (s == 1)
            fiveYears = std::move(state);
    }
    BenchTiming::printSideBySide(figures[0], figures[1], 36);
    BenchTiming::printPlans(fiveYears->db(), figures[1]);
    return 0;
}
