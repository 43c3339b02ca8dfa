#include "core/RunningBalance.h"

#include "core/AmountRules.h"
#include "core/Numbers.h"

namespace {

// A field as a figure: a number as read, a text by the number it starts with.
double figure(const QVariant &field)
{
    return field.typeId() == QMetaType::QString ? Numbers::leadingNumber(field.toString())
                                                : field.toDouble();
}

} // namespace

double RunningBalance::carry(std::vector<QVariantList> &rows, double balance) const
{
    for (QVariantList &row : rows) {
        balance = AmountRules::runningBalance(balance, figure(row.value(debit)),
                                              figure(row.value(credit)), AmountRules::Side::Debit);
        if (column >= 0 && column < row.size())
            row[column] = balance;
    }
    return balance;
}
