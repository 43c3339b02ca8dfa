#pragma once

#include "core/Database.h"
#include "core/Loaded.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// The reads of the master stores say in the user's words what could not be
// read; the window shows that with the database's own text.
namespace MasterReads {

// The rows of a select, or `what` could not be read.
inline Loaded<Rows> rows(Database &db, const QString &what, const QString &sql,
                         const QVariantList &values = {})
{
    Rows rows = db.select(sql, values);
    if (!rows.ok())
        return Loaded<Rows>::failed(what, rows.error());
    return rows;
}

// The first field of every row (Nulls left out), or `what` could not be read.
inline Loaded<QStringList> column(Database &db, const QString &what, const QString &sql,
                                  const QVariantList &values = {})
{
    Loaded<QStringList> list = db.firstColumn(sql, values);
    if (!list.ok())
        return Loaded<QStringList>::failed(what, list.error());
    return list;
}

} // namespace MasterReads
