#pragma once

#include <QLatin1String>

// The names of the values an opener hands the window it opens by name
// (WindowRegistry::open, OpenedWithValues). Plain names, so a rule may say
// which window a document opens in and with what, and a window may take it.
namespace OpenValue {
// Which report a report list or an enquiry shows: "Exp. Report",
// "Purchase Details", ...
inline constexpr QLatin1String ReportKind("ReportKind");
// The party whose delivery addresses the ship-to window keeps.
inline constexpr QLatin1String ShipToParty("ShipToParty");
// A voucher window opened from a ledger or a report (VoucherLinks): the first
// account to list, the day, the view criterion, whether the account is locked,
// or the number of a stored voucher to load.
inline constexpr QLatin1String VoucherAccount("VoucherAccount");
inline constexpr QLatin1String VoucherDay("VoucherDay");
inline constexpr QLatin1String VoucherCriterion("VoucherCriterion");
inline constexpr QLatin1String VoucherLockAccount("VoucherLockAccount");
inline constexpr QLatin1String VoucherNumber("VoucherNumber");
// A stored purchase to show: its supplier and the supplier's invoice number,
// or its purchase id.
inline constexpr QLatin1String PurchaseSupplier("PurchaseSupplier");
inline constexpr QLatin1String PurchaseInvoice("PurchaseInvoice");
inline constexpr QLatin1String PurchaseId("PurchaseId");
// The purchase order chosen in the purchase picker, for the purchase window.
inline constexpr QLatin1String PurchaseOrder("PurchaseOrder");
// A stored sale bill to show, by its issue slip.
inline constexpr QLatin1String SaleSlip("SaleSlip");
// The stored bill handed over is shown and cannot be changed there (true),
// or may be (false, the same as not handed).
inline constexpr QLatin1String ReadOnly("ReadOnly");
} // namespace OpenValue
