#pragma once

#include <QLatin1String>
#include <QList>
#include <QVariantMap>

// A window that takes values from whoever opens it by name (the report kind
// of a report list, the party of the ship-to window, a purchase to show). The
// window registry hands them over at every open: right after it makes the
// window and before showing it, and each time it brings the open window
// forward, with the values of that call (empty when the opener gives none).
// The window names the values it takes; the registry hands it no other (a
// test build fails on one, see WindowRegistry::setUndeclaredValueReport).
class OpenedWithValues
{
public:
    virtual ~OpenedWithValues() = default;
    // The names, from OpenValue, of the values the window takes.
    virtual QList<QLatin1String> valuesTaken() const = 0;
    virtual void openWith(const QVariantMap &values) = 0;
};

// The names of the values openers hand over.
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
