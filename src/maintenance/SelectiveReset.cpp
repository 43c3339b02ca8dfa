#include "maintenance/SelectiveReset.h"

#include "core/Database.h"

namespace {

using Statement = SelectiveReset::Statement;

Statement emptied(const char *table)
{
    return {QStringLiteral("DELETE FROM ") + QLatin1String(table), {}};
}

Statement postingsOfType(const char *type)
{
    return {QStringLiteral("DELETE FROM AccountLedger WHERE Type = ?"), {QLatin1String(type)}};
}

} // namespace

std::vector<SelectiveReset::Step> SelectiveReset::stepsFor(const ResetOptions &options)
{
    std::vector<Step> steps;
    const auto add = [&steps](bool when, const char *name, std::vector<Statement> statements) {
        if (when)
            steps.push_back({QLatin1String(name), std::move(statements)});
    };
    add(options.allPostings, "Delete All Type Entry", {emptied("AccountLedger")});
    add(options.sales, "Delete All Sales Record",
        {emptied("SaleItems"), emptied("Sales"), emptied("IssueSlips"), postingsOfType("Sale"),
         emptied("SO"), emptied("SODetails"), emptied("CustomerLedger")});
    add(options.purchases, "Delete Purchase Records",
        {emptied("PurchaseItems"), emptied("Purchase"), emptied("PurPriceHistory"),
         postingsOfType("Purchase"), emptied("PO"), emptied("PODetails"),
         emptied("PurchaseMaster")});
    add(options.ledgers, "Delete All Ledger Informations",
        {emptied("LedgerGroup"), emptied("AddressBook"), emptied("ShipToAddresses")});
    add(options.payments, "Delete Payment Informations",
        {emptied("Payment"), postingsOfType("Payment")});
    add(options.receipts, "Delete Receipt Informations",
        {emptied("Receipt"), postingsOfType("Receipt")});
    add(options.journals, "Delete Journal Informations",
        {emptied("Journal"), postingsOfType("Journal")});
    add(options.payments, "Delete Contra Informations",
        {emptied("Contra"), postingsOfType("Contra")});
    add(options.items, "Delete Item Informations",
        {emptied("ItemInfo"), emptied("LocationItem"), emptied("OpeningStock"),
         emptied("ProductComposition"), emptied("ProductionDetails"), emptied("StockMovement"),
         emptied("StockPosition")});
    add(!options.keepPriceHistory, "Delete Price History", {emptied("PriceHistory")});
    // The counters only: the numbering modes and prefixes, and the quotation
    // start, stay as they are.
    add(options.billSeries, "Update Bill Series",
        {{QStringLiteral("UPDATE settings SET issueslipno = ?, SaleNoStart = ?, RetailNoStart = ?, "
                         "EstimateStartNo = ?, PurchaseNoStart = ?, PoStartno = ?, "
                         "soStartno = ?, ItemNoStart = ?"),
          {1, 0, 0, 0, 0, 0, 0, 1}}});
    add(options.cashInHand, "Delete Cash In Hand", {emptied("CashInHand")});
    // A sale return posts as a sale with its own bill type; a purchase
    // return posts nothing.
    add(options.returns, "Delete Return Informations",
        {emptied("Cust_Replacement"), emptied("Comp_Replacement"),
         {QStringLiteral("DELETE FROM AccountLedger WHERE Type = ? AND BillType = ?"),
          {QStringLiteral("Sale"), QStringLiteral("Sale Return")}}});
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
        for (const Statement &statement : m_steps[size_t(m_done)].statements) {
            if (!m_save->exec(statement.sql, statement.values)) {
                m_result = m_save->failed();
                m_save.reset();
                return m_state = State::Failed;
            }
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
