#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"

#include <QString>

#include <optional>

// The GST tax descriptions of table Tax, each with the one effective
// percentage that bills and purchases apply: a tax rate charged on a share of
// the amount gives rate x share / 100. Only that result is stored.
class TaxStore
{
public:
    // What the tax window holds when Add is pressed, its figures numbers
    // (none for an empty box, NaN for a text that is no number): the value
    // is the effective percentage worked out from the rate and share, or the
    // one taken from a row picked in the list.
    struct Entry
    {
        QString description;
        std::optional<double> rate;
        std::optional<double> share;
        std::optional<double> value;
    };

    explicit TaxStore(Database &db) : m_db(db) {}

    // description, tax of every description, by description.
    Loaded<Rows> list() const;
    // The effective percentage stored under the description; nullopt when
    // there is no such description.
    Loaded<std::optional<double>> find(const QString &description) const;

    // The effective percentage, unrounded: (18, 100) gives 18, (5, 70)
    // gives 3.5. A rate or share that is none or no number counts as 0.
    static double taxValue(std::optional<double> rate, std::optional<double> share);

    // Stores the value under the description (trimmed) in place of any row it
    // had. Refused with the window's messages: an empty value or description,
    // a rate below 0 or above 100 or not a number; a share above 100, empty,
    // or not a number of 0 or more.
    ActionResult save(const Entry &entry);
    // Deletes the description's row; refused while an item or a stored
    // bill, purchase or return names it (inUseMessage).
    ActionResult remove(const QString &description);
    // The refusal of a tax that `items` items and `bills` documents name.
    static QString inUseMessage(const QString &description, qint64 items, qint64 bills);

    // The refusal of a line charged a tax the master does not hold (a file
    // damaged, or written by another program): its rate is not known, and a
    // line is never charged 0 % in its place. None for a line of no tax.
    static std::optional<ActionResult> unheldRefusal(Database &db, const QString &taxType,
                                                     const QString &focus);
    static QString unheldMessage(const QString &description);

private:
    Database &m_db;
};
