#pragma once

#include <optional>

// The figures the item window works out while the user types, from its
// boxes' figures: none (an empty box) and no number count as 0.
namespace ItemPricing {

// The purchase price proposed for a sale price: the sale price less 20 %,
// rounded half to even to 2 decimals (100 gives 80, 12.345 gives 9.88).
double purchasePrice(std::optional<double> salePrice);

// The value of the stock at the purchase price: purchase price times
// quantity (2.5 and 4 give 10).
double stockAmount(std::optional<double> purchasePrice, std::optional<double> quantity);

} // namespace ItemPricing
