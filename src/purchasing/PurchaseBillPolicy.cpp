/*
 * Describes the purchase bill window as data and creates no widget itself. make() fills one policy
 * frame by frame, and purchase() hands that same object to every caller. Boxes are known by their
 * name strings, which the tab order repeats and which PurchaseBillService.cpp uses to say where
 * the focus goes after a refusal (txtDisVal, txtTotDisc, txtMTaxAmount), so a box has to be
 * renamed in all these places together.
 */
#include "purchasing/PurchaseBillPolicy.h"

#include "purchasing/PurchaseBillService.h"

namespace {

PurchaseBillPolicy make()
{
    PurchaseBillPolicy p;
    p.look = {"FrmPurchase", QStringLiteral("-::- Purchase Section -::-"), 17025, 9225};
    using K = BoxKind;
    // TxtPID takes the focus by a click and is left out of the tab order:
    // PurchaseBillService::newPurchase() proposes the id, unless the settings say MANUAL.
    p.header = {"FramP",
                {},
                {{"CmdNewP", K::Button, QStringLiteral("&New Purchase"), 0, 0},
                 {"CmbSupplier", K::Combo, QStringLiteral(" &Party's Name :"), 0, 1},
                 {"txtInvNo", K::Text, QStringLiteral(" &Inv. No. :"), 0, 3, 1, 20},
                 {"DTPDate", K::Date, QStringLiteral(" Inv. Date :"), 0, 5},
                 {"TxtPID", K::Text, QStringLiteral(" Purchase ID :"), 0, 7, 1, 20, ClickFocus}},
                {2, 3, 4, 1, 8, 1}};
    // Three rows, so that the editor fits a laptop's screen; the worked-out
    // figures are taken by a click only, and the description is searched as
    // typed, apostrophes and all.
    const QString red = QStringLiteral("color: red;");
    // A caption takes a grid column of its own before its box. TxtDescription at column 0 with a
    // span of 3 thus fills columns 0 to 3, chkAll needs only column 4, and CmbUnit starts at 5.
    p.editor = {"FramItems",
                {},
                {{"TxtDescription", K::Placed, QStringLiteral(" &Item Name :"), 0, 0, 3, 0,
                  KeepApostrophe},
                 {"chkAll", K::Check, QStringLiteral("Sho&w All"), 0, 4},
                 {"CmbUnit", K::Placed, QStringLiteral(" Pack :"), 0, 5},
                 {"txtBatchNo", K::Placed, QStringLiteral(" Batch No. :"), 0, 7},
                 {"DTPExp", K::Placed, QStringLiteral(" Exp. Date :"), 0, 9, 2},
                 {"TxtQuantity", K::Placed, QStringLiteral(" &Quantity :"), 1, 0},
                 {"txtFreeQty", K::Placed, QStringLiteral(" &Free Qty :"), 1, 2},
                 {"TxtMRP", K::Number, QStringLiteral(" &MRP :"), 1, 4, 1, 7},
                 {"TxtRate", K::Placed, QStringLiteral(" &Rate :"), 1, 6, 1, 0, KeepApostrophe},
                 {"txtDisVal", K::Placed, QStringLiteral(" Disc% :"), 1, 8, 1, 0, KeepApostrophe},
                 {"txtTotDisc", K::Placed, QStringLiteral(" Tot. Disc :"), 1, 10, 1, 0,
                  ClickFocus | KeepApostrophe},
                 {"CmbmTaxType", K::Placed, QStringLiteral(" &Tax :"), 2, 0, 1, 0, KeepApostrophe},
                 {"txtMTaxAmount", K::Placed, QStringLiteral(" Tot. Tax :"), 2, 2, 1, 0, ClickFocus},
                 {"TxtTotalCost", K::Placed, QStringLiteral(" Total :"), 2, 4, 1, 0, 0, red}}};
    // Without the balance the buttons share the row.
    p.lineButtons = {{"lblMSG", K::Label, {}, 0, 0, 1, 0, Hidden | Stretches,
                      QStringLiteral("color: #800000; font-weight: bold;")},
                     {"CmdAdd", K::Button, QStringLiteral("&Add")},
                     {"cmdCancel", K::Button, QStringLiteral("&Cancel")},
                     {"CmdDelete", K::Button, QStringLiteral("&Delete")}};
    p.grid = {"MSGrid", PurchaseBillService::gridCaptions(), PurchaseBillService::gridWidths()};
    // Counted from 0, column 7 is MRP, and the columns from there to Total hold figures. A caption
    // added or removed before MRP in gridCaptions() has to move this number too.
    p.grid.rightFrom = 7;
    // The qproperty- prefix lets a Qt style sheet set a widget's property, so the alignment
    // travels with the style.
    const QString total = QStringLiteral("font-weight: bold; min-width: 90px;"
                                         " qproperty-alignment: 'AlignRight | AlignVCenter';");
    p.gridTotals = {{"LblTotQty", K::Label, QStringLiteral(" Total :"), 0, 0, 1, 0, PlainCaption,
                     total},
                    {"LblGrandTotal", K::Label, {}, 0, 0, 1, 0, 0, total}};
    // Percentage and amount share a row because they are two forms of one discount, which
    // PurchaseTotals::grCalculation() keeps in step. Net Payable is the figure it works out last.
    p.totals = {"FrameTax",
                {},
                {{"TxtDiscount", K::Number, QStringLiteral("&Discount : @ %"), 0, 0},
                 {"TxtTotalDiscount", K::Number, {}, 0, 2},
                 {"TxtOctroi", K::Number, QStringLiteral("Carrying Cost :"), 1, 0},
                 {"TxtPnFCharges", K::Number, QStringLiteral("Transport Charges :"), 2, 0},
                 {"TxtNetPayable", K::Computed, QStringLiteral("Net Payable :"), 3, 0}}};
    // A click on Exit leaves the focus where it was, so a shown list is
    // hidden first, as Esc does. Print saves without a word; it is not shown.
    p.footer = {{"cmdSave", K::Button, QStringLiteral("&Save")},
                {"CmdExit", K::Button, QStringLiteral("E&xit"), 0, 0, 1, 0, TabOnly},
                {"CmdPrint", K::Button, QStringLiteral("Print"), 0, 0, 1, 0, Hidden}};
    // Follows the order of entry, not the layout: ItemListView comes right after the description
    // that searches it, and the grid, the discount amount, Cancel and Show All come after Exit.
    // The worked-out boxes of the editor are left out.
    p.tabOrder = {"CmdNewP",     "CmbSupplier", "txtInvNo",         "DTPDate",
                  "TxtDescription", "ItemListView", "CmbUnit",      "txtBatchNo",
                  "DTPExp",      "TxtQuantity", "txtFreeQty",       "TxtMRP",
                  "TxtRate",     "txtDisVal",   "CmbmTaxType",      "CmdAdd",
                  "CmdDelete",   "TxtDiscount", "TxtOctroi",        "TxtPnFCharges",
                  "cmdSave",     "CmdExit",     "MSGrid",           "TxtTotalDiscount",
                  "cmdCancel",   "chkAll"};
    return p;
}

} // namespace

const PurchaseBillPolicy &PurchaseBillPolicy::purchase()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // callers that hold it.
    static const PurchaseBillPolicy policy = make();
    return policy;
}
