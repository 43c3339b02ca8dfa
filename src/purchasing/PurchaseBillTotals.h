#pragma once

#include "purchasing/PurchaseBillService.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// A stored line of a purchase, as the bill's grid shows it.
struct StoredPurchaseLine
{
    QString category;
    QString itemCode;
    QString description; // empty when the item is no longer in the master
    QString unit;
    QString batchNo;
    QDate expiry;
    double mrp = 0;
    double rate = 0;
    double quantity = 0;
    double freeQty = 0;
    double discountPercent = 0;
    double discountAmount = 0;
    QString taxType;
    double taxAmount = 0;
    double total = 0;
};

// The purchase bill's totals, worked out from the lines it holds as
// numbers, never read back from the grid's totals row, a box or a cell.
class PurchaseBillTotals
{
public:
    // The grid's totals row, a figure for each column from
    // PurchaseBillService::kFirstTotalColumn to kLastTotalColumn: the
    // quantity and the free quantity by AmountRules::quantityTotal, the
    // others by columnTotal; the tax column counts the number each line's
    // tax name begins with, as it has always shown. The first is the bill's
    // total quantity, the last its grand total.
    static QList<double> gridRow(const std::vector<StoredPurchaseLine> &lines);

    // The bill's totals: the total quantity and grand total of `lines`,
    // with the discount, bill tax and charges `typed` holds, the net
    // payable by the bill's one rule (PurchaseTotals::grCalculation; the
    // tax at `taxRate` when the bill tax type names a Tax row, else as it
    // stands). The discount pair follows the box being edited, if any.
    static PurchaseTotals of(const std::vector<StoredPurchaseLine> &lines, PurchaseTotals typed,
                             std::optional<double> taxRate, bool percentActive = false,
                             bool amountActive = false);
};
