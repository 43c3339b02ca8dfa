/*
 * Reads the rows of table Location and guards the changes to them. add and update take the same
 * path: they open a Save, run check inside it, write the row through insert and commit. update
 * also carries the name into the rows that refer to it and deletes the old row before the insert.
 * remove looks for stock before it deletes. A refusal or failure returns before the commit, so
 * nothing of the change is kept.
 */
#include "masters/LocationStore.h"

#include "core/CompanyType.h"
#include "core/References.h"
#include "core/RequiredValues.h"
#include "core/SafeText.h"

namespace {

const QString kSalePointExists =
    QStringLiteral("Sale Point already exist. This version of the software supports only "
                   "single sale point.");

const QString kSaveFailure = QStringLiteral("The godown could not be saved.");

// The flags are stored as text: find and the sale point query in check compare with exactly "Yes",
// so the spelling must stay the same in all three.
QString yesNo(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

bool LocationStore::productionShown(const QString &businessMode)
{
    return companyTypeOf(businessMode) != CompanyType::Retail;
}

Loaded<Rows> LocationStore::list() const
{
    return m_db.read(QStringLiteral("The godowns could not be read."),
                             QStringLiteral("SELECT Location, ContactNo, Address, salepoint,"
                                            " production FROM Location ORDER BY Location"));
}

Loaded<std::optional<LocationStore::Entry>> LocationStore::find(const QString &name) const
{
    // Address comes before ContactNo here, the reverse of list, because the row is read by
    // position into the field order of Entry.
    const Loaded<Rows> rows =
        m_db.read(QStringLiteral("The godown could not be read."),
                  QStringLiteral("SELECT Location, Address, ContactNo, salepoint, production"
                                 " FROM Location WHERE Location = ?"),
                  {name});
    if (!rows.ok())
        return rows.failure<std::optional<Entry>>();
    // No such godown is a successful read that holds nullopt, which the caller can tell from the
    // failed read above.
    if (rows->isEmpty())
        return std::optional<Entry>();
    const Row row = rows->first();
    return std::optional<Entry>(Entry{row.text(0), row.text(1), row.text(2),
                                      row.text(3) == QLatin1String("Yes"),
                                      row.text(4) == QLatin1String("Yes")});
}

ActionResult LocationStore::check(Save &save, const Entry &entry, const QString *oldName) const
{
    // The values are trimmed first, so a field holding only blanks counts as empty.
    if (const std::optional<ActionResult> missing = firstMissing({
            {trimBlanks(entry.name), QStringLiteral("Please Enter Location"),
             QStringLiteral("TxtLocation")},
            {trimBlanks(entry.contactNo), QStringLiteral("Please Enter Contact No."),
             QStringLiteral("TxtContactNo")},
            {trimBlanks(entry.address), QStringLiteral("Please Enter Address"),
             QStringLiteral("TxtAddress")},
        }))
        return *missing;
    // Names compare without regard to case: the godown being changed is left
    // out, so "main" may become "Main".
    const Row taken = save.select(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Location"
                                                 "  WHERE salepoint = 'Yes' AND Location IS NOT ?2),"
                                                 " EXISTS (SELECT 1 FROM Location"
                                                 "  WHERE Location = ?1 AND Location IS NOT ?2)"),
                                  {trimBlanks(entry.name), oldName ? QVariant(*oldName) : QVariant()})
                          .first();
    // A failed select has to end here, before its two flags are taken for answers.
    if (!save.ok())
        return save.failed();
    // The first flag says that another godown is the sale point. For a new godown ?2 is Null, and
    // "Location IS NOT NULL" holds for every named row, so none is left out; for a changed one its
    // own row is, so it can stay the sale point.
    if (entry.salePoint && taken.number(0) != 0)
        return ActionResult::refused(kSalePointExists, QStringLiteral("ChkSalePoint"));
    if (taken.number(1) != 0)
        return ActionResult::refused(oldName ? QStringLiteral("Location already exist.")
                                             : QStringLiteral("Location Already Exist."),
                                     QStringLiteral("TxtLocation"));
    return ActionResult::succeeded();
}

bool LocationStore::insert(Save &save, const Entry &entry) const
{
    // Cut back here, not in the callers, so that add and update alike store "No" where the company
    // type keeps no production godowns.
    const bool production = entry.production && productionShown(m_businessMode);
    return save.exec(QStringLiteral("INSERT INTO Location"
                                    " (Location, Address, ContactNo, salepoint, production)"
                                    " VALUES (?, ?, ?, ?, ?)"),
                     {trimBlanks(entry.name), trimBlanks(entry.address),
                      trimBlanks(entry.contactNo), yesNo(entry.salePoint), yesNo(production)});
}

ActionResult LocationStore::add(const Entry &entry)
{
    Save save(m_db, kSaveFailure);
    // The result is also filled when all checks pass; only one without `done` leaves here.
    if (ActionResult refused = check(save, entry, nullptr); !refused.done)
        return refused;
    if (!insert(save, entry))
        return save.failed();
    return save.commit(QStringLiteral("Inserted..."), QStringLiteral("TxtLocation"));
}

ActionResult LocationStore::update(const QString &oldName, const Entry &entry)
{
    Save save(m_db, kSaveFailure);
    if (ActionResult refused = check(save, entry, &oldName); !refused.done)
        return refused;
    // The steps stop at the first that fails. The delete must come before the insert: with the
    // name unchanged, or "main" becoming "Main", a later delete by the old name would match the
    // new row too.
    if (!References().rename(save, Schema::Ref::Godown, oldName, trimBlanks(entry.name))
        || !save.exec(QStringLiteral("DELETE FROM Location WHERE Location = ?"), {oldName})
        || !insert(save, entry))
        return save.failed();
    return save.commit(QString(), QStringLiteral("TxtLocation"));
}

ActionResult LocationStore::remove(const QString &name)
{
    const QString godown = trimBlanks(name);
    Save save(m_db, QStringLiteral("The godown could not be deleted."));
    // A finished product's stock in the godown would, without the godown's
    // row, be taken for batches of the product.
    const Rows stock = save.select(QStringLiteral("SELECT 1 FROM LocationItem WHERE Location = ?"
                                                  " LIMIT 1"),
                                   {godown});
    // Tested before the rows are looked at, so that a failed read is not mistaken for a godown
    // without stock.
    if (!save.ok())
        return save.failed();
    if (!stock.isEmpty())
        return ActionResult::refused(
            QStringLiteral("Stock is still kept in this location; it cannot be deleted."),
            QStringLiteral("TxtLocation"));
    if (!save.exec(QStringLiteral("DELETE FROM Location WHERE Location = ?"), {godown}))
        return save.failed();
    return save.commit(QString(), QStringLiteral("TxtLocation"));
}
