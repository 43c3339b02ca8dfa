#pragma once

#include <QString>

// The item fields of the item window as typed, and the values it keeps
// without showing them. Texts are read by the rules that use them: trimmed,
// or as typed amounts ("abc" reads as 0).
struct ItemForm
{
    QString category;
    QString itemCode;
    QString unit; // the pack
    QString description;
    QString tax; // a tax description
    QString rate; // sale price
    QString minSalePrice;
    QString purchaseRate;
    QString discount;
    QString quantity;
    QString reorderLevel;
    QString rack;

    // Kept by the window, never typed.
    QString priority; // the item's place in the item list
    QString maxSalePrice;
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
    QString quantity;
};
