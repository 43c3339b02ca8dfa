#include "enquiries/PickList.h"

#include "core/TextPrefix.h"

QString PickList::beginningWith(const EnquiryFilter &filter, const QString &typed,
                                QVariantList *values)
{
    return beginningWith(filter.column, filter.numeric, typed, values);
}

QString PickList::beginningWith(const QString &expression, bool numeric, const QString &typed,
                                QVariantList *values)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return expression + QStringLiteral(" IS NOT NULL");
    const TextPrefix prefix = TextPrefix::of(text);
    if (numeric) {
        // Numbers are matched on the text they show.
        *values << prefix.likePattern;
        return QStringLiteral("CAST(") + expression
            + QStringLiteral(" AS TEXT) LIKE ? ESCAPE '\\'");
    }
    // The range walks an index of the column; LIKE keeps the match exact.
    *values << prefix.from << prefix.below << prefix.likePattern;
    return expression + QStringLiteral(" >= ? AND ") + expression + QStringLiteral(" < ? AND ")
        + expression + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

QString PickList::select(const EnquiryFilter &filter, const QString &typed,
                         const QString &after, QVariantList *values)
{
    const QString &expression = filter.pickExpression;
    // Grouped rather than DISTINCT: the groups follow the index of the
    // expression, where a DISTINCT beside the row number's column sorts
    // every value before a page, ever more of them the further it lies.
    return QStringLiteral("SELECT NULL, ") + expression + QStringLiteral(" FROM ")
        + filter.pickTable + QStringLiteral(" WHERE ")
        + beginningWith(expression, filter.numeric, typed, values) + after
        + QStringLiteral(" GROUP BY ") + expression + QStringLiteral(" ORDER BY ") + expression;
}

QString PickList::sql(const EnquiryFilter &filter, const QString &typed, QVariantList *values)
{
    return select(filter, typed, QString(), values);
}

KeysetOrder PickList::readOn(const EnquiryFilter &filter, const QString &typed)
{
    // Each value is a group of its own, compared as the groups are formed
    // (the column's collation): "after" leaves out exactly the values read.
    QVariantList values;
    return {select(filter, typed,
                   QStringLiteral(" AND ") + filter.pickExpression + QStringLiteral(" > ?"),
                   &values),
            {1}};
}
