#include "masters/UnitStore.h"

#include "core/Database.h"
#include "core/Numbers.h"
#include "core/SafeText.h"

Rows UnitStore::list() const
{
    return m_db.select(
        QStringLiteral("SELECT unit, subunit, Factor FROM UnitMaster ORDER BY unit"));
}

double UnitStore::factorOf(const QString &typed)
{
    const double factor = Numbers::leadingNumber(typed);
    return factor > 0 ? factor : 1;
}

ActionResult UnitStore::save(const QString &unit, const QString &subunit, const QString &factor)
{
    const QString name = trimBlanks(unit);
    if (name.isEmpty())
        return ActionResult::refused(QStringLiteral("Please Enter Unit Name"),
                                     QStringLiteral("TxtUnit"));
    // Only a field left empty takes the unit's name; blanks stay blanks and
    // are stored trimmed, as an empty text.
    const QString sub = subunit.isEmpty() ? name : trimBlanks(subunit);

    Transaction transaction(m_db);
    if (!transaction.isActive()
        || !m_db.exec(QStringLiteral("DELETE FROM UnitMaster WHERE unit = ?"), {name})
        || !m_db.exec(QStringLiteral("INSERT INTO UnitMaster (unit, subunit, Factor)"
                                     " VALUES (?, ?, ?)"),
                      {name, sub, factorOf(factor)})
        || !transaction.commit())
        return ActionResult::failed(m_db.lastError());
    return ActionResult::succeeded(QString(), QStringLiteral("TxtUnit"));
}

ActionResult UnitStore::remove(const QString &unit)
{
    if (!m_db.exec(QStringLiteral("DELETE FROM UnitMaster WHERE unit = ?"), {trimBlanks(unit)}))
        return ActionResult::failed(m_db.lastError());
    return ActionResult::succeeded(QString(), QStringLiteral("TxtUnit"));
}
