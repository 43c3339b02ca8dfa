#include "sales/BillTotals.h"

#include "core/Numbers.h"

namespace {

double read(const QString &box)
{
    return Numbers::leadingNumber(box);
}

QString money(double value, int decimals)
{
    return Numbers::numberText(Numbers::roundHalfEven(value, decimals));
}

} // namespace

void BillTotals::calGrandTotal(bool percentEdited, bool amountEdited, bool dueFollowsNet)
{
    const double amount = read(billAmount);
    if (percentEdited)
        discountAmount = money(amount * read(discountPercent) / 100, 2);
    // A percent of nothing cannot be derived: the box keeps what it shows.
    if (amountEdited && amount != 0)
        discountPercent = money(read(discountAmount) * 100 / amount, 2);
    taxAmount = money((amount - read(discountAmount)) * read(taxPercent) / 100, 2);
    netPayable = money(amount - read(discountAmount) + read(taxAmount) + read(charges), 0);
    if (dueFollowsNet)
        paymentChanged();
}

void BillTotals::paymentChanged()
{
    due = money(read(netPayable) - read(payment), 0);
}

void BillTotals::fullPaid()
{
    payment = Numbers::numberText(read(netPayable));
    paymentChanged();
}

void BillTotals::tenderedChanged()
{
    change = Numbers::numberText(read(tendered) - read(payment));
}
