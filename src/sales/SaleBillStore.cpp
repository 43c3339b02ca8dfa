#include "sales/SaleBillStore.h"

#include "core/AccountGroups.h"
#include "core/AmountRules.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/LineBoxChecks.h"
#include "core/NumberSeries.h"
#include "core/Postings.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "core/Schema.h"
#include "core/TextPrefix.h"
#include "masters/GodownRows.h"
#include "masters/StockMoves.h"
#include "masters/ItemTerms.h"
#include "masters/UnitRateLookup.h"
#include "trade/ListedLines.h"
#include "trade/OrderBook.h"
#include "sales/LinePricing.h"
#include "sales/SaleReturnPair.h"

#include <QTime>

#include <cmath>

namespace {

// A bill tax type's description and rate.
const QString kBillTaxSql =
    QStringLiteral("SELECT description, tax FROM Tax WHERE description = ? LIMIT 1");

const QString kNotNumbered = QStringLiteral("The new bill could not be numbered.");
// A bill of the type on another slip holding the number: bound as the type,
// the number and the slip. ixSalesNumber leads with the type and the number.
const QString kNumberHeldSql = QStringLiteral(
    "SELECT 1 FROM Sales WHERE BillType = ? AND BillNo = ? AND IssueSlipNo <> ? LIMIT 1");
const QString kNotOpened = QStringLiteral("The bill could not be opened.");

const QString kLinesSql = QStringLiteral(
    "SELECT i.Category, i.ItemCode, f.Description, i.Unit, i.BatchNo,"
    " substr(i.ExpDate, 6, 2) || '-' || substr(i.ExpDate, 3, 2),"
    " i.Quantity, i.FreeQty, i.Rate, i.Discount, i.TaxType, i.TotalTax, i.Total, i.TotalDis,"
    " i.MRP"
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
                         row.number(13), row.number(14)});
    }
    return lines;
}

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

std::optional<QString> SaleBillStore::seriesNumber(Save &save, const QString &billType,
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

SaleLineEditor SaleBillStore::newLine() const
{
    SaleLineEditor line;
    line.pricing = m_policy.pricing;
    return line;
}

void SaleBillStore::calGrandTotal(SaleBill &bill) const
{
    bill.totals.calGrandTotal(bill.discountPercentEdited, bill.discountAmountEdited,
                              m_policy.dueFollowsNet);
}

ActionResult SaleBillStore::newInvoice(SaleBill &bill, const QString &user)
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
    bill.billTime = m_policy.formDateIsDate
        ? Dates::toStored(QDate::currentDate())
        : QTime::currentTime().toString(QStringLiteral("h:mm:ss AP"));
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
    bill.recompute(m_policy.dueFollowsNet);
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

Loaded<QString> SaleBillStore::ownNumber(const SaleBill &bill)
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
        kBillTaxSql,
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
    bill.totals.taxPercent =
        *tax ? std::optional<double>((*tax)->rate) : std::optional<double>();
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
    // Each patient's bills and dues as the file keeps them: a row a
    // patient, however many bills a name holds (years of counter sales
    // share the empty one).
    return QStringLiteral("SELECT '' AS SrNo, Patient, CForm AS Age, MobileNo, BillTo, Due"
                          " FROM PatientDues WHERE ")
        + TextPrefix::condition(QStringLiteral("Patient"))
        + QStringLiteral(" AND Bills > 0 ORDER BY Patient, CForm, MobileNo, BillTo");
}

QVariantList SaleBillStore::patientSearchValues(const QString &typed)
{
    // As typed: a % or _ is a character of the name.
    return TextPrefix::of(typed.trimmed()).values();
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
                           QStringLiteral("SELECT description FROM Tax ORDER BY tax, description"));
}

namespace {

const QString kLineNotSaved = QStringLiteral("The bill line could not be saved.");
const QString kLineNotDeleted = QStringLiteral("The bill line could not be deleted.");
const QString kLineUnread = QStringLiteral("The bill line could not be read.");

double number(const QString &text)
{
    return Numbers::leadingNumber(text);
}

double round2(double value)
{
    return Numbers::roundHalfEven(value, 2);
}

// A figure of the line editor or the totals as the store counts it: no
// figure, or a typed text that is no number (refused before anything is
// written), is 0.
using NumberRanges::counted;

// The bill header as the window shows it at this moment.
bool writeHeader(Save &save, const SaleBill &bill)
{
    const BillTotals &t = bill.totals;
    return save.exec(QStringLiteral("DELETE FROM Sales WHERE IssueSlipNo = ?"), {bill.issueSlip})
        && save.exec(Schema::insertStatement(QStringLiteral("Sales")),
                     {bill.issueSlip, trimBlanks(bill.billNo), Dates::toStored(bill.billDate),
                      counted(t.discountPercent), counted(t.discountAmount),
                      trimBlanks(bill.transport), trimBlanks(bill.packages), counted(t.due),
                      counted(t.payment), trimBlanks(bill.billType), trimBlanks(bill.taxType),
                      Numbers::numberText(number(bill.age)), bill.e1Sales ? 1 : 0,
                      trimBlanks(bill.patient), bill.billTime, trimBlanks(bill.mobileNo),
                      trimBlanks(bill.billTo), QString(), bill.notes, trimBlanks(bill.station),
                      counted(t.charges), trimBlanks(bill.paymentAccount), t.taxAmount,
                      t.billAmount, t.netPayable, trimBlanks(bill.user),
                      trimBlanks(bill.doctor)});
}

// A removed slip takes its bill's posting pairs along (the sale's and its
// returns'), found by the type and number the bill was stored under; a bill
// never numbered posted nothing. A pair about to be written again under the
// same document (`replaced`) is left to Postings::replacePair, which removes
// it itself.
bool removeBillPostings(Save &save, qint64 slip, const Postings::Document *replaced = nullptr)
{
    const std::optional<std::vector<Postings::Document>> posted =
        DocumentKinds::documentsOn(save, QStringLiteral("Sales"), slip);
    if (!posted)
        return false;
    for (const Postings::Document &document : *posted) {
        if ((!replaced || document != *replaced) && !Postings::remove(save, document))
            return false;
    }
    return true;
}

// A bill is in the books from its first line on, saved or not: each Add and
// removal writes its header with the totals of the lines then stored and its
// pair at that header's net, so the sale report, the stock register and the
// ledgers count the same bills. The pairs under the type and number the slip's
// header held before go first (a bill renumbered keeps nothing under the old
// number), and the returns' pair follows the bill. A bill without lines or
// without a number posts nothing.
bool writeHeaderAndPair(Save &save, const SaleBill &bill)
{
    const QString number = trimBlanks(bill.billNo);
    const Postings::Document document{QStringLiteral("Sale"), trimBlanks(bill.billType), number};
    const bool posts = !bill.lines.empty() && !number.isEmpty();
    if (!removeBillPostings(save, bill.issueSlip, posts ? &document : nullptr)
        || !writeHeader(save, bill))
        return false;
    if (!posts)
        return SaleReturnPair::post(save, bill.issueSlip);
    const std::optional<Postings::Account> party = Postings::account(save, trimBlanks(bill.doctor));
    return party
        && Postings::replacePair(save, document, bill.billDate, *party,
                                 {QStringLiteral("Sale Accounts"), QStringLiteral("Sale Accounts")},
                                 bill.totals.netPayable)
        && SaleReturnPair::post(save, bill.issueSlip);
}

// The bill's lines read again inside the save, for the grid after it.
std::optional<std::vector<SaleLine>> linesIn(Save &save, qint64 slip)
{
    const Rows rows = save.select(kLinesSql, {slip});
    if (!save.ok())
        return std::nullopt;
    return linesOf(rows);
}

// The bill with the lines its slip holds inside the save.
bool withStoredLines(Save &save, SaleBill &bill)
{
    std::optional<std::vector<SaleLine>> lines = linesIn(save, bill.issueSlip);
    if (!lines)
        return false;
    bill.lines = std::move(*lines);
    return true;
}

} // namespace

Loaded<std::optional<double>> SaleBillStore::batchStock(const QString &itemCode,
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

Done SaleBillStore::remQty(SaleLineEditor &line)
{
    const Loaded<std::optional<double>> stock = batchStock(line.itemCode, line.batchNo);
    if (!stock.ok())
        return stock.failure<void>();
    if (*stock)
        line.message = line.remainingText(**stock);
    return {};
}

Loaded<bool> SaleBillStore::pickBatch(SaleLineEditor &line, const QVariantList &fields)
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

Loaded<std::optional<QString>> SaleBillStore::chooseCustomer(SaleBill &bill, SaleLineEditor &line,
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

Done SaleBillStore::takeLineTax(SaleLineEditor &line)
{
    const Loaded<std::optional<BillTax>> tax = billTax(line.taxType);
    if (!tax.ok())
        return tax.failure<void>();
    line.taxRate = *tax ? (*tax)->rate : 0;
    line.calculate();
    return {};
}

Done SaleBillStore::lookUpItem(SaleLineEditor &line, const QString &doctor)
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

Done SaleBillStore::unitRate(SaleLineEditor &line)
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

Loaded<bool> SaleBillStore::hasReturns(const PickedLine &picked)
{
    const Loaded<Rows> returns = m_db.read(
        QStringLiteral("The returns of the line could not be read."),
        QStringLiteral("SELECT 1 FROM Cust_Replacement"
                       " WHERE IssueSlipNo = ? AND ItemCode = ? AND BatchNo = ? LIMIT 1"),
        {picked.slip, picked.itemCode, picked.batchNo});
    if (!returns.ok())
        return returns.failure<bool>();
    return !returns->isEmpty();
}

std::optional<ActionResult> SaleBillStore::refusesBill(qint64 slip, const QString &billType,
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

namespace {

// The typed boxes of a line, each within its range, after the checks above
// that name the first fault of each field.
std::optional<ActionResult> lineRefusal(const SaleLineEditor &line)
{
    using namespace NumberRanges;
    if (std::optional<ActionResult> refusal = firstRefusal(
            {LineBoxChecks::quantity(line.quantity), LineBoxChecks::freeQty(line.freeQty),
             LineBoxChecks::rate(line.rate),
             {line.discountPercent, Kind::Percentage,
              QStringLiteral("Please enter valid discount..."), QStringLiteral("txtDisVal"),
              Presence::Optional},
             // Worked out, but the user may type over them: what is stored.
             {line.discountAmount, Kind::Amount, validMessage(QStringLiteral("Tot. Discount")),
              QStringLiteral("txtTotDisc"), Presence::Optional},
             {line.taxAmount, Kind::Amount, validMessage(QStringLiteral("Tot. Tax")),
              QStringLiteral("txtMTaxAmount"), Presence::Optional}}))
        return refusal;
    // The MRP comes with the batch; a stored figure out of range is not sold
    // on.
    return NumberRanges::refusal(line.mrp, Kind::Amount, validMessage(QStringLiteral("MRP")),
                   QStringLiteral("TxtRate"));
}

// The typed figures under the grid that the save stores; an empty box
// stands for nothing.
std::optional<ActionResult> totalsRefusal(const BillTotals &totals)
{
    using namespace NumberRanges;
    const struct
    {
        std::optional<double> figure;
        Kind kind;
        QString message;
        const char *focus;
    } figures[] = {
        {totals.payment, Kind::Amount, QStringLiteral("Please Enter Valid Payment!"), "TxtPayment"},
        {totals.discountPercent, Kind::Percentage, validMessage(QStringLiteral("Discount")),
         "TxtDiscount"},
        {totals.discountAmount, Kind::Amount, validMessage(QStringLiteral("Discount")),
         "TxtTotalDiscount"},
        {totals.charges, Kind::Amount, validMessage(QStringLiteral("Carrying Cost")), "TxtOctroi"}};
    for (const auto &f : figures) {
        if (!f.figure)
            continue;
        if (std::optional<ActionResult> refused =
                refusal(*f.figure, f.kind, f.message, QString::fromLatin1(f.focus)))
            return refused;
    }
    return std::nullopt;
}

} // namespace

// A line on its way into the bill: the editor's figures read once, and the
// key it is stored under. A picked line keeps its key: item and batch are the
// ones it was stored under.
struct SaleBillStore::AddedLine
{
    std::optional<PickedLine> picked;
    QString category;
    QString itemCode;
    QString batchNo;
    QString unit;
    QString taxType;
    QString expiry;         // as stored
    double quantity = 0;    // as typed, to three places
    double rate = 0;
    double discountPercent = 0;
    double discountAmount = 0;
    double taxAmount = 0;
    double total = 0;
    double freeQty = 0;
    double mrp = 0;

    explicit AddedLine(const SaleLineEditor &line)
        : picked(line.picked),
          category(picked ? picked->category : trimBlanks(line.category)),
          itemCode(picked ? picked->itemCode : trimBlanks(line.itemCode)),
          batchNo(picked ? picked->batchNo : trimBlanks(line.batchNo)),
          unit(trimBlanks(line.unit)),
          taxType(trimBlanks(line.taxType)),
          expiry(Dates::toStored(line.expiry)),
          // The line keeps the quantity as typed (to three places); its
          // stock is worked out from it by the bill's rule.
          quantity(Numbers::typedQuantity(counted(line.quantity))),
          rate(counted(line.rate)),
          discountPercent(counted(line.discountPercent)),
          discountAmount(counted(line.discountAmount)),
          taxAmount(counted(line.taxAmount)),
          total(counted(line.total)),
          freeQty(counted(line.freeQty)),
          mrp(line.mrp)
    {
    }
};

std::optional<ActionResult> SaleBillStore::addRefusal(const SaleBill &bill,
                                                      const SaleLineEditor &line,
                                                      const QDate &today)
{
    const double quantity = counted(line.quantity);
    const double rate = counted(line.rate);
    if (bill.issueSlip <= 0)
        return ActionResult::refused(QStringLiteral("Issue Slip Not Found! Please Make It First..."),
                                     QStringLiteral("CmdNewS"));
    if (const std::optional<ActionResult> refusal =
            refusesBill(bill.issueSlip, bill.billType, bill.billNo))
        return refusal;
    if (trimBlanks(bill.doctor).isEmpty())
        return ActionResult::refused(m_policy.noParty, QStringLiteral("CmbCustomer"));
    if (!line.expiry.isValid() || line.expiry < today)
        return ActionResult::refused(QStringLiteral("Please Check Exp. Date!"),
                                     QStringLiteral("DTPExp"));
    // A description typed without a pick names no item: its line would
    // be stored under no item code, and no grid would show it.
    if (trimBlanks(line.description).isEmpty() || trimBlanks(line.itemCode).isEmpty())
        return ActionResult::refused(QStringLiteral("Please select Item"),
                                     QStringLiteral("TxtDescription"));
    if (line.rate && !std::isnan(*line.rate) && rate <= 0)
        return ActionResult::refused(QStringLiteral("Please enter valid rate..."),
                                     QStringLiteral("TxtRate"));
    if (quantity <= 0)
        return LineBoxChecks::noQuantity();
    if (rate <= 0)
        return LineBoxChecks::noRate();
    // Past 100 % the line would lower the bill; below 0 it would sell above
    // the rate shown.
    const double lineDiscount = counted(line.discountPercent);
    if (lineDiscount < 0 || lineDiscount > 100)
        return ActionResult::refused(QStringLiteral("Please enter valid discount..."),
                                     QStringLiteral("txtDisVal"));
    return lineRefusal(line);
}

std::optional<ActionResult> SaleBillStore::returnsRefusal(const std::optional<PickedLine> &picked)
{
    if (!picked)
        return std::nullopt;
    const Loaded<bool> returned = hasReturns(*picked);
    if (!returned.ok())
        return returned.result();
    if (*returned)
        return ActionResult::refused(QStringLiteral("This line has returns and cannot be changed."));
    return std::nullopt;
}

std::optional<ActionResult> SaleBillStore::stockRefusal(const AddedLine &added,
                                                        std::optional<double> stock, double typed,
                                                        double givenBack, const Ask &ask)
{
    if (!stock)
        return std::nullopt;
    // The exact figure: a third of a strip is one tablet, not 0.33 of it.
    const double available = *stock + (m_policy.stockQuestionCountsPickedLine ? givenBack : 0);
    const double packs = m_policy.pricing.packs ? LinePricing::packFactor(added.unit) : 1;
    if (round2(packs * available) < typed
        && !ask(QStringLiteral("Only %1 remaining...\r\nMay I issue the item?")
                    .arg(Numbers::stockText(available))))
        // No: the quantity is to be lowered, not the question asked again.
        return ActionResult::refused(QString(), QStringLiteral("TxtQuantity"));
    return std::nullopt;
}

std::optional<ActionResult> SaleBillStore::slipRefusal(const SaleBill &bill, const QString &doctor,
                                                       const Ask &ask, bool &newSlip)
{
    const Loaded<Rows> slipRow = m_db.read(
        kLineNotSaved, QStringLiteral("SELECT CName FROM IssueSlips WHERE IssueSlipNo = ? LIMIT 1"),
        {bill.issueSlip});
    if (!slipRow.ok())
        return slipRow.result();
    newSlip = slipRow->isEmpty();
    if (newSlip) {
        const Loaded<Rows> account = m_db.read(
            kLineNotSaved, QStringLiteral("SELECT 1 FROM LedgerGroup WHERE Name = ? LIMIT 1"),
            {doctor});
        if (!account.ok())
            return account.result();
        if (account->isEmpty())
            return ActionResult::refused(QStringLiteral("Party's Record Not Found!"),
                                         QStringLiteral("CmbCustomer"));
    } else if (slipRow->first().text(0) != doctor
               && !ask(QStringLiteral("Do you want to change customer name?"))) {
        return ActionResult::refused(
            QStringLiteral("Different Customer Found for the same issue slip No."),
            QStringLiteral("CmbCustomer"));
    }
    return std::nullopt;
}

namespace {

// The slip row under the bill's doctor, date and sale order.
bool writeSlip(Save &save, const SaleBill &bill, bool newSlip)
{
    const QString billDate = Dates::toStored(bill.billDate);
    return newSlip
        ? save.exec(Schema::insertStatement(QStringLiteral("IssueSlips")),
                    {bill.issueSlip, bill.doctor, billDate, trimBlanks(bill.saleOrder)})
        : save.exec(QStringLiteral("UPDATE IssueSlips SET CName = ?, IDate = ?, SaleOrder = ?"
                                   " WHERE IssueSlipNo = ?"),
                    {bill.doctor, billDate, trimBlanks(bill.saleOrder), bill.issueSlip});
}

} // namespace

bool SaleBillStore::writeLine(Save &save, qint64 slip, const AddedLine &added, double givenBack)
{
    // A line always holds in stock what its stored quantity takes by the
    // bill's rule: a change moves the difference between what the line took
    // before and what it takes now, so the Adds of a line and its removal
    // (or the bill's deletion) cancel exactly.
    double takenBefore = givenBack;
    double takenNow = m_policy.stockQuantity(added.quantity, added.unit);
    const QVariantList key{slip, added.itemCode, added.category, added.batchNo};
    if (added.picked) {
        if (!save.exec(QStringLiteral("UPDATE SaleItems SET Quantity = ?, Rate = ?, Discount = ?,"
                                      " TotalDis = ?, Unit = ?, TaxType = ?, TotalTax = ?, Total = ?"
                                      " WHERE IssueSlipNo = ? AND ItemCode = ? AND Category = ?"
                                      " AND BatchNo = ?"),
                       QVariantList{added.quantity, added.rate, added.discountPercent,
                                    added.discountAmount, added.unit, added.taxType,
                                    added.taxAmount, added.total}
                           + key))
            return false;
        if (save.changes() == 0) {
            save.fail(QStringLiteral("The line is no longer on the bill."));
            return false;
        }
    } else {
        // An equal line of the slip (same item and batch) takes this one in.
        const Rows equal = save.select(
            QStringLiteral("SELECT rowid, Quantity, TotalDis, TotalTax, Total, Unit FROM SaleItems"
                           " WHERE IssueSlipNo = ? AND ItemCode = ? AND Category = ?"
                           " AND BatchNo = ? LIMIT 1"),
            key);
        if (!save.ok())
            return false;
        bool written = false;
        if (equal.isEmpty()) {
            written = save.exec(
                Schema::insertStatement(QStringLiteral("SaleItems")),
                {slip, added.category, added.itemCode, added.unit, added.quantity, added.rate,
                 added.discountPercent, added.discountAmount, added.taxType, added.taxAmount,
                 added.total, added.expiry, added.batchNo, added.freeQty, added.mrp});
        } else {
            const Row stored = equal.first();
            const double merged = Numbers::typedQuantity(stored.number(1) + added.quantity);
            takenBefore = m_policy.stockQuantity(stored.number(1), stored.text(5));
            takenNow = m_policy.stockQuantity(merged, added.unit);
            const AmountRules::Figures sum = AmountRules::mergedLine(
                {.discount = stored.number(2), .tax = stored.number(3), .total = stored.number(4)},
                {.discount = added.discountAmount, .tax = added.taxAmount, .total = added.total});
            written = save.exec(
                QStringLiteral("UPDATE SaleItems SET Quantity = ?, Rate = ?, Discount = ?,"
                               " TotalDis = ?, Unit = ?, TaxType = ?, TotalTax = ?,"
                               " Total = ?, MRP = ? WHERE rowid = ?"),
                {merged, added.rate, added.discountPercent, sum.discount, added.unit,
                 added.taxType, sum.tax, sum.total, added.mrp, stored.value(0)});
        }
        if (!written)
            return false;
    }
    return StockMoves::move(save, added.category, added.itemCode, added.batchNo,
                            takenBefore - takenNow);
}

namespace {

// The doctor's last price of the item, for the next bill.
bool logLastPrice(Save &save, const QString &doctor, const QString &category,
                  const QString &itemCode, double rate, double discountPercent)
{
    return save.exec(QStringLiteral("DELETE FROM PriceHistory"
                                    " WHERE CName = ? AND ItemCode = ? AND Category = ?"),
                     {doctor, itemCode, category})
        && save.exec(Schema::insertStatement(QStringLiteral("PriceHistory")),
                     {doctor, category, itemCode, rate, discountPercent});
}

} // namespace

bool SaleBillStore::rewriteHeader(Save &save, SaleBill &bill)
{
    // The header carries the totals of the lines now stored, so a bill left
    // unsaved after this line still agrees with its lines.
    if (!withStoredLines(save, bill))
        return false;
    // The discount amount stays; its percent follows the new bill amount.
    bill.discountPercentEdited = false;
    bill.discountAmountEdited = true;
    bill.recompute(m_policy.dueFollowsNet);
    return writeHeaderAndPair(save, bill);
}

Loaded<SaleBillStore::BatchFigures> SaleBillStore::batchFigures(const QString &itemCode,
                                                                 const QString &batchNo)
{
    // The expiry stands on the batch's first row (a bare column beside the
    // one min() is that row's); the stock is the sum of its rows.
    const Loaded<Rows> rows = m_db.read(
        QStringLiteral("The stock of the batch could not be read."),
        QStringLiteral("SELECT Location, min(rowid), sum(Quantity) FROM LocationItem"
                       " WHERE ItemCode = ? AND BatchNo = ? AND ")
            + GodownRows::isBatchRow(),
        {trimBlanks(itemCode), trimBlanks(batchNo)});
    if (!rows.ok())
        return rows.failure<BatchFigures>();
    const Row row = rows->first();
    BatchFigures figures;
    figures.expiry = row.text(0);
    if (!row.isNull(2))
        figures.stock = row.number(2);
    return figures;
}

void SaleBillStore::takeBatchExpiry(SaleLineEditor &line, const BatchFigures &batch)
{
    // A stored line keeps the expiry it was sold with.
    if (line.picked || trimBlanks(line.batchNo).isEmpty())
        return;
    const QDate expires = Dates::fromStored(batch.expiry);
    // Expiry is kept by the month: the first of it, as the pick gives it.
    if (expires.isValid())
        line.expiry = QDate(expires.year(), expires.month(), 1);
}

ActionResult SaleBillStore::addLine(SaleBill &bill, SaleLineEditor &line, const Ask &ask,
                                    const QDate &today)
{
    // The batch is read once for its expiry and its stock: a picked line's
    // under the key it is stored under.
    const Loaded<BatchFigures> batch =
        line.picked ? batchFigures(line.picked->itemCode, line.picked->batchNo)
                    : batchFigures(line.itemCode, line.batchNo);
    if (!batch.ok())
        return batch.result();
    // The line's expiry is its batch's, whatever date the box was given: an
    // expired batch is refused by what it is, and the line stores its date.
    takeBatchExpiry(line, *batch);
    if (const std::optional<ActionResult> refusal = addRefusal(bill, line, today))
        return *refusal;
    const AddedLine added(line);
    if (const std::optional<ActionResult> refusal = returnsRefusal(added.picked))
        return *refusal;
    // The stock question. A changed line gives its old quantity back first.
    const double givenBack =
        added.picked ? m_policy.stockQuantity(added.picked->quantity, added.picked->unit) : 0;
    if (const std::optional<ActionResult> refusal =
            stockRefusal(added, batch->stock, counted(line.quantity), givenBack, ask))
        return *refusal;
    // The slip: a new one needs the doctor's account; one stored under
    // another doctor changes hands only when the user says so.
    SaleBill updated = bill;
    updated.doctor = trimBlanks(bill.doctor);
    bool newSlip = false;
    if (const std::optional<ActionResult> refusal = slipRefusal(bill, updated.doctor, ask, newSlip))
        return *refusal;

    Save save(m_db, kLineNotSaved);
    if (!writeSlip(save, updated, newSlip) || !writeLine(save, bill.issueSlip, added, givenBack)
        || !logLastPrice(save, updated.doctor, added.category, added.itemCode, added.rate,
                         added.discountPercent)
        || !rewriteHeader(save, updated))
        return save.failed();
    const ActionResult result = save.commit(QString(), QStringLiteral("TxtDescription"));
    if (!result.done)
        return result;

    bill = updated;
    line.cancel();
    return result;
}

Done SaleBillStore::pickLine(const SaleBill &bill, int row, SaleLineEditor &line)
{
    if (row < 0 || row >= int(bill.lines.size()))
        return {};
    const SaleLine &shown = bill.lines[size_t(row)];
    const Loaded<Rows> stored = m_db.read(
        kLineUnread,
        QStringLiteral("SELECT BatchNo, ExpDate, FreeQty, Quantity, MRP, Rate, Discount, Unit,"
                       " TaxType, TotalTax, Total FROM SaleItems WHERE IssueSlipNo = ?"
                       " AND ItemCode = ? AND Category = ? AND BatchNo = ? LIMIT 1"),
        {bill.issueSlip, shown.itemCode, shown.category, shown.batchNo});
    if (!stored.ok())
        return stored.failure<void>();
    SaleLineEditor picked = line;
    picked.category = shown.category;
    picked.itemCode = shown.itemCode;
    picked.description = shown.description;
    picked.batchNo = shown.batchNo;
    picked.itemFixed = false;
    PickedLine key{bill.issueSlip, shown.category, shown.itemCode, shown.batchNo, {}, 0};
    if (!stored->isEmpty()) {
        const Row r = stored->first();
        picked.batchNo = r.text(0);
        const QDate expiry = Dates::fromStored(r.text(1));
        if (expiry.isValid())
            picked.expiry = expiry;
        picked.freeQty = r.number(2);
        picked.mrp = r.number(4);
        picked.rate = r.number(5);
        picked.discountPercent = r.number(6);
        picked.unit = r.text(7);
        picked.setQuantity(r.number(3));
        picked.taxType = r.text(8);
        key.unit = picked.unit;
        key.quantity = r.number(3);
        const Done taxed = takeLineTax(picked);
        if (!taxed.ok())
            return taxed;
        picked.taxAmount = r.number(9);
        picked.total = r.number(10);
    }
    picked.picked = key;
    line = picked;
    return {};
}

ActionResult SaleBillStore::deleteLine(SaleBill &bill, SaleLineEditor &line, const Ask &ask)
{
    if (!line.picked)
        return ActionResult::refused(m_policy.noLinePicked);
    const PickedLine picked = *line.picked;
    // The bill shown is rewritten under its number with the lines left.
    const bool shownBill = picked.slip == bill.issueSlip;
    if (const std::optional<ActionResult> refusal =
            refusesBill(picked.slip, shownBill ? bill.billType : QString(),
                        shownBill ? bill.billNo : QString()))
        return *refusal;
    const Loaded<bool> returned = hasReturns(picked);
    if (!returned.ok())
        return returned.result();
    if (*returned)
        return ActionResult::refused(QStringLiteral("This line has returns and cannot be changed."));

    const bool remove = ask(QStringLiteral("Want to continue...?"));
    // What the slip keeps: with the line gone, its other lines.
    const Scalar kept = m_db.scalar(
        QStringLiteral("SELECT count(*) FROM SaleItems WHERE IssueSlipNo = ?%1")
            .arg(remove ? QStringLiteral(" AND NOT (ItemCode = ? AND Category = ? AND BatchNo = ?)")
                        : QString()),
        remove ? QVariantList{picked.slip, picked.itemCode, picked.category, picked.batchNo}
               : QVariantList{picked.slip});
    if (!kept.ok())
        return ActionResult::failed(kLineNotDeleted, kept.error());
    const bool lastLine = kept.toLongLong() == 0;
    const bool removeSlip =
        lastLine
        && ask(QStringLiteral("No Item remaining for this issue slip no. Should I delete this slip too?"));

    Save save(m_db, kLineNotDeleted);
    bool deleted = false;
    if (remove) {
        // Only a line still stored gives its stock back, and it gives back
        // what it holds as stored now, which is what its Adds took.
        const QVariantList key{picked.slip, picked.itemCode, picked.category, picked.batchNo};
        const Rows stored = save.select(QStringLiteral("SELECT Quantity, Unit FROM SaleItems"
                                                       " WHERE IssueSlipNo = ? AND ItemCode = ?"
                                                       " AND Category = ? AND BatchNo = ?"),
                                        key);
        if (!save.ok()
            || !save.exec(QStringLiteral("DELETE FROM SaleItems WHERE IssueSlipNo = ?"
                                         " AND ItemCode = ? AND Category = ? AND BatchNo = ?"),
                          key))
            return save.failed();
        deleted = !stored.isEmpty();
        double givenBack = 0;
        for (int r = 0; r < stored.size(); ++r)
            givenBack += m_policy.stockQuantity(stored.at(r).number(0), stored.at(r).text(1));
        if (deleted
            && !StockMoves::move(save, picked.category, picked.itemCode, picked.batchNo, givenBack))
            return save.failed();
    }
    // The slip's rows go from the tables the three sale bills share.
    if (removeSlip
        && (!removeBillPostings(save, picked.slip)
            || !DocumentKinds::removeRows(save, DocumentKinds::of(DocumentKinds::Id::RetailBill),
                                          picked.slip)))
        return save.failed();
    SaleBill updated = bill;
    if (!withStoredLines(save, updated))
        return save.failed();
    updated.recompute(m_policy.dueFollowsNet);
    // A stored header follows its lines, as after an Add, and its pair with
    // it. A bill left without lines sells nothing: it posts nothing until
    // lines are added again.
    if (deleted && lastLine && !removeSlip && !removeBillPostings(save, picked.slip))
        return save.failed();
    if (deleted && !removeSlip && picked.slip == bill.issueSlip) {
        const Rows header = save.select(
            QStringLiteral("SELECT 1 FROM Sales WHERE IssueSlipNo = ? LIMIT 1"), {picked.slip});
        if (!save.ok() || (!header.isEmpty() && !writeHeaderAndPair(save, updated)))
            return save.failed();
    }
    // "Deleted" tells of a line or a slip gone, never of a No.
    const ActionResult result = lastLine && (deleted || removeSlip)
        ? save.commit(QStringLiteral("Deleted"), QStringLiteral("TxtDescription"))
        : save.commit(QString(), QStringLiteral("TxtDescription"));
    if (!result.done)
        return result;

    bill = updated;
    if (removeSlip) {
        bill.issueSlip = 0;
        bill.doctor.clear();
    }
    line.cancel();
    return result;
}

namespace {

// A failure of the save is shown titled "Error".
ActionResult asSaveFailure(ActionResult result)
{
    result.kind = MessageKind::Information;
    result.title = QStringLiteral("Error");
    return result;
}

} // namespace

std::optional<ActionResult> SaleBillStore::saveRefusal(const SaleBill &bill)
{
    if (trimBlanks(bill.billNo).isEmpty())
        return ActionResult::refused(QStringLiteral("Please Enter Bill No."),
                                     QStringLiteral("TxtBillNo"));
    // An empty party would take the slip's doctor away and post the bill to
    // no account.
    if (trimBlanks(bill.doctor).isEmpty())
        return ActionResult::refused(m_policy.noParty, QStringLiteral("CmbCustomer"));
    // A payment below nothing would leave more due than the bill is worth.
    if (BillTotals::counted(bill.totals.payment) < 0)
        return ActionResult::refused(QStringLiteral("Please Enter Valid Payment!"),
                                     QStringLiteral("TxtPayment"));
    return totalsRefusal(bill.totals);
}

std::optional<ActionResult> SaleBillStore::storedRefusal(Save &saving, const SaleBill &bill,
                                                         QString &partyGroup)
{
    const Rows account = saving.select(
        QStringLiteral("SELECT GroupName FROM LedgerGroup WHERE Name = ? LIMIT 1"),
        {trimBlanks(bill.doctor)});
    if (!saving.ok())
        return asSaveFailure(saving.failed());
    if (account.isEmpty())
        return ActionResult::refused(QStringLiteral("Party's Record Not Found!"),
                                     QStringLiteral("CmbCustomer"));
    partyGroup = account.first().text(0);
    // A slip is stored with its first line; a header without it could never
    // be opened again.
    const Rows slip = saving.select(
        QStringLiteral("SELECT 1 FROM IssueSlips WHERE IssueSlipNo = ? LIMIT 1"), {bill.issueSlip});
    if (!saving.ok())
        return asSaveFailure(saving.failed());
    if (slip.isEmpty())
        return ActionResult::refused(QStringLiteral("Issue Slip Not Found! Please Make It First..."),
                                     QStringLiteral("CmdNewS"));
    // A bill of no lines would post a sale of nothing and offer to print it.
    const Rows lines = saving.select(
        QStringLiteral("SELECT 1 FROM SaleItems WHERE IssueSlipNo = ? LIMIT 1"), {bill.issueSlip});
    if (!saving.ok())
        return asSaveFailure(saving.failed());
    if (lines.isEmpty())
        return ActionResult::refused(QStringLiteral("Please add at least one item."),
                                     QStringLiteral("TxtDescription"));
    return refusesBill(bill.issueSlip, bill.billType, trimBlanks(bill.billNo));
}

bool SaleBillStore::workOut(Save &saving, SaleBill &saved)
{
    // What the bill stores and posts is worked out again from its stored
    // lines and its own discount, tax type, charges and payment, so a figure
    // left in a box by a change the bill never saw is never posted.
    const Rows billTax = saving.select(kBillTaxSql, {trimBlanks(saved.taxType)});
    if (!saving.ok() || !withStoredLines(saving, saved))
        return false;
    saved.taxDescription = billTax.isEmpty() ? QString() : billTax.first().text(0);
    saved.totals.taxPercent = billTax.isEmpty() ? std::optional<double>()
                                                : std::optional<double>(billTax.first().number(1));
    // Both discount boxes as the bill holds them: the amount is what it takes off.
    const bool percentEdited = saved.discountPercentEdited;
    const bool amountEdited = saved.discountAmountEdited;
    saved.discountPercentEdited = false;
    saved.discountAmountEdited = false;
    saved.recompute(m_policy.dueFollowsNet);
    saved.discountPercentEdited = percentEdited;
    saved.discountAmountEdited = amountEdited;
    return true;
}

namespace {

// The bill's header, its slip, its balance-sheet row, its posting pair and
// its returns' pair, as worked out. The pair of the bill as last stored goes
// first, so a bill whose type or number changed keeps no posting under the
// old one.
bool postBill(Save &saving, const SaleBill &saved, const QString &partyGroup)
{
    const BillTotals &t = saved.totals;
    const QString slipText = QString::number(saved.issueSlip);
    const QString charges =
        Numbers::numberText(AmountRules::billCharges(t.taxAmount, BillTotals::counted(t.charges)));
    const Postings::Document document{QStringLiteral("Sale"), trimBlanks(saved.billType),
                                      saved.billNo};
    const Postings::Account debit{partyGroup, saved.doctor};
    const Postings::Account credit{QStringLiteral("Sale Accounts"), QStringLiteral("Sale Accounts")};
    return removeBillPostings(saving, saved.issueSlip, &document) && writeHeader(saving, saved)
        && saving.exec(QStringLiteral("UPDATE IssueSlips SET CName = ?, IDate = ?"
                                      " WHERE IssueSlipNo = ?"),
                       {saved.doctor, Dates::toStored(saved.billDate), saved.issueSlip})
        && saving.exec(QStringLiteral("INSERT INTO BalanceSheet (EntryNo, LiabilityHead,"
                                      " LiabilityAmount, AssetHead, AssetAmount, Source, SlipNo)"
                                      " VALUES (1, 'Current Liabilities', ?, 'Current Assets', ?,"
                                      " 'Sale', ?)"),
                       {charges, charges, slipText})
        && Postings::replacePair(saving, document, saved.billDate, debit, credit, t.netPayable)
        // The returns' pair follows the bill to its party, type and number.
        && SaleReturnPair::post(saving, saved.issueSlip);
}

} // namespace

bool SaleBillStore::fillPrintTable(Save &saving, const SaleBill &saved)
{
    // The print table holds this bill only, every value as text.
    if (!saving.exec(QStringLiteral("DELETE FROM tmpSaleItems")))
        return false;
    const QString slipText = QString::number(saved.issueSlip);
    const QString printRow =
        Schema::insertStatement(QStringLiteral("tmpSaleItems"));
    int serial = 0;
    for (const SaleLine &line : saved.lines) {
        ++serial;
        const QString quantity = m_policy.printsFreeAndMrp
            ? Numbers::numberText(line.quantity) + QLatin1Char('+')
                + Numbers::numberText(line.freeQty) + QLatin1Char(' ')
            : Numbers::numberText(line.quantity);
        const QString mrp = m_policy.printsFreeAndMrp ? Numbers::numberText(line.mrp)
                                                      : QStringLiteral("");
        if (!saving.exec(printRow, {slipText, QString::number(serial), line.description, quantity,
                                    Numbers::numberText(line.rate),
                                    Numbers::numberText(line.discount),
                                    Numbers::numberText(line.total), line.unit, line.itemCode,
                                    line.taxType, Numbers::numberText(line.totalTax), line.batchNo,
                                    line.expiry, mrp}))
            return false;
    }
    const QString blank = QStringLiteral(" ");
    for (int row = serial + 1; row <= m_policy.printTableRows; ++row) {
        if (!saving.exec(printRow, {slipText, blank, blank, blank, blank, QStringLiteral(""), blank,
                                    blank, blank, blank, blank, blank, blank, blank}))
            return false;
    }
    return true;
}

ActionResult SaleBillStore::save(SaleBill &bill)
{
    if (const std::optional<ActionResult> refusal = saveRefusal(bill))
        return *refusal;
    Save saving(m_db, QStringLiteral("The bill could not be saved."));
    QString partyGroup;
    if (const std::optional<ActionResult> refusal = storedRefusal(saving, bill, partyGroup))
        return *refusal;
    SaleBill saved = bill;
    saved.billNo = trimBlanks(bill.billNo);
    saved.doctor = trimBlanks(bill.doctor);
    if (!workOut(saving, saved) || !postBill(saving, saved, partyGroup)
        || !fillPrintTable(saving, saved))
        return asSaveFailure(saving.failed());
    const ActionResult result = saving.commit();
    if (!result.done)
        return asSaveFailure(result);
    bill = saved;
    bill.grNo = Numbers::numberText(BillTotals::counted(saved.totals.discountAmount));
    return result;
}

Loaded<std::optional<SaleBillStore::SaleOrder>> SaleBillStore::LoadSO(SaleBill &bill)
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

QList<QStringList> SaleBillStore::orderCells(const SaleOrder &order)
{
    return numberedRows(order.lines, [](const SaleOrderLine &line) {
        return QStringList{line.category, line.itemCode, line.description}
               + figureCells({line.quantity, line.rate, line.discount, line.totalDiscount,
                              line.amount})
               + QStringList{line.unit};
    });
}

ActionResult SaleBillStore::takeOrderLine(const SaleBill &bill, const SaleOrder &order, int row,
                                          SaleLineEditor &line, const Ask &ask)
{
    if (!ask(QStringLiteral("Want to Sale from Sale Order??")))
        return ActionResult::refused(QString());
    line.category.clear();
    if (bill.issueSlip <= 0 || row < 0 || row >= int(order.lines.size()))
        return ActionResult::refused(QString());
    const SaleOrderLine &from = order.lines[size_t(row)];
    // The stock of the item: batches carry no godown, so the item's own
    // figure is the stock the order can draw on.
    const Scalar stock = m_db.scalar(
        QStringLiteral("SELECT Quantity FROM ItemInfo WHERE ItemCode = ? AND Category = ? LIMIT 1"),
        {from.itemCode, from.category});
    if (!stock.ok())
        return ActionResult::failed(QStringLiteral("The stock of the item could not be read."),
                                    stock.error());
    line.category = from.category;
    line.itemCode = from.itemCode;
    line.description = from.description;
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
