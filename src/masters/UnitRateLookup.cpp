/*
 * Reads an item's rate and its unit pair's factor in one query, as the input for UnitChange.
 */
#include "masters/UnitRateLookup.h"

#include "core/Database.h"
#include "core/SafeText.h"

Loaded<UnitRateData> UnitRateLookup::find(const QString &category, const QString &itemCode,
                                          const QString &chosenUnit) const
{
    // The left join keeps the item's row when the unit master lacks the pair, so a missing pair is
    // not taken for an unknown item.
    const Rows rows = m_db.select(
        QStringLiteral("SELECT I.Rate AS Rate, U.unit AS PairUnit, U.Factor AS Factor"
                       " FROM ItemInfo I LEFT JOIN UnitMaster U"
                       " ON U.unit = I.ItemUnit AND U.subunit = ?"
                       " WHERE I.ItemCode = ? AND I.Category = ?"),
        {trimBlanks(chosenUnit), trimBlanks(itemCode), trimBlanks(category)});
    if (!rows.ok())
        return Loaded<UnitRateData>::failed(QStringLiteral("The rate of the unit could not be read."),
                                            rows.error());
    UnitRateData data;
    if (rows.isEmpty())
        return data;
    const Row last = rows.at(rows.size() - 1);
    data.itemFound = true;
    data.rate = last.number(QStringLiteral("Rate"));
    // PairUnit is null exactly when the join found no pair; the factor then stays unset.
    if (!last.isNull(QStringLiteral("PairUnit")))
        data.factor = last.number(QStringLiteral("Factor"));
    return data;
}
