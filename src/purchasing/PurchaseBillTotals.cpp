/*
 * Turns the lines into one list of numbers per grid column, has AmountRules total each list, and
 * passes the resulting row's end figures on to the net payable calculation.
 */
#include "purchasing/PurchaseBillTotals.h"

#include "core/AmountRules.h"
#include "core/Numbers.h"

#include <functional>

namespace {

using Figure = std::function<double(const StoredPurchaseLine &)>;

std::vector<double> figures(const std::vector<StoredPurchaseLine> &lines, const Figure &of)
{
    std::vector<double> column;
    column.reserve(lines.size());
    for (const StoredPurchaseLine &line : lines)
        column.push_back(of(line));
    return column;
}

} // namespace

QList<double> PurchaseBillTotals::gridRow(const std::vector<StoredPurchaseLine> &lines)
{
    using L = StoredPurchaseLine;
    const auto quantity = [&lines](double L::*field) {
        return AmountRules::quantityTotal(
            figures(lines, [field](const L &line) { return line.*field; }));
    };
    // Figure accepts a member pointer as well as a lambda, because std::function calls a data
    // member pointer by reading that member of the line.
    const auto amount = [&lines](const Figure &of) {
        return AmountRules::columnTotal(figures(lines, of));
    };
    // The order is relied on by of(), which takes the first and last entries.
    return {quantity(&L::quantity),
            quantity(&L::freeQty),
            amount(&L::discountPercent),
            amount(&L::discountAmount),
            amount([](const L &line) { return Numbers::leadingNumber(line.taxType); }),
            amount(&L::taxAmount),
            amount(&L::total)};
}

PurchaseTotals PurchaseBillTotals::of(const std::vector<StoredPurchaseLine> &lines,
                                      PurchaseTotals typed, std::optional<double> taxRate,
                                      bool percentActive, bool amountActive)
{
    const QList<double> row = gridRow(lines);
    // Even without lines gridRow returns seven figures, so first() and last() have an entry to
    // read.
    typed.totalQuantity = row.first();
    typed.grandTotal = row.last();
    typed.grCalculation(percentActive, amountActive, taxRate);
    return typed;
}
