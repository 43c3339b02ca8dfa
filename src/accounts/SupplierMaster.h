#pragma once

#include "core/ActionResult.h"
#include "core/Database.h"
#include "core/Loaded.h"
#include "print/CompanyHeader.h"
#include "print/Report.h"

#include <QString>

#include <optional>

// The eight fields of a supplier as they were typed.
struct SupplierFields
{
    QString name;
    QString contactNo;
    QString contactPerson;
    QString tinNo;
    QString address;
    QString remarks;
    QString purchaseLimit;
    QString openingBalance;
};

// The older supplier list (table SupplierInfo): one row per supplier name
// with contact details, a purchase limit and an opening balance.
class SupplierMaster
{
public:
    explicit SupplierMaster(Database &db) : m_db(db) {}

    // The supplier list, one query in the order the table keeps the rows: a
    // first column left empty for the row's number in the list, then sname,
    // contactno, contactperson, tinno, address, remarks, purchaselimit and
    // openingbal. A pick reads the supplier by its name.
    static QString listQuery();
    static constexpr int kListKeyColumn = 1;

    // The stored supplier of that name (its first row), the two amounts in
    // their plain text form; nullopt when there is none.
    Loaded<std::optional<SupplierFields>> find(const QString &name) const;

    // Stores the typed supplier: a new row when `adding`, else the row named
    // `pickedName` gets all eight values. Texts are kept without their
    // leading and trailing blanks, the two amounts as the number they start
    // with (0 when none). A name and an address are required, and a name may
    // not be taken from another supplier.
    ActionResult save(const SupplierFields &typed, bool adding, const QString &pickedName);

    // Deletes the rows of that name (leading and trailing blanks ignored).
    ActionResult remove(const QString &name);

    // The printed supplier list under the company's header, by name.
    Loaded<Print::Report> report();
    static Print::Report report(const Print::CompanyProfile &company, const Rows &suppliers);

private:
    Database &m_db;
};
