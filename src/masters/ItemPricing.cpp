/*
 * Turns empty boxes and figures that are no number into 0 through counted(), then leaves the
 * arithmetic to AmountRules.
 */
#include "masters/ItemPricing.h"

#include "core/AmountRules.h"
#include "core/NumberRanges.h"

namespace ItemPricing {

using NumberRanges::counted;

double purchasePrice(std::optional<double> salePrice)
{
    return AmountRules::proposedPurchasePrice(counted(salePrice));
}

double stockAmount(std::optional<double> purchasePrice, std::optional<double> quantity)
{
    return AmountRules::stockValue(counted(purchasePrice), counted(quantity));
}

} // namespace ItemPricing
