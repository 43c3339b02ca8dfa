/*
 * Holds the sale line being entered and works out its figures through LinePricing. A batch pick
 * fills the item, unit, rate and quantity and then calculates; the three ways of emptying build on
 * each other, clear calling cancel and cancel calling blank.
 */
#include "sales/SaleLineEditor.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "trade/ItemSearch.h"
#include "sales/LinePricing.h"

void SaleLineEditor::calculate()
{
    // The unit is both given and taken back, as pricing may replace it. Quantity and rate are only
    // read.
    const LinePricing::Amounts amounts = LinePricing::calculate(
        {unit, quantity, counted, rate, discountPercent, taxRate, total, taxAmount, pricing});
    unit = amounts.unit;
    discountAmount = amounts.discountAmount;
    total = amounts.total;
    taxAmount = amounts.taxAmount;
}

void SaleLineEditor::setQuantity(double given)
{
    quantity = given;
    // Judged against the unit held now, so set the unit before calling this, as pickBatch does.
    counted = LinePricing::countedAs(given, unit);
}

void SaleLineEditor::blank()
{
    category.clear();
    itemCode.clear();
    description.clear();
    unit.clear();
    batchNo.clear();
    quantity.reset();
    counted = LinePricing::Counted::Units;
    freeQty.reset();
    rate.reset();
    total.reset();
    message.clear();
}

void SaleLineEditor::cancel()
{
    blank();
    picked.reset();
    itemFixed = false;
}

void SaleLineEditor::clear()
{
    cancel();
    discountPercent.reset();
    discountAmount.reset();
    taxType.clear();
    taxAmount.reset();
    taxRate = 0;
}

bool SaleLineEditor::pickBatch(const QVariantList &fields)
{
    using C = ItemSearch::Column;
    // Refused before any field is touched, so a short row leaves the line as it was.
    if (fields.size() <= C::Rack)
        return false;
    category = fields.at(C::Category).toString();
    itemCode = fields.at(C::ItemCode).toString();
    description = fields.at(C::Description).toString();
    const QString bought = fields.at(C::Pack).toString();
    unit = pricing.packs ? LinePricing::pricedUnit(bought) : bought;
    if (pricing.rateIsMrp)
        rate = fields.at(C::Mrp).toDouble();
    batchNo = fields.at(C::BatchNo).toString();
    const QDate expires = Dates::fromStored(fields.at(C::Expiry).toString());
    if (!expires.isValid())
        return false;
    // Expiry is kept by the month: the first of it.
    expiry = QDate(expires.year(), expires.month(), 1);
    mrp = fields.at(C::Mrp).toDouble();
    setQuantity(pricing.packs ? LinePricing::packQuantity(unit) : 1);
    taxType = fields.at(C::Tax).toString();
    // taxRate is still the one held before the pick; the tax follows the new type only once the
    // caller has looked up its rate.
    calculate();
    return true;
}

QString SaleLineEditor::remainingText(double stock) const
{
    // One arg call fills all three places together, so a "%2" inside a description stays plain
    // text.
    return QStringLiteral(" %1, Only %2 %3 Remaining...")
        .arg(description, Numbers::stockText(stock), unit);
}
