#include "sales/SaleBillLines.h"

#include "core/AmountRules.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/LineBoxChecks.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "core/Schema.h"
#include "masters/GodownRows.h"
#include "masters/StockMoves.h"
#include "masters/TaxStore.h"
#include "sales/LinePricing.h"
#include "sales/SaleBillRows.h"

#include <cmath>

// The bill's line steps: "&Add" and "U&pdate", the grid pick and "Delete",
// each line with its stock, and the header with its pair written again.

namespace {

using SaleBillRows::removeBillPostings;
using SaleBillRows::withStoredLines;
using SaleBillRows::writeHeaderAndPair;

const QString kLineNotSaved = QStringLiteral("The bill line could not be saved.");
const QString kLineNotDeleted = QStringLiteral("The bill line could not be deleted.");
const QString kLineUnread = QStringLiteral("The bill line could not be read.");

double round2(double value)
{
    return Numbers::roundHalfEven(value, 2);
}

// A figure of the line editor or the totals as the store counts it: no
// figure, or a typed text that is no number (refused before anything is
// written), is 0.
using NumberRanges::counted;

// The typed boxes of a line, each within its range, after the checks of
// addRefusal that name the first fault of each field.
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

} // namespace


// A line on its way into the bill: the editor's figures read once, and the
// key it is stored under. A picked line keeps its key: item and batch are the
// ones it was stored under.
struct SaleBillLines::AddedLine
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

std::optional<ActionResult> SaleBillLines::addRefusal(const SaleBill &bill,
                                                      const SaleLineEditor &line,
                                                      const QDate &today)
{
    const double quantity = counted(line.quantity);
    const double rate = counted(line.rate);
    if (bill.issueSlip <= 0)
        return ActionResult::refused(QStringLiteral("Issue Slip Not Found! Please Make It First..."),
                                     QStringLiteral("CmdNewS"));
    if (const std::optional<ActionResult> refusal =
            lookUps().refusesBill(bill.issueSlip, bill.billType, bill.billNo))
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
    if (std::optional<ActionResult> refusal = lineRefusal(line))
        return refusal;
    return TaxStore::unheldRefusal(m_db, line.taxType, QStringLiteral("CmbmTaxType"));
}

std::optional<ActionResult> SaleBillLines::returnsRefusal(qint64 slip, const AddedLine &added)
{
    // The line the Add would change: the picked one, or the equal line of
    // the slip a new line merges into. A return names its line by slip, item
    // and batch, so a second line of that key beside it would leave the
    // return naming two lines: the Add is refused instead.
    Loaded<bool> returned = false;
    if (added.picked) {
        returned = hasReturns(*added.picked);
    } else {
        const Loaded<Rows> equal = m_db.read(
            QStringLiteral("The returns of the line could not be read."),
            QStringLiteral("SELECT 1 FROM SaleItems S WHERE S.IssueSlipNo = ? AND S.ItemCode = ?"
                           " AND S.Category = ? AND S.BatchNo = ? AND EXISTS (SELECT 1"
                           " FROM Cust_Replacement R WHERE R.IssueSlipNo = S.IssueSlipNo"
                           " AND R.ItemCode = S.ItemCode AND R.BatchNo = S.BatchNo) LIMIT 1"),
            {slip, added.itemCode, added.category, added.batchNo});
        if (!equal.ok())
            return equal.result();
        returned = !equal->isEmpty();
    }
    if (!returned.ok())
        return returned.result();
    if (*returned)
        return ActionResult::refused(QStringLiteral("This line has returns and cannot be changed."));
    return std::nullopt;
}

std::optional<ActionResult> SaleBillLines::stockRefusal(const AddedLine &added,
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

std::optional<ActionResult> SaleBillLines::slipRefusal(const SaleBill &bill, const QString &doctor,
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

bool SaleBillLines::writeLine(Save &save, qint64 slip, const AddedLine &added, double givenBack)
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

bool SaleBillLines::rewriteHeader(Save &save, SaleBill &bill)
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

Loaded<SaleBillLines::BatchFigures> SaleBillLines::batchFigures(const QString &itemCode,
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

void SaleBillLines::takeBatchExpiry(SaleLineEditor &line, const BatchFigures &batch)
{
    // A stored line keeps the expiry it was sold with.
    if (line.picked || trimBlanks(line.batchNo).isEmpty())
        return;
    const QDate expires = Dates::fromStored(batch.expiry);
    // Expiry is kept by the month: the first of it, as the pick gives it.
    if (expires.isValid())
        line.expiry = QDate(expires.year(), expires.month(), 1);
}

ActionResult SaleBillLines::addLine(SaleBill &bill, SaleLineEditor &line, const Ask &ask,
                                    const QDate &today)
{
    // New Invoice held nothing: the bill holds its numbers from its first
    // line on, and takes the next ones if another bill got there first.
    const ActionResult renumbered = lookUps().renumberIfTaken(bill);
    if (!renumbered.done)
        return renumbered;
    ActionResult result = addToBill(bill, line, ask, today);
    result.messages = renumbered.messages + result.messages;
    return result;
}

ActionResult SaleBillLines::addToBill(SaleBill &bill, SaleLineEditor &line, const Ask &ask,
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
    if (const std::optional<ActionResult> refusal = returnsRefusal(bill.issueSlip, added))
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
    bill.numbersHandedOut = false;
    line.cancel();
    return result;
}

Done SaleBillLines::pickLine(const SaleBill &bill, int row, SaleLineEditor &line)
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
        const Done taxed = lookUps().takeLineTax(picked);
        if (!taxed.ok())
            return taxed;
        picked.taxAmount = r.number(9);
        picked.total = r.number(10);
    }
    picked.picked = key;
    line = picked;
    return {};
}

ActionResult SaleBillLines::deleteLine(SaleBill &bill, SaleLineEditor &line, const Ask &ask)
{
    if (!line.picked)
        return ActionResult::refused(m_policy.noLinePicked);
    const PickedLine picked = *line.picked;
    // The bill shown is rewritten under its number with the lines left.
    const bool shownBill = picked.slip == bill.issueSlip;
    if (const std::optional<ActionResult> refusal =
            lookUps().refusesBill(picked.slip, shownBill ? bill.billType : QString(),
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

Loaded<bool> SaleBillLines::hasReturns(const PickedLine &picked)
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
