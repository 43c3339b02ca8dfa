// The purchase return window's batch search at a busy supplier's scale: a
// copy of the five years' shop in which one supplier's purchases are grown to
// 50,000 lines, spread over the items that have batches.
//
//   purchase_return_bench
//
// search:  the pick list up to its first screenful, as the list reads it
//          when the typing pauses (the first page of an open-ended list),
//          for an empty box, one letter and a longer prefix.
// Each is timed over several rounds (the median; the first round, on a fresh
// connection, apart), for the grown supplier and for the supplier with the
// fewest purchases, each searched by the walk the window takes for it. Aim:
// under 100 ms. The query plans are printed with the typed text bound as the
// program binds it.
//
// It prints; it never asserts.

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "core/AppState.h"
#include "core/Database.h"
#include "core/StatementTrace.h"
#include "widgets/PagedListModel.h"
#include "purchasing/PurchaseReturns.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRounds = 9;
constexpr int kSupplierLines = 50000;
constexpr int kLinesPerPurchase = 10;
constexpr double kAimMs = 100;

// Grows the supplier's purchases to kSupplierLines lines in one transaction:
// batches in stock of items across the catalogue, bought again and again.
bool growSupplier(Database &db, const QString &supplier)
{
    const qint64 have =
        db.scalar(QStringLiteral("SELECT count(*) FROM Purchase P JOIN PurchaseItems PI"
                                 " ON PI.PID = P.PID WHERE P.SName = ?"),
                  {supplier})
            .toLongLong();
    const Rows batches = db.select(
        QStringLiteral("SELECT I.Category, I.ItemCode, LI.BatchNo FROM LocationItem LI"
                       " JOIN ItemInfo I ON I.ItemCode = LI.ItemCode"
                       " WHERE LI.Quantity > 0 ORDER BY LI.rowid LIMIT 4000"));
    if (!batches.ok() || batches.isEmpty())
        return false;
    qint64 pid = db.scalar(QStringLiteral("SELECT max(PID) FROM Purchase")).toLongLong();
    Transaction transaction(db);
    int line = 0;
    for (qint64 added = have; added < kSupplierLines; added += kLinesPerPurchase) {
        ++pid;
        if (!db.exec(QStringLiteral("INSERT INTO Purchase (PID, PDate, SName, InvNo)"
                                    " VALUES (?, '2025-06-01', ?, ?)"),
                     {pid, supplier, QStringLiteral("GROW-%1").arg(pid)})
            || !db.exec(QStringLiteral("INSERT INTO PurchaseMaster (PID, PDate, SName)"
                                       " VALUES (?, '2025-06-01', ?)"),
                        {pid, supplier}))
            return false;
        for (int l = 0; l < kLinesPerPurchase; ++l, ++line) {
            const Row batch = batches.at((line * 7919) % batches.size());
            if (!db.exec(QStringLiteral("INSERT INTO PurchaseItems (PID, Category, ItemCode,"
                                        " Quantity, Rate, Unit, DisVal, TaxVal, MRP, ExpDate,"
                                        " BatchNo) VALUES (?, ?, ?, 10, 5, 'STRIP', 0, 'GST 5',"
                                        " 8, '2027-01-31', ?)"),
                         {pid, batch.text(0), batch.text(1), batch.text(2)}))
                return false;
        }
    }
    return transaction.commit();
}

QStringList planWith(Database &db, const PurchaseReturns::Query &query)
{
    // EXPLAIN over bound values: the texts stand in the statement for the plan.
    QString shown = query.sql;
    for (int i = query.values.size(); i >= 1; --i) {
        QString literal = query.values.at(i - 1).toString();
        literal.replace(QLatin1Char('\''), QStringLiteral("''"));
        shown.replace(QStringLiteral("?%1").arg(i), QStringLiteral("'%1'").arg(literal));
    }
    return StatementTrace::planOf(db, shown);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QDir work(GeneratedShop::defaultFolder() + QStringLiteral("/purchase_returns"));
    work.removeRecursively();
    work.mkpath(QStringLiteral("."));
    QString error;
    const QString kept = GeneratedShop::ensure(GeneratedShop::Span::FiveYears,
                                               GeneratedShop::defaultFolder(), &error);
    if (kept.isEmpty()) {
        std::fprintf(stderr, "The shop could not be written: %s\n", qPrintable(error));
        return 1;
    }
    std::unique_ptr<AppState> state = GeneratedShop::openCopy(
        work.filePath(QStringLiteral("five-years")), kept, QStringLiteral("admin"));
    if (!state)
        return 1;
    Database &db = state->db();
    const QString supplier =
        db.scalar(QStringLiteral("SELECT SName FROM Purchase GROUP BY SName"
                                 " ORDER BY count(*) DESC LIMIT 1"))
            .toString();
    if (!growSupplier(db, supplier)) {
        std::fprintf(stderr, "The supplier's purchases could not be grown: %s\n",
                     qPrintable(db.lastError()));
        return 1;
    }
    const qint64 lines =
        db.scalar(QStringLiteral("SELECT count(*) FROM Purchase P JOIN PurchaseItems PI"
                                 " ON PI.PID = P.PID WHERE P.SName = ?"),
                  {supplier})
            .toLongLong();
    std::printf("\n== The purchase return search: supplier %s with %lld purchase lines "
                "(ms: median of %d rounds, and the first round)\n",
                qPrintable(supplier), lines, kRounds);

    const QString quiet =
        db.scalar(QStringLiteral("SELECT SName FROM Purchase GROUP BY SName"
                                 " ORDER BY count(*) LIMIT 1"))
            .toString();
    const QString typed[] = {QString(), QStringLiteral("p"), QStringLiteral("para")};
    const auto measure = [&db](const QString &text, const QString &who) {
        const PurchaseReturns::Query query = PurchaseReturns(db).searchFor(who, text);
        int rows = 0;
        const BenchTiming::Timing timing = BenchTiming::firstAndMedian(kRounds, [&](int) {
            PagedListModel list(db);
            list.setOpenEnded(true);
            const double ms = BenchTiming::timed([&] {
                list.setQuery(query.sql, query.values);
                list.data(list.index(0, 0));
            });
            if (!list.ok())
                std::fprintf(stderr, "the search failed: %s\n", qPrintable(list.error()));
            rows = list.rowCount();
            return ms;
        });
        std::printf("    %-34s %8.1f %8.1f   %4d rows read   %s\n",
                    qPrintable(QStringLiteral("typed \"%1\": first screenful").arg(text)),
                    timing.median, timing.first, rows,
                    timing.median < kAimMs ? "met" : "MISSED");
    };
    for (const QString &who : {supplier, quiet}) {
        std::printf("  %s:\n", qPrintable(who));
        for (const QString &text : typed)
            measure(text, who);
    }
    for (const QString &who : {supplier, quiet}) {
        std::printf("\n  query plan, \"p\" typed, %s:\n", qPrintable(who));
        for (const QString &step :
             planWith(db, PurchaseReturns(db).searchFor(who, QStringLiteral("p"))))
            std::printf("      %s\n", qPrintable(step));
    }
    return 0;
}
