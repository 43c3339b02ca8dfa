/*
 * Reads, checks and writes the ledger accounts of LedgerGroup, and keeps the rows that other
 * tables hold about an account in step with it. A write passes the typed account through check,
 * goes on with a trimmed copy and runs its statements on one Save; only the commit at the end
 * makes them last, so an early return leaves the tables as they were. A change overwrites the
 * account's own row first and then carries a new name and a new group into the tables that refer
 * to it. A delete is refused while postings still name the account.
 */
#include "accounts/LedgerAccounts.h"

#include "core/NameInUse.h"
#include "core/NumberRanges.h"
#include "core/References.h"
#include "core/RequiredValues.h"
#include "core/SafeText.h"
#include "core/Schema.h"

namespace {

// The braces fill LedgerAccount by position, so the list must follow the order of the struct's
// members: two texts swapped here would still compile and land in each other's fields. The three
// figures pass through untouched, which leaves one that is no number for check to refuse.
LedgerAccount trimmed(const LedgerAccount &a)
{
    return {trimBlanks(a.name),         trimBlanks(a.contactPerson), trimBlanks(a.group),
            a.openingBalance,           trimBlanks(a.address),       trimBlanks(a.city),
            trimBlanks(a.contactNo),    trimBlanks(a.mobileNo),      trimBlanks(a.email),
            trimBlanks(a.gstin),        trimBlanks(a.itPan),         trimBlanks(a.ward),
            trimBlanks(a.gstNo),        trimBlanks(a.drugLicence),   trimBlanks(a.serviceTaxNo),
            trimBlanks(a.remarks),      a.creditLimit,               a.discount};
}

// The eighteen values of a LedgerGroup row in table order.
QVariantList rowValues(const LedgerAccount &a)
{
    // The INSERT in add and the UPDATE in change both bind this list by position, so a new or
    // moved value needs the same change in the table and in that SET list. Some names differ from
    // their columns: gstin goes to TinNo, gstNo to LSTNo and discount to MaximumDays.
    return {a.name,
            a.contactPerson,
            a.group,
            NumberRanges::counted(a.openingBalance),
            a.address,
            a.city,
            a.contactNo,
            a.mobileNo,
            a.email,
            a.gstin,
            a.itPan,
            a.ward,
            a.gstNo,
            a.drugLicence,
            a.serviceTaxNo,
            a.remarks,
            NumberRanges::counted(a.creditLimit),
            NumberRanges::counted(a.discount)};
}

// Keeps NULL apart from a stored 0: NULL comes back as nullopt, which stands for an empty box,
// while 0 comes back as the figure 0.
std::optional<double> numberField(const Row &row, const char *column)
{
    const QString name = QLatin1String(column);
    return row.isNull(name) ? std::nullopt : std::optional<double>(row.number(name));
}

const QString kExists = QStringLiteral("Ledger already exist with this name");
const QString kNotFound = QStringLiteral("Ledger not found!");

// The party's ship-to row for its city, from its own address: one row per
// party and city, under the account's (new) name.
bool writeShipTo(Save &save, const QString &oldName, const LedgerAccount &a)
{
    // The delete goes by the old name and the insert by the new one: an account renamed from A to
    // B in city X loses A's row for X and gains B's. The row of a former city is not touched here.
    // From add both names are the same, so a row left over for that name and city is replaced.
    return save.exec(QStringLiteral("DELETE FROM ShipToAddresses WHERE CName = ? AND City = ?"),
                     {oldName, a.city})
           && save.exec(Schema::insertStatement(QStringLiteral("ShipToAddresses")),
                        {a.name, a.city, a.address, a.contactPerson, a.contactNo});
}

} // namespace

QString LedgerAccounts::listQuery()
{
    // Name has to stay at index 1, where kListKeyColumn points.
    return QStringLiteral(
        "SELECT NULL AS SrNo, Name, GroupName, ContactNo, ContactPerson, City, Address, Remarks, "
        "OpeningBal, TinNo, CreditLimit, MaximumDays FROM LedgerGroup ORDER BY Name, rowid");
}

Loaded<std::optional<LedgerAccount>> LedgerAccounts::find(const QString &name) const
{
    const Rows rows =
        m_db.select(QStringLiteral("SELECT * FROM LedgerGroup WHERE Name = ?"), {trimBlanks(name)});
    // Tested before isEmpty, so that a failed read is not told as an account that does not exist.
    if (!rows.ok())
        return Loaded<std::optional<LedgerAccount>>::failed(
            QStringLiteral("The ledger account could not be read."), rows.error());
    if (rows.isEmpty())
        return std::optional<LedgerAccount>();
    const Row r = rows.first();
    return std::optional<LedgerAccount>(
        LedgerAccount{r.text("Name"),          r.text("ContactPerson"),
                      r.text("GroupName"),     numberField(r, "OpeningBal"),
                      r.text("Address"),       r.text("City"),
                      r.text("ContactNo"),     r.text("MobileNo"),
                      r.text("EmailId"),       r.text("TinNo"),
                      r.text("ITPAN"),         r.text("Ward"),
                      r.text("LSTNo"),         r.text("DLNO"),
                      r.text("ServiceTaxNo"),  r.text("Remarks"),
                      numberField(r, "CreditLimit"), numberField(r, "MaximumDays")});
}

Loaded<bool> LedgerAccounts::inCustomerList(const QString &name) const
{
    return nameInUse(m_db, QStringLiteral("Customers"), QStringLiteral("cname"), trimBlanks(name));
}

// Compares the names as they are given, so callers trim them first. A change passes the stored
// name as `except`; otherwise saving an account under its own name would be refused as a
// duplicate.
Loaded<bool> LedgerAccounts::nameTaken(const QString &name, const QString &except) const
{
    return nameInUse(m_db, QStringLiteral("LedgerGroup"), QStringLiteral("Name"), name, except);
}

ActionResult LedgerAccounts::check(const LedgerAccount &account) const
{
    const LedgerAccount a = trimmed(account);
    if (const std::optional<ActionResult> missing = firstMissing({
            {a.name, QStringLiteral("Please Enter  Name"), QStringLiteral("TxtName")},
            {a.group, QStringLiteral("Please Select Group!"), QStringLiteral("Combo1")},
            {a.city, QStringLiteral("Please enter city"), QStringLiteral("TxtCity")},
            {a.address, QStringLiteral("Please enter  address"), QStringLiteral("TxtAddress")},
        }))
        return *missing;
    // The opening balance may be below 0 (a credit balance); these may not.
    if (NumberRanges::counted(a.creditLimit) < 0)
        return ActionResult::refused(QStringLiteral("The credit limit cannot be below 0."),
                                     QStringLiteral("TxtCreditLimit"));
    if (NumberRanges::counted(a.discount) < 0)
        return ActionResult::refused(QStringLiteral("The discount cannot be below 0."),
                                     QStringLiteral("TxtMaxDays"));
    using namespace NumberRanges;
    // A figure that is no number gets past the two tests above, because NaN compares as not below
    // 0, and is refused here. An empty figure is accepted. Only the opening balance is a signed
    // amount: -500 is valid there and refused as a credit limit.
    if (const std::optional<ActionResult> refusal = firstRefusal(
            {{a.openingBalance, Kind::SignedAmount, validMessage(QStringLiteral("Opening Bal.")),
              QStringLiteral("TxtOpeningBal"), Presence::Optional},
             {a.creditLimit, Kind::Amount, validMessage(QStringLiteral("Credit Limit")),
              QStringLiteral("TxtCreditLimit"), Presence::Optional},
             {a.discount, Kind::Percentage, validMessage(QStringLiteral("Discount %")),
              QStringLiteral("TxtMaxDays"), Presence::Optional}}))
        return *refusal;
    return ActionResult::succeeded();
}

ActionResult LedgerAccounts::add(const LedgerAccount &account)
{
    ActionResult checked = check(account);
    if (!checked.done)
        return checked;
    // check trims a copy of its own and returns only a verdict, so the values to store have to be
    // trimmed again.
    const LedgerAccount a = trimmed(account);
    Save save(m_db, QStringLiteral("The ledger could not be saved."));
    // Asked after the Save is opened, so the answer belongs to the same transaction as the insert
    // that relies on it.
    const Loaded<bool> taken = nameTaken(a.name);
    if (!taken.ok())
        return taken.result();
    if (*taken)
        return ActionResult::refused(kExists, QStringLiteral("TxtName"));

    if (!save.exec(Schema::insertStatement(QStringLiteral("LedgerGroup")),
                   rowValues(a))
        || !writeShipTo(save, a.name, a))
        return save.failed();
    // The address book keeps an entry it already has.
    const Loaded<bool> known =
        nameInUse(m_db, QStringLiteral("AddressBook"), QStringLiteral("companyname"), a.name);
    if (!known.ok())
        return known.result();
    if (!*known
        && !save.exec(QStringLiteral("INSERT INTO AddressBook "
                                     "(companyname, city, address, tin, contactperson, contactpno) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {a.name, a.city, a.address, a.gstin, a.contactPerson, a.contactNo}))
        return save.failed();
    return save.commit(QStringLiteral("Saved!"));
}

ActionResult LedgerAccounts::change(const QString &oldNameText, const LedgerAccount &account)
{
    ActionResult checked = check(account);
    if (!checked.done)
        return checked;
    const LedgerAccount a = trimmed(account);
    const QString oldName = trimBlanks(oldNameText);
    Save save(m_db, QStringLiteral("The ledger could not be updated."));
    const Loaded<bool> taken = nameTaken(a.name, oldName);
    if (!taken.ok())
        return taken.result();
    if (*taken)
        return ActionResult::refused(kExists, QStringLiteral("TxtName"));

    // Read before the UPDATE below overwrites GroupName, since moveAccount needs both groups at
    // the end: an account moved from group G to group H passes G and H. When no row has the old
    // name, the new group stands in, and the UPDATE then finds nothing to change and ends the
    // call.
    const Rows stored =
        save.select(QStringLiteral("SELECT GroupName FROM LedgerGroup WHERE Name = ? LIMIT 1"),
                    {oldName});
    if (!save.ok())
        return save.failed();
    const QString oldGroup = stored.isEmpty() ? a.group : stored.first().text(0);
    QVariantList values = rowValues(a);
    // The nineteenth value, for the WHERE clause: the row is found by its old name while SET
    // writes the new one.
    values << oldName;
    if (!save.exec(QStringLiteral("UPDATE LedgerGroup SET Name = ?, ContactPerson = ?, "
                                  "GroupName = ?, OpeningBal = ?, Address = ?, City = ?, "
                                  "ContactNo = ?, MobileNo = ?, EmailId = ?, TinNo = ?, ITPAN = ?, "
                                  "Ward = ?, LSTNo = ?, DLNO = ?, ServiceTaxNo = ?, Remarks = ?, "
                                  "CreditLimit = ?, MaximumDays = ? WHERE Name = ?"),
                   values))
        return save.failed();
    // An UPDATE that matches no row is not an error in SQL, so the count of changed rows has to
    // tell it. It is asked for before another statement runs on this Save.
    if (save.changes() == 0)
        return ActionResult::refused(kNotFound, QStringLiteral("TxtName"));

    // The address book keeps one entry a name: when another entry already
    // has the new name, both entries stay as they are.
    const Loaded<bool> entryTaken = nameInUse(m_db, QStringLiteral("AddressBook"),
                                              QStringLiteral("companyname"), a.name, oldName);
    if (!entryTaken.ok())
        return entryTaken.result();
    // An account without an address-book entry is no failure: the UPDATE matches nothing and no
    // entry is made, unlike in add.
    if (!writeShipTo(save, oldName, a)
        || (!*entryTaken
            && !save.exec(QStringLiteral("UPDATE AddressBook SET companyname = ?, city = ?, "
                                         "address = ?, tin = ?, contactperson = ?, "
                                         "contactpno = ?, EmailID = ? WHERE companyname = ?"),
                          {a.name, a.city, a.address, a.gstin, a.contactPerson, a.contactNo,
                           a.email, oldName})))
        return save.failed();
    // A new name (a change of letter case too) follows into every column
    // that names an account, the client ledger's opening (Customers) among
    // them, so every report of the party reads on under the new name. A
    // bill's "Transaction" follows on the retail window's bills only: the
    // wholesale bill keeps the words "Cash" or "Credit" there, which an
    // account of that name must not take.
    if (!References().rename(save, Schema::Ref::Account, oldName, a.name))
        return save.failed();
    // The account's group is said once, by its own row: every posting of it
    // moves to the new group with it, so no statement splits an account
    // between the group it was filed under and the one it is under now.
    if (!References::moveAccount(save, a.name, oldGroup, a.group))
        return save.failed();
    return save.commit(QStringLiteral("Updated"));
}

ActionResult LedgerAccounts::checkDelete(const QString &nameText) const
{
    // A name of blanks only becomes empty here and is refused before any table is read.
    const QString name = trimBlanks(nameText);
    if (name.isEmpty())
        return ActionResult::refused(
            QStringLiteral("Please select a record from the grid first."));
    // Only postings keep an account: its bills, orders and prices do not.
    return refusedWhileNamed(
        m_db, QStringLiteral("AccountLedger"), QStringLiteral("AccName"), name,
        QStringLiteral("Sorry Sir! But some records found in register related to this "
                       "customer, hence it cann't be delete"),
        QStringLiteral("The ledger could not be deleted."));
}

ActionResult LedgerAccounts::remove(const QString &nameText)
{
    const QString name = trimBlanks(nameText);
    Save save(m_db, QStringLiteral("The ledger could not be deleted."));
    // Checked again inside the Save, whether or not the caller has already called checkDelete, so
    // a posting made since then still keeps the account.
    ActionResult checked = checkDelete(name);
    if (!checked.done)
        return checked;
    if (!save.exec(QStringLiteral("DELETE FROM LedgerGroup WHERE Name = ?"), {name}))
        return save.failed();
    if (save.changes() == 0)
        return ActionResult::refused(kNotFound);
    // Goes by name alone and so clears the addresses of every city, where writeShipTo replaces one
    // city's row.
    if (!save.exec(QStringLiteral("DELETE FROM ShipToAddresses WHERE CName = ?"), {name}))
        return save.failed();
    return save.commit(QStringLiteral("Deleted"));
}
