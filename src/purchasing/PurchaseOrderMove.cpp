#include "purchasing/PurchaseOrderMove.h"

#include "core/Numbers.h"
#include "purchasing/PurchaseBillService.h"
#include "purchasing/PurchaseOrders.h"

Done PurchaseOrderMove::intoEditor(PurchaseBillService &service, PurchaseLine &line,
                                   const PurchaseOrderLine &ordered)
{
    line.category = ordered.category;
    line.itemCode = ordered.itemCode;
    const Done found = service.lookUpItem(line);
    if (!found.ok())
        return found;
    line.quantity = ordered.quantity;
    line.unit = ordered.unit;
    line.rate = ordered.rate;
    return service.Calculation(line);
}
