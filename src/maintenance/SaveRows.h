#pragma once

#include "core/Database.h"

#include <QString>
#include <QVariantList>

// A select read inside a save, row by row: each row is handed to `each`, and
// a failed read fails the save, so what the save goes on to write never
// rests on rows half read.
namespace SaveRows {
template <typename Each>
bool forEach(Save &save, const QString &sql, const QVariantList &values, Each each)
{
    if (!save.ok())
        return false;
    Statement statement = save.db().prepare(sql);
    if (!statement.isValid())
        return save.fail();
    statement.bindAll(values);
    while (statement.next())
        each(statement);
    return statement.error().isEmpty() || save.fail(statement.error());
}
} // namespace SaveRows
