/*
 * Works out money figures for lines, bills and ledger rows, and builds the SQL text that does the
 * same sums inside queries. Numeric rules pass their steps through round(), which picks the
 * rounding function; percentOf(), sum(), saleDiscounted() and supplierLine() are the shared steps
 * beneath the public rules. A line runs from amount to discount, net, tax and total, and later
 * steps start from figures already rounded, so reordering them can move a result by a paisa or a
 * rupee. Nothing is kept between calls.
 */
#include "core/AmountRules.h"

#include "core/Numbers.h"
#include "core/SafeText.h"

namespace AmountRules {

bool isPackUnit(const QString &unitText)
{
    const QString unit = trimBlanks(unitText);
    if (unit.isEmpty())
        return false;
    return unit.endsWith(QLatin1Char('0')) || Numbers::leadingNumber(unit.right(2)) > 0;
}

double packFactor(const QString &unit)
{
    if (!isPackUnit(unit))
        return 1;
    const double factor = Numbers::leadingNumber(trimBlanks(unit));
    // A unit of "0" counts as a pack by its last digit but leads with 0; giving 1 keeps a caller
    // from dividing by zero.
    return factor > 0 ? factor : 1;
}

namespace {

constexpr Rounding kEven = Rounding::HalfEven;
constexpr Rounding kAway = Rounding::HalfAwayFromZero;
constexpr Rounding kNone = Rounding::None;

double percentOf(double percent, double amount, int decimals, Rounding rounding)
{
    return round(percent * amount / 100, decimals, rounding);
}

// A sale line's amount and discount, both to the paisa HalfEven; the pack
// rule decides between a whole pack, loose units and the plain product.
Figures saleDiscounted(const Line &line, SaleRule rule)
{
    Figures f;
    // For a whole pack the quantity is left out: 10 typed against unit "10" at rate 95 comes to
    // 95, not 950.
    if (rule.packs && line.pack && line.pack->whole) {
        f.amount = round(line.rate, 2, kEven);
    } else if (rule.packs && line.pack) {
        // Rounding the loose rate first matters: at 100 for a pack of 15, one unit is 6.67 and
        // four are 26.68, where a single rounding at the end would give 26.67. The factor must not
        // be 0.
        const double loose = round(line.rate / line.pack->factor, 2, kEven);
        f.amount = round(line.quantity * loose, 2, kEven);
    } else {
        f.amount = round(line.quantity * line.rate, 2, kEven);
    }
    f.discount = percentOf(line.discountPercent, f.amount, 2, kEven);
    return f;
}

// A line bought from or sent back to a supplier: the amount to the paisa
// HalfEven; the discount, the tax and a taxed total to the paisa by
// `figures`, the net by `net`.
Figures supplierLine(const Line &line, Rounding figures, Rounding net)
{
    Figures f;
    f.amount = round(line.quantity * line.rate, 2, kEven);
    f.discount = percentOf(line.discountPercent, f.amount, 2, figures);
    f.net = round(f.amount - f.discount, 2, net);
    f.total = f.net;
    // A rate of 0 still enters this branch and has its total rounded; only an absent rate leaves
    // the total equal to the net as it stands.
    if (line.taxRate) {
        f.tax = percentOf(*line.taxRate, f.net, 2, figures);
        f.total = round(f.net + f.tax, 2, figures);
    }
    return f;
}

// Rounds each value and then the total, so two figures of 0.125 at two places HalfEven give 0.24,
// not 0.25. The last rounding clears the binary residue of the additions. With None it is a plain
// sum, and an empty span gives 0.
double sum(std::span<const double> values, int decimals, Rounding rounding)
{
    double total = 0;
    for (const double value : values)
        total += round(value, decimals, rounding);
    return round(total, decimals, rounding);
}

} // namespace

double round(double value, int decimals, Rounding rounding)
{
    switch (rounding) {
    case Rounding::HalfEven:
        return Numbers::roundHalfEven(value, decimals);
    case Rounding::HalfAwayFromZero:
        return Numbers::roundHalfAwayFromZero(value, decimals);
    // The value goes back untouched, so `decimals` has no effect wherever a rule passes None.
    case Rounding::None:
        break;
    }
    return value;
}

Figures saleLine(const Line &line, SaleRule rule)
{
    // For 3 at 33.35 with 10 % discount and 12 % tax: amount 100.05, discount 10.00 (from 10.005),
    // net 90.05, tax 10.81. The total is 100.86 with the tax in it, else 90.05, though the tax is
    // still reported.
    Figures f = saleDiscounted(line, rule);
    f.net = round(f.amount - f.discount, 2, kEven);
    f.tax = percentOf(line.taxRate.value_or(0), f.net, 2, kEven);
    f.total = rule.taxInTotal ? round(f.net + f.tax, 2, kEven) : f.net;
    return f;
}

Figures saleReturnLine(const Line &line, SaleRule soldBy)
{
    Figures f = saleDiscounted(line, soldBy);
    // The tax rate is ignored here and tax keeps its 0; a net of 90.05 comes back as 90.
    if (!soldBy.taxInTotal) {
        f.net = f.total = round(f.amount - f.discount, 0, kEven);
        return f;
    }
    f.net = round(f.amount - f.discount, 2, kEven);
    f.tax = percentOf(line.taxRate.value_or(0), f.net, 2, kEven);
    // Only the total goes to whole rupees, so it can differ from net plus tax: 90.05 + 10.81 gives
    // 101.
    f.total = round(f.net + f.tax, 0, kEven);
    return f;
}

Figures purchaseLine(const Line &line)
{
    return supplierLine(line, kAway, kNone);
}

Figures purchaseReturnLine(const Line &line)
{
    // Differs from purchaseLine() on halves: 5 % of 0.50 is 0.025, a discount of 0.02 here and
    // 0.03 on the purchase.
    return supplierLine(line, kEven, kEven);
}

Figures purchaseOrderLine(const Line &line)
{
    Figures f;
    f.amount = round(line.quantity * line.rate, 2, kEven);
    f.net = f.total = f.amount;
    return f;
}

Figures saleOrderLine(const Line &line)
{
    Figures f;
    f.amount = round(line.quantity * line.rate, 2, kNone);
    f.discount = percentOf(line.discountPercent, f.amount, 2, kNone);
    f.net = f.total = round(f.amount - f.discount, 2, kNone);
    return f;
}

Figures storedSaleOrderLine(double quantity, double rate, double discount, Rounding rounding)
{
    Figures f;
    f.amount = round(quantity * rate, 2, rounding);
    // Taken as stored and not rounded again, whatever `rounding` says.
    f.discount = discount;
    f.net = f.total = round(f.amount - discount, 2, rounding);
    return f;
}

Figures productionLine(const Line &line)
{
    Figures f;
    f.amount = f.net = f.total = round(line.quantity * line.rate, 2, kNone);
    return f;
}

Figures mergedLine(const Figures &stored, const Figures &added)
{
    Figures f;
    f.discount = round(stored.discount + added.discount, 2, kEven);
    f.tax = round(stored.tax + added.tax, 2, kEven);
    f.total = round(stored.total + added.total, 2, kEven);
    return f;
}

double tradeRate(double mrp, double taxPercent)
{
    // An MRP of 112 with 12 % tax loses 32 %, or 35.84, and gives 76.16.
    return round(mrp - (taxPercent / 100 + 0.2) * mrp, 2, kEven);
}

double proposedPurchasePrice(double salePrice)
{
    return round(salePrice - percentOf(20, salePrice, 2, kNone), 2, kEven);
}

double stockValue(double price, double quantity)
{
    return round(price * quantity, 2, kNone);
}

// The operands go in without brackets, so each must be a column or an expression already
// bracketed.
QString stockValueSql(const QString &price, const QString &quantity)
{
    // The quantity first: the saved query of every shop's file reads so.
    return QStringLiteral("%1 * %2").arg(quantity, price);
}

QString stockValueTextSql(const QString &price, const QString &quantity)
{
    // roundhalfeven is the database's Numbers::roundHalfEven: printf alone
    // would round the binary figure (2.675 to 2.67).
    return QStringLiteral("printf('%.2f', roundhalfeven(%1, 2))")
        .arg(stockValueSql(price, quantity));
}

double billedBeforeDiscount(double total, double discount)
{
    return round(total + discount, 2, kEven);
}

QString billedBeforeDiscountSql(const QString &line)
{
    return QStringLiteral("(total(%1.Total) + total(%1.TotalDis))").arg(line);
}

double mrpRise(double mrp, double last)
{
    return last <= 0 ? 0.0 : round(mrp - last, 2, kEven);
}

QString mrpRiseSql(const QString &mrp, const QString &last)
{
    // ifnull sends a missing last MRP into the zero branch, as mrpRise() does for 0. The brackets
    // let both operands be whole expressions.
    return QStringLiteral("(CASE WHEN ifnull(%2, 0) <= 0 THEN 0.0"
                          " ELSE roundhalfeven((%1) - (%2), 2) END)")
        .arg(mrp, last);
}

double effectiveTaxRate(double rate, double share)
{
    return percentOf(rate, share, 2, kNone);
}

double billAmount(std::span<const double> lineTotals)
{
    return sum(lineTotals, 2, kEven);
}

double columnTotal(std::span<const double> figures)
{
    return sum(figures, 2, kEven);
}

double quantityTotal(std::span<const double> quantities)
{
    return sum(quantities, 3, kEven);
}

double rawPrice(std::span<const double> lineTotals)
{
    return sum(lineTotals, 2, kNone);
}

DiscountPair discountPair(double amount, double percent, double discount, bool percentEdited,
                          bool amountEdited)
{
    DiscountPair pair;
    // The percent comes first because it replaces the discount that the next step reads: 33.333 %
    // of 300 gives 100.00, which turns the percent into 33.33.
    if (percentEdited) {
        discount = percentOf(percent, amount, 2, kEven);
        pair.discount = discount;
    }
    if (amountEdited && amount != 0)
        pair.percent = round(discount * 100 / amount, 2, kEven);
    return pair;
}

SaleBillTotals saleBillTotals(double amount, double discount, double taxPercent, double charges)
{
    SaleBillTotals t;
    t.tax = percentOf(taxPercent, amount - discount, 2, kEven);
    t.netPayable = round(amount - discount + t.tax + charges, 0, kEven);
    return t;
}

double billCharges(double tax, double carrying)
{
    return round(tax + carrying, 2, kEven);
}

double due(double netPayable, double payment)
{
    return round(netPayable - payment, 0, kEven);
}

double change(double tendered, double payment)
{
    return round(tendered - payment, 0, kNone);
}

PurchaseBillTotals purchaseBillTotals(const PurchaseBill &bill)
{
    PurchaseBillTotals t;
    // The net is in whole rupees before it is taxed: 1000.50 becomes 1000, and 5 % of that is 50,
    // not 50.025.
    const double net = round(bill.grandTotal - bill.discount, 0, kEven);
    // A rate of 0 counts as a rate and gives tax 0; the tax box is read only when there is no
    // rate.
    t.tax = bill.taxRate ? percentOf(*bill.taxRate, net, 2, kNone) : bill.tax;
    t.netPayable = round(t.tax + net + bill.carrying + bill.transport, 0, kEven);
    return t;
}

OrderFigures saleOrderTotals(std::span<const OrderFigures> lines)
{
    OrderFigures t;
    // Adds the raw figures and rounds once, unlike sum(): three quantities of 0.4 make 1, where
    // rounding each first would make 0.
    for (const OrderFigures &line : lines) {
        t.quantity += line.quantity;
        t.discount += line.discount;
        t.amount += line.amount;
    }
    t.quantity = round(t.quantity, 0, kEven);
    t.discount = round(t.discount, 0, kEven);
    t.amount = round(t.amount, 0, kEven);
    return t;
}

LedgerRow customerLedgerRow(const LedgerBill &bill)
{
    LedgerRow row;
    row.billAmount = round(bill.linesAmount, 2, kEven);
    row.discount = percentOf(bill.discountPercent, row.billAmount, 2, kEven);
    row.tax = percentOf(bill.taxPercent, row.billAmount - row.discount, 2, kEven);
    // Octroi joins after the tax is worked out, so it is not taxed.
    row.net = round(row.billAmount - row.discount + bill.octroi + row.tax, 2, kEven);
    row.balance = round(row.net - bill.payment, 2, kEven);
    return row;
}

double customerLedgerGrandTotal(double balances, double openingBalance, double received)
{
    // A half moves away from zero here: 36.5 gives 37, where due() gives 36.
    return round(balances + openingBalance - received, 0, kAway);
}

PartyBill partyBill(double netPayable, double payment)
{
    PartyBill bill;
    bill.net = round(netPayable, 2, kEven);
    bill.balance = round(bill.net - payment, 2, kEven);
    return bill;
}

QString partyBillsDueSql(const QString &netPayable, const QString &payment)
{
    return QStringLiteral("(total(%1) - total(%2))").arg(netPayable, payment);
}

double runningBalance(double balance, double debit, double credit, Side side)
{
    // Callers that feed each result into the next movement keep binary residue from building up.
    // From 100, a debit of 30 and a credit of 10 give 120 on the debit side and 80 on the credit
    // side.
    return side == Side::Debit ? round(balance + debit - credit, 2, kEven)
                               : round(balance + credit - debit, 2, kEven);
}

QString postingsBalanceSql(const QString &alias)
{
    return QStringLiteral("(total(%1.Debit) - total(%1.Credit))").arg(alias);
}

QString balanceSql(const QString &opening, const QString &debit, const QString &credit)
{
    // There is no total() here, so one Null operand makes the whole balance Null.
    return QStringLiteral("((%1) + (%2) - (%3))").arg(opening, debit, credit);
}

double carriedBalance(double opening, double carried)
{
    return round(opening + carried, 2, kEven);
}

QString salesHeadSql()
{
    return QStringLiteral("(total(BillAmount) - total(GrNo))");
}

double profitAndLossHead(std::initializer_list<double> figures)
{
    // This local hides the sum() helper, which would round each figure before adding it.
    double sum = 0;
    for (const double figure : figures)
        sum += figure;
    return round(sum, 2, kEven);
}

double gstCollected(double billsTax, double linesTax)
{
    return round(billsTax + linesTax, 0, kEven);
}

QString saleBillLinesAmountSql(const QString &bill)
{
    // `bill` must be the name the outer query gives its Sales row, and not L, which would compare
    // the slip number with itself.
    return QStringLiteral("(SELECT total(L.Total) FROM SaleItems L WHERE L.IssueSlipNo = %1.IssueSlipNo)")
        .arg(bill);
}

QString saleBillTaxPercentSql(const QString &bill)
{
    // LIMIT 1 settles a description held by several Tax rows on one of them, in no set order.
    return QStringLiteral("(SELECT T.tax FROM Tax T WHERE T.description = %1.TaxType LIMIT 1)")
        .arg(bill);
}

} // namespace AmountRules
