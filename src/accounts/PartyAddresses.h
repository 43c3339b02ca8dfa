#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"

#include <QString>

#include <optional>

// One delivery address of a party.
struct ShipToAddress
{
    QString city;
    QString address; // may hold line breaks
    QString contactPerson;
    QString contactNo;
};

// The ship-to addresses of table ShipToAddresses: at most one per party and
// city (compared without regard to case). Values are stored trimmed of
// blanks.
class PartyAddresses
{
public:
    // The longest texts the window takes.
    static constexpr int kCityLength = 50;
    static constexpr int kAddressLength = 255;
    static constexpr int kContactLength = 50;

    explicit PartyAddresses(Database &db) : m_db(db) {}

    // The party's addresses: City, ShipTo, ContactPerson, ContactNo.
    Rows list(const QString &party) const;
    // The party's address for `city`; nullopt when it has none.
    Loaded<std::optional<ShipToAddress>> find(const QString &party, const QString &city) const;
    // Adds the address, or replaces the party's address for that city.
    ActionResult save(const QString &party, const ShipToAddress &address);
    // Deletes the party's address for `city` (nothing when it has none).
    ActionResult remove(const QString &party, const QString &city);

private:
    Database &m_db;
};
