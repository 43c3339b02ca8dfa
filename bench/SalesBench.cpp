// The retail sale bill at a shop's scale: the same work on a month's and on
// five years' trade, side by side in one run, on the offscreen platform.
//
//   sales_bench
//
// patients:   the patient search's pick list up to its first page, as the
//             list reads it: the count of its rows, then its first page,
//             for an empty box and for one letter typed.
// items:      the item search's pick list up to its first page (the batches
//             in stock under the item name), for an empty box and for one
//             letter typed.
// by slip:    a stored bill opened by its issue slip (SaleBillStore::load).
// by number:  a stored bill opened by its bill number (loadByBillNo).
// new bill:   "&New Invoice" (newInvoice) on the last bill's type, inside a
//             transaction that is rolled back, and once more committed (as
//             the clerk waits for it, the disk's flush included).
// add:        "&Add" of one picked batch to a stored bill (addLine: its
//             checks, stock question, stock, line, price and header), inside
//             a transaction that is rolled back.
// save:       "&Save" of a stored bill grown to 30 lines (SaleBillStore::save:
//             its checks, header, slip, BalanceSheet row, posting pair and
//             print table), inside a transaction that is rolled back; and
//             once committed (the disk's flush included).
// returns:    the sale return window's bill search up to its first page (an
//             empty box and one letter), and a bill with returns loaded by
//             its slip: the bill, its lines and its returns.
// window:     the sale bill window made and shown, a stored bill opened in it
//             by its slip and painted.
// counter:    the clerk's steps at the counter, each against the raw replay
//             of its own statements: a keystroke in the item name (the pick
//             list read again from the typed text, as the window reads it
//             once the typing pauses, on one list kept from key to key), and
//             a whole bill of three lines: "&New Invoice", three "&Add"s and
//             "&Save", inside a transaction that is rolled back. Each round
//             runs the bill twice, once traced for the replay and once
//             timed untraced, so the trace's own cost is not the program's.
//             Aim: each step within 1.2 times the raw replay.
// bill side:  what the bill side windows read as they open or as a client is
//             picked (the old bill's numbers, the customer ledger's names, the
//             pending bills' clients, the slips of the pending client with
//             the most slips (the busiest client given a slip without a
//             bill where the shop has none), a busy client's slips to delete, the C
//             forms), a busy client's ledger and a month's estimate, side by
//             side for both shops with their raw figures. Aim: 100 ms each.
// Each step is timed on bills spread over the whole span (the median of the
// rounds; the first round, on a fresh connection, is shown apart), and the
// statements of its last round are run again through the C API alone beside
// it ("raw"; those of a step rolled back inside a transaction rolled back;
// the save's replay finds the bill's stored lines, not the 30 it was grown
// to, which the program added inside its own rolled-back transaction). Aims:
// every step under 20 ms on five years and within 1.5 times a month's
// figure; the save of 30 lines under 50 ms; the window under 300 ms. The query plan of every statement a step
// runs is printed once, for the five years' shop.
//
// It prints; it never asserts. The shops are written on the first run and
// kept in the build folder; each run works on fresh copies of them.

#include "BenchTiming.h"
#include "wholesale/SaleReturnStore.h"
#include "GeneratedShop.h"

#include "core/AppState.h"
#include "core/Database.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/Startup.h"
#include "core/StatementTrace.h"
#include "widgets/PagedListModel.h"
#include "sales/BillSlips.h"
#include "sales/CFormReceipts.h"
#include "sales/CustomerLedgerWork.h"
#include "sales/FrmSales.h"
#include "trade/ItemSearch.h"
#include "sales/SaleBillStore.h"
#include "sales/FrmOldBill.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kRounds = 9;
constexpr double kStepAimMs = 20;
constexpr double kRatioAim = 1.5;
constexpr double kWindowAimMs = 300;
constexpr double kSaveAimMs = 50;
constexpr int kSavedLines = 30;
constexpr double kCounterAim = 1.2;
constexpr int kBillLines = 3;

using BenchTiming::median;
using BenchTiming::timed;

using BenchTiming::Timing;

// A step's timing, and the statements of its last round, values written in,
// run again through the C API alone ("raw"; below 0 where not run). A step
// the program rolls back is replayed inside a transaction rolled back too.
struct Measured : Timing
{
    QStringList replay;
    bool transient = false;
    double raw = -1;
    Measured &operator=(const Timing &timing)
    {
        static_cast<Timing &>(*this) = timing;
        return *this;
    }
};

Timing timeRounds(const std::function<double(int round)> &round)
{
    return BenchTiming::firstAndMedian(kRounds + 1, round);
}

// The statements a step runs, each once, in the order first run, with the
// texts the patient search was run with: its plan depends on them.
struct Statements
{
    QStringList sql;
    std::map<QString, QStringList> likeTexts;

    void add(const QStringList &ran, const QString &likeText = {})
    {
        for (const QString &statement : ran) {
            if (!sql.contains(statement))
                sql << statement;
            QStringList &texts = likeTexts[statement];
            // A search that bounds its own range (numbered values) shows its
            // plan as it stands.
            static const QRegularExpression bareLike(QStringLiteral("LIKE \\?(?!\\d)"));
            if (statement.contains(bareLike) && !texts.contains(likeText))
                texts << likeText;
        }
    }
};

QStringList planOf(Database &db, const QString &sql)
{
    QStringList steps = StatementTrace::planOf(db, sql);
    if (steps.isEmpty())
        steps << QStringLiteral("(no plan: %1)").arg(db.lastError());
    return steps;
}

// The plan of a LIKE over the index as SQLite runs it: once the text is
// bound the statement is prepared again and a prefix becomes a range of the
// index, which EXPLAIN over the bare ? does not show. The bench's own texts
// stand in the SQL here, for the plan only.
QStringList likePlanOf(Database &db, const QString &sql, const QString &text)
{
    QString literal = text;
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    QString shown = sql;
    shown.replace(shown.indexOf(QLatin1String("LIKE ?")), 6,
                  QStringLiteral("LIKE '%1'").arg(literal));
    return planOf(db, shown);
}

// The stored bills the rounds open: spread evenly over the span's slips, each
// the first from there that the retail window sold (the shops hold the
// wholesale window's bills too, which the retail window shows but never
// changes).
struct Bill
{
    qint64 slip = 0;
    QString billNo;
};

std::vector<Bill> billsToOpen(Database &db)
{
    std::vector<Bill> bills;
    const Scalar highest = db.scalar(QStringLiteral("SELECT max(IssueSlipNo) FROM Sales"));
    const qint64 last = highest.toLongLong();
    const QString retailWindow =
        QStringLiteral("NOT ") + DocumentKinds::of(DocumentKinds::Id::WholesaleBill).where();
    for (int r = 0; r < kRounds + 1; ++r) {
        const qint64 from = 1 + last * (2 * r + 1) / (2 * (kRounds + 1));
        const Row found = db.select(QStringLiteral("SELECT IssueSlipNo, BillNo FROM Sales"
                                                   " WHERE IssueSlipNo >= ? AND %1"
                                                   " ORDER BY IssueSlipNo LIMIT 1")
                                        .arg(retailWindow),
                                    {from})
                              .first();
        bills.push_back({found.value(0).toLongLong(), found.text(1)});
    }
    return bills;
}

struct Figures
{
    int patientRows[2] = {0, 0};
    Measured patients[2]; // the count and the first page together
    double patientCounted[2] = {0, 0}; // the same list counted ahead, once
    int itemRows[2] = {0, 0};
    Measured items[2];
    Measured bySlip;
    Measured byNumber;
    Measured add;
    Measured save;
    double saveCommitted = 0;
    int savedLines = 0;
    Measured newInvoice;
    double newInvoiceCommitted = 0;
    QString newBillNo;
    Measured window;
    Measured returnSearch[2];
    Measured returnLoad;
    int returnRows = 0;
    int lines = 0;
    Statements statements;
};

const QString kTyped[2] = {QString(), QStringLiteral("s")};
const QString kItemTyped[2] = {QString(), QStringLiteral("p")};

// The item name's pick list reads its first page when the typing pauses.
void measureItems(Database &db, Figures &figures)
{
    for (int t = 0; t < 2; ++t) {
        const QVariantList values = ItemSearch::values(kItemTyped[t], QDate::currentDate());
        figures.items[t] = timeRounds([&](int) {
            PagedListModel list(db);
            list.setOpenEnded(true);
            StatementTrace trace(db);
            const double ms = timed([&] {
                list.setQuery(ItemSearch::sql(false), values);
                list.data(list.index(0, 0));
            });
            if (!list.ok())
                std::fprintf(stderr, "the item search failed: %s\n", qPrintable(list.error()));
            figures.itemRows[t] = list.rowCount();
            figures.statements.add(trace.statements());
            figures.items[t].replay = trace.expanded();
            return ms;
        });
    }
}

// One batch of the first page added to a stored bill, rolled back each round.
void measureAdd(AppState &state, Figures &figures)
{
    Database &db = state.db();
    SaleBillStore store(db);
    const std::vector<Bill> bills = billsToOpen(db);
    const Rows batches = db.select(ItemSearch::sql(false) + QStringLiteral(" LIMIT 20"),
                                   ItemSearch::values(QString()));
    figures.add = timeRounds([&](int round) {
        const Loaded<SaleBill> loaded = store.load(SaleBill(), bills[size_t(round)].slip);
        if (!loaded.ok() || batches.isEmpty())
            return 0.0;
        SaleBill bill = *loaded;
        SaleLineEditor line;
        QVariantList fields;
        const Row batch = batches.at(round % batches.size());
        for (int c = 0; c < batch.columnCount(); ++c)
            fields << batch.value(c);
        line.pickBatch(fields);
        store.takeLineTax(line);
        line.setQuantity(1);
        line.calculate();
        Transaction undone(db);
        StatementTrace trace(db);
        ActionResult result;
        // Expiry is checked against a day before every batch of the shop.
        const double ms = timed([&] {
            result = store.addLine(bill, line, [](const QString &) { return true; },
                                   QDate(2000, 1, 1));
        });
        if (!result.done)
            std::fprintf(stderr, "the line was not added: %s\n", qPrintable(result.message()));
        figures.statements.add(trace.statements());
        figures.add.replay = trace.expanded();
        return ms;
    });
}

// `bill` grown to kSavedLines lines by "&Add" of distinct batches.
void growTo30Lines(SaleBillStore &store, SaleBill &bill, const Rows &batches)
{
    for (int b = 0; b < batches.size() && int(bill.lines.size()) < kSavedLines; ++b) {
        SaleLineEditor line;
        QVariantList fields;
        for (int c = 0; c < batches.at(b).columnCount(); ++c)
            fields << batches.at(b).value(c);
        line.pickBatch(fields);
        store.takeLineTax(line);
        line.setQuantity(1);
        line.calculate();
        const ActionResult added = store.addLine(
            bill, line, [](const QString &) { return true; }, QDate(2000, 1, 1));
        if (!added.done)
            std::fprintf(stderr, "a line was not added: %s\n", qPrintable(added.message()));
    }
}

// "&Save" of a stored bill of 30 lines, paid in part: the lines are added
// untimed, the save is timed, and all is rolled back each round.
void measureSave(AppState &state, Figures &figures)
{
    Database &db = state.db();
    SaleBillStore store(db);
    const std::vector<Bill> bills = billsToOpen(db);
    const Rows batches = db.select(ItemSearch::sql(false) + QStringLiteral(" LIMIT 80"),
                                   ItemSearch::values(QString()));
    const auto saveOnce = [&](SaleBill &bill) {
        bill.totals.payment = 100;
        bill.totals.paymentChanged();
        StatementTrace trace(db);
        ActionResult result;
        const double ms = timed([&] { result = store.save(bill); });
        if (!result.done)
            std::fprintf(stderr, "the bill was not saved: %s\n", qPrintable(result.message()));
        figures.savedLines = int(bill.lines.size());
        figures.statements.add(trace.statements());
        if (db.inTransaction())
            figures.save.replay = trace.expanded();
        return ms;
    };
    figures.save = timeRounds([&](int round) {
        const Loaded<SaleBill> loaded = store.load(SaleBill(), bills[size_t(round)].slip);
        if (!loaded.ok())
            return 0.0;
        SaleBill bill = *loaded;
        Transaction undone(db);
        growTo30Lines(store, bill, batches);
        return saveOnce(bill);
    });
    // The copy is this run's own: the one committed save changes nothing
    // the kept shop holds.
    const Loaded<SaleBill> last = store.load(SaleBill(), bills.back().slip);
    if (!last.ok())
        return;
    SaleBill bill = *last;
    growTo30Lines(store, bill, batches);
    figures.saveCommitted = saveOnce(bill);
}

// The pick list under the patient box reads its first page when the typing
// pauses: an open-ended list, as TypeAheadList keeps it. Once more as a
// counted list, to show what counting every patient ahead would cost.
void measurePatients(Database &db, Figures &figures)
{
    for (int t = 0; t < 2; ++t) {
        const QVariantList values = SaleBillStore::patientSearchValues(kTyped[t]);
        figures.patients[t] = timeRounds([&](int) {
            // A fresh list each round, as each pause in the typing makes.
            PagedListModel list(db);
            list.setOpenEnded(true);
            StatementTrace trace(db);
            const double ms = timed([&] {
                list.setQuery(SaleBillStore::patientSearchSql(), values);
                list.data(list.index(0, 0));
            });
            if (!list.ok())
                std::fprintf(stderr, "the patient search failed: %s\n",
                             qPrintable(list.error()));
            figures.statements.add(trace.statements(), values.value(0).toString());
            figures.patients[t].replay = trace.expanded();
            return ms;
        });
        PagedListModel counted(db);
        figures.patientCounted[t] =
            timed([&] { counted.setQuery(SaleBillStore::patientSearchSql(), values); });
        figures.patientRows[t] = counted.dataRowCount();
    }
}

// The sale return window: its bill search reads a first page as the typing
// pauses, and a pick loads the bill with its lines and its returns.
void measureReturns(Database &db, Figures &figures)
{
    for (int t = 0; t < 2; ++t) {
        const SaleReturnStore::Query query = SaleReturnStore::search(kTyped[t]);
        figures.returnSearch[t] = timeRounds([&](int) {
            PagedListModel list(db);
            list.setOpenEnded(true);
            StatementTrace trace(db);
            const double ms = timed([&] {
                list.setQuery(query.sql, query.values);
                list.data(list.index(0, 0));
            });
            if (!list.ok())
                std::fprintf(stderr, "the return search failed: %s\n", qPrintable(list.error()));
            figures.statements.add(trace.statements(), query.values.value(0).toString());
            figures.returnSearch[t].replay = trace.expanded();
            return ms;
        });
    }
    // Bills with returns, spread over the span.
    const Rows slips = db.select(QStringLiteral("SELECT IssueSlipNo FROM Cust_Replacement"
                                                " ORDER BY IssueSlipNo"));
    SaleReturnStore store(db);
    figures.returnLoad = timeRounds([&](int round) {
        const qint64 slip = slips.isEmpty() ? 0
            : slips.at(slips.size() * (2 * round + 1) / (2 * (kRounds + 1)))
                  .value(0).toLongLong();
        StatementTrace trace(db);
        int returned = 0;
        const double ms = timed([&] {
            const auto bill = store.bill(slip);
            const auto lines = store.soldLines(slip);
            const auto returns = store.returns(slip);
            if (!bill.ok() || !lines.ok() || !returns.ok())
                std::fprintf(stderr, "slip %lld did not load\n", slip);
            else
                returned = int(returns->size());
        });
        figures.returnRows = returned;
        figures.statements.add(trace.statements());
        figures.returnLoad.replay = trace.expanded();
        return ms;
    });
}

void measureBills(AppState &state, Figures &figures)
{
    Database &db = state.db();
    SaleBillStore store(db);
    const std::vector<Bill> bills = billsToOpen(db);
    SaleBill shown;
    figures.bySlip = timeRounds([&](int round) {
        StatementTrace trace(db);
        std::optional<Loaded<SaleBill>> loaded;
        const double ms = timed([&] { loaded = store.load(shown, bills[size_t(round)].slip); });
        if (!loaded->ok() || (*loaded)->lines.empty())
            std::fprintf(stderr, "slip %lld did not open\n", bills[size_t(round)].slip);
        else
            figures.lines = int((*loaded)->lines.size());
        figures.statements.add(trace.statements());
        figures.bySlip.replay = trace.expanded();
        return ms;
    });
    figures.byNumber = timeRounds([&](int round) {
        StatementTrace trace(db);
        std::optional<Loaded<SaleBill>> loaded;
        const QString &number = bills[size_t(round)].billNo;
        const double ms = timed([&] { loaded = store.loadByBillNo(shown, number); });
        if (!loaded->ok() || (*loaded)->issueSlip != bills[size_t(round)].slip)
            std::fprintf(stderr, "bill %s did not open\n", qPrintable(number));
        figures.statements.add(trace.statements());
        figures.byNumber.replay = trace.expanded();
        return ms;
    });

    // The bill type the last bill left, as the window keeps it.
    SaleBill bill;
    const Loaded<SaleBill> last = store.load(bill, bills.back().slip);
    if (last.ok())
        bill = *last;
    figures.newInvoice = timeRounds([&](int) {
        Transaction undone(db);
        StatementTrace trace(db);
        SaleBill fresh = bill;
        ActionResult result;
        const double ms = timed([&] { result = store.newInvoice(fresh, state.StatusBarUser); });
        if (!result.done)
            std::fprintf(stderr, "new invoice failed: %s\n", qPrintable(result.message()));
        figures.newBillNo = fresh.billNo;
        figures.statements.add(trace.statements());
        figures.newInvoice.replay = trace.expanded();
        return ms;
    });
    // The copy is this run's own: the one committed "&New Invoice" changes
    // nothing the kept shop holds.
    SaleBill fresh = bill;
    figures.newInvoiceCommitted =
        timed([&] { store.newInvoice(fresh, state.StatusBarUser); });
}

void measureWindow(AppState &state, Figures &figures)
{
    const std::vector<Bill> bills = billsToOpen(state.db());
    figures.window = timeRounds([&](int round) {
        StatementTrace trace(state.db());
        const double ms = timed([&] {
            FrmSales window(state);
            window.resize(1366, 768);
            window.show();
            // The window lays its panel out once it is shown and maximised:
            // what is painted is the bill as the clerk sees it.
            QApplication::processEvents();
            window.OldBillByIssueSlip(bills[size_t(round)].slip);
            QApplication::processEvents();
            window.grab();
            if (window.bill().lines.empty())
                std::fprintf(stderr, "the window opened slip %lld without lines\n",
                             bills[size_t(round)].slip);
        });
        figures.statements.add(trace.statements());
        figures.window.replay = trace.expanded();
        return ms;
    });
}

// The bill side windows' lists, a busy customer's ledger and a month's
// estimate, each a step with the statements of its last round kept for the
// raw replay, printed side by side for both shops (aim: under 100 ms each,
// what each window reads as it opens or as a client is picked).
std::vector<BenchTiming::Step> measureBillSide(AppState &state)
{
    Database &db = state.db();
    const QString busiest = db.scalar(QStringLiteral(
        "SELECT CName FROM IssueSlips GROUP BY CName ORDER BY count(*) DESC LIMIT 1")).toString();
    const QDate last = Dates::fromStored(
        db.scalar(QStringLiteral("SELECT max(BillDate) FROM Sales")).toString());
    const QDate monthStart(last.year(), last.month(), 1);
    std::vector<BenchTiming::Step> steps;
    const auto step = [&](const char *what, const std::function<int()> &work) {
        BenchTiming::Step measured{what, 100, {}, {}, {}};
        int rows = 0;
        measured.timing = timeRounds([&](int) {
            StatementTrace trace(db);
            const double ms = timed([&] { rows = work(); });
            BenchTiming::addStatements(measured, trace);
            return ms;
        });
        measured.note = QStringLiteral("%1 rows").arg(rows);
        steps.push_back(std::move(measured));
    };
    // The window as it opens on RETAIL: its number list reads one page.
    step("old bill: the window's RETAIL numbers", [&] {
        FrmOldBill window(state);
        window.findChild<QComboBox *>(QStringLiteral("CmbBillType"))
            ->setCurrentText(QStringLiteral("RETAIL"));
        window.refresh();
        return window.findChild<QComboBox *>(QStringLiteral("CmbBillNo"))->count();
    });
    // The customer ledger's names box: its first page as the mode opens, and
    // the page of a typed letter, each as the box's list reads it.
    for (const char *typed : {"", "S"}) {
        step(*typed ? "customer ledger: the names' page of 'S'"
                    : "customer ledger: the names' page of ''",
             [&] {
                 PagedListModel names(db);
                 names.setOpenEnded(true);
                 const BillSlips::ListQuery query =
                     BillSlips::billedNamesQuery(QLatin1String(typed));
                 names.setQuery(query.sql, query.values);
                 return names.rowCount();
             });
    }
    // The generated shops bill every slip: the busiest client is given one
    // slip without a bill (on the copy), the one a pending client holds
    // among his years of billed slips.
    if (BillSlips::clients(db, BillSlips::Kind::Pending).valueOr({}).isEmpty())
        db.exec(QStringLiteral("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate)"
                               " SELECT max(IssueSlipNo) + 1, ?, ? FROM IssueSlips"),
                {busiest, Dates::toStored(last)});
    step("pending bills: the clients", [&] {
        return int(BillSlips::clients(db, BillSlips::Kind::Pending)->size());
    });
    // The slip box of the pending client with the most slips of all, as he
    // is picked: his one or few pending slips among years of billed ones.
    const QStringList pendingClients =
        BillSlips::clients(db, BillSlips::Kind::Pending).valueOr({});
    QString busiestPending;
    qint64 mostSlips = -1;
    for (const QString &client : pendingClients) {
        const qint64 slips = db.scalar(QStringLiteral("SELECT count(*) FROM IssueSlips WHERE CName = ?"),
                                       {client})
                                 .toLongLong();
        if (slips > mostSlips) {
            mostSlips = slips;
            busiestPending = client;
        }
    }
    step("pending bills: the busiest pending client's slips", [&] {
        PagedListModel slips(db);
        slips.setOpenEnded(true);
        const BillSlips::ListQuery query =
            BillSlips::slipsQuery(BillSlips::Kind::Pending, busiestPending);
        slips.setQuery(query.sql, query.values, *query.readOn);
        return slips.rowCount();
    });
    // The slip box's first page as a client is picked, a page at a time.
    step("bill deletion: the busiest client's slips", [&] {
        PagedListModel slips(db);
        slips.setOpenEnded(true);
        const BillSlips::ListQuery query = BillSlips::slipsQuery(BillSlips::Kind::Billed, busiest);
        slips.setQuery(query.sql, query.values, *query.readOn);
        return slips.rowCount();
    });
    // The same box scrolled to its last slip, every page read as the list
    // grows (each on from the last slip of the page before).
    step("bill deletion: the busiest client's slips, every page", [&] {
        PagedListModel slips(db);
        slips.setOpenEnded(true);
        const BillSlips::ListQuery query = BillSlips::slipsQuery(BillSlips::Kind::Billed, busiest);
        slips.setQuery(query.sql, query.values, *query.readOn);
        while (slips.canFetchMore({}))
            slips.fetchMore({});
        return slips.rowCount();
    });
    step("C forms: the customers", [&] { return int(CFormReceipts(db).customers()->size()); });
    step("C forms: the busiest client's pending", [&] {
        return int(CFormReceipts(db).pending(busiest)->size());
    });
    // The customer the window lists with the most C-form bills.
    const QString cFormCustomer = db.scalar(QStringLiteral(
        "SELECT CName FROM CFormCustomers ORDER BY Bills DESC, CName LIMIT 1")).toString();
    step("C forms: the top C-form customer's pending", [&] {
        return int(CFormReceipts(db).pending(cFormCustomer)->size());
    });
    // His forms as he is picked, and the bills of the first as it is.
    const QStringList forms = CFormReceipts(db).formNumbers(cFormCustomer).valueOr({});
    step("C forms: the top C-form customer's forms", [&] {
        return int(CFormReceipts(db).formNumbers(cFormCustomer)->size());
    });
    step("C forms: the bills of his first form", [&] {
        return int(CFormReceipts(db).billsOf(cFormCustomer, forms.value(0))->size());
    });
    step("the busiest client's ledger", [&] {
        CustomerLedgerWork(db).fillCustomerLedger(busiest);
        return int(db.scalar(QStringLiteral("SELECT count(*) FROM CustomerLedger")).toLongLong());
    });
    step("a month's estimate", [&] {
        CustomerLedgerWork(db).fillEstimate(monthStart, last);
        return int(db.scalar(QStringLiteral("SELECT count(*) FROM CustomerLedger")).toLongLong());
    });
    return steps;
}

// The clerk's steps: a keystroke in the item name and a bill of three lines,
// each timed untraced, with the statements of the same step traced apart
// for the raw replay.
struct CounterStep
{
    const char *name;
    std::vector<double> program = {};
    std::vector<double> raw = {};
    QStringList replay = {}; // the last round's, for --statements
};

struct Counter
{
    CounterStep keystrokes[2] = {{"item name keystroke, \"p\""}, {"item name keystroke, \"pa\""}};
    CounterStep newInvoice{"\"&New Invoice\""};
    CounterStep add{"\"&Add\" (each of 3 lines)"};
    CounterStep save{"\"&Save\" of the 3 lines"};
    CounterStep bill{"the whole bill (5 steps)"};
    int searchRows[2] = {0, 0};
};

const QString kCounterTyped[2] = {QStringLiteral("p"), QStringLiteral("pa")};

// Runs `steps` (their statements in order) once on `raw`, timing each, inside
// a transaction rolled back; false where one failed.
bool replayedSteps(BenchTiming::RawConnection &raw, const std::vector<QStringList> &steps,
                   std::vector<double> *ms)
{
    QString error;
    raw.run({QStringLiteral("BEGIN")}, &error);
    for (const QStringList &step : steps) {
        ms->push_back(timed([&] { raw.run(step, &error); }));
        if (!error.isEmpty())
            break;
    }
    raw.run({QStringLiteral("ROLLBACK")}, &error);
    if (!error.isEmpty())
        std::fprintf(stderr, "counter, raw: %s\n", qPrintable(error));
    return error.isEmpty();
}

void measureCounter(AppState &state, Counter &counter)
{
    Database &db = state.db();
    BenchTiming::RawConnection raw(db.path());
    const QDate today = QDate::currentDate();

    // One list kept from key to key, as the window's pick list is.
    for (int t = 0; t < 2; ++t) {
        CounterStep &step = counter.keystrokes[t];
        const QVariantList values = ItemSearch::values(kCounterTyped[t], today);
        PagedListModel list(db);
        list.setOpenEnded(true);
        for (int round = 0; round < kRounds + 1; ++round) {
            {
                StatementTrace trace(db);
                list.setQuery(ItemSearch::sql(false), values);
                list.data(list.index(0, 0));
                step.replay = trace.expanded();
            }
            const double ms = timed([&] {
                list.setQuery(ItemSearch::sql(false), values);
                list.data(list.index(0, 0));
            });
            counter.searchRows[t] = list.rowCount();
            std::vector<double> replayed;
            replayedSteps(raw, {step.replay}, &replayed);
            if (round == 0 || replayed.empty())
                continue; // a fresh connection's first round
            step.program.push_back(ms);
            step.raw.push_back(replayed.front());
        }
    }

    // The bill: the type and doctor of the last bill, three batches of the
    // first page of the empty search, the stock question answered Yes.
    SaleBillStore store(db);
    const std::vector<Bill> bills = billsToOpen(db);
    SaleBill last;
    if (const Loaded<SaleBill> loaded = store.load(SaleBill(), bills.back().slip); loaded.ok())
        last = *loaded;
    // Distinct batches, so each Add writes a line of its own (a batch bought
    // on several purchase lines is listed once for each).
    std::vector<QVariantList> batches;
    {
        const Rows listed = db.select(ItemSearch::sql(false) + QStringLiteral(" LIMIT 300"),
                                      ItemSearch::values(QString()));
        QSet<QString> seen;
        for (int r = 0; r < listed.size() && batches.size() < 30; ++r) {
            const Row row = listed.at(r);
            if (seen.contains(row.text(ItemSearch::ItemCode) + QLatin1Char('|')
                              + row.text(ItemSearch::BatchNo)))
                continue;
            seen.insert(row.text(ItemSearch::ItemCode) + QLatin1Char('|')
                        + row.text(ItemSearch::BatchNo));
            QVariantList fields;
            for (int c = 0; c < row.columnCount(); ++c)
                fields << row.value(c);
            batches.push_back(fields);
        }
    }
    const auto yes = [](const QString &) { return true; };
    // One bill; each step's milliseconds, and its statements where traced.
    const auto runBill = [&](int round, std::vector<double> *ms,
                             std::vector<QStringList> *statements) {
        // The lines as the pick and the quantity leave them, before the Add.
        std::vector<SaleLineEditor> lines;
        for (int l = 0; l < kBillLines; ++l) {
            SaleLineEditor line = store.newLine();
            line.pickBatch(batches[size_t(round * kBillLines + l) % batches.size()]);
            store.takeLineTax(line);
            line.setQuantity(1);
            line.calculate();
            lines.push_back(line);
        }
        Transaction undone(db);
        SaleBill bill = last;
        std::vector<std::function<ActionResult()>> steps;
        steps.push_back([&] { return store.newInvoice(bill, state.StatusBarUser); });
        for (int l = 0; l < kBillLines; ++l) {
            steps.push_back([&, l] {
                bill.doctor = last.doctor;
                // Expiry is checked against a day before every batch of the shop.
                return store.addLine(bill, lines[size_t(l)], yes, QDate(2000, 1, 1));
            });
        }
        steps.push_back([&] {
            bill.totals.payment = 100;
            bill.totals.paymentChanged();
            return store.save(bill);
        });
        for (const auto &step : steps) {
            ActionResult result;
            if (statements) {
                StatementTrace trace(db);
                result = step();
                statements->push_back(trace.expanded());
            } else {
                ms->push_back(timed([&] { result = step(); }));
            }
            if (!result.done)
                std::fprintf(stderr, "counter: a step failed: %s\n", qPrintable(result.message()));
        }
    };
    for (int round = 0; round < kRounds + 1; ++round) {
        std::vector<QStringList> statements;
        runBill(round, nullptr, &statements);
        std::vector<double> ms;
        runBill(round, &ms, nullptr);
        std::vector<double> replayed;
        if (!replayedSteps(raw, statements, &replayed) || replayed.size() != ms.size()
            || round == 0)
            continue;
        const auto add = [](CounterStep &step, double program, double rawMs) {
            step.program.push_back(program);
            step.raw.push_back(rawMs);
        };
        add(counter.newInvoice, ms.front(), replayed.front());
        for (int l = 1; l <= kBillLines; ++l)
            add(counter.add, ms[size_t(l)], replayed[size_t(l)]);
        add(counter.save, ms.back(), replayed.back());
        double whole = 0, wholeRaw = 0;
        for (size_t s = 0; s < ms.size(); ++s) {
            whole += ms[s];
            wholeRaw += replayed[s];
        }
        add(counter.bill, whole, wholeRaw);
        counter.newInvoice.replay = statements.front();
        counter.add.replay = statements[1];
        counter.save.replay = statements.back();
    }
}

void printCounter(const Counter &month, const Counter &fiveYears, bool statements)
{
    std::printf("\n== The counter against the raw replay of its own statements (ms: median of "
                "%d rounds; aim: within %.1fx raw)\n",
                kRounds, kCounterAim);
    std::printf("  %-34s %8s %8s %6s   %8s %8s %6s\n", "step", "month", "raw", "x", "5 years",
                "raw", "x");
    const auto row = [](const CounterStep &m, const CounterStep &f) {
        const double mp = median(m.program), mr = median(m.raw);
        const double fp = median(f.program), fr = median(f.raw);
        const double mx = mr > 0 ? mp / mr : 0, fx = fr > 0 ? fp / fr : 0;
        std::printf("  %-34s %8.2f %8.2f %5.2fx   %8.2f %8.2f %5.2fx   %s\n", m.name, mp, mr, mx,
                    fp, fr, fx, mx <= kCounterAim && fx <= kCounterAim ? "met" : "MISSED");
    };
    for (int t = 0; t < 2; ++t)
        row(month.keystrokes[t], fiveYears.keystrokes[t]);
    row(month.newInvoice, fiveYears.newInvoice);
    row(month.add, fiveYears.add);
    row(month.save, fiveYears.save);
    row(month.bill, fiveYears.bill);
    std::printf("  (the pick list holds %d and %d rows under \"p\", %d and %d under \"pa\")\n",
                month.searchRows[0], fiveYears.searchRows[0], month.searchRows[1],
                fiveYears.searchRows[1]);
    if (!statements)
        return;
    for (const CounterStep *step : {&fiveYears.keystrokes[0], &fiveYears.newInvoice,
                                    &fiveYears.add, &fiveYears.save}) {
        std::printf("\n  the statements of %s (five years, last round):\n", step->name);
        for (const QString &sql : step->replay)
            std::printf("    %s\n", qPrintable(sql.left(300)));
    }
}

// The raw figure of every step that kept its statements.
void replayRaw(const QString &path, Figures &figures)
{
    figures.add.transient = figures.save.transient = figures.newInvoice.transient = true;
    BenchTiming::RawConnection raw(path);
    Measured *steps[] = {&figures.patients[0], &figures.patients[1], &figures.items[0],
                         &figures.items[1], &figures.bySlip, &figures.byNumber,
                         &figures.newInvoice, &figures.add, &figures.save, &figures.window,
                         &figures.returnSearch[0], &figures.returnSearch[1], &figures.returnLoad};
    for (Measured *step : steps) {
        if (!step->replay.isEmpty())
            step->raw = BenchTiming::replayed(raw, step->replay, "sales step", kRounds,
                                              step->transient);
    }
}

QString ratioText(double fiveYears, double month)
{
    return month > 0 ? QString::number(fiveYears / month, 'f', 2) + QLatin1Char('x')
                     : QStringLiteral("-");
}

QString rawText(double ms)
{
    return ms < 0 ? QStringLiteral("-") : QString::number(ms, 'f', 2);
}

void printRow(const char *what, const Measured &month, const Measured &fiveYears, double aim,
              bool compared)
{
    const bool met = fiveYears.median < aim
        && (!compared || month.median <= 0 || fiveYears.median <= kRatioAim * month.median);
    std::printf("  %-40s %8.2f %8.2f %8s   %8.2f %8.2f %8s   %7s   %s\n", what, month.median,
                month.first, qPrintable(rawText(month.raw)), fiveYears.median, fiveYears.first,
                qPrintable(rawText(fiveYears.raw)),
                qPrintable(ratioText(fiveYears.median, month.median)), met ? "met" : "MISSED");
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // "counter" runs the counter's steps alone; "--statements" prints the
    // statements of each of them.
    const QStringList arguments = app.arguments().mid(1);
    const bool counterOnly = arguments.contains(QStringLiteral("counter"));
    const bool statements = arguments.contains(QStringLiteral("--statements"));

    QDir work(GeneratedShop::defaultFolder() + QStringLiteral("/sales"));
    work.removeRecursively();
    work.mkpath(QStringLiteral("."));

    struct Shop
    {
        GeneratedShop::Span span;
        double megabytes = 0;
        qint64 bills = 0;
        Figures figures;
        Counter counter;
        std::vector<BenchTiming::Step> billSide;
        QStringList plans;
    };
    std::vector<Shop> shops;
    bool warmedUp = false;
    for (const GeneratedShop::Span span :
         {GeneratedShop::Span::Month, GeneratedShop::Span::FiveYears}) {
        QString error;
        const QString kept = GeneratedShop::ensure(span, GeneratedShop::defaultFolder(), &error);
        if (kept.isEmpty()) {
            std::fprintf(stderr, "The %s shop could not be written: %s\n",
                         qPrintable(GeneratedShop::spanName(span)), qPrintable(error));
            return 1;
        }
        std::unique_ptr<AppState> state =
            GeneratedShop::openCopy(work.filePath(GeneratedShop::spanName(span)), kept,
                                    QStringLiteral("admin"));
        if (!state)
            return 1;
        Shop shop;
        shop.span = span;
        shop.megabytes = QFileInfo(kept).size() / 1e6;
        shop.bills = state->db().scalar(QStringLiteral("SELECT count(*) FROM Sales")).toLongLong();
        if (!warmedUp) {
            // The program's first window pays once for the styles and fonts:
            // not a figure of either shop.
            FrmSales(*state).grab();
            warmedUp = true;
        }
        measureCounter(*state, shop.counter);
        if (counterOnly) {
            shops.push_back(std::move(shop));
            continue;
        }
        measurePatients(state->db(), shop.figures);
        measureItems(state->db(), shop.figures);
        measureBills(*state, shop.figures);
        measureAdd(*state, shop.figures);
        measureSave(*state, shop.figures);
        measureWindow(*state, shop.figures);
        measureReturns(state->db(), shop.figures);
        shop.billSide = measureBillSide(*state);
        replayRaw(state->db().path(), shop.figures);
        BenchTiming::replayRaw(state->db().path(), shop.billSide, kRounds);
        for (const BenchTiming::Step &step : shop.billSide)
            shop.figures.statements.add(step.statements);
        const Statements &ran = shop.figures.statements;
        static const QRegularExpression transactionControl(
            QStringLiteral("^(SAVEPOINT|RELEASE|BEGIN|COMMIT|ROLLBACK)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        for (const QString &sql : ran.sql) {
            if (transactionControl.match(sql).hasMatch())
                continue; // no plan to show
            shop.plans << sql;
            const QStringList texts = ran.likeTexts.at(sql);
            for (const QString &step : planOf(state->db(), sql))
                shop.plans << QStringLiteral("      ") + step;
            for (const QString &text : texts) {
                shop.plans << QStringLiteral("    with '%1' bound:").arg(text);
                for (const QString &step : likePlanOf(state->db(), sql, text))
                    shop.plans << QStringLiteral("      ") + step;
            }
        }
        shops.push_back(std::move(shop));
    }

    printCounter(shops[0].counter, shops[1].counter, statements);
    if (counterOnly) {
        QDir::setCurrent(QDir::tempPath());
        work.removeRecursively();
        return 0;
    }
    const Figures &m = shops[0].figures;
    const Figures &f = shops[1].figures;
    std::printf("\n== The retail sale bill over the generated shops (ms: median of %d rounds, "
                "and the first round on a fresh connection)\n",
                kRounds);
    for (const Shop &shop : shops)
        std::printf("  %-12s %6.0f MB, %lld bills; the patient search lists %d patients, "
                    "%d under \"s\"\n",
                    qPrintable(GeneratedShop::spanName(shop.span)), shop.megabytes, shop.bills,
                    shop.figures.patientRows[0], shop.figures.patientRows[1]);
    std::printf("\n  %-40s %8s %8s %8s   %8s %8s %8s   %7s\n", "step", "month", "(first)", "raw",
                "5 years", "(first)", "raw", "5y/month");
    printRow("patient search, empty box: first page", m.patients[0], f.patients[0], kStepAimMs,
             true);
    printRow("patient search, \"s\": first page", m.patients[1], f.patients[1], kStepAimMs, true);
    printRow("item search, empty box: first page", m.items[0], f.items[0], kStepAimMs, true);
    printRow("item search, \"p\": first page", m.items[1], f.items[1], kStepAimMs, true);
    printRow("bill opened by slip (load)", m.bySlip, f.bySlip, kStepAimMs, true);
    printRow("bill opened by number (loadByBillNo)", m.byNumber, f.byNumber, kStepAimMs, true);
    printRow("\"&New Invoice\" (newInvoice, rolled back)", m.newInvoice, f.newInvoice,
             kStepAimMs, true);
    printRow("\"&Add\" of one batch (addLine, rolled back)", m.add, f.add, kStepAimMs, true);
    printRow("\"&Save\" of 30 lines (save, rolled back)", m.save, f.save, kSaveAimMs, true);
    printRow("return search, empty box: first page", m.returnSearch[0], f.returnSearch[0],
             kStepAimMs, true);
    printRow("return search, \"s\": first page", m.returnSearch[1], f.returnSearch[1],
             kStepAimMs, true);
    printRow("return window: a bill with its returns", m.returnLoad, f.returnLoad, kStepAimMs,
             true);
    printRow("window made, a bill opened and painted", m.window, f.window, kWindowAimMs, false);
    std::printf("  (aims: each step under %.0f ms on five years and within %.1fx of a month; "
                "the save under %.0f ms; the window under %.0f ms.\n   Below a millisecond a ratio is mostly the "
                "machine's noise; the plans below show whether a step's reads grow.)\n",
                kStepAimMs, kRatioAim, kSaveAimMs, kWindowAimMs);
    std::printf("  the patient list counted ahead instead (once, ms): empty box %.2f and %.2f, "
                "\"s\" %.2f and %.2f (month and five years)\n",
                m.patientCounted[0], f.patientCounted[0], m.patientCounted[1],
                f.patientCounted[1]);
    std::printf("  \"&New Invoice\" committed once: %.2f ms and %.2f ms (the disk's flush "
                "included); the new bill numbers %s and %s\n",
                m.newInvoiceCommitted, f.newInvoiceCommitted, qPrintable(m.newBillNo),
                qPrintable(f.newBillNo));

    std::printf("  \"&Save\" of %d and %d lines committed once: %.2f ms and %.2f ms (the disk's "
                "flush included)\n",
                m.savedLines, f.savedLines, m.saveCommitted, f.saveCommitted);

    std::printf("\n== The bill side windows' lists, a busy client's ledger and a month's estimate"
                " (aim: under 100 ms each on five years)\n");
    BenchTiming::printSideBySide(shops[0].billSide, shops[1].billSide, 44);

    std::printf("\nEXPLAIN QUERY PLAN of every statement the steps run (%s shop)\n",
                qPrintable(GeneratedShop::spanName(shops.back().span)));
    for (const QString &line : shops.back().plans)
        std::printf("  %s\n", qPrintable(line));
    std::printf("  (the month shop's plans are %s)\n",
                shops[0].plans == shops[1].plans ? "the same" : "different");
    QDir::setCurrent(QDir::tempPath());
    work.removeRecursively();
    return 0;
}
