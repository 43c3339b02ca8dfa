#pragma once

#include <QString>

// The sale bill's totals boxes: from the bill amount it derives the discount,
// the tax, the net payable and the due (AmountRules::discountPair,
// saleBillTotals, due and change), and it keeps the payment boxes in step.
// Every box is read by its leading number (empty reads as 0) and written as
// plain number text.
struct BillTotals
{
    QString billAmount;      // sum of the line totals
    QString discountPercent; // TxtDiscount
    QString discountAmount;  // TxtTotalDiscount
    QString taxPercent;      // TxtTax: the bill tax type's rate, empty when none
    QString taxAmount;       // TxtTotalTax
    QString charges;         // TxtOctroi: carrying cost
    QString netPayable;      // whole rupees
    QString payment;         // amount paid towards the bill
    QString due;             // TxtPnFCharges: whole rupees
    QString tendered;        // TxtPay: cash handed over
    QString change;          // txtReturn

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

    // The discount pair of a bill of `amount` (AmountRules::discountPair):
    // while the percent box is being edited the amount follows it, while the
    // amount box is the percent does. A percent of nothing cannot be derived:
    // the percent box then keeps what it shows.
    static void discountPair(double amount, QString &percent, QString &discount,
                             bool percentEdited, bool amountEdited);
};
