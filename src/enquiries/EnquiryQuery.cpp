#include "enquiries/EnquiryQuery.h"

#include "core/Database.h"
#include "core/Dates.h"
#include "enquiries/PickList.h"

namespace {

// The marks of `chosen` bound in `values`, numbers bound as numbers (a
// text that is no number is left out: it matches no number).
QStringList bound(const EnquiryFilter &filter, const QStringList &chosen, QVariantList &values)
{
    QStringList marks;
    for (const QString &value : chosen) {
        if (filter.numeric) {
            bool isNumber = false;
            const double number = value.trimmed().toDouble(&isNumber);
            if (!isNumber)
                continue; // a text that is no number matches no number
            values << number;
        } else {
            values << value;
        }
        marks << QStringLiteral("?");
    }
    return marks;
}

// "column IN (?, ?, ...)" over the chosen values; no value (a filter ticked
// with none chosen) matches no row. Every value beginning with a text is
// that text's condition, less the values unticked.
QString chosenValues(const EnquiryFilter &filter, const FilterSlot &slot, QVariantList &values)
{
    if (slot.allBeginning) {
        QString condition = PickList::beginningWith(filter, *slot.allBeginning, &values);
        const QStringList unticked = bound(filter, slot.allBut, values);
        if (!unticked.isEmpty())
            condition += QStringLiteral(" AND ") + filter.column + QStringLiteral(" NOT IN (")
                + unticked.join(QStringLiteral(", ")) + QLatin1Char(')');
        return QLatin1Char('(') + condition + QLatin1Char(')');
    }
    const QStringList marks = bound(filter, slot.values, values);
    if (marks.isEmpty())
        return QStringLiteral("0");
    return filter.column + QStringLiteral(" IN (") + marks.join(QStringLiteral(", "))
        + QLatin1Char(')');
}

} // namespace

EnquiryQuery EnquiryQuery::of(const EnquiryLayout &layout, const EnquiryCriteria &criteria)
{
    return of(layout, criteria, {});
}

EnquiryQuery EnquiryQuery::of(Database &db, const EnquiryLayout &layout,
                              const EnquiryCriteria &criteria)
{
    EnquiryQuery query = of(layout, criteria);
    // Only a list that walks its order's index over the period has a count
    // of its own.
    if (query.countSql.isEmpty() || layout.walkBoundsSql.isEmpty())
        return query;
    const Rows bounds = db.select(layout.walkBoundsSql,
                                  {criteria.from.toString(QStringLiteral("yyyy-MM")),
                                   criteria.to.toString(QStringLiteral("yyyy-MM"))});
    if (!bounds.ok() || bounds.isEmpty())
        return query;
    // Months without a row bound nothing: the walk finds none at once.
    return of(layout, criteria, {bounds.at(0).value(1), bounds.at(0).value(2)},
              bounds.at(0).value(0).toInt() != 0);
}

EnquiryQuery EnquiryQuery::of(const EnquiryLayout &layout, const EnquiryCriteria &criteria,
                              const QVariantList &walkBounds, bool withoutValue)
{
    EnquiryQuery query;
    QStringList conditions;
    if (!layout.where.isEmpty())
        conditions << layout.where;
    for (const EnquirySwitch &lever : layout.switches) {
        const QString &condition = criteria.switches.contains(lever.name) ? lever.whenTicked
                                                                          : lever.whenUnticked;
        if (!condition.isEmpty())
            conditions << condition;
    }
    const bool dated = criteria.dated && layout.hasPeriod;
    if (dated) {
        conditions << Dates::DayRange::where(layout.dateColumn);
        query.values << Dates::dayRange(criteria.from, criteria.to).values();
    }
    // Only the layout's own filters apply: a slot it has not is never read.
    for (int i = 0; i < layout.filters.size() && i < criteria.filters.size(); ++i) {
        const FilterSlot &slot = criteria.filters.at(i);
        if (slot.ticked && !layout.filters.at(i).disabled)
            conditions << chosenValues(layout.filters.at(i), slot, query.values);
    }
    const QString from = QStringLiteral(" FROM ")
        + (dated && !layout.datedFrom.isEmpty() ? layout.datedFrom : layout.from);
    const auto tailOf = [&from](const QStringList &where) {
        return where.isEmpty() ? from
                               : from + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    };
    // Nothing but the period narrows the rows: its test, kept off the date's
    // index by a unary +, leaves the planner the order's index to walk.
    QStringList listed = conditions;
    bool readApart = false;
    if (layout.walksOrderIndex && dated && conditions.size() == 1) {
        listed = {Dates::DayRange::where(QStringLiteral("+") + layout.dateColumn)};
        if (walkBounds.size() == 2) {
            // The walk runs from the months' lowest value to their highest;
            // the count tests the same off the index, where it changes
            // nothing (every row of the period lies between them, or has no
            // value there).
            const QString &column = layout.walkColumn;
            const QString between = QStringLiteral("+") + column + QStringLiteral(" >= ? AND +")
                + column + QStringLiteral(" <= ?");
            listed << column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" <= ?");
            conditions << (withoutValue ? QStringLiteral("(+") + column
                                   + QStringLiteral(" IS NULL OR ") + between + QLatin1Char(')')
                                        : between);
            query.values << walkBounds;
            readApart = withoutValue;
        }
    }
    const QString tail = tailOf(conditions);

    const auto select = [&](const QStringList &where) {
        return QStringLiteral("SELECT NULL, ") + layout.fields.join(QStringLiteral(", "))
            + tailOf(where) + QStringLiteral(" ORDER BY ") + layout.orderBy;
    };
    query.sql = select(listed);
    if (readApart) {
        // Rows without a value sort first; they lie at the index's start,
        // away from the months' values, so they are read apart, by the
        // period's dates within that start, then the walk between the
        // months' values. Both read the same values (the period, then the
        // bounds), numbered. Each part keeps its own order as a subquery
        // (LIMIT -1): merged into the compound, SQLite 3.15 miscounted a
        // page's LIMIT and OFFSET where a part sorts the right of its order.
        const QString first = select({numberedMarks(layout.walkColumn
                                                    + QStringLiteral(" IS NULL AND ")
                                                    + Dates::DayRange::where(layout.dateColumn))})
            + QStringLiteral(" LIMIT -1");
        const QString walked = select({numberedMarks(listed.join(QStringLiteral(" AND ")))})
            + QStringLiteral(" LIMIT -1");
        query.sql = QStringLiteral("SELECT * FROM (") + first
            + QStringLiteral(") UNION ALL SELECT * FROM (") + walked + QLatin1Char(')');
    }
    query.wholeOrder = layout.wholeOrder;
    if (listed != conditions)
        query.countSql = select(conditions);
    QStringList totals{QStringLiteral("count(*)")};
    for (const int column : layout.totalColumns)
        totals << QStringLiteral("total(") + layout.fields.at(column - 1) + QLatin1Char(')');
    query.totalsSql = QStringLiteral("SELECT ") + totals.join(QStringLiteral(", ")) + tail;
    return query;
}
