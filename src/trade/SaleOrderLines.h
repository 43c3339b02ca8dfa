#pragma once

#include "core/AmountRules.h"
#include "core/Loaded.h"
#include "core/NamedFields.h"
#include "trade/OrderBook.h"

#include <QString>

#include <vector>

// One stored line of a sale order, as the order's grid and the sale bill's
// order frame show it.
struct SaleOrderLine
{
    QString category;
    QString itemCode;
    double quantity = 0;
    QString description;
    QString unit;
    double rate = 0;
    double discount = 0;
    double totalDiscount = 0;
    double amount = 0; // quantity x rate - total discount, never stored
    NamedFields carried = {};
};

// The lines of an order with the grid's three totals, each rounded half to
// even to a whole number.
struct SaleOrderLines
{
    std::vector<SaleOrderLine> lines;
    double totalQuantity = 0;
    double totalDiscount = 0;
    double grandTotal = 0;

    // An order's lines as `orders`, a book under a sale order policy, stores
    // them, in the order they were written, each amount by
    // AmountRules::storedSaleOrderLine at `rounding` (none in the order
    // window, half to even on the sale bill), with their totals.
    static Loaded<SaleOrderLines> read(OrderBook &orders, const QString &orderNo,
                                       AmountRules::Rounding rounding);
};
