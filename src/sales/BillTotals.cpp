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
    discountPair(amount, discountPercent, discountAmount, percentEdited, amountEdited);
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

void BillTotals::discountPair(double amount, QString &percent, QString &discount,
                              bool percentEdited, bool amountEdited)
{
    if (percentEdited)
        discount = money(amount * read(percent) / 100, 2);
    if (amountEdited && amount != 0)
        percent = money(read(discount) * 100 / amount, 2);
}
