#pragma once

#include "core/Loaded.h"

class PurchaseBillService;
struct PurchaseLine;
struct PurchaseOrderLine;

// A line of a stored order taken into the purchase bill's line editor, as the
// order frame's moves do before they run the bill's Add.
namespace PurchaseOrderMove {

// The order's category and item code looked up as the editor does (the item's
// description, pack and purchase rate; an item no longer in the master leaves
// the description empty, which the Add refuses), then the order's quantity,
// unit and rate in their places and the line's arithmetic. Batch, expiry,
// MRP, free quantity, discount and tax stay as the editor holds them.
Done intoEditor(PurchaseBillService &service, PurchaseLine &line,
                const PurchaseOrderLine &ordered);

} // namespace PurchaseOrderMove
