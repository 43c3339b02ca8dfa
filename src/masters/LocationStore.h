#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"

#include <QString>

#include <optional>

// The godowns of table Location, with the one sale point (the godown goods are
// sold from) and the production godowns, which only a company that is not
// RETAIL keeps. A rename is carried into every row that names the godown (its
// stock, purchases and production runs).
class LocationStore
{
public:
    struct Entry
    {
        QString name;
        QString address;
        QString contactNo;
        bool salePoint = false;
        bool production = false;
    };

    // `businessMode` is the company type: a "RETAIL" company stores every
    // godown with production 'No'.
    LocationStore(Database &db, const QString &businessMode)
        : m_db(db), m_businessMode(businessMode) {}

    // Whether a company of this type keeps production godowns (the window
    // shows the Production box and column only then).
    static bool productionShown(const QString &businessMode);

    // Location, ContactNo, Address, salepoint, production of every godown, by
    // name.
    Loaded<Rows> list() const;
    // The stored godown of that name; nullopt when there is none.
    Loaded<std::optional<Entry>> find(const QString &name) const;

    // Adds a godown. Refused when a field is empty, when it is to be the sale
    // point while another godown is, or when its name exists.
    ActionResult add(const Entry &entry);
    // Replaces the godown `oldName` (as it was picked, the row's stored name)
    // by `entry` and carries a new name into the stock, purchase and
    // production rows that name the old one, all or nothing. Refused as add
    // is; a change of the name's letter case alone is allowed.
    ActionResult update(const QString &oldName, const Entry &entry);
    // Deletes the godown of that name; refused while stock is kept in it.
    // Purchases and production runs that name it keep the name.
    ActionResult remove(const QString &name);

private:
    // The checks that add and update share, made inside their save: `done`
    // when all pass. `oldName` is the godown being changed (null for a new
    // one), which may keep the sale point and its own name.
    ActionResult check(Save &save, const Entry &entry, const QString *oldName) const;
    bool insert(Save &save, const Entry &entry) const;

    Database &m_db;
    QString m_businessMode;
};
