#include "Sequence.h"

#include "maintenance/BillsByCriteria.h"
#include "maintenance/PeriodReset.h"

namespace {

// Bills deleted by one of the four criteria, over a few recent days or a
// few numbers, now and then every slip of a party; true when slips went.
bool billsDeletedByCriteria(Sequence &s)
{
    const auto slips = [&s] {
        return s.db().scalar("SELECT count(*) FROM IssueSlips").toLongLong();
    };
    const qint64 before = slips();
    if (before == 0)
        return false;
    BillsByCriteria::Criteria criteria;
    criteria.from = s.day.addDays(-s.below(15));
    criteria.to = criteria.from.addDays(s.below(3));
    const QStringList names = s.column("SELECT DISTINCT CName FROM IssueSlips ORDER BY CName");
    switch (s.below(10)) {
    case 0:
        criteria.option = BillsByCriteria::customerWise();
        criteria.customer = s.oneOf(names);
        break;
    case 1:
    case 2:
    case 3:
        criteria.option = BillsByCriteria::clientAndDateWise();
        criteria.client = s.oneOf(names);
        break;
    case 4:
    case 5: {
        criteria.option = BillsByCriteria::estimateNoWise();
        const int first = 1 + s.below(int(before));
        criteria.firstNumber = QString::number(first);
        criteria.lastNumber = QString::number(first + s.below(2));
        break;
    }
    default:
        criteria.option = BillsByCriteria::dateWise();
        break;
    }
    const ActionResult deleted = BillsByCriteria::run(s.db(), criteria);
    EXPECT_TRUE(deleted.done) << deleted.message().toStdString();
    return deleted.done && slips() < before;
}

// The bills of a few recent days deleted Date Wise; true when slips went.
bool billsDeletedDateWise(Sequence &s)
{
    const auto slips = [&s] {
        return s.db().scalar("SELECT count(*) FROM IssueSlips").toLongLong();
    };
    const qint64 before = slips();
    BillsByCriteria::Criteria criteria;
    criteria.option = BillsByCriteria::dateWise();
    criteria.from = s.day.addDays(-s.below(10));
    criteria.to = criteria.from.addDays(s.below(3));
    const ActionResult deleted = BillsByCriteria::run(s.db(), criteria);
    EXPECT_TRUE(deleted.done) << deleted.message().toStdString();
    return deleted.done && slips() < before;
}

// The reset for a new period: every bill and purchase carried into the
// openings, the parties kept, the price history kept; the bill series
// renumbered after the period's documents, or now and then back to one.
bool periodReset(Sequence &s)
{
    PeriodResetOptions options = PeriodResetOptions::everyOption();
    options.keepPriceHistory = true;
    options.customers = options.suppliers = false;
    options.billSeries = s.chance(70);
    const ActionResult reset = PeriodReset::run(s.db(), options, {});
    EXPECT_TRUE(reset.done) << reset.message().toStdString();
    return reset.done;
}

} // namespace

void addMaintenanceSteps(Steps &steps)
{
    steps.push_back({"bills deleted by criteria", 1, billsDeletedByCriteria, true});
}

void addResetSteps(Steps &steps)
{
    steps.push_back({"bills deleted date wise", 1, billsDeletedDateWise, true});
    steps.push_back({"period reset", 1, periodReset, true});
}
