#include "masters/LocationStore.h"

#include "core/Database.h"
#include "core/SafeText.h"

namespace {

const QString kSalePointExists =
    QStringLiteral("Sale Point already exist. This version of the software supports only "
                   "single sale point.");

QString yesNo(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

bool LocationStore::productionShown(const QString &businessMode)
{
    return businessMode != QLatin1String("RETAIL");
}

Rows LocationStore::list() const
{
    return m_db.select(QStringLiteral("SELECT Location, ContactNo, Address, salepoint, production"
                                      " FROM Location ORDER BY Location"));
}

ActionResult LocationStore::checkFields(const Entry &entry) const
{
    if (trimBlanks(entry.name).isEmpty())
        return ActionResult::refused(QStringLiteral("Please Enter Location"),
                                     QStringLiteral("TxtLocation"));
    if (trimBlanks(entry.contactNo).isEmpty())
        return ActionResult::refused(QStringLiteral("Please Enter Contact No."),
                                     QStringLiteral("TxtContactNo"));
    if (trimBlanks(entry.address).isEmpty())
        return ActionResult::refused(QStringLiteral("Please Enter Address"),
                                     QStringLiteral("TxtAddress"));
    return ActionResult::succeeded();
}

bool LocationStore::exists(const QString &sql, const QVariantList &values, bool *found) const
{
    const Rows rows = m_db.select(sql, values);
    *found = !rows.isEmpty();
    return rows.ok();
}

bool LocationStore::insert(const Entry &entry)
{
    const bool production = entry.production && productionShown(m_businessMode);
    return m_db.exec(QStringLiteral("INSERT INTO Location"
                                    " (Location, Address, ContactNo, salepoint, production)"
                                    " VALUES (?, ?, ?, ?, ?)"),
                     {trimBlanks(entry.name), trimBlanks(entry.address),
                      trimBlanks(entry.contactNo), yesNo(entry.salePoint), yesNo(production)});
}

ActionResult LocationStore::add(const Entry &entry)
{
    if (ActionResult refused = checkFields(entry); !refused.done)
        return refused;
    bool found = false;
    if (entry.salePoint) {
        if (!exists(QStringLiteral("SELECT 1 FROM Location WHERE salepoint = 'Yes'"), {}, &found))
            return ActionResult::failed(m_db.lastError());
        if (found)
            return ActionResult::refused(kSalePointExists, QStringLiteral("ChkSalePoint"));
    }
    if (!exists(QStringLiteral("SELECT 1 FROM Location WHERE Location = ?"),
                {trimBlanks(entry.name)}, &found))
        return ActionResult::failed(m_db.lastError());
    if (found)
        return ActionResult::refused(QStringLiteral("Location Already Exist."),
                                     QStringLiteral("TxtLocation"));
    if (!insert(entry))
        return ActionResult::failed(m_db.lastError());
    return ActionResult::succeeded(QStringLiteral("Inserted..."), QStringLiteral("TxtLocation"));
}

ActionResult LocationStore::update(const QString &oldName, const Entry &entry)
{
    if (ActionResult refused = checkFields(entry); !refused.done)
        return refused;
    const QString newName = trimBlanks(entry.name);
    bool found = false;
    if (entry.salePoint) {
        if (!exists(QStringLiteral("SELECT 1 FROM Location WHERE salepoint = 'Yes'"
                                   " AND Location <> ?"),
                    {oldName}, &found))
            return ActionResult::failed(m_db.lastError());
        if (found)
            return ActionResult::refused(kSalePointExists, QStringLiteral("ChkSalePoint"));
    }
    // Names compare without regard to case: the godown being changed is left
    // out, so "main" may become "Main".
    if (!exists(QStringLiteral("SELECT 1 FROM Location WHERE Location = ? AND Location <> ?"),
                {newName, oldName}, &found))
        return ActionResult::failed(m_db.lastError());
    if (found)
        return ActionResult::refused(QStringLiteral("Location already exist."),
                                     QStringLiteral("TxtLocation"));

    Transaction transaction(m_db);
    if (!transaction.isActive()
        || !m_db.exec(QStringLiteral("UPDATE LocationItem SET Location = ? WHERE Location = ?"),
                      {newName, oldName})
        || !m_db.exec(QStringLiteral("UPDATE PurchaseMaster SET Location = ? WHERE Location = ?"),
                      {newName, oldName})
        || !m_db.exec(QStringLiteral("UPDATE ProductionDetails SET Location = ?"
                                     " WHERE Location = ?"),
                      {newName, oldName})
        || !m_db.exec(QStringLiteral("DELETE FROM Location WHERE Location = ?"), {oldName})
        || !insert(entry) || !transaction.commit())
        return ActionResult::failed(m_db.lastError());
    return ActionResult::succeeded(QString(), QStringLiteral("TxtLocation"));
}

ActionResult LocationStore::remove(const QString &name)
{
    const QString godown = trimBlanks(name);
    // A finished product's stock in the godown would, without the godown's
    // row, be taken for batches of the product.
    Transaction transaction(m_db);
    bool holdsStock = false;
    if (!transaction.isActive()
        || !exists(QStringLiteral("SELECT 1 FROM LocationItem WHERE Location = ? LIMIT 1"),
                   {godown}, &holdsStock))
        return ActionResult::failed(m_db.lastError());
    if (holdsStock)
        return ActionResult::refused(
            QStringLiteral("Stock is still kept in this location; it cannot be deleted."),
            QStringLiteral("TxtLocation"));
    if (!m_db.exec(QStringLiteral("DELETE FROM Location WHERE Location = ?"), {godown})
        || !transaction.commit())
        return ActionResult::failed(m_db.lastError());
    return ActionResult::succeeded(QString(), QStringLiteral("TxtLocation"));
}
