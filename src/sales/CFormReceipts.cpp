#include "sales/CFormReceipts.h"

#include "core/Database.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/RequiredValues.h"
#include "core/RowReads.h"
#include "core/Schema.h"
#include "core/TextPrefix.h"

namespace {

const QString kCFormBill = Schema::cFormBill(QStringLiteral("S"));

// The customer's C-form bills, by slip name (IssueSlips(CName, IDate)) and
// then by slip (ixSalesSlip): the order and the index are named, or SQLite
// walks every C-form bill (ixSalesCForm) or every form of the shop for each
// client, however few slips he has.
const QString kCustomerBills = QStringLiteral(
    " FROM IssueSlips I CROSS JOIN Sales S INDEXED BY ixSalesSlip ON S.IssueSlipNo = I.IssueSlipNo"
    " WHERE I.CName = ? AND ") + kCFormBill;

const QString kCovered = QStringLiteral(
    "EXISTS (SELECT 1 FROM CForms F WHERE F.BillType = S.BillType AND F.BillNo = S.BillNo)");

CFormReceipts::Bill billOf(const Row &row)
{
    return {row.text(0), row.text(1), row.text(2)};
}

} // namespace

PagedQuery CFormReceipts::customersQuery(const QString &typed)
{
    // Kept as the bills and slips are written (Schema::kept): the join of
    // years of bills to their slips is never read at the window's open. The
    // names are the table's key, compared without regard to case as the key
    // is, so a prefix is a range of it and a page reads on after its last
    // name.
    const TextPrefix prefix = TextPrefix::of(typed);
    const QString select = QStringLiteral(
        "SELECT CName FROM CFormCustomers WHERE Bills > 0 AND CName >= ? AND CName < ?");
    const QString order = QStringLiteral(" ORDER BY CName");
    return {select + order,
            {prefix.from, prefix.below},
            KeysetOrder{select + QStringLiteral(" AND CName > ?") + order, {0}}};
}

Loaded<QStringList> CFormReceipts::customers()
{
    const PagedQuery query = customersQuery(QString());
    return m_db.readColumn(QStringLiteral("The C-form customers could not be read."), query.sql,
                           query.values);
}

Loaded<QList<CFormReceipts::Bill>> CFormReceipts::pending(const QString &customer)
{
    // The slips with an uncovered C-form bill are kept (Schema::kept), and
    // lead (CROSS JOIN keeps the order): each bill of theirs, found by its
    // slip (the index named, or SQLite walks every C-form bill for each), is
    // tested as before and its slips joined for the name by number alone (+
    // keeps the name's index out), so the read grows with the shop's
    // uncovered bills, not with its C-form bills or the client's slips.
    return readEach<Bill, QList>(
        m_db, QStringLiteral("The pending C-form bills could not be read."),
        QStringLiteral("SELECT S.BillType, S.BillNo, S.BillDate FROM UncoveredCFormSlips U"
                       " CROSS JOIN Sales S INDEXED BY ixSalesSlip ON S.IssueSlipNo = U.IssueSlipNo"
                       " CROSS JOIN IssueSlips I ON I.IssueSlipNo = S.IssueSlipNo"
                       " WHERE +I.CName = ? AND ")
            + kCFormBill + QStringLiteral(" AND NOT ") + kCovered
            + QStringLiteral(" ORDER BY S.BillDate, S.IssueSlipNo, S.BillType, S.BillNo"),
        {customer.trimmed()}, billOf);
}

Loaded<QStringList> CFormReceipts::formNumbers(const QString &customer)
{
    return m_db.readColumn(QStringLiteral("The received C forms could not be read."),
                           QStringLiteral("SELECT DISTINCT F.FormNo FROM IssueSlips I"
                                          " CROSS JOIN Sales S INDEXED BY ixSalesSlip"
                                          " ON S.IssueSlipNo = I.IssueSlipNo"
                                          " CROSS JOIN CForms F ON F.BillType = S.BillType"
                                          " AND F.BillNo = S.BillNo"
                                          " WHERE I.CName = ? AND ")
                               + kCFormBill
                               + QStringLiteral(" AND trim(F.FormNo) <> '' ORDER BY F.FormNo"),
                           {customer.trimmed()});
}

Loaded<QList<CFormReceipts::Bill>> CFormReceipts::billsOf(const QString &customer,
                                                          const QString &formNo)
{
    return readEach<Bill, QList>(
        m_db, QStringLiteral("The bills of the C form could not be read."),
        QStringLiteral("SELECT S.BillType, S.BillNo, S.BillDate") + kCustomerBills
            + QStringLiteral(" AND EXISTS (SELECT 1 FROM CForms F WHERE F.BillType = S.BillType"
                             " AND F.BillNo = S.BillNo AND F.FormNo = ?)"
                             " ORDER BY S.BillDate, S.IssueSlipNo"),
        {customer.trimmed(), formNo.trimmed()}, billOf);
}

ActionResult CFormReceipts::add(const QString &customer, const QString &formNo,
                                const QDate &formDate, const QList<Bill> &bills)
{
    if (const std::optional<ActionResult> missing = firstMissing({
            {customer.trimmed(), QStringLiteral("Please select valid customer name"),
             QStringLiteral("CmbCustomer")},
            {formNo.trimmed(), QStringLiteral("Please enter valid 'C' Form No."),
             QStringLiteral("TxtCFormNo")},
        }))
        return *missing;
    Save save(m_db, QStringLiteral("The C form could not be recorded."));
    const DocumentKinds::Kind &cForm = DocumentKinds::of(DocumentKinds::Id::CForm);
    for (const Bill &bill : bills) {
        // A bill is covered by one form: a second "&Add" moves it.
        if (!DocumentKinds::removePart(save, cForm, {bill.billType, bill.billNo})
            || !save.exec(QStringLiteral("INSERT INTO CForms (BillType, BillNo, FormNo, FormDate)"
                                         " VALUES (?, ?, ?, ?)"),
                          {bill.billType, bill.billNo, formNo.trimmed(), Dates::toStored(formDate)}))
            return save.failed();
    }
    return save.commit();
}

ActionResult CFormReceipts::remove(const QString &formNo, const Bill &bill)
{
    Save save(m_db, QStringLiteral("The bill could not be taken off its C form."));
    if (!DocumentKinds::removePart(save, DocumentKinds::of(DocumentKinds::Id::CForm),
                                   {bill.billType.trimmed(), bill.billNo.trimmed()},
                                   formNo.trimmed()))
        return save.failed();
    return save.commit();
}
