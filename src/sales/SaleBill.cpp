/*
 * Takes the bill amount from the stored line totals first, then lets calGrandTotal finish under
 * the discount flags as they stand.
 */
#include "sales/SaleBill.h"

#include "core/AmountRules.h"

void SaleBill::recompute(bool dueFollowsNet)
{
    std::vector<double> lineTotals;
    lineTotals.reserve(lines.size());
    for (const SaleLine &line : lines)
        lineTotals.push_back(line.total);
    totals.billAmount = AmountRules::billAmount(lineTotals);
    totals.calGrandTotal(discountPercentEdited, discountAmountEdited, dueFollowsNet);
}
