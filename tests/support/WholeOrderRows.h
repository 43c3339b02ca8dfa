#pragma once

#include "core/Database.h"
#include "widgets/PagedListModel.h"

#include <QStringList>

// A list said to be of a whole order reads the pages of its second half from
// the end, with its ORDER BY turned round. Where two rows tie on every term
// the turned order may give them in the same order as the query rather than
// the other way round, and the list then shows a row twice and loses
// another. These read a query's rows both ways, each row its fields joined
// by '|': as the query gives them, and as such a list of one row a page
// shows them, its second half read from the end; and as an open-ended list
// reads them on from the row before.
namespace WholeOrderRows {

// The rows a list holds now, each its fields joined by '|'.
inline QStringList shown(const PagedListModel &list)
{
    QStringList rows;
    for (int r = 0; r < list.dataRowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < list.columnCount(); ++c)
            fields << list.value(r, c).toString();
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

inline QStringList asQueried(Database &db, const QString &sql, const QVariantList &values = {})
{
    QStringList rows;
    const Rows read = db.select(sql, values);
    if (!read.ok())
        return {QStringLiteral("failed: ") + read.error()};
    for (int r = 0; r < read.size(); ++r) {
        QStringList fields;
        for (int c = 0; c < read.at(r).columnCount(); ++c)
            fields << read.at(r).text(c);
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

inline QStringList asListed(Database &db, const QString &sql, const QVariantList &values = {})
{
    PagedListModel list(db);
    list.setPageSize(1);
    list.setWholeOrder(true);
    if (!list.setQuery(sql, values) || !list.finishCounting())
        return {QStringLiteral("failed: ") + list.error()};
    return shown(list);
}

// As an open-ended list of one row a page shows them, each page read on
// from the row before by `readOn`.
inline QStringList asReadOn(Database &db, const QString &sql, const QVariantList &values,
                            const KeysetOrder &readOn)
{
    PagedListModel list(db);
    list.setPageSize(1);
    list.setOpenEnded(true);
    if (!list.setQuery(sql, values, readOn))
        return {QStringLiteral("failed: ") + list.error()};
    while (list.canFetchMore({}))
        list.fetchMore({});
    return shown(list);
}

// As an open-ended list of one row a page shows them, each page read by
// position.
inline QStringList asOpenEnded(Database &db, const QString &sql, const QVariantList &values)
{
    PagedListModel list(db);
    list.setPageSize(1);
    list.setOpenEnded(true);
    if (!list.setQuery(sql, values))
        return {QStringLiteral("failed: ") + list.error()};
    while (list.canFetchMore({}))
        list.fetchMore({});
    return shown(list);
}

} // namespace WholeOrderRows
