#include "maintenance/PeriodReset.h"

#include "core/AccountGroups.h"
#include "core/AmountRules.h"
#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/KeptTables.h"
#include "core/Numbers.h"
#include "core/Postings.h"
#include "core/Schema.h"
#include "masters/BatchCategory.h"
#include "maintenance/BillsByCriteria.h"

#include <QHash>
#include <QSet>

#include <algorithm>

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

QStringList tablesOf(Id id)
{
    QStringList tables;
    for (const DocumentKinds::Table &table : DocumentKinds::of(id).tables)
        tables << table.name;
    return tables;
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
                balances.push_back(
                    {row.integer(0), AmountRules::carriedBalance(amountOf(row.value(2)), *added)});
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

// The groups whose accounts close with the period: income and expenses
// start the next one at nought, so their postings carry into nothing.
bool closesWithThePeriod(const QString &group)
{
    static const QSet<QString> groups{
        nameKey(AccountGroups::SaleAccounts),     nameKey(AccountGroups::PurchaseAccounts),
        nameKey(AccountGroups::DirectExpenses),   nameKey(AccountGroups::DirectIncome),
        nameKey(AccountGroups::IndirectExpenses), nameKey(AccountGroups::IndirectIncome)};
    return groups.contains(nameKey(group.trimmed()));
}

// The postings of the sale documents the reset deletes, summed per account
// (debit less credit): every sale posting when every bill goes, else the
// estimates' pairs and their returns' pairs, each found by its document
// (ixAccountLedgerDocument).
QString saleDocumentsPostingsSql(const PeriodResetOptions &options)
{
    const QString sums = QStringLiteral("SELECT p.AccName, p.AccType, ")
        + AmountRules::postingsBalanceSql(QStringLiteral("p"));
    if (options.allBills)
        return sums + QStringLiteral(" FROM AccountLedger p WHERE p.Type = 'Sale'"
                                     " GROUP BY p.AccName, p.AccType");
    const QString estimates = DocumentKinds::of(Id::Estimate).where(QStringLiteral("S"));
    return sums
        + QStringLiteral(" FROM (SELECT p.* FROM Sales S JOIN AccountLedger p"
                         " ON p.Type = 'Sale' AND p.BillType = trim(S.BillType)"
                         " AND p.BillNo = trim(S.BillNo) WHERE %1"
                         " UNION ALL SELECT p.* FROM Sales S JOIN AccountLedger p"
                         " ON p.Type = 'Sale' AND p.BillType = 'Sale Return' AND p.BillNo = %2"
                         " WHERE %1) p GROUP BY p.AccName, p.AccType")
              .arg(estimates, Postings::saleReturnNumberSql(QStringLiteral("S.BillType"),
                                                              QStringLiteral("S.BillNo")));
}

// Adds to each account's opening balance what the postings `sql` sums for
// it (name, group, debit less credit): in the ledger (LedgerGroup, debit
// above nought) and in the older master `table`, whose balance stands on
// the side `sign` gives (1 the customers' debit, -1 the suppliers' credit).
// The postings go with their documents next, so each ledger's balance stays
// what it was and nothing is counted twice.
bool carryPostings(Save &save, const QString &sql, const QVariantList &values,
                   const QString &table, const QString &nameColumn, double sign)
{
    QHash<QString, double> carried;
    const bool read = forEachRow(save, sql, values, [&](const Statement &row) {
        if (!closesWithThePeriod(row.text(1)))
            carried[nameKey(row.text(0).trimmed())] += row.number(2);
    });
    if (!read)
        return false;
    const auto change = [&carried](double side) {
        return [&carried, side](const QString &name) -> std::optional<double> {
            const auto found = carried.constFind(nameKey(name.trimmed()));
            if (found == carried.constEnd())
                return std::nullopt;
            return side * *found;
        };
    };
    return rewriteOpeningBalances(save, QStringLiteral("LedgerGroup"), QStringLiteral("Name"),
                                  change(1))
        && rewriteOpeningBalances(save, table, nameColumn, change(sign));
}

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

bool PeriodReset::carryPartiesForward(Save &save, const PeriodResetOptions &options)
{
    return carryPostings(save, saleDocumentsPostingsSql(options), {},
                         QStringLiteral("Customers"), QStringLiteral("cname"), 1);
}

bool PeriodReset::carrySuppliersForward(Save &save)
{
    return carryPostings(save,
                         QStringLiteral("SELECT p.AccName, p.AccType, %1"
                                        " FROM AccountLedger p WHERE p.Type = ?"
                                        " GROUP BY p.AccName, p.AccType")
                             .arg(AmountRules::postingsBalanceSql(QStringLiteral("p"))),
                         {DocumentKinds::of(Id::Purchase).posting.type},
                         QStringLiteral("SupplierInfo"), QStringLiteral("sname"), -1);
}

bool PeriodReset::renumberSeries(Save &save)
{
    const Rows settings = save.select(QStringLiteral("SELECT * FROM settings LIMIT 1"));
    if (!save.ok())
        return false;
    const Row row = settings.first();
    std::vector<std::pair<QString, qint64>> starts;
    for (const DocumentKinds::Series &series : DocumentKinds::numberingSeries()) {
        QString prefix;
        qint64 start = 0;
        if (row.text(series.mode) == QLatin1String("AUTO")) {
            prefix = row.text(series.prefix);
            start = qint64(Numbers::leadingNumber(row.text(series.start)));
        }
        const QString rows = QStringLiteral(" FROM %1 WHERE %2")
                                 .arg(Schema::quoteName(series.table),
                                      series.condition.isEmpty() ? QStringLiteral("1")
                                                                 : series.condition);
        const Scalar counted = save.scalar(QStringLiteral("SELECT count(*)") + rows);
        if (!save.ok())
            return false;
        const QString lookUp = QStringLiteral("SELECT 1") + rows
            + QStringLiteral(" AND %1 = ? LIMIT 1").arg(Schema::quoteName(series.numberColumn));
        qint64 number = counted.toLongLong() + start + 1;
        for (;;) {
            const QVariant candidate = series.numeric
                ? QVariant(number)
                : QVariant(prefix + QString::number(number));
            const Scalar found = save.scalar(lookUp, {candidate});
            if (!save.ok())
                return false;
            if (!found.hasRow())
                break;
            ++number;
        }
        starts.emplace_back(series.start, number - 1);
    }
    for (const auto &[column, start] : starts) {
        if (!save.exec(QStringLiteral("UPDATE settings SET %1 = ?").arg(Schema::quoteName(column)),
                       {start}))
            return false;
    }
    return true;
}

QString PeriodReset::refusal(const PeriodResetOptions &options)
{
    const bool saleDocuments = options.allBills || options.estimates;
    if (options.partyOpeningBalance && !saleDocuments)
        return QStringLiteral("\"Update Party Opening Balance\" carries into the opening balances"
                              " the bills that the reset deletes: tick \"Delete All Type of"
                              " Bills\" or \"Delete All Estimates\" too, or the balances would"
                              " count those bills again beside their own postings.");
    if (saleDocuments && !options.partyOpeningBalance)
        return QStringLiteral("Deleting the bills takes them out of the parties' ledgers: tick"
                              " \"Update Party Opening Balance\" too, so that their balances"
                              " are carried into the opening balances.");
    if (options.supplierOpeningBalance && !options.purchases)
        return QStringLiteral("\"Update Supplier Opening Balance\" carries into the opening"
                              " balances the purchases that the reset deletes: tick \"Delete"
                              " Purchase Records\" too, or the balances would count those"
                              " purchases again beside their own postings.");
    if (options.purchases && !options.supplierOpeningBalance)
        return QStringLiteral("Deleting the purchases takes them out of the suppliers' ledgers:"
                              " tick \"Update Supplier Opening Balance\" too, so that their"
                              " balances are carried into the opening balances.");
    return {};
}

std::vector<SteppedChange::Step> PeriodReset::stepsFor(const PeriodResetOptions &options,
                                                       const Answers &answers)
{
    std::vector<Step> steps;
    if (options.partyOpeningBalance) {
        Step carry = step("Update Party Opening Balance", [options](Save &save) {
            return carryPartiesForward(save, options);
        });
        carry.before = updatingBalances();
        carry.after = balancesUpdated();
        steps.push_back(std::move(carry));
    }
    if (!options.keepPriceHistory && answers.deletePriceHistory)
        steps.push_back(step("Delete customer price history", [](Save &save) {
            return KeptTables::emptyTables(save, {QStringLiteral("PriceHistory")});
        }));
    if (options.billSeries) {
        steps.push_back(step("Update Bill Series", &PeriodReset::renumberSeries));
    } else if (options.allBills) {
        steps.push_back(step("Update Bill Series", [](Save &save) {
            return save.exec(QStringLiteral("UPDATE settings SET %1 = 1")
                                 .arg(DocumentKinds::slipCounter()));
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
                && KeptTables::emptyTables(save, tablesOf(Id::SaleOrder));
        }));
    // Every bill goes whole: its lines, its slip, its pair, its returns and
    // their pair, so no number given again meets anything of it.
    if (options.allBills)
        steps.push_back(step("Delete All Type of Bills", [](Save &save) {
            QStringList tables = BillsByCriteria::billTables();
            std::vector<Postings::DocumentType> postings;
            for (const DocumentKinds::Kind *kind : DocumentKinds::postingOn(QLatin1String("Sales"))) {
                for (const DocumentKinds::Table &table : kind->tables) {
                    if (!tables.contains(table.name))
                        tables << table.name;
                }
                // Every type of sale posting, the returns' among them.
                const Postings::DocumentType type{kind->posting.type, QString()};
                if (std::find(postings.begin(), postings.end(), type) == postings.end())
                    postings.push_back(type);
            }
            for (const Postings::DocumentType &type : postings) {
                if (!Postings::removeType(save, type))
                    return false;
            }
            return KeptTables::emptyTables(save, tables);
        }));
    if (options.customers && answers.deleteCustomers)
        steps.push_back(step("Delete customer informations", [](Save &save) {
            return KeptTables::emptyTables(save, QStringList{QStringLiteral("Customers"),
                                                 QStringLiteral("PriceHistory")}
                                         + tablesOf(Id::SaleOrder));
        }));
    if (options.supplierOpeningBalance)
        steps.push_back(
            step("Update Supplier Opening Balance", &PeriodReset::carrySuppliersForward));
    // A purchase goes whole: its totals, lines, header and pair. A batch the
    // purchases alone placed in its category is kept there as an opening
    // batch of the new period.
    if (options.purchases)
        steps.push_back(step("Delete Purchase Records", [](Save &save) {
            const DocumentKinds::Kind &purchase = DocumentKinds::of(Id::Purchase);
            return save.exec(BatchCategory::purchasedBatchesAsOpening())
                && Postings::removeType(save, purchase.posting.documentType())
                && KeptTables::emptyTables(save, tablesOf(Id::Purchase));
        }));
    if (options.suppliers)
        steps.push_back(step("Delete Supplier Informations", [](Save &save) {
            return KeptTables::emptyTables(save,
                               QStringList{QStringLiteral("SupplierInfo")}
                                   + tablesOf(Id::PurchaseOrder));
        }));
    return steps;
}

ActionResult PeriodReset::run(Database &db, const PeriodResetOptions &options,
                              const Answers &answers)
{
    if (const QString refused = refusal(options); !refused.isEmpty())
        return ActionResult::refused(refused, {}, MessageKind::Warning);
    return SteppedChange(db, stepsFor(options, answers), kFailure, done()).run();
}
