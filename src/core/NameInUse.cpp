/*
 * Counts the rows that hold a name, for a save that must not take another record's name and for a
 * delete that must wait while the name is used. A failed count is passed on as a failure, so
 * neither goes ahead on it.
 */
#include "core/NameInUse.h"

Loaded<bool> nameInUse(Database &db, const QString &table, const QString &column,
                       const QString &name, const QString &except)
{
    // IS NOT keeps every row when there is no record to leave out (Null).
    const Scalar count =
        db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?1 AND %2 IS NOT ?2")
                      .arg(table, column),
                  {name, except.isEmpty() ? QVariant() : QVariant(except)});
    if (!count.ok())
        return Loaded<bool>::failed(QStringLiteral("The names in use could not be read."),
                                    count.error());
    return count.toInt() > 0;
}

ActionResult refusedWhileNamed(Database &db, const QString &table, const QString &column,
                               const QString &name, const QString &refusal,
                               const QString &failure)
{
    const Loaded<bool> named = nameInUse(db, table, column, name);
    if (!named.ok())
        return ActionResult::failed(failure, named.error());
    // The read is known to have worked here, which dereferencing `named` requires.
    return *named ? ActionResult::refused(refusal) : ActionResult::succeeded();
}
