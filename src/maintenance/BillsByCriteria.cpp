#include "maintenance/BillsByCriteria.h"

#include "core/Database.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/KeptTables.h"
#include "core/Numbers.h"
#include "core/Postings.h"
#include "core/Schema.h"
#include "maintenance/StockCarry.h"

#include <memory>

namespace {

const QString kNotDeleted = QStringLiteral("The bills could not be deleted; nothing was deleted.");

// The tables of a sale bill in the order they are emptied: its lines, then
// its other tables as the register gives them, the table the selection reads
// last, so that every statement still finds the slips it deletes.
QStringList tablesInOrder(const QString &source)
{
    QStringList tables = BillsByCriteria::billTables();
    if (tables.removeAll(source) > 0)
        tables << source;
    return tables;
}

// Deletes the selected slips' rows of one table.
bool removeFrom(Save &save, const QString &table, const BillsByCriteria::Selection &selection)
{
    const QString key = DocumentKinds::of(DocumentKinds::Id::RetailBill).header().key;
    return save.exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
                         .arg(Schema::quoteName(table), key, selection.sql),
                     selection.values);
}

// What the selected bills moved carried into the opening stock, their
// pairs and their returns' pairs (every kind whose posting stands on the
// bill's header), all in one statement, then the returns themselves, read while the headers still stand: a bill goes whole,
// so no number given again meets a pair or a return of it.
bool removePostingsAndReturns(Save &save, const BillsByCriteria::Selection &selection)
{
    // What the bills and their returns moved stays in the opening stock.
    StockCarry::Gone gone;
    gone.slips = StockCarry::Chosen{selection.sql, selection.values};
    if (!StockCarry::intoOpenings(save, gone))
        return false;
    const DocumentKinds::Kind &bill = DocumentKinds::of(DocumentKinds::Id::RetailBill);
    const QString header = bill.header().name;
    const std::vector<const DocumentKinds::Kind *> posted = DocumentKinds::postingOn(header);
    const QString selected = QStringLiteral("%1 IN (%2)").arg(bill.header().key, selection.sql);
    // The three bills post alike: each way of posting once.
    QStringList documents;
    QVariantList values;
    for (const DocumentKinds::Kind *kind : posted) {
        QVariantList bound;
        const QString sql = kind->posting.documentsOf(selected, bound);
        if (documents.contains(sql))
            continue;
        documents << sql;
        values << bound << selection.values;
    }
    if (!Postings::removeDocuments(save, documents.join(QStringLiteral(" UNION ALL ")), values))
        return false;
    for (const DocumentKinds::Kind *kind : posted) {
        for (const DocumentKinds::Table &table : kind->tables) {
            if (table.name == header || BillsByCriteria::billTables().contains(table.name))
                continue;
            if (!save.exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
                               .arg(Schema::quoteName(table.name), Schema::quoteName(table.key),
                                    selection.sql),
                           selection.values))
                return false;
        }
    }
    return true;
}

// What a step that empties a sale bill's table is called while it runs.
QString stepName(const QString &table)
{
    const DocumentKinds::Kind &bill = DocumentKinds::of(DocumentKinds::Id::RetailBill);
    if (table == bill.lines)
        return QStringLiteral("Deleting the bills' lines");
    if (table == bill.header().name)
        return QStringLiteral("Deleting the bills");
    if (table == QLatin1String("IssueSlips"))
        return QStringLiteral("Deleting the issue slips");
    return QStringLiteral("Deleting from ") + table;
}

} // namespace

QStringList BillsByCriteria::billTables()
{
    const DocumentKinds::Kind &bill = DocumentKinds::of(DocumentKinds::Id::RetailBill);
    QStringList tables{bill.lines};
    for (const DocumentKinds::Table &table : bill.tables) {
        if (!tables.contains(table.name))
            tables << table.name;
    }
    return tables;
}

QStringList BillsByCriteria::listedOptions()
{
    return {customerWise(), dateWise(), clientAndDateWise()};
}

QString BillsByCriteria::failure()
{
    return kNotDeleted;
}

std::optional<BillsByCriteria::Selection> BillsByCriteria::selectionOf(const Criteria &criteria)
{
    const QString &option = criteria.option;
    if (option == customerWise())
        return Selection{QStringLiteral("SELECT IssueSlipNo FROM IssueSlips WHERE CName = ?"),
                         {criteria.customer.trimmed()},
                         QStringLiteral("IssueSlips")};
    if (option == dateWise()) {
        const Dates::DayRange days = Dates::dayRange(criteria.from, criteria.to);
        return Selection{QStringLiteral("SELECT IssueSlipNo FROM Sales WHERE ")
                             + Dates::DayRange::where(QStringLiteral("BillDate")),
                         days.values(), QStringLiteral("Sales")};
    }
    if (option == clientAndDateWise()) {
        const Dates::DayRange days = Dates::dayRange(criteria.from, criteria.to);
        return Selection{QStringLiteral("SELECT IssueSlipNo FROM IssueSlips WHERE CName = ? AND ")
                             + Dates::DayRange::where(QStringLiteral("IDate")),
                         QVariantList{criteria.client.trimmed()} + days.values(),
                         QStringLiteral("IssueSlips")};
    }
    if (option == estimateNoWise())
        return Selection{QStringLiteral("SELECT IssueSlipNo FROM Sales"
                                        " WHERE val(BillNo) >= ? AND val(BillNo) <= ?"),
                         {Numbers::leadingNumber(criteria.firstNumber),
                          Numbers::leadingNumber(criteria.lastNumber)},
                         QStringLiteral("Sales")};
    return std::nullopt;
}

bool BillsByCriteria::removeSlips(Save &save, const Selection &selection)
{
    if (!removePostingsAndReturns(save, selection))
        return false;
    const std::optional<QStringList> setAside =
        KeptTables::takeOutSlips(save, selection.sql, selection.values);
    if (!setAside)
        return false;
    for (const QString &table : tablesInOrder(selection.source)) {
        if (!removeFrom(save, table, selection))
            return false;
    }
    return KeptTables::remake(save, *setAside);
}

Loaded<QStringList> BillsByCriteria::slipNames(Database &db)
{
    return db.readColumn(QStringLiteral("The customer names could not be read."),
                         QStringLiteral("SELECT DISTINCT CName FROM IssueSlips ORDER BY CName"));
}

std::optional<std::vector<SteppedChange::Step>>
BillsByCriteria::stepsFor(const Criteria &criteria)
{
    const std::optional<Selection> selection = selectionOf(criteria);
    if (!selection)
        return std::nullopt;
    std::vector<SteppedChange::Step> steps;
    SteppedChange::Step postings;
    postings.name = QStringLiteral("Deleting the bills' postings and returns");
    postings.run = [selection = *selection](Save &save) {
        return removePostingsAndReturns(save, selection);
    };
    steps.push_back(std::move(postings));
    // The sales totals the file keeps lose the bills at once, not as each
    // line and bill goes; they follow the sales again once the last table is
    // emptied.
    const auto setAside = std::make_shared<QStringList>();
    SteppedChange::Step totals;
    totals.name = QStringLiteral("Taking the bills out of the sales totals");
    totals.run = [selection = *selection, setAside](Save &save) {
        const std::optional<QStringList> tables =
            KeptTables::takeOutSlips(save, selection.sql, selection.values);
        if (tables)
            *setAside = *tables;
        return tables.has_value();
    };
    steps.push_back(std::move(totals));
    const QStringList tables = tablesInOrder(selection->source);
    for (const QString &table : tables) {
        SteppedChange::Step step;
        step.name = stepName(table);
        const bool last = table == tables.last();
        step.run = [table, selection = *selection, setAside, last](Save &save) {
            return removeFrom(save, table, selection)
                && (!last || KeptTables::remake(save, *setAside));
        };
        steps.push_back(std::move(step));
    }
    return steps;
}

ActionResult BillsByCriteria::run(Database &db, const Criteria &criteria)
{
    std::optional<std::vector<SteppedChange::Step>> steps = stepsFor(criteria);
    if (!steps)
        return ActionResult::succeeded();
    return SteppedChange(db, std::move(*steps), kNotDeleted, QString()).run();
}
