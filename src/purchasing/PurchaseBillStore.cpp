#include "purchasing/PurchaseBillStore.h"

#include "core/AmountRules.h"
#include "core/ClassDB.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/LineBoxChecks.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/Postings.h"
#include "core/SafeText.h"
#include "core/Schema.h"
#include "masters/GodownRows.h"
#include "masters/StockMoves.h"
#include "masters/TaxStore.h"

#include <cmath>

namespace {

const QString kLineNotSaved = QStringLiteral("The purchase line could not be saved.");
const QString kLineNotDeleted = QStringLiteral("The purchase line could not be deleted.");
const QString kLineUnread = QStringLiteral("The purchase line could not be read.");
const QString kNotSaved = QStringLiteral("The purchase could not be saved.");
const QString kUnread = QStringLiteral("The purchase could not be read.");

const QString kNoPurchase = QStringLiteral("Please Create A New Purchase Record First");
const QString kNoSupplier = QStringLiteral("Please select supplier name");
const QString kUnknownSupplier =
    QStringLiteral("Supplier Record Not Found!\r\n"
                   "Please select a name from list or create a new supplier first");

const QString kLinesSql = QStringLiteral(
    "SELECT PI.Category, PI.ItemCode, I.Description, PI.Unit, PI.BatchNo, PI.ExpDate, PI.MRP,"
    " PI.Rate, PI.Quantity, PI.FreeQty, PI.DisVal, PI.TotDisc, PI.TaxVal, PI.TotTax, PI.Total"
    " FROM PurchaseItems PI LEFT JOIN ItemInfo I"
    " ON I.ItemCode = PI.ItemCode AND I.Category = PI.Category"
    " WHERE PI.PID = ? ORDER BY PI.rowid");

const QString kLineKey =
    QStringLiteral(" WHERE PID = ? AND ItemCode = ? AND Category = ? AND BatchNo = ?");

// A line's figure as the store writes it, after the range check: an empty
// box stands for 0.
double number(std::optional<double> figure)
{
    return figure.value_or(0);
}

// The editor's boxes, each within its range, after the checks that name
// the first fault of the quantity and the rate.
std::optional<ActionResult> lineRefusal(const PurchaseLine &line)
{
    using namespace NumberRanges;
    if (std::optional<ActionResult> refused = firstRefusal(
            {LineBoxChecks::quantity(line.quantity), LineBoxChecks::freeQty(line.freeQty),
             {line.mrp, Kind::Amount, validMessage(QStringLiteral("MRP")),
              QStringLiteral("TxtMRP"), Presence::Optional},
             LineBoxChecks::rate(line.rate)}))
        return refused;
    // A total out of range sends the user back to the quantity it comes from.
    return discountTaxTotalRefusal(line.discountPercent, line.discountAmount, line.taxAmount,
                                   line.total, QStringLiteral("TxtQuantity"));
}

// The figures under the grid that the save stores, as typed.
std::optional<ActionResult> totalsRefusal(const PurchaseTotals &boxes)
{
    using namespace NumberRanges;
    const struct
    {
        double figure;
        Kind kind;
        const char *caption;
        const char *focus;
    } figures[] = {{boxes.discountPercent, Kind::Percentage, "Discount", "TxtDiscount"},
                   {boxes.discountAmount, Kind::Amount, "Discount", "TxtTotalDiscount"},
                   {boxes.taxAmount, Kind::Amount, "Tax", "TxtTotalTax"},
                   {boxes.carrying, Kind::Amount, "Carrying Cost", "TxtOctroi"},
                   {boxes.transport, Kind::Amount, "Transport Charges", "TxtPnFCharges"}};
    for (const auto &f : figures) {
        if (std::optional<ActionResult> refused =
                refusal(f.figure, f.kind, validMessage(QString::fromLatin1(f.caption)),
                        QString::fromLatin1(f.focus)))
            return refused;
    }
    return std::nullopt;
}

// A line or a save names a supplier the accounts must hold; `failure` is
// what could not be done when the accounts cannot be read.
std::optional<ActionResult> supplierRefusal(Database &db, const QString &failure,
                                            const QString &supplier)
{
    const Loaded<Rows> account = db.read(
        failure, QStringLiteral("SELECT 1 FROM LedgerGroup WHERE Name = ? LIMIT 1"), {supplier});
    if (!account.ok())
        return account.result();
    if (account->isEmpty())
        return ActionResult::refused(kUnknownSupplier, QStringLiteral("CmbSupplier"));
    return std::nullopt;
}

// The stock the stored line under `key` holds in its batch and item: its
// quantity and free quantity as stored now, which is what it brought in, even
// when the line has taken in another since it was picked.
std::optional<double> heldStock(Save &save, const QVariantList &key)
{
    const Rows held = save.select(
        QStringLiteral("SELECT total(Quantity) + total(FreeQty) FROM PurchaseItems") + kLineKey,
        key);
    if (!save.ok())
        return std::nullopt;
    return held.isEmpty() ? 0.0 : Numbers::typedQuantity(held.first().number(0));
}

// Why a purchase line may not go, told before its questions: what it brought
// in has gone out since, as StockMoves::takeBack refuses it.
std::optional<ActionResult> soldFromRefusal(Database &db, const QVariantList &key)
{
    const Scalar held = db.scalar(
        QStringLiteral("SELECT total(Quantity) + total(FreeQty) FROM PurchaseItems") + kLineKey,
        key);
    if (!held.ok())
        return ActionResult::failed(kLineNotDeleted, held.error());
    return StockMoves::takeBackRefusal(db, key.value(2).toString(), key.value(1).toString(),
                                       key.value(3).toString(),
                                       -Numbers::typedQuantity(held.toDouble()));
}

// A line some of whose goods went back to the supplier is neither changed
// nor removed: its returns name it by the purchase's supplier and invoice,
// its item and its batch, and would be left naming goods no purchase holds.
std::optional<ActionResult> returnsRefusal(Database &db, const PickedLine &picked)
{
    const Loaded<Rows> returned = db.read(
        QStringLiteral("The returns of the line could not be read."),
        QStringLiteral("SELECT 1 FROM Purchase P JOIN Comp_Replacement R"
                       " ON R.IssueSlipNo = P.InvNo AND R.Supplier = P.SName"
                       " WHERE P.PID = ? AND R.ItemCode = ? AND R.Batch = ? LIMIT 1"),
        {picked.slip, picked.itemCode, picked.batchNo});
    if (!returned.ok())
        return returned.result();
    if (!returned->isEmpty())
        return ActionResult::refused(QStringLiteral("This line has returns and cannot be changed."));
    return std::nullopt;
}

// The lines of rows in kLinesSql's fields, the stored expiry at `expiry`.
std::vector<StoredPurchaseLine> linesOf(const Rows &rows, int expiry = 5)
{
    std::vector<StoredPurchaseLine> lines;
    lines.reserve(size_t(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const Row row = rows.at(r);
        StoredPurchaseLine line;
        line.category = row.text(0);
        line.itemCode = row.text(1);
        line.description = row.text(2);
        line.unit = row.text(3);
        line.batchNo = row.text(4);
        line.expiry = Dates::fromStored(row.text(expiry));
        line.mrp = row.number(6);
        line.rate = row.number(7);
        line.quantity = row.number(8);
        line.freeQty = row.number(9);
        line.discountPercent = row.number(10);
        line.discountAmount = row.number(11);
        line.taxType = row.text(12);
        line.taxAmount = row.number(13);
        line.total = row.number(14);
        lines.push_back(line);
    }
    return lines;
}

// The bill's documents in AccountLedger: a purchase posts under its id.
Postings::Document documentOf(qint64 pid)
{
    return {QStringLiteral("Purchase"), QStringLiteral("Purchase"), QString::number(pid)};
}

// The account every purchase is debited to, named as its postings name it.
const Postings::Account kPurchaseAccounts{QStringLiteral("Purchase Accounts"),
                                          QStringLiteral("Purchase Accounts")};

// The header row of the bill from the header as it stands, so the bill's
// rows never name different suppliers or dates.
bool writeHeaderRow(Save &save, qint64 pid, const PurchaseHeader &header)
{
    const Scalar stored =
        save.scalar(QStringLiteral("SELECT count(*) FROM PurchaseMaster WHERE PID = ?"), {pid});
    if (!save.ok())
        return false;
    const QVariantList values{Dates::toStored(header.date), trimBlanks(header.supplier),
                              trimBlanks(header.orderNo), trimBlanks(header.godown)};
    if (stored.toLongLong() == 0)
        return save.exec(Schema::insertStatement(QStringLiteral("PurchaseMaster")),
                         QVariantList{pid} + values);
    return save.exec(QStringLiteral("UPDATE PurchaseMaster SET PDate = ?, SName = ?, PONo = ?,"
                                    " Location = ? WHERE PID = ?"),
                     values + QVariantList{pid});
}

// A rise of the MRP over the last one logged for the item, category and
// unit is logged with the rise; an MRP logged before at any date, a lower
// one and an MRP of 0 log nothing.
bool logMrpRise(Save &save, const QDate &date, const QString &category, const QString &itemCode,
                const QString &unit, double mrp)
{
    const QVariantList item{itemCode, category, unit};
    const Scalar seen = save.scalar(QStringLiteral("SELECT 1 FROM PurPriceHistory"
                                                   " WHERE ItemCode = ? AND Category = ?"
                                                   " AND Unit = ? AND Rate = ? LIMIT 1"),
                                    item + QVariantList{mrp});
    if (!save.ok())
        return false;
    if (seen.hasRow())
        return true;
    // Of several rows of the latest date, the one logged last.
    const Scalar last = save.scalar(QStringLiteral("SELECT Rate FROM PurPriceHistory"
                                                   " WHERE ItemCode = ? AND Category = ?"
                                                   " AND Unit = ?"
                                                   " ORDER BY pDate DESC, rowid DESC LIMIT 1"),
                                    item);
    if (!save.ok())
        return false;
    const double lastRate = last.toDouble();
    if (!(mrp > lastRate))
        return true;
    const double rise = AmountRules::mrpRise(mrp, lastRate);
    return save.exec(Schema::insertStatement(QStringLiteral("PurPriceHistory")),
                     {Dates::toStored(date), category, itemCode, mrp, rise, unit});
}

// The bill tax type and the totals boxes a purchase was saved with, as
// savedBoxes reads them from the first columns of a row of Purchase.
const QString kSavedBoxes = QStringLiteral(
    "TaxType, TaxAmount, DiscountValue, TotalDiscount, PFCharges, OthersCharges");

PurchaseTotals savedBoxes(const Row &row)
{
    PurchaseTotals boxes;
    boxes.taxAmount = row.number(1);
    boxes.discountPercent = row.number(2);
    boxes.discountAmount = row.number(3);
    boxes.transport = row.number(4);
    boxes.carrying = row.number(5);
    return boxes;
}

Loaded<std::optional<double>> taxRateOf(Database &db, const QString &description)
{
    const Scalar rate = db.scalar(
        QStringLiteral("SELECT tax FROM Tax WHERE description = ? LIMIT 1"), {trimBlanks(description)});
    if (!rate.ok())
        return Loaded<std::optional<double>>::failed(
            QStringLiteral("The bill tax type could not be read."), rate.error());
    if (!rate.hasRow())
        return std::optional<double>();
    return std::optional<double>(rate.toDouble());
}

// What of a purchase "&Save" alone types: the bill tax type, the totals
// boxes and the user who saved it.
struct TypedPart
{
    QString taxType;
    PurchaseTotals boxes;
    QString user;
};

// A purchase return names its purchase by the supplier and the supplier's
// invoice: when the purchase's supplier or invoice is typed over, its returns
// take the new ones in the same save, so each still names its purchase and
// the supplier it was sent back to is the one the goods came from. Returns
// of another purchase of the old supplier under an empty invoice stay: of
// those, only the ones of a batch this purchase bought follow. So do those
// of an invoice another purchase of the supplier holds too (two shops'
// purchases a merge brought together, each on the invoice): the other
// purchase's returns stay with it.
bool carryReturns(Save &save, qint64 pid, const QString &supplier, const QString &invoice)
{
    const Rows stored =
        save.select(QStringLiteral("SELECT SName, InvNo FROM Purchase WHERE PID = ? LIMIT 1"), {pid});
    if (!save.ok())
        return false;
    if (stored.isEmpty())
        return true;
    const QString oldSupplier = stored.first().text(0);
    const QString oldInvoice = stored.first().text(1);
    if (oldSupplier == supplier && oldInvoice == invoice)
        return true;
    return save.exec(
        QStringLiteral("UPDATE Comp_Replacement SET Supplier = ?1, IssueSlipNo = ?2"
                       " WHERE Supplier = ?3 AND IssueSlipNo = ?4 AND ((?4 <> ''"
                       " AND NOT EXISTS (SELECT 1 FROM Purchase O WHERE O.SName = ?3"
                       " AND O.InvNo = ?4 AND O.PID <> ?5)) OR EXISTS"
                       " (SELECT 1 FROM PurchaseItems PI WHERE PI.PID = ?5"
                       " AND PI.ItemCode = Comp_Replacement.ItemCode"
                       " AND PI.BatchNo = Comp_Replacement.Batch))"),
        {supplier, invoice, oldSupplier, oldInvoice, pid});
}

// The purchase stated whole, the one step after any change of any part of
// it: its header row, its totals row and its pair written again from
// `header` and the lines it stores, so no row of it keeps a supplier, an
// invoice, a date or an amount another row of it has changed, nor does a
// return of it (carryReturns). `typed` is
// what "&Save" typed; without it a purchase keeps what its totals row holds
// (one never saved: the header's tax type and no discount or charges). A
// purchase stands in the books from its first line, as a sale does; one left
// without lines buys nothing and posts nothing (no totals row, no pair, no
// carrying cost owed for no goods) and keeps its id in its header row.
bool statePurchase(Save &save, qint64 pid, const PurchaseHeader &header,
                   const std::optional<TypedPart> &typed = std::nullopt)
{
    if (!writeHeaderRow(save, pid, header))
        return false;
    TypedPart part;
    if (typed) {
        part = *typed;
    } else {
        const Rows saved = save.select(
            QStringLiteral("SELECT %1, User FROM Purchase WHERE PID = ? LIMIT 1").arg(kSavedBoxes),
            {pid});
        if (!save.ok())
            return false;
        if (saved.isEmpty()) {
            part.taxType = header.billTaxType;
        } else {
            part.taxType = saved.first().text(0);
            part.boxes = savedBoxes(saved.first());
            part.user = saved.first().text(6);
        }
    }
    const QString supplier = trimBlanks(header.supplier);
    const QString invoice = trimBlanks(header.invoiceNo);
    if (!carryReturns(save, pid, supplier, invoice))
        return false;
    const Rows stored = save.select(kLinesSql, {pid});
    if (!save.ok() || !save.exec(QStringLiteral("DELETE FROM Purchase WHERE PID = ?"), {pid}))
        return false;
    if (stored.isEmpty())
        return Postings::remove(save, documentOf(pid));
    const Loaded<std::optional<double>> rate = taxRateOf(save.db(), part.taxType);
    if (!rate.ok())
        return save.fail(rate.error());
    const PurchaseTotals totals = PurchaseBillTotals::of(linesOf(stored), part.boxes, *rate);
    const std::optional<Postings::Account> credit = Postings::account(save, supplier);
    return credit
        && save.exec(Schema::insertStatement(QStringLiteral("Purchase")),
                     {pid, Dates::toStored(header.date), supplier, trimBlanks(header.orderNo),
                      part.user, totals.grandTotal, trimBlanks(part.taxType), totals.taxAmount,
                      totals.discountPercent, totals.discountAmount, totals.transport,
                      totals.carrying, totals.netPayable, invoice})
        && Postings::replacePair(save, documentOf(pid), header.date, kPurchaseAccounts, *credit,
                                 totals.netPayable);
}

// The header of a stored purchase as its rows hold it: a line's removal
// states the purchase again from what is stored, not from boxes it does not
// check.
std::optional<PurchaseHeader> storedHeader(Save &save, qint64 pid)
{
    const Rows rows = save.select(
        QStringLiteral("SELECT m.PDate, m.SName, m.PONo, m.Location, p.InvNo"
                       " FROM PurchaseMaster m LEFT JOIN Purchase p ON p.PID = m.PID"
                       " WHERE m.PID = ? LIMIT 1"),
        {pid});
    if (!save.ok())
        return std::nullopt;
    PurchaseHeader header;
    header.pid = QString::number(pid);
    header.billTaxType.clear();
    if (!rows.isEmpty()) {
        const Row row = rows.first();
        header.date = Dates::fromStored(row.text(0));
        header.supplier = row.text(1);
        header.orderNo = row.text(2);
        header.godown = row.text(3);
        header.invoiceNo = row.text(4);
    }
    return header;
}

// A supplier's invoice is one purchase: an id typed over a saved one keeps
// its invoice number on screen, and would store it twice. Only a clash typed
// anew is refused (a new purchase, a supplier or an invoice changed to one
// another purchase holds): a stored purchase that keeps its supplier and
// invoice saves, as one a merge brought in beside a purchase of the same
// invoice does (the merge's report named the two).
std::optional<ActionResult> invoiceRefusal(Database &db, const QString &failure,
                                           const PurchaseHeader &header)
{
    const QString invoice = trimBlanks(header.invoiceNo);
    if (invoice.isEmpty())
        return std::nullopt;
    const Loaded<Rows> held = db.read(
        failure,
        QStringLiteral("SELECT 1 FROM Purchase WHERE SName = ?1 AND InvNo = ?2 AND PID <> ?3"
                       " AND NOT EXISTS (SELECT 1 FROM Purchase s WHERE s.PID = ?3"
                       " AND s.SName = ?1 AND s.InvNo = ?2) LIMIT 1"),
        {trimBlanks(header.supplier), invoice, header.purchaseId()});
    if (!held.ok())
        return held.result();
    if (!held->isEmpty())
        return ActionResult::refused(
            QStringLiteral("Invoice No. already used by another purchase of this supplier."),
            QStringLiteral("txtInvNo"));
    return std::nullopt;
}

// A purchase line's batch: the item's category and code and the batch.
struct LineBatch
{
    QString category;
    QString itemCode;
    QString batchNo;
};

// A batch a line left, sold from, keeps the category its bills name.
bool keepSoldCategory(Save &save, const PickedLine &left)
{
    return StockMoves::keepSoldCategory(save, QStringLiteral("s.ItemCode = ? AND s.BatchNo = ?"),
                                        {left.itemCode, left.batchNo});
}

// The stock of a line added or changed: what the picked line held leaves its
// batch, `stock` comes into the line's. A line changed within its batch moves
// the difference alone, so a batch sold from since may still be lowered as
// far as it holds; whatever is taken back is taken only while the batch
// holds it (StockMoves::takeBack).
bool moveChangedLine(Save &save, const std::optional<PickedLine> &picked, double held,
                     const LineBatch &now, double stock)
{
    if (!picked)
        return StockMoves::move(save, now.category, now.itemCode, now.batchNo, stock);
    // Keys are compared as the tables compare them, without regard to case.
    const auto same = [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    };
    const bool sameBatch = same(picked->category, now.category)
                           && same(picked->itemCode, now.itemCode)
                           && same(picked->batchNo, now.batchNo);
    if (sameBatch) {
        const double change = Numbers::typedQuantity(stock - held);
        return change < 0 ? StockMoves::takeBack(save, now.category, now.itemCode, now.batchNo, change)
                          : StockMoves::move(save, now.category, now.itemCode, now.batchNo, change);
    }
    return StockMoves::takeBack(save, picked->category, picked->itemCode, picked->batchNo, -held)
        && StockMoves::move(save, now.category, now.itemCode, now.batchNo, stock)
        && keepSoldCategory(save, *picked);
}

} // namespace

Loaded<std::optional<double>> PurchaseBillStore::taxRate(const QString &description)
{
    return taxRateOf(m_db, description);
}

std::optional<ActionResult> PurchaseBillStore::addRefusal(const PurchaseHeader &header,
                                                          const PurchaseLine &line)
{
    const qint64 pid = header.purchaseId();
    const QString supplier = trimBlanks(header.supplier);
    const double quantity = Numbers::typedQuantity(number(line.quantity));
    const double rate = number(line.rate);
    // A quantity that is no number is refused as a missing one.
    const bool noQuantity = quantity == 0 || std::isnan(quantity);
    if (pid <= 0)
        return ActionResult::refused(kNoPurchase);
    if (supplier.isEmpty())
        return ActionResult::refused(kNoSupplier, QStringLiteral("CmbSupplier"));
    // A description typed without a pick names no item: its line would be
    // stored under no item code and its stock moved nowhere.
    if (trimBlanks(line.description).isEmpty() || trimBlanks(line.itemCode).isEmpty())
        return ActionResult::refused(QStringLiteral("Please select valid Item."),
                                     QStringLiteral("TxtDescription"));
    if (noQuantity)
        return LineBoxChecks::noQuantity();
    if (!(rate > 0))
        return LineBoxChecks::noRate();
    if (const std::optional<ActionResult> refusal = lineRefusal(line))
        return *refusal;
    if (const std::optional<ActionResult> refusal =
            TaxStore::unheldRefusal(m_db, line.taxType, QStringLiteral("CmbmTaxType")))
        return *refusal;
    // The same batch rules as every path that writes a batch row.
    if (const std::optional<ActionResult> refusal = StockMoves::otherCategoryRefusal(
            m_db, line.category, line.itemCode, line.batchNo, QStringLiteral("txtBatchNo")))
        return *refusal;
    if (const std::optional<ActionResult> refusal = supplierRefusal(m_db, kLineNotSaved, supplier))
        return refusal;
    return invoiceRefusal(m_db, kLineNotSaved, header);
}

ActionResult PurchaseBillStore::addLine(const PurchaseHeader &header, PurchaseLine &line)
{
    if (const std::optional<ActionResult> refusal = addRefusal(header, line))
        return *refusal;
    if (line.picked && line.picked->slip == header.purchaseId())
        if (const std::optional<ActionResult> refusal = returnsRefusal(m_db, *line.picked))
            return *refusal;
    const qint64 pid = header.purchaseId();
    const QString supplier = trimBlanks(header.supplier);
    const double quantity = Numbers::typedQuantity(number(line.quantity));
    const double rate = number(line.rate);

    const QString category = trimBlanks(line.category);
    const QString itemCode = trimBlanks(line.itemCode);
    const QString batchNo = trimBlanks(line.batchNo);
    const QString unit = trimBlanks(line.unit);
    const double freeQty = Numbers::typedQuantity(number(line.freeQty));
    const double stock = Numbers::typedQuantity(quantity + freeQty);
    const double discountAmount = number(line.discountAmount);
    const double taxAmount = number(line.taxAmount);
    const double total = number(line.total);

    Save save(m_db, kLineNotSaved);
    // A changed line leaves first; the editor's line is then recorded as a
    // new one. A pick of another bill changes nothing there: the line is a
    // new one.
    if (line.picked && line.picked->slip != pid)
        line.picked.reset();
    std::optional<double> held;
    if (const std::optional<PickedLine> &picked = line.picked) {
        const QVariantList pickedKey{picked->slip, picked->itemCode, picked->category,
                                     picked->batchNo};
        held = heldStock(save, pickedKey);
        if (!held || !save.exec(QStringLiteral("DELETE FROM PurchaseItems") + kLineKey, pickedKey))
            return save.failed();
        if (save.changes() == 0) {
            save.fail(QStringLiteral("The picked line is no longer on the bill."));
            return save.failed();
        }
    }

    // An equal line of the bill (same item, category and batch) takes this
    // one in, so that the line always holds what it brought into stock.
    const QVariantList key{pid, itemCode, category, batchNo};
    const Rows equal = save.select(QStringLiteral("SELECT rowid, Quantity, FreeQty, TotDisc, TotTax,"
                                                  " Total FROM PurchaseItems")
                                       + kLineKey + QStringLiteral(" LIMIT 1"),
                                   key);
    if (!save.ok())
        return save.failed();
    const AmountRules::Figures merged = equal.isEmpty()
        ? AmountRules::Figures{}
        : AmountRules::mergedLine({.discount = equal.first().number(3),
                                   .tax = equal.first().number(4),
                                   .total = equal.first().number(5)},
                                  {.discount = discountAmount, .tax = taxAmount, .total = total});
    const bool written = equal.isEmpty()
        ? save.exec(Schema::insertStatement(QStringLiteral("PurchaseItems")),
                    {pid, category, itemCode, quantity, rate, unit, number(line.discountPercent),
                     discountAmount, trimBlanks(line.taxType), taxAmount, total, number(line.mrp),
                     Dates::toStored(line.expiry), batchNo, freeQty})
        : save.exec(QStringLiteral("UPDATE PurchaseItems SET Quantity = ?, FreeQty = ?, Rate = ?,"
                                   " Unit = ?, TotDisc = ?, TotTax = ?, Total = ? WHERE rowid = ?"),
                    {Numbers::typedQuantity(equal.first().number(1) + quantity),
                     Numbers::typedQuantity(equal.first().number(2) + freeQty), rate, unit,
                     merged.discount, merged.tax, merged.total, equal.first().value(0)});
    if (!written)
        return save.failed();

    // The first purchase of a batch makes its row, with the expiry where the
    // batch rows keep it; a later one keeps the first expiry.
    const Scalar batch = save.scalar(QStringLiteral("SELECT 1 FROM LocationItem"
                                                    " WHERE ItemCode = ? AND BatchNo = ? AND ")
                                         + GodownRows::isBatchRow() + QStringLiteral(" LIMIT 1"),
                                     {itemCode, batchNo});
    if (!save.ok())
        return save.failed();
    if (!batch.hasRow()
        && !save.exec(QStringLiteral("INSERT INTO LocationItem (Location, BatchNo, ItemCode,"
                                     " Quantity) VALUES (?, ?, ?, 0)"),
                      {Dates::toStored(line.expiry), batchNo, itemCode}))
        return save.failed();
    if (!moveChangedLine(save, line.picked, held.value_or(0), {category, itemCode, batchNo},
                         stock)
        || !logMrpRise(save, header.date, category, itemCode, unit, number(line.mrp))
        || !statePurchase(save, pid, header))
        return save.failed();

    const ActionResult result = save.commit(QString(), QStringLiteral("TxtDescription"));
    if (result.done)
        line.blank();
    return result;
}

Loaded<bool> PurchaseBillStore::pickLine(const PurchaseHeader &header,
                                         const StoredPurchaseLine &shown, PurchaseLine &line)
{
    const qint64 pid = header.purchaseId();
    const Loaded<Rows> stored = m_db.read(
        kLineUnread,
        QStringLiteral("SELECT Quantity, FreeQty, Rate, Unit, DisVal, TotDisc, TaxVal, TotTax,"
                       " Total, MRP, ExpDate FROM PurchaseItems")
            + kLineKey + QStringLiteral(" LIMIT 1"),
        {pid, trimBlanks(shown.itemCode), trimBlanks(shown.category), trimBlanks(shown.batchNo)});
    if (!stored.ok())
        return stored.failure<bool>();
    if (stored->isEmpty()) {
        line.picked.reset();
        return false;
    }
    const Row r = stored->first();
    PurchaseLine picked;
    picked.category = trimBlanks(shown.category);
    picked.itemCode = trimBlanks(shown.itemCode);
    picked.description = shown.description;
    picked.batchNo = trimBlanks(shown.batchNo);
    picked.quantity = r.number(0);
    picked.freeQty = r.number(1);
    picked.rate = r.number(2);
    picked.unit = r.text(3);
    picked.discountPercent = r.number(4);
    picked.discountAmount = r.number(5);
    picked.taxType = r.text(6);
    picked.taxAmount = r.number(7);
    picked.total = r.number(8);
    picked.mrp = r.number(9);
    picked.expiry = Dates::fromStored(r.text(10));
    PickedLine key;
    key.slip = pid;
    key.category = picked.category;
    key.itemCode = picked.itemCode;
    key.batchNo = picked.batchNo;
    key.unit = picked.unit;
    key.quantity = r.number(0);
    key.freeQty = r.number(1);
    picked.picked = key;
    line = picked;
    return true;
}

ActionResult PurchaseBillStore::deleteLine(PurchaseHeader &header, PurchaseLine &line,
                                           const Ask &ask)
{
    // Only a line of the bill on screen is deleted.
    if (!line.picked || line.picked->slip != header.purchaseId()
        || trimBlanks(line.description).isEmpty())
        return ActionResult::refused(QStringLiteral("Please select a record from Grid Frist"));
    const PickedLine picked = *line.picked;
    const QVariantList key{picked.slip, picked.itemCode, picked.category, picked.batchNo};
    if (const std::optional<ActionResult> refusal = returnsRefusal(m_db, picked))
        return *refusal;
    if (const std::optional<ActionResult> refusal = soldFromRefusal(m_db, key))
        return *refusal;
    if (!ask(QStringLiteral("Want to continue...?"))) {
        line.blank();
        return ActionResult::refused(QString());
    }
    // What the bill keeps once the line has gone.
    const Scalar kept = m_db.scalar(
        QStringLiteral("SELECT count(*) FROM PurchaseItems WHERE PID = ?"
                       " AND NOT (ItemCode = ? AND Category = ? AND BatchNo = ?)"),
        key);
    if (!kept.ok())
        return ActionResult::failed(kLineNotDeleted, kept.error());
    const bool removePurchase =
        kept.toLongLong() == 0
        && ask(QStringLiteral("No Items for this purchase ID! Should I delete this P-ID?"));

    Save save(m_db, kLineNotDeleted);
    const std::optional<double> held = heldStock(save, key);
    if (!held || !save.exec(QStringLiteral("DELETE FROM PurchaseItems") + kLineKey, key))
        return save.failed();
    // Only a line still stored gives its stock back.
    if (save.changes() > 0
        && (!StockMoves::takeBack(save, picked.category, picked.itemCode, picked.batchNo, -*held)
            || !keepSoldCategory(save, picked)))
        return save.failed();
    // The P-ID goes whole, as the document register holds a purchase: its
    // pair, its totals and its header. One kept is stated again from what it
    // stores, as after any change.
    const DocumentKinds::Kind &purchase = DocumentKinds::of(DocumentKinds::Id::Purchase);
    if (removePurchase
        && (!DocumentKinds::removePostings(save, purchase, picked.slip)
            || !DocumentKinds::removeRows(save, purchase, picked.slip)))
        return save.failed();
    if (!removePurchase) {
        const std::optional<PurchaseHeader> stored = storedHeader(save, picked.slip);
        if (!stored || !statePurchase(save, picked.slip, *stored))
            return save.failed();
    }
    const ActionResult result = save.commit(
        QStringLiteral("Deleted"),
        removePurchase ? QStringLiteral("CmdNewP") : QStringLiteral("TxtDescription"));
    if (!result.done)
        return result;
    // The godown stays: every bill goes to the first one.
    if (removePurchase) {
        header.pid.clear();
        header.supplier.clear();
        header.orderNo.clear();
    }
    line.blank();
    return result;
}

ActionResult PurchaseBillStore::changeHeader(const PurchaseHeader &header)
{
    const qint64 pid = header.purchaseId();
    if (pid <= 0)
        return {};
    const Loaded<Rows> stored = m_db.read(
        kNotSaved,
        QStringLiteral("SELECT PDate, SName FROM PurchaseMaster WHERE PID = ? LIMIT 1"), {pid});
    if (!stored.ok())
        return stored.result();
    // Not stored yet: its first line writes the header.
    if (stored->isEmpty())
        return {};
    const QString supplier = trimBlanks(header.supplier);
    const Row row = stored->first();
    if (Dates::fromStored(row.text(0)) == header.date && row.text(1) == supplier)
        return {};
    if (supplier.isEmpty())
        return ActionResult::refused(kNoSupplier, QStringLiteral("CmbSupplier"));
    if (const std::optional<ActionResult> refusal = supplierRefusal(m_db, kNotSaved, supplier))
        return *refusal;
    if (const std::optional<ActionResult> refusal = invoiceRefusal(m_db, kNotSaved, header))
        return *refusal;
    Save save(m_db, kNotSaved);
    if (!statePurchase(save, pid, header))
        return save.failed();
    return save.commit();
}

ActionResult PurchaseBillStore::save(const PurchaseHeader &header, const PurchaseTotals &boxes,
                                     const QString &user)
{
    const qint64 pid = header.purchaseId();
    const QString supplier = trimBlanks(header.supplier);
    if (pid <= 0)
        return ActionResult::refused(kNoPurchase);
    const Loaded<Rows> master = m_db.read(
        kNotSaved, QStringLiteral("SELECT 1 FROM PurchaseMaster WHERE PID = ? LIMIT 1"), {pid});
    if (!master.ok())
        return master.result();
    if (master->isEmpty())
        return ActionResult::refused(kNoPurchase);
    if (supplier.isEmpty())
        return ActionResult::refused(kNoSupplier, QStringLiteral("CmbSupplier"));
    if (const std::optional<ActionResult> refusal = totalsRefusal(boxes))
        return *refusal;
    if (const std::optional<ActionResult> refusal = supplierRefusal(m_db, kNotSaved, supplier))
        return *refusal;
    if (const std::optional<ActionResult> refusal = invoiceRefusal(m_db, kNotSaved, header))
        return *refusal;
    // A purchase of no lines buys nothing: it would post a carrying cost
    // owed for no goods.
    const Loaded<Rows> lines = m_db.read(
        kNotSaved, QStringLiteral("SELECT 1 FROM PurchaseItems WHERE PID = ? LIMIT 1"), {pid});
    if (!lines.ok())
        return lines.result();
    if (lines->isEmpty())
        return ActionResult::refused(QStringLiteral("Please add at least one item."),
                                     QStringLiteral("TxtDescription"));

    // The totals from the lines as stored, so a box left behind by a line
    // change is never saved.
    Save save(m_db, kNotSaved);
    if (!statePurchase(save, pid, header, TypedPart{header.billTaxType, boxes, user}))
        return save.failed();
    return save.commit(QStringLiteral("Purchase Saved!"), QStringLiteral("CmdNewP"));
}

Loaded<std::vector<StoredPurchaseLine>> PurchaseBillStore::lines(qint64 pid)
{
    const Loaded<Rows> rows =
        m_db.read(QStringLiteral("The lines of the purchase could not be read."), kLinesSql, {pid});
    if (!rows.ok())
        return rows.failure<std::vector<StoredPurchaseLine>>();
    return linesOf(*rows);
}

Loaded<ListedLines<StoredPurchaseLine>> PurchaseBillStore::listLines(qint64 pid)
{
    const Loaded<Rows> rows = PurchaseBillService(m_db).gridRows(pid);
    if (!rows.ok())
        return rows.failure<ListedLines<StoredPurchaseLine>>();
    // The grid's fields are the stored line's, the expiry as shown in place
    // of the stored one, which follows them.
    const int fields = int(PurchaseBillService::gridCaptions().size()) - 1;
    ListedLines<StoredPurchaseLine> listed;
    listed.lines = linesOf(*rows, fields);
    for (int r = 0; r < rows->size(); ++r) {
        const Row row = rows->at(r);
        QStringList cells{QString::number(r + 1)};
        for (int f = 0; f < fields; ++f)
            cells << (row.isNull(f) ? QString() : ClassDB::valueText(row.value(f)));
        listed.cells << cells;
    }
    listed.totals = {{PurchaseBillService::kFirstTotalColumn,
                      PurchaseBillTotals::gridRow(listed.lines)}};
    return listed;
}

Loaded<ReopenedPurchase> PurchaseBillStore::openByPurchaseId(qint64 pid)
{
    ReopenedPurchase reopened;
    reopened.header.pid = pid > 0 ? QString::number(pid) : QString();
    // A purchase never saved has no bill tax type.
    reopened.header.billTaxType.clear();
    const Loaded<Rows> master = m_db.read(
        kUnread,
        QStringLiteral("SELECT PDate, SName, PONo, Location FROM PurchaseMaster WHERE PID = ?"
                       " LIMIT 1"),
        {pid});
    if (!master.ok())
        return master.failure<ReopenedPurchase>();
    if (!master->isEmpty()) {
        const Row row = master->first();
        reopened.found = true;
        reopened.header.date = Dates::fromStored(row.text(0));
        reopened.header.supplier = row.text(1);
        reopened.header.orderNo = row.text(2);
        reopened.header.godown = row.text(3);
    }
    const Loaded<std::vector<StoredPurchaseLine>> stored = lines(pid);
    if (!stored.ok())
        return stored.failure<ReopenedPurchase>();
    reopened.lines = *stored;

    const Loaded<Rows> purchase = m_db.read(
        kUnread,
        QStringLiteral("SELECT %1, NetAmount, SName, InvNo FROM Purchase WHERE PID = ? LIMIT 1")
            .arg(kSavedBoxes),
        {pid});
    if (!purchase.ok())
        return purchase.failure<ReopenedPurchase>();
    PurchaseHeader &header = reopened.header;
    PurchaseTotals boxes;
    if (!purchase->isEmpty()) {
        const Row row = purchase->first();
        reopened.saved = true;
        header.billTaxType = row.text(0);
        boxes = savedBoxes(row);
        header.supplier = row.text(7);
        header.invoiceNo = row.text(8);
    }
    const Loaded<std::optional<double>> rate = taxRate(header.billTaxType);
    if (!rate.ok())
        return rate.failure<ReopenedPurchase>();
    reopened.totals = PurchaseBillTotals::of(reopened.lines, boxes, *rate);
    return reopened;
}

Loaded<ReopenedPurchase> PurchaseBillStore::openByInvoice(const QString &supplier,
                                                          const QString &invoiceNo,
                                                          qint64 currentPid)
{
    const QString invoice = trimBlanks(invoiceNo);
    if (invoice.isEmpty())
        return openByPurchaseId(currentPid);
    const Loaded<Rows> found = m_db.read(
        kUnread,
        QStringLiteral("SELECT PID FROM Purchase WHERE SName = ? AND InvNo = ? LIMIT 1"),
        {trimBlanks(supplier), invoice});
    if (!found.ok())
        return found.failure<ReopenedPurchase>();
    if (!found->isEmpty())
        return openByPurchaseId(found->first().value(0).toLongLong());

    // An invoice not saved for the supplier: the totals boxes are emptied and
    // the bill on screen is read again.
    Loaded<ReopenedPurchase> current = openByPurchaseId(currentPid);
    if (!current.ok())
        return current;
    current->saved = false;
    current->header.billTaxType.clear();
    current->header.invoiceNo = invoice;
    current->totals = PurchaseBillTotals::of(current->lines, PurchaseTotals{}, std::nullopt);
    return current;
}

namespace {

// A purchase's lines by batch, with what each brought into stock.
const QString kBatchesOfPurchase = QStringLiteral(
    "SELECT Category, ItemCode, BatchNo, total(Quantity) + total(FreeQty) FROM PurchaseItems"
    " WHERE PID = ? GROUP BY Category, ItemCode, BatchNo");

} // namespace

std::optional<ActionResult> PurchaseBillStore::removalRefusal(Database &db, qint64 pid)
{
    const Loaded<Rows> returned = db.read(
        kLineNotDeleted,
        QStringLiteral("SELECT 1 FROM Purchase P JOIN Comp_Replacement R"
                       " ON R.IssueSlipNo = P.InvNo AND R.Supplier = P.SName"
                       " WHERE P.PID = ? LIMIT 1"),
        {pid});
    if (!returned.ok())
        return returned.result();
    if (!returned->isEmpty())
        return ActionResult::refused(QStringLiteral("This line has returns and cannot be changed."));
    const Loaded<Rows> lines = db.read(kLineNotDeleted, kBatchesOfPurchase, {pid});
    if (!lines.ok())
        return lines.result();
    for (int r = 0; r < lines->size(); ++r) {
        const Row line = lines->at(r);
        if (std::optional<ActionResult> refusal = StockMoves::takeBackRefusal(
                db, line.text(0), line.text(1), line.text(2),
                -Numbers::typedQuantity(line.number(3))))
            return refusal;
    }
    return std::nullopt;
}

bool PurchaseBillStore::remove(Save &save, qint64 pid)
{
    const Rows lines = save.select(kBatchesOfPurchase, {pid});
    if (!save.ok())
        return false;
    if (!save.exec(QStringLiteral("DELETE FROM PurchaseItems WHERE PID = ?"), {pid}))
        return false;
    for (int r = 0; r < lines.size(); ++r) {
        const Row line = lines.at(r);
        const PickedLine left{pid, line.text(0), line.text(1), line.text(2)};
        if (!StockMoves::takeBack(save, left.category, left.itemCode, left.batchNo,
                                  -Numbers::typedQuantity(line.number(3)))
            || !keepSoldCategory(save, left))
            return false;
    }
    const DocumentKinds::Kind &purchase = DocumentKinds::of(DocumentKinds::Id::Purchase);
    return DocumentKinds::removePostings(save, purchase, pid)
        && DocumentKinds::removeRows(save, purchase, pid);
}

