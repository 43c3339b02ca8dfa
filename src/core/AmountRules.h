#pragma once

#include <QString>

#include <initializer_list>
#include <optional>
#include <span>

// What a line, a bill and a ledger row come to: every rule that turns
// quantities, rates and percentages into money, each step rounded the way
// the shop's books round it. Stores and windows read their boxes and stored
// rows into numbers, call a rule here and show or store its figures; none
// works a figure out itself, so a line, its return and the ledger never
// disagree on what a line cost. Each rule names the rounding of every step.
namespace AmountRules {

// How one step of a rule rounds.
enum class Rounding {
    HalfEven,         // 0.025 -> 0.02, 36.5 -> 36
    HalfAwayFromZero, // 0.025 -> 0.03, 36.5 -> 37
    None,             // kept as worked out
};

// `value` at `decimals` places by `rounding`, on its decimal value as
// Numbers::roundHalfEven reads it (2.675 is 2.675, not the binary 2.67499...).
double round(double value, int decimals, Rounding rounding);

// A unit is a pack unit when it ends in "0" or its last two characters start
// with a number above 0: "10", "15", "1X10" are packs; "TAB", "ML", "10X1"
// are not. Blanks around the unit do not count.
bool isPackUnit(const QString &unit);
// The leading number of a pack unit ("10" -> 10, "1X10" -> 1); 1 for any
// other unit and for a pack unit that starts with no number above 0. The
// database's packfactor(unit) is this, so a query counts packs as the bills do.
double packFactor(const QString &unit);

// The pack of a line whose unit is a pack unit ("10": a strip of ten).
struct Pack
{
    double factor = 1;  // units in one pack
    bool whole = false; // the quantity was typed as the unit itself: one pack
};

// A line as typed, in numbers.
struct Line
{
    double quantity = 0;
    double rate = 0; // of one unit; of a whole pack for a pack unit
    double discountPercent = 0;
    // The percent of the line's tax; none when no Tax row has it.
    std::optional<double> taxRate = std::nullopt;
    // Set when the unit is a pack unit.
    std::optional<Pack> pack = std::nullopt;
};

// What a line comes to. A rule leaves 0 in the figures it does not have.
struct Figures
{
    double amount = 0;   // before the discount
    double discount = 0; // the discount amount
    double net = 0;      // after the discount
    double tax = 0;      // on the net
    double total = 0;    // what the line's total shows and stores
};

// How a kind of sale bill prices its lines.
struct SaleRule
{
    bool packs = true;       // a pack unit is priced per pack and per loose unit
    bool taxInTotal = false; // the line tax is part of the line total
};

// --- Lines -------------------------------------------------------------------

// A retail or wholesale sale line; every step two places, HalfEven.
// amount: under the pack rule one whole pack is rate, loose units are
// quantity x (rate / factor), the loose rate rounded first; otherwise
// quantity x rate. discount = d% x amount / 100; net = amount - discount;
// tax = taxRate x net / 100 (0 without a tax); total = net, or net + tax
// when the rule puts the tax in the total.
Figures saleLine(const Line &line, SaleRule rule);

// A sale line brought back, priced by the rule of the window that sold it:
// amount as saleLine, discount two places HalfEven. Where that rule put the
// line's tax in its total (a tax invoice), the tax comes back with the
// goods as the bill worked it out: net = amount - discount and tax =
// taxRate x net / 100 (0 without a tax), both two places HalfEven, and
// total = net + tax in whole rupees, HalfEven. Otherwise (a retail bill,
// whose rates hold their tax) net = total = amount - discount in whole
// rupees, HalfEven, and tax 0.
Figures saleReturnLine(const Line &line, SaleRule soldBy);

// A purchase line. amount = quantity x rate, two places HalfEven; discount
// = d% x amount / 100, two places HalfAwayFromZero; net = amount - discount,
// None. With a tax rate: tax = taxRate x net / 100 and total = net + tax,
// both two places HalfAwayFromZero; without: tax 0, total = net.
Figures purchaseLine(const Line &line);

// A purchase line sent back to its supplier; every step two places,
// HalfEven. amount = quantity x rate; discount = d% x amount / 100; net =
// amount - discount. With a tax rate: tax = taxRate x net / 100, total =
// net + tax; without: tax 0, total = net.
Figures purchaseReturnLine(const Line &line);

// A purchase order line: amount = net = total = quantity x rate, two places
// HalfEven.
Figures purchaseOrderLine(const Line &line);

// A sale order line as entered, None throughout: amount = quantity x rate,
// discount = d% x amount / 100, net = total = amount - discount.
Figures saleOrderLine(const Line &line);

// A stored sale order line from the discount amount it stored: amount =
// quantity x rate, net = total = amount - discount, each at two places by
// `rounding` (the order window shows them None, the sale bill's order grid
// HalfEven).
Figures storedSaleOrderLine(double quantity, double rate, double discount, Rounding rounding);

// A raw material's line of a product: amount = net = total = quantity x
// rate, None.
Figures productionLine(const Line &line);

// A line added to an equal stored line: its discount, tax and total are the
// sums, two places HalfEven; the other figures are 0.
Figures mergedLine(const Figures &stored, const Figures &added);

// --- Rates and values -----------------------------------------------------------

// The rate the wholesale bill proposes for a batch: the MRP less its tax and
// a fifth for the retailer, mrp - (taxPercent / 100 + 0.2) x mrp, two places
// HalfEven.
double tradeRate(double mrp, double taxPercent);

// The purchase price the item window proposes for a sale price: the sale
// price less 20 %, two places HalfEven.
double proposedPurchasePrice(double salePrice);

// Stock at a price: price x quantity, None.
double stockValue(double price, double quantity);
// The same as SQL over a price column and a quantity column, for a query
// that shows or sums stock value.
QString stockValueSql(const QString &price, const QString &quantity);
// Stock value shown as text with two decimals (the stock summary's column):
// stockValueSql two places HalfEven, written with both places.
QString stockValueTextSql(const QString &price, const QString &quantity);

// What a stored sale line was billed before its discount: its total with its
// discount amount given back, total + discount, two places HalfEven (a tax
// invoice's line holds its GST in its total, as the bill charged it). Never
// quantity x rate: a pack's loose units were billed at their share of the
// pack's rate.
double billedBeforeDiscount(double total, double discount);
// The same added up as SQL over the SaleItems rows `line` the query groups,
// None (no rows are 0).
QString billedBeforeDiscountSql(const QString &line);

// The rise of an item's MRP over the last one logged: mrp - last, two places
// HalfEven; 0 where no MRP was logged before (last 0 or below).
double mrpRise(double mrp, double last);
// The same as SQL over two number expressions (a missing last reads 0).
QString mrpRiseSql(const QString &mrp, const QString &last);

// The one percentage a tax of `rate` % charged on `share` % of the amount
// comes to: rate x share / 100, None.
double effectiveTaxRate(double rate, double share);

// --- Bills -------------------------------------------------------------------

// A bill's amount from its line totals: each total two places HalfEven
// before it is added, the sum two places HalfEven (as the bill grid totals).
double billAmount(std::span<const double> lineTotals);

// A column of figures under a grid or a report: each figure two places
// HalfEven before it is added, the sum two places HalfEven.
double columnTotal(std::span<const double> figures);

// A column of quantities: each three places HalfEven (as a line keeps its
// quantity) before it is added, the sum three places HalfEven.
double quantityTotal(std::span<const double> quantities);

// A product's raw price: the sum of its lines' totals, None.
double rawPrice(std::span<const double> lineTotals);

// The discount pair of a bill of `amount`: what each box becomes, none
// where the box keeps what it shows.
struct DiscountPair
{
    std::optional<double> percent;
    std::optional<double> discount;
};
// While the percent is edited the discount = amount x percent / 100; then,
// while the discount is edited and the amount is not 0, the percent =
// discount x 100 / amount (of the discount just worked out when both are).
// Both two places HalfEven.
DiscountPair discountPair(double amount, double percent, double discount, bool percentEdited,
                          bool amountEdited);

struct SaleBillTotals
{
    double tax = 0;
    double netPayable = 0;
};
// The sale bill: tax = (amount - discount) x taxPercent / 100, two places
// HalfEven; net payable = amount - discount + tax + charges, whole rupees
// HalfEven.
SaleBillTotals saleBillTotals(double amount, double discount, double taxPercent, double charges);

// What a sale bill charges besides its lines, as the balance sheet keeps it:
// tax + carrying, two places HalfEven.
double billCharges(double tax, double carrying);

// What is left to pay: net payable - payment, whole rupees HalfEven.
double due(double netPayable, double payment);

// The change handed back: tendered - payment, None.
double change(double tendered, double payment);

// The purchase bill's boxes as numbers.
struct PurchaseBill
{
    double grandTotal = 0;
    double discount = 0;
    std::optional<double> taxRate = std::nullopt; // the bill tax type's; none without a Tax row
    double tax = 0;                // what the tax box holds
    double carrying = 0;
    double transport = 0;
};
struct PurchaseBillTotals
{
    double tax = 0;
    double netPayable = 0;
};
// The purchase bill: net = grand total - discount, whole rupees HalfEven;
// with a tax rate tax = net x taxRate / 100, None, else the tax box's; net
// payable = tax + net + carrying + transport, whole rupees HalfEven.
PurchaseBillTotals purchaseBillTotals(const PurchaseBill &bill);

// A stored sale order line as its order's totals count it, or those totals.
struct OrderFigures
{
    double quantity = 0;
    double discount = 0;
    double amount = 0; // of the order: its grand total
};
// A sale order's totals: the sums of its lines' quantities, discounts and
// amounts, each a whole number HalfEven.
OrderFigures saleOrderTotals(std::span<const OrderFigures> lines);

// --- The customer ledger -------------------------------------------------------

// A stored sale bill as the ledger reads it.
struct LedgerBill
{
    double linesAmount = 0; // the sum of its lines' saleLineAmountSql
    double discountPercent = 0;
    double taxPercent = 0;
    double octroi = 0;
    double payment = 0;
};
struct LedgerRow
{
    double billAmount = 0;
    double discount = 0;
    double tax = 0;
    double net = 0;
    double balance = 0;
};
// A bill's row, every step two places HalfEven: bill amount = the lines'
// amount; discount = d% x bill amount / 100; tax = taxPercent x (bill amount
// - discount) / 100; net = bill amount - discount + octroi + tax; balance =
// net - payment.
LedgerRow customerLedgerRow(const LedgerBill &bill);

// The ledger's grand total: balances + opening balance - received, a whole
// number HalfAwayFromZero.
double customerLedgerGrandTotal(double balances, double openingBalance, double received);

// A stored sale bill in its party's account (the client ledger): the bill
// comes to what it posted to the party, its net payable as its save worked
// it out (saleBillTotals over its lines' totals, so a tax invoice's line GST
// is in it and a return of every line credits as much), two places
// HalfEven; balance = net - the payment made when it was billed, two places
// HalfEven.
struct PartyBill
{
    double net = 0;
    double balance = 0;
};
PartyBill partyBill(double netPayable, double payment);
// What bills leave to pay as SQL summing a net payable and a payment column
// (or kept sums of them) over the rows the query groups: the partyBill
// balances added up, None (no rows are 0).
QString partyBillsDueSql(const QString &netPayable, const QString &payment);

// --- Balances and statements ---------------------------------------------------

// The side an account's balance stands on.
enum class Side {
    Debit,  // balance + debit - credit (an account, a supplier)
    Credit, // balance + credit - debit (a customer's statement)
};
// A ledger's running balance after one movement, by its side, two places
// HalfEven.
double runningBalance(double balance, double debit, double credit, Side side);

// Debits less credits of the postings the query groups, as SQL over the
// AccountLedger row `alias` (total(): no rows are 0), None.
QString postingsBalanceSql(const QString &alias);

// A balance as SQL from an opening balance and the debits and credits since
// (columns or expressions): opening + debit - credit, None.
QString balanceSql(const QString &opening, const QString &debit, const QString &credit);

// An opening balance with what the closed period carries into it: opening +
// carried, two places HalfEven.
double carriedBalance(double opening, double carried);

// The profit and loss account's sales head as SQL over the Sales rows: the
// bills' amounts less their discount amounts (GrNo), None; no bills are 0.
QString salesHeadSql();

// A head, a total or a profit of the profit and loss account from the
// figures it adds up (signed as they count), two places HalfEven.
double profitAndLossHead(std::initializer_list<double> figures);

// The GST a tax type collected in a period: the bills' tax and the lines'
// tax, whole rupees HalfEven.
double gstCollected(double billsTax, double linesTax);

// A stored sale bill's lines' amount as the ledgers read it, as SQL over the
// Sales row `bill`: the sum of its lines' totals (ixSaleItemsSlip), the
// amount the bill's own totals start from. A tax invoice of the wholesale
// window holds its lines' GST in their totals, so the bill's amount does too
// and its customer is debited what the bill posted to him. Never Rate x
// Quantity: a pack's rate is the price of the whole pack, and a loose unit
// of it sells at a share of that.
QString saleBillLinesAmountSql(const QString &bill);
// The percent of the bill's tax type as SQL over the Sales row `bill`; Null
// where no Tax row has it.
QString saleBillTaxPercentSql(const QString &bill);

} // namespace AmountRules
