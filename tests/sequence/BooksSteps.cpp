#include "Sequence.h"

#include "maintenance/PeriodReset.h"
#include "maintenance/SelectiveReset.h"
#include "support/PartyReports.h"

#include <map>

namespace {

// Every report's figure for every party, as the reports show it.
std::map<QString, QString> shown(Sequence &s, const QStringList &parties)
{
    std::map<QString, QString> figures;
    for (const QString &party : parties)
        figures[party] = partyReports(s.db(), party).text();
    return figures;
}

// Runs a reset and expects every party's reports to stand where they stood.
bool keepsEveryReport(Sequence &s, const std::function<ActionResult()> &reset)
{
    const QStringList parties = partiesOf(s.db());
    const std::map<QString, QString> before = shown(s, parties);
    const ActionResult result = reset();
    EXPECT_TRUE(result.done) << result.message().toStdString();
    if (!result.done)
        return false;
    EXPECT_EQ(shown(s, parties), before) << "a party's reports moved with the reset";
    return true;
}

// The reset for a new period: every bill and purchase (the series
// renumbered or the counter set back), the estimates alone, or every box.
bool periodReset(Sequence &s)
{
    PeriodResetOptions options;
    options.keepPriceHistory = true;
    switch (s.below(4)) {
    case 0:
        options.partyOpeningBalance = options.estimates = true;
        break;
    case 1:
        options = PeriodResetOptions::everyOption();
        options.keepPriceHistory = true;
        // The parties themselves stay: their reports are what is compared.
        options.customers = options.suppliers = false;
        break;
    default:
        options.partyOpeningBalance = options.allBills = true;
        options.supplierOpeningBalance = options.purchases = true;
        options.billSeries = s.chance(50);
        break;
    }
    return keepsEveryReport(s, [&] { return PeriodReset::run(s.db(), options, {}); });
}

// The reset after a back-up of one or more kinds of documents.
bool selectiveReset(Sequence &s)
{
    ResetOptions options;
    options.keepPriceHistory = true;
    bool *const kinds[] = {&options.sales,    &options.purchases, &options.payments,
                           &options.receipts, &options.returns,   &options.journals};
    *kinds[s.below(6)] = true;
    for (bool *kind : kinds)
        *kind = *kind || s.chance(20);
    options.allPostings = s.chance(20);
    return keepsEveryReport(s, [&] { return SelectiveReset::run(s.db(), options); });
}

// The balm's bill of materials changed: more or less paracetamol, the syrup
// left out or taken in again.
bool recipeChanged(Sequence &s)
{
    s.exec("UPDATE ProductComposition SET quantity = ? WHERE itemcode = 'F1'"
           " AND rowmaterialcode = 'P500'",
           {1 + s.below(3)});
    if (s.chance(50))
        s.exec("DELETE FROM ProductComposition WHERE itemcode = 'F1' AND rowmaterialcode = 'C20'");
    else
        s.exec("INSERT INTO ProductComposition SELECT 'OWN', 'F1', 'SYP', 'C20', '1', 0.5, 0"
               " WHERE NOT EXISTS (SELECT 1 FROM ProductComposition WHERE itemcode = 'F1'"
               " AND rowmaterialcode = 'C20')");
    return true;
}

} // namespace

void addBooksSteps(Steps &steps)
{
    steps.push_back({"period reset", 1, periodReset, true});
    steps.push_back({"selective reset", 1, selectiveReset, true});
    steps.push_back({"recipe changed", 2, recipeChanged});
}
