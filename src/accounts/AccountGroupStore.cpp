#include "accounts/AccountGroupStore.h"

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

bool AccountGroupStore::exists(const QString &name, const QString &except) const
{
    const Scalar count = except.isNull()
        ? m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM AccGroup WHERE MainGroup = ?"), {name})
        : m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM AccGroup "
                                     "WHERE MainGroup = ? AND MainGroup <> ?"),
                      {name, except});
    return count.toInt() > 0;
}

ActionResult AccountGroupStore::save(const QString &pickedText, const AccountGroup &group)
{
    const QString name = trimBlanks(group.name);
    const QString alias = trimBlanks(group.alias);
    const QString primary = trimBlanks(group.primary);
    const QString under = trimBlanks(group.under);
    const QString picked = trimBlanks(pickedText);
    const bool update = !picked.isEmpty();

    if (name.isEmpty())
        return emptyName();
    if (under.isEmpty() && group.primary == QLatin1String("No"))
        return ActionResult::refused(QStringLiteral("Please Select Under Group!"),
                                     QStringLiteral("cmbUnder"));

    const QString failure = update ? QStringLiteral("The group could not be updated.")
                                   : QStringLiteral("The group could not be saved.");
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return ActionResult::failed(failure, m_db.lastError());
    if (update) {
        const Scalar builtIn = m_db.scalar(
            QStringLiteral("SELECT COUNT(*) FROM AccGroup WHERE MainGroup = ? AND main = '1'"),
            {picked});
        if (builtIn.toInt() > 0)
            return ActionResult::refused(QStringLiteral("Sorry You Can't Change ") + picked
                                             + QStringLiteral(". "),
                                         kNameField, MessageKind::Critical);
    }
    // A name another group has: for an update, any group but the picked one
    // (a change of letter case only keeps the name).
    if (update ? exists(name, picked) : exists(name))
        return ActionResult::refused(QStringLiteral("Group already exist with this name"),
                                     kNameField);

    if (update) {
        if (!m_db.exec(QStringLiteral("UPDATE AccGroup SET MainGroup = ?, Alias = ?, "
                                      "PrimaryGroup = ?, UnderGroup = ? "
                                      "WHERE MainGroup = ? AND main = '0'"),
                       {name, alias, primary, under, picked}))
            return ActionResult::failed(failure, m_db.lastError());
        if (m_db.changes() == 0)
            return ActionResult::refused(QStringLiteral("Group not found!"), kNameField);
        // The group's accounts and the groups under it follow a new name.
        if (name != picked
            && (!m_db.exec(QStringLiteral("UPDATE LedgerGroup SET GroupName = ? "
                                          "WHERE GroupName = ?"),
                           {name, picked})
                || !m_db.exec(QStringLiteral("UPDATE AccGroup SET UnderGroup = ? "
                                             "WHERE UnderGroup = ?"),
                              {name, picked})))
            return ActionResult::failed(failure, m_db.lastError());
    } else if (!m_db.exec(QStringLiteral("INSERT INTO AccGroup VALUES (?, ?, ?, ?, '0')"),
                          {name, alias, primary, under})) {
        return ActionResult::failed(failure, m_db.lastError());
    }
    if (!transaction.commit())
        return ActionResult::failed(failure, m_db.lastError());
    return ActionResult::succeeded(update ? QStringLiteral("Account Group Updated!")
                                          : QStringLiteral("Account Group Saved!"));
}

ActionResult AccountGroupStore::checkDelete(const QString &typed) const
{
    const QString name = trimBlanks(typed);
    if (name.isEmpty())
        return emptyName();
    const Rows found = m_db.select(
        QStringLiteral("SELECT main FROM AccGroup WHERE MainGroup = ?"), {name});
    if (!found.ok())
        return ActionResult::failed(QStringLiteral("The group could not be deleted."),
                                    found.error());
    for (int i = 0; i < found.size(); ++i) {
        if (found.at(i).text(0) == QLatin1String("1"))
            return ActionResult::refused(QStringLiteral("Sorry You Can't Delete ") + typed
                                             + QStringLiteral(". "),
                                         {}, MessageKind::Critical);
    }
    if (found.isEmpty())
        return ActionResult::refused(QStringLiteral("Group not found!"), kNameField);
    const Scalar accounts = m_db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM LedgerGroup WHERE GroupName = ?"), {name});
    if (accounts.toInt() > 0)
        return ActionResult::refused(
            QStringLiteral("Sorry! Some ledger accounts belong to this group, hence it can't "
                           "be deleted."));
    return ActionResult::succeeded();
}

ActionResult AccountGroupStore::remove(const QString &typed)
{
    const QString failure = QStringLiteral("The group could not be deleted.");
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return ActionResult::failed(failure, m_db.lastError());
    ActionResult check = checkDelete(typed);
    if (!check.done)
        return check;
    if (!m_db.exec(QStringLiteral("DELETE FROM AccGroup WHERE MainGroup = ? AND main = '0'"),
                   {trimBlanks(typed)})
        || !transaction.commit())
        return ActionResult::failed(failure, m_db.lastError());
    return ActionResult::succeeded(QStringLiteral("Group Deleted!"));
}
