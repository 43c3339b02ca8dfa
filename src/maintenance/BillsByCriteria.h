#pragma once

#include "core/ActionResult.h"
#include "core/Loaded.h"
#include "maintenance/SteppedChange.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class Database;
class Save;

// The deletion of sale bills chosen by one criterion: every slip of a
// customer (pending slips too), the bills of a span of bill dates, a
// customer's slips of a span of issue dates (pending too), or the bills
// whose number's leading figure lies in a range, of every bill type. Each
// chosen slip goes whole, all in one transaction: its lines, its bill
// header, the bill's pair, its returns and their pair, so that a number
// given again never meets a pair or a return of a deleted bill. The batches
// stay as they are (the goods left the shop): what the bills and their
// returns moved is carried into the opening stock (StockCarry), so the
// stock register still adds up. The price history and the counters stay.
class BillsByCriteria
{
public:
    static QString customerWise() { return QStringLiteral("Customer Wise"); }
    static QString dateWise() { return QStringLiteral("Date Wise"); }
    static QString clientAndDateWise() { return QStringLiteral("Client And Date Wise"); }
    static QString estimateNoWise() { return QStringLiteral("Estimate No. Wise"); }
    // The options the list offers; "Estimate No. Wise" is acted on when typed.
    static QStringList listedOptions();

    // What the window holds when "Refresh" is pressed.
    struct Criteria
    {
        QString option; // compared exactly
        QString customer;
        QString client;
        QDate from;
        QDate to;
        QString firstNumber;
        QString lastNumber;
    };

    // The slips a deletion removes, as one SELECT of IssueSlipNo over
    // `source` with its bound values.
    struct Selection
    {
        QString sql;
        QVariantList values;
        QString source; // the table the selection reads, emptied last
    };
    // The selection of an option; none for a text that is no option.
    static std::optional<Selection> selectionOf(const Criteria &criteria);

    // The tables of a sale bill in the document register, its lines first.
    static QStringList billTables();

    // Inside the caller's Save: carries what the selected bills moved into
    // the opening stock, deletes their postings and returns, takes the slips out of the sales totals the file keeps (their
    // triggers set aside meanwhile), then deletes the slips' lines, slips and
    // bill headers, one statement per table of the sale bills in the
    // document register.
    static bool removeSlips(Save &save, const Selection &selection);

    // The names the two name lists offer: the distinct names of the issue
    // slips in order.
    static Loaded<QStringList> slipNames(Database &db);

    // The deletion as steps of one transaction, a table a step (nothing to
    // show when it is done); none for a text that is no option.
    static std::optional<std::vector<SteppedChange::Step>> stepsFor(const Criteria &criteria);
    static QString failure();

    // The whole deletion at once.
    static ActionResult run(Database &db, const Criteria &criteria);
};
