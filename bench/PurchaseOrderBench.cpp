// Purchase orders at a large shop's scale: 50,000 items (one in ten below its
// reorder level, one in fifty of those discontinued), 100,000 item-supplier
// links among 500 suppliers and 2,000 stored orders of 20 lines each,
// written by this program into a fresh database of its own on each run.
//
//   purchase_order_bench
//
// all items:      the re-order suggestions for "ALL".
// supplier-wise:  the suggestions of one supplier, a different one each
//                 round.
// order read:     a stored order with its lines, amounts and totals (what a
//                 purchase shows of its order), orders spread over the span.
// Each step prints the first round and the median of the rest against the
// aim of 100 ms, with the query plan of its statement. It prints; it never
// asserts.

#include "BenchTiming.h"
#include "EmptyShop.h"

#include "core/AppState.h"
#include "core/Database.h"
#include "core/Startup.h"
#include "newdb/NewDatabase.h"
#include "purchasing/PurchaseOrders.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kItems = 50000;
constexpr int kLinks = 100000;
constexpr int kSuppliers = 500;
constexpr int kOrders = 2000;
constexpr int kLinesPerOrder = 20;
constexpr int kRounds = 15;
constexpr double kAimMs = 100;

bool fill(Database &db)
{
    const QString numbers = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    Transaction transaction(db);
    const bool written =
        db.exec(numbers.arg(kItems)
                + QStringLiteral(
                    "INSERT INTO ItemInfo (Category, ItemCode, Description, ItemUnit, Quantity,"
                    " ReorderLevel, PurchaseRate, PastItem) SELECT 'CAT' || (i % 40), 'I' || i,"
                    " 'ITEM ' || i, 'STRIP', CASE WHEN i % 10 = 0 THEN 5 ELSE 500 END, 50,"
                    " 1 + i % 90, CASE WHEN i % 500 = 0 THEN 1 ELSE 0 END FROM n"))
        && db.exec(numbers.arg(kLinks)
                   + QStringLiteral("INSERT INTO ItemSupplier (category, itemcode, supplier)"
                                    " SELECT 'CAT' || (i % 40), 'I' || ((i * 7919) % %1 + 1),"
                                    " 'SUPPLIER ' || (i % %2) FROM n")
                         .arg(kItems)
                         .arg(kSuppliers))
        && db.exec(numbers.arg(kOrders)
                   + QStringLiteral("INSERT INTO PO (PONo, PDate, SupplierName)"
                                    " SELECT 'PO-' || i, '2025-01-01', 'SUPPLIER ' || (i % 500)"
                                    " FROM n"))
        && db.exec(numbers.arg(kOrders * kLinesPerOrder)
                   + QStringLiteral("INSERT INTO PODetails (PONo, Category, ItemCode, Quantity,"
                                    " Rate, Unit) SELECT 'PO-' || ((i - 1) / 20 + 1),"
                                    " 'CAT' || (i % 40), 'I' || (i * 13 % 50000 + 1), 10, 4.5,"
                                    " 'STRIP' FROM n"));
    return written && transaction.commit();
}

void print(const char *step, const BenchTiming::Timing &timing, int rows)
{
    std::printf("%-24s first %7.2f ms   median %7.2f ms   aim %.0f ms: %s   (%d rows)\n", step,
                timing.first, timing.median, kAimMs, timing.median < kAimMs ? "met" : "MISSED",
                rows);
}

void plan(Database &db, const QString &sql, const QVariantList &values)
{
    const Rows rows = db.select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
    for (int r = 0; r < rows.size(); ++r)
        std::printf("    plan: %s\n", qPrintable(rows.at(r).text(rows.columns().size() - 1)));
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
    std::printf("%lld items, %lld item-supplier links, %lld orders with %lld lines written in"
                " %.1f s\n",
                db.scalar(QStringLiteral("SELECT count(*) FROM ItemInfo")).toLongLong(),
                db.scalar(QStringLiteral("SELECT count(*) FROM ItemSupplier")).toLongLong(),
                db.scalar(QStringLiteral("SELECT count(*) FROM PO")).toLongLong(),
                db.scalar(QStringLiteral("SELECT count(*) FROM PODetails")).toLongLong(),
                fillMs / 1000);
    db.exec(QStringLiteral("ANALYZE"));

    PurchaseOrders orders(db);
    int rows = 0;
    const auto all = BenchTiming::firstAndMedian(kRounds, [&](int) {
        return BenchTiming::timed([&] { rows = orders.suggestions().valueOr({}).lines.size(); });
    });
    print("all items", all, rows);

    const auto supplierWise = BenchTiming::firstAndMedian(kRounds, [&](int round) {
        // Suppliers ending in 1 carry the items below their level.
        const QString supplier = QStringLiteral("SUPPLIER %1").arg(round * 30 % kSuppliers + 1);
        return BenchTiming::timed(
            [&] { rows = orders.suggestions(supplier).valueOr({}).lines.size(); });
    });
    print("supplier-wise", supplierWise, rows);
    plan(db,
         QStringLiteral("SELECT * FROM ItemInfo i WHERE i.ReorderLevel > i.Quantity"
                        " AND i.PastItem = 0 AND EXISTS (SELECT 1 FROM ItemSupplier s"
                        " WHERE s.itemcode = i.ItemCode AND s.supplier = ?)"),
         {QStringLiteral("SUPPLIER 7")});

    const auto read = BenchTiming::firstAndMedian(kRounds, [&](int round) {
        const QString number = QStringLiteral("PO-%1").arg(1 + round * (kOrders - 1) / (kRounds - 1));
        return BenchTiming::timed([&] {
            const auto order = orders.order(number);
            rows = order.ok() && order->has_value() ? (*order)->lines.lines.size() : -1;
        });
    });
    print("order read", read, rows);
    plan(db,
         QStringLiteral("SELECT p.Category, p.ItemCode, (SELECT Description FROM ItemInfo"
                        " WHERE ItemCode = p.ItemCode AND Category = p.Category), p.Quantity,"
                        " p.Unit, p.Rate FROM PODetails p WHERE p.PONo = ? ORDER BY p.rowid"),
         {QStringLiteral("PO-7")});

    // The purchase window's order frame reads the lines by item code.
    const auto byCode = BenchTiming::firstAndMedian(kRounds, [&](int round) {
        const QString number = QStringLiteral("PO-%1").arg(1 + round * (kOrders - 1) / (kRounds - 1));
        return BenchTiming::timed([&] {
            const auto order = orders.order(number, PurchaseOrders::LineOrder::ByItemCode);
            rows = order.ok() && order->has_value() ? (*order)->lines.lines.size() : -1;
        });
    });
    print("order frame (by item code)", byCode, rows);
    plan(db,
         QStringLiteral("SELECT p.Category, p.ItemCode, (SELECT Description FROM ItemInfo"
                        " WHERE ItemCode = p.ItemCode AND Category = p.Category), p.Quantity,"
                        " p.Unit, p.Rate FROM PODetails p WHERE p.PONo = ? ORDER BY p.ItemCode"),
         {QStringLiteral("PO-7")});
    const auto numbers = BenchTiming::firstAndMedian(kRounds, [&](int) {
        return BenchTiming::timed(
            [&] { rows = orders.orderNumbersByDate().valueOr({}).size(); });
    });
    print("order numbers by date", numbers, rows);
    return 0;
}
