// The purchase bill at a busy shop's scale: 50,000 items, 50,000 purchases
// with 500,000 lines (ten to a purchase) and their supplier's movements,
// written by this program into a fresh database of its own on each run.
//
//   purchase_bench
//
// search:    each item search mode's first screenful (a page of the list, as
//            the type-ahead list reads it) for an empty box, one letter and
//            a longer start of a description. Aim: under 100 ms.
// balance:   a supplier's balance and discount on a pick from the list.
// new:       New Purchase: the count and the steps past ids in use.
// grid:      a purchase's grid rows, for purchases over the whole span.
//            Aim for these three: under 20 ms.
// Then, on a month's and five years' generated shop: "&Add" of a line,
// "&Save" and the reopening by id and by invoice (PurchaseSaveBench.cpp).
// Each step prints the median of its rounds (the first apart) and the query
// plan of its statements. It prints; it never asserts.

#include "BenchTiming.h"
#include "EmptyShop.h"
#include "PurchaseSaveBench.h"

#include "core/AppState.h"
#include "core/Numbers.h"
#include "core/Database.h"
#include "core/Startup.h"
#include "core/StatementTrace.h"
#include "newdb/NewDatabase.h"
#include "purchasing/PurchaseBillService.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kItems = 50000;
constexpr int kPurchases = 50000;
constexpr int kLinesPerPurchase = 10;
constexpr int kSuppliers = 300;
constexpr int kRounds = 15;
constexpr int kPage = 100;

const QDate kToday(2026, 12, 12);

// Items ITEM 00001 on in two categories; each purchase of one supplier, its
// lines on items spread over the catalogue, expiring from two years back to
// three years ahead; a payment to the supplier for every tenth purchase.
bool fill(Database &db)
{
    const QString numbers = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    Transaction transaction(db);
    const bool written =
        db.exec(numbers.arg(kItems)
                + QStringLiteral(
                    "INSERT INTO ItemInfo (Category, ItemCode, Description, ItemUnit, Quantity,"
                    " Rate, PurchaseRate, Tax, Rack) SELECT CASE WHEN i % 2 = 0 THEN 'TAB'"
                    " ELSE 'CAP' END, 'I' || i, 'ITEM ' || substr('0000' || i, -5, 5), 'STRIP',"
                    " 100, 50, 40, 'GST 12', 'R' || (i % 40) FROM n"))
        && db.exec(numbers.arg(kSuppliers)
                   + QStringLiteral("INSERT INTO LedgerGroup (Name, GroupName, MaximumDays)"
                                    " SELECT 'SUPPLIER ' || i, 'Sundry Creditors', i % 7 FROM n"))
        && db.exec(numbers.arg(kPurchases)
                   + QStringLiteral("INSERT INTO PurchaseMaster (PID, PDate, SName, PONo, Location)"
                                    " SELECT i, date('2022-01-01', '+' || (i / 28) || ' days'),"
                                    " 'SUPPLIER ' || (i % 300 + 1), '', 'MAIN' FROM n"))
        && db.exec(numbers.arg(kPurchases)
                   + QStringLiteral("INSERT INTO Purchase (PID, PDate, SName, NetAmount, InvNo)"
                                    " SELECT i, date('2022-01-01', '+' || (i / 28) || ' days'),"
                                    " 'SUPPLIER ' || (i % 300 + 1), 1000 + i % 900, 'INV' || i"
                                    " FROM n"))
        && db.exec(numbers.arg(kPurchases / 10)
                   + QStringLiteral("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt)"
                                    " SELECT 100000 + i, '2024-01-01', 'SUPPLIER ' || (i % 300 + 1),"
                                    " 5000 FROM n"))
        && db.exec(numbers.arg(kPurchases * kLinesPerPurchase)
                   + QStringLiteral(
                       "INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, Rate, Unit,"
                       " DisVal, TotDisc, TaxVal, TotTax, Total, MRP, ExpDate, BatchNo, FreeQty)"
                       " SELECT (i - 1) / 10 + 1, CASE WHEN (i * 7919 % 50000 + 1) % 2 = 0"
                       " THEN 'TAB' ELSE 'CAP' END, 'I' || (i * 7919 % 50000 + 1), 10, 40,"
                       " 'STRIP', 0, 0, 'GST 12', 48, 448, 60,"
                       " date('2024-12-01', '+' || (i % 1800) || ' days'), 'B' || (i % 997), 0"
                       " FROM n"))
        && db.exec(QStringLiteral("UPDATE settings SET PurchaseNoMode = 'AUTO',"
                                  " PurchasePrefix = ' ', PurchaseNoStart = 0"));
    return written && transaction.commit();
}

using BenchTiming::Timing;

Timing rounds(const std::function<double(int)> &round)
{
    return BenchTiming::firstAndMedian(kRounds, round);
}

void print(const char *step, const Timing &timing, double aim)
{
    std::printf("%-40s first %7.2f ms   median %7.2f ms   aim %.0f ms: %s\n", step, timing.first,
                timing.median, aim, timing.median < aim ? "met" : "MISSED");
}

void plans(Database &db, const QStringList &statements)
{
    QStringList seen;
    for (const QString &sql : statements) {
        if (seen.contains(sql))
            continue;
        seen << sql;
        std::printf("  %s\n", qPrintable(sql.left(110)));
        for (const QString &step : StatementTrace::planOf(db, sql))
            std::printf("      %s\n", qPrintable(step));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    AppState state;
    if (!openEmptyShop(folder.path(), state))
        return 1;
    Database &db = state.db();
    const double fillMs = BenchTiming::timed([&] {
        if (!fill(db))
            std::fprintf(stderr, "The shop could not be written: %s\n", qPrintable(db.lastError()));
    });
    db.exec(QStringLiteral("ANALYZE"));
    std::printf("%lld items, %lld purchases with %lld lines written in %.1f s\n",
                db.scalar(QStringLiteral("SELECT count(*) FROM ItemInfo")).toLongLong(),
                db.scalar(QStringLiteral("SELECT count(*) FROM PurchaseMaster")).toLongLong(),
                db.scalar(QStringLiteral("SELECT count(*) FROM PurchaseItems")).toLongLong(),
                fillMs / 1000);

    PurchaseBillService service(db);
    for (const bool showAll : {false, true}) {
        for (const QString &typed : {QString(), QStringLiteral("i"), QStringLiteral("ITEM 2")}) {
            const PurchaseBillService::Query query = PurchaseBillService::search(typed, showAll, kToday);
            const QString page = query.sql + QStringLiteral(" LIMIT ? OFFSET ?");
            QVariantList values = query.values;
            values << kPage << 0;
            int listed = 0;
            const Timing timing = rounds([&](int) {
                return BenchTiming::timed([&] { listed = db.select(page, values).size(); });
            });
            const QByteArray step = QStringLiteral("%1 search, \"%2\" (%3 rows)")
                                        .arg(showAll ? QStringLiteral("Show All") : QStringLiteral("default"),
                                             typed)
                                        .arg(listed)
                                        .toUtf8();
            print(step.constData(), timing, 100);
            if (typed.isEmpty())
                plans(db, {page});
        }
    }

    std::optional<double> balance;
    {
    StatementTrace supplierTrace(db);
    const Timing supplier = rounds([&](int round) {
        const QString name = QStringLiteral("SUPPLIER %1").arg(round * 19 % kSuppliers + 1);
        return BenchTiming::timed([&] { balance = service.chooseSupplier(name)->balance; });
    });
    print("supplier's balance and discount", supplier, 20);
    std::printf("(last: %s)\n", qPrintable(balance ? Numbers::numberText(*balance) : QString()));
    plans(db, supplierTrace.statements());
    }

    QString pid;
    const Timing newPurchase = rounds([&](int) {
        return BenchTiming::timed([&] { pid = service.newPurchase()->pid; });
    });
    print("New Purchase", newPurchase, 20);
    std::printf("(id \"%s\")\n", qPrintable(pid));

    int gridRows = 0;
    StatementTrace gridTrace(db);
    const Timing grid = rounds([&](int round) {
        const qint64 id = 1 + qint64(round) * (kPurchases - 1) / (kRounds - 1);
        return BenchTiming::timed([&] { gridRows += service.gridRows(id)->size(); });
    });
    print("a purchase's grid", grid, 20);
    std::printf("(%d grid rows read)\n", gridRows);
    plans(db, gridTrace.statements());
    std::printf("\n");
    return runPurchaseSaveBench();
}
