#include "maintenance/SelectiveReset.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/KeptTables.h"
#include "core/PostingBalances.h"
#include "core/Schema.h"
#include "maintenance/OpeningCarry.h"
#include "maintenance/StockCarry.h"

#include <algorithm>

namespace {

using Reset = DocumentKinds::Reset;
using Step = SelectiveReset::Step;

Step named(const char *name)
{
    Step step;
    step.name = QLatin1String(name);
    return step;
}

// What the register's kinds and tables of one step of the reset hold.
Step emptying(const char *name, Reset reset)
{
    Step step = named(name);
    step.tables = DocumentKinds::tablesOf(reset);
    step.postings = DocumentKinds::postingsOf(reset);
    return step;
}

// The postings of the documents the options delete, each type once (every
// sale's covers the returns'), carried into the ledgers' openings; the
// bills, returns and receipts as the client ledger counted them into the
// customers'. Before any step, so none has removed what it sums.
bool carryForward(Save &save, const ResetOptions &options)
{
    std::vector<Postings::DocumentType> types;
    const auto take = [&types](bool when, Reset step) {
        if (!when)
            return;
        for (const Postings::DocumentType &type : DocumentKinds::postingsOf(step)) {
            const bool covered = std::any_of(
                types.begin(), types.end(), [&type](const Postings::DocumentType &taken) {
                    return taken.type == type.type
                        && (taken.billType.isEmpty() || taken.billType == type.billType);
                });
            if (!covered)
                types.push_back(type);
        }
    };
    take(options.sales, Reset::Sales);
    take(options.purchases, Reset::Purchases);
    take(options.payments, Reset::Payments);
    take(options.payments, Reset::Contra);
    take(options.receipts, Reset::Receipts);
    take(options.journals, Reset::Journals);
    take(options.returns, Reset::Returns);
    for (const Postings::DocumentType &type : types) {
        QVariantList values;
        const QString balances = Postings::balancesOfTypeSql(type, values);
        if (!OpeningCarry::postings(save, balances, values, false, OpeningCarry::ofType(type)))
            return false;
    }
    if (options.sales || options.returns) {
        QVariantList values;
        const Postings::DocumentType returned =
            DocumentKinds::of(DocumentKinds::Id::SaleReturn).posting.documentType();
        const QString returns = Postings::balancesOfTypeSql(returned, values);
        if (!OpeningCarry::bills(save, options.sales ? QStringLiteral("1") : QString(), {},
                                 returns, values, OpeningCarry::ofType(returned)))
            return false;
    }
    return !options.receipts || OpeningCarry::receipts(save);
}

// Postings belong to their document and go with it: the reset keeps every
// bill, purchase and voucher it does not delete with its postings, so the
// ledger, which reads the postings, and the statements and the client
// ledger, which read the documents, go on agreeing. What "Delete All Type
// Entry" removes is every posting no stored document holds, what the
// other ticked steps delete going with its own documents. Those postings
// count in the ledger (and a return's in the client ledger, and a
// voucher's in the statements) where no document stands for them, so what
// they leave on each account is carried into its opening first.
bool removeUnheldPostings(Save &save)
{
    // The postings' documents are walked once (years of them on a large
    // shop); those no document holds are kept apart for the carry and the
    // removal, in a table of the connection's own that the transaction
    // takes back with it on a failure.
    QVariantList values;
    const QString unheld = DocumentKinds::unheldPostingsSql(values);
    if (!save.exec(QStringLiteral("DROP TABLE IF EXISTS temp.UnheldPostings"))
        || !save.exec(QStringLiteral("CREATE TEMP TABLE UnheldPostings AS ") + unheld, values))
        return false;
    const QString found = QStringLiteral("SELECT Type, BillType, BillNo FROM temp.UnheldPostings");
    const Postings::Document returned = Postings::saleReturnOf(QString(), QString());
    const QString returns = Postings::balancesOfDocumentsSql(
        found + QStringLiteral(" WHERE Type = ? AND BillType = ?"));
    return OpeningCarry::postings(save, Postings::balancesOfDocumentsSql(found), {})
        && OpeningCarry::bills(save, QString(), {}, returns, {returned.type, returned.billType})
        && Postings::removeDocuments(save, found)
        && save.exec(QStringLiteral("DROP TABLE temp.UnheldPostings"));
}

bool runStep(Save &save, const Step &step)
{
    if (step.carry && !step.carry(save))
        return false;
    for (const SelectiveReset::Statement &statement : step.first) {
        if (!save.exec(statement.sql, statement.values))
            return false;
    }
    if (!KeptTables::emptyTables(save, step.tables))
        return false;
    if (step.unheldPostings && !removeUnheldPostings(save))
        return false;
    for (const Postings::DocumentType &postings : step.postings) {
        if (!Postings::removeType(save, postings))
            return false;
    }
    for (const SelectiveReset::Statement &statement : step.statements) {
        if (!save.exec(statement.sql, statement.values))
            return false;
    }
    return true;
}

} // namespace

std::vector<SelectiveReset::Step> SelectiveReset::stepsFor(const ResetOptions &options)
{
    std::vector<Step> steps;
    const auto add = [&steps](bool when, Step step) {
        if (when)
            steps.push_back(std::move(step));
    };
    Step carry = named("Update Opening Balances");
    carry.carry = [options](Save &save) { return carryForward(save, options); };
    add(options.sales || options.purchases || options.payments || options.receipts
            || options.journals || options.returns,
        carry);
    Step everyPosting = named("Delete All Type Entry");
    everyPosting.unheldPostings = true;
    add(options.allPostings, everyPosting);
    // A sale return posts as a sale with its own bill type: the sales go with
    // every posting of type 'Sale', the returns with their own bill type.
    // The bills go whole: the returns stored under their slips go with them,
    // or a slip counted again from 1 would take them over.
    Step sales = emptying("Delete All Sales Record", Reset::Sales);
    for (const DocumentKinds::Kind *kind : DocumentKinds::postingOn(QStringLiteral("Sales"))) {
        for (const DocumentKinds::Table &table : kind->tables) {
            if (!sales.tables.contains(table.name))
                sales.tables << table.name;
        }
    }
    // What the bills and their returns moved stays in the opening stock.
    sales.carry = [](Save &save) {
        StockCarry::Gone gone;
        gone.slips = StockCarry::Chosen{};
        return StockCarry::intoOpenings(save, gone);
    };
    add(options.sales, sales);
    // The purchases go with their returns, what both moved kept in the
    // opening stock (which keeps each batch in its category).
    Step purchases = emptying("Delete Purchase Records", Reset::Purchases);
    purchases.carry = [](Save &save) {
        return StockCarry::purchasesWithTheirReturns(save, {});
    };
    add(options.purchases, purchases);
    add(options.ledgers, emptying("Delete All Ledger Informations", Reset::Ledgers));
    add(options.payments, emptying("Delete Payment Informations", Reset::Payments));
    add(options.receipts, emptying("Delete Receipt Informations", Reset::Receipts));
    add(options.journals, emptying("Delete Journal Informations", Reset::Journals));
    add(options.payments, emptying("Delete Contra Informations", Reset::Contra));
    add(options.items, emptying("Delete Item Informations", Reset::Items));
    add(!options.keepPriceHistory, emptying("Delete Price History", Reset::PriceHistory));
    // The counters only: the numbering modes and prefixes, and the quotation
    // start, stay as they are.
    Step series = named("Update Bill Series");
    QStringList counters{DocumentKinds::slipCounter() + QStringLiteral(" = 1")};
    for (const DocumentKinds::Series &numbered : DocumentKinds::numberingSeries())
        counters << Schema::quoteName(numbered.start) + QStringLiteral(" = 0");
    counters << Schema::quoteName(DocumentKinds::seriesNamed(QStringLiteral("item code"))->start)
            + QStringLiteral(" = 1");
    series.statements = {{QStringLiteral("UPDATE settings SET ") + counters.join(QStringLiteral(", ")),
                          {}}};
    add(options.billSeries, series);
    add(options.cashInHand, emptying("Delete Cash In Hand", Reset::CashInHand));
    Step returns = emptying("Delete Return Informations", Reset::Returns);
    returns.carry = [](Save &save) {
        StockCarry::Gone gone;
        gone.saleReturns = gone.purchaseReturns = StockCarry::Chosen{};
        return StockCarry::intoOpenings(save, gone);
    };
    add(options.returns, returns);
    return steps;
}

std::vector<SteppedChange::Step> SelectiveReset::changeSteps(const ResetOptions &options)
{
    std::vector<SteppedChange::Step> steps;
    for (const Step &step : stepsFor(options))
        steps.push_back({step.name, {}, {}, [step](Save &save) { return runStep(save, step); }});
    return steps;
}

QString SelectiveReset::failure()
{
    return QStringLiteral("The database could not be reset; nothing was deleted.");
}

QString SelectiveReset::success()
{
    return QStringLiteral("Successfully! Reset Database.");
}

std::unique_ptr<SteppedChange> SelectiveReset::change(Database &db, const ResetOptions &options)
{
    return std::make_unique<SteppedChange>(db, changeSteps(options), failure(), success());
}

SelectiveReset::SelectiveReset(Database &db, const ResetOptions &options)
    : m_change(change(db, options))
{
}

SelectiveReset::~SelectiveReset() = default;

QString SelectiveReset::nextStepName() const
{
    const SteppedChange::Step *step = m_change->nextStep();
    return step ? step->name : QString();
}

SelectiveReset::State SelectiveReset::next()
{
    switch (m_change->next()) {
    case SteppedChange::State::More:
        return State::More;
    case SteppedChange::State::Done:
        m_result = m_change->result();
        m_result.kind = MessageKind::Plain;
        return State::Done;
    case SteppedChange::State::Failed:
        break;
    }
    m_result = m_change->result();
    return State::Failed;
}

ActionResult SelectiveReset::run(Database &db, const ResetOptions &options)
{
    SelectiveReset reset(db, options);
    while (reset.next() == State::More) {
    }
    return reset.result();
}
