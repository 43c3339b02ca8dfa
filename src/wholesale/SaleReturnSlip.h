#pragma once

#include "print/CompanyHeader.h"
#include "print/Report.h"
#include "wholesale/SaleReturnStore.h"

#include <vector>

// The return slip: under the company's header, the bill's number, doctor,
// patient and date, then each return made against it with its date, line
// and amount, and the total returned. A4 portrait.
namespace SaleReturnSlip {

Print::Report report(const SaleReturnBill &bill, const std::vector<ReturnedLine> &returns,
                     const Print::CompanyProfile &company);

} // namespace SaleReturnSlip
