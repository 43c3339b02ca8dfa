/*
 * Carries a sale bill's figures from discount through tax and net payable to the due, with
 * AmountRules doing the arithmetic. Each step reads what earlier ones stored in the struct, so the
 * order of calls matters.
 */
#include "sales/BillTotals.h"

#include "core/AmountRules.h"
#include "core/NumberRanges.h"

#include <cmath>

double BillTotals::counted(std::optional<double> figure)
{
    return NumberRanges::counted(figure);
}

void BillTotals::calGrandTotal(bool percentEdited, bool amountEdited, bool dueFollowsNet)
{
    // A percent of nothing cannot be derived: the percent then keeps what it
    // shows.
    const AmountRules::DiscountPair pair =
        AmountRules::discountPair(billAmount, counted(discountPercent), counted(discountAmount),
                                  percentEdited, amountEdited);
    if (pair.discount)
        discountAmount = *pair.discount;
    if (pair.percent)
        discountPercent = *pair.percent;
    // Reads the discount amount stored just above, so one newly derived from the percent already
    // counts here.
    const AmountRules::SaleBillTotals totals = AmountRules::saleBillTotals(
        billAmount, counted(discountAmount), counted(taxPercent), counted(charges));
    taxAmount = totals.tax;
    netPayable = totals.netPayable;
    if (dueFollowsNet)
        paymentChanged();
}

void BillTotals::paymentChanged()
{
    due = AmountRules::due(netPayable, counted(payment));
}

void BillTotals::fullPaid()
{
    payment = netPayable;
    // Needs the payment set first, since the due is worked out from it.
    paymentChanged();
}

void BillTotals::tenderedChanged()
{
    change = AmountRules::change(counted(tendered), counted(payment));
}
