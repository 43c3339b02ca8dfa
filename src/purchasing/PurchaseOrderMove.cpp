/*
 * Gives OrderBook::takeLine the bill's own steps for one ordered line: the item lookup, the
 * copying of the ordered figures and the line's calculation.
 */
#include "purchasing/PurchaseOrderMove.h"

#include "purchasing/PurchaseBillService.h"
#include "purchasing/PurchaseOrders.h"
#include "trade/OrderBook.h"

Done PurchaseOrderMove::intoEditor(PurchaseBillService &service, PurchaseLine &line,
                                   const PurchaseOrderLine &ordered)
{
    return OrderBook::takeLine(
        line, ordered, [&service](PurchaseLine &taken) { return service.lookUpItem(taken); },
        [&] {
            // These belong after the lookup, whose purchase rate would otherwise replace the
            // ordered one.
            line.quantity = ordered.quantity;
            line.unit = ordered.unit;
            line.rate = ordered.rate;
        },
        [&service](PurchaseLine &taken) { return service.Calculation(taken); });
}
