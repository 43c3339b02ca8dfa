#include "sales/BillTotals.h"

#include "core/AmountRules.h"
#include "core/Numbers.h"

namespace {

double read(const QString &box)
{
    return Numbers::leadingNumber(box);
}

QString plain(double value)
{
    return Numbers::numberText(value);
}

} // namespace

void BillTotals::calGrandTotal(bool percentEdited, bool amountEdited, bool dueFollowsNet)
{
    const double amount = read(billAmount);
    discountPair(amount, discountPercent, discountAmount, percentEdited, amountEdited);
    const AmountRules::SaleBillTotals totals = AmountRules::saleBillTotals(
        amount, read(discountAmount), read(taxPercent), read(charges));
    taxAmount = plain(totals.tax);
    netPayable = plain(totals.netPayable);
    if (dueFollowsNet)
        paymentChanged();
}

void BillTotals::paymentChanged()
{
    due = plain(AmountRules::due(read(netPayable), read(payment)));
}

void BillTotals::fullPaid()
{
    payment = plain(read(netPayable));
    paymentChanged();
}

void BillTotals::tenderedChanged()
{
    change = plain(AmountRules::change(read(tendered), read(payment)));
}

void BillTotals::discountPair(double amount, QString &percent, QString &discount,
                              bool percentEdited, bool amountEdited)
{
    const AmountRules::DiscountPair pair =
        AmountRules::discountPair(amount, read(percent), read(discount), percentEdited, amountEdited);
    if (pair.discount)
        discount = plain(*pair.discount);
    if (pair.percent)
        percent = plain(*pair.percent);
}
