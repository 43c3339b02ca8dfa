#include "masters/ItemPricing.h"

#include "core/Numbers.h"

namespace ItemPricing {

double purchasePrice(const QString &salePrice)
{
    const double sale = Numbers::leadingNumber(salePrice);
    return Numbers::roundHalfEven(sale - sale * 20 / 100, 2);
}

QString stockAmount(const QString &purchasePrice, const QString &quantity)
{
    return Numbers::numberText(Numbers::leadingNumber(purchasePrice)
                               * Numbers::leadingNumber(quantity));
}

} // namespace ItemPricing
