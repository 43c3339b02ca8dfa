#include "enquiries/EnquiryPolicy.h"

#include "core/AmountRules.h"
#include "core/CompanyType.h"
#include "core/Dates.h"

#include <array>

namespace {

// A pick list of accounts, of items and of a document's own column.
EnquiryFilter accounts(const QString &caption, const QString &column)
{
    return {caption, QStringLiteral("C.Name"), QStringLiteral("LedgerGroup C"), column};
}

EnquiryFilter items(const QString &caption, const QString &expression, const QString &column)
{
    return {caption, expression, QStringLiteral("ItemInfo I"), column};
}

EnquiryFilter own(const QString &caption, const QString &column, const QString &table,
                  bool numeric = false)
{
    return {caption, column, table, column, numeric};
}

// A document's own column whose values repeat over many of its rows, led
// by an index of them (EnquiryFilter::seeksEachValue).
EnquiryFilter repeated(const QString &caption, const QString &column, const QString &table,
                       bool numeric = false)
{
    EnquiryFilter filter = own(caption, column, table, numeric);
    filter.seeksEachValue = true;
    return filter;
}

// The columns of a layout, each a caption, a width and a field.
struct Column
{
    const char *caption;
    int width;
    QString field;
};

void addColumns(EnquiryLayout &layout, const QList<Column> &columns)
{
    layout.captions << QStringLiteral("Sr.");
    layout.widthsTwips << 500;
    for (const Column &column : columns) {
        layout.captions << QString::fromUtf8(column.caption);
        layout.widthsTwips << column.width;
        layout.fields << column.field;
    }
}

QString shownDate(const char *column)
{
    return Dates::displaySql(QString::fromLatin1(column));
}

// A batch's stock at the MRP of its latest purchase line; the stock summary's
// item stock at its rate, shown with two decimals.
const QString kBatchStockValue =
    AmountRules::stockValueSql(QStringLiteral("PI.MRP"), QStringLiteral("LI.Quantity"));
const QString kItemStockValue =
    AmountRules::stockValueTextSql(QStringLiteral("I.Rate"), QStringLiteral("I.Quantity"));

// Lines join the item master by category and code, so a code held by two
// categories lists a line once, and a line whose item is gone still lists.
// The purchase lines' item is found by the items' own index: without
// statistics, any further index of the lines or the items turns SQLite to
// an automatic index of every item, built again for each list (16-45 ms on
// five years where the side bar walks its purchases from the start).
const QString kPurchaseLines = QStringLiteral(
    "Purchase P JOIN PurchaseItems PI ON PI.PID = P.PID"
    " LEFT JOIN ItemInfo I INDEXED BY ixItemInfoCode"
    " ON I.ItemCode = PI.ItemCode AND I.Category = PI.Category");
const QString kSaleLines = QStringLiteral(
    "Sales S JOIN SaleItems SI ON SI.IssueSlipNo = S.IssueSlipNo"
    " LEFT JOIN ItemInfo I ON I.ItemCode = SI.ItemCode AND I.Category = SI.Category");

// The statement of a layout's `walkBoundsSql`, over `table`'s `dateColumn`
// and the order's first column `column`: the months of the period one by
// one, each month's rows found by the table's index by month
// (substr(date, 1, 7)) and `column`.
QString monthBounds(const QString &table, const QString &dateColumn, const QString &column)
{
    const QString ofMonth =
        QStringLiteral("FROM %1 W WHERE substr(W.%2, 1, 7) = month").arg(table, dateColumn);
    return QStringLiteral("WITH RECURSIVE months(month) AS (SELECT ? UNION ALL"
                          " SELECT strftime('%Y-%m', month || '-01', '+1 month') FROM months"
                          " WHERE month < ?)"
                          " SELECT max(EXISTS (SELECT 1 %1 AND W.%2 IS NULL)),"
                          " min((SELECT min(W.%2) %1)), max((SELECT max(W.%2) %1)) FROM months")
        .arg(ofMonth, column);
}

EnquiryLayout purchaseLayout(int option, const QString &)
{
    const EnquiryMode mode = EnquiryMode(option);
    EnquiryLayout layout;
    layout.dateColumn = QStringLiteral("P.PDate");
    layout.dateCaption = QStringLiteral("Purchase Date");
    const QString purchases = QStringLiteral("Purchase P");
    layout.filters = {accounts(QStringLiteral("Supplier"), QStringLiteral("P.SName")),
                      own(QStringLiteral("Invoice No"), QStringLiteral("P.InvNo"), purchases),
                      own(QStringLiteral("Purchase ID"), QStringLiteral("P.PID"), purchases, true)};
    if (mode == EnquiryMode::Summary) {
        addColumns(layout, {{"Bill Date", 1500, shownDate("P.PDate")},
                            {"Bill No", 1500, "P.PID"},
                            {"Party", 4000, "P.SName"},
                            {"Invoice No.", 1500, "P.InvNo"},
                            {"Bill Amount", 2000, "P.TotalAmt"},
                            {"Tax Amount", 2000, "P.TaxAmount"},
                            {"Net Amount", 2000, "P.NetAmount"}});
        layout.from = purchases;
        layout.orderBy = QStringLiteral("P.PDate, P.PID, P.SName, P.rowid");
        layout.totalColumns = {7, 6, 5};
        layout.exportName = QStringLiteral("Purchase Summary Report");
    } else {
        addColumns(layout, {{"Bill Date", 1300, shownDate("P.PDate")},
                            {"Bill No", 1000, "P.PID"},
                            {"Party", 2500, "P.SName"},
                            {"Invoice No.", 1000, "P.InvNo"},
                            {"Bill Amount", 1200, "P.TotalAmt"},
                            {"Tax Amount", 1200, "P.TaxAmount"},
                            {"Net Amount", 1200, "P.NetAmount"},
                            {"Item Code", 1000, "PI.ItemCode"},
                            {"Description", 2000, "I.Description"},
                            {"MRP", 1000, "PI.MRP"},
                            {"ExpDate", 1200, shownDate("PI.ExpDate")},
                            {"BatchNo", 1500, "PI.BatchNo"},
                            {"Rate", 1000, "PI.Rate"},
                            {"Quantity", 900, "PI.Quantity"},
                            {"Free Qty", 900, "PI.FreeQty"},
                            {"Unit", 900, "PI.Unit"},
                            {"Discount", 900, "PI.TotDisc"},
                            {"Tax", 900, "PI.TotTax"},
                            {"Total", 1500, "PI.Total"}});
        layout.filters << own(QStringLiteral("BatchNo"), QStringLiteral("PI.BatchNo"),
                              QStringLiteral("PurchaseItems PI"))
                       << items(QStringLiteral("Item Code"), QStringLiteral("I.ItemCode"),
                                QStringLiteral("PI.ItemCode"))
                       << items(QStringLiteral("Description"), QStringLiteral("I.Description"),
                                QStringLiteral("I.Description"));
        layout.from = kPurchaseLines;
        layout.orderBy = QStringLiteral("P.PDate, P.PID, P.SName, PI.rowid, P.rowid, I.rowid");
        layout.totalColumns = {19, 14, 15, 17, 18};
        layout.exportName = QStringLiteral("Purchase Details Report");
    }
    // Rowids end the order (the purchase's, and the line's and its item's):
    // each row has its own place.
    layout.wholeOrder = true;
    layout.heading = layout.exportName + QLatin1Char(' ');
    layout.datedHeading = layout.heading + QStringLiteral(" from  ");
    layout.documentColumn = 2;
    return layout;
}

// A sale bill's line columns, at the widths of a layout.
QList<Column> saleLineColumns(const std::array<int, 10> &widths)
{
    const char *captions[] = {"Category", "Item Code", "Item Name", "Batch No.", "Rate",
                              "Quantity", "Unit",     "Discount",  "Tax",       "Total"};
    const char *fields[] = {"SI.Category", "SI.ItemCode", "I.Description", "SI.BatchNo",
                            "SI.Rate",     "SI.Quantity", "SI.Unit",       "SI.TotalDis",
                            "SI.TotalTax", "SI.Total"};
    QList<Column> columns;
    for (size_t i = 0; i < widths.size(); ++i)
        columns.append({captions[i], widths[i], QString::fromLatin1(fields[i])});
    return columns;
}

// A sale line's filters: its category, its code and its item's name under
// `nameCaption`.
QList<EnquiryFilter> saleLineFilters(const QString &nameCaption)
{
    return {items(QStringLiteral("Category"), QStringLiteral("I.Category"), QStringLiteral("SI.Category")),
            items(QStringLiteral("Item Code"), QStringLiteral("I.ItemCode"), QStringLiteral("SI.ItemCode")),
            items(nameCaption, QStringLiteral("I.Description"), QStringLiteral("I.Description"))};
}

EnquiryLayout saleLayout(int option, const QString &businessMode)
{
    const EnquiryMode mode = EnquiryMode(option);
    const bool wholesale = companyTypeOf(businessMode) == CompanyType::Wholesale;
    EnquiryLayout layout;
    layout.dateColumn = QStringLiteral("S.BillDate");
    layout.dateCaption = QStringLiteral("Sales Date");
    const QString sales = QStringLiteral("Sales S");
    const EnquiryFilter billNo = own(QStringLiteral("Bill No"), QStringLiteral("S.BillNo"), sales);
    const EnquiryFilter mobile =
        repeated(QStringLiteral("Mobile No"), QStringLiteral("S.MobileNo"), sales);
    const EnquiryFilter address = repeated(QStringLiteral("Address"), QStringLiteral("S.BillTo"), sales);
    const QList<EnquiryFilter> lineFilters = saleLineFilters(QStringLiteral("Item Name"));
    const QString billDate = shownDate("S.BillDate");
    const bool summary = mode == EnquiryMode::Summary;
    if (!wholesale) {
        const EnquiryFilter patient = repeated(QStringLiteral("Patient"), QStringLiteral("S.Patient"), sales);
        layout.filters = {accounts(QStringLiteral("Doctor"), QStringLiteral("S.Party")), patient,
                          billNo};
        const QList<Column> bill = {{"Bill Type", 600, "S.BillType"},
                                    {"Doctor", 1600, "S.Party"},
                                    {"Bill Date", 1300, billDate},
                                    {"Slip No", 900, "S.IssueSlipNo"},
                                    {"Bill No", 1200, "S.BillNo"},
                                    {"Patient", 1800, "S.Patient"},
                                    {"Mobile No", 1200, "S.MobileNo"}};
        if (summary) {
            addColumns(layout, bill + QList<Column>{{"Address", 2000, "S.BillTo"},
                                                    {"Bill Amount", 900, "S.BillAmount"},
                                                    {"Discount", 900, "S.GrNo"},
                                                    {"TotalTax", 900, "S.TotalTax"},
                                                    {"Net Amount", 900, "S.NetAmount"},
                                                    {"Paid", 900, "S.Payment"},
                                                    {"Due", 900, "S.PnF"}});
            layout.filters << mobile << address
                           << repeated(QStringLiteral("Payment Due"), QStringLiteral("S.PnF"), sales, true);
            layout.totalColumns = {14, 9, 10, 11, 12, 13};
        } else {
            addColumns(layout, bill + QList<Column>{{"Address", 1500, "S.BillTo"},
                                                    {"Bill Amount", 1000, "S.BillAmount"},
                                                    {"TotalTax", 1000, "S.TotalTax"},
                                                    {"Net Amount", 1000, "S.NetAmount"}}
                                   + saleLineColumns({900, 900, 2000, 1500, 900, 800, 800, 800, 800, 1000}));
            layout.filters << lineFilters;
            layout.totalColumns = {21, 17, 19, 20};
        }
    } else {
        layout.filters = {accounts(QStringLiteral("Customer"), QStringLiteral("S.Party")), billNo};
        if (summary) {
            addColumns(layout, {{"Bill Type", 600, "S.BillType"},
                                {"Customer", 1600, "S.Party"},
                                {"Bill Date", 1200, billDate},
                                {"Bill No", 1200, "S.IssueSlipNo"},
                                {"Inv. No", 2000, "S.BillNo"},
                                {"Mobile No", 1000, "S.MobileNo"},
                                {"Address", 1100, "S.BillTo"},
                                {"Bill Amount", 1000, "S.BillAmount"},
                                {"Discount", 1000, "S.GrNo"},
                                {"TotalTax", 1000, "S.TotalTax"},
                                {"Net Amount", 1000, "S.NetAmount"}});
            layout.filters << mobile << address;
            layout.totalColumns = {11, 8, 9, 10};
        } else {
            addColumns(layout, QList<Column>{{"Bill Type", 600, "S.BillType"},
                                             {"Customer", 1600, "S.Party"},
                                             {"Bill Date", 1100, billDate},
                                             {"Bill No", 1000, "S.IssueSlipNo"},
                                             {"Inv. No", 1000, "S.BillNo"},
                                             {"Net Amount", 1000, "S.NetAmount"}}
                                   + saleLineColumns({1000, 1000, 1000, 1000, 900, 900, 2000, 1500, 900, 800}));
            layout.filters << lineFilters;
            layout.totalColumns = {16, 12, 14, 15};
        }
    }
    layout.from = summary ? sales : kSaleLines;
    // Rowids end each order (a line is listed with each bill of its slip,
    // and with each item row of its code): each row has its own place, and
    // the last pages are read from the end.
    layout.orderBy = summary ? QStringLiteral("S.BillDate, S.BillNo, S.IssueSlipNo, S.rowid")
                             : QStringLiteral("S.BillDate, S.BillNo, S.IssueSlipNo, SI.rowid, S.rowid, I.rowid");
    layout.wholeOrder = true;
    layout.exportName = summary ? QStringLiteral("Sale Summary Report")
                                : QStringLiteral("Sale Details Report");
    layout.heading = layout.exportName + QLatin1Char(' ');
    layout.datedHeading = layout.heading + QStringLiteral(" from  ");
    layout.documentColumn = 4;
    return layout;
}

// The item enquiry's filters, naming the columns of its layout: `batch` the
// batch number's, `items` the item master's alias, `code` the item code's
// (the master's unless a joined table's code is indexed).
QList<EnquiryFilter> itemFilters(const QString &items, const QString &batch,
                                 const QString &code = QString())
{
    const auto column = [&items](const char *name) {
        return items + QLatin1Char('.') + QString::fromLatin1(name);
    };
    const QString master = QStringLiteral("ItemInfo I");
    return {{QStringLiteral("Category"), QStringLiteral("I.Category"), master, column("Category")},
            {QStringLiteral("Item Code"), QStringLiteral("I.ItemCode"), master,
             code.isEmpty() ? column("ItemCode") : code},
            {QStringLiteral("Description"), QStringLiteral("I.Description"), master,
             column("Description")},
            {QStringLiteral("Batch No"), QStringLiteral("LI.BatchNo"),
             QStringLiteral("LocationItem LI"), batch, false, batch.isEmpty()},
            {QStringLiteral("Reorder Level"), QStringLiteral("I.ReorderLevel"), master,
             column("ReorderLevel"), true}};
}

const EnquirySwitch kShowZero{QStringLiteral("chkZero"), QStringLiteral("Show Zero Quantity"),
                              QStringLiteral("I.Quantity <= 0"), QString()};
const EnquirySwitch kReOrder{QStringLiteral("chkReOrder"), QStringLiteral("Show Re-Order Level"),
                             QStringLiteral("I.Quantity <= I.ReorderLevel"), QString()};

// The item enquiry's options: Option1_0 "Supplier Details", Option1_2 "Item
// Details", Option1_1 "Summary".
enum ItemOption { SupplierDetails = 0, ItemSummary = 1, ItemDetails = 2 };

EnquiryLayout itemLayout(int option, const QString &)
{
    EnquiryLayout layout;
    layout.dateCaption = QStringLiteral("Exp. Date");
    if (option == SupplierDetails) {
        addColumns(layout, {{"P. ID", 800, "I.PID"},
                            {"P. Date", 1200, shownDate("P.PDate")},
                            {"Supplier", 1800, "P.SName"},
                            {"Category", 1000, "I.Category"},
                            {"Item Code", 1000, "I.ItemCode"},
                            {"Description", 3000, "I.Description"},
                            {"Pack", 1000, "I.unit"},
                            {"Batch No", 2000, "I.BatchNo"},
                            {"MRP", 1200, "I.MRP"},
                            {"Exp Date", 1200, shownDate("I.ExpDate")},
                            {"Stock Qty", 1000, "I.StockQty"},
                            {"Stock Value", 1000, "I.StockValue"},
                            {"Reorder", 1000, "I.ReorderLevel"}});
        layout.from = QStringLiteral("VW_ItemDetails I JOIN Purchase P ON P.PID = I.PID");
        layout.where = QStringLiteral("I.StockQty > 0");
        layout.dateColumn = QStringLiteral("I.ExpDate");
        layout.filters = itemFilters(QStringLiteral("I"), QStringLiteral("I.BatchNo"));
        // A purchase line's key (its purchase, code, batch and category) ends
        // the order: each batch bought has its own place.
        layout.orderBy = QStringLiteral("I.Description, I.ExpDate, I.PID, I.ItemCode, I.BatchNo,"
                                        " I.Category");
        layout.wholeOrder = true;
        layout.totalColumns = {12, 11};
        layout.quantityColumn = 11;
        layout.codeColumn = 5;
        layout.batchColumn = 8;
    } else if (option == ItemDetails) {
        addColumns(layout, {{"Category", 1500, "I.Category"},
                            {"Item Code", 1000, "I.ItemCode"},
                            {"Description", 3000, "I.Description"},
                            {"Pack", 1000, "PI.Unit"},
                            {"Batch No", 1800, "LI.BatchNo"},
                            {"MRP", 1000, "PI.MRP"},
                            {"Exp Date", 1300, shownDate("PI.ExpDate")},
                            {"Stock Qty", 1000, "LI.Quantity"},
                            {"Stock Value", 1200, kBatchStockValue},
                            {"Reorder", 1200, "I.ReorderLevel"}});
        // Each batch once, with the latest purchase line of its code and
        // batch and the item of that line. The items are walked first, in
        // the order of their names (the list's order), so the first page is
        // read from the first items' batches rather than after sorting every
        // batch of the shop; a filter on an item's code or name still
        // starts from that item.
        const QString latest = QStringLiteral(
            "PI.rowid = (SELECT L.rowid FROM PurchaseItems L WHERE L.ItemCode = LI.ItemCode"
            " AND L.BatchNo = LI.BatchNo ORDER BY L.PID DESC LIMIT 1)");
        layout.from = QStringLiteral("ItemInfo I CROSS JOIN LocationItem LI ON LI.ItemCode = I.ItemCode"
                                     " JOIN PurchaseItems PI ON %1 AND PI.Category = I.Category")
                          .arg(latest);
        // Over a period the purchase lines expiring in it lead (by their
        // expiry's index), so a period with few expiries is not found by
        // walking every batch; the same rows, sorted once found.
        layout.datedFrom = QStringLiteral(
                               "PurchaseItems PI CROSS JOIN LocationItem LI ON LI.ItemCode = PI.ItemCode"
                               " AND LI.BatchNo = PI.BatchNo AND %1"
                               " JOIN ItemInfo I ON I.ItemCode = PI.ItemCode AND I.Category = PI.Category")
                               .arg(latest);
        layout.dateColumn = QStringLiteral("PI.ExpDate");
        // The batch rows' code is the same code and is indexed: one item's
        // batches are found by it rather than by walking every batch.
        layout.filters = itemFilters(QStringLiteral("I"), QStringLiteral("LI.BatchNo"),
                                     QStringLiteral("LI.ItemCode"));
        // A batch at 0 or below shows only while "Show Zero Quantity" is ticked.
        EnquirySwitch showZero = kShowZero;
        showZero.whenTicked.clear();
        showZero.whenUnticked = QStringLiteral("LI.Quantity > 0");
        layout.switches = {showZero};
        layout.orderBy = QStringLiteral("I.Description, PI.ExpDate, LI.rowid, I.rowid");
        layout.wholeOrder = true;
        layout.totalColumns = {9, 8};
        layout.quantityColumn = 8;
        layout.codeColumn = 2;
        layout.batchColumn = 5;
    } else {
        addColumns(layout, {{"Category", 1000, "I.Category"},
                            {"Item Code", 1000, "I.ItemCode"},
                            {"Description", 3000, "I.Description"},
                            {"Pack", 1000, "I.ItemUnit"},
                            {"MRP", 1000, "I.Rate"},
                            {"Stock Qty", 1000, "I.Quantity"},
                            {"Stock Value", 1000, kItemStockValue},
                            {"Reorder", 1000, "I.ReorderLevel"}});
        layout.widthsTwips[0] = 800;
        layout.from = QStringLiteral("ItemInfo I");
        layout.where = QStringLiteral("I.ItemCode <> ''");
        // An item has neither a batch nor an expiry date.
        layout.hasPeriod = false;
        layout.filters = itemFilters(QStringLiteral("I"), QString());
        layout.switches = {kShowZero, kReOrder};
        layout.orderBy = QStringLiteral("I.Description, I.rowid");
        layout.wholeOrder = true;
        layout.totalColumns = {7, 6};
    }
    layout.exportName = QStringLiteral("Item Report");
    layout.heading = QStringLiteral("Item Report ");
    layout.datedExportName = QStringLiteral("Item Exipry Report");
    layout.datedHeading = QStringLiteral("Item Exipry Report from ");
    return layout;
}

// The side bar's sale list: one query for either company, the slip kept in a
// hidden last column; a wholesale company's heads "Customer" and hides the
// patient, mobile and address.
EnquiryLayout sideBarSaleLayout(int option, const QString &businessMode)
{
    const bool wholesale = companyTypeOf(businessMode) == CompanyType::Wholesale;
    const auto width = [wholesale](int retail, int whole) { return wholesale ? whole : retail; };
    const bool summary = EnquiryMode(option) == EnquiryMode::Summary;
    EnquiryLayout layout;
    layout.dateColumn = QStringLiteral("S.BillDate");
    layout.dateCaption = QStringLiteral("Sales Date");
    const QString sales = QStringLiteral("Sales S");
    QList<Column> columns = {
        {wholesale ? "Customer" : "Doctor", 1600, "S.Party"},
        {"Bill Date", width(1300, 1100), shownDate("S.BillDate")},
        {"Bill No", width(1200, 1000), "S.BillNo"},
        {"Patient", width(1800, 0), "S.Patient"},
        {"Mobile No", width(1200, 0), "S.MobileNo"},
        {"Address", width(summary ? 2000 : 1500, 0), "S.BillTo"}};
    layout.filters = {accounts(QStringLiteral("Doctor"), QStringLiteral("S.Party")),
                      repeated(QStringLiteral("Patient"), QStringLiteral("S.Patient"), sales),
                      own(QStringLiteral("Bill No"), QStringLiteral("S.BillNo"), sales)};
    if (summary) {
        columns << Column{"Bill Amount", width(1500, 1000), "S.BillAmount"}
                << Column{"Discount", width(900, 1000), "S.GrNo"}
                << Column{"TotalTax", width(900, 1000), "S.TotalTax"}
                << Column{"Net Amount", width(1500, 1000), "S.NetAmount"}
                << Column{"Paid", width(1500, 1000), "S.Payment"}
                << Column{"Due", width(900, 1000), "S.PnF"};
        layout.filters << repeated(QStringLiteral("Mobile No"), QStringLiteral("S.MobileNo"), sales)
                       << repeated(QStringLiteral("Address"), QStringLiteral("S.BillTo"), sales)
                       << repeated(QStringLiteral("Payment Due"), QStringLiteral("S.PnF"), sales, true);
        layout.totalColumns = {12, 7, 8, 9, 10, 11};
    } else {
        columns << Column{"Bill Amount", 1000, "S.BillAmount"}
                << Column{"TotalTax", 1000, "S.TotalTax"}
                << Column{"Net Amount", 1000, "S.NetAmount"};
        QList<Column> lines = saleLineColumns({900, 900, 2000, 1500, 900, 800, 800, 800, 800, 1000});
        lines[2].caption = "Description";
        columns << lines;
        layout.filters << saleLineFilters(QStringLiteral("Description"));
        layout.totalColumns = {19, 15, 17, 18};
    }
    columns << Column{"Slip", 0, "S.IssueSlipNo"};
    addColumns(layout, columns);
    layout.documentColumn = int(columns.size());
    layout.from = summary ? sales : kSaleLines;
    // A bill's rowid ends the summary's order, as it ends the index's
    // (ixSalesBillOrder): each bill has its own place.
    layout.orderBy = summary ? QStringLiteral("S.BillNo, S.BillDate, S.IssueSlipNo, S.rowid")
                             : QStringLiteral("S.BillNo, S.BillDate, S.IssueSlipNo, SI.rowid, S.rowid, I.rowid");
    // Bill numbers are texts ("R/9" sorts after "R/10000"): the walk runs
    // between the period's months' lowest and highest number.
    layout.walksOrderIndex = true;
    layout.walkColumn = QStringLiteral("S.BillNo");
    layout.walkBoundsSql =
        monthBounds(QStringLiteral("Sales"), QStringLiteral("BillDate"), QStringLiteral("BillNo"));
    layout.wholeOrder = true;
    return layout;
}

// The side bar's purchase list: the purchase enquiry's, by purchase number.
EnquiryLayout sideBarPurchaseLayout(int option, const QString &businessMode)
{
    EnquiryLayout layout = purchaseLayout(option, businessMode);
    layout.orderBy.replace(QStringLiteral("P.PDate, P.PID"), QStringLiteral("P.PID, P.PDate"));
    // Its order is ixPurchaseOrder's: the first page walks it, rather than
    // waiting for a year's purchase lines to be sorted, from the period's
    // months' lowest id to their highest.
    layout.walksOrderIndex = true;
    layout.walkColumn = QStringLiteral("P.PID");
    layout.walkBoundsSql =
        monthBounds(QStringLiteral("Purchase"), QStringLiteral("PDate"), QStringLiteral("PID"));
    return layout;
}

// The side bar exports every list as "Report", headed by its kind alone.
template<EnquiryLayout (*base)(int, const QString &)>
EnquiryLayout sideBar(const QString &kind, int option, const QString &businessMode)
{
    EnquiryLayout layout = base(option, businessMode);
    layout.exportName = QStringLiteral("Report");
    layout.heading = kind;
    layout.datedExportName.clear();
    layout.datedHeading.clear();
    return layout;
}

EnquiryLayout sideBarSales(int option, const QString &businessMode)
{
    return sideBar<sideBarSaleLayout>(QStringLiteral("Sales Details"), option, businessMode);
}

EnquiryLayout sideBarPurchases(int option, const QString &businessMode)
{
    return sideBar<sideBarPurchaseLayout>(QStringLiteral("Purchase Details"), option, businessMode);
}

// The side bar's options carry no access keys.
const QList<EnquiryOption> kSideBarOptions = {{0, QStringLiteral("Details Report")},
                                              {1, QStringLiteral("Summary Report")}};

} // namespace

const EnquiryPolicy &EnquiryPolicy::purchase()
{
    static const EnquiryPolicy policy = [] {
        EnquiryPolicy p;
        p.window = QStringLiteral("PurchaseEnquiry");
        p.kind = QStringLiteral("Purchase Details");
        p.opens = Opens::Purchase;
        p.layoutOf = purchaseLayout;
        return p;
    }();
    return policy;
}

const EnquiryPolicy &EnquiryPolicy::sale()
{
    static const EnquiryPolicy policy = [] {
        EnquiryPolicy p;
        p.window = QStringLiteral("SaleEnquiry");
        p.kind = QStringLiteral("Sales Details");
        p.datedAtOpening = true;
        p.opens = Opens::SaleBill;
        p.layoutOf = saleLayout;
        return p;
    }();
    return policy;
}

const EnquiryPolicy &EnquiryPolicy::item()
{
    static const EnquiryPolicy policy = [] {
        EnquiryPolicy p;
        p.window = QStringLiteral("ItemEnquiryForm");
        p.kind = QStringLiteral("Item Details");
        p.opens = Opens::StockCorrection;
        p.options = {{SupplierDetails, QStringLiteral("Supplier Details")},
                     {ItemDetails, QStringLiteral("Item Details")},
                     {ItemSummary, QStringLiteral("Summary")}};
        p.optionAtOpening = ItemDetails;
        p.switches = {kShowZero, kReOrder};
        p.layoutOf = itemLayout;
        return p;
    }();
    return policy;
}

namespace {

// The side bar's window of one kind: dated at opening, its list 6865 twips high.
EnquiryPolicy sideBarPolicy(const QString &kind, EnquiryPolicy::Opens opens,
                            EnquiryLayout (*layoutOf)(int, const QString &))
{
    EnquiryPolicy p;
    p.window = QStringLiteral("EnquiryForm");
    p.kind = kind;
    p.datedAtOpening = true;
    p.opens = opens;
    p.options = kSideBarOptions;
    p.listHeightTwips = 6865;
    p.pickListHeightTwips = 4935;
    p.pickListExtraTwips = 0;
    p.pickButtonTwips = 2580;
    p.layoutOf = layoutOf;
    return p;
}

} // namespace

const EnquiryPolicy &EnquiryPolicy::sideBarSales()
{
    static const EnquiryPolicy policy =
        sideBarPolicy(QStringLiteral("Sales Details"), Opens::SaleBill, ::sideBarSales);
    return policy;
}

const EnquiryPolicy &EnquiryPolicy::sideBarPurchases()
{
    static const EnquiryPolicy policy =
        sideBarPolicy(QStringLiteral("Purchase Details"), Opens::Purchase, ::sideBarPurchases);
    return policy;
}

const QList<const EnquiryPolicy *> &EnquiryPolicy::all()
{
    static const QList<const EnquiryPolicy *> policies = {
        &purchase(), &sale(), &item(), &sideBarSales(), &sideBarPurchases()};
    return policies;
}

const EnquiryPolicy *EnquiryPolicy::of(const QString &window, const QString &kind)
{
    const EnquiryPolicy *first = nullptr;
    for (const EnquiryPolicy *policy : all()) {
        if (policy->window != window)
            continue;
        if (policy->kind == kind)
            return policy;
        if (!first)
            first = policy;
    }
    return first;
}

QString EnquiryLayout::exportNameFor(bool dated) const
{
    return dated && hasPeriod && !datedExportName.isEmpty() ? datedExportName : exportName;
}

QString EnquiryLayout::headingFor(bool dated, const QDate &from, const QDate &to) const
{
    if (!dated || !hasPeriod || datedHeading.isEmpty())
        return heading;
    return datedHeading + Dates::display(from) + QStringLiteral(" to ") + Dates::display(to);
}

QStringList EnquiryLayout::filterColumns() const
{
    QStringList columns;
    for (const EnquiryFilter &filter : filters)
        columns << filter.column;
    return columns;
}

QString numberedMarks(const QString &condition, qsizetype before)
{
    QString numbered;
    qsizetype mark = before;
    for (const QChar c : condition) {
        numbered += c;
        if (c == QLatin1Char('?'))
            numbered += QString::number(++mark);
    }
    return numbered;
}
