/*
 * Plays a shop's trade against its database: purchases, bills, returns, deletions and vouchers,
 * each a function that draws its choices from the Sequence, works through the program's own stores
 * and returns whether the step took place. Steps on existing documents first read what the
 * database holds and return false when nothing suits. Two outcomes are kept apart: a call that has
 * to succeed is wrapped in EXPECT_TRUE and fails the test, while a refusal the shop may rightly
 * give only returns false. registersHold ignores that return value and stops on a recorded test
 * failure or a fault in the books, so the EXPECT lines are what make a broken store call visible.
 * addTradeSteps hands the steps over by name.
 */
#include "ShopFigures.h"

#include "core/Numbers.h"
#include "purchasing/PurchaseBillStore.h"
#include "purchasing/PurchaseReturns.h"
#include "sales/BillDeletion.h"
#include "sales/BillPolicy.h"
#include "trade/ItemSearch.h"
#include "sales/SaleBillStore.h"
#include "vouchers/VoucherPolicy.h"
#include "wholesale/SaleReturnStore.h"
#include "support/TypedLine.h"

namespace {

// A purchase line of `item`, into a batch of its own category: an earlier
// batch of the item or a new one.
PurchaseLine purchaseLine(Sequence &s, const Sequence::Item &item, qint64 pid)
{
    PurchaseLine line;
    line.category = item.category;
    line.itemCode = item.code;
    line.description = item.description;
    line.unit = item.unit;
    const QStringList earlier = s.column(
        "SELECT DISTINCT BatchNo FROM PurchaseItems WHERE ItemCode = ? AND Category = ?",
        {item.code, item.category});
    // The 40 draw is made only when the item has earlier batches. A new number joins category,
    // purchase id and a draw, so category OWN, purchase 7 and draw 42 give OWN-7-42.
    line.batchNo = !earlier.isEmpty() && s.chance(40)
        ? s.oneOf(earlier)
        : QStringLiteral("%1-%2-%3").arg(item.category).arg(pid).arg(s.below(1000));
    // QDate counts months from 1, so the draw is shifted up by one; month 0 would make the date
    // invalid.
    line.expiry = QDate(2027, 1 + s.below(12), 1);
    line.quantity = 5 + s.below(40);
    line.freeQty = s.chance(30) ? s.below(5) : 0;
    line.mrp = item.mrp;
    // Seven tenths of the MRP, passed through text to land on two decimals: an MRP of 33.33 gives
    // 23.331 and is stored as 23.33.
    line.rate = QString::number(item.mrp * 0.7, 'f', 2).toDouble();
    line.discountPercent = s.below(3) * 2;
    line.taxType = QStringLiteral("GST 12");
    // Comes last because it works from the quantity, rate and discount set above; its 12 has to
    // agree with the tax type named on the line before.
    line.calculate(12);
    return line;
}

} // namespace

// Enters one purchase of one to three lines, each added to the store under the same header before
// the whole is saved. Both a refused line and a refused save fail the test, since nothing drawn
// here should be turned down.
bool purchaseOf(Sequence &s, const std::vector<Sequence::Item> &items)
{
    PurchaseBillStore store(s.db());
    // An empty PurchaseMaster gives a null maximum, which ifnull turns into 0, so the first
    // purchase gets 1. The same number goes into the header, the invoice number and any new batch
    // number.
    const qint64 pid = s.db().scalar("SELECT ifnull(max(PID), 0) + 1 FROM PurchaseMaster").toLongLong();
    PurchaseHeader header;
    header.pid = QString::number(pid);
    header.date = s.day;
    header.supplier = s.supplier;
    header.godown = Sequence::kStore;
    header.invoiceNo = s.invoices + QString::number(pid);
    header.billTaxType.clear();
    const int lines = 1 + s.below(3);
    for (int i = 0; i < lines; ++i) {
        PurchaseLine line = purchaseLine(s, s.oneOf(items), pid);
        const ActionResult added = store.addLine(header, line);
        EXPECT_TRUE(added.done) << added.message().toStdString();
        if (!added.done)
            return false;
    }
    PurchaseTotals boxes;
    boxes.discountPercent = 0;
    boxes.discountAmount = 0;
    boxes.carrying = s.below(3) * 5;
    boxes.transport = 0;
    const ActionResult saved = store.save(header, boxes, QStringLiteral("clerk"));
    EXPECT_TRUE(saved.done) << saved.message().toStdString();
    return saved.done;
}

namespace {

bool purchase(Sequence &s)
{
    // As the file holds them: a master change may have given one another
    // code, category or pack.
    return purchaseOf(s, s.itemsHeld());
}

// A line of a stored purchase picked and deleted; the purchase's last line
// may take the purchase with it.
bool purchaseLineRemoved(Sequence &s)
{
    const QStringList pids = s.column("SELECT DISTINCT PID FROM PurchaseItems ORDER BY PID");
    if (pids.isEmpty())
        return false;
    PurchaseBillStore store(s.db());
    const Loaded<ReopenedPurchase> opened = store.openByPurchaseId(s.oneOf(pids).toLongLong());
    EXPECT_TRUE(opened.ok());
    if (!opened.ok() || opened->lines.empty())
        return false;
    PurchaseHeader header = opened->header;
    PurchaseLine line;
    // Two different failures: an error while picking fails the test, whereas a pick that finds
    // nothing only means no step was taken.
    const Loaded<bool> picked = store.pickLine(header, s.oneOf(opened->lines), line);
    EXPECT_TRUE(picked.ok());
    if (!picked.ok() || !*picked)
        return false;
    // Drawn before the deletion and not inside the callback, so the number of draws is the same
    // whether or not the store asks about a purchase left without lines. Every other question is
    // answered yes.
    const bool dropPurchase = s.chance(70);
    const ActionResult deleted = store.deleteLine(header, line, [&](const QString &question) {
        return question.startsWith(QStringLiteral("No Items")) ? dropPurchase : true;
    });
    return deleted.done;
}

// Returns stock of one batch the supplier search offers. A refused return is passed back as false
// without failing the test, but the search finding a row and the slip number or calculation
// failing does fail it.
bool purchaseReturn(Sequence &s)
{
    PurchaseReturns returns(s.db());
    const PurchaseReturns::Query query = returns.searchFor(s.supplier, QString());
    const std::vector<QVariantList> rows = s.read(query.sql, query.values);
    if (rows.empty())
        return false;
    const Loaded<qint64> slip = returns.nextSlip();
    EXPECT_TRUE(slip.ok());
    if (!slip.ok())
        return false;
    PurchaseReturnEntry entry;
    entry.slip = QString::number(*slip);
    entry.date = s.day;
    entry.supplier = s.supplier;
    entry.take(PurchaseReturns::pickOf(s.oneOf(rows)));
    // Needs the pick taken just above, whose stock it reads. Half the stock is rounded down but
    // kept at 1 or more: 7 in stock returns 3, and 1 returns 1. Without this draw the quantity
    // stays as take left it.
    if (s.chance(60))
        entry.quantity = qMax(1.0, std::floor(entry.pick->stock / 2));
    EXPECT_TRUE(returns.calculate(entry).ok());
    return returns.makeReturn(entry, s.yes).done;
}

// The batches the counter offers, each as the search lists it.
std::vector<QVariantList> batchesInStock(Sequence &s)
{
    return s.read(ItemSearch::sql(false), ItemSearch::values(QString()));
}

// One line picked from the batches in stock and added to the bill.
bool addSaleLine(Sequence &s, SaleBillStore &store, SaleBill &bill)
{
    const std::vector<QVariantList> batches = batchesInStock(s);
    if (batches.empty())
        return false;
    SaleLineEditor line = store.newLine();
    const QVariantList &batch = s.oneOf(batches);
    if (!line.pickBatch(batch))
        return false;
    EXPECT_TRUE(store.takeLineTax(line).ok());
    // A bill that proposes no rate is priced under the MRP, as the clerk types it.
    if (!(line.rate.value_or(0) > 0))
        line.rate = Numbers::roundHalfEven(batch.value(6).toDouble() * 0.8, 2);
    // Typed after the rate is settled and before calculate, which needs both. The quantity is not
    // held to the batch's stock here; if addLine refuses the line, the caller just gets false.
    typeQuantity(line, QString::number(1 + s.below(s.chance(30) ? 4 : 15)));
    line.calculate();
    const ActionResult added = store.addLine(bill, line, s.yes, s.day);
    return added.done;
}

// Writes a new bill of up to three lines for the given party. The number is taken first, then the
// lines, then the payment, and billSaved works out the totals last.
bool saleBill(Sequence &s, const BillPolicy &policy, const QString &type, const QString &party)
{
    SaleBillStore store(s.db(), policy);
    SaleBill bill;
    bill.billType = type;
    // Compares addresses, not contents, so it relies on BillPolicy::wholesale() handing back the
    // same object each time, and on callers passing that object and not a copy.
    if (&policy == &BillPolicy::wholesale())
        bill.taxType.clear();
    const ActionResult numbered = store.newInvoice(bill, QStringLiteral("CLERK"));
    EXPECT_TRUE(numbered.done) << numbered.message().toStdString();
    if (!numbered.done)
        return false;
    bill.doctor = party;
    bill.billDate = s.day;
    bool added = false;
    const int lines = 1 + s.below(3);
    // The call stands left of the || on purpose: the other way round, the first accepted line
    // would short-circuit the rest and no bill could get a second one.
    for (int i = 0; i < lines; ++i)
        added = addSaleLine(s, store, bill) || added;
    if (!added)
        return false;
    bill.totals.payment = s.below(2) * 50;
    return billSaved(store, bill);
}

} // namespace

// Draws a stored bill that has at least one line and loads it with the policy it was sold under.
// An empty `types` admits every bill type. Callers build their own store from the returned policy,
// and may index the lines because a bill without any is never returned.
std::optional<OpenedBill> openStoredBill(Sequence &s, const QStringList &types)
{
    std::vector<QVariantList> bills;
    for (const QVariantList &bill :
         s.read("SELECT s.IssueSlipNo, s.BillType, s.FormDate FROM Sales s"
                " WHERE EXISTS (SELECT 1 FROM SaleItems i WHERE i.IssueSlipNo = s.IssueSlipNo)"
                " ORDER BY s.IssueSlipNo")) {
        if (types.isEmpty() || types.contains(bill.value(1).toString()))
            bills.push_back(bill);
    }
    if (bills.empty())
        return std::nullopt;
    const QVariantList &chosen = s.oneOf(bills);
    OpenedBill opened;
    // Only the address is kept, so the policy must outlive this call. Type and form date together
    // decide which one applies.
    opened.policy = &BillPolicy::soldBy(chosen.value(1).toString(), chosen.value(2).toString());
    SaleBillStore store(s.db(), *opened.policy);
    SaleBill shown;
    shown.billType = chosen.value(1).toString();
    const Loaded<SaleBill> loaded = store.load(shown, chosen.value(0).toLongLong());
    EXPECT_TRUE(loaded.ok());
    if (!loaded.ok() || loaded->lines.empty())
        return std::nullopt;
    opened.bill = *loaded;
    return opened;
}

// Expects a bill with lines, as openStoredBill returns, because the draw is used as an index into
// them. False means the store found nothing to pick, which is not a test failure.
bool storedLinePicked(Sequence &s, SaleBillStore &store, const SaleBill &bill,
                      SaleLineEditor &line)
{
    line = store.newLine();
    EXPECT_TRUE(store.pickLine(bill, s.below(int(bill.lines.size())), line).ok());
    return line.picked.has_value();
}

// Recomputes the grand total before saving, since lines may have been added after the bill was
// numbered or loaded. A refused save fails the test, unlike a refused line.
bool billSaved(SaleBillStore &store, SaleBill &bill)
{
    store.calGrandTotal(bill);
    const ActionResult saved = store.save(bill);
    EXPECT_TRUE(saved.done) << saved.message().toStdString();
    return saved.done;
}

namespace {

bool lineAddedToStoredBill(Sequence &s)
{
    std::optional<OpenedBill> opened = openStoredBill(s);
    if (!opened)
        return false;
    SaleBillStore store(s.db(), *opened->policy);
    if (!addSaleLine(s, store, opened->bill))
        return false;
    // Left unsaved, the bill keeps its pair at the header the Add wrote.
    if (s.chance(40))
        return true;
    return billSaved(store, opened->bill);
}

bool lineRemovedFromBill(Sequence &s)
{
    std::optional<OpenedBill> opened = openStoredBill(s);
    if (!opened)
        return false;
    SaleBillStore store(s.db(), *opened->policy);
    SaleLineEditor line;
    if (!storedLinePicked(s, store, opened->bill, line))
        return false;
    // Settled ahead of the deletion, as in purchaseLineRemoved, so the draws do not depend on
    // whether the question about an empty slip comes up.
    const bool dropSlip = s.chance(70);
    const ActionResult removed = store.deleteLine(opened->bill, line, [&](const QString &question) {
        return question.startsWith(QStringLiteral("No Item")) ? dropSlip : true;
    });
    return removed.done;
}

bool billDeleted(Sequence &s)
{
    // Reads IssueSlips itself, without openStoredBill's demand for lines. deleteBill takes the
    // name first and the number second, the reverse of the column order here.
    const std::vector<QVariantList> slips =
        s.read("SELECT IssueSlipNo, CName FROM IssueSlips ORDER BY IssueSlipNo");
    if (slips.empty())
        return false;
    const QVariantList &slip = s.oneOf(slips);
    return BillDeletion(s.db()).deleteBill(slip.value(1).toString(), slip.value(0).toString()).done;
}

bool saleReturn(Sequence &s)
{
    const QStringList slips = s.column("SELECT DISTINCT s.IssueSlipNo FROM Sales s JOIN SaleItems i"
                                       " ON i.IssueSlipNo = s.IssueSlipNo ORDER BY s.IssueSlipNo");
    if (slips.isEmpty())
        return false;
    const qint64 slip = s.oneOf(slips).toLongLong();
    SaleReturnStore store(s.db());
    const Loaded<std::optional<SaleReturnBill>> bill = store.bill(slip);
    const Loaded<std::vector<SoldLine>> sold = store.soldLines(slip);
    EXPECT_TRUE(bill.ok() && sold.ok());
    // A failed read has already failed the test above; a missing bill or one with no sold lines is
    // simply no step. This check also makes the double dereference of the bill below valid.
    if (!bill.ok() || !sold.ok() || !bill->has_value() || sold->empty())
        return false;
    SaleReturnEntry entry;
    entry.bill = **bill;
    entry.date = s.day;
    const SoldLine &line = s.oneOf(*sold);
    entry.pick(line);
    // Divides by 1, 2 or 3, rounds down and keeps at least 1: of 10 sold, 10, 5 or 3 come back. It
    // follows pick, which puts the line into the entry, and precedes calculate, which works from
    // both.
    entry.setQuantity(qMax(1.0, std::floor(line.quantity / (1 + s.below(3)))));
    SaleReturnStore::calculate(entry);
    return store.makeReturn(entry, s.yes).done;
}

bool voucher(Sequence &s, const VoucherPolicy &policy, const QString &party)
{
    // The leading :: names the six-argument voucher declared outside this unnamed namespace. This
    // wrapper supplies the shop's current day, the cash account and an amount from 100 to 999.
    return ::voucher(s, s.day, policy, party, Sequence::kCash, 100 + s.below(900));
}

} // namespace

// Appends to whatever steps the caller already holds, so it combines with the stock and merge
// steps. The names turn up in the test's trace when a step goes wrong. Lambdas bind policy, bill
// type and party where one function serves several steps.
void addTradeSteps(Steps &steps)
{
    steps.push_back({"purchase", 6, purchase});
    steps.push_back({"purchase line removed", 2, purchaseLineRemoved});
    steps.push_back({"purchase return", 2, purchaseReturn});
    steps.push_back({"retail bill", 6, [](Sequence &s) {
                         return saleBill(s, BillPolicy::retail(), SaleBill::Retail, s.doctor);
                     }});
    // Shares the retail policy and the party with the retail bill; only the bill type differs.
    steps.push_back({"estimate", 2, [](Sequence &s) {
                         return saleBill(s, BillPolicy::retail(), QStringLiteral("ESTIMATE"),
                                         s.doctor);
                     }});
    steps.push_back({"wholesale bill", 4, [](Sequence &s) {
                         return saleBill(s, BillPolicy::wholesale(), QStringLiteral("TAX"),
                                         s.customer);
                     }});
    steps.push_back({"line added to a stored bill", 2, lineAddedToStoredBill});
    steps.push_back({"line removed from a bill", 3, lineRemovedFromBill});
    steps.push_back({"bill deleted", 1, billDeleted});
    steps.push_back({"sale return", 2, saleReturn});
    steps.push_back({"payment", 1, [](Sequence &s) {
                         return voucher(s, VoucherPolicy::payment(), s.supplier);
                     }});
    steps.push_back({"receipt", 1, [](Sequence &s) {
                         return voucher(s, VoucherPolicy::receipt(), s.customer);
                     }});
}
