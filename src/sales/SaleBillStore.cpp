#include "sales/SaleBillStore.h"

#include "core/AccountGroups.h"
#include "core/Dates.h"
#include "core/NumberSeries.h"
#include "core/Numbers.h"

#include <QTime>

namespace {

const QString kNotNumbered = QStringLiteral("The new bill could not be numbered.");
const QString kNotOpened = QStringLiteral("The bill could not be opened.");

const QString kLinesSql = QStringLiteral(
    "SELECT i.Category, i.ItemCode, f.Description, i.Unit, i.BatchNo,"
    " substr(i.ExpDate, 6, 2) || '-' || substr(i.ExpDate, 3, 2),"
    " i.Quantity, i.FreeQty, i.Rate, i.Discount, i.TaxType, i.TotalTax, i.Total, i.TotalDis"
    " FROM SaleItems i JOIN ItemInfo f ON f.ItemCode = i.ItemCode AND f.Category = i.Category"
    " WHERE i.IssueSlipNo = ? ORDER BY i.rowid");

std::vector<SaleLine> linesOf(const Rows &rows)
{
    std::vector<SaleLine> lines;
    lines.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const Row row = rows.at(r);
        lines.push_back({row.text(0), row.text(1), row.text(2), row.text(3), row.text(4),
                         row.text(5), row.number(6), row.number(7), row.number(8),
                         row.number(9), row.text(10), row.number(11), row.number(12),
                         row.number(13)});
    }
    return lines;
}

// The settings columns of a bill type's series.
struct SeriesColumns
{
    const char *mode;
    const char *prefix;
    const char *start;
};

SeriesColumns seriesOf(const QString &billType)
{
    if (billType == QLatin1String("TAX"))
        return {"SaleBillMode", "SaleBillPrefix", "SaleNoStart"};
    if (billType == QLatin1String("RETAIL"))
        return {"RetailInvoiceMode", "RetailInvoicePrefix", "RetailNoStart"};
    return {"EstimateNoMode", "EstimateNoPrefix", "EstimateStartNo"};
}

// A column with no value leaves what the window showed.
void take(const Row &row, const char *column, QString &target)
{
    if (!row.isNull(QLatin1String(column)))
        target = row.text(QLatin1String(column));
}

// What the empty paths of a load clear.
void emptyBillFields(SaleBill &bill)
{
    bill.totals.discountPercent.clear();
    bill.grNo.clear();
    bill.packages.clear();
    bill.totals.due.clear();
    bill.totals.payment.clear();
    bill.billNo.clear();
    bill.saleOrder.clear();
    bill.billType.clear();
    bill.e1Sales = false;
    bill.patient.clear();
    bill.mobileNo.clear();
    bill.totals.charges.clear();
    bill.billTo.clear();
    bill.notes.clear();
    bill.station.clear();
}

} // namespace

ActionResult SaleBillStore::newInvoice(SaleBill &bill, const QString &user)
{
    bill.age.clear();
    bill.patient.clear();
    bill.mobileNo.clear();
    bill.billTo.clear();
    BillTotals &t = bill.totals;
    t.payment.clear();
    t.due.clear();
    bill.notes.clear();
    t.discountPercent = QStringLiteral("0");
    t.discountAmount = QStringLiteral("0");
    t.charges.clear();
    t.tendered.clear();
    t.change.clear();
    bill.billTime = QTime::currentTime().toString(QStringLiteral("h:mm:ss AP"));
    bill.user = user;
    if (bill.billType.isEmpty())
        return ActionResult::refused(QStringLiteral("Please Choose Bill Type First..."));
    bill.discountPercentEdited = false;
    bill.discountAmountEdited = false;

    Save save(m_db, kNotNumbered);
    const Scalar highest = save.scalar(QStringLiteral("SELECT max(IssueSlipNo) FROM IssueSlips"));
    if (!save.ok())
        return save.failed();
    qint64 slip = 0;
    qint64 counted = 0; // the slip number the bill number counts from
    if (highest.isNull()) {
        const Scalar stored = save.scalar(QStringLiteral("SELECT issueslipno FROM settings"));
        if (!save.ok())
            return save.failed();
        if (!stored.hasRow()) {
            save.fail(QStringLiteral("The settings row is missing."));
            return save.failed();
        }
        // With no slip given out yet and none kept, the first slip is 1.
        slip = stored.isNull() ? 1 : stored.toLongLong();
    } else {
        slip = highest.toLongLong() + 1;
        counted = slip;
        if (!save.exec(QStringLiteral("UPDATE settings SET issueslipno = ?"), {slip}))
            return save.failed();
    }

    const SeriesColumns series = seriesOf(bill.billType);
    const Row settings = save.select(QStringLiteral("SELECT %1, %2, %3 FROM settings")
                                         .arg(QLatin1String(series.mode),
                                              QLatin1String(series.prefix),
                                              QLatin1String(series.start)))
                             .first();
    if (!save.ok())
        return save.failed();
    QString prefix;
    qint64 start = 0;
    if (settings.text(0) == QLatin1String("AUTO")) {
        prefix = settings.text(1);
        start = settings.value(2).toLongLong(); // no start reads 0
    }
    const QString type = bill.billType.trimmed();
    const Loaded<QString> number = NumberSeries::firstFree(
        prefix, m_policy.firstNumber({counted, start}), [&](const QString &text) -> Loaded<bool> {
            const Scalar held = save.scalar(
                QStringLiteral("SELECT 1 FROM Sales WHERE BillType = ? AND BillNo = ? LIMIT 1"),
                {type, text});
            if (!save.ok())
                return Loaded<bool>::failed(kNotNumbered, held.error());
            return held.hasRow();
        });
    if (!number.ok())
        return save.failed();
    const Rows stored = save.select(kLinesSql, {slip});
    if (!save.ok())
        return save.failed();
    const ActionResult result = save.commit();
    if (!result.done)
        return result;

    bill.issueSlip = slip;
    bill.billNo = *number;
    bill.doctor.clear();
    bill.billDate = QDate::currentDate();
    bill.paymentAccount = QStringLiteral("Cash");
    bill.lines = linesOf(stored);
    bill.recompute();
    return result;
}

Loaded<SaleBill> SaleBillStore::load(const SaleBill &shown, qint64 slip)
{
    SaleBill bill = shown;
    const Loaded<Rows> slipRow = m_db.read(
        kNotOpened, QStringLiteral("SELECT CName, SaleOrder FROM IssueSlips WHERE IssueSlipNo = ?"),
        {slip});
    if (!slipRow.ok())
        return slipRow.failure<SaleBill>();
    bill.issueSlip = slip;
    if (!slipRow->isEmpty()) {
        const Row issued = slipRow->first();
        take(issued, "CName", bill.doctor);
        take(issued, "SaleOrder", bill.saleOrder);
        const Loaded<Rows> header = m_db.read(
            kNotOpened, QStringLiteral("SELECT * FROM Sales WHERE IssueSlipNo = ?"), {slip});
        if (!header.ok())
            return header.failure<SaleBill>();
        if (!header->isEmpty()) {
            const Row h = header->first();
            Loaded<std::vector<SaleLine>> stored = lines(slip);
            if (!stored.ok())
                return stored.failure<SaleBill>();
            bill.lines = std::move(*stored);
            take(h, "BillNo", bill.billNo);
            if (!h.isNull(QStringLiteral("BillDate")))
                bill.billDate = Dates::fromStored(h.text(QStringLiteral("BillDate")));
            if (!h.isNull(QStringLiteral("DiscountValue")))
                bill.totals.discountPercent = Numbers::numberText(h.number("DiscountValue"));
            take(h, "CForm", bill.age);
            if (!h.isNull(QStringLiteral("E1Sales")))
                bill.e1Sales = h.number(QStringLiteral("E1Sales")) != 0;
            take(h, "Patient", bill.patient);
            take(h, "FormDate", bill.billTime);
            take(h, "MobileNo", bill.mobileNo);
            if (!h.isNull(QStringLiteral("Octroi")))
                bill.totals.charges = Numbers::numberText(h.number("Octroi"));
            take(h, "BillTo", bill.billTo);
            take(h, "Notes", bill.notes);
            take(h, "Station", bill.station);
            take(h, "Transaction", bill.paymentAccount);
            if (!h.isNull(QStringLiteral("GrNo")))
                bill.grNo = Numbers::numberText(h.number("GrNo"));
            take(h, "Transport", bill.transport);
            take(h, "PmNo", bill.packages);
            if (!h.isNull(QStringLiteral("Payment")))
                bill.totals.payment = Numbers::numberText(h.number("Payment"));
            if (!h.isNull(QStringLiteral("PnF")))
                bill.totals.due = Numbers::numberText(h.number("PnF"));
            take(h, "BillType", bill.billType);
            take(h, "user", bill.user);
            take(h, "TaxType", bill.taxType);
            const Done taxed = takeBillTax(bill);
            if (!taxed.ok())
                return taxed.failure<SaleBill>();
            // The discount amount follows the stored percent; tax, net
            // payable and due follow the lines.
            bill.discountPercentEdited = true;
            bill.recompute();
            return bill;
        }
    }
    // A slip without a bill: its fields are emptied, and the type, sale
    // order and number shown before stay, so a new bill keeps its number.
    emptyBillFields(bill);
    if (slipRow->isEmpty())
        bill.totals.tendered.clear();
    Loaded<std::vector<SaleLine>> stored = lines(slip);
    if (!stored.ok())
        return stored.failure<SaleBill>();
    bill.lines = std::move(*stored);
    bill.billType = shown.billType;
    bill.saleOrder = shown.saleOrder;
    bill.billNo = shown.billNo;
    bill.recompute();
    return bill;
}

Loaded<SaleBill> SaleBillStore::loadByBillNo(const SaleBill &shown, const QString &billNo)
{
    const Scalar slip = m_db.scalar(
        QStringLiteral("SELECT IssueSlipNo FROM Sales WHERE BillNo = ? ORDER BY IssueSlipNo LIMIT 1"),
        {billNo});
    if (!slip.ok())
        return Loaded<SaleBill>::failed(kNotOpened, slip.error());
    return load(shown, slip.toLongLong());
}

Loaded<std::vector<SaleLine>> SaleBillStore::lines(qint64 slip)
{
    const Loaded<Rows> rows = m_db.read(QStringLiteral("The bill's lines could not be read."),
                                        kLinesSql, {slip});
    if (!rows.ok())
        return rows.failure<std::vector<SaleLine>>();
    return linesOf(*rows);
}

Loaded<std::optional<SaleBillStore::BillTax>> SaleBillStore::billTax(const QString &description)
{
    const Loaded<Rows> rows = m_db.read(
        QStringLiteral("The tax types could not be read."),
        QStringLiteral("SELECT description, tax FROM Tax WHERE description = ? LIMIT 1"),
        {description.trimmed()});
    if (!rows.ok())
        return rows.failure<std::optional<BillTax>>();
    if (rows->isEmpty())
        return std::optional<BillTax>();
    const Row row = rows->first();
    return std::optional<BillTax>(BillTax{row.text(0), row.number(1)});
}

Done SaleBillStore::takeBillTax(SaleBill &bill)
{
    const Loaded<std::optional<BillTax>> tax = billTax(bill.taxType);
    if (!tax.ok())
        return tax.failure<void>();
    // A type no Tax row describes adds no bill tax.
    bill.taxDescription = *tax ? (*tax)->description : QString();
    bill.totals.taxPercent = *tax ? Numbers::numberText((*tax)->rate) : QString();
    return {};
}

Loaded<SaleBillStore::DoctorCheck> SaleBillStore::checkDoctor(const QString &name)
{
    const QString doctor = name.trimmed();
    if (doctor.isEmpty())
        return DoctorCheck{};
    const Loaded<Rows> rows = m_db.read(
        QStringLiteral("The ledger accounts could not be read."),
        QStringLiteral("SELECT GroupName FROM LedgerGroup WHERE Name = ? LIMIT 1"), {doctor});
    if (!rows.ok())
        return rows.failure<DoctorCheck>();
    if (rows->isEmpty())
        return DoctorCheck{false, QStringLiteral("Please Select from List!")};
    return DoctorCheck{true, doctor + QStringLiteral(" @ Account : ") + rows->first().text(0)};
}

QString SaleBillStore::patientSearchSql()
{
    return QStringLiteral(
        "SELECT '' AS SrNo, Patient, CForm AS Age, MobileNo, BillTo, total(PnF) AS Due FROM Sales"
        " WHERE Patient LIKE ?"
        " GROUP BY Patient, CForm, MobileNo, BillTo"
        " ORDER BY Patient, CForm, MobileNo, BillTo");
}

QVariantList SaleBillStore::patientSearchValues(const QString &typed)
{
    return {typed.trimmed() + QLatin1Char('%')};
}

Loaded<Rows> SaleBillStore::patients(const QString &typed)
{
    return m_db.read(QStringLiteral("The patients could not be read."), patientSearchSql(),
                     patientSearchValues(typed));
}

Loaded<QStringList> SaleBillStore::parties()
{
    return AccountGroups::accountNames(m_db, m_policy.parties);
}

Loaded<QStringList> SaleBillStore::paymentAccounts()
{
    return AccountGroups::accountNames(m_db, AccountGroups::cashAndBank());
}

Loaded<QStringList> SaleBillStore::billToNames()
{
    // A handful of names over years of bills: each name is one step along
    // the index to the next greater one, never a pass over every bill.
    return m_db.readColumn(
        QStringLiteral("The bill-to names could not be read."),
        QStringLiteral("WITH RECURSIVE names(name) AS ("
                       " SELECT (SELECT min(BillTo) FROM Sales WHERE BillTo > '')"
                       " UNION ALL"
                       " SELECT (SELECT min(BillTo) FROM Sales WHERE BillTo > name)"
                       " FROM names WHERE name IS NOT NULL)"
                       " SELECT name FROM names WHERE name IS NOT NULL"));
}

Loaded<QStringList> SaleBillStore::taxTypes()
{
    return m_db.readColumn(QStringLiteral("The tax types could not be read."),
                           QStringLiteral("SELECT description FROM Tax ORDER BY description"));
}
