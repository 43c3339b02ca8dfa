#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"

#include <QString>

#include <optional>

// A group of table AccGroup as the group window edits it: the texts as typed.
struct AccountGroup
{
    QString name;
    QString alias;
    QString primary; // "Yes" for a group at the top of the tree, else "No"
    QString under;   // the parent group
};

// The account groups: the built-in ones ("1" in `main`) come with the
// database and are never written here; the user's own ("0") are added,
// replaced and deleted. One row per name, compared without regard to case.
// Every value is stored trimmed of blanks.
class AccountGroupStore
{
public:
    explicit AccountGroupStore(Database &db) : m_db(db) {}

    // Every group by name: MainGroup, Alias, PrimaryGroup, UnderGroup.
    Rows groups() const;
    // The stored group of that name; nullopt when there is none.
    Loaded<std::optional<AccountGroup>> find(const QString &name) const;

    // Adds `group` when `picked` is empty, else replaces the user group that
    // was picked under that name (a changed name renames it, and every
    // column that names a group follows: its accounts and the groups under
    // it). Refused for an empty name, a group under no parent, a name
    // another group has, and a picked built-in group.
    ActionResult save(const QString &picked, const AccountGroup &group);

    // The checks of a delete, made before the user is asked: a name is given,
    // the group is the user's own, it exists and no account belongs to it.
    // `typed` is the name as typed; the lookup trims it.
    ActionResult checkDelete(const QString &typed) const;
    // Deletes the user group of that name once the checks pass.
    ActionResult remove(const QString &typed);

private:
    Database &m_db;
};
