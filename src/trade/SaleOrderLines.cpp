/*
 * Reads the stored lines of one sale order, works out the amount of each and collects the figures
 * for the totals, so that lines and totals come from a single read.
 */
#include "trade/SaleOrderLines.h"

Loaded<SaleOrderLines> SaleOrderLines::read(OrderBook &orders, const QString &orderNo,
                                            AmountRules::Rounding rounding)
{
    const Loaded<Rows> rows = orders.lines(orderNo, QStringLiteral("p.rowid"));
    if (!rows.ok())
        return rows.failure<SaleOrderLines>();
    SaleOrderLines order;
    order.lines.reserve(rows->size());
    std::vector<AmountRules::OrderFigures> ordered;
    ordered.reserve(rows->size());
    // Category, ItemCode, Description, Unit, Quantity, Rate, then the sale
    // order's extras, Discount and TotalDis.
    for (int r = 0; r < rows->size(); ++r) {
        const Row row = rows->at(r);
        const double quantity = row.number(4);
        const double totalDiscount = row.number(7);
        // The total discount in column 7 lowers the amount, while the discount in column 6 is only
        // passed on: 10 at 12.50 with a total discount of 5 gives 120.
        const AmountRules::Figures figures =
            AmountRules::storedSaleOrderLine(quantity, row.number(5), totalDiscount, rounding);
        order.lines.push_back({row.text(0), row.text(1), quantity, row.text(2), row.text(3),
                               row.number(5), row.number(6), totalDiscount, figures.total,
                               orders.carriedOf(row)});
        ordered.push_back({quantity, totalDiscount, figures.total});
    }
    // The totals are taken from amounts already rounded by `rounding`, so that choice can change
    // the grand total.
    const AmountRules::OrderFigures totals = AmountRules::saleOrderTotals(ordered);
    order.totalQuantity = totals.quantity;
    order.totalDiscount = totals.discount;
    order.grandTotal = totals.amount;
    return order;
}
