#include "wholesale/SaleReturnStore.h"

#include "core/AmountRules.h"
#include "core/Dates.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/Postings.h"
#include "core/RowReads.h"
#include "core/SafeText.h"
#include "core/TextPrefix.h"
#include "masters/StockMoves.h"
#include "sales/BillPolicy.h"
#include "sales/LinePricing.h"
#include "sales/SaleReturnPair.h"

namespace {

const QString kNotSaved = QStringLiteral("The return could not be saved.");
const QString kNoLine = QStringLiteral("Please Slect Item Code from!");

QString searchColumns()
{
    // The bill date as every list shows a date, not as it is stored.
    return QStringLiteral("SELECT '' AS SrNo, Party, BillNo, %1 AS BillDate, Patient, CForm AS Age,"
                          " MobileNo, BillTo, NetAmount, GrNo AS Disc, PnF AS Due, IssueSlipNo"
                          " FROM Sales")
        .arg(Dates::displaySql(QStringLiteral("BillDate")));
}

} // namespace

const BillPolicy &SaleReturnBill::soldBy() const
{
    return BillPolicy::soldBy(billType, formDate);
}

void SaleReturnEntry::clearLine()
{
    batchNo.clear();
    itemCode.clear();
    category.clear();
    rate.reset();
    quantity.reset();
    counted = LinePricing::Counted::Units;
    description.clear();
    unit.clear();
    discountPercent.reset();
    discountAmount = 0;
    taxRate.reset();
    carried.clear();
    SaleReturnStore::calculate(*this);
}

void SaleReturnEntry::pick(const SoldLine &line)
{
    static_cast<ReturnedGoods &>(*this) = line;
    setQuantity(line.quantity);
    rate = line.rate;
    discountPercent = line.discount;
    discountAmount = line.totalDiscount;
    taxRate = line.taxRate;
    SaleReturnStore::calculate(*this);
}

void SaleReturnEntry::setQuantity(double given)
{
    quantity = given;
    counted = LinePricing::countedAs(given, unit);
}

namespace {

// The columns of a sale line or a return row `alias` that follow the item's
// category, code and description in soldLineOf.
QString lineFigures(const QString &alias)
{
    return QStringLiteral("%1.Unit, %1.BatchNo, %1.Quantity, %1.Rate, %1.Discount, %1.TotalDis,"
                          " %1.Total")
        .arg(alias);
}

// A line read from `from` on: category, code, description, then the
// columns of lineFigures: unit, batch, quantity, rate, discount, discount
// amount and total.
SoldLine soldLineOf(const Row &row, int from)
{
    return {{row.text(from), row.text(from + 1), row.text(from + 2), row.text(from + 3),
             row.text(from + 4)},
            row.number(from + 5),
            row.number(from + 6),
            row.number(from + 7),
            row.number(from + 8),
            row.number(from + 9)};
}

// The rows of the slip in `from` (a table under `alias`, joined as it
// needs) in the order they were written: `head`, the line's figures and
// `tail`, each made a line by `make`.
template<typename Line, typename Make>
Loaded<std::vector<Line>> slipRows(Database &db, const QString &what, const QString &head,
                                   const QString &tail, const QString &from,
                                   const QString &alias, qint64 slip, Make make)
{
    return readEach<Line>(db, what,
                          QStringLiteral("SELECT %1, %2%3 FROM %4 WHERE %5.IssueSlipNo = ?"
                                         " ORDER BY %5.rowid")
                              .arg(head, lineFigures(alias), tail, from, alias),
                          {slip}, make);
}

} // namespace

SaleReturnStore::Query SaleReturnStore::search(const QString &typed)
{
    const QString text = trimBlanks(typed);
    if (text.isEmpty()) {
        // Every bill: the patient index read in order gives the first page at
        // once, however many bills there are.
        return {searchColumns()
                    + QStringLiteral(" INDEXED BY ixSalesPatientDue"
                                     " WHERE Patient IS NOT NULL OR BillNo IS NOT NULL"
                                     " ORDER BY Patient"),
                {}};
    }
    // Two ranges, each on its own index, merged by patient: the bills of the
    // patient, then those whose number begins with the text and whose
    // patient does not (so no bill is listed twice).
    // Matched as typed: a % or _ is a character of the name or number.
    const TextPrefix prefix = TextPrefix::of(text);
    return {searchColumns() + QStringLiteral(" WHERE ") + TextPrefix::condition(QStringLiteral("Patient"))
                + QStringLiteral(" UNION ALL ") + searchColumns() + QStringLiteral(" WHERE ")
                + TextPrefix::condition(QStringLiteral("BillNo"))
                + QStringLiteral(" AND (Patient IS NULL OR Patient NOT LIKE ? ESCAPE '\\')"
                                 " ORDER BY Patient"),
            prefix.values() + prefix.values() + QVariantList{prefix.likePattern}};
}

Loaded<std::optional<SaleReturnBill>> SaleReturnStore::bill(qint64 slip)
{
    return readFirst<SaleReturnBill>(
        m_db, QStringLiteral("The bill could not be read."),
        QStringLiteral("SELECT IssueSlipNo, BillNo, Party, Patient, BillDate, BillTo, MobileNo,"
                       " Octroi, BillType, FormDate FROM Sales WHERE IssueSlipNo = ? LIMIT 1"),
        {slip}, [](const Row &row) {
            SaleReturnBill bill{row.value(QStringLiteral("IssueSlipNo")).toLongLong(),
                                row.text(QStringLiteral("BillNo")),
                                row.text(QStringLiteral("BillType")),
                                row.text(QStringLiteral("FormDate")),
                                row.text(QStringLiteral("Party")),
                                row.text(QStringLiteral("Patient")),
                                Dates::fromStored(row.text(QStringLiteral("BillDate"))),
                                {}};
            const QString address = row.text(QStringLiteral("BillTo"));
            const QString mobile = row.text(QStringLiteral("MobileNo"));
            const double due = Numbers::leadingNumber(row.text(QStringLiteral("Octroi")));
            if (!address.isEmpty())
                bill.details = QStringLiteral("\nAddress:") + address;
            if (!mobile.isEmpty())
                bill.details += QStringLiteral(", Mobile:") + mobile;
            if (due > 0)
                bill.details += QStringLiteral(", Due:") + Numbers::numberText(due);
            return bill;
        });
}

Loaded<std::vector<SoldLine>> SaleReturnStore::soldLines(qint64 slip)
{
    // The line with the percent of its tax type.
    return slipRows<SoldLine>(
        m_db, QStringLiteral("The bill's lines could not be read."),
        QStringLiteral("i.Category, i.ItemCode, f.Description"),
        QStringLiteral(", (SELECT t.tax FROM Tax t WHERE t.description = trim(i.TaxType) LIMIT 1)"),
        QStringLiteral("SaleItems i JOIN ItemInfo f"
                       " ON f.ItemCode = i.ItemCode AND f.Category = i.Category"),
        QStringLiteral("i"), slip, [](const Row &row) {
            SoldLine line = soldLineOf(row, 0);
            if (!row.isNull(10))
                line.taxRate = row.number(10);
            return line;
        });
}

Loaded<std::vector<ReturnedLine>> SaleReturnStore::returns(qint64 slip)
{
    // The return with its slip and day, without a category, described by the
    // returned code: one description per code, whatever category holds it;
    // then the fields the policy adds.
    return slipRows<ReturnedLine>(
        m_db, QStringLiteral("The bill's returns could not be read."),
        QStringLiteral("r.IssueSlipNo, r.Rep_Date, '', r.ItemCode,"
                       " (SELECT Description FROM ItemInfo WHERE ItemCode = r.ItemCode LIMIT 1)"),
        Carried::selected(m_policy.carried, QStringLiteral("r")),
        QStringLiteral("Cust_Replacement r"), QStringLiteral("r"), slip, [this](const Row &row) {
            return ReturnedLine{soldLineOf(row, 2), row.value(0).toLongLong(),
                                Dates::fromStored(row.text(1)),
                                Carried::read(m_policy.carried, row, 12)};
        });
}

namespace {

// `read` of the slip as its grid lists it: `cells` makes each row, and each
// of `totalled` (a column and the fields of the line added from it on) a
// total beside the rows.
template<typename Line, typename Cells>
Loaded<ListedLines<Line>> listed(SaleReturnStore &store, qint64 slip,
                                 Loaded<std::vector<Line>> (SaleReturnStore::*read)(qint64),
                                 Cells cells,
                                 const QList<std::pair<int, QList<double Line::*>>> &totalled)
{
    ListedLines<Line> listed;
    if (slip != 0) {
        Loaded<std::vector<Line>> lines = (store.*read)(slip);
        if (!lines.ok())
            return lines.template failure<ListedLines<Line>>();
        listed.lines = std::move(*lines);
    }
    for (const Line &line : listed.lines)
        listed.cells << cells(QString::number(listed.cells.size() + 1), line);
    for (const auto &[column, fields] : totalled) {
        TotalsAt totals{column, {}};
        for (double Line::*field : fields) {
            std::vector<double> figures;
            for (const Line &line : listed.lines)
                figures.push_back(line.*field);
            totals.figures << AmountRules::columnTotal(figures);
        }
        listed.totals << totals;
    }
    return listed;
}

} // namespace

Loaded<ListedLines<SoldLine>> SaleReturnStore::listSold(qint64 slip)
{
    using Numbers::numberText;
    return listed<SoldLine>(
        *this, slip, &SaleReturnStore::soldLines,
        [](const QString &serial, const SoldLine &l) {
            return QStringList{serial, l.itemCode, l.description, l.unit, l.batchNo,
                               numberText(l.quantity), numberText(l.rate), numberText(l.discount),
                               numberText(l.totalDiscount), numberText(l.total)};
        },
        {{5, {&SoldLine::quantity}}, {8, {&SoldLine::totalDiscount, &SoldLine::total}}});
}

Loaded<ListedLines<ReturnedLine>> SaleReturnStore::listReturns(qint64 slip)
{
    using Numbers::numberText;
    return listed<ReturnedLine>(
        *this, slip, &SaleReturnStore::returns,
        [this](const QString &serial, const ReturnedLine &l) {
            return QStringList{serial, QString::number(l.slip), Dates::display(l.date), l.itemCode,
                               l.description, l.unit, l.batchNo, numberText(l.quantity),
                               numberText(l.rate), numberText(l.discount),
                               numberText(l.totalDiscount), numberText(l.total)}
                   + Carried::cells(m_policy.carried, l.carried);
        },
        {{7, {&ReturnedLine::quantity}}, {11, {&ReturnedLine::total}}});
}

void SaleReturnStore::calculate(SaleReturnEntry &entry)
{
    // A return is priced as its line was sold: by the rule of the window
    // that sold the bill, whichever window shows it now.
    const LinePricing::Rule &soldBy = entry.bill.soldBy().pricing;
    if (soldBy.packs)
        entry.unit = LinePricing::pricedUnit(entry.unit);
    using NumberRanges::counted;
    const AmountRules::Figures figures = AmountRules::saleReturnLine(
        {counted(entry.quantity), counted(entry.rate), counted(entry.discountPercent),
         entry.taxRate, LinePricing::packOf(entry.unit, entry.counted)},
        soldBy);
    entry.discountAmount = figures.discount;
    entry.amount = figures.total;
}

ActionResult SaleReturnStore::makeReturn(SaleReturnEntry &entry, const Ask &ask)
{
    const QString description = entry.description;
    if (!ask(QStringLiteral("Want to Replace ") + description + QStringLiteral(" ??")))
        return ActionResult::refused({});
    const qint64 slip = entry.bill.slip;
    if (description.isEmpty() || slip == 0)
        return ActionResult::refused(kNoLine, QStringLiteral("MSGrid"));
    const double quantity = entry.quantity.value_or(0);
    if (!(quantity > 0))
        return ActionResult::refused(QStringLiteral("Please Enter Valid Quantity!"),
                                     QStringLiteral("TxtQuantity"));
    if (const std::optional<ActionResult> refusal = NumberRanges::refusal(
            {entry.quantity, NumberRanges::Kind::LineQuantity,
             QStringLiteral("Please Enter Valid Quantity!"), QStringLiteral("TxtQuantity")}))
        return *refusal;

    const QString itemCode = trimBlanks(entry.itemCode);
    const QString batchNo = trimBlanks(entry.batchNo);
    Save save(m_db, kNotSaved);
    const Scalar returned = save.scalar(
        QStringLiteral("SELECT 1 FROM Cust_Replacement"
                       " WHERE IssueSlipNo = ? AND ItemCode = ? AND BatchNo = ? LIMIT 1"),
        {slip, itemCode, batchNo});
    if (!save.ok())
        return save.failed();
    if (returned.hasRow()) {
        entry.clearLine();
        return ActionResult::refused(description + QStringLiteral("\nItem Already Replaced!"),
                                     QStringLiteral("MSGrid"));
    }
    const Rows sold = save.select(
        QStringLiteral("SELECT Category, Quantity FROM SaleItems"
                       " WHERE IssueSlipNo = ? AND ItemCode = ? AND BatchNo = ?"),
        {slip, itemCode, batchNo});
    if (!save.ok())
        return save.failed();
    // A line left in the boxes from another bill is no line of this one.
    if (sold.isEmpty())
        return ActionResult::refused(kNoLine, QStringLiteral("MSGrid"));
    for (int r = 0; r < sold.size(); ++r) {
        if (sold.at(r).number(1) < quantity)
            return ActionResult::refused(QStringLiteral("Invalide Quantity ")
                                             + Numbers::numberText(quantity) + QStringLiteral("!"),
                                         QStringLiteral("TxtQuantity"), MessageKind::Critical);
    }

    // A discount past the whole line, or an amount below nothing, would
    // take money from the customer for goods brought back.
    const double discount = entry.discountPercent.value_or(0);
    if (discount < 0 || discount > 100)
        return ActionResult::refused(QStringLiteral("Please Enter Valid Discount!"),
                                     QStringLiteral("txtDisVal"));
    const double amount = entry.amount.value_or(0);
    if (amount < 0)
        return ActionResult::refused(QStringLiteral("Please Enter Valid Amount!"),
                                     QStringLiteral("TxtTotalCost"));
    if (const std::optional<ActionResult> refusal = NumberRanges::firstRefusal(
            {{entry.discountPercent, NumberRanges::Kind::Percentage,
              QStringLiteral("Please Enter Valid Discount!"), QStringLiteral("txtDisVal"),
              NumberRanges::Presence::Optional},
             {entry.amount, NumberRanges::Kind::Amount, QStringLiteral("Please Enter Valid Amount!"),
              QStringLiteral("TxtTotalCost")},
             // The rate box may be typed over; what it holds is stored.
             {entry.rate, NumberRanges::Kind::Amount,
              NumberRanges::validMessage(QStringLiteral("Rate")), QStringLiteral("TxtRate"),
              NumberRanges::Presence::Optional}}))
        return *refusal;
    if (const std::optional<ActionResult> refusal = NumberRanges::refusal(
            entry.discountAmount, NumberRanges::Kind::Amount,
            NumberRanges::validMessage(QStringLiteral("Tot. Discount")), QStringLiteral("txtTotDisc")))
        return *refusal;

    if (const std::optional<ActionResult> refusal =
            Carried::refusal(m_policy.carried, entry.carried, m_policy.frames))
        return *refusal;

    const QString unit = trimBlanks(entry.unit);
    const Carried::Insert insert = Carried::insert(
        QStringLiteral("Cust_Replacement"),
        {QStringLiteral("IssueSlipNo"), QStringLiteral("BatchNo"), QStringLiteral("ItemCode"),
         QStringLiteral("Unit"), QStringLiteral("Quantity"), QStringLiteral("Rate"),
         QStringLiteral("Discount"), QStringLiteral("TotalDis"), QStringLiteral("Customer"),
         QStringLiteral("Rep_Date"), QStringLiteral("Total")},
        {slip, batchNo, itemCode, unit, quantity, NumberRanges::counted(entry.rate), discount,
         entry.discountAmount, trimBlanks(entry.bill.patient), Dates::toStored(entry.date),
         amount},
        m_policy.carried, entry.carried);
    if (!save.exec(insert.sql, insert.values))
        return save.failed();
    if (!StockMoves::move(save, sold.first().text(0), itemCode, batchNo,
                          entry.bill.soldBy().stockQuantity(quantity, unit))
        // The bill's returns' pair: the sum of this bill's returns, crediting
        // this bill's party.
        || !SaleReturnPair::post(save, slip, entry.date))
        return save.failed();
    const ActionResult result = save.commit(description + QStringLiteral(" Return Successfully !"));
    if (result.done)
        entry.clearLine();
    return result;
}

namespace {

// A return row by its identity: the slip, the sale line's category, the
// item, the batch, and what it brought back in stock units as the bill's
// window counts it.
struct StoredReturn
{
    qint64 slip = 0;
    QString category;
    QString itemCode;
    QString batchNo;
    double stock = 0;
    Postings::Document pair; // the bill's returns' pair
};

const QString kStoredReturn = QStringLiteral(
    "SELECT R.IssueSlipNo, (SELECT I.Category FROM SaleItems I WHERE I.IssueSlipNo = R.IssueSlipNo"
    " AND I.ItemCode = R.ItemCode AND I.BatchNo = R.BatchNo LIMIT 1), R.ItemCode, R.BatchNo,"
    " R.Quantity, R.Unit, (SELECT BillType FROM Sales S WHERE S.IssueSlipNo = R.IssueSlipNo LIMIT 1),"
    " (SELECT FormDate FROM Sales S WHERE S.IssueSlipNo = R.IssueSlipNo LIMIT 1),"
    " (SELECT BillNo FROM Sales S WHERE S.IssueSlipNo = R.IssueSlipNo LIMIT 1)"
    " FROM Cust_Replacement R WHERE R.DocumentIdentity = ? LIMIT 1");

std::optional<StoredReturn> storedReturn(const Rows &rows)
{
    if (rows.isEmpty())
        return std::nullopt;
    const Row row = rows.first();
    const BillPolicy &policy = BillPolicy::soldBy(row.text(6), row.text(7));
    return StoredReturn{row.value(0).toLongLong(), row.text(1), row.text(2), row.text(3),
                        policy.stockQuantity(row.number(4), row.text(5)),
                        Postings::saleReturnOf(row.text(6), row.text(8))};
}

} // namespace

std::optional<ActionResult> SaleReturnStore::removalRefusal(Database &db,
                                                            const QString &identity)
{
    const Loaded<Rows> rows =
        db.read(QStringLiteral("The return could not be read."), kStoredReturn, {identity});
    if (!rows.ok())
        return rows.result();
    const std::optional<StoredReturn> stored = storedReturn(*rows);
    if (!stored)
        return std::nullopt;
    return StockMoves::takeBackRefusal(db, stored->category, stored->itemCode, stored->batchNo,
                                       -stored->stock);
}

bool SaleReturnStore::remove(Save &save, const QString &identity)
{
    const std::optional<StoredReturn> stored = storedReturn(save.select(kStoredReturn, {identity}));
    if (!save.ok())
        return false;
    if (!stored)
        return true;
    return StockMoves::takeBack(save, stored->category, stored->itemCode, stored->batchNo,
                                -stored->stock)
        && save.exec(QStringLiteral("DELETE FROM Cust_Replacement WHERE DocumentIdentity = ?"),
                     {identity})
        // Written anew where returns of the bill remain.
        && Postings::remove(save, stored->pair) && SaleReturnPair::post(save, stored->slip);
}
