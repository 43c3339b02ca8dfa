#include "sales/SaleBillLookUps.h"

#include "core/AccountGroups.h"
#include "core/AmountRules.h"
#include "core/Clock.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/NumberSeries.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "core/TextPrefix.h"
#include "masters/BatchCategory.h"
#include "masters/GodownRows.h"
#include "masters/ItemTerms.h"
#include "masters/UnitRateLookup.h"
#include "trade/ListedLines.h"
#include "trade/OrderBook.h"
#include "sales/SaleBillRows.h"

#include <QTime>

#include <cmath>

// The bill's opening and numbering, and what it looks up: its lines, the
// tax types, the doctor, patients and customers, an item's terms, a batch's
// stock and the sale order it draws on.

namespace {

using SaleBillRows::linesOf;
using SaleBillRows::linesSql;

const QString kNotNumbered = QStringLiteral("The new bill could not be numbered.");
// A bill of the type on another slip holding the number: bound as the type,
// the number and the slip. ixSalesNumber leads with the type and the number.
const QString kNumberHeldSql = QStringLiteral(
    "SELECT 1 FROM Sales WHERE BillType = ? AND BillNo = ? AND IssueSlipNo <> ? LIMIT 1");
const QString kNotOpened = QStringLiteral("The bill could not be opened.");

// The series of settings a bill type takes its numbers from, as the document
// register names it; a type of no series of its own takes the estimates'.
const DocumentKinds::Series &seriesOf(const QString &billType)
{
    if (const DocumentKinds::Series *series = DocumentKinds::seriesNamed(billType))
        return *series;
    return *DocumentKinds::seriesNamed(QStringLiteral("ESTIMATE"));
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
    bill.totals.discountPercent.reset();
    bill.grNo.clear();
    bill.packages.clear();
    bill.totals.due.reset();
    bill.totals.payment.reset();
    bill.billNo.clear();
    bill.saleOrder.clear();
    bill.billType.clear();
    bill.e1Sales = false;
    bill.patient.clear();
    bill.mobileNo.clear();
    bill.totals.charges.reset();
    bill.billTo.clear();
    bill.notes.clear();
    bill.station.clear();
}

} // namespace

std::optional<QString> SaleBillLookUps::seriesNumber(Save &save, const QString &billType,
                                                   qint64 counted) const
{
    const DocumentKinds::Series &series = seriesOf(billType);
    const Row settings = save.select(QStringLiteral("SELECT %1, %2, %3 FROM settings")
                                         .arg(series.mode, series.prefix, series.start))
                             .first();
    if (!save.ok())
        return std::nullopt;
    QString prefix;
    qint64 start = 0;
    if (settings.text(0) == QLatin1String("AUTO")) {
        prefix = settings.text(1);
        start = settings.value(2).toLongLong(); // no start reads 0
    }
    const QString type = billType.trimmed();
    qint64 bills = 0;
    if (m_policy.countsBills) {
        // ixSalesNumber leads with the type: the count walks that index only.
        const Scalar stored = save.scalar(
            QStringLiteral("SELECT count(*) FROM Sales WHERE BillType = ?"), {type});
        if (!save.ok())
            return std::nullopt;
        bills = stored.toLongLong();
    }
    const Loaded<QString> number = NumberSeries::firstFree(
        prefix, m_policy.firstNumber({counted, start, bills}), [&](const QString &text) -> Loaded<bool> {
            const Scalar held = save.scalar(
                QStringLiteral("SELECT 1 FROM Sales WHERE BillType = ? AND BillNo = ? LIMIT 1"),
                {type, text});
            if (!save.ok())
                return Loaded<bool>::failed(kNotNumbered, held.error());
            return held.hasRow();
        });
    if (!number.ok())
        return std::nullopt;
    return *number;
}

SaleLineEditor SaleBillLookUps::newLine() const
{
    SaleLineEditor line;
    line.pricing = m_policy.pricing;
    return line;
}

void SaleBillLookUps::calGrandTotal(SaleBill &bill) const
{
    bill.totals.calGrandTotal(bill.discountPercentEdited, bill.discountAmountEdited,
                              m_policy.dueFollowsNet);
}

ActionResult SaleBillLookUps::newInvoice(SaleBill &bill, const QString &user)
{
    bill.age.clear();
    bill.patient.clear();
    bill.mobileNo.clear();
    bill.billTo.clear();
    BillTotals &t = bill.totals;
    t.payment.reset();
    t.due.reset();
    bill.notes.clear();
    t.discountPercent = 0;
    t.discountAmount = 0;
    t.charges.reset();
    t.tendered.reset();
    t.change.reset();
    const QDateTime now = Clock::now();
    bill.billTime = m_policy.formDateIsDate ? Dates::toStored(now.date())
                                            : now.time().toString(QStringLiteral("h:mm:ss AP"));
    bill.user = user;
    if (bill.billType.isEmpty())
        return ActionResult::refused(QStringLiteral("Please Choose Bill Type First..."));
    bill.discountPercentEdited = false;
    bill.discountAmountEdited = false;
    const ActionResult result = takeNextNumbers(bill);
    if (!result.done)
        return result;
    bill.doctor.clear();
    bill.billDate = QDate::currentDate();
    bill.paymentAccount = QStringLiteral("Cash");
    bill.recompute(m_policy.dueFollowsNet);
    return result;
}

ActionResult SaleBillLookUps::renumberIfTaken(SaleBill &bill)
{
    if (!bill.numbersHandedOut)
        return ActionResult::succeeded();
    // ixSalesNumber leads with the type and the number; the slip is the key
    // of the other two.
    const Loaded<Rows> taken = m_db.read(
        kNotNumbered,
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM IssueSlips WHERE IssueSlipNo = ?1)"
                       " OR EXISTS (SELECT 1 FROM Sales WHERE IssueSlipNo = ?1),"
                       " EXISTS (SELECT 1 FROM Sales WHERE BillType = ?2 AND BillNo = ?3)"),
        {bill.issueSlip, trimBlanks(bill.billType), trimBlanks(bill.billNo)});
    if (!taken.ok())
        return taken.result();
    const bool slipTaken = taken->first().number(0) != 0;
    const bool billTaken = taken->first().number(1) != 0;
    if (!slipTaken && !billTaken)
        return ActionResult::succeeded();
    // The message names only what another bill took: a slip taken alone
    // moves the bill's number too, as the number follows the slip.
    const QString slip = QString::number(bill.issueSlip);
    const QString number = bill.billNo.trimmed();
    const QString what = slipTaken && billTaken
        ? QStringLiteral("Slip %1 and bill %2 were").arg(slip, number)
        : slipTaken ? QStringLiteral("Slip %1 was").arg(slip)
                    : QStringLiteral("Bill %1 was").arg(number);
    SaleBill renumbered = bill;
    const ActionResult result = takeNextNumbers(renumbered);
    if (!result.done)
        return result;
    renumbered.recompute(m_policy.dueFollowsNet);
    bill = renumbered;
    return ActionResult::succeeded(
        QStringLiteral("%1 taken by another bill meanwhile: this bill is now slip %2, bill %3.")
            .arg(what, QString::number(bill.issueSlip), bill.billNo.trimmed()));
}

ActionResult SaleBillLookUps::takeNextNumbers(SaleBill &bill)
{
    Save save(m_db, kNotNumbered);
    const Scalar highest = save.scalar(QStringLiteral("SELECT max(IssueSlipNo) FROM IssueSlips"));
    if (!save.ok())
        return save.failed();
    qint64 slip = 0;
    // The slip number the bill number counts from. The first slip of an empty
    // book counts as 1, whatever slip the settings keep, so the first bill
    // takes the starting number the settings window shows (it stores that
    // number less one) and the bills after it follow their slips.
    qint64 counted = 1;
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

    const std::optional<QString> number = seriesNumber(save, bill.billType, counted);
    if (!number)
        return save.failed();
    const Rows stored = save.select(linesSql(), {slip});
    if (!save.ok())
        return save.failed();
    const ActionResult result = save.commit();
    if (!result.done)
        return result;

    bill.issueSlip = slip;
    bill.billNo = *number;
    bill.numbersHandedOut = true;
    bill.lines = linesOf(stored);
    return result;
}

Loaded<SaleBill> SaleBillLookUps::load(const SaleBill &shown, qint64 slip)
{
    SaleBill bill = shown;
    // An opened slip is its own, whoever wrote it.
    bill.numbersHandedOut = false;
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
                bill.totals.discountPercent = h.number(QStringLiteral("DiscountValue"));
            take(h, "CForm", bill.age);
            if (!h.isNull(QStringLiteral("E1Sales")))
                bill.e1Sales = h.number(QStringLiteral("E1Sales")) != 0;
            take(h, "Patient", bill.patient);
            take(h, "FormDate", bill.billTime);
            take(h, "MobileNo", bill.mobileNo);
            if (!h.isNull(QStringLiteral("Octroi")))
                bill.totals.charges = h.number(QStringLiteral("Octroi"));
            take(h, "BillTo", bill.billTo);
            take(h, "Notes", bill.notes);
            take(h, "Station", bill.station);
            take(h, "Transaction", bill.paymentAccount);
            if (!h.isNull(QStringLiteral("GrNo")))
                bill.grNo = Numbers::numberText(h.number("GrNo"));
            take(h, "Transport", bill.transport);
            take(h, "PmNo", bill.packages);
            if (!h.isNull(QStringLiteral("Payment")))
                bill.totals.payment = h.number(QStringLiteral("Payment"));
            if (!h.isNull(QStringLiteral("PnF")))
                bill.totals.due = h.number(QStringLiteral("PnF"));
            take(h, "BillType", bill.billType);
            take(h, "user", bill.user);
            take(h, "TaxType", bill.taxType);
            const Done taxed = takeBillTax(bill);
            if (!taxed.ok())
                return taxed.failure<SaleBill>();
            // The discount amount follows the stored percent; tax, net
            // payable and due follow the lines.
            bill.discountPercentEdited = true;
            bill.recompute(m_policy.dueFollowsNet);
            return bill;
        }
    }
    // A slip without a bill: its fields are emptied, and the type, sale
    // order and number shown before stay, so a new bill keeps its number.
    // A number another slip's bill holds (the bill shown before was a stored
    // one) is that bill's: this slip is numbered afresh in the type's series.
    emptyBillFields(bill);
    if (slipRow->isEmpty())
        bill.totals.tendered.reset();
    Loaded<std::vector<SaleLine>> stored = lines(slip);
    if (!stored.ok())
        return stored.failure<SaleBill>();
    bill.lines = std::move(*stored);
    bill.billType = shown.billType;
    bill.saleOrder = shown.saleOrder;
    bill.billNo = shown.billNo;
    const Loaded<QString> own = ownNumber(bill);
    if (!own.ok())
        return own.failure<SaleBill>();
    bill.billNo = *own;
    bill.recompute(m_policy.dueFollowsNet);
    return bill;
}

Loaded<QString> SaleBillLookUps::ownNumber(const SaleBill &bill)
{
    const QString number = trimBlanks(bill.billNo);
    if (number.isEmpty())
        return bill.billNo;
    Save reading(m_db, kNotOpened);
    const Scalar held =
        reading.scalar(kNumberHeldSql, {trimBlanks(bill.billType), number, bill.issueSlip});
    if (!reading.ok())
        return Loaded<QString>::failed(kNotOpened, reading.error());
    if (!held.hasRow())
        return bill.billNo;
    // Nothing is written: the reads end as the save goes out of scope.
    const std::optional<QString> renumbered = seriesNumber(reading, bill.billType, bill.issueSlip);
    if (!renumbered)
        return Loaded<QString>::failed(kNotOpened, reading.error());
    return *renumbered;
}

Loaded<SaleBill> SaleBillLookUps::loadByBillNo(const SaleBill &shown, const QString &billNo)
{
    const Scalar slip = m_db.scalar(
        QStringLiteral("SELECT IssueSlipNo FROM Sales WHERE BillNo = ? ORDER BY IssueSlipNo LIMIT 1"),
        {billNo});
    if (!slip.ok())
        return Loaded<SaleBill>::failed(kNotOpened, slip.error());
    return load(shown, slip.toLongLong());
}

Loaded<std::vector<SaleLine>> SaleBillLookUps::lines(qint64 slip)
{
    const Loaded<Rows> rows = m_db.read(QStringLiteral("The bill's lines could not be read."),
                                        linesSql(), {slip});
    if (!rows.ok())
        return rows.failure<std::vector<SaleLine>>();
    return linesOf(*rows);
}

Loaded<std::optional<SaleBillLookUps::BillTax>> SaleBillLookUps::billTax(const QString &description)
{
    const Loaded<Rows> rows = m_db.read(
        QStringLiteral("The tax types could not be read."),
        SaleBillRows::billTaxSql(),
        {description.trimmed()});
    if (!rows.ok())
        return rows.failure<std::optional<BillTax>>();
    if (rows->isEmpty())
        return std::optional<BillTax>();
    const Row row = rows->first();
    return std::optional<BillTax>(BillTax{row.text(0), row.number(1)});
}

Done SaleBillLookUps::takeBillTax(SaleBill &bill)
{
    const Loaded<std::optional<BillTax>> tax = billTax(bill.taxType);
    if (!tax.ok())
        return tax.failure<void>();
    // A type no Tax row describes adds no bill tax.
    bill.taxDescription = *tax ? (*tax)->description : QString();
    bill.totals.taxPercent =
        *tax ? std::optional<double>((*tax)->rate) : std::optional<double>();
    return {};
}

Loaded<SaleBillLookUps::DoctorCheck> SaleBillLookUps::checkDoctor(const QString &name)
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

QString SaleBillLookUps::patientSearchSql()
{
    // Each patient's bills and dues as the file keeps them: a row a
    // patient, however many bills a name holds (years of counter sales
    // share the empty one).
    return QStringLiteral("SELECT '' AS SrNo, Patient, CForm AS Age, MobileNo, BillTo, Due"
                          " FROM PatientDues WHERE ")
        + TextPrefix::condition(QStringLiteral("Patient"))
        + QStringLiteral(" AND Bills > 0 ORDER BY Patient, CForm, MobileNo, BillTo");
}

QVariantList SaleBillLookUps::patientSearchValues(const QString &typed)
{
    // As typed: a % or _ is a character of the name.
    return TextPrefix::of(typed.trimmed()).values();
}

Loaded<Rows> SaleBillLookUps::patients(const QString &typed)
{
    return m_db.read(QStringLiteral("The patients could not be read."), patientSearchSql(),
                     patientSearchValues(typed));
}

Loaded<QStringList> SaleBillLookUps::parties()
{
    return AccountGroups::accountNames(m_db, m_policy.parties);
}

Loaded<QStringList> SaleBillLookUps::paymentAccounts()
{
    return AccountGroups::accountNames(m_db, AccountGroups::cashAndBank());
}

Loaded<QStringList> SaleBillLookUps::billToNames()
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

Loaded<QStringList> SaleBillLookUps::taxTypes()
{
    return m_db.readColumn(QStringLiteral("The tax types could not be read."),
                           QStringLiteral("SELECT description FROM Tax ORDER BY tax, description"));
}

Loaded<std::optional<double>> SaleBillLookUps::batchStock(const QString &itemCode,
                                                        const QString &batchNo)
{
    const Scalar sum = m_db.scalar(QStringLiteral("SELECT sum(Quantity) FROM LocationItem"
                                                  " WHERE ItemCode = ? AND BatchNo = ? AND ")
                                       + GodownRows::isBatchRow(),
                                   {trimBlanks(itemCode), trimBlanks(batchNo)});
    if (!sum.ok())
        return Loaded<std::optional<double>>::failed(
            QStringLiteral("The stock of the batch could not be read."), sum.error());
    if (sum.isNull())
        return std::optional<double>();
    return std::optional<double>(sum.toDouble());
}

Done SaleBillLookUps::remQty(SaleLineEditor &line)
{
    const Loaded<std::optional<double>> stock = batchStock(line.itemCode, line.batchNo);
    if (!stock.ok())
        return stock.failure<void>();
    if (*stock)
        line.message = line.remainingText(**stock);
    return {};
}

Loaded<bool> SaleBillLookUps::pickBatch(SaleLineEditor &line, const QVariantList &fields)
{
    if (!line.pickBatch(fields))
        return false;
    const Loaded<std::optional<BillTax>> tax = billTax(line.taxType);
    if (!tax.ok())
        return tax.failure<bool>();
    line.taxRate = *tax ? (*tax)->rate : 0;
    if (m_policy.proposedRate) {
        const std::optional<double> rate = m_policy.proposedRate(
            line.mrp, *tax ? std::optional<double>((*tax)->rate) : std::nullopt);
        if (rate)
            line.rate = *rate;
    }
    line.calculate();
    const Done stock = remQty(line);
    if (!stock.ok())
        return stock.failure<bool>();
    return true;
}

Loaded<std::optional<QString>> SaleBillLookUps::chooseCustomer(SaleBill &bill, SaleLineEditor &line,
                                                             const QString &name)
{
    using Found = std::optional<QString>;
    const QString customer = name.trimmed();
    if (customer.isEmpty())
        return Found();
    const Loaded<Rows> rows = m_db.read(
        QStringLiteral("The customer could not be read."),
        QStringLiteral("SELECT Address, City, ContactNo, EmailId, TINNo, LSTNo, DLNO, MaximumDays"
                       " FROM LedgerGroup WHERE Name = ? LIMIT 1"),
        {customer});
    if (!rows.ok())
        return rows.failure<Found>();
    if (rows->isEmpty())
        return Found();
    const Row row = rows->first();
    bill.billTo = row.text(0);
    bill.station = row.text(1);
    bill.mobileNo = row.text(2);
    line.discountPercent =
        row.isNull(7) ? std::optional<double>() : std::optional<double>(row.number(7));
    QStringList details;
    for (int column = 0; column < 7; ++column)
        details << row.text(column);
    return Found(details.join(QLatin1Char(',')));
}

Done SaleBillLookUps::takeLineTax(SaleLineEditor &line)
{
    const Loaded<std::optional<BillTax>> tax = billTax(line.taxType);
    if (!tax.ok())
        return tax.failure<void>();
    line.taxRate = *tax ? (*tax)->rate : 0;
    line.calculate();
    return {};
}

Done SaleBillLookUps::lookUpItem(SaleLineEditor &line, const QString &doctor)
{
    const ItemTermsLookup terms(m_db);
    const Loaded<std::optional<ItemTerms>> item = terms.find(line.category, line.itemCode);
    if (!item.ok())
        return item.failure<void>();
    const Loaded<std::optional<PartyPrice>> last =
        terms.lastPrice(QStringLiteral("The doctor's last price could not be read."), doctor,
                        line.category, line.itemCode);
    if (!last.ok())
        return last.failure<void>();
    if (const std::optional<ItemTerms> &found = *item) {
        line.description = found->description;
        line.rate = found->rate;
        line.discountPercent = found->discount;
        line.unit = found->unit;
    } else {
        line.description.clear();
        line.rate.reset();
        line.discountPercent.reset();
        line.unit.clear();
        line.taxRate = 0;
    }
    if (const std::optional<PartyPrice> &price = *last) {
        line.rate = price->rate;
        line.discountPercent = price->discount;
    }
    // The quantity counts in the item's own unit now.
    if (line.quantity && !std::isnan(*line.quantity))
        line.setQuantity(*line.quantity);
    line.calculate();
    return remQty(line);
}

Done SaleBillLookUps::unitRate(SaleLineEditor &line)
{
    const Loaded<UnitRateData> data =
        UnitRateLookup(m_db).find(line.category, line.itemCode, line.unit);
    if (!data.ok())
        return data.failure<void>();
    // An unknown item empties the rate.
    line.rate = ::unitRate(*data, RateText::TwoDecimals);
    line.calculate();
    return {};
}

std::optional<ActionResult> SaleBillLookUps::refusesBill(qint64 slip, const QString &billType,
                                                       const QString &billNo)
{
    const QString what = QStringLiteral("The stored bill could not be read.");
    // A bill's lines took their stock by the rule of the window that sold it;
    // only that window may change them or give that stock back.
    const Loaded<Rows> stored = m_db.read(
        what, QStringLiteral("SELECT BillType, FormDate FROM Sales WHERE IssueSlipNo = ? LIMIT 1"),
        {slip});
    if (!stored.ok())
        return stored.result();
    if (!stored->isEmpty()) {
        const BillPolicy &seller =
            BillPolicy::soldBy(stored->first().text(0), stored->first().text(1));
        if (&seller != &m_policy)
            return ActionResult::refused(seller.belongsHere);
    }
    const QString number = trimBlanks(billNo);
    // A number is one bill's within its type, whichever window shows it: a
    // second bill under it would take the first one's pair.
    if (!number.isEmpty()) {
        const Scalar held = m_db.scalar(kNumberHeldSql, {trimBlanks(billType), number, slip});
        if (!held.ok())
            return ActionResult::failed(what, held.error());
        if (held.hasRow())
            return ActionResult::refused(
                QStringLiteral("Invoice No. already used by another bill."),
                QStringLiteral("TxtBillNo"));
    }
    return std::nullopt;
}

Loaded<std::optional<SaleBillLookUps::SaleOrder>> SaleBillLookUps::LoadSO(SaleBill &bill)
{
    using Found = std::optional<SaleOrder>;
    const QString number = trimBlanks(bill.saleOrder);
    if (number.isEmpty())
        return Found();
    // The order as the sale order window stores it.
    const OrderPolicy policy = OrderPolicy::sale();
    OrderBook orders(m_db, policy);
    const Loaded<std::optional<OrderHeaderRow>> head = orders.header(number);
    if (!head.ok())
        return head.failure<Found>();
    if (!head->has_value())
        return Found();
    Loaded<SaleOrderLines> lines =
        SaleOrderLines::read(orders, number, AmountRules::Rounding::HalfEven);
    if (!lines.ok())
        return lines.failure<Found>();
    const OrderHeaderRow &header = **head;
    const qsizetype location = policy.headerExtras.indexOf(QStringLiteral("Location"));
    SaleOrder order{header.orderNo, header.party, header.extras.value(location).toString(),
                    std::move(lines->lines)};
    bill.doctor = order.customer;
    return Found(std::move(order));
}

QList<QStringList> SaleBillLookUps::orderCells(const SaleOrder &order)
{
    return numberedRows(order.lines, [](const SaleOrderLine &line) {
        return QStringList{line.category, line.itemCode, line.description}
               + figureCells({line.quantity, line.rate, line.discount, line.totalDiscount,
                              line.amount})
               + QStringList{line.unit};
    });
}

ActionResult SaleBillLookUps::takeOrderLine(const SaleBill &bill, const SaleOrder &order, int row,
                                          SaleLineEditor &line, const Ask &ask,
                                          const QDate &today)
{
    if (!ask(QStringLiteral("Want to Sale from Sale Order??")))
        return ActionResult::refused(QString());
    line.category.clear();
    if (bill.issueSlip <= 0 || row < 0 || row >= int(order.lines.size()))
        return ActionResult::refused(QString());
    const SaleOrderLine &from = order.lines[size_t(row)];
    // An order names no batch, and a line never sells without one: the
    // order sells from the item's batch the counter would sell first, the
    // earliest expiry that the bill still takes (its month not begun before
    // the day) with stock left. Its expiry and MRP are the batch's.
    const QString unread = QStringLiteral("The stock of the item could not be read.");
    const Loaded<Rows> batch = m_db.read(
        unread,
        QStringLiteral("SELECT l.BatchNo, l.Location, coalesce((SELECT p.MRP FROM PurchaseItems p"
                       " WHERE p.ItemCode = l.ItemCode AND p.BatchNo = l.BatchNo"
                       " AND p.Category = ?2 ORDER BY p.rowid DESC LIMIT 1),"
                       " (SELECT i.Rate FROM ItemInfo i WHERE i.ItemCode = l.ItemCode"
                       " AND i.Category = ?2 LIMIT 1), 0)"
                       " FROM LocationItem l WHERE l.ItemCode = ?1 AND %1 AND %2"
                       " AND l.Quantity > 0 AND date(l.Location, 'start of month') >= ?3"
                       " ORDER BY l.Location, l.rowid LIMIT 1")
            .arg(GodownRows::isBatchRow(QStringLiteral("l")),
                 BatchCategory::belongsTo(QStringLiteral("l"), QStringLiteral("?2"))),
        {from.itemCode, from.category, Dates::toStored(today)});
    if (!batch.ok())
        return batch.result();
    if (batch->isEmpty())
        return ActionResult::refused(
            QStringLiteral("%1 has no batch in stock that has not expired: the order's line"
                           " cannot be sold.")
                .arg(from.description),
            QStringLiteral("CmdUp"));
    // The stock of the item: batches carry no godown, so the item's own
    // figure is the stock the order can draw on.
    const Scalar stock = m_db.scalar(
        QStringLiteral("SELECT Quantity FROM ItemInfo WHERE ItemCode = ? AND Category = ? LIMIT 1"),
        {from.itemCode, from.category});
    if (!stock.ok())
        return ActionResult::failed(unread, stock.error());
    const Row picked = batch->first();
    const QDate expires = Dates::fromStored(picked.text(1));
    line.category = from.category;
    line.itemCode = from.itemCode;
    line.description = from.description;
    line.batchNo = picked.text(0);
    // Expiry is kept by the month: the first of it, as a pick gives it.
    line.expiry = QDate(expires.year(), expires.month(), 1);
    line.mrp = picked.number(2);
    line.rate = from.rate;
    line.discountPercent = from.discount;
    line.unit = from.unit;
    line.setQuantity(from.quantity);
    line.itemFixed = true;
    line.calculate();
    line.message = QStringLiteral(" %1,  Only %2 %3 Remaining.. At %4 ")
                       .arg(line.description, Numbers::stockText(stock.toDouble()), line.unit,
                            order.location);
    return ActionResult::succeeded(QStringList(), QStringLiteral("CmdAdd"));
}
