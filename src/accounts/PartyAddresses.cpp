/*
 * Reads and writes the ship-to addresses of a party, found by party and city. Names are trimmed on
 * reading as well as on writing, so a lookup with stray blanks still meets the stored row.
 */
#include "accounts/PartyAddresses.h"

#include "core/RequiredValues.h"
#include "core/SafeText.h"
#include "core/Schema.h"

Rows PartyAddresses::list(const QString &party) const
{
    return m_db.select(QStringLiteral("SELECT City, ShipTo, ContactPerson, ContactNo "
                                      "FROM ShipToAddresses WHERE CName = ? ORDER BY rowid"),
                       {trimBlanks(party)});
}

Loaded<std::optional<ShipToAddress>> PartyAddresses::find(const QString &party,
                                                           const QString &city) const
{
    const Loaded<Rows> rows = m_db.read(
        QStringLiteral("The address could not be read."),
        QStringLiteral("SELECT City, ShipTo, ContactPerson, ContactNo FROM ShipToAddresses "
                       "WHERE CName = ? AND City = ? ORDER BY rowid LIMIT 1"),
        {trimBlanks(party), trimBlanks(city)});
    // A failed read is passed on as a failure; only a read that worked and found no row gives
    // nullopt.
    if (!rows.ok())
        return rows.failure<std::optional<ShipToAddress>>();
    if (rows->isEmpty())
        return std::optional<ShipToAddress>();
    const Row r = rows->first();
    return std::optional<ShipToAddress>(ShipToAddress{r.text(0), r.text(1), r.text(2), r.text(3)});
}

ActionResult PartyAddresses::save(const QString &partyText, const ShipToAddress &address)
{
    const QString party = trimBlanks(partyText);
    const QString city = trimBlanks(address.city);
    const QString shipTo = trimBlanks(address.address);
    // Only the city and the address are required; the contact person and number may be stored
    // empty.
    if (const std::optional<ActionResult> missing = firstMissing({
            {city, QStringLiteral("Please check city name..."), QStringLiteral("TxtShipCity")},
            {shipTo, QStringLiteral("Please check address..."), QStringLiteral("TxtShipTo")},
        }))
        return *missing;
    Save save(m_db, QStringLiteral("The address could not be saved."));
    // Delete and insert share one Save, so the old address is not lost when the insert fails. The
    // new row normally gets a higher rowid, so a replaced address moves to the end of list: with
    // cities A and B, saving A again lists B, A.
    if (!save.exec(QStringLiteral("DELETE FROM ShipToAddresses WHERE CName = ? AND City = ?"),
                   {party, city})
        || !save.exec(Schema::insertStatement(QStringLiteral("ShipToAddresses")),
                      {party, city, shipTo, trimBlanks(address.contactPerson),
                       trimBlanks(address.contactNo)}))
        return save.failed();
    return save.commit();
}

ActionResult PartyAddresses::remove(const QString &party, const QString &city)
{
    Save save(m_db, QStringLiteral("The address could not be deleted."));
    // Matching no row is not an error, so removing an absent address also ends in the commit.
    if (!save.exec(QStringLiteral("DELETE FROM ShipToAddresses WHERE CName = ? AND City = ?"),
                   {trimBlanks(party), trimBlanks(city)}))
        return save.failed();
    return save.commit();
}
