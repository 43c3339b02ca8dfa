#pragma once

#include <QString>

// The figures the item window works out while the user types.
namespace ItemPricing {

// The purchase price proposed for a sale price: the sale price less 20 %,
// rounded half to even to 2 decimals ("100" gives 80, "12.345" gives 9.88).
// The sale price is read as a typed amount ("abc" reads as 0).
double purchasePrice(const QString &salePrice);

// The value of the stock at the purchase price: purchase price times
// quantity, both read as typed amounts, as plain decimal text ("2.5" and "4"
// give "10").
QString stockAmount(const QString &purchasePrice, const QString &quantity);

} // namespace ItemPricing
