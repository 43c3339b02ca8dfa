#pragma once

#include <optional>

// The sale bill's totals in numbers: from the bill amount it derives the
// discount, the tax, the net payable and the due (AmountRules::discountPair,
// saleBillTotals, due and change), and it keeps the payment figures in step.
// A figure that is none stands for a box left empty and counts as 0; a typed
// box that holds no number reads as NaN (NumberRanges::typedNumber), which
// counts as 0 here and which the save refuses. The window formats the
// figures only to show them.
struct BillTotals
{
    double billAmount = 0;                 // the sum of the line totals
    std::optional<double> discountPercent; // TxtDiscount
    std::optional<double> discountAmount;  // TxtTotalDiscount
    std::optional<double> taxPercent;      // TxtTax: the bill tax type's rate, none without one
    double taxAmount = 0;                  // TxtTotalTax
    std::optional<double> charges;         // TxtOctroi: carrying cost
    double netPayable = 0;                 // whole rupees
    std::optional<double> payment;         // amount paid towards the bill
    std::optional<double> due;             // TxtPnFCharges: whole rupees
    std::optional<double> tendered;        // TxtPay: cash handed over
    std::optional<double> change;          // txtReturn

    // CalGrandTotal. `percentEdited` derives the discount amount from the
    // percent, `amountEdited` the percent from the amount (both may hold;
    // the amount comes first). Ends with the payment step when the due
    // follows the net payable; otherwise only a change of the payment moves it.
    void calGrandTotal(bool percentEdited, bool amountEdited, bool dueFollowsNet = true);
    // The due: net payable less the payment, in whole rupees.
    void paymentChanged();
    // "&Full Paid": the payment becomes the net payable, the due 0.
    void fullPaid();
    // The change to hand back: cash handed over less the payment, not rounded.
    void tenderedChanged();

    // A figure as the rules count it: none and no number are 0.
    static double counted(std::optional<double> figure);
};
