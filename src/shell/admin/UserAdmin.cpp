/*
 * Reads and changes the login accounts in table users. The three changes take the same path: trim
 * the input, refuse what is unusable, open a Save, run the statements through it and commit.
 * commit() is reached only when each check and statement has succeeded; the other paths return a
 * refusal or the Save's failure.
 */
#include "shell/admin/UserAdmin.h"

#include "core/Database.h"
#include "core/RequiredValues.h"
#include "core/SafeText.h"
#include "core/Schema.h"

#include <optional>

namespace {

// Refuses a new password that is empty or that its confirmation does not
// repeat; nothing when it may be stored.
std::optional<ActionResult> refuseNewPassword(const QString &password, const QString &confirm)
{
    // The password must arrive trimmed, since only the confirmation is trimmed here. The second
    // argument of a refusal is the object name of the box concerned.
    if (password.isEmpty())
        return ActionResult::refused(QStringLiteral("Please enter new password"),
                                     QStringLiteral("TxtNewPass"));
    // The comparison respects case: for "abc" the confirmation "abc " passes and "ABC" is refused.
    if (trimBlanks(confirm) != password)
        return ActionResult::refused(
            QStringLiteral("New password doesn't match with confirmation pass"),
            QStringLiteral("TxtConfirmPass"));
    return std::nullopt;
}

} // namespace

Loaded<QStringList> UserAdmin::userIds() const
{
    const Rows rows = m_db.select(QStringLiteral("SELECT userids FROM users"));
    // A failed read is reported as such, so that it is not taken for a table without users.
    if (!rows.ok())
        return Loaded<QStringList>::failed(QStringLiteral("The user ids could not be read."),
                                           rows.error());
    QStringList ids;
    for (int i = 0; i < rows.size(); ++i)
        ids << rows.at(i).text(0);
    return ids;
}

ActionResult UserAdmin::createUser(const QString &idText, const QString &passwordText,
                                   const QString &confirmText, Type type)
{
    const QString id = trimBlanks(idText);
    const QString password = trimBlanks(passwordText);
    // The checks run from id to password, confirmation and type, and the first that fails decides
    // the message.
    if (id.isEmpty())
        return ActionResult::refused(QStringLiteral("Please Enter username"),
                                     QStringLiteral("CmbUserName"));
    if (const auto refusal = refuseNewPassword(password, confirmText))
        return *refusal;
    if (type == Type::None)
        return ActionResult::refused(QStringLiteral("Please select a user type"));

    // The id is looked for inside the save, so no other copy of the program
    // can take it between the check and the insert.
    Save save(m_db, QStringLiteral("The user could not be created."));
    const Rows existing =
        save.select(QStringLiteral("SELECT userids FROM users WHERE userids = ?"), {id});
    if (!existing.ok())
        return save.failed();
    // As the database ignores case in ids, "BOB" is refused here when "bob" is stored.
    if (!existing.isEmpty())
        return ActionResult::refused(QStringLiteral("User id already exist"));

    // None was refused above, so "0" can only mean Normal.
    const QString userType = type == Type::Admin ? QStringLiteral("1") : QStringLiteral("0");
    // The values are bound by position and must keep the column order of the insert statement.
    if (!save.exec(Schema::insertStatement(QStringLiteral("users")), {id, password, userType}))
        return save.failed();
    return save.commit(QStringLiteral("User successfully created"));
}

ActionResult UserAdmin::changePassword(const QString &idText, const QString &currentText,
                                       const QString &newText, const QString &confirmText)
{
    const QString id = trimBlanks(idText);
    const QString current = trimBlanks(currentText);
    const QString password = trimBlanks(newText);
    // The id and the current password are checked before the new one, so a form left empty asks
    // for the user name first.
    if (const std::optional<ActionResult> missing = firstMissing({
            {id, QStringLiteral("Please select username"), QStringLiteral("CmbUserName")},
            {current, QStringLiteral("Please enter current password"),
             QStringLiteral("TxtCurrentPass")},
        }))
        return *missing;
    if (const auto refusal = refuseNewPassword(password, confirmText))
        return *refusal;

    Save save(m_db, QStringLiteral("The password could not be changed."));
    // Id and current password have to match in the same row. An id that is not stored gives no row
    // either and gets the same answer as a wrong password.
    const Rows account = save.select(
        QStringLiteral("SELECT userids FROM users WHERE userids = ? AND userpasswords = ?"),
        {id, current});
    if (!account.ok())
        return save.failed();
    if (account.isEmpty())
        return ActionResult::refused(QStringLiteral("Current Password not matched"));

    // The id alone is enough here, because the select above has matched the current password
    // within the same Save.
    if (!save.exec(QStringLiteral("UPDATE users SET userpasswords = ? WHERE userids = ?"),
                   {password, id}))
        return save.failed();
    return save.commit(QStringLiteral("User Password successfully changed"));
}

ActionResult UserAdmin::deleteUser(const QString &idText, const QString &currentUser)
{
    const QString id = trimBlanks(idText);
    if (id.isEmpty())
        return ActionResult::refused(QStringLiteral("Please select userid"));
    // Compared without case, as the database does: someone logged in as "bob" cannot delete "BOB"
    // either.
    if (id.compare(trimBlanks(currentUser), Qt::CaseInsensitive) == 0)
        return ActionResult::refused(
            QStringLiteral("U have logged in with this user id. U can not delete it"));

    Save save(m_db, QStringLiteral("The user could not be deleted."));
    if (!save.exec(QStringLiteral("DELETE FROM users WHERE userids = ?"), {id}))
        return save.failed();
    // The delete succeeds even when no row matches, for instance when the account was removed
    // after the list was read; the count of changed rows tells the two apart.
    if (save.changes() == 0)
        return ActionResult::refused(QStringLiteral("This user id no longer exists"));
    return save.commit(QStringLiteral("User successfully deleted"));
}
