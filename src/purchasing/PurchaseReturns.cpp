/*
 * Records goods going back to a supplier on numbered slips, and takes such slips off again. A row
 * found by search or searchFor becomes a pick through pickOf, PurchaseReturnEntry::take puts it
 * into the line, calculate works out the figures and makeReturn stores the result. makeReturn
 * finishes its checks and its question before it opens a Save, then writes the Comp_Replacement
 * row and lowers the stock inside it. remove does the reverse within a Save the caller owns. The
 * query builders only return SQL with its values, in column orders that SearchColumn and
 * totalledColumns in the header rely on.
 */
#include "purchasing/PurchaseReturns.h"

#include "core/AccountGroups.h"
#include "core/AmountRules.h"
#include "core/ClassDB.h"
#include "core/Dates.h"
#include "core/RowReads.h"
#include "core/NumberRanges.h"
#include "core/Numbers.h"
#include "core/SafeText.h"
#include "masters/BatchCategory.h"
#include "masters/GodownRows.h"
#include "masters/StockMoves.h"
#include "purchasing/PurchaseBillService.h"
#include "trade/ItemSearch.h"

namespace {

const QString kNotSaved = QStringLiteral("The return could not be saved.");

// The lines of the two lists. The description is that of the item the
// return's purchase line names; a line that no purchase line names any more
// takes the first item holding its code. Either way one value per line, so a
// code kept under two categories lists its lines once. The fields a policy
// adds follow the remarks.
QString linesSql(const QString &where, const QList<CarriedField> &carried)
{
    // The condition is pasted in as text, so callers pass fixed SQL on the alias R and bind the
    // values themselves. The four-argument arg() fills all places in one pass, so a % inside one
    // inserted piece is not taken for a place mark. %3 follows R.Remarks directly: the added
    // columns must bring their own leading comma.
    return QStringLiteral(
               "SELECT NULL AS SR, %1 AS RepDate, R.IssueSlipNo, R.ItemCode,"
               " COALESCE((SELECT I.Description FROM Purchase P"
               "   JOIN PurchaseItems PI ON PI.PID = P.PID AND PI.ItemCode = R.ItemCode"
               "    AND PI.BatchNo = R.Batch"
               "   JOIN ItemInfo I ON I.ItemCode = PI.ItemCode AND I.Category = PI.Category"
               "   WHERE P.SName = R.Supplier AND P.InvNo = R.IssueSlipNo LIMIT 1),"
               "  (SELECT Description FROM ItemInfo WHERE ItemCode = R.ItemCode"
               "   ORDER BY rowid LIMIT 1)) AS Description,"
               " R.Unit, R.Batch, %2 AS ExpDate, R.Quantity, R.MRP, R.Rate, R.Discount,"
               " R.TotalDis, R.Total, R.Remarks%3"
               " FROM Comp_Replacement R WHERE %4 ORDER BY R.rowid")
        .arg(Dates::displaySql(QStringLiteral("R.Rep_Date")),
             Dates::displaySql(QStringLiteral("R.Exp")),
             Carried::selected(carried, QStringLiteral("R")), where);
}

} // namespace

// The entry is not read; the parameter gives this function the same signature as taxedShown.
QString PurchaseReturnEntry::discountShown(const PurchaseReturnEntry &, double figure)
{
    return Numbers::moneyText(figure);
}

QString PurchaseReturnEntry::taxedShown(const PurchaseReturnEntry &entry, double figure)
{
    return entry.taxed ? Numbers::moneyText(figure) : Numbers::numberText(figure);
}

// Besides the fields the header names, the invoice date and the tax type also keep their values
// here.
void PurchaseReturnEntry::clear()
{
    // Without a pick makeReturn refuses the line, whatever the boxes hold, until take is called
    // again.
    pick.reset();
    // Emptying the quantity works the line out at nothing before the
    // computed boxes are emptied: the amount before discount reads 0.
    amount = 0;
    itemCode.clear();
    quantity.reset();
    description.clear();
    rate.reset();
    unit.clear();
    invoice.clear();
    batchNo.clear();
    mrp.reset();
    discountPercent.reset();
    discountAmount.reset();
    taxAmount.reset();
    total.reset();
    taxed = false;
    carried.clear();
}

// The amount, discount amount, tax and total are not touched here: they keep their earlier values
// until calculate runs on the new figures.
void PurchaseReturnEntry::take(const PurchaseReturnPick &picked)
{
    pick = picked;
    invoice = picked.invoice;
    invoiceDate = picked.invoiceDate.isValid() ? Dates::display(picked.invoiceDate) : QString();
    // The cast assigns only the ReturnedGoods part (category, code, description, unit, batch), so
    // the entry's own slip, date and supplier survive the pick.
    static_cast<ReturnedGoods &>(*this) = picked;
    expiry = picked.expiry;
    // The stock as every list shows it: two places, halves to even.
    quantity = Numbers::roundHalfEven(picked.stock, 2);
    mrp = picked.mrp;
    rate = picked.rate;
    discountPercent = picked.discount;
}

Loaded<QStringList> PurchaseReturns::slips()
{
    return m_db.readColumn(QStringLiteral("The return slips could not be read."),
                           QStringLiteral("SELECT DISTINCT SR FROM Comp_Replacement"
                                          " WHERE SR IS NOT NULL ORDER BY SR"));
}

Loaded<qint64> PurchaseReturns::nextSlip()
{
    return ClassDB(m_db).getMaximumNo(QStringLiteral("SR"), QStringLiteral("Comp_Replacement"));
}

// 0 doubles as the mark for no slip, so a typed "0" reads the same as an empty box. A negative
// whole number comes through unchanged, which is why makeReturn tests for 0 or less.
qint64 PurchaseReturns::slipNumber(const QString &slipText)
{
    bool whole = false;
    const qint64 slip = trimBlanks(slipText).toLongLong(&whole);
    return whole ? slip : 0;
}

Loaded<std::optional<PurchaseReturns::SlipHeader>>
PurchaseReturns::slipHeader(const QString &slipText)
{
    const qint64 slip = slipNumber(slipText);
    // No query is run for a text that names no slip; the caller gets the same empty result as for
    // a slip without rows.
    if (slip == 0)
        return std::optional<SlipHeader>();
    return readFirst<SlipHeader>(
        m_db, QStringLiteral("The return slip could not be read."),
        QStringLiteral("SELECT Supplier, Rep_Date FROM Comp_Replacement WHERE SR = ?"
                       " ORDER BY rowid LIMIT 1"),
        {slip}, [](const Row &row) {
            return SlipHeader{row.text(QStringLiteral("Supplier")),
                              Dates::fromStored(row.text(QStringLiteral("Rep_Date")))};
        });
}

Done PurchaseReturns::chooseSlip(PurchaseReturnEntry &entry, bool withDate)
{
    const Loaded<std::optional<SlipHeader>> header = slipHeader(entry.slip);
    if (!header.ok())
        return header.failure<void>();
    // The supplier is overwritten even when the slip has no rows, so the one of the slip chosen
    // before does not carry over to a new slip. The date, by contrast, is replaced only by a valid
    // stored one.
    entry.supplier = header->has_value() ? (*header)->supplier : QString();
    if (withDate && header->has_value() && (*header)->date.isValid())
        entry.date = (*header)->date;
    return {};
}

Loaded<QStringList> PurchaseReturns::suppliers()
{
    // The SQL and its bound values come from the same list object and have to stay paired.
    const AccountGroups::AccountList list = AccountGroups::suppliers();
    return m_db.readColumn(QStringLiteral("The suppliers could not be read."), list.sql(),
                           list.values());
}

Loaded<QStringList> PurchaseReturns::remarks()
{
    // The comparison drops NULL remarks as well as empty ones, since NULL <> '' is not true in
    // SQL.
    return m_db.readColumn(QStringLiteral("The remarks could not be read."),
                           QStringLiteral("SELECT DISTINCT Remarks FROM Comp_Replacement"
                                          " WHERE Remarks <> '' ORDER BY Remarks"));
}

PurchaseReturns::Query PurchaseReturns::slipLines(qint64 slip,
                                                   const QList<CarriedField> &carried)
{
    return {linesSql(QStringLiteral("R.SR = ?"), carried), {slip}};
}

PurchaseReturns::Query PurchaseReturns::supplierLines(const QString &supplier,
                                                       const QList<CarriedField> &carried)
{
    return {linesSql(QStringLiteral("R.Supplier = ?"), carried), {trimBlanks(supplier)}};
}

// Both walks return the same rows in the same order; only the route the database takes differs.
// The selected columns must stay in step with SearchColumn, because pickOf reads them by position.
// A stored expiry of 2026-03-31 is shown as "03-26" and so sorts after "01-27". LineKey settles
// the order of lines that share a description and an expiry.
PurchaseReturns::Query PurchaseReturns::search(const QString &supplier, const QString &typed,
                                               Walk walk)
{
    // Through the items, the joins are taken in the order written and the
    // supplier is tested on the purchase found by its id (the unary + keeps
    // the supplier's index out of it); the rows then come in description
    // order and only each item's expiries need sorting. The expiry's month
    // comes before its year, as the list shows it.
    const bool byItems = walk == Walk::ItemsByDescription;
    const QString join = byItems ? QStringLiteral(" CROSS JOIN ") : QStringLiteral(" JOIN ");
    // These must be exactly three values, in the order lower bound, upper bound and LIKE pattern,
    // because they fill ?1 to ?3 and the supplier appended below fills ?4.
    const QVariantList prefix = ItemSearch::values(typed);
    return {QStringLiteral(
                "SELECT NULL AS Sr, P.InvNo AS InvNo, %1 AS PurDate, I.ItemCode AS ItemCode,"
                " I.Description AS Description, I.ItemUnit AS Pack, PI.BatchNo AS Batch,"
                " substr(PI.ExpDate, 6, 2) || '-' || substr(PI.ExpDate, 3, 2) AS Exp,"
                " stockfigure(LI.Quantity) AS Qty, PI.MRP AS MRP, PI.Rate AS Rate,"
                " PI.DisVal AS DiscPercent,"
                " 0 AS DiscAmt, PI.TaxVal AS TaxType, 0 AS Tax, 0 AS Total, I.Rack AS Rack,"
                " I.Category AS Category, PI.ExpDate AS ExpDate, P.PDate AS PDate,"
                " PI.rowid AS LineKey, LI.Quantity AS Stock"
                " FROM ItemInfo I"
                "%3PurchaseItems PI ON PI.ItemCode = I.ItemCode AND PI.Category = I.Category"
                "%3Purchase P ON P.PID = PI.PID"
                "%3LocationItem LI ON LI.ItemCode = PI.ItemCode AND LI.BatchNo = PI.BatchNo"
                " WHERE I.Description >= ?1 AND I.Description < ?2"
                " AND I.Description LIKE ?3 ESCAPE '\\'"
                " AND %4P.SName = ?4 AND LI.Quantity > 0 AND %2"
                " ORDER BY Description, Exp, LineKey")
                .arg(Dates::displaySql(QStringLiteral("P.PDate")), GodownRows::isBatchRow(), join,
                     byItems ? QStringLiteral("+") : QString()),
            prefix + QVariantList{trimBlanks(supplier)}};
}

PurchaseReturns::Query PurchaseReturns::searchFor(const QString &supplier, const QString &typed)
{
    // The inner LIMIT stops the count at 501, so a supplier with many thousands of purchases costs
    // no more to test than one with 501. A result of 500 still walks the supplier's purchases; 501
    // switches to the items.
    const Scalar purchases = m_db.scalar(
        QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM Purchase WHERE SName = ? LIMIT ?)"),
        {trimBlanks(supplier), kManyPurchases + 1});
    const bool many = purchases.ok() && purchases.toLongLong() > kManyPurchases;
    return search(supplier, typed, many ? Walk::ItemsByDescription : Walk::SupplierPurchases);
}

PurchaseReturnPick PurchaseReturns::pickOf(const QVariantList &fields)
{
    // The pick's fields by the columns that hold them; a column the row
    // lacks reads empty.
    using P = PurchaseReturnPick;
    // Each table pairs a member with its column, one table per type, so a further field needs only
    // one more pair. The dates and the stock are taken from the hidden columns: the shown expiry
    // has only month and year, and the shown quantity is rounded.
    static const std::pair<QString P::*, int> texts[] = {
        {&P::invoice, InvNo}, {&P::category, Category}, {&P::itemCode, ItemCode},
        {&P::description, Description}, {&P::unit, Pack}, {&P::batchNo, Batch}};
    static const std::pair<QDate P::*, int> days[] = {{&P::invoiceDate, PurDateStored},
                                                      {&P::expiry, ExpiryStored}};
    static const std::pair<double P::*, int> figures[] = {
        {&P::stock, Stock}, {&P::mrp, Mrp}, {&P::rate, Rate}, {&P::discount, DiscPercent}};
    PurchaseReturnPick pick;
    for (const auto &[field, column] : texts)
        pick.*field = fields.value(column).toString();
    for (const auto &[field, column] : days)
        pick.*field = Dates::fromStored(fields.value(column).toString());
    for (const auto &[field, column] : figures)
        pick.*field = fields.value(column).toDouble();
    return pick;
}

Done PurchaseReturns::calculate(PurchaseReturnEntry &entry)
{
    const Loaded<Rows> tax = m_db.read(QStringLiteral("The tax rate could not be read."),
                                       QStringLiteral("SELECT tax FROM Tax WHERE description = ?"
                                                      " ORDER BY rowid LIMIT 1"),
                                       {trimBlanks(entry.taxType)});
    if (!tax.ok())
        return tax.failure<void>();
    // No Tax row and a Tax row with rate 0 are kept apart: both may give no tax, but only the
    // second marks the line as taxed, which changes how taxedShown prints the tax and the total.
    const std::optional<double> taxRate =
        tax->isEmpty() ? std::nullopt : std::optional<double>(tax->first().number(0));
    using NumberRanges::counted;
    const AmountRules::Figures figures = AmountRules::purchaseReturnLine(
        {counted(entry.quantity), counted(entry.rate), counted(entry.discountPercent), taxRate,
         std::nullopt});
    // A discount amount or total typed over by the user is replaced here, so calculate should run
    // before such a change, not after it.
    entry.amount = figures.amount;
    entry.discountAmount = figures.discount;
    entry.taxAmount = figures.tax;
    entry.total = figures.total;
    entry.taxed = taxRate.has_value();
    return {};
}

// The checks run from cheap to costly: first the entry alone, then the database, then the question
// to the user. Each refusal returns at once, and up to the opening of the Save nothing has been
// written.
ActionResult PurchaseReturns::makeReturn(PurchaseReturnEntry &entry, const Ask &ask)
{
    // The description is an editable box, so text in it does not prove that a batch was picked;
    // both are required.
    if (trimBlanks(entry.description).isEmpty() || !entry.pick)
        return ActionResult::refused(QStringLiteral("Please Slect Item from Grid!"),
                                     QStringLiteral("ListView1"));
    // Invoice, category, code, batch and stock limit are read from this copy, while the unit,
    // expiry and prices stored below come from the entry.
    const PurchaseReturnPick pick = *entry.pick;
    // The row and the stock take the one figure, the quantity as typed to
    // three decimals, so the batch loses exactly what the slip shows. The box
    // proposes the batch's stock at two decimals: that figure sends the whole
    // batch back, with the share of a pack it may hold.
    const double typed = Numbers::typedQuantity(entry.quantity.value_or(0));
    // With a stock of 2.125 the box proposes 2.12; left as it is, it matches the rounded stock and
    // the whole 2.125 goes back. A typed 2.1 does not match and stays 2.1. The test for above 0
    // matters for a remnant such as 0.004: it rounds to 0, and an empty box would otherwise match
    // it and return the batch.
    const bool wholeBatch =
        typed > 0 && Numbers::roundHalfEven(typed, 2) == Numbers::roundHalfEven(pick.stock, 2);
    const double quantity = wholeBatch ? pick.stock : typed;
    // The negated comparison also refuses NaN, for which quantity <= 0 would be false.
    if (!(quantity > 0) || quantity > pick.stock)
        return ActionResult::refused(QStringLiteral("Please Enter Valid Quantity!"),
                                     QStringLiteral("TxtQuantity"));
    using namespace NumberRanges;
    // This tests the box's own quantity, not the figure worked out above. An empty MRP, rate or
    // amount passes and is stored as 0 through counted.
    if (const std::optional<ActionResult> refusal = firstRefusal(
            {{entry.quantity, Kind::LineQuantity, QStringLiteral("Please Enter Valid Quantity!"),
              QStringLiteral("TxtQuantity")},
             {entry.mrp, Kind::Amount, validMessage(QStringLiteral("MRP")),
              QStringLiteral("TxtMRP"), Presence::Optional},
             {entry.rate, Kind::Amount, validMessage(QStringLiteral("Rate")),
              QStringLiteral("TxtRate"), Presence::Optional},
             {entry.amount, Kind::Amount, validMessage(QStringLiteral("S. Total")),
              QStringLiteral("txtSTotal"), Presence::Optional}}))
        return *refusal;
    // The discount amount and the total may have been typed over since calculate ran. They are
    // checked here but not worked out again, and the row stores them as the boxes hold them.
    if (const std::optional<ActionResult> refusal =
            discountTaxTotalRefusal(entry.discountPercent, entry.discountAmount, entry.taxAmount,
                                    entry.total, QStringLiteral("TxtTotalCost")))
        return *refusal;
    if (const std::optional<ActionResult> refusal =
            Carried::refusal(m_policy.carried, entry.carried, m_policy.frames))
        return *refusal;
    const qint64 slip = slipNumber(entry.slip);
    if (slip <= 0)
        return ActionResult::refused(QStringLiteral("Please Enter Valid Slip No.!"),
                                     QStringLiteral("CmbslipNo"));

    // The trimmed code and batch serve the duplicate test, the stock check, the stored row and the
    // stock move alike, so all four address the same batch.
    const QString itemCode = trimBlanks(pick.itemCode);
    const QString batchNo = trimBlanks(pick.batchNo);
    // The slip is part of the key: the same invoice, item and batch may go back in several parts,
    // but each part needs a slip of its own.
    const Loaded<Rows> returned = m_db.read(
        QStringLiteral("The slip's returns could not be read."),
        QStringLiteral("SELECT 1 FROM Comp_Replacement"
                       " WHERE IssueSlipNo = ? AND ItemCode = ? AND Batch = ? AND SR = ? LIMIT 1"),
        {pick.invoice, itemCode, batchNo, slip});
    if (!returned.ok())
        return returned.result();
    if (!returned->isEmpty()) {
        // Clearing first does no harm to the message below, since clear leaves the supplier in
        // place.
        entry.clear();
        return ActionResult::refused(QStringLiteral("Item Already Replaced by ") + entry.supplier
                                         + QStringLiteral("!"),
                                     QStringLiteral("TxtDescription"), MessageKind::Critical);
    }

    // The list may have been shown before another return of the same batch
    // (a batch bought on two invoices lists twice): the batch as it stands
    // now is the limit, so it never goes below nothing.
    const Loaded<Rows> held = m_db.read(
        QStringLiteral("The batch's stock could not be read."),
        QStringLiteral("SELECT Quantity FROM LocationItem WHERE ItemCode = ? AND BatchNo = ? AND ")
            + GodownRows::isBatchRow() + QStringLiteral(" LIMIT 1"),
        {itemCode, batchNo});
    if (!held.ok())
        return held.result();
    // If 10 were in stock when picked and another return has since taken 4, a quantity of 10
    // passes the earlier test but is refused here against the 6 left. A batch with no row counts
    // as holding nothing. The line is not emptied, so the quantity can be corrected.
    if (held->isEmpty() || quantity > held->first().number(0))
        return ActionResult::refused(QStringLiteral("Please Enter Valid Quantity!"),
                                     QStringLiteral("TxtQuantity"));

    // The question comes before the Save is opened, so no transaction waits on the user. A No
    // returns an empty message.
    if (!ask(QStringLiteral("Want to Return this Item?"))) {
        entry.clear();
        return ActionResult::refused({}, QStringLiteral("TxtDescription"));
    }

    // The return row and the stock change share this one Save, so neither is kept without the
    // other.
    Save save(m_db, kNotSaved);
    // The row keeps what left the batch (the whole batch, a share of a pack
    // included, where the return took it all), as the stock register counts it.
    const Carried::Insert insert = Carried::insert(
        QStringLiteral("Comp_Replacement"),
        {QStringLiteral("SR"), QStringLiteral("Rep_Date"), QStringLiteral("Supplier"),
         QStringLiteral("IssueSlipNo"), QStringLiteral("Batch"), QStringLiteral("ItemCode"),
         QStringLiteral("Unit"), QStringLiteral("Quantity"), QStringLiteral("MRP"),
         QStringLiteral("Rate"), QStringLiteral("Discount"), QStringLiteral("TotalDis"),
         QStringLiteral("TaxType"), QStringLiteral("TaxAmt"), QStringLiteral("Total"),
         QStringLiteral("Remarks"), QStringLiteral("Exp")},
        {slip, Dates::toStored(entry.date), entry.supplier, pick.invoice, batchNo, itemCode,
         entry.unit, quantity, counted(entry.mrp), counted(entry.rate),
         counted(entry.discountPercent), counted(entry.discountAmount), entry.taxType,
         counted(entry.taxAmount), counted(entry.total), entry.remarks,
         Dates::toStored(entry.expiry)},
        m_policy.carried, entry.carried);
    // The column names and the values above pair by position: a column added to one list needs its
    // value at the same place in the other.
    if (!save.exec(insert.sql, insert.values))
        return save.failed();
    // The minus sign makes this lower the stock; remove passes the stored quantity with a plus to
    // put it back. The category is the pick's, since one item code can exist under two categories.
    if (!StockMoves::takeBack(save, pick.category, itemCode, batchNo, -quantity))
        return save.failed();
    const ActionResult result =
        save.commit(pick.description + QStringLiteral(" with Issue Slip No.: ") + pick.invoice
                        + QStringLiteral(" Return!"),
                    QStringLiteral("TxtDescription"));
    // After a failed commit the line keeps everything the user entered, so the return can be tried
    // again.
    if (result.done)
        entry.clear();
    return result;
}

// The rows are read before anything else because they alone tell what went back and from which
// batch; they are deleted last, once every line has been restored. A slip without rows moves
// nothing and still succeeds.
bool PurchaseReturns::remove(Save &save, qint64 slip)
{
    // makeReturn stores no category of its own with the row, so an SQL expression on the alias R
    // has to find it for each line.
    const Rows lines = save.select(QStringLiteral("SELECT %1, R.ItemCode, R.Batch, R.Quantity"
                                                  " FROM Comp_Replacement R WHERE R.SR = ?"
                                                  " ORDER BY R.rowid")
                                       .arg(BatchCategory::ofPurchaseReturn(QStringLiteral("R"))),
                                   {slip});
    for (int r = 0; save.ok() && r < lines.size(); ++r) {
        const Row line = lines.at(r);
        // The stored quantity is what actually left the batch, so a return proposed as 2.12 but
        // recorded as 2.125 puts back the full 2.125.
        if (!StockMoves::move(save, line.text(0), line.text(1), line.text(2), line.number(3)))
            return false;
    }
    // A failed select skips the loop just as a slip without lines would; this test keeps it from
    // being taken for one and going on to the delete.
    return save.ok()
        && save.exec(QStringLiteral("DELETE FROM Comp_Replacement WHERE SR = ?"), {slip});
}
