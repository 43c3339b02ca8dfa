#pragma once

#include "core/ActionResult.h"

#include <QString>
#include <QVariantList>

class Database;
class Rows;

// The godowns of table Location, with the one sale point (the godown goods are
// sold from) and the production godowns, which only a company that is not
// RETAIL keeps. A rename is carried into LocationItem, PurchaseMaster and
// ProductionDetails.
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
    Rows list() const;

    // Adds a godown. Refused when a field is empty, when it is to be the sale
    // point while another godown is, or when its name exists.
    ActionResult add(const Entry &entry);
    // Replaces the godown `oldName` (as it was picked, the row's stored name)
    // by `entry` and carries a new name into the stock, purchase and
    // production rows that name the old one, all or nothing. Refused as add is; a change of the
    // name's letter case alone is allowed.
    ActionResult update(const QString &oldName, const Entry &entry);
    // Deletes the godown of that name; refused while stock is kept in it.
    // Purchases and production runs that name it keep the name.
    ActionResult remove(const QString &name);

private:
    // The checks that add and update share; `done` when all pass.
    ActionResult checkFields(const Entry &entry) const;
    bool insert(const Entry &entry);
    bool exists(const QString &sql, const QVariantList &values, bool *found) const;

    Database &m_db;
    QString m_businessMode;
};
