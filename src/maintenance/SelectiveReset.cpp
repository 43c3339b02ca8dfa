#include "maintenance/SelectiveReset.h"

#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/Schema.h"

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

bool runStep(Save &save, const Step &step)
{
    for (const QString &table : step.tables) {
        if (!save.exec(QStringLiteral("DELETE FROM ") + Schema::quoteName(table)))
            return false;
    }
    if (step.allPostings && !Postings::removeAll(save))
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
    Step everyPosting = named("Delete All Type Entry");
    everyPosting.allPostings = true;
    add(options.allPostings, everyPosting);
    // A sale return posts as a sale with its own bill type: the sales go with
    // every posting of type 'Sale', the returns with their own bill type.
    add(options.sales, emptying("Delete All Sales Record", Reset::Sales));
    add(options.purchases, emptying("Delete Purchase Records", Reset::Purchases));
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
    series.statements = {
        {QStringLiteral("UPDATE settings SET issueslipno = ?, SaleNoStart = ?, RetailNoStart = ?, "
                        "EstimateStartNo = ?, PurchaseNoStart = ?, PoStartno = ?, "
                        "soStartno = ?, ItemNoStart = ?"),
         {1, 0, 0, 0, 0, 0, 0, 1}}};
    add(options.billSeries, series);
    add(options.cashInHand, emptying("Delete Cash In Hand", Reset::CashInHand));
    add(options.returns, emptying("Delete Return Informations", Reset::Returns));
    return steps;
}

SelectiveReset::SelectiveReset(Database &db, const ResetOptions &options)
    : m_db(db), m_steps(stepsFor(options))
{
}

SelectiveReset::~SelectiveReset() = default;

QString SelectiveReset::nextStepName() const
{
    return m_done < stepCount() ? m_steps[size_t(m_done)].name : QString();
}

SelectiveReset::State SelectiveReset::next()
{
    if (m_state != State::More)
        return m_state;
    // The first call only begins the transaction, so that the first step
    // is named while it runs.
    if (!m_save) {
        m_save = std::make_unique<Save>(
            m_db, QStringLiteral("The database could not be reset; nothing was deleted."));
        if (!m_save->ok()) {
            m_result = m_save->failed();
            m_save.reset();
            return m_state = State::Failed;
        }
        return m_state;
    }
    if (m_done < stepCount()) {
        if (!runStep(*m_save, m_steps[size_t(m_done)])) {
            m_result = m_save->failed();
            m_save.reset();
            return m_state = State::Failed;
        }
        ++m_done;
        return m_state;
    }
    m_result = m_save->commit(QStringLiteral("Successfully! Reset Database."));
    m_save.reset();
    if (m_result.done)
        m_result.kind = MessageKind::Plain;
    return m_state = m_result.done ? State::Done : State::Failed;
}

ActionResult SelectiveReset::run(Database &db, const ResetOptions &options)
{
    SelectiveReset reset(db, options);
    while (reset.next() == State::More) {
    }
    return reset.result();
}
