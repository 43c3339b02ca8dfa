#include "maintenance/PeriodReset.h"

#include "core/AccountGroups.h"
#include "core/AmountRules.h"
#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Numbers.h"
#include "core/Schema.h"
#include "maintenance/BillsByCriteria.h"

#include <QHash>
#include <QSet>

namespace {

using Step = SteppedChange::Step;
using DocumentKinds::Id;

const QString kFailure =
    QStringLiteral("The database could not be reset; nothing was changed.");

// Names compare as the database compares them, without regard to case.
QString nameKey(const QString &name)
{
    return name.toCaseFolded();
}

// A stored amount; an empty or Null value counts 0.
double amountOf(const QVariant &value)
{
    return Numbers::leadingNumber(value.toString());
}

// Runs a select row by row, handing each row to `each`; a failure fails the
// save.
template <typename Each>
bool forEachRow(Save &save, const QString &sql, const QVariantList &values, Each each)
{
    if (!save.ok())
        return false;
    Statement statement = save.db().prepare(sql);
    if (!statement.isValid())
        return save.fail();
    statement.bindAll(values);
    while (statement.next())
        each(statement);
    return statement.error().isEmpty() || save.fail(statement.error());
}

bool emptyTables(Save &save, const QStringList &tables)
{
    for (const QString &table : tables) {
        if (!save.exec(QStringLiteral("DELETE FROM ") + Schema::quoteName(table)))
            return false;
    }
    return true;
}

QStringList tablesOf(Id id)
{
    QStringList tables;
    for (const DocumentKinds::Table &table : DocumentKinds::of(id).tables)
        tables << table.name;
    return tables;
}

// The accounts of the debtors and creditors, as their bills' slips name them.
const QString kPartyNames =
    QStringLiteral("SELECT trim(Name) FROM LedgerGroup WHERE GroupName = ? OR GroupName = ?");

QVariantList partyGroups()
{
    return {AccountGroups::SundryDebtors, AccountGroups::SundryCreditors};
}

// Every bill of those accounts with its lines' amount (ixIssueSlipsName,
// ixSaleItemsSlip) and its tax type's percent, as the customer ledger reads
// a bill.
QString partyBillsSql()
{
    return QStringLiteral("SELECT I.CName, %1, S.DiscountValue, %2, S.Octroi, S.Payment"
                          " FROM IssueSlips I JOIN Sales S ON S.IssueSlipNo = I.IssueSlipNo"
                          " WHERE I.CName IN (%3)")
        .arg(AmountRules::saleBillLinesAmountSql(QStringLiteral("S")),
             AmountRules::saleBillTaxPercentSql(QStringLiteral("S")), kPartyNames);
}

// Writes each row's new opening balance: `change` gives the amount to add
// to a row's name, or nothing to leave the row as it is.
template <typename Change>
bool rewriteOpeningBalances(Save &save, const QString &table, const QString &nameColumn,
                            Change change)
{
    struct Balance
    {
        qint64 rowid;
        double amount;
    };
    std::vector<Balance> balances;
    const bool read = forEachRow(
        save,
        QStringLiteral("SELECT rowid, %1, openingBal FROM %2").arg(nameColumn, table), {},
        [&](const Statement &row) {
            const std::optional<double> added = change(row.text(1));
            if (added)
                balances.push_back({row.integer(0),
                                    Numbers::roundHalfEven(amountOf(row.value(2)) + *added, 2)});
        });
    if (!read)
        return false;
    for (const Balance &balance : balances) {
        if (!save.exec(QStringLiteral("UPDATE %1 SET openingBal = ? WHERE rowid = ?").arg(table),
                       {balance.amount, balance.rowid}))
            return false;
    }
    return true;
}

// A document series kept in settings: its columns and how its documents are
// counted and found by number.
struct Series
{
    const char *mode;
    const char *prefix;
    const char *start;
    const char *count;
    const char *lookUp; // one bound candidate
    bool numericCandidate;
};

const Series kSeries[] = {
    {"SaleBillMode", "SaleBillPrefix", "SaleNoStart",
     "SELECT count(*) FROM Sales WHERE BillType = 'TAX'",
     "SELECT 1 FROM Sales WHERE BillType = 'TAX' AND BillNo = ? LIMIT 1", false},
    {"RetailInvoiceMode", "RetailInvoicePrefix", "RetailNoStart",
     "SELECT count(*) FROM Sales WHERE BillType = 'RETAIL'",
     "SELECT 1 FROM Sales WHERE BillType = 'RETAIL' AND BillNo = ? LIMIT 1", false},
    {"estimateNoMode", "EstimateNoPrefix", "EstimateStartNo",
     "SELECT count(*) FROM Sales WHERE BillType = 'ESTIMATE'",
     "SELECT 1 FROM Sales WHERE BillType = 'ESTIMATE' AND BillNo = ? LIMIT 1", false},
    // Purchase ids are numbers: the candidate is the bare number.
    {"PurchaseNoMode", "PurchasePrefix", "PurchaseNoStart",
     "SELECT count(*) FROM PurchaseMaster",
     "SELECT 1 FROM PurchaseMaster WHERE PID = ? LIMIT 1", true},
    {"poNoMode", "PoPrefix", "PoStartno", "SELECT count(*) FROM PO",
     "SELECT 1 FROM PO WHERE PONo = ? LIMIT 1", false},
    {"soNoMode", "soPrefix", "soStartno", "SELECT count(*) FROM SO",
     "SELECT 1 FROM SO WHERE SONo = ? LIMIT 1", false},
};

Step step(const char *name, std::function<bool(Save &)> run)
{
    Step made;
    made.name = QLatin1String(name);
    made.run = std::move(run);
    return made;
}

} // namespace

QString PeriodReset::failure()
{
    return kFailure;
}

std::vector<PeriodReset::Asked> PeriodReset::questions(const PeriodResetOptions &options)
{
    std::vector<Asked> asked;
    if (!options.keepPriceHistory)
        asked.push_back(
            {Question::PriceHistory, QStringLiteral("Want to delete customer price history...")});
    if (options.customers)
        asked.push_back({Question::Customers,
                         QStringLiteral("It will delete all customers along with their price "
                                        "history.\nDo you want to continue anyway...")});
    return asked;
}

bool PeriodReset::carryPartiesForward(Save &save)
{
    QHash<QString, double> bills;
    const bool billsRead = forEachRow(save, partyBillsSql(), partyGroups(),
                                      [&](const Statement &bill) {
        // The amount due (PnF) is what is left of the net after the payment:
        // it is not added again.
        const AmountRules::LedgerRow row = AmountRules::customerLedgerRow(
            {bill.number(1), amountOf(bill.value(2)), amountOf(bill.value(3)),
             amountOf(bill.value(4)), amountOf(bill.value(5))});
        bills[nameKey(bill.text(0))] += row.balance;
    });
    // What the customers paid in: their receipts, as their ledgers read them.
    QHash<QString, double> received;
    const bool receiptsRead = billsRead
        && forEachRow(save,
                      QStringLiteral("SELECT Customer, total(PayAmt) FROM Receipt"
                                     " WHERE Customer IN (%1) GROUP BY Customer")
                          .arg(kPartyNames),
                      partyGroups(), [&](const Statement &receipt) {
                          received[nameKey(receipt.text(0))] += receipt.number(1);
                      });
    QSet<QString> accounts;
    const bool accountsRead = receiptsRead
        && forEachRow(save, kPartyNames, partyGroups(),
                      [&](const Statement &account) { accounts.insert(nameKey(account.text(0))); });
    if (!accountsRead)
        return false;
    return rewriteOpeningBalances(
        save, QStringLiteral("Customers"), QStringLiteral("cname"),
        [&](const QString &name) -> std::optional<double> {
            const QString key = nameKey(name.trimmed());
            if (!accounts.contains(key))
                return std::nullopt;
            return bills.value(key) - received.value(key);
        });
}

bool PeriodReset::carrySuppliersForward(Save &save)
{
    // Each purchase's lines once, whatever its header rows
    // (ixPurchaseItemsPurchase).
    QHash<QString, double> purchases;
    const bool purchasesRead = forEachRow(
        save,
        QStringLiteral("SELECT M.SName, total(I.Rate * I.Quantity)"
                       " FROM (SELECT DISTINCT SName, PID FROM PurchaseMaster) M"
                       " JOIN PurchaseItems I ON I.PID = M.PID GROUP BY M.SName"),
        {}, [&](const Statement &row) { purchases[nameKey(row.text(0))] += row.number(1); });
    QHash<QString, double> paid;
    const bool paymentsRead = purchasesRead
        && forEachRow(save,
                      QStringLiteral("SELECT Supplier, total(PayAmt) FROM PaymentMade"
                                     " GROUP BY Supplier"),
                      {}, [&](const Statement &row) { paid[nameKey(row.text(0))] += row.number(1); });
    if (!paymentsRead)
        return false;
    return rewriteOpeningBalances(
        save, QStringLiteral("SupplierInfo"), QStringLiteral("sname"),
        [&](const QString &name) -> std::optional<double> {
            const QString key = nameKey(name);
            // A supplier with nothing of the period keeps its balance as it
            // stands.
            if (!purchases.contains(key) && !paid.contains(key))
                return std::nullopt;
            return purchases.value(key) - paid.value(key);
        });
}

bool PeriodReset::renumberSeries(Save &save)
{
    const Rows settings = save.select(QStringLiteral("SELECT * FROM settings LIMIT 1"));
    if (!save.ok())
        return false;
    const Row row = settings.first();
    std::vector<std::pair<QString, qint64>> starts;
    for (const Series &series : kSeries) {
        QString prefix;
        qint64 start = 0;
        if (row.text(QLatin1String(series.mode)) == QLatin1String("AUTO")) {
            prefix = row.text(QLatin1String(series.prefix));
            start = qint64(Numbers::leadingNumber(row.text(QLatin1String(series.start))));
        }
        const Scalar counted = save.scalar(QLatin1String(series.count));
        if (!save.ok())
            return false;
        qint64 number = counted.toLongLong() + start + 1;
        for (;;) {
            const QVariant candidate = series.numericCandidate
                ? QVariant(number)
                : QVariant(prefix + QString::number(number));
            const Scalar found = save.scalar(QLatin1String(series.lookUp), {candidate});
            if (!save.ok())
                return false;
            if (!found.hasRow())
                break;
            ++number;
        }
        starts.emplace_back(QLatin1String(series.start), number - 1);
    }
    for (const auto &[column, start] : starts) {
        if (!save.exec(QStringLiteral("UPDATE settings SET %1 = ?").arg(column), {start}))
            return false;
    }
    return true;
}

std::vector<SteppedChange::Step> PeriodReset::stepsFor(const PeriodResetOptions &options,
                                                       const Answers &answers)
{
    std::vector<Step> steps;
    if (options.partyOpeningBalance) {
        Step carry = step("Update Party Opening Balance", &PeriodReset::carryPartiesForward);
        carry.before = updatingBalances();
        carry.after = balancesUpdated();
        steps.push_back(std::move(carry));
    }
    if (!options.keepPriceHistory && answers.deletePriceHistory)
        steps.push_back(step("Delete customer price history", [](Save &save) {
            return emptyTables(save, {QStringLiteral("PriceHistory")});
        }));
    if (options.billSeries) {
        steps.push_back(step("Update Bill Series", &PeriodReset::renumberSeries));
    } else if (options.allBills) {
        steps.push_back(step("Update Bill Series", [](Save &save) {
            return save.exec(QStringLiteral("UPDATE settings SET issueslipno = 1"));
        }));
    }
    // With every bill going next, the estimates need not be deleted one by
    // one first: only their sale orders depend on them.
    const bool billsFollow = options.allBills;
    if (options.estimates)
        steps.push_back(step("Delete All Estimates", [billsFollow](Save &save) {
            const DocumentKinds::Kind &estimate = DocumentKinds::of(Id::Estimate);
            const QString estimates =
                QStringLiteral("SELECT IssueSlipNo FROM Sales WHERE ") + estimate.where();
            const Scalar any = save.scalar(estimates + QStringLiteral(" LIMIT 1"));
            if (!save.ok())
                return false;
            // The sale orders go with the estimates, and only when there is one.
            if (!any.hasRow())
                return true;
            return (billsFollow
                    || BillsByCriteria::removeSlips(save, {estimates, {}, QStringLiteral("Sales")}))
                && emptyTables(save, tablesOf(Id::SaleOrder));
        }));
    if (options.allBills)
        steps.push_back(step("Delete All Type of Bills", [](Save &save) {
            return emptyTables(save, BillsByCriteria::billTables());
        }));
    if (options.customers && answers.deleteCustomers)
        steps.push_back(step("Delete customer informations", [](Save &save) {
            return emptyTables(save, QStringList{QStringLiteral("Customers"),
                                                 QStringLiteral("PriceHistory")}
                                         + tablesOf(Id::SaleOrder));
        }));
    if (options.supplierOpeningBalance)
        steps.push_back(
            step("Update Supplier Opening Balance", &PeriodReset::carrySuppliersForward));
    // The purchase totals stay: only the lines and the headers go.
    if (options.purchases)
        steps.push_back(step("Delete Purchase Records", [](Save &save) {
            return emptyTables(save, {QStringLiteral("PurchaseItems"),
                                      QStringLiteral("PurchaseMaster")});
        }));
    if (options.suppliers)
        steps.push_back(step("Delete Supplier Informations", [](Save &save) {
            return emptyTables(save,
                               QStringList{QStringLiteral("SupplierInfo")}
                                   + tablesOf(Id::PurchaseOrder));
        }));
    return steps;
}

ActionResult PeriodReset::run(Database &db, const PeriodResetOptions &options,
                              const Answers &answers)
{
    return SteppedChange(db, stepsFor(options, answers), kFailure, done()).run();
}
