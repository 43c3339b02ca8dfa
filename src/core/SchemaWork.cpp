// Work tables that a report empties and fills on every run, tables that no
// window fills, and older tables that are only ever emptied.

#include "core/SchemaGroups.h"

#include "core/Dates.h"

#include <algorithm>

namespace Schema::Groups {

namespace {

using T = Type;
using R = Ref;

// One line of an account statement; the day-book print copies it whole.
std::vector<Column> statementColumns()
{
    return {{"Date", T::Text},
            {"Particulars", T::Text},
            {"Details", T::Text},
            {"VchNo", T::Text},
            {"Debit", T::Text},
            {"Credit", T::Text},
            {"srno", T::Number}};
}

std::vector<Column> texts(std::initializer_list<const char *> names)
{
    std::vector<Column> columns;
    for (const char *name : names)
        columns.push_back({name, T::Text});
    return columns;
}

std::vector<Table> reportWorkTables()
{
    return {
        {"tmpSaleItems",
         texts({"IssueSlipNo", "SrNo", "Description", "Quantity", "Rate", "Discount", "Total",
                "Pack", "ItemCode", "Tax", "TotalTax", "BatchNo", "ExpDate", "MRP"})},
        {"BalanceSheet",
         {{"EntryNo", T::Integer},
          {"LiabilityHead", T::Text},
          {"LiabilityAmount", T::Text},
          {"AssetHead", T::Text},
          {"AssetAmount", T::Text},
          {"Source", T::Text},
          {"SlipNo", T::Text}}},
        {"CustomerLedger",
         {{"VType", T::Text},
          {"Bill", T::Text},
          {"BillDate", T::Text},
          {"BillAmount", T::Number},
          {"DiscountValue", T::Number},
          {"TotalDiscount", T::Number},
          {"PnF", T::Number},
          {"TaxType", T::Text},
          {"Tax", T::Number},
          {"NetAmount", T::Number},
          {"Payment", T::Number},
          {"Balance", T::Number},
          {"Octroi", T::Number},
          {"Transport", T::Number},
          {"GrNo", T::Number}}},
        {"Ledger", statementColumns()},
        {"tmpDayBook", statementColumns()},
        {"SaleReport",
         {{"SrNo", T::Integer},
          {"Category", T::Text},
          {"ItemCode", T::Text},
          {"Description", T::Text},
          {"Quantity", T::Text},
          {"Total_Qty", T::Number},
          {"Rate", T::Number},
          {"Total", T::Number},
          {"Discount", T::Number}}},
        {"tmpGroupBalance", postingColumns()},
        {"Pnl", texts({"LeftParticulars", "LeftAmount", "RightParticulars", "RightAmount"})},
        {"tmpTaxReport",
         {{"FromDate", T::Text},
          {"ToDate", T::Text},
          {"TaxName", T::Text},
          {"Reserved", T::Number},
          {"TaxAmount", T::Number}}},
        {"StockPosition",
         {{"Category", T::Text},
          {"ItemCode", T::Text},
          {"Reserved1", T::Number},
          {"Purchased", T::Number},
          {"Sold", T::Number},
          {"Reserved2", T::Number}}},
        {"StockDetails",
         {{"Kind", T::Text},
          {"RefNo", T::Text},
          {"TrnDate", T::Text},
          {"Name", T::Text},
          {"Quantity", T::Number},
          {"Rate", T::Number},
          {"Unit", T::Text}}},
        {"gDate", {{"FromDate", T::Date}, {"ToDate", T::Date}}},
        // Emptied by the graph window and otherwise unused: one point of the
        // graph.
        {"gtest", {{"Period", T::Text}, {"Debit", T::Number}, {"Credit", T::Number}}},
    };
}

// Tables that the delivered file holds empty; nothing in the system fills
// them, though the merge checks that a file holds some of them.
std::vector<Table> unfilledTables()
{
    return {
        {"BackLog", texts({"PONo", "Category", "ItemCode", "Quantity", "Received"})},
        {"CnEIForms",
         {{"CName", T::Text},
          {"BillDate", T::Text},
          {"BillNo", T::Text},
          {"BillAmount", T::Number},
          {"ShipTo", T::Text}}},
        {"GroupBalance", texts({"GroupName", "SubGroup", "Kind", "DebitSide", "CreditSide"})},
        {"tmpBalanceSheet", texts({"Liabilities", "CreditAmount", "Assets", "DebitAmount"})},
        {"TrialBalance", texts({"GroupName", "Blank", "DebitAmount", "CreditAmount"})},
        {"TrialBalanceCal", texts({"GroupName", "Blank", "DebitAmount", "CreditAmount"})},
        {"tmpTrialBalance",
         {{"AccType", T::Text},
          {"AccName", T::Text},
          {"DebitAmount", T::Number},
          {"CreditAmount", T::Number}}},
        {"taxReport",
         {{"TDate", T::Text},
          {"quantity", T::Number},
          {"taxType", T::Text},
          {"taxAmount", T::Text},
          {"totalWithtax", T::Text}}},
        {"Payment_Reminder",
         {{"PartyName", T::Text},
          {"ContactNo", T::Text},
          {"Opening_Bal", T::Number},
          {"Billings", T::Number},
          {"Paid", T::Number},
          {"Balance", T::Number}}},
    };
}

// Older tables kept for files that still carry them; they are only emptied
// or looked for, so their columns are ours.
std::vector<Table> legacyTables()
{
    return {
        // The stock corrections counted from the item enquiry or the batch
        // grid, one row each, its Quantity the change it made, Kind
        // 'CORRECTION'; its item follows a change of the item's category or
        // code, as the opening stock's does.
        {"StockMovement",
         {{"MoveDate", T::Date},
          {"Category", T::Text, R::ItemCategory},
          {"ItemCode", T::Text, R::ItemCode},
          {"BatchNo", T::Text},
          {"Kind", T::Text},
          {"RefNo", T::Text},
          {"Quantity", T::Number},
          {"DocumentIdentity", T::Text}}},
        {"ManualLedger",
         {{"EntryDate", T::Date},
          {"AccName", T::Text},
          {"Particulars", T::Text},
          {"VchNo", T::Text},
          {"Debit", T::Number},
          {"Credit", T::Number}}},
        {"CForms",
         {{"BillType", T::Text},
          {"BillNo", T::Text},
          {"FormNo", T::Text},
          {"FormDate", T::Date},
          {"DocumentIdentity", T::Text},
          {"DocumentRevision", T::Text}}},
        {"MergeSales",
         {{"IssueSlipNo", T::Integer},
          {"BillType", T::Text},
          {"BillNo", T::Text},
          {"BillDate", T::Date}}},
        {"RequirementSheet",
         {{"Category", T::Text},
          {"ItemCode", T::Text},
          {"Quantity", T::Number},
          {"Remarks", T::Text}}},
        {"serviceItems",
         {{"Category", T::Text},
          {"ItemCode", T::Text},
          {"Description", T::Text},
          {"Rate", T::Number}}},
    };
}

} // namespace

std::vector<Table> workTables()
{
    std::vector<Table> result = reportWorkTables();
    for (auto group : {unfilledTables(), legacyTables()})
        result.insert(result.end(), group.begin(), group.end());
    return result;
}

std::vector<Unmarked> unmarkedWorkTables()
{
    std::vector<Unmarked> result;
    auto add = [&](const std::vector<Table> &tables, const QString &reason) {
        for (const Table &table : tables) {
            // A table with a marked column is renamed through its marks:
            // its other columns are the ones left.
            const bool marked =
                std::any_of(table.columns.begin(), table.columns.end(),
                            [](const Column &column) { return column.ref != Ref::None; });
            if (!marked) {
                result.push_back({QLatin1String(table.name), QString(), reason});
                continue;
            }
            for (const Column &column : table.columns) {
                if (column.ref == Ref::None)
                    result.push_back({QLatin1String(table.name), QLatin1String(column.name),
                                      QStringLiteral("no record's name: only the marked"
                                                     " columns of the table name one")});
            }
        }
    };
    add(reportWorkTables(), QStringLiteral("a work table, emptied and filled again from the"
                                           " stored records at every run"));
    add(unfilledTables(), QStringLiteral("a table nothing fills, or a work table emptied"
                                         " before it is filled"));
    add(legacyTables(), QStringLiteral("an older table: nothing writes a record's name into it"));
    return result;
}

std::vector<SeedRow> workSeedRows(const QDate &today)
{
    // The graph window's caption shows this period: the current financial
    // year.
    return {{QStringLiteral("gDate"),
             {Dates::toStored(financialYearStart(today)),
              Dates::toStored(financialYearEnd(today))}}};
}

} // namespace Schema::Groups
