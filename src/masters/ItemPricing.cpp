#include "masters/ItemPricing.h"

#include "core/AmountRules.h"
#include "core/Numbers.h"

namespace ItemPricing {

double purchasePrice(const QString &salePrice)
{
    return AmountRules::proposedPurchasePrice(Numbers::leadingNumber(salePrice));
}

QString stockAmount(const QString &purchasePrice, const QString &quantity)
{
    return Numbers::numberText(AmountRules::stockValue(Numbers::leadingNumber(purchasePrice),
                                                       Numbers::leadingNumber(quantity)));
}

} // namespace ItemPricing
