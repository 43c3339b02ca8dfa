#include "enquiries/EnquiryPolicy.h"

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

// Lines join the item master by category and code, so a code held by two
// categories lists a line once, and a line whose item is gone still lists.
const QString kPurchaseLines = QStringLiteral(
    "Purchase P JOIN PurchaseItems PI ON PI.PID = P.PID"
    " LEFT JOIN ItemInfo I ON I.ItemCode = PI.ItemCode AND I.Category = PI.Category");
const QString kSaleLines = QStringLiteral(
    "Sales S JOIN SaleItems SI ON SI.IssueSlipNo = S.IssueSlipNo"
    " LEFT JOIN ItemInfo I ON I.ItemCode = SI.ItemCode AND I.Category = SI.Category");

EnquiryLayout purchaseLayout(EnquiryMode mode, const QString &)
{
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
        layout.orderBy = QStringLiteral("P.PDate, P.PID, P.SName");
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
        layout.orderBy = QStringLiteral("P.PDate, P.PID, P.SName, PI.rowid");
        layout.totalColumns = {19, 14, 15, 17, 18};
        layout.exportName = QStringLiteral("Purchase Details Report");
    }
    layout.heading = layout.exportName + QLatin1Char(' ');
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

EnquiryLayout saleLayout(EnquiryMode mode, const QString &businessMode)
{
    const bool wholesale = businessMode == QLatin1String("WHOLESALE");
    EnquiryLayout layout;
    layout.dateColumn = QStringLiteral("S.BillDate");
    layout.dateCaption = QStringLiteral("Sales Date");
    const QString sales = QStringLiteral("Sales S");
    const EnquiryFilter billNo = own(QStringLiteral("Bill No"), QStringLiteral("S.BillNo"), sales);
    const EnquiryFilter mobile =
        own(QStringLiteral("Mobile No"), QStringLiteral("S.MobileNo"), sales);
    const EnquiryFilter address = own(QStringLiteral("Address"), QStringLiteral("S.BillTo"), sales);
    const QList<EnquiryFilter> lineFilters = {
        items(QStringLiteral("Category"), QStringLiteral("I.Category"), QStringLiteral("SI.Category")),
        items(QStringLiteral("Item Code"), QStringLiteral("I.ItemCode"), QStringLiteral("SI.ItemCode")),
        items(QStringLiteral("Item Name"), QStringLiteral("I.Description"),
              QStringLiteral("I.Description"))};
    const QString billDate = shownDate("S.BillDate");
    const bool summary = mode == EnquiryMode::Summary;
    if (!wholesale) {
        const EnquiryFilter patient = own(QStringLiteral("Patient"), QStringLiteral("S.Patient"), sales);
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
                           << own(QStringLiteral("Payment Due"), QStringLiteral("S.PnF"), sales, true);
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
    layout.orderBy = summary ? QStringLiteral("S.BillDate, S.BillNo, S.IssueSlipNo")
                             : QStringLiteral("S.BillDate, S.BillNo, S.IssueSlipNo, SI.rowid");
    layout.exportName = summary ? QStringLiteral("Sale Summary Report")
                                : QStringLiteral("Sale Details Report");
    layout.heading = layout.exportName + QLatin1Char(' ');
    return layout;
}

} // namespace

const EnquiryPolicy &EnquiryPolicy::purchase()
{
    static const EnquiryPolicy policy{QStringLiteral("PurchaseEnquiry"),
                                      QStringLiteral("Purchase Details"),
                                      false,
                                      Opens::Purchase,
                                      2,
                                      -1,
                                      purchaseLayout};
    return policy;
}

const EnquiryPolicy &EnquiryPolicy::sale()
{
    static const EnquiryPolicy policy{QStringLiteral("SaleEnquiry"),
                                      QStringLiteral("Sales Details"),
                                      true,
                                      Opens::SaleBill,
                                      4,
                                      1,
                                      saleLayout};
    return policy;
}

const QList<const EnquiryPolicy *> &EnquiryPolicy::all()
{
    static const QList<const EnquiryPolicy *> policies = {&purchase(), &sale()};
    return policies;
}

QList<FilterSlot> carriedFilters(const QList<EnquiryFilter> &before,
                                 const QList<EnquiryFilter> &after,
                                 const QList<FilterSlot> &held)
{
    QList<FilterSlot> carried = held;
    for (int i = 0; i < carried.size(); ++i) {
        const bool kept = i < before.size() && i < after.size()
            && before.at(i).column == after.at(i).column;
        if (!kept)
            carried[i] = FilterSlot{};
    }
    return carried;
}
