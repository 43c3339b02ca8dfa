#pragma once

#include "core/ActionResult.h"
#include "core/Postings.h"
#include "maintenance/SteppedChange.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

class Database;
class Save;

// The choices of the reset offered after a back-up, one for each check box.
struct ResetOptions
{
    bool allPostings = false;      // "Delete All Type Entry": postings of no document
    bool sales = false;            // "Delete All Sales Record"
    bool purchases = false;        // "Delete Purchase Records"
    bool ledgers = false;          // "Delete  All Ledger Informations"
    bool payments = false;         // "Delete Payment Informations" (contra too)
    bool receipts = false;         // "Delete Receipt Informations"
    bool journals = false;         // "Delete Journal Informations"
    bool items = false;            // "Delete Item Informations"
    bool keepPriceHistory = false; // "Keep Price History"; unticked empties it
    bool billSeries = false;       // "Update Bill Series"
    bool cashInHand = false;       // "Delete Cash In Hand"
    bool returns = false;          // "Delete Return Informations"
};

// Empties the chosen kinds of records of the open database: documents of a
// kind with their postings, the items with their stock, every account and
// address, the cash sheets, the party price history, and sets the numbering
// counters back. What the documents chosen left on each party is carried
// into the opening balances first (OpeningCarry), so his ledger, client
// ledger and statements stand where they stood; what the sales, purchases
// and returns moved each batch by into its opening stock (StockCarry), so
// each item's stock register still reaches its batches, a purchase's
// returns going with it. A document's postings go
// only with it: "Delete All Type Entry" removes the postings no stored
// document holds, and every posting of what the other steps delete goes
// with them. The steps run in a fixed order, all in one transaction, so
// a failing statement (or a program that is stopped half-way) leaves every
// table as it was.
//
// The reset runs a step at a time (next()), so a progress dialog can show
// it; run() does it at once.
class SelectiveReset
{
public:
    struct Statement
    {
        QString sql;
        QVariantList values;
    };
    struct Step
    {
        QString name; // shown while the step runs
        // The tables it empties, in order: its kinds' in the document
        // register, then the master and work tables it names.
        QStringList tables;
        // The postings it removes through Postings: those no stored
        // document holds (what they left carried into the openings), or
        // those of its kinds' types.
        bool unheldPostings = false;
        std::vector<Postings::DocumentType> postings;
        std::vector<Statement> first; // run before the tables are emptied
        std::function<bool(Save &)> carry; // run before anything else (the carries)
        std::vector<Statement> statements; // any other change (the counters)
    };
    // The steps the options tick, in the order they run.
    static std::vector<Step> stepsFor(const ResetOptions &options);

    enum class State { More, Done, Failed };

    // The steps as the steps of one SteppedChange.
    static std::vector<SteppedChange::Step> changeSteps(const ResetOptions &options);
    static QString failure();
    static QString success();
    // The reset as one SteppedChange of those steps, with those texts.
    static std::unique_ptr<SteppedChange> change(Database &db, const ResetOptions &options);

    SelectiveReset(Database &db, const ResetOptions &options);
    ~SelectiveReset();
    SelectiveReset(const SelectiveReset &) = delete;
    SelectiveReset &operator=(const SelectiveReset &) = delete;

    // Runs the next step (the first call begins the transaction, the call
    // after the last step commits it; nextStepName() names the step the
    // coming call runs). More until the reset is committed or
    // failed; a failure rolls everything back.
    State next();

    int stepCount() const { return m_change->stepCount(); }
    int stepsDone() const { return m_change->stepsDone(); }
    // The step the next call runs; empty once all have run.
    QString nextStepName() const;
    // What to show at the end: the success text, or the failure with the
    // database's text. Valid once next() gave Done or Failed.
    const ActionResult &result() const { return m_result; }

    // The whole reset at once.
    static ActionResult run(Database &db, const ResetOptions &options);

private:
    std::unique_ptr<SteppedChange> m_change;
    ActionResult m_result;
};
