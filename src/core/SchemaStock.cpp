// Items, units, godowns, batch stock, taxes, opening stock, the suppliers of
// an item, bills of materials and production vouchers.

#include "core/SchemaGroups.h"

namespace Schema::Groups {

namespace {
using T = Type;
}

std::vector<Table> stockTables()
{
    return {
        {"ItemInfo",
         {{"ItemCode", T::Text},
          {"Description", T::Text},
          {"ItemUnit", T::Text},
          {"Quantity", T::Number},
          {"Rate", T::Number},
          {"Discount", T::Number},
          {"ReorderLevel", T::Number},
          {"PastItem", T::Integer},
          {"PurchaseRate", T::Number},
          {"Product", T::Integer},
          {"Category", T::Text},
          {"Priority", T::Integer},
          {"MinSalePrice", T::Number},
          {"MaxSalePrice", T::Number},
          {"Service", T::Integer},
          {"Tax", T::Text},
          {"Rack", T::Text}}},
        {"UnitMaster", {{"unit", T::Text}, {"subunit", T::Text}, {"Factor", T::Number}}},
        {"Location",
         {{"Location", T::Text},
          {"Address", T::Text},
          {"ContactNo", T::Text},
          {"salepoint", T::Text},
          {"production", T::Text}}},
        // `Location` holds the batch's expiry date as the item window writes it.
        {"LocationItem",
         {{"Location", T::Text},
          {"BatchNo", T::Text},
          {"ItemCode", T::Text},
          {"Quantity", T::Number}}},
        {"Tax", {{"description", T::Text}, {"tax", T::Number}}},
        {"OpeningStock",
         {{"BatchNo", T::Text},
          {"Category", T::Text},
          {"ItemCode", T::Text},
          {"Quantity", T::Number},
          {"Rate", T::Number},
          {"Exp", T::Date}}},
        {"ItemSupplier", {{"category", T::Text}, {"itemcode", T::Text}, {"supplier", T::Text}}},
        {"ProductComposition",
         {{"category", T::Text},
          {"itemcode", T::Text},
          {"rowmaterialcategory", T::Text},
          {"rowmaterialcode", T::Text},
          {"unit", T::Text},
          {"quantity", T::Number},
          {"rate", T::Number}}},
        {"ProductionDetails",
         {{"Location", T::Text},
          {"PCode", T::Integer},
          {"PDate", T::Date},
          {"Category", T::Text},
          {"ItemCode", T::Text},
          {"Quantity", T::Number}}},
    };
}

} // namespace Schema::Groups
