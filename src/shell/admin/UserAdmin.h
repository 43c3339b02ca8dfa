#pragma once

#include "core/ActionResult.h"
#include "core/Loaded.h"

#include <QString>
#include <QStringList>

class Database;

// The login accounts of table users: creating one, changing its password and
// deleting it. Ids and passwords are stored trimmed of blanks and otherwise as
// typed; the database compares them without regard to case, so "bob" and
// "BOB" are one id.
class UserAdmin
{
public:
    enum class Type { None, Admin, Normal };

    explicit UserAdmin(Database &db) : m_db(db) {}

    // Every stored id, in the order the database returns them.
    Loaded<QStringList> userIds() const;

    ActionResult createUser(const QString &id, const QString &password, const QString &confirm,
                            Type type);
    ActionResult changePassword(const QString &id, const QString &current,
                                const QString &newPassword, const QString &confirm);
    // `currentUser` is the logged-in user, who cannot delete his own id; an
    // id no longer stored is refused.
    ActionResult deleteUser(const QString &id, const QString &currentUser);

private:
    Database &m_db;
};
