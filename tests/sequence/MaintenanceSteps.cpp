#include "Sequence.h"

#include "maintenance/BillsByCriteria.h"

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

} // namespace

void addMaintenanceSteps(Steps &steps)
{
    steps.push_back({"bills deleted by criteria", 1, billsDeletedByCriteria, true});
}
