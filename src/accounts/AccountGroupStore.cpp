/*
 * Reads, adds, changes and deletes the rows of table AccGroup through the Database it is given.
 * Names are trimmed before they are looked up or stored, so a typed name meets the stored form.
 * The two writing methods check first, then run their statements through one Save and end in
 * save.commit(); a refusal returns before that commit. remove() runs checkDelete() itself, so a
 * caller may use checkDelete() beforehand just to decide whether to ask the user. The UPDATE and
 * the DELETE both demand main = '0', which keeps built-in groups out of reach.
 */
#include "accounts/AccountGroupStore.h"

#include "core/NameInUse.h"
#include "core/References.h"
#include "core/SafeText.h"

namespace {

const QString kNameField = QStringLiteral("txtgName");

ActionResult emptyName()
{
    return ActionResult::refused(QStringLiteral("please Enter Group Name!"), kNameField);
}

} // namespace

Rows AccountGroupStore::groups() const
{
    return m_db.select(QStringLiteral("SELECT MainGroup, Alias, PrimaryGroup, UnderGroup "
                                      "FROM AccGroup ORDER BY MainGroup"));
}

// There are three outcomes: a failed read, an empty optional when no row has the name, and the
// group itself. A caller has to test for failure before it takes an empty optional as "no such
// group".
Loaded<std::optional<AccountGroup>> AccountGroupStore::find(const QString &name) const
{
    const Loaded<Rows> rows = m_db.read(
        QStringLiteral("The group could not be read."),
        QStringLiteral("SELECT MainGroup, Alias, PrimaryGroup, UnderGroup FROM AccGroup "
                       "WHERE MainGroup = ?"),
        {trimBlanks(name)});
    if (!rows.ok())
        return rows.failure<std::optional<AccountGroup>>();
    if (rows->isEmpty())
        return std::optional<AccountGroup>();
    const Row r = rows->first();
    // The indexes follow the SELECT list above and the field order of AccountGroup, so the three
    // have to change together.
    return std::optional<AccountGroup>(AccountGroup{r.text(0), r.text(1), r.text(2), r.text(3)});
}

ActionResult AccountGroupStore::save(const QString &pickedText, const AccountGroup &group)
{
    const QString name = trimBlanks(group.name);
    const QString alias = trimBlanks(group.alias);
    const QString primary = trimBlanks(group.primary);
    const QString under = trimBlanks(group.under);
    const QString picked = trimBlanks(pickedText);
    // The picked text alone decides between UPDATE and INSERT. Blanks count as nothing picked, so
    // a pick of "  " adds a new group.
    const bool update = !picked.isEmpty();

    if (name.isEmpty())
        return emptyName();
    // Only the exact text "No" asks for a parent; with "Yes" the parent may stay empty.
    if (under.isEmpty() && group.primary == QLatin1String("No"))
        return ActionResult::refused(QStringLiteral("Please Select Under Group!"),
                                     QStringLiteral("cmbUnder"));

    Save save(m_db, update ? QStringLiteral("The group could not be updated.")
                           : QStringLiteral("The group could not be saved."));
    if (update) {
        // The UPDATE below would pass over a built-in group anyway, but the user would then read
        // "Group not found!". Counting first gives the real reason.
        const Scalar builtIn = save.scalar(
            QStringLiteral("SELECT COUNT(*) FROM AccGroup WHERE MainGroup = ? AND main = '1'"),
            {picked});
        if (!builtIn.ok())
            return save.failed();
        if (builtIn.toInt() > 0)
            return ActionResult::refused(QStringLiteral("Sorry You Can't Change ") + picked
                                             + QStringLiteral(". "),
                                         kNameField, MessageKind::Critical);
    }
    // A name another group has: for an update, any group but the picked one
    // (a change of letter case only keeps the name).
    const Loaded<bool> taken = nameInUse(m_db, QStringLiteral("AccGroup"),
                                         QStringLiteral("MainGroup"), name, picked);
    if (!taken.ok())
        return taken.result();
    if (*taken)
        return ActionResult::refused(QStringLiteral("Group already exist with this name"),
                                     kNameField);

    // A new group is written with main '0', which makes it one that save() and remove() may change
    // later.
    if (!update) {
        if (!save.exec(QStringLiteral("INSERT INTO AccGroup (MainGroup, Alias, PrimaryGroup,"
                                      " UnderGroup, main) VALUES (?, ?, ?, ?, '0')"),
                       {name, alias, primary, under}))
            return save.failed();
        return save.commit(QStringLiteral("Account Group Saved!"));
    }
    if (!save.exec(QStringLiteral("UPDATE AccGroup SET MainGroup = ?, Alias = ?, "
                                  "PrimaryGroup = ?, UnderGroup = ? "
                                  "WHERE MainGroup = ? AND main = '0'"),
                   {name, alias, primary, under, picked}))
        return save.failed();
    // No row changed means that the picked group is no longer there, since a built-in one was
    // refused above. Returning here also keeps the rename below from moving references to a name
    // that no group carries.
    if (save.changes() == 0)
        return ActionResult::refused(QStringLiteral("Group not found!"), kNameField);
    // The group's accounts and the groups under it follow a new name.
    if (!References().rename(save, Schema::Ref::Group, picked, name))
        return save.failed();
    return save.commit(QStringLiteral("Account Group Updated!"));
}

ActionResult AccountGroupStore::checkDelete(const QString &typed) const
{
    const QString failure = QStringLiteral("The group could not be deleted.");
    const QString name = trimBlanks(typed);
    if (name.isEmpty())
        return emptyName();
    const Rows found = m_db.select(
        QStringLiteral("SELECT main FROM AccGroup WHERE MainGroup = ?"), {name});
    if (!found.ok())
        return ActionResult::failed(failure, found.error());
    // Only the text "1" marks a built-in group. With no row found the loop does nothing, and the
    // check after it answers.
    for (int i = 0; i < found.size(); ++i) {
        if (found.at(i).text(0) == QLatin1String("1"))
            return ActionResult::refused(QStringLiteral("Sorry You Can't Delete ") + typed
                                             + QStringLiteral(". "),
                                         {}, MessageKind::Critical);
    }
    if (found.isEmpty())
        return ActionResult::refused(QStringLiteral("Group not found!"), kNameField);
    // Only its accounts keep a group; the groups under it do not.
    return refusedWhileNamed(
        m_db, QStringLiteral("LedgerGroup"), QStringLiteral("GroupName"), name,
        QStringLiteral("Sorry! Some ledger accounts belong to this group, hence it can't be "
                       "deleted."),
        failure);
}

ActionResult AccountGroupStore::remove(const QString &typed)
{
    Save save(m_db, QStringLiteral("The group could not be deleted."));
    // The checks run again here because the data may have changed while the user was being asked.
    // In this result `done` means that the checks passed, not that something was deleted.
    ActionResult check = checkDelete(typed);
    if (!check.done)
        return check;
    if (!save.exec(QStringLiteral("DELETE FROM AccGroup WHERE MainGroup = ? AND main = '0'"),
                   {trimBlanks(typed)}))
        return save.failed();
    return save.commit(QStringLiteral("Group Deleted!"));
}
