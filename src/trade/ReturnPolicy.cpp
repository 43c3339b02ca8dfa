/*
 * Describes the two kinds of return window as plain data: the boxes, lists and buttons each has,
 * where they stand and how Tab visits them. No widget is made here; a window reads the finished
 * value and builds itself from it, knowing its parts by the object names given in these tables. A
 * name in a tab order therefore has to match one in a frame, a list or the footer, and the
 * captions and widths of a list belong together by position.
 */
#include "trade/ReturnPolicy.h"

ReturnPolicy ReturnPolicy::sale()
{
    ReturnPolicy p;
    // The size is in twips, 1440 to the inch: 16500 by 9600 is 1100 by 640 pixels at 96 dots an
    // inch. Background 0 asks for the program's own colour, and false keeps an activation from
    // maximizing the window.
    p.look = {"frmCustReplacement", QStringLiteral("Sale Return"), 16500, 9600, 0, false};
    using K = BoxKind;
    // The bill: found by its patient or number, the rest shown only.
    const unsigned shownOnly = Disabled | NoDropDown;
    // A caption takes the column given and its box starts one further right: Name has its caption
    // in 0 and its box in 1, and the address box with span 7 fills 1 to 7, in line with the
    // heading over 0 to 7. The closing list is pairs of column and stretch, so column 1 gets 3,
    // column 3 gets 2 and column 5 gets 1.
    p.frames = {
        {"FrameCustomer",
         {},
         {{"", K::Heading, QStringLiteral("-::-  Customer Details  -::- "), 0, 0, 8},
          {"txtPatient", K::Text, QStringLiteral(" Name :"), 1, 0, 1, 50, KeepApostrophe},
          {"CmbCustomer", K::Combo, QStringLiteral(" Doctor :"), 1, 2, 1, 0, shownOnly},
          {"CmbslipNo", K::Combo, QStringLiteral(" Inv. No.:"), 1, 4, 1, 0, shownOnly},
          {"LblDAte", K::Label, QStringLiteral(" Date:"), 1, 6, 1, 0, 0,
           QStringLiteral("min-width: 110px;")},
          {"lblMsg", K::Note, QStringLiteral("Address :"), 2, 0, 7, 0, Disabled,
           QStringLiteral("color: red;")}},
         {1, 3, 3, 2, 5, 1}},
        // The picked line.
        {"FrameItem",
         QStringLiteral("-::- Item Details -::-"),
         {{"LblDescription", K::Label, {}, 0, 0, 6, 0, 0,
           QStringLiteral("color: blue; background: white; font-weight: bold;"
                          " qproperty-alignment: AlignCenter;")},
          {"CmbUnit", K::Combo, QStringLiteral(" Pack"), 0, 6, 1, 0, shownOnly},
          {"CmbCategory", K::Combo, QStringLiteral(" Batch No. :"), 0, 8, 1, 0, ReadOnly},
          {"TxtRate", K::Number, QStringLiteral(" Rate :"), 1, 0, 1, 7, ClickFocus},
          {"TxtQuantity", K::Number, QStringLiteral(" &Quantity :"), 1, 2, 1, 7},
          {"txtDisVal", K::Number, QStringLiteral(" Disc% :"), 1, 4, 1, 7},
          {"txtTotDisc", K::Number, QStringLiteral(" Tot. Discount :"), 1, 6, 1, 7,
           ReadOnly | ClickFocus},
          {"TxtTotalCost", K::Number, QStringLiteral(" Amount :"), 1, 8, 1, 32767, ClickFocus,
           QStringLiteral("color: red; background: #e0e0e0;")},
          {"CmbItemCode", K::Combo, {}, 2, 0, 1, 0, Hidden}},
         {}}};
    p.pickList = {"patientListView",
                  {"Sr.", "Doctor", "Bill No", "Bill Date", "Patient", "Age", "Mobile", "Address",
                   "Net Amount", "Discount", "Due", "Slip"},
                  {800, 2000, 1200, 1100, 1800, 800, 1200, 1800, 1000, 1000, 1000, 0}};
    // This grid is sized by shares, so its widths stay empty, and 0 and -1 repeat the defaults to
    // reach the later fields. The divisors are 22.0 and not 22 because 1 / 22 in whole numbers
    // would be 0.
    p.lines = {"MSGrid",
               {"Sr.No.", "Item-Code", "Description", "Pack", "Batch No", "Quantity", "Rate",
                "Discount", "T. Dis", "Toal Amount"},
               {},
               0,
               -1,
               {1 / 22.0, 1 / 8.0, 1 / 5.0, 1 / 22.0, 1 / 14.5, 1 / 14.5, 1 / 14.5, 1 / 14.5,
                1 / 14.5, 1 / 14.5},
               5};
    // Slip No and Date stand before the goods here, which puts Quantity, the first right-aligned
    // column, at 7 instead of 5.
    p.returns = {"Display",
                 {"Sr.No.", "Slip No", "Date", "Item-Code", "Description", "Pack", "Batch No.",
                  "Quantity", "Rate", "Disc%", "Total Dis", "Toal Amount"},
                 {},
                 0,
                 -1,
                 {0.045, 0.06, 0.08, 0.07, 0.2, 0.06, 0.069, 0.069, 0.069, 0.069, 0.09, 0.09},
                 7};
    p.returnsHeading = QStringLiteral("-::-  Customer Replacement Details  -::-");
    p.footer = {{"DTPDate", K::Date, QStringLiteral("Date :")},
                {"CmdOK", K::Button, QStringLiteral("&Return")},
                {"cmdPrint", K::Button, QStringLiteral("&Print")},
                {"CmdExit", K::Button, QStringLiteral("E&xit")}};
    // The stretch comes before box 1, so the date stays left and the three buttons stand right.
    p.footerStretch = 1;
    // From the bill search Tab goes to the bills found, then to the lines of the bill, then to the
    // quantity to return.
    p.tabOrder = {"txtPatient", "patientListView", "MSGrid",     "TxtQuantity",
                  "txtDisVal",  "CmdOK",           "cmdPrint",   "CmdExit",
                  "CmbCategory", "Display",        "DTPDate"};
    return p;
}

ReturnPolicy ReturnPolicy::purchase()
{
    ReturnPolicy p;
    // 0xC0E0FF read as BGR is blue C0, green E0 and red FF, a pale orange. The last value makes it
    // a fixed tool window, which takes the size itself instead of a panel.
    p.look = {"frmCompReplacement", QStringLiteral("-::-Company Replacement -::-"), 13830, 8625,
              0xC0E0FF, false, true};
    using K = BoxKind;
    // The invoice of the picked batch is shown, never typed.
    const unsigned shown = ReadOnly | ClickFocus;
    // Hidden boxes are still made, so they can be found by name. cmdPrint shares row 3, column 9
    // with CmdExit, which works because a hidden widget takes no room in a grid layout; shown, the
    // two would overlap.
    p.frames = {
        {"Frame1",
         {},
         {{"CmbslipNo", K::Combo, QStringLiteral("&Slip No. :"), 0, 0},
          {"CmbCustomer", K::Combo, QStringLiteral("&Client Name :"), 0, 2},
          {"DTPDate", K::Date, QStringLiteral("&Date :"), 0, 4},
          {"CmdNew", K::Button, QStringLiteral("&New Slip"), 0, 6}},
         {1, 1, 3, 3, 5, 1}},
        // A return carries no tax and prints nothing of its own.
        {"FramItems",
         QStringLiteral("-::- Item Details -::-"),
         {{"TxtDescription", K::Text, {}, 0, 0, 4, 50, KeepApostrophe},
          {"CmbItemCode", K::Combo, QStringLiteral(" Item Code :"), 0, 4, 1, 0, KeepApostrophe},
          {"CmbUnit", K::Combo, QStringLiteral(" Pack: "), 0, 6, 1, 0, KeepApostrophe},
          {"txtBatchNo", K::Text, QStringLiteral(" Batch No. :"), 0, 8, 1, 20, KeepApostrophe},
          {"DTPExp", K::Month, QStringLiteral(" Exp. Date :"), 1, 0},
          {"txtInv", K::Text, QStringLiteral(" Inv. No. :"), 1, 2, 1, 20, shown},
          {"txtInvDate", K::Text, QStringLiteral(" Inv. Date :"), 1, 4, 1, 20, shown},
          {"TxtQuantity", K::Number, QStringLiteral(" &Qty :"), 1, 6, 1, 7},
          {"TxtMRP", K::Number, QStringLiteral(" MRP :"), 1, 8, 1, 7},
          {"TxtRate", K::Number, QStringLiteral(" Rate :"), 2, 0, 1, 7},
          {"txtSTotal", K::Number, QStringLiteral(" S. Total :"), 2, 2, 1, 7},
          {"txtDisVal", K::Number, QStringLiteral(" Disc% :"), 2, 4, 1, 7},
          {"txtTotDisc", K::Number, QStringLiteral(" Tot. Disc :"), 2, 6, 1, 7},
          {"TxtTotalCost", K::Number, QStringLiteral(" Total :"), 2, 8, 1, 32767, 0,
           QStringLiteral("background: #e0e0e0;")},
          {"CmbmTaxType", K::Combo, QStringLiteral(" Tax :"), 3, 0, 1, 0, Hidden},
          {"txtMTaxAmount", K::Number, QStringLiteral(" Tot. Tax :"), 3, 2, 1, 32767, Hidden},
          {"cmbRemarks", K::Combo, QStringLiteral(" Remarks :"), 3, 4, 3},
          {"CmdOK", K::Button, QStringLiteral("&Return"), 3, 8},
          {"cmdPrint", K::Button, QStringLiteral("&Print"), 3, 9, 1, 0, Hidden},
          {"CmdExit", K::Button, QStringLiteral("E&xit"), 3, 9}},
         {1, 1, 3, 1, 5, 1, 7, 1, 9, 1}}};
    // The columns after Rack carry what a pick needs; they are not shown.
    p.pickList = {"ItemListView",
                  {"Sr.", "InvNo", "Pur Date", "Item Code", "Description", "Pack", "Batch",
                   "EXP Date", "Qty", "MRP", "Rate", "Disc%", "Disc Amt", "Tax Type", "Tax",
                   "Total", "Rack"},
                  {600, 1200, 1200, 1100, 1800, 800, 1100, 1100, 800, 800, 800, 800, 900, 1000,
                   800, 1000, 1000, 0, 0, 0, 0, 0}};
    // Both lists below use these fifteen captions and the fifteen widths, so a column added here
    // appears in both and needs its width at the same position.
    const QStringList lineCaptions{"SR", "Rep.Date", "Inv. No.", "Item Code", "Description",
                                   "Pack", "Batch", "Exp. Date", "Qty", "MRP", "Rate", "Dis%",
                                   "Dis Amt", "Total", "Remarks"};
    const QList<int> lineWidths{500, 1200, 1200, 800, 1800, 800, 1100, 1100,
                                800, 800,  800,  800, 800,  800, 1000};
    p.lines = {"ListView1", lineCaptions, lineWidths};
    p.returns = {"ListView2", lineCaptions, lineWidths};
    p.returnsHeading = QStringLiteral("-::- Company Replacement Details  -::-");
    // The buttons come from the frames, as this kind sets no footer. The hidden boxes are left
    // out, and so are the two invoice boxes, which take the focus by a click only.
    p.tabOrder = {"CmbslipNo",   "CmbCustomer", "DTPDate",     "CmdNew",       "TxtDescription",
                  "CmbItemCode", "CmbUnit",     "txtBatchNo",  "DTPExp",       "TxtQuantity",
                  "TxtMRP",      "TxtRate",     "txtSTotal",   "txtDisVal",    "txtTotDisc",
                  "TxtTotalCost", "cmbRemarks", "CmdOK",       "CmdExit",      "ListView1",
                  "ListView2"};
    return p;
}
