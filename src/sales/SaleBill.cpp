#include "sales/SaleBill.h"

#include "core/Numbers.h"

void SaleBill::recompute(bool dueFollowsNet)
{
    double sum = 0;
    for (const SaleLine &line : lines)
        sum += line.total;
    totals.billAmount = Numbers::numberText(Numbers::roundHalfEven(sum, 2));
    totals.calGrandTotal(discountPercentEdited, discountAmountEdited, dueFollowsNet);
}
