#include "accounts/PartyAddresses.h"

#include "core/SafeText.h"

Rows PartyAddresses::list(const QString &party) const
{
    return m_db.select(QStringLiteral("SELECT City, ShipTo, ContactPerson, ContactNo "
                                      "FROM ShipToAddresses WHERE CName = ? ORDER BY rowid"),
                       {trimBlanks(party)});
}

ActionResult PartyAddresses::save(const QString &partyText, const ShipToAddress &address)
{
    const QString party = trimBlanks(partyText);
    const QString city = trimBlanks(address.city);
    const QString shipTo = trimBlanks(address.address);
    if (city.isEmpty())
        return ActionResult::refused(QStringLiteral("Please check city name..."),
                                     QStringLiteral("TxtShipCity"));
    if (shipTo.isEmpty())
        return ActionResult::refused(QStringLiteral("Please check address..."),
                                     QStringLiteral("TxtShipTo"));
    Transaction transaction(m_db);
    if (!transaction.isActive()
        || !m_db.exec(QStringLiteral("DELETE FROM ShipToAddresses WHERE CName = ? AND City = ?"),
                      {party, city})
        || !m_db.exec(QStringLiteral("INSERT INTO ShipToAddresses VALUES (?, ?, ?, ?, ?)"),
                      {party, city, shipTo, trimBlanks(address.contactPerson),
                       trimBlanks(address.contactNo)})
        || !transaction.commit())
        return ActionResult::failed(QStringLiteral("The address could not be saved."),
                                    m_db.lastError());
    return ActionResult::succeeded();
}

ActionResult PartyAddresses::remove(const QString &party, const QString &city)
{
    if (!m_db.exec(QStringLiteral("DELETE FROM ShipToAddresses WHERE CName = ? AND City = ?"),
                   {trimBlanks(party), trimBlanks(city)}))
        return ActionResult::failed(QStringLiteral("The address could not be deleted."),
                                    m_db.lastError());
    return ActionResult::succeeded();
}
