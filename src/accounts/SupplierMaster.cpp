/*
 * Keeps suppliers in the table SupplierInfo and lays out their printed list. One column list
 * serves reading, inserting and printing, so a value's position in it ties the SQL, the typed
 * fields and the printed cells together. A save goes from checks on the typed texts, through the
 * test for a name in use, to an insert or an update, and ends in one commit. The name is the
 * supplier's key, so a changed name is also carried to the records that refer to it.
 */
#include "accounts/SupplierMaster.h"

#include "core/NameInUse.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/References.h"
#include "core/RequiredValues.h"
#include "core/SafeText.h"

namespace {

const QString kNotStored = QStringLiteral("The supplier could not be stored.");

// Columns of the list and of the print, in this order.
const QString kColumns = QStringLiteral(
    "sname, contactno, contactperson, tinno, address, remarks, purchaselimit, openingBal");

} // namespace

// The leading NULL puts sname in column 1, the value of kListKeyColumn. Another column placed
// before it would move the key a pick reads.
QString SupplierMaster::listQuery()
{
    return QStringLiteral("SELECT NULL AS SrNo, ") + kColumns
           + QStringLiteral(" FROM SupplierInfo ORDER BY rowid");
}

// A failed read and a missing supplier come back differently: the first as a failure, the second
// as a successful load with an empty optional. Callers have to test both.
Loaded<std::optional<SupplierFields>> SupplierMaster::find(const QString &name) const
{
    const Loaded<Rows> rows = m_db.read(QStringLiteral("The supplier could not be read."),
                                        QStringLiteral("SELECT ") + kColumns
                                            + QStringLiteral(" FROM SupplierInfo WHERE sname = ? "
                                                             "ORDER BY rowid LIMIT 1"),
                                        {trimBlanks(name)});
    if (!rows.ok())
        return rows.failure<std::optional<SupplierFields>>();
    if (rows->isEmpty())
        return std::optional<SupplierFields>();
    const Row r = rows->first();
    // A NULL amount becomes an empty text, not 0, so the two stay apart in the entry fields.
    const auto amount = [&r](int column) {
        return r.isNull(column) ? QString() : Numbers::numberText(r.number(column));
    };
    // Filled by position, so the order of kColumns must match the order of the members of
    // SupplierFields. All eight are strings, and two swapped columns would still compile.
    return std::optional<SupplierFields>(SupplierFields{r.text(0), r.text(1), r.text(2), r.text(3),
                                                        r.text(4), r.text(5), amount(6),
                                                        amount(7)});
}

ActionResult SupplierMaster::save(const SupplierFields &typed, bool adding,
                                  const QString &pickedName)
{
    // Trimmed before the check, so a name of nothing but blanks counts as missing. The same
    // trimmed text is then compared with the stored names and written.
    const QString name = trimBlanks(typed.name);
    const QString address = trimBlanks(typed.address);
    if (const std::optional<ActionResult> missing = firstMissing({
            {name, QStringLiteral("Please Enter Supplier Name"), QStringLiteral("TxtName")},
            {address, QStringLiteral("Please Enter Address"), QStringLiteral("TxtAddress")},
        }))
        return *missing;
    // The opening balance may be below 0 (an advance paid to the supplier).
    using namespace NumberRanges;
    // Judges the amounts as typed. The conversion further down takes just the number a text starts
    // with, 12 from "12abc", and reports nothing, so a bad amount has to be refused before it.
    if (const std::optional<ActionResult> refusal = firstRefusal(
            {{typed.purchaseLimit, Kind::Amount, validMessage(QStringLiteral("Purchase Limit")),
              QStringLiteral("TxtPurchaseLimit"), Presence::Optional},
             {typed.openingBalance, Kind::SignedAmount,
              validMessage(QStringLiteral("Opening Balance")), QStringLiteral("TxtOpeningBalance"),
              Presence::Optional}}))
        return *refusal;

    // A new supplier, or a change of name, may not take a name in use.
    Save save(m_db, kNotStored);
    // When a supplier is changed, its own present name is passed along; without it, a save that
    // leaves the name alone would find that name in use and be refused. A new supplier has no such
    // name.
    const Loaded<bool> taken = nameInUse(m_db, QStringLiteral("SupplierInfo"),
                                         QStringLiteral("sname"), name,
                                         adding ? QString() : trimBlanks(pickedName));
    // A check that could not be made is not the same as a free name: the answer is looked at only
    // after the read is known to have worked.
    if (!taken.ok())
        return taken.result();
    if (*taken)
        return ActionResult::refused(QStringLiteral("A Supplier with this name already exist"),
                                     QStringLiteral("TxtName"));

    // In the order of kColumns, which the INSERT relies on; the UPDATE spells out the same order
    // itself. An amount left empty is stored as 0, so find() later returns it as a number's text
    // and not as an empty one.
    const QVariantList values{name,
                              trimBlanks(typed.contactNo),
                              trimBlanks(typed.contactPerson),
                              trimBlanks(typed.tinNo),
                              address,
                              trimBlanks(typed.remarks),
                              Numbers::leadingNumber(typed.purchaseLimit),
                              Numbers::leadingNumber(typed.openingBalance)};
    if (adding) {
        // One question mark for each of the eight columns; a column added to kColumns needs one
        // more here and one more value above.
        if (!save.exec(QStringLiteral("INSERT INTO SupplierInfo (") + kColumns
                           + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       values))
            return save.failed();
        return save.commit(QStringLiteral("Inserted"));
    }

    // The picked name is bound as a ninth value, for the WHERE, because the first eight already
    // hold the new name. It is added to a copy, so the list itself stays at eight.
    if (!save.exec(QStringLiteral("UPDATE SupplierInfo SET sname = ?, contactno = ?, "
                                  "contactperson = ?, tinno = ?, address = ?, remarks = ?, "
                                  "purchaselimit = ?, openingBal = ? WHERE sname = ?"),
                   QVariantList(values) << pickedName))
        return save.failed();
    // An UPDATE that matches no row is no error in SQL, so the count has to be asked for. SQLite
    // counts matched rows even when their values stay the same, so saving an unchanged supplier
    // does not end up here.
    if (save.changes() == 0) {
        return ActionResult::refused(
            QStringLiteral("The supplier \"%1\" is no longer in the list; nothing was changed.")
                .arg(pickedName),
            QStringLiteral("TxtName"));
    }
    // The cheques written to the supplier follow a new name.
    if (!References().rename(save, Schema::Ref::Supplier, pickedName, name))
        return save.failed();
    // Committed only after the references have been renamed too, so the new name takes effect in
    // both places together.
    return save.commit(QStringLiteral("Updated"));
}

ActionResult SupplierMaster::remove(const QString &name)
{
    // A name that matches no row is not refused: the DELETE then removes nothing and the commit
    // goes ahead.
    Save save(m_db, QStringLiteral("The supplier could not be deleted."));
    if (!save.exec(QStringLiteral("DELETE FROM SupplierInfo WHERE sname = ?"), {trimBlanks(name)}))
        return save.failed();
    return save.commit();
}

// Reads the company and the suppliers, then leaves the layout to the static overload, which needs
// no database. Either read failing gives the same sentence with that read's own error text.
Loaded<Print::Report> SupplierMaster::report()
{
    const QString failure = QStringLiteral("The supplier list could not be printed.");
    const auto company = Print::CompanyProfile::read(m_db);
    if (!company.ok())
        return Loaded<Print::Report>::failed(failure, company.message());
    const Rows suppliers = m_db.select(QStringLiteral("SELECT ") + kColumns
                                       + QStringLiteral(" FROM SupplierInfo ORDER BY sname"));
    if (!suppliers.ok())
        return Loaded<Print::Report>::failed(failure, suppliers.error());
    return report(*company, suppliers);
}

Print::Report SupplierMaster::report(const Print::CompanyProfile &company, const Rows &suppliers)
{
    Print::Report report(QStringLiteral("Supplier List"));
    report.setPage(QPageSize(QPageSize::A4), QPageLayout::Landscape);

    Print::documentHeading(report, company, QStringLiteral("Supplier List"));

    // The columns match the cells added below one for one: the row's number, then the eight values
    // in the order of kColumns.
    Print::Table &table = report.addTable({
        {QStringLiteral("Sr. No."), 700, Qt::AlignRight},
        {QStringLiteral("Supplier Name"), 2600, Qt::AlignLeft, -1, true},
        {QStringLiteral("Contact No."), 1700, Qt::AlignLeft, -1, true},
        {QStringLiteral("Contact Person"), 1900, Qt::AlignLeft, -1, true},
        {QStringLiteral("TIN No"), 1600, Qt::AlignLeft, -1, true},
        {QStringLiteral("Address"), 0, Qt::AlignLeft, -1, true},
        {QStringLiteral("Remarks"), 2000, Qt::AlignLeft, -1, true},
        {QStringLiteral("Pur. Limit"), 1300, Qt::AlignRight, 2},
        {QStringLiteral("Op. Bal."), 1300, Qt::AlignRight, 2},
    });
    for (int r = 0; r < suppliers.size(); ++r) {
        const Row row = suppliers.at(r);
        // Numbered from 1 in the printed order, which is by name, so the numbers are not tied to
        // the stored rows.
        QVariantList cells{r + 1};
        for (int c = 0; c < 6; ++c)
            cells << row.text(c);
        // Passed as numbers, unlike the six texts before them, for the two columns set up with 2
        // decimals.
        cells << row.number(6) << row.number(7);
        table.addRow(cells);
    }
    Print::addPageOfPages(report);
    return report;
}
