#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"

#include <QString>

#include <optional>

// A ledger account as the ledger window shows it: every value a text, the
// three figures numbers as typed (none for an empty box, NaN for a text that
// is no number).
struct LedgerAccount
{
    QString name;
    QString contactPerson;
    QString group;
    std::optional<double> openingBalance;
    QString address;
    QString city;
    QString contactNo;
    QString mobileNo;     // the WhatsApp number
    QString email;
    QString gstin;        // TinNo
    QString itPan;
    QString ward;
    QString gstNo;        // LSTNo
    QString drugLicence;  // DLNO
    QString serviceTaxNo;
    QString remarks;
    std::optional<double> creditLimit;
    std::optional<double> discount; // MaximumDays: the party's discount percentage
};

// The ledger accounts of table LedgerGroup, keyed by name (compared without
// regard to case). An account's own address is also the ship-to address of
// its city and its entry in the address book. Texts are stored trimmed of
// blanks; an empty figure is stored as 0, a figure that is no number or out
// of its range is refused.
// Each save, rename and delete is one transaction: a failure leaves every
// table as it was. A read that fails is told as a failure, never as "not
// found" or "the name is free".
class LedgerAccounts
{
public:
    explicit LedgerAccounts(Database &db) : m_db(db) {}

    // The account list, one query by name (indexed; the rowid settles two
    // rows of one name, so the order is whole): a first column left
    // empty for the row's number in the list, then Name, GroupName,
    // ContactNo, ContactPerson, City, Address, Remarks, OpeningBal, TinNo,
    // CreditLimit and MaximumDays. A pick reads the account by its name.
    static QString listQuery();
    static constexpr int kListKeyColumn = 1;
    // The stored account of that name; nullopt when there is none.
    Loaded<std::optional<LedgerAccount>> find(const QString &name) const;
    // Whether the older customer list names the party.
    Loaded<bool> inCustomerList(const QString &name) const;

    // Name, group, city and address must be given, and the credit limit and
    // the discount may not be below 0; the result names the field that
    // failed.
    ActionResult check(const LedgerAccount &account) const;

    // A new account, its ship-to row for its city and, unless the address
    // book has that name, an address-book entry. "Saved!".
    ActionResult add(const LedgerAccount &account);
    // Replaces the account stored as `oldName`, its ship-to row for its city
    // and its address-book entry (which stays as it is when another entry has
    // the new name); a new name is carried into every column the schema
    // marks as naming an account (vouchers, postings, bills, orders,
    // purchases, returns, prices, ship-to addresses), and a new group into
    // every posting of the account (AccountLedger.AccType). "Updated".
    ActionResult change(const QString &oldName, const LedgerAccount &account);
    // The checks of a delete: a name, and no postings under it.
    ActionResult checkDelete(const QString &name) const;
    // Deletes the account and every ship-to row of it; the address book
    // keeps its entry. "Deleted".
    ActionResult remove(const QString &name);

private:
    // Whether another account than `except` has the name.
    Loaded<bool> nameTaken(const QString &name, const QString &except = {}) const;

    Database &m_db;
};
