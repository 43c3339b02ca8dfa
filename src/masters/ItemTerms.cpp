/*
 * Reads the figures a new trade line starts from with two single-row queries, one on ItemInfo and
 * one on PriceHistory. Both trim their keys before binding them and turn the row found into a
 * struct by column position, so the order of a SELECT and the indexes in its lambda must change
 * together.
 */
#include "masters/ItemTerms.h"

#include "core/Database.h"
#include "core/RowReads.h"
#include "core/SafeText.h"

Loaded<std::optional<ItemTerms>> ItemTermsLookup::find(const QString &category,
                                                       const QString &itemCode) const
{
    return readFirst<ItemTerms>(
        m_db, QStringLiteral("The item could not be read."),
        QStringLiteral("SELECT Description, ItemUnit, Rate, Discount, PurchaseRate, ReorderLevel,"
                       " Quantity FROM ItemInfo WHERE ItemCode = ? AND Category = ? LIMIT 1"),
        {trimBlanks(itemCode), trimBlanks(category)}, [](const Row &row) {
            // purchaseRate starts out as none, so a stored 0 reaches the caller as 0 while a Null
            // or empty text leaves it unset.
            ItemTerms terms;
            terms.description = row.text(0);
            terms.unit = row.text(1);
            terms.rate = row.number(2);
            terms.discount = row.number(3);
            // An empty purchase rate is none, not 0: the purchase line's box
            // stays empty.
            if (!row.isNull(4) && !row.text(4).isEmpty())
                terms.purchaseRate = row.number(4);
            terms.reorderLevel = row.number(5);
            terms.stock = row.number(6);
            return terms;
        });
}

Loaded<std::optional<PartyPrice>> ItemTermsLookup::lastPrice(const QString &what,
                                                             const QString &party,
                                                             const QString &category,
                                                             const QString &itemCode) const
{
    // The values bind by position: party, code, category, as the WHERE names them, not in the
    // order of the parameters.
    return readFirst<PartyPrice>(
        m_db, what,
        QStringLiteral("SELECT Rate, Discount FROM PriceHistory"
                       " WHERE CName = ? AND ItemCode = ? AND Category = ? LIMIT 1"),
        {trimBlanks(party), trimBlanks(itemCode), trimBlanks(category)},
        [](const Row &row) { return PartyPrice{row.number(0), row.number(1)}; });
}
