/*
 * Builds the retail and wholesale rule sets and answers which of them applies to a stored bill.
 * Each set is filled by its make function on first use and then handed out as a shared constant.
 * The grid functions walk gridColumns in order, so captions, widths and cells agree by index, and
 * the totals are named by index into the same list. soldBy chooses a set from a bill's type and
 * FormDate, and stockQuantitySql puts that choice and both stock rules into SQL. A change to
 * either stockQuantity function or to soldBy therefore has to be made in the SQL as well.
 */
#include "sales/BillPolicy.h"

#include "core/AmountRules.h"
#include "core/Dates.h"
#include "core/DocumentKinds.h"
#include "core/Numbers.h"
#include "trade/ItemSearch.h"
#include "sales/SaleBill.h"

namespace {

// The serial is passed in because it is the line's place in the grid, not part of the line. The
// switch has no default, which lets the compiler warn when a new Shows value has no case here.
QString cell(BillPolicy::Shows shows, const SaleLine &line, int serial)
{
    using S = BillPolicy::Shows;
    switch (shows) {
    case S::Serial:
        return QString::number(serial);
    case S::Category:
        return line.category;
    case S::ItemCode:
        return line.itemCode;
    case S::Description:
        return line.description;
    case S::Unit:
        return line.unit;
    case S::BatchNo:
        return line.batchNo;
    case S::Expiry:
        return line.expiry;
    case S::Quantity:
        return Numbers::numberText(line.quantity);
    case S::FreeQty:
        return Numbers::numberText(line.freeQty);
    case S::Mrp:
        return Numbers::numberText(line.mrp);
    case S::Rate:
        return Numbers::numberText(line.rate);
    case S::Discount:
        return Numbers::numberText(line.discount);
    case S::TaxType:
        return line.taxType;
    case S::TotalTax:
        return Numbers::numberText(line.totalTax);
    case S::Total:
        return Numbers::numberText(line.total);
    case S::TotalDiscount:
        return Numbers::numberText(line.totalDiscount);
    }
    return {};
}

// What a numeric column shows of a line, as a number; 0 for a text column.
double figure(BillPolicy::Shows shows, const SaleLine &line)
{
    using S = BillPolicy::Shows;
    switch (shows) {
    case S::Quantity:
        return line.quantity;
    case S::FreeQty:
        return line.freeQty;
    case S::Mrp:
        return line.mrp;
    case S::Rate:
        return line.rate;
    case S::Discount:
        return line.discount;
    case S::TotalTax:
        return line.totalTax;
    case S::Total:
        return line.total;
    case S::TotalDiscount:
        return line.totalDiscount;
    // Serial lands here too, although it shows a number. A new numeric column needs a case above,
    // or its total silently comes out as 0.
    default:
        return 0;
    }
}

// Members not set here keep the defaults of the struct: no proposedRate, so a pick's own rate
// stands, a due that follows the net payable, and a bill tax type kept for the next bill. With
// slip 120 and a start of 0 the first number tried is 120.
BillPolicy makeRetail()
{
    using S = BillPolicy::Shows;
    BillPolicy policy;
    policy.parties = AccountGroups::doctors();
    // The number follows the slip: one counter serves every bill type, so a
    // type's numbers skip the slips of the others.
    policy.firstNumber = [](const BillPolicy::NumberBase &base) { return base.slip + base.start; };
    // A width of 0 hides Category, ItemCode and TotalDis, but they still count as columns 1, 2 and
    // 14.
    policy.gridColumns = {
        {QStringLiteral("Sr.No."), 500, S::Serial},
        {QStringLiteral("Category"), 0, S::Category},
        {QStringLiteral("ItemCode"), 0, S::ItemCode},
        {QStringLiteral("Description"), 5000, S::Description},
        {QStringLiteral("Pack"), 1000, S::Unit},
        {QStringLiteral("Batch No."), 1500, S::BatchNo},
        {QStringLiteral("Exp. Date"), 1000, S::Expiry},
        {QStringLiteral("Quantity"), 1000, S::Quantity, true},
        {QStringLiteral("Free Qty"), 1000, S::FreeQty, true},
        {QStringLiteral("Rate"), 1000, S::Rate, true},
        {QStringLiteral("Discount"), 1000, S::Discount, true},
        {QStringLiteral("Tax"), 1000, S::TaxType, true},
        {QStringLiteral("Total Tax"), 1000, S::TotalTax, true},
        {QStringLiteral("Toal Amount"), 1200, S::Total, true},
        {QStringLiteral("TotalDis"), 0, S::TotalDiscount, true},
    };
    // Counted from 0, column 13 is Toal Amount and 14 the hidden TotalDis, so the totals hold two
    // figures. Inserting a column before them means moving both indexes.
    policy.firstTotalColumn = 13;
    policy.lastTotalColumn = 14;
    policy.noParty = QStringLiteral("Invalid Doctor Name");
    policy.noLinePicked = QStringLiteral("Please select a record from Grid Frist");
    policy.stockQuantity = &LinePricing::stockQuantity;
    policy.belongsHere = QStringLiteral("This bill belongs to the retail sale window.");
    policy.window = QStringLiteral("FrmSales");
    policy.pickLooksUpItem = true;
    policy.searchWidths = ItemSearch::widths();
    policy.layout = BillPolicy::retailLayout();
    return policy;
}

BillPolicy makeWholesale()
{
    using S = BillPolicy::Shows;
    BillPolicy policy;
    policy.parties = AccountGroups::customers();
    // One series per bill type, counting that type's bills: the other types'
    // slips leave no gaps in it.
    policy.countsBills = true;
    // With 41 stored bills of the type and a start of 100, the first number tried is 142.
    // base.bills is counted only because countsBills is set above; without it the series would
    // begin at start + 1 each time.
    policy.firstNumber = [](const BillPolicy::NumberBase &base) {
        return base.bills + base.start + 1;
    };
    policy.pricing.packs = false;
    policy.pricing.taxInTotal = true;
    policy.pricing.rateIsMrp = false;
    // The trade's rate: the MRP less its tax and a fifth for the retailer.
    policy.proposedRate = [](double mrp, std::optional<double> taxPercent) -> std::optional<double> {
        // A missing percent is not the same as 0: a tax type with 0 percent still gets a rate
        // proposed.
        if (!taxPercent)
            return std::nullopt;
        return AmountRules::tradeRate(mrp, *taxPercent);
    };
    // Stock is kept in the unit the line is sold in, to the paisa's two
    // places: 1.125 takes 1.12.
    policy.stockQuantity = [](double quantity, const QString &) {
        // The unit is left unnamed because pack size plays no part: 10 of any unit take 10 from
        // stock.
        return Numbers::roundHalfEven(quantity, 2);
    };
    policy.dueFollowsNet = false;
    policy.gridColumns = {
        {QStringLiteral("Sr.No."), 500, S::Serial},
        {QStringLiteral("Category"), 0, S::Category},
        {QStringLiteral("ItemCode"), 0, S::ItemCode},
        {QStringLiteral("Description"), 4000, S::Description},
        {QStringLiteral("Pack"), 1000, S::Unit},
        {QStringLiteral("Batch No."), 1500, S::BatchNo},
        {QStringLiteral("Exp. Date"), 1000, S::Expiry},
        {QStringLiteral("Quantity"), 1000, S::Quantity, true},
        {QStringLiteral("Free Qty"), 1000, S::FreeQty, true},
        {QStringLiteral("MRP"), 1000, S::Mrp, true},
        {QStringLiteral("Rate"), 1000, S::Rate, true},
        {QStringLiteral("Discount"), 1000, S::Discount, true},
        {QStringLiteral("Tax"), 1000, S::TaxType},
        {QStringLiteral("Total Tax"), 1000, S::TotalTax, true},
        {QStringLiteral("Toal Amount"), 1200, S::Total, true},
    };
    // The MRP column, which the retail grid lacks, moves Toal Amount from 13 to 14. It is the one
    // column totalled here.
    policy.firstTotalColumn = 14;
    policy.lastTotalColumn = 14;
    policy.noParty = QStringLiteral("Invalid Customer Name");
    policy.noLinePicked = QStringLiteral("Please select a record from List Frist");
    // With 5 in stock and a picked line of 10 changed to 12, the retail rule sets 15 against the
    // 12, this one 5.
    policy.stockQuestionCountsPickedLine = false;
    policy.belongsHere = QStringLiteral("This bill belongs to the wholesale sale window.");
    policy.window = QStringLiteral("FrmSalesH");
    policy.printsFreeAndMrp = true;
    policy.printTableRows = 13;
    // soldBy depends on this together with the TAX type below: a readable date in FormDate is what
    // marks a TAX bill as wholesale.
    policy.formDateIsDate = true;
    policy.newBillType = QStringLiteral("TAX");
    policy.newBillKeepsTax = false;
    // A copy of the shared widths, changed by column name; the columns not named below keep their
    // usual width. The list must already reach each index set here, since operator[] does not
    // extend it.
    QList<int> widths = ItemSearch::widths();
    widths[ItemSearch::Category] = 0;
    widths[ItemSearch::Pack] = 1440;
    widths[ItemSearch::Stock] = 1440;
    widths[ItemSearch::Mrp] = 1440;
    policy.searchWidths = widths;
    policy.layout = BillPolicy::wholesaleLayout();
    return policy;
}

} // namespace

QStringList BillPolicy::gridCaptions() const
{
    QStringList captions;
    for (const Column &column : gridColumns)
        captions << column.caption;
    return captions;
}

QList<int> BillPolicy::gridWidths() const
{
    QList<int> widths;
    for (const Column &column : gridColumns)
        widths << column.widthTwips;
    return widths;
}

QList<QStringList> BillPolicy::gridRows(const std::vector<SaleLine> &lines) const
{
    QList<QStringList> rows;
    rows.reserve(static_cast<qsizetype>(lines.size()));
    int serial = 0;
    for (const SaleLine &line : lines) {
        ++serial;
        QStringList row;
        // Hidden columns get a cell too, so a column index means the same in a row as in
        // gridColumns.
        for (const Column &column : gridColumns)
            row << cell(column.shows, line, serial);
        rows << row;
    }
    return rows;
}

// Adds up the lines' own numbers, not the texts in the cells. The first figure belongs to
// firstTotalColumn, not to column 0. Without lines there is still one figure for each totalled
// column.
QList<double> BillPolicy::gridTotals(const std::vector<SaleLine> &lines) const
{
    QList<double> totals;
    // One buffer serves all the columns; each pass overwrites every element before it is summed.
    std::vector<double> column(lines.size());
    for (int c = firstTotalColumn; c <= lastTotalColumn && c < gridColumns.size(); ++c) {
        for (size_t i = 0; i < lines.size(); ++i)
            column[i] = figure(gridColumns.at(c).shows, lines[i]);
        totals << AmountRules::columnTotal(column);
    }
    return totals;
}

const BillPolicy &BillPolicy::retail()
{
    // Built on the first call and kept until the program ends, so callers may hold its address, as
    // BillSlips does in a SoldBill.
    static const BillPolicy policy = makeRetail();
    return policy;
}

const BillPolicy &BillPolicy::wholesale()
{
    static const BillPolicy policy = makeWholesale();
    return policy;
}

const BillPolicy &BillPolicy::soldBy(const QString &billType, const QString &formDate)
{
    // The wholesale window makes tax invoices only, and writes the day into
    // FormDate; the retail window writes the bill's time of day there, whatever
    // the type of the bill it numbers.
    if (billType.trimmed().compare(QLatin1String("TAX"), Qt::CaseInsensitive) != 0)
        return retail();
    // Trimmed first, so a FormDate of blanks counts as empty and a TAX bill with it is wholesale.
    // Text that is neither empty nor a readable date falls through to retail.
    const QString held = formDate.trimmed();
    if (held.isEmpty() || Dates::fromStored(held).isValid())
        return wholesale();
    return retail();
}

// The arguments are pasted in as SQL text, not bound, so they must be aliases or column
// expressions. Where the bill's row is Null the WHEN is not true and the ELSE gives the retail
// rule. For 15 of a unit with pack factor 10, a wholesale bill took 15 and a retail one 1.5. The
// quotient is not rounded again: 10 over a factor of 3 stays 3.333 and so on. roundhalfeven and
// packfactor are not built into SQLite, so the connection has to have them registered.
QString BillPolicy::stockQuantitySql(const QString &bill, const QString &quantity,
                                     const QString &unit)
{
    // As each window's stockQuantity: the quantity to two decimals, over the
    // pack factor at the retail counter.
    return QStringLiteral("(CASE WHEN ") + DocumentKinds::of(DocumentKinds::Id::WholesaleBill).where(bill)
        + QStringLiteral(" THEN roundhalfeven(") + quantity + QStringLiteral(", 2) ELSE roundhalfeven(")
        + quantity + QStringLiteral(", 2) / packfactor(") + unit + QStringLiteral(") END)");
}
