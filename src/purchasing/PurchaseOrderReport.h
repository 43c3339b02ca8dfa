#pragma once

#include "print/CompanyHeader.h"
#include "print/Report.h"
#include "purchasing/PurchaseOrders.h"

// The printed purchase order, on A4 portrait under the company's header: the
// order's number, date and supplier, then each line's description,
// quantity, unit, rate and amount, and the total quantity and amount.
namespace PurchaseOrderReport {

Print::Report build(const PurchaseOrder &order, const Print::CompanyProfile &company);

} // namespace PurchaseOrderReport
