/*
 * Builds the layout of the retail and of the wholesale window, each a fresh value that shares no
 * state with the other. Both functions fill the slip strip, the party, the line editor, its
 * buttons, the totals and the tab order; retail adds a payment group. The strip and the editor
 * start from shared helpers, and each window appends its own boxes in the cells after them. Box
 * names are also keys: the tab order and the refusals in SaleBillLines point at boxes by them, so
 * a rename has to be made in all these places.
 */
#include "sales/BillPolicy.h"

// The two sale bill windows as tables: the boxes the window makes itself
// (the line editor's, the time, the hint beside the user) are placed by
// name, the others made here as their kind says.

namespace {

// Length stands before the flags and the style, so a box that is not cut still has to give it when
// it sets ClickFocus, Hidden or a colour.
constexpr int Whole = 32767; // a box's length when it is not cut

// The slip strip's first boxes, the same in both windows: "&New Invoice",
// the slip (reached by a click only), the bill number and its date.
QList<TradeBox> slipStart(const QString &numberCaption)
{
    // After the caption come row, column, span, length and flags. A caption takes a column of its
    // own before the box, so the slip at column 1 fills 1 and 2 and the number starts at 3; a
    // button carries its own text and takes one. The date ends in column 6, so a window's own
    // boxes start at 7.
    return {{"CmdNewS", BoxKind::Button, QStringLiteral("&New Invoice"), 0, 0},
            {"TxtIssueSlip", BoxKind::Text, QStringLiteral(" Issue Slip No. :"), 0, 1, 1, 20,
             ClickFocus},
            {"TxtBillNo", BoxKind::Text, numberCaption, 0, 3, 1, 20},
            {"DTPDate", BoxKind::Date, QStringLiteral(" Inv. Dat&e :"), 0, 5}};
}

// The editor's item, its batch and its quantities, the same in both windows;
// the pack is reached by Tab after the item, so a loose sale (a sub-unit of
// the item's pack) needs no mouse.
QList<TradeBox> editorStart()
{
    // The grid is twelve columns wide: the item's caption is in column 0 and its box in 1 to 5,
    // then pack, batch and expiry take two each, up to 11. The second row is filled up to column
    // 3, so both windows go on at row 1, column 4.
    return {{"TxtDescription", BoxKind::Placed, QStringLiteral(" &Item Name :"), 0, 0, 5},
            {"CmbUnit", BoxKind::Placed, QStringLiteral("Pack :"), 0, 6},
            {"txtBatchNo", BoxKind::Placed, QStringLiteral(" Batch No. :"), 0, 8, 1, Whole,
             ClickFocus},
            {"DTPExp", BoxKind::Placed, QStringLiteral(" Exp. Date :"), 0, 10, 1, Whole,
             ClickFocus},
            {"TxtQuantity", BoxKind::Placed, QStringLiteral(" &Quantity :"), 1, 0},
            {"txtFreeQty", BoxKind::Placed, QStringLiteral(" Free Qty :"), 1, 2, 1, Whole,
             ClickFocus}};
}

const QString kIssueSlip = QStringLiteral("-::- Issue Slip -::-");
// The check box carries this text itself, so it needs no caption column and its span of 2 is all
// the room it takes.
const QString kZero = QStringLiteral("Show &0 Qty.");

} // namespace

// The MRP caption stands on TxtRate here, the box of the line's rate; there is no separate MRP box
// as in the wholesale window.
BillPolicy::Layout BillPolicy::retailLayout()
{
    using K = BoxKind;
    Layout layout;
    layout.look = {"FrmSales", QStringLiteral("-::- Retail Sales Section -::-"), 17265, 9075};
    // The hint takes the room left beside the user, never the user's own.
    layout.slipStrip = {"Frame1", kIssueSlip,
                        slipStart(QStringLiteral(" Inv. No. :"))
                            << TradeBox{"DtpCForm", K::Placed, QStringLiteral(" Time :"), 0, 7}
                            << TradeBox{"lblUser", K::Label, QStringLiteral(" User :"), 0, 9}
                            << TradeBox{"LblMessage", K::Placed, {}, 0, 11},
                        {11, 1}};
    // The closing list reads as pairs of column and stretch: column 1 gets 2, column 3 gets 3 and
    // column 5 gets 1. These are the box columns, so the captions in 0, 2 and 4 take no share of
    // the spare width.
    layout.party = {"FramP",
                    {},
                    {{"CmbCustomer", K::Combo, QStringLiteral(" Dr. Name :"), 0, 0},
                     // D'SOUZA is typed as it is spelt: the name is a bound value.
                     {"txtPatient", K::Text, QStringLiteral(" Patient Name :"), 0, 2, 1, 50,
                      KeepApostrophe},
                     {"txtAge", K::Number, QStringLiteral(" Age :"), 0, 4, 1, 7},
                     {"TxtBillTo", K::Combo, QStringLiteral(" &Bill to Address :"), 1, 0, 3},
                     {"txtMobileNo", K::Text, QStringLiteral(" Mobile :"), 1, 4, 1, 10}},
                    {1, 2, 3, 3, 5, 1}};
    // Alt+D is the line's discount, typed on many lines; the bill's takes
    // Alt+U.
    layout.editor = {
        "FramItems",
        {},
        editorStart()
            << TradeBox{"TxtRate", K::Placed, QStringLiteral(" &MRP :"), 1, 4, 1, Whole, ClickFocus}
            << TradeBox{"txtDisVal", K::Placed, QStringLiteral(" &Disc% :"), 1, 6}
            << TradeBox{"txtTotDisc", K::Placed, QStringLiteral(" Tot. Discount :"), 1, 8, 1, Whole,
                        ClickFocus}
            << TradeBox{"CmbmTaxType", K::Placed, QStringLiteral(" &Tax :"), 1, 10, 1, Whole,
                        ClickFocus}
            << TradeBox{"txtMTaxAmount", K::Placed, QStringLiteral(" Tot. Tax :"), 2, 0, 1, Whole,
                        ClickFocus}
            << TradeBox{"TxtTotalCost", K::Placed, QStringLiteral(" Total :"), 2, 2}
            << TradeBox{"chkZero", K::Check, kZero, 2, 4, 2}
            << TradeBox{"LblMsg", K::Placed, {}, 3, 0, 12}};
    // The check box ends in column 5 of this row, so the buttons take 6 to 11 and close the twelve
    // columns.
    layout.editorButtons = {"", K::Placed, {}, 2, 6, 6};
    // Nothing is worked out into the balance box: it is kept, not shown.
    layout.totals = {"Frame4",
                     {},
                     {{"TxtBillAmount", K::Computed, QStringLiteral("Total Amount :"), 0, 0, 2},
                      {"TxtDiscount", K::Number, QStringLiteral("Disco&unt : @ %"), 1, 0},
                      {"TxtTotalDiscount", K::Number, {}, 1, 2},
                      {"CmbTaxType", K::Combo, {}, 2, 0},
                      {"TxtTax", K::Computed, {}, 2, 1},
                      {"TxtTotalTax", K::Computed, {}, 2, 2},
                      {"LblTax", K::Label, {}, 3, 0, 3},
                      {"TxtOctroi", K::Number, QStringLiteral("Carrying Cost :"), 0, 3},
                      {"TxtNetPayable", K::Computed, QStringLiteral("Net Payable :"), 1, 3},
                      {"TxtBalance", K::Computed, {}, 2, 4, 1, Whole, Hidden}}};
    // The full-pay button has no caption column, so it spans 2 to fill the width of the Due
    // caption and box above it.
    layout.own = {{"Frame3",
                   QStringLiteral("Payment"),
                   {{"TxtPayment", K::Number, QStringLiteral(" Paid:"), 0, 0},
                    {"TxtPnFCharges", K::Number, QStringLiteral("Due:"), 0, 2},
                    {"CmbTransaction", K::Combo, QStringLiteral(" Paymnt &Type"), 1, 0},
                    {"cmdFullPay", K::Button, QStringLiteral("&Full Paid"), 1, 2, 2}}}};
    // Boxes marked ClickFocus are left out, so Tab goes from TxtQuantity straight to txtDisVal.
    // The list also names controls that no table here holds, such as CmdAdd, MSGrid and txtNotes.
    layout.tabOrder = {"CmdNewS",       "TxtBillNo",        "DTPDate",     "CmbCustomer",
                       "txtPatient",    "patientListView",  "txtAge",      "TxtBillTo",
                       "txtMobileNo",   "TxtDescription",   "CmbUnit",     "TxtQuantity",
                       "txtDisVal",     "CmdAdd",           "cmdCancel",   "CmdDelete",
                       "TxtDiscount",   "TxtTotalDiscount", "CmbTaxType",  "TxtOctroi",
                       "CmdPrint",      "CmdExit",          "MSGrid",      "TxtPnFCharges",
                       "cmdFullPay",    "chkZero",          "CmbTransaction", "txtNotes"};
    return layout;
}

BillPolicy::Layout BillPolicy::wholesaleLayout()
{
    using K = BoxKind;
    Layout layout;
    layout.look = {"FrmSalesH", QStringLiteral("-::- Whole Sales Section -::-"), 17265, 8925};
    // With no time box or hint in this strip, the user's caption is in column 7 and its box in 8,
    // which takes the stretch.
    layout.slipStrip = {"Frame1", kIssueSlip,
                        slipStart(QStringLiteral(" Invoice No. :"))
                            << TradeBox{"lblUser", K::Label, QStringLiteral(" User :"), 0, 7},
                        {8, 1}};
    // The hint has no caption, so it starts at column 2, right after the customer's box, and
    // starts out hidden. Its kind is Label, so it is made from this table, while the retail window
    // places one of its own.
    layout.party = {"FramP",
                    {},
                    {{"CmbCustomer", K::Combo, QStringLiteral(" Customer :"), 0, 0},
                     {"LblMessage", K::Label, {}, 0, 2, 1, Whole, Hidden,
                      QStringLiteral("color: magenta; background: #fff8f0;")}},
                    {1, 2, 2, 3}};
    // MRP and rate are two boxes here, which moves both discounts two columns on, to 8 and 10, and
    // the line tax down to the third row.
    layout.editor = {
        "FramItems",
        {},
        editorStart()
            << TradeBox{"TxtMRP", K::Number, QStringLiteral(" &MRP :"), 1, 4, 1, 7, ClickFocus}
            << TradeBox{"TxtRate", K::Placed, QStringLiteral(" &Rate :"), 1, 6}
            << TradeBox{"txtDisVal", K::Placed, QStringLiteral(" &Disc% :"), 1, 8}
            << TradeBox{"txtTotDisc", K::Placed, QStringLiteral(" Tot. Disc. :"), 1, 10, 1, Whole,
                        ClickFocus}
            << TradeBox{"CmbmTaxType", K::Placed, QStringLiteral(" &Tax :"), 2, 0}
            << TradeBox{"txtMTaxAmount", K::Placed, QStringLiteral(" Tot. Tax :"), 2, 2, 1, Whole,
                        ClickFocus}
            << TradeBox{"TxtTotalCost", K::Placed, QStringLiteral(" Total :"), 2, 4, 1, Whole, 0,
                        QStringLiteral("color: red;")}
            << TradeBox{"chkZero", K::Check, kZero, 2, 6, 2}};
    layout.editorButtons = {"", K::Placed, {}, 2, 8, 4};
    // Both discount boxes take typing; the flags in SaleBill say which one drives the other.
    // Unlike in retail, the balance is shown, with a caption.
    layout.totals = {"Frame4",
                     {},
                     {{"TxtBillAmount", K::Computed, QStringLiteral("Total Amount :"), 0, 0},
                      {"TxtDiscount", K::Number, QStringLiteral("Disco&unt : @ %"), 0, 2},
                      {"TxtTotalDiscount", K::Number, {}, 0, 4},
                      {"CmbTaxType", K::Combo, {}, 1, 0},
                      {"LblTax", K::Label, {}, 1, 1},
                      {"TxtTax", K::Computed, {}, 1, 2},
                      {"TxtTotalTax", K::Computed, {}, 1, 3},
                      {"TxtOctroi", K::Number, QStringLiteral("Carrying Cost :"), 2, 0},
                      {"TxtNetPayable", K::Computed, QStringLiteral("Net Payable :"), 2, 2},
                      {"TxtBalance", K::Computed, QStringLiteral("Balance :"), 1, 4}}};
    // TxtRate and CmbmTaxType carry no ClickFocus in this window, so they are Tab stops on the way
    // from the quantity to CmdAdd.
    layout.tabOrder = {"CmdNewS",     "TxtBillNo",    "DTPDate",     "CmbCustomer",
                       "TxtDescription", "ItemListView", "CmbUnit",  "TxtQuantity",
                       "TxtRate",     "txtDisVal",    "CmbmTaxType", "CmdAdd",
                       "cmdCancel",   "CmdDelete",    "MSGrid",      "TxtDiscount",
                       "TxtTotalDiscount", "CmbTaxType", "TxtOctroi", "CmdPrint",
                       "CmdExit",     "chkZero"};
    return layout;
}
