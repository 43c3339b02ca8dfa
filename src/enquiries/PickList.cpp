#include "enquiries/PickList.h"

#include "core/Database.h"
#include "core/TextPrefix.h"

QString PickList::sql(const EnquiryFilter &filter, const QString &typed, QVariantList *values)
{
    const QString text = typed.trimmed();
    const QString &expression = filter.pickExpression;
    QString where = QStringLiteral(" WHERE ") + expression + QStringLiteral(" IS NOT NULL");
    if (!text.isEmpty()) {
        const TextPrefix prefix = TextPrefix::of(text);
        if (filter.numeric) {
            // Numbers are matched on the text they show.
            where += QStringLiteral(" AND CAST(") + expression
                + QStringLiteral(" AS TEXT) LIKE ? ESCAPE '\\'");
            *values << prefix.likePattern;
        } else {
            where += QStringLiteral(" AND ") + expression + QStringLiteral(" >= ? AND ")
                + expression + QStringLiteral(" < ? AND ") + expression
                + QStringLiteral(" LIKE ? ESCAPE '\\'");
            *values << prefix.from << prefix.below << prefix.likePattern;
        }
    }
    return QStringLiteral("SELECT DISTINCT ") + expression + QStringLiteral(" FROM ")
        + filter.pickTable + where + QStringLiteral(" ORDER BY ") + expression
        + QStringLiteral(" LIMIT %1").arg(kMostShown);
}

Loaded<QStringList> PickList::values(const EnquiryFilter &filter, const QString &typed) const
{
    QVariantList bound;
    const QString statement = sql(filter, typed, &bound);
    return m_db.readColumn(QStringLiteral("The values of \"%1\" could not be read.").arg(filter.caption),
                           statement, bound);
}
