#pragma once

#include "sales/LinePricing.h"
#include "trade/PickedLine.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <optional>

// The line editor of the sale bill: the line being entered or changed, its
// figures held as numbers (none for an empty box, NaN for a typed text that
// is no number), with what the window keeps beside the boxes.
struct SaleLineEditor
{
    QString category;        // of the picked item; never typed
    QString itemCode;        // likewise
    QString description;
    QString unit;
    QString batchNo;
    QDate expiry;
    std::optional<double> quantity;
    // Whether the quantity counts one whole pack of a pack unit.
    LinePricing::Counted counted = LinePricing::Counted::Units;
    std::optional<double> freeQty;
    std::optional<double> rate;
    std::optional<double> discountPercent;
    std::optional<double> discountAmount; // worked out; the box may be typed over
    QString taxType;
    std::optional<double> taxAmount;      // likewise
    std::optional<double> total;          // worked out, never typed
    double taxRate = 0;      // percent of the line's tax type
    double mrp = 0;          // the MRP the line stores
    QString message;         // the stock message under the editor
    // Set while the editor holds a line picked from the grid ("U&pdate").
    std::optional<PickedLine> picked;
    // The item may not be changed: a line taken from a sale order.
    bool itemFixed = false;
    // How the bill's kind prices the line (see BillPolicy).
    LinePricing::Rule pricing;

    // The discount, total and tax from unit, quantity, rate and discount
    // (the unit may become "1", see LinePricing::pricedUnit).
    void calculate();
    // A quantity the program gives the line (not typed): one whole pack
    // where it is the unit's own figure (LinePricing::countedAs).
    void setQuantity(double given);
    // Empties the line for the next one; the discount percent, its amount,
    // the tax type and its rate, the tax amount and the expiry stay.
    void blank();
    // Back to adding a new line: the pick and the fixed item are dropped.
    void cancel();
    // Every box empty for a new bill: what blank keeps for the bill's next
    // line (the discount, the tax type and its amount) is the last bill's.
    void clear();

    // The batch pick: fills the editor from a row of the item search (its
    // fields in column order, see ItemSearch). False when the row cannot
    // fill it (no row, or no expiry date), after the steps that could; the
    // tax type's rate is for the caller to look up. Without the pack rule
    // the unit stays as bought and the quantity is 1; a rule that does not
    // propose the MRP leaves the rate for the caller.
    bool pickBatch(const QVariantList &fields);

    // The stock message, the stock at two decimals:
    // " PARACETAMOL, Only 12 10 Remaining...".
    QString remainingText(double stock) const;
};
