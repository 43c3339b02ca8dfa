// The questions whose answer does not grow with the shop's history, on a
// month's and on five years' trade side by side:
//
//   history_bench [shops folder]
//
// ledger, a day:      the busiest cash account's ledger of the fixed day
//                     (its figures and the list's first 200 lines); its
//                     opening reads the kept totals of the months before.
// balance question:   the payment voucher's question on that account
//                     (VoucherStore::balanceQuestion).
// profit and loss:    ProfitAndLoss::calculate, its groups' sums kept.
// supplier payments:  the supplier sheet's payments out of cash and bank
//                     (SupplierBalances::paymentLines).
// item enquiry, 1 item: the item enquiry's "Item Details" of the fixed item,
//                     its count and totals and first page.
// emptied work table: 40,000 bill lines copied into a scratch table and the
//                     table emptied, in one transaction.
//
// Beside each: "raw", the statements the step reads replayed through the C
// API on a connection of its own (every row stepped through), and "before",
// the statements the program ran for the same question before (raw too;
// for the work table, with secure_delete on). Medians of the rounds; the
// first round on a fresh connection is left out. It prints and never judges.

#include "BenchTiming.h"
#include "GeneratedShop.h"

#include "books/AccountStatement.h"
#include "core/AccountGroups.h"
#include "core/AppState.h"
#include "core/Database.h"
#include "core/Dates.h"
#include "core/Postings.h"
#include "core/Startup.h"
#include "widgets/PagedListModel.h"
#include "enquiries/EnquiryPolicy.h"
#include "enquiries/EnquiryQuery.h"
#include "statements/ProfitAndLoss.h"
#include "statements/SupplierBalances.h"
#include "vouchers/VoucherPolicy.h"
#include "vouchers/VoucherStore.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRounds = 7;

struct Query
{
    QString sql;
    QVariantList values;
};

// A connection of the C API alone on the same file.
class Raw
{
public:
    explicit Raw(const QString &path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE,
                        nullptr);
        sqlite3_key(m_db, kDatabasePassword.constData(), int(kDatabasePassword.size()));
        sqlite3_exec(m_db, "PRAGMA cipher_page_size = 4096; PRAGMA cache_size = -131072",
                     nullptr, nullptr, nullptr);
    }
    ~Raw() { sqlite3_close(m_db); }
    Raw(const Raw &) = delete;
    Raw &operator=(const Raw &) = delete;

    // Every row of each query stepped through; the rows of the last.
    qint64 run(const std::vector<Query> &queries)
    {
        qint64 rows = 0;
        for (const Query &query : queries) {
            rows = 0;
            sqlite3_stmt *stmt = nullptr;
            const QByteArray sql = query.sql.toUtf8();
            if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &stmt, nullptr)
                != SQLITE_OK) {
                std::fprintf(stderr, "raw: %s\n  %s\n", sqlite3_errmsg(m_db), sql.constData());
                continue;
            }
            for (int i = 0; i < query.values.size(); ++i) {
                const QVariant &value = query.values.at(i);
                if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int
                    || value.typeId() == QMetaType::LongLong) {
                    sqlite3_bind_double(stmt, i + 1, value.toDouble());
                } else {
                    const QByteArray text = value.toString().toUtf8();
                    sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()),
                                      SQLITE_TRANSIENT);
                }
            }
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
                ++rows;
            if (rc != SQLITE_DONE)
                std::fprintf(stderr, "raw: %s\n  %s\n", sqlite3_errmsg(m_db), sql.constData());
            sqlite3_finalize(stmt);
        }
        return rows;
    }
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

struct Figures
{
    const char *name = "";
    double program = 0, raw = 0, before = 0;
    QString note;
};

double medianOf(const std::function<void()> &work)
{
    return BenchTiming::firstAndMedian(kRounds, [&](int) { return BenchTiming::timed(work); })
        .median;
}

Figures measure(Raw &raw, const char *name, const std::function<QString()> &program,
                const std::vector<Query> &statements, const std::vector<Query> &before)
{
    Figures figures;
    figures.name = name;
    figures.program = medianOf([&] { figures.note = program(); });
    figures.raw = medianOf([&] { raw.run(statements); });
    figures.before = before.empty() ? 0 : medianOf([&] { raw.run(before); });
    return figures;
}

// The cash or bank account with the most postings (read once, untimed).
QString busiestCash(Database &db)
{
    const QStringList groups = AccountGroups::cashAndBank().groups;
    QString marks;
    QVariantList values;
    for (const QString &group : groups) {
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        values << group;
    }
    return db
        .scalar(QStringLiteral("SELECT AccName FROM AccountLedger WHERE AccType IN (%1)"
                               " GROUP BY AccName ORDER BY count(*) DESC LIMIT 1")
                    .arg(marks),
                values)
        .toString();
}

std::vector<Figures> measureAll(AppState &state)
{
    Database &db = state.db();
    Raw raw(db.path());
    const GeneratedShop::Fixed &fixed = GeneratedShop::fixed();
    const QDate day = fixed.day;
    const QString cash = busiestCash(db);
    const QString stored = Dates::toStored(day);
    std::vector<Figures> all;

    // The ledger of one day of the busiest cash account.
    all.push_back(measure(
        raw, "ledger, a day",
        [&] {
            const AccountStatement::Criteria criteria{cash, day, day,
                                                      AccountStatement::Span::Period};
            AccountStatement statement(db);
            const Loaded<AccountStatement::Summary> summary = statement.summarize(criteria);
            if (!summary.ok())
                return summary.message();
            PagedListModel list(db);
            list.setPageSize(200);
            Loaded<PagedListModel::Prepared> prepared =
                list.prepare(AccountStatement::linesSql(criteria.span),
                             AccountStatement::linesValues(criteria), QStringLiteral("lines"));
            if (!prepared.ok())
                return prepared.message();
            prepared->running = statement.runningBalance(cash);
            list.show(std::move(*prepared));
            return QStringLiteral("%1: %2 lines").arg(cash).arg(list.dataRowCount());
        },
        {{Postings::balanceBeforeSql(), {cash, Postings::monthOf(stored), stored}},
         {AccountStatement::linesSql(AccountStatement::Span::Period) + QStringLiteral(" LIMIT 200"),
          AccountStatement::linesValues({cash, day, day})}},
        {{QStringLiteral("SELECT total(Debit) - total(Credit) FROM AccountLedger"
                         " INDEXED BY ixAccountLedgerAccount WHERE AccName = ? AND BillDate < ?"),
          {cash, stored}},
         {AccountStatement::linesSql(AccountStatement::Span::Period) + QStringLiteral(" LIMIT 200"),
          AccountStatement::linesValues({cash, day, day})}}));

    // The payment's balance question on that account.
    const QString sales = QStringLiteral("SELECT total(Payment) FROM Sales WHERE \"Transaction\" = ?");
    const QString document = QStringLiteral(" total(Debit), total(Credit) FROM AccountLedger"
                                            " WHERE Type = ?2 AND BillType = ?2 AND BillNo = ?3"
                                            " AND AccName = ?1");
    all.push_back(measure(
        raw, "balance question",
        [&] {
            VoucherStore store(db, VoucherPolicy::payment(), state.BusinessMode);
            VoucherEntry entry{QStringLiteral("1"), day, fixed.supplier, 1.0,
                               cash, 1, {}};
            const Loaded<QString> question = store.balanceQuestion(entry);
            return question.ok() ? QStringLiteral("asked: %1").arg(!question->isEmpty())
                                 : question.message();
        },
        {{QStringLiteral("SELECT (SELECT total(Debit) FROM AccountTotals WHERE AccName = ?1),"
                         " (SELECT total(Credit) FROM AccountTotals WHERE AccName = ?1),")
              + document,
          {cash, QStringLiteral("Payment"), QStringLiteral("1")}},
         {QStringLiteral("SELECT total(Payment) FROM SaleTakings WHERE Account = ?"), {cash}}},
        {{QStringLiteral("SELECT (SELECT total(Debit) FROM AccountLedger WHERE AccName = ?1),"
                         " (SELECT total(Credit) FROM AccountLedger WHERE AccName = ?1),")
              + document,
          {cash, QStringLiteral("Payment"), QStringLiteral("1")}},
         {sales, {cash}}}));

    // The profit and loss: its groups' sums.
    const QStringList groups = AccountGroups::profitAndLossGroups();
    const QVariantList groupValues(groups.cbegin(), groups.cend());
    QString marks = QStringLiteral("?");
    for (int g = 1; g < groups.size(); ++g)
        marks += QStringLiteral(", ?");
    const QString groupSums = QStringLiteral("SELECT AccType, ifnull(sum(Debit), 0),"
                                             " ifnull(sum(Credit), 0) FROM %1"
                                             " WHERE AccType IN (%2) GROUP BY AccType");
    all.push_back(measure(
        raw, "profit and loss",
        [&] {
            const ActionResult done = ProfitAndLoss(db).calculate();
            return done.done ? QStringLiteral("worked out") : done.message();
        },
        {{groupSums.arg(QStringLiteral("PostingTotals"), marks), groupValues}},
        {{groupSums.arg(QStringLiteral("AccountLedger"), marks), groupValues}}));

    // The supplier sheet's payments out of cash and bank.
    const QStringList sources = AccountGroups::paymentSourceGroups();
    QString sourceMarks;
    QVariantList sourceValues{QStringLiteral("Payment")};
    for (const QString &group : sources) {
        sourceMarks += sourceMarks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        sourceValues << group;
    }
    const QString payments = QStringLiteral("SELECT AccName, total(Credit) FROM %1"
                                            " WHERE BillType = ? AND AccType IN (%2)"
                                            " GROUP BY AccType, AccName ORDER BY AccType, AccName");
    all.push_back(measure(
        raw, "supplier payments",
        [&] {
            const Loaded<QStringList> lines = SupplierBalances::paymentLines(db);
            return lines.ok() ? QStringLiteral("%1 lines").arg(lines->size()) : lines.message();
        },
        {{payments.arg(QStringLiteral("PostingTotals"), sourceMarks), sourceValues}},
        {{payments.arg(QStringLiteral("AccountLedger"), sourceMarks), sourceValues}}));

    // The item enquiry's batches of one item.
    const EnquiryLayout details = EnquiryPolicy::item().layout(2, state.BusinessMode);
    EnquiryCriteria criteria;
    criteria.filters = QList<FilterSlot>(6);
    criteria.filters[1].ticked = true;
    criteria.filters[1].values = {fixed.itemCode};
    const EnquiryQuery oneItem = EnquiryQuery::of(details, criteria);
    EnquiryLayout before = details;
    before.filters[1].column = QStringLiteral("I.ItemCode");
    const EnquiryQuery oneItemBefore = EnquiryQuery::of(before, criteria);
    all.push_back(measure(
        raw, "item enquiry, 1 item",
        [&] {
            PagedListModel list(db);
            list.setTotalColumns(details.totalColumns);
            if (!list.setQuery(oneItem.sql, oneItem.values))
                return QStringLiteral("failed");
            list.value(0, 1);
            return QStringLiteral("%1 batches").arg(list.dataRowCount());
        },
        {{oneItem.totalsSql, oneItem.values},
         {oneItem.sql + QStringLiteral(" LIMIT 100"), oneItem.values}},
        {{oneItemBefore.totalsSql, oneItemBefore.values},
         {oneItemBefore.sql + QStringLiteral(" LIMIT 100"), oneItemBefore.values}}));

    // A work table filled and emptied.
    const std::vector<Query> workTable = {
        {QStringLiteral("BEGIN"), {}},
        {QStringLiteral("CREATE TABLE IF NOT EXISTS BenchScratch AS SELECT * FROM SaleItems"
                        " LIMIT 0"),
         {}},
        {QStringLiteral("INSERT INTO BenchScratch SELECT * FROM SaleItems LIMIT 40000"), {}},
        {QStringLiteral("DELETE FROM BenchScratch"), {}},
        {QStringLiteral("COMMIT"), {}}};
    Figures emptied;
    emptied.name = "emptied work table";
    emptied.program = medianOf([&] {
        for (const Query &q : workTable)
            db.exec(q.sql);
    });
    sqlite3_exec(raw.handle(), "PRAGMA secure_delete = OFF", nullptr, nullptr, nullptr);
    emptied.raw = medianOf([&] { raw.run(workTable); });
    sqlite3_exec(raw.handle(), "PRAGMA secure_delete = ON", nullptr, nullptr, nullptr);
    emptied.before = medianOf([&] { raw.run(workTable); });
    emptied.note = QStringLiteral("40,000 lines");
    all.push_back(emptied);
    return all;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString shops =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : GeneratedShop::defaultFolder();
    QTemporaryDir copies;
    std::vector<Figures> figures[2];
    const GeneratedShop::Span spans[] = {GeneratedShop::Span::Month,
                                         GeneratedShop::Span::FiveYears};
    for (int s = 0; s < 2; ++s) {
        auto state = GeneratedShop::openSpanCopy(spans[s], copies.path(), shops);
        if (!state)
            return 1;
        figures[s] = measureAll(*state);
    }
    std::printf("\n%-22s %9s %9s %9s %9s %7s %11s  %s\n", "step (ms)", "month", "raw", "5 years",
                "raw", "5y/m", "5y before", "notes (month / five years)");
    for (size_t i = 0; i < figures[0].size(); ++i) {
        const Figures &m = figures[0][i];
        const Figures &f = figures[1][i];
        std::printf("%-22s %9.2f %9.2f %9.2f %9.2f %7.2f %11.2f  %s / %s\n", m.name, m.program,
                    m.raw, f.program, f.raw, m.program > 0 ? f.program / m.program : 0, f.before,
                    qPrintable(m.note), qPrintable(f.note));
    }
    return 0;
}
