#include "maintenance/merge/DatabaseMerge.h"

#include "core/AmountRules.h"
#include "core/Database.h"
#include "core/DocumentKinds.h"
#include "core/KeptTables.h"
#include "core/Schema.h"
#include "masters/BatchCategory.h"
#include "maintenance/merge/MergePlan.h"
#include "maintenance/merge/MergeRunning.h"
#include "maintenance/merge/MergeValues.h"

// A line's rate and discount as the open database gives them, where the
// option "Change rate, discount according to current data base" is ticked
// or the stage prices a line by its party.

namespace {

using namespace MergeValues;

} // namespace

// The look-ups of a stage whose lines are priced from the open database, or
// whose discount amount follows the rate and discount written.
bool DatabaseMerge::preparePricing(Running &running)
{
    const Stage &stage = running.stage;
    const bool openPrices = stage.pricing != Pricing::None && m_options.changeRateDiscount;
    if (openPrices || stage.pricing == Pricing::PartyPrice) {
        running.quantity = positionOf(stage.columns, QStringLiteral("Quantity"));
        running.rate = positionOf(stage.columns, QStringLiteral("Rate"));
        running.discount = positionOf(stage.columns, QStringLiteral("Discount"));
        running.discountAmount = positionOf(stage.columns, QStringLiteral("TotalDis"));
    }
    if (openPrices) {
        running.category = positionOf(stage.columns, QStringLiteral("Category"));
        running.itemCode = positionOf(stage.columns, QStringLiteral("ItemCode"));
        if (stage.pricing == Pricing::PurchaseRate) {
            running.itemPrice = m_db.prepare(QStringLiteral(
                "SELECT PurchaseRate, NULL FROM ItemInfo WHERE ItemCode = ? AND Category = ?"));
        } else {
            running.party = m_db.prepare(stage.partyQuery);
            running.partyPrice = m_db.prepare(
                QStringLiteral("SELECT Rate, Discount FROM PriceHistory WHERE CName = ? AND "
                               "Category = ? AND ItemCode = ?"));
            running.itemPrice = m_db.prepare(QStringLiteral(
                "SELECT Rate, Discount FROM ItemInfo WHERE ItemCode = ? AND Category = ?"));
            if (!running.party.isValid())
                return fail({}, running.party.error());
            if (!running.partyPrice.isValid())
                return fail({}, running.partyPrice.error());
        }
        if (!running.itemPrice.isValid())
            return fail({}, running.itemPrice.error());
    }
    return true;
}

namespace {

// The first row of a look-up whose first value is there: its two values.
// False with no such row; a failed read leaves its text in `error`.
bool priceFrom(Statement &lookUp, const QVariantList &values, QVariant &rate, QVariant &discount,
               QString &error)
{
    lookUp.bindAll(values);
    bool found = false;
    if (lookUp.next()) {
        const QVariant first = lookUp.value(0);
        // An empty purchase rate is no price.
        found = first.isValid() && !first.toString().trimmed().isEmpty();
        if (found) {
            rate = first;
            discount = lookUp.value(1);
        }
    }
    error = lookUp.error();
    lookUp.reset();
    return found && error.isEmpty();
}

} // namespace

bool DatabaseMerge::price(const QVariantList &keys, QVariantList &values)
{
    Running &run = *m_running;
    const Stage &stage = run.stage;
    if (m_options.changeRateDiscount) {
        // A line the open database has no price for keeps the other file's.
        QVariant rate;
        QVariant discount;
        QString error;
        bool found = false;
        const QVariant category = values[size_t(run.category)];
        const QVariant itemCode = values[size_t(run.itemCode)];
        if (stage.pricing == Pricing::PartyPrice) {
            run.party.bind(0, keys.first());
            QVariant party;
            if (run.party.next())
                party = run.party.value(0);
            error = run.party.error();
            run.party.reset();
            if (!error.isEmpty())
                return fail(keyText(keys), error);
            if (party.isValid())
                found = priceFrom(run.partyPrice, {party, category, itemCode}, rate, discount, error);
            if (!error.isEmpty())
                return fail(keyText(keys), error);
        }
        if (!found) {
            const QVariant trimmedCategory = written(category, Written::Trimmed);
            found = priceFrom(run.itemPrice, {itemCode, trimmedCategory}, rate, discount, error);
            if (!error.isEmpty())
                return fail(keyText(keys), error);
        }
        if (found) {
            values[run.rate] = numberOf(rate);
            if (stage.pricing == Pricing::PartyPrice)
                values[run.discount] = numberOf(discount);
        }
    }
    if (stage.pricing == Pricing::PartyPrice) {
        AmountRules::Line line;
        line.quantity = numberOf(values[run.quantity]);
        line.rate = numberOf(values[run.rate]);
        line.discountPercent = numberOf(values[run.discount]);
        values[run.discountAmount] = AmountRules::saleOrderLine(line).discount;
    }
    return true;
}
