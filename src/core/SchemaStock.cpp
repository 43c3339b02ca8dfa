// Items, units, godowns, batch stock, taxes, opening stock, the suppliers of
// an item, bills of materials and production vouchers.

#include "core/SchemaGroups.h"

namespace Schema::Groups {

namespace {
using T = Type;
using R = Ref;
}

// Builds the list by value on each call and reads no database. An entry is a table's name and its
// columns; a column is a name, a type and, where its value names a row of another master, a Ref to
// that kind of master. OpeningStock.ItemCode, for one, is Text marked R::ItemCode, while its
// Quantity has a type alone. Columns of one table can share a Ref: ProductionMaterials marks both
// ItemCode, the item made, and MaterialCode, the material used, as R::ItemCode.
std::vector<Table> stockTables()
{
    // A column with no third value carries no Ref. ItemInfo.Category and ItemInfo.ItemCode are
    // left so because they are the key that the marked columns elsewhere point to, and
    // unmarkedStockColumns gives that reason for them. A change to a mark here has to be matched
    // there.
    return {
        {"ItemInfo",
         {{"ItemCode", T::Text},
          {"Description", T::Text},
          {"ItemUnit", T::Text, R::Unit},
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
          {"Tax", T::Text, R::Tax},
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
         {{"Location", T::Text, R::Godown},
          {"BatchNo", T::Text},
          {"ItemCode", T::Text, R::ItemCode},
          {"Quantity", T::Number}}},
        {"Tax", {{"description", T::Text}, {"tax", T::Number}}},
        {"OpeningStock",
         {{"BatchNo", T::Text},
          {"Category", T::Text, R::ItemCategory},
          {"ItemCode", T::Text, R::ItemCode},
          {"Quantity", T::Number},
          {"Rate", T::Number},
          {"Exp", T::Date},
          {"DocumentIdentity", T::Text}}},
        {"ItemSupplier", {{"category", T::Text, R::ItemCategory}, {"itemcode", T::Text, R::ItemCode}, {"supplier", T::Text, R::Account}}},
        {"ProductComposition",
         {{"category", T::Text, R::ItemCategory},
          {"itemcode", T::Text, R::ItemCode},
          {"rowmaterialcategory", T::Text, R::ItemCategory},
          {"rowmaterialcode", T::Text, R::ItemCode},
          {"unit", T::Text},
          {"quantity", T::Number},
          {"rate", T::Number}}},
        {"ProductionDetails",
         {{"Location", T::Text, R::Godown},
          {"PCode", T::Integer},
          {"PDate", T::Date},
          {"Category", T::Text, R::ItemCategory},
          {"ItemCode", T::Text, R::ItemCode},
          {"Quantity", T::Number},
          {"DocumentIdentity", T::Text},
          {"DocumentRevision", T::Text}}},
        // What each production voucher line took from which batch of each
        // raw material, and at which godown, so its reversal gives back
        // exactly that whatever the bill of materials says by then.
        {"ProductionMaterials",
         {{"PCode", T::Integer},
          {"Category", T::Text, R::ItemCategory},
          {"ItemCode", T::Text, R::ItemCode},
          {"Location", T::Text, R::Godown},
          {"MaterialCategory", T::Text, R::ItemCategory},
          {"MaterialCode", T::Text, R::ItemCode},
          {"BatchNo", T::Text},
          {"Quantity", T::Number}}},
    };
}

} // namespace Schema::Groups

namespace Schema::Groups {

// Gives, as table, column and reason, columns that stockTables declares without a Ref though they
// hold a name or code. Both names are spelt as in stockTables, case included ("unit" in
// UnitMaster). ItemInfo.ItemUnit is absent because it is marked R::Unit; a column listed here that
// gains a Ref should lose its entry.
std::vector<Unmarked> unmarkedStockColumns()
{
    // Shared by the four entries that are a master's own key; an item's key has two parts,
    // Category and ItemCode, so it takes two of them. UnitMaster.subunit and
    // ProductComposition.unit are not keys and state their own reasons.
    const QString ownKey = QStringLiteral("the master's own key: its window writes and renames it");
    return {
        {QStringLiteral("ItemInfo"), QStringLiteral("Category"), ownKey},
        {QStringLiteral("ItemInfo"), QStringLiteral("ItemCode"), ownKey},
        {QStringLiteral("UnitMaster"), QStringLiteral("unit"), ownKey},
        {QStringLiteral("UnitMaster"), QStringLiteral("subunit"),
         QStringLiteral("the loose unit of the master's own row, saved with it")},
        {QStringLiteral("Location"), QStringLiteral("Location"), ownKey},
        {QStringLiteral("ProductComposition"), QStringLiteral("unit"),
         QStringLiteral("the sub unit the raw material's quantity and rate are given in;"
                        " the line keeps it as priced")},
    };
}

} // namespace Schema::Groups
