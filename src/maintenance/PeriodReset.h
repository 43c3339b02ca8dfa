#pragma once

#include "core/ActionResult.h"
#include "maintenance/SteppedChange.h"

#include <QString>

#include <vector>

class Database;
class Save;

// The choices of the reset for a new period, one for each check box.
struct PeriodResetOptions
{
    bool partyOpeningBalance = false;    // "Update Party Opening Balance"
    bool keepPriceHistory = false;       // "Keep Price History"
    bool billSeries = false;             // "Update Bill Series"
    bool estimates = false;              // "Delete All Estimates"
    bool allBills = false;               // "Delete All Type of Bills"
    bool customers = false;              // "Delete customer informations"
    bool supplierOpeningBalance = false; // "Update Supplier Opening Balance"
    bool purchases = false;              // "Delete Purchase Records"
    bool suppliers = false;              // "Delete Supplier Informations"

    // Every box ticked but "Keep Price History": the whole of a new period.
    static PeriodResetOptions everyOption()
    {
        PeriodResetOptions options;
        options.partyOpeningBalance = options.billSeries = options.estimates = true;
        options.allBills = options.customers = options.supplierOpeningBalance = true;
        options.purchases = options.suppliers = true;
        return options;
    }
};

// The reset that prepares the database for a new period: the parties' and
// suppliers' balances carried into their opening balances, the six document
// series renumbered after the documents of the period, then the estimates,
// bills, customers, purchases and suppliers emptied as chosen. A document
// goes whole, with its postings (and a bill with its returns and theirs, a
// purchase with its returns), so no number the series give again meets
// anything of it; no batch moves, and what the documents moved each batch
// by is carried into its opening stock (StockCarry), so every item's stock
// register still adds up to its batches.
//
// A carry summarises exactly the postings of the documents the same reset
// deletes: each account's opening balance takes them, so every ledger
// stands where it stood, and a second reset finds nothing more to carry.
// A carry without its deletion, or a deletion of posted documents without
// its carry, is refused before anything is written (`refusal`).
// The carry-forwards and the renumbering come before the deletions, so they
// count the period that is being closed. The steps run in one transaction
// (SteppedChange): a failure, or a program stopped half-way, leaves every
// table as it was.
class PeriodReset
{
public:
    // The questions the reset asks before anything is written, in order.
    enum class Question { PriceHistory, Customers };
    struct Asked
    {
        Question question;
        QString text;
    };
    static std::vector<Asked> questions(const PeriodResetOptions &options);
    // The answers; No skips only the question's own step.
    struct Answers
    {
        bool deletePriceHistory = false;
        bool deleteCustomers = false;
    };

    static QString updatingBalances() { return QStringLiteral("Updating Opening Balance for customers..."); }
    static QString balancesUpdated() { return QStringLiteral("Opening Balance Updated..."); }
    static QString done() { return QStringLiteral("Data Base Resetted Successfully!"); }
    static QString failure();
    // Why the options cannot be run together (a carry needs the deletion of
    // what it summarises, and the deletion its carry); empty when they can.
    static QString refusal(const PeriodResetOptions &options);

    // The steps the options and answers choose, in the order they run (the
    // options not refused).
    static std::vector<SteppedChange::Step> stepsFor(const PeriodResetOptions &options,
                                                     const Answers &answers);
    // The whole reset at once.
    static ActionResult run(Database &db, const PeriodResetOptions &options,
                            const Answers &answers);

    // The steps themselves, inside the caller's Save.
    // The postings of the bills the options delete (every bill, or the
    // estimates), with their returns', added per account to its opening
    // balance in the ledger and in Customers; the income and expense
    // accounts carry nothing.
    static bool carryPartiesForward(Save &save, const PeriodResetOptions &options);
    // The same for the purchases' postings, into the ledger and SupplierInfo
    // (whose balance is what is owed to the supplier).
    static bool carrySuppliersForward(Save &save);
    // Each series' start set to the last number its documents take: the
    // settings row read once, before any update.
    static bool renumberSeries(Save &save);
};
