/*
 * Reads, replaces and deletes rows of the unit master. A save checks the name and the typed factor
 * before it opens its Save, then puts the new row in place of the old one. The name is trimmed on
 * saving and on deleting, so both reach the same row.
 */
#include "masters/UnitStore.h"

#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/SafeText.h"

Loaded<Rows> UnitStore::list() const
{
    return m_db.read(QStringLiteral("The units could not be read."),
                             QStringLiteral("SELECT unit, subunit, Factor FROM UnitMaster"
                                            " ORDER BY unit"));
}

Loaded<std::optional<UnitStore::Unit>> UnitStore::find(const QString &unit) const
{
    // The name is compared as given: trimming is left to the caller, while save stores names
    // trimmed.
    const Loaded<Rows> rows =
        m_db.read(QStringLiteral("The unit could not be read."),
                  QStringLiteral("SELECT unit, subunit, Factor FROM UnitMaster WHERE unit = ?"),
                  {unit});
    if (!rows.ok())
        return rows.failure<std::optional<Unit>>();
    if (rows->isEmpty())
        return std::optional<Unit>();
    const Row row = rows->first();
    // The columns are read by position, in the order the query names them.
    return std::optional<Unit>(Unit{row.text(0), row.text(1), row.number(2)});
}

double UnitStore::factorOf(const QString &typed)
{
    // A box of blanks counts as empty and gives 1 as well.
    return typed.trimmed().isEmpty() ? 1 : Numbers::leadingNumber(typed);
}

ActionResult UnitStore::save(const QString &unit, const QString &subunit, const QString &factor)
{
    const QString name = trimBlanks(unit);
    if (name.isEmpty())
        return ActionResult::refused(QStringLiteral("Please Enter Unit Name"),
                                     QStringLiteral("TxtUnit"));
    using namespace NumberRanges;
    // An empty factor is let through as optional and becomes 1 in factorOf when the row is
    // written.
    if (const std::optional<ActionResult> refusal =
            NumberRanges::refusal({factor, Kind::Factor, validMessage(QStringLiteral("Unit Factor")),
                                   QStringLiteral("TxtFactor"), Presence::Optional}))
        return *refusal;
    // Only a field left empty takes the unit's name; blanks stay blanks and
    // are stored trimmed, as an empty text.
    const QString sub = subunit.isEmpty() ? name : trimBlanks(subunit);

    Save save(m_db, QStringLiteral("The unit could not be saved."));
    // The delete comes first so that the name keeps a single row; for a new unit it removes
    // nothing.
    if (!save.exec(QStringLiteral("DELETE FROM UnitMaster WHERE unit = ?"), {name})
        || !save.exec(QStringLiteral("INSERT INTO UnitMaster (unit, subunit, Factor)"
                                     " VALUES (?, ?, ?)"),
                      {name, sub, factorOf(factor)}))
        return save.failed();
    return save.commit(QString(), QStringLiteral("TxtUnit"));
}

ActionResult UnitStore::remove(const QString &unit)
{
    Save save(m_db, QStringLiteral("The unit could not be deleted."));
    if (!save.exec(QStringLiteral("DELETE FROM UnitMaster WHERE unit = ?"), {trimBlanks(unit)}))
        return save.failed();
    return save.commit(QString(), QStringLiteral("TxtUnit"));
}
