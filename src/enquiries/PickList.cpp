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

QString PickList::seeking(const EnquiryFilter &filter, const QString &typed, bool readingOn,
                          QVariantList *values)
{
    // Each value is found by two seeks of the expression's index: the least
    // value after the one before, then the last row equal to it under the
    // column's collation, whose spelling the value is shown in (as a group
    // of them shows its last row). The first is the least of all, or the
    // least after the value read on from, bound after the condition's
    // values. The values come in the order they are found, so a page reads
    // only as many as it shows, however many rows hold each.
    const QString &expression = filter.pickExpression;
    const qsizetype before = values->size();
    const QString condition =
        numberedMarks(beginningWith(expression, filter.numeric, typed, values), before);
    const QString least = QStringLiteral("(SELECT min(") + expression + QStringLiteral(") FROM ")
        + filter.pickTable + QStringLiteral(" WHERE ") + condition;
    const QString first = readingOn
        ? QStringLiteral(" AND ") + expression + QStringLiteral(" > ?")
              + QString::number(values->size() + 1)
        : QString();
    const QString lastSpelling = QStringLiteral("(SELECT max(") + expression
        + QStringLiteral(") FROM ") + filter.pickTable + QStringLiteral(" WHERE ") + expression
        + QStringLiteral(" >= found.value AND ") + expression + QStringLiteral(" <= found.value)");
    // Rows alternate: a value's first spelling (shown = 0), then its last.
    return QStringLiteral("WITH RECURSIVE found(value, shown) AS (SELECT ") + least + first
        + QStringLiteral("), 0 UNION ALL SELECT CASE shown WHEN 0 THEN ") + lastSpelling
        + QStringLiteral(" ELSE ") + least + QStringLiteral(" AND ") + expression
        + QStringLiteral(" > found.value) END, 1 - shown FROM found WHERE value IS NOT NULL)"
                         " SELECT NULL, value FROM found WHERE shown = 1 AND value IS NOT NULL");
}

QString PickList::sql(const EnquiryFilter &filter, const QString &typed, QVariantList *values)
{
    if (filter.seeksEachValue)
        return seeking(filter, typed, false, values);
    return select(filter, typed, QString(), values);
}

KeysetOrder PickList::readOn(const EnquiryFilter &filter, const QString &typed)
{
    if (filter.seeksEachValue) {
        QVariantList values;
        return {seeking(filter, typed, true, &values), {1}};
    }
    // Each value is a group of its own, compared as the groups are formed
    // (the column's collation): "after" leaves out exactly the values read.
    QVariantList values;
    return {select(filter, typed,
                   QStringLiteral(" AND ") + filter.pickExpression + QStringLiteral(" > ?"),
                   &values),
            {1}};
}
