#pragma once

#include <QString>

#include <optional>

// The item fields of the item window as typed, and the values it keeps
// without showing them. Texts are trimmed by the rules that use them; the
// figures are numbers: none for an empty box, NaN for a text that is no
// number, which the save refuses.
struct ItemForm
{
    using Figure = std::optional<double>;

    QString category;
    QString itemCode;
    QString unit; // the pack
    QString description;
    QString tax; // a tax description
    Figure rate; // sale price
    Figure minSalePrice;
    Figure purchaseRate;
    Figure discount;
    Figure quantity; // a stored item's as its box shows it: two decimals
    Figure reorderLevel;
    QString rack;

    // Kept by the window, never typed.
    double priority = 0; // the item's place in the item list
    Figure maxSalePrice; // the sale price as typed, or as stored
    int pastItem = 0; // 1: discontinued
    int product = 0; // 1: a finished good
    int service = 0;
};

// The stored item that the window's fields were loaded from: the key of the
// row an update rewrites and of the renames it carries into other tables.
struct PickedItem
{
    QString category;
    QString itemCode;
    double priority = 0;
    // The stock as the box showed it when loaded (two decimals): an update
    // writes the quantity only when the user changed it, as sales may have
    // lowered the stock since and the stored figure may hold a fraction of a
    // pack the box does not show.
    std::optional<double> quantity;
};
