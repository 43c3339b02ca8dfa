// The wholesale bill at a wholesaler's scale: 200,000 bills with 1,000,000
// lines (five to a bill), written by this program into a fresh database of
// its own on each run.
//
//   wholesale_bench
//
// new bill:  "&New Invoice" (SaleBillStore::newInvoice under the wholesale
//            policy): the next slip, the count of the type's bills and the
//            steps past numbers in use; in a transaction rolled back, so
//            every round numbers the same bill.
// grid:      a slip's grid: its lines read by slip (SaleBillStore::lines)
//            and turned into the fifteen grid columns, for slips spread
//            over the whole span.
// add:       "&Add" of a line to a stored bill (SaleBillStore::addLine): the
//            checks, the slip, the stock, the equal line, the customer's
//            last price and the header; rolled back each round.
// save:      "&Save" of a stored bill (SaleBillStore::save) among 400,000
//            postings: the header, the slip, the posting pair replaced by
//            document and the print table; rolled back each round.
// Each step prints the median of its rounds (the first apart) against the
// aim of 20 ms. It prints; it never asserts.

#include "BenchTiming.h"
#include "EmptyShop.h"

#include "core/AppState.h"
#include "core/Database.h"
#include "core/Startup.h"
#include "newdb/NewDatabase.h"
#include "sales/SaleBillStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kBills = 200000;
constexpr int kLinesPerBill = 5;
constexpr int kRounds = 15;
constexpr double kAimMs = 20;

// The shop in one pass of generated rows: 200 items, bills of the three
// types (TAX most of them) numbered WS-1 on, each slip with five lines.
bool fill(Database &db)
{
    const QString numbers = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    Transaction transaction(db);
    const bool written =
        db.exec(numbers.arg(200)
                + QStringLiteral("INSERT INTO ItemInfo (Category, ItemCode, Description, ItemUnit,"
                                 " Quantity, Rate, Tax) SELECT 'CAP', 'I' || i, 'ITEM ' || i,"
                                 " 'STRIP', 100, 50, 'GST 12' FROM n"))
        && db.exec(numbers.arg(kBills)
                   + QStringLiteral("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder)"
                                    " SELECT i, 'CUSTOMER ' || (i % 500), '2024-01-01', '' FROM n"))
        && db.exec(numbers.arg(kBills)
                   + QStringLiteral(
                       "INSERT INTO Sales (IssueSlipNo, BillNo, BillType, BillDate, Party)"
                       " SELECT i, 'WS-' || i, CASE WHEN i % 10 = 0 THEN 'RETAIL' ELSE 'TAX' END,"
                       " '2024-01-01', 'CUSTOMER ' || (i % 500) FROM n"))
        && db.exec(numbers.arg(kBills * kLinesPerBill)
                   + QStringLiteral(
                       "INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity,"
                       " Rate, Discount, TotalDis, TaxType, TotalTax, Total, ExpDate, BatchNo,"
                       " FreeQty, MRP) SELECT (i - 1) / 5 + 1, 'CAP', 'I' || (i % 200 + 1),"
                       " 'STRIP', 10, 60, 3, 18, 'GST 12', 69.84, 651.84, '2027-08-01',"
                       " 'B' || (i % 200), 0, 80 FROM n"))
        && db.exec(QStringLiteral("UPDATE settings SET issueslipno = ?, SaleBillMode = 'AUTO',"
                                  " SaleBillPrefix = 'WS-', SaleNoStart = 0"),
                   {kBills});
    return written && transaction.commit();
}

// The customers as accounts and each bill's posting pair, as a saved bill
// leaves them.
bool fillPostings(Database &db)
{
    const QString numbers = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    Transaction transaction(db);
    const bool written =
        db.exec(numbers.arg(499)
                + QStringLiteral("INSERT INTO LedgerGroup (Name, GroupName) SELECT 'CUSTOMER ' || i,"
                                 " 'Sundry Debtors' FROM n"))
        && db.exec(QStringLiteral(
            "INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName, Debit,"
            " Credit) SELECT BillDate, 'Sale', BillType, BillNo, 'Sundry Debtors', Party, 3259.2, 0"
            " FROM Sales"))
        && db.exec(QStringLiteral(
            "INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName, Debit,"
            " Credit) SELECT BillDate, 'Sale', BillType, BillNo, 'Sale Accounts', 'Sale Accounts',"
            " 0, 3259.2 FROM Sales"));
    return written && transaction.commit();
}

// A TAX bill's slip, spread over the whole span (every tenth slip is a
// retail bill).
qint64 taxSlip(int round)
{
    const qint64 slip = 1 + qint64(round) * (kBills - 1) / (kRounds - 1);
    return slip % 10 == 0 ? slip - 1 : slip;
}

SaleBill storedBill(SaleBillStore &store, qint64 slip)
{
    SaleBill bill;
    bill.issueSlip = slip;
    bill.billNo = QStringLiteral("WS-%1").arg(slip);
    bill.billType = QStringLiteral("TAX");
    bill.taxType.clear();
    bill.doctor = QStringLiteral("CUSTOMER %1").arg(slip % 500);
    bill.billDate = QDate(2024, 1, 1);
    bill.totals.discountPercent = 2;
    bill.totals.charges = 15;
    bill.discountPercentEdited = true;
    const Loaded<std::vector<SaleLine>> lines = store.lines(slip);
    if (lines.ok())
        bill.lines = *lines;
    store.calGrandTotal(bill);
    bill.recompute(false);
    return bill;
}

using BenchTiming::Timing;

Timing rounds(const std::function<double(int)> &round)
{
    return BenchTiming::firstAndMedian(kRounds, round);
}

void print(const char *step, const Timing &timing)
{
    std::printf("%-34s first %7.2f ms   median %7.2f ms   aim %.0f ms: %s\n", step, timing.first,
                timing.median, kAimMs, timing.median < kAimMs ? "met" : "MISSED");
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
            std::fprintf(stderr, "The shop could not be written.\n");
    });
    if (!fillPostings(db))
        std::fprintf(stderr, "The postings could not be written.\n");
    std::printf("%lld bills with %lld lines written in %.1f s\n",
                db.scalar(QStringLiteral("SELECT count(*) FROM Sales")).toLongLong(),
                db.scalar(QStringLiteral("SELECT count(*) FROM SaleItems")).toLongLong(),
                fillMs / 1000);

    SaleBillStore store(db, BillPolicy::wholesale());
    QString number;
    const Timing newBill = rounds([&](int) {
        Transaction undone(db);
        SaleBill bill;
        bill.billType = QStringLiteral("TAX");
        const double ms = BenchTiming::timed([&] { store.newInvoice(bill, QStringLiteral("admin")); });
        number = bill.billNo;
        undone.rollback();
        return ms;
    });
    std::printf("New Invoice numbers the bill %s\n", qPrintable(number));
    print("New Invoice", newBill);

    qsizetype cells = 0;
    const Timing grid = rounds([&](int round) {
        const qint64 slip = 1 + qint64(round) * (kBills - 1) / (kRounds - 1);
        return BenchTiming::timed([&] {
            const Loaded<std::vector<SaleLine>> lines = store.lines(slip);
            if (lines.ok())
                cells += BillPolicy::wholesale().gridRows(*lines).size();
        });
    });
    print("a slip's grid (lines by slip)", grid);
    std::printf("(%lld grid rows read)\n", static_cast<long long>(cells));

    int refused = 0;
    const SaleBillStore::Ask yes = [](const QString &) { return true; };
    const Timing add = rounds([&](int round) {
        SaleBill bill = storedBill(store, taxSlip(round));
        SaleLineEditor line = store.newLine();
        line.category = QStringLiteral("CAP");
        line.itemCode = QStringLiteral("I%1").arg(round % 200 + 1);
        line.description = QStringLiteral("ITEM");
        line.unit = QStringLiteral("STRIP");
        line.batchNo = QStringLiteral("B%1").arg(round % 200);
        line.expiry = QDate(2027, 8, 1);
        line.setQuantity(2);
        line.rate = 60;
        line.discountPercent = 3;
        line.taxType = QStringLiteral("GST 12");
        line.taxRate = 12;
        line.calculate();
        Transaction undone(db);
        const double ms = BenchTiming::timed([&] {
            const ActionResult result = store.addLine(bill, line, yes, QDate(2026, 12, 12));
            if (!result.done) {
                ++refused;
                std::printf("Add refused: %s\n", qPrintable(result.message()));
            }
        });
        undone.rollback();
        return ms;
    });
    print("Add of a line", add);

    const Timing save = rounds([&](int round) {
        SaleBill bill = storedBill(store, taxSlip(round));
        Transaction undone(db);
        const double ms = BenchTiming::timed([&] {
            const ActionResult result = store.save(bill);
            if (!result.done) {
                ++refused;
                std::printf("Save refused: %s\n", qPrintable(result.message()));
            }
        });
        undone.rollback();
        return ms;
    });
    print("Save of a bill", save);
    if (refused > 0)
        std::printf("%d rounds were refused or failed\n", refused);
    return 0;
}
