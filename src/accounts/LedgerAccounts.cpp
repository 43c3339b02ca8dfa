#include "accounts/LedgerAccounts.h"

#include "core/Numbers.h"
#include "core/SafeText.h"
#include "core/Schema.h"

namespace {

LedgerAccount trimmed(const LedgerAccount &a)
{
    return {trimBlanks(a.name),         trimBlanks(a.contactPerson), trimBlanks(a.group),
            trimBlanks(a.openingBalance), trimBlanks(a.address),     trimBlanks(a.city),
            trimBlanks(a.contactNo),    trimBlanks(a.mobileNo),      trimBlanks(a.email),
            trimBlanks(a.gstin),        trimBlanks(a.itPan),         trimBlanks(a.ward),
            trimBlanks(a.gstNo),        trimBlanks(a.drugLicence),   trimBlanks(a.serviceTaxNo),
            trimBlanks(a.remarks),      trimBlanks(a.creditLimit),   trimBlanks(a.discount)};
}

// The eighteen values of a LedgerGroup row in table order.
QVariantList rowValues(const LedgerAccount &a)
{
    return {a.name,
            a.contactPerson,
            a.group,
            Numbers::leadingNumber(a.openingBalance),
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
            Numbers::leadingNumber(a.creditLimit),
            Numbers::leadingNumber(a.discount)};
}

QString numberField(const Row &row, const char *column)
{
    const QString name = QLatin1String(column);
    return row.isNull(name) ? QString() : Numbers::numberText(row.number(name));
}

const QString kExists = QStringLiteral("Ledger already exist with this name");
const QString kNotFound = QStringLiteral("Ledger not found!");

// Every column that names a ledger account, which follows its new name: the
// vouchers' first account, the postings, the last prices, purchases and their
// orders and returns, the suppliers of items, the sale bills' party, their
// issue slips and sale orders. The address book is renamed on its own. A
// bill's "Transaction" is left as stored: the wholesale bill keeps the words
// "Cash" or "Credit" there, which an account of that name must not take.
const struct
{
    const char *table;
    const char *column;
} kNamedIn[] = {
    {"Payment", "Supplier"},       {"Receipt", "Customer"},         {"Contra", "Supplier"},
    {"Journal", "Supplier"},       {"DebitNote", "Supplier"},       {"CreditNote", "Supplier"},
    {"PriceHistory", "CName"},     {"Purchase", "SName"},           {"PurchaseMaster", "SName"},
    {"PO", "SupplierName"},        {"Comp_Replacement", "Supplier"}, {"ItemSupplier", "supplier"},
    {"ShipToAddresses", "CName"},  {"AccountLedger", "AccName"},    {"IssueSlips", "CName"},
    {"SO", "CName"},               {"Sales", "Party"},
};

} // namespace

Rows LedgerAccounts::list() const
{
    return m_db.select(QStringLiteral(
        "SELECT Name, GroupName, ContactNo, ContactPerson, City, Address, Remarks, OpeningBal, "
        "TinNo, CreditLimit, MaximumDays FROM LedgerGroup ORDER BY Name"));
}

std::optional<LedgerAccount> LedgerAccounts::find(const QString &name) const
{
    const Rows rows =
        m_db.select(QStringLiteral("SELECT * FROM LedgerGroup WHERE Name = ?"), {trimBlanks(name)});
    if (rows.isEmpty())
        return std::nullopt;
    const Row r = rows.first();
    return LedgerAccount{r.text("Name"),          r.text("ContactPerson"),
                         r.text("GroupName"),     numberField(r, "OpeningBal"),
                         r.text("Address"),       r.text("City"),
                         r.text("ContactNo"),     r.text("MobileNo"),
                         r.text("EmailId"),       r.text("TinNo"),
                         r.text("ITPAN"),         r.text("Ward"),
                         r.text("LSTNo"),         r.text("DLNO"),
                         r.text("ServiceTaxNo"),  r.text("Remarks"),
                         numberField(r, "CreditLimit"), numberField(r, "MaximumDays")};
}

bool LedgerAccounts::inCustomerList(const QString &name) const
{
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Customers WHERE cname = ?"),
                       {trimBlanks(name)})
               .toInt()
           > 0;
}

bool LedgerAccounts::nameTaken(const QString &name, const QString &except) const
{
    const Scalar count = except.isNull()
        ? m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM LedgerGroup WHERE Name = ?"), {name})
        : m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM LedgerGroup "
                                     "WHERE Name = ? AND Name <> ?"),
                      {name, except});
    return count.toInt() > 0;
}

ActionResult LedgerAccounts::check(const LedgerAccount &account) const
{
    const LedgerAccount a = trimmed(account);
    if (a.name.isEmpty())
        return ActionResult::refused(QStringLiteral("Please Enter  Name"),
                                     QStringLiteral("TxtName"));
    if (a.group.isEmpty())
        return ActionResult::refused(QStringLiteral("Please Select Group!"),
                                     QStringLiteral("Combo1"));
    if (a.city.isEmpty())
        return ActionResult::refused(QStringLiteral("Please enter city"),
                                     QStringLiteral("TxtCity"));
    if (a.address.isEmpty())
        return ActionResult::refused(QStringLiteral("Please enter  address"),
                                     QStringLiteral("TxtAddress"));
    return ActionResult::succeeded();
}

// The party's ship-to row for its city, from its own address: one row per
// party and city, under the account's (new) name.
bool LedgerAccounts::writeShipTo(const QString &oldName, const LedgerAccount &a)
{
    return m_db.exec(QStringLiteral("DELETE FROM ShipToAddresses WHERE CName = ? AND City = ?"),
                     {oldName, a.city})
           && m_db.exec(QStringLiteral("INSERT INTO ShipToAddresses VALUES (?, ?, ?, ?, ?)"),
                        {a.name, a.city, a.address, a.contactPerson, a.contactNo});
}

ActionResult LedgerAccounts::add(const LedgerAccount &account)
{
    ActionResult checked = check(account);
    if (!checked.done)
        return checked;
    const LedgerAccount a = trimmed(account);
    if (nameTaken(a.name))
        return ActionResult::refused(kExists, QStringLiteral("TxtName"));

    const QString failure = QStringLiteral("The ledger could not be saved.");
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return ActionResult::failed(failure, m_db.lastError());
    const bool written =
        m_db.exec(QStringLiteral("INSERT INTO LedgerGroup VALUES "
                                 "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  rowValues(a))
        && writeShipTo(a.name, a);
    if (!written)
        return ActionResult::failed(failure, m_db.lastError());

    const Scalar known = m_db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM AddressBook WHERE companyname = ?"), {a.name});
    if (!known.ok())
        return ActionResult::failed(failure, m_db.lastError());
    if (known.toInt() == 0
        && !m_db.exec(QStringLiteral("INSERT INTO AddressBook "
                                     "(companyname, city, address, tin, contactperson, contactpno) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {a.name, a.city, a.address, a.gstin, a.contactPerson, a.contactNo}))
        return ActionResult::failed(failure, m_db.lastError());
    if (!transaction.commit())
        return ActionResult::failed(failure, m_db.lastError());
    return ActionResult::succeeded(QStringLiteral("Saved!"));
}

ActionResult LedgerAccounts::change(const QString &oldNameText, const LedgerAccount &account)
{
    ActionResult checked = check(account);
    if (!checked.done)
        return checked;
    const LedgerAccount a = trimmed(account);
    const QString oldName = trimBlanks(oldNameText);
    if (nameTaken(a.name, oldName))
        return ActionResult::refused(kExists, QStringLiteral("TxtName"));

    const QString failure = QStringLiteral("The ledger could not be updated.");
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return ActionResult::failed(failure, m_db.lastError());
    QVariantList values = rowValues(a);
    values << oldName;
    if (!m_db.exec(QStringLiteral("UPDATE LedgerGroup SET Name = ?, ContactPerson = ?, "
                                  "GroupName = ?, OpeningBal = ?, Address = ?, City = ?, "
                                  "ContactNo = ?, MobileNo = ?, EmailId = ?, TinNo = ?, ITPAN = ?, "
                                  "Ward = ?, LSTNo = ?, DLNO = ?, ServiceTaxNo = ?, Remarks = ?, "
                                  "CreditLimit = ?, MaximumDays = ? WHERE Name = ?"),
                   values))
        return ActionResult::failed(failure, m_db.lastError());
    if (m_db.changes() == 0)
        return ActionResult::refused(kNotFound, QStringLiteral("TxtName"));

    // The address book keeps one entry a name: when another entry already
    // has the new name, both entries stay as they are.
    const Scalar taken = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM AddressBook "
                                                      "WHERE companyname = ? AND companyname <> ?"),
                                       {a.name, oldName});
    if (!taken.ok())
        return ActionResult::failed(failure, m_db.lastError());
    bool written = writeShipTo(oldName, a)
        && (taken.toInt() > 0
            || m_db.exec(QStringLiteral("UPDATE AddressBook SET companyname = ?, city = ?, "
                                        "address = ?, tin = ?, contactperson = ?, "
                                        "contactpno = ?, EmailID = ? WHERE companyname = ?"),
                         {a.name, a.city, a.address, a.gstin, a.contactPerson, a.contactNo,
                          a.email, oldName}));
    // A new name (a change of letter case too) follows into every table that
    // names the party.
    if (a.name != oldName) {
        for (const auto &named : kNamedIn) {
            if (!written)
                break;
            const QString column = Schema::quoteName(QLatin1String(named.column));
            written = m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                                    .arg(QLatin1String(named.table), column),
                                {a.name, oldName});
        }
    }
    if (!written || !transaction.commit())
        return ActionResult::failed(failure, m_db.lastError());
    return ActionResult::succeeded(QStringLiteral("Updated"));
}

ActionResult LedgerAccounts::checkDelete(const QString &nameText) const
{
    const QString name = trimBlanks(nameText);
    if (name.isEmpty())
        return ActionResult::refused(
            QStringLiteral("Please select a record from the grid first."));
    const Scalar postings = m_db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM AccountLedger WHERE AccName = ?"), {name});
    if (!postings.ok())
        return ActionResult::failed(QStringLiteral("The ledger could not be deleted."),
                                    m_db.lastError());
    if (postings.toInt() > 0)
        return ActionResult::refused(
            QStringLiteral("Sorry Sir! But some records found in register related to this "
                           "customer, hence it cann't be delete"));
    return ActionResult::succeeded();
}

ActionResult LedgerAccounts::remove(const QString &nameText)
{
    const QString name = trimBlanks(nameText);
    const QString failure = QStringLiteral("The ledger could not be deleted.");
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return ActionResult::failed(failure, m_db.lastError());
    ActionResult checked = checkDelete(name);
    if (!checked.done)
        return checked;
    if (!m_db.exec(QStringLiteral("DELETE FROM LedgerGroup WHERE Name = ?"), {name}))
        return ActionResult::failed(failure, m_db.lastError());
    if (m_db.changes() == 0)
        return ActionResult::refused(kNotFound);
    if (!m_db.exec(QStringLiteral("DELETE FROM ShipToAddresses WHERE CName = ?"), {name})
        || !transaction.commit())
        return ActionResult::failed(failure, m_db.lastError());
    return ActionResult::succeeded(QStringLiteral("Deleted"));
}
