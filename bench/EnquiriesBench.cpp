// The purchase and sale enquiries on a month's and on five years' trade: for
// each mode of both (the sale enquiry's four layouts), the first page and the
// count with its totals over the fixed day's month and over its financial
// year, with the query plans. Aims: a month under 1 s and a year under 3 s on
// five years; the month within 1.5x between the shops.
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
    EnquiryMode mode;
    const char *business;
};

const Layout kLayouts[] = {
    {"purchase summary", &EnquiryPolicy::purchase(), EnquiryMode::Summary, "RETAIL"},
    {"purchase details", &EnquiryPolicy::purchase(), EnquiryMode::Details, "RETAIL"},
    {"sale retail summary", &EnquiryPolicy::sale(), EnquiryMode::Summary, "RETAIL"},
    {"sale retail details", &EnquiryPolicy::sale(), EnquiryMode::Details, "RETAIL"},
    {"sale wholesale summary", &EnquiryPolicy::sale(), EnquiryMode::Summary, "WHOLESALE"},
    {"sale wholesale details", &EnquiryPolicy::sale(), EnquiryMode::Details, "WHOLESALE"},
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
    };
    std::vector<Step> steps;
    for (const Layout &layout : kLayouts) {
        const EnquiryLayout shape = layout.policy->layout(layout.mode, QString::fromLatin1(layout.business));
        for (const auto &period : periods) {
            const EnquiryQuery query =
                EnquiryQuery::of(shape, {true, period.from, period.to, QList<FilterSlot>(6)});
            const QString firstPage = query.sql + QStringLiteral(" LIMIT 100");
            Step step{stepName(QStringLiteral("%1, %2").arg(layout.name, period.name)), period.aim};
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
