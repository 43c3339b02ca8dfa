/*
 * Builds the two order kinds as plain data: `sale` and `purchase` each fill an OrderPolicy and
 * return it by value, and whatever they leave unassigned keeps the struct's default. OrderBook
 * takes the tables, columns and messages from the result; OrderWindow builds its boxes, grid,
 * totals and keys from the same object. The parts refer to each other by box name or by position,
 * so a box renamed in `frames` has to be renamed in the tab order, hints, look-ups and the other
 * name lists too.
 */
#include "trade/OrderPolicy.h"

// Searches this policy's own `frames`, so it needs them filled first, and a caption changed there
// changes in the messages as well.
QString OrderPolicy::captionOf(const char *box) const
{
    return Carried::captionOf(frames, box);
}

// Leaves `currentItemsOnly` false, so items out of use are still offered, and keeps the default
// total width, sunken totals and a totals row of their own.
OrderPolicy OrderPolicy::sale()
{
    OrderPolicy p;
    p.headerTable = QStringLiteral("SO");
    p.numberColumn = QStringLiteral("SONo");
    p.dateColumn = QStringLiteral("SDate");
    p.partyColumn = QStringLiteral("CName");
    // The values travel without names in OrderHeaderRow::extras, so their order there must be the
    // order of this list.
    p.headerExtras = {QStringLiteral("Location")};
    p.linesTable = QStringLiteral("SODetails");
    // Matched by position with OrderLineRow::extras; `OrderBook::lines` returns these columns
    // after Rate and before the carried fields, so a reordering here moves the values its readers
    // find.
    p.lineExtras = {QStringLiteral("Discount"), QStringLiteral("TotalDis")};
    // The order counts: mode, then prefix, then start.
    p.seriesColumns = QStringLiteral("soNoMode, soPrefix, soStartno");
    p.notRead = QStringLiteral("The sale order could not be read.");
    p.numbersNotRead = QStringLiteral("The sale orders could not be read.");
    p.partyMissing = QStringLiteral("Please Select Customer Name...");
    p.numberMissing = QStringLiteral("Please Enter Sale Order No....");
    p.categoryChecked = true;
    p.rateCaption = QStringLiteral("Sale Rate");
    p.updateQuestion = QStringLiteral("Sale Order Already Exist! Want To Update It...");

    p.look = {"FrmSalesOrder", QStringLiteral("-::- Sales Order -::-")};
    using K = BoxKind;
    // OrderWindow finds CmbPurchaseOrder, CmbCategory, CmbItemCode, CmdAdd and CmdDelete by these
    // exact names for both kinds, which is why the sales order's number box must be called
    // CmbPurchaseOrder here too.
    p.frames = {
        {"FrameOrder",
         {},
         {{"CmbPurchaseOrder", K::Combo, QStringLiteral(" Sales &Order"), 0, 0},
          {"CmdNewPurchaseOrder", K::Button, QStringLiteral("&New Order"), 0, 2},
          {"DTPDate", K::Date, QStringLiteral("S.O. Date"), 0, 3},
          {"CmbSupplier", K::Combo, QStringLiteral("Party's &Name"), 1, 0, 2},
          {"cmbSubGoudown", K::Combo, QStringLiteral("Sub &Location"), 1, 3}},
         {1, 2, 4, 2, 5, 1}},
        {"FrameLine",
         {},
         {{"CmbCategory", K::Combo, QStringLiteral("&Category"), 0, 0, 3},
          {"CmbItemCode", K::Combo, QStringLiteral("&Item Code"), 0, 4, 3},
          {"LblDetail", K::Label, {}, 0, 8, 4},
          {"CmbUnit", K::Combo, QStringLiteral("&Unit:"), 1, 0},
          {"TxtRate", K::Number, QStringLiteral("Sale &Rate"), 1, 2, 1, 7},
          {"TxtQty", K::Number, QStringLiteral("&Quantity"), 1, 4, 1, 7},
          {"TxtDiscount", K::Number, QStringLiteral("Discount"), 1, 6, 1, 7},
          {"TxtTotalDiscount", K::Computed, QStringLiteral("Total Discount"), 1, 8},
          {"TxtTotal", K::Computed, QStringLiteral("Amount"), 1, 10},
          {"LblMessage", K::Hint, {}, 2, 0, 10},
          {"CmdAdd", K::Button, QStringLiteral("&Add"), 2, 10},
          {"CmdDelete", K::Button, QStringLiteral("&Delete"), 2, 11}},
         {}}};
    // Captions, shares and the store's grid cells pair up by position, ten of each here. Columns
    // for carried fields are appended after them, so the first would be column 10.
    p.gridCaptions = {"Sr. No.", "Category", "Item Code", "Description", "Unit",
                      "Quantity", "Rate",    "Discount",  "Total Dis.",  "Amount"};
    // Every column shows: the description takes what the others leave.
    p.gridShares = {0.05, 0.14, 0.12, 0.33, 0.06, 0.06, 0.06, 0.06, 0.06, 0.06};
    // One pair, counted from 0: columns 5 to 9, Quantity through Amount. Inserting a caption
    // before Quantity means shifting both numbers.
    p.rightAligned = {5, 9};
    // Filled by position from the store's `totalCells`; a label beyond the last figure is given an
    // empty text.
    p.totals = {QStringLiteral("LblTotalQty"), QStringLiteral("LblTotalDiscount"),
                QStringLiteral("LblGrandTotal")};
    p.buttons = {{"CmdPrintR", K::Button, QStringLiteral("&Save")},
                 {"CmdExit", K::Button, QStringLiteral("E&xit")}};
    p.hintStyle = QStringLiteral("color: #800000; font-weight: bold;");
    p.detailStyle = QStringLiteral("color: #000080; font-weight: bold;");
    // The two computed boxes, TxtTotalDiscount and TxtTotal, are left out, so Tab goes from the
    // discount straight to "&Add".
    p.tabOrder = {"CmbPurchaseOrder", "CmdNewPurchaseOrder", "DTPDate", "CmbSupplier",
                  "cmbSubGoudown", "CmbCategory", "CmbItemCode", "CmbUnit", "TxtRate", "TxtQty",
                  "TxtDiscount", "CmdAdd", "CmdDelete", "Grid1", "CmdPrintR", "CmdExit"};
    p.watched = {"CmbPurchaseOrder", "DTPDate", "CmbSupplier", "cmbSubGoudown", "CmbCategory",
                 "CmbItemCode"};
    p.hints = {{"CmbSupplier", QStringLiteral("Press F5 to add new or edit existing Account")},
               {"cmbSubGoudown", QStringLiteral("Press F5 for New or Update Location")},
               {"CmbCategory",
                QStringLiteral("Press F5 to add new or edit existing Category or Item")},
               {"CmbItemCode", QStringLiteral("Press F5 to add new or edit Items")}};
    p.lookups = {{"CmbSupplier", "FrmLedgerEntry"}, {"cmbSubGoudown", "FrmLocation"},
                 {"CmbCategory", "FrmItems"}, {"CmbItemCode", "FrmItems"}};
    // A godown's name may hold an apostrophe.
    p.keepApostrophe = {"cmbSubGoudown"};
    // A change in one of these rereads the entry, works the amounts out and shows them again. The
    // computed boxes stay out because they are results of that step, not input to it.
    p.amountBoxes = {"TxtRate", "TxtQty", "TxtDiscount"};
    p.movesOn = {"CmbItemCode"};
    // The last figure before "&Add" in the tab order, so Enter adds the line once the other
    // figures have been passed.
    p.givesBack = QStringLiteral("TxtDiscount");
    return p;
}

// Sets no header or line extras, so nothing beyond the fixed columns is written for them, and
// leaves `categoryChecked` false: a line without a category goes on to the item check.
OrderPolicy OrderPolicy::purchase()
{
    OrderPolicy p;
    p.headerTable = QStringLiteral("PO");
    p.numberColumn = QStringLiteral("PONo");
    p.dateColumn = QStringLiteral("PDate");
    p.partyColumn = QStringLiteral("SupplierName");
    p.linesTable = QStringLiteral("PODetails");
    p.seriesColumns = QStringLiteral("poNoMode, PoPrefix, PoStartno");
    p.currentItemsOnly = true;
    p.notRead = QStringLiteral("The purchase order could not be read.");
    p.numbersNotRead = QStringLiteral("The purchase orders could not be read.");
    p.partyMissing = QStringLiteral("Please Select Supplier Name...");
    p.partyMissingKind = MessageKind::Plain;
    p.numberMissing = QStringLiteral("Please Enter Purchase Order No....");
    p.rateCaption = QStringLiteral("Rate");
    p.updateQuestion = QStringLiteral("PO Already Exist! Want To Update It...");

    p.look = {"FrmPurchaseOrder", QStringLiteral("-::- Purchase Order -::-"), 16500, 9000,
              0xEFEADE};
    using K = BoxKind;
    p.frames = {
        {"FrameHeader",
         {},
         {{"CmbShowITems", K::Combo, QStringLiteral(" Show Items"), 0, 0},
          {"CmdNewPurchaseOrder", K::Button, QStringLiteral("&New Order"), 0, 2},
          {"CmbSupplier", K::Combo, QStringLiteral(" Supplier Name"), 0, 3},
          {"CmbPurchaseOrder", K::Combo, QStringLiteral(" Order No. :"), 0, 5},
          {"DTPDate", K::Date, QStringLiteral(" P.O. Date :"), 0, 7}},
         {1, 1, 4, 3, 6, 1, 8, 1}},
        // The item first, then what is ordered of it. The found item's
        // detail line is kept out of sight: it only tells the editor that
        // the item exists.
        {"FrameLine",
         {},
         {{"CmbCategory", K::Combo, QStringLiteral(" Category :"), 0, 0, 3},
          {"CmbItemCode", K::Combo, QStringLiteral("Item Code :"), 0, 4, 3},
          {"CmbUnit", K::Combo, QStringLiteral(" Pack :"), 1, 0},
          {"TxtQty", K::Number, QStringLiteral("Qty. :"), 1, 2, 1, 7},
          {"TxtRate", K::Number, QStringLiteral(" Rate :"), 1, 4, 1, 7},
          {"TxtTotal", K::Computed, QStringLiteral(" Amount :"), 1, 6},
          {"CmdAdd", K::Button, QStringLiteral("&Add"), 1, 8},
          {"CmdDelete", K::Button, QStringLiteral("&Delete"), 1, 9},
          {"LblDetail", K::Label, {}, 2, 0, 9}},
         {1, 1, 3, 1, 5, 1, 7, 1}}};
    p.gridCaptions = {"Sr. No.", "Category", "Item Code", "Description",
                      "Quantity", "Unit",     "Rate",      "Amount"};
    // The divisors are written as doubles because 1 / 14 in whole numbers would give 0 and leave
    // the column no share.
    p.gridShares = {1 / 14.0, 1 / 7.0,  1 / 6.5,  1 / 3.0,
                    1 / 14.0, 1 / 14.0, 1 / 14.0, 1 / 14.0};
    // Two pairs, counted from 0: column 4 alone (Quantity), then 6 to 7 (Rate and Amount). Unit,
    // column 5, stands between the figures and is skipped, which a single pair 4 to 7 could not
    // do.
    p.rightAligned = {4, 4, 6, 7};
    p.totals = {QStringLiteral("LblTotQty"), QStringLiteral("LblGrandTotal")};
    p.totalWidth = 110;
    p.sunkenTotals = false;
    p.totalsBesideButtons = true;
    p.buttons = {{"CmdPrintR", K::Button, QStringLiteral("P&rint")},
                 {"CmdExit", K::Button, QStringLiteral("E&xit")}};
    // `detailStyle` is left empty in this policy, and that is what keeps LblDetail out of sight.
    p.hintStyle =
        QStringLiteral("background: #FF8000; color: white; font-weight: bold; padding: 2px;");
    // Quantity comes before rate, the reverse of the sale order, so the rate is the last box
    // before "&Add".
    p.tabOrder = {"CmbShowITems", "CmdNewPurchaseOrder", "CmbSupplier", "CmbPurchaseOrder",
                  "DTPDate", "CmbCategory", "CmbItemCode", "CmbUnit", "TxtQty", "TxtRate",
                  "CmdAdd", "CmdDelete", "Grid1", "CmdPrintR", "CmdExit"};
    p.watched = {"CmbShowITems", "CmbSupplier", "CmbPurchaseOrder", "DTPDate", "CmbCategory",
                 "CmbItemCode"};
    const QString itemHint =
        QStringLiteral("Press F5 to add new or edit existing Item Category or Item");
    p.hints = {{"CmbSupplier", QStringLiteral("Press F5 to add new or edit existing Suppliers")},
               {"CmbPurchaseOrder", QStringLiteral("Press F4 to view existing purchase orders")},
               {"CmbCategory", itemHint},
               {"CmbItemCode", itemHint}};
    p.lookups = {{"CmbSupplier", "FrmSupplier"}, {"CmbCategory", "FrmItems"},
                 {"CmbItemCode", "FrmItems"}};
    p.keepApostrophe = {"TxtRate"};
    p.amountBoxes = {"TxtQty", "TxtRate"};
    // Enter in the rate box adds the line; the item's boxes take the role
    // away until the rate is reached again.
    p.movesOn = {"CmbCategory", "CmbItemCode"};
    // Must stay the last figure in the tab order: were TxtQty named here, Enter would add the line
    // before the rate was reached.
    p.givesBack = QStringLiteral("TxtRate");
    return p;
}
