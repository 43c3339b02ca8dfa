/*
 * Holds the menu and the side bar as two fixed tables, and keeps beside them one visibility flag
 * per menu item in each MainMenus object. The tables are shared and do not change once built; the
 * apply methods change only the flags and, for the login state, a few fields of AppState. Nothing
 * here touches a widget, so the window has to carry changed flags over to its actions afterwards.
 * Rows refer to each other by object name: a child names its menu, a side bar entry names the menu
 * item it stands for, and find resolves both.
 */
#include "shell/MainMenus.h"

#include "core/AppState.h"
#include "core/CompanyType.h"

namespace {

using S = MenuShown;
using C = MenuCommand;

// Rows of one menu item: the menu it sits in, caption, object name, shortcut,
// shown state, command and what the command needs.
MenuItem open(const char *menu, const char *caption, const char *name, const char *shortcut,
              MenuShown shown, const char *window, const char *reportKind = nullptr,
              const char *captionAfter = nullptr)
{
    // Several rows may open the same window and differ only in the optional arguments: "mnubackup"
    // and "mnumerge" both name FrmBackUp, and only the second passes a captionAfter.
    return {menu, caption, name, shortcut, shown, C::OpenWindow, window, reportKind, captionAfter};
}

MenuItem sub(const char *menu, const char *caption, const char *name, MenuShown shown)
{
    // Has no window of its own. Its object name is what the rows below it give as their menu, so
    // renaming a submenu means changing its children too.
    return {menu, caption, name, "", shown, C::SubMenu};
}

MenuItem sep(const char *menu, const char *name, MenuShown shown = S::Yes)
{
    // Separators carry object names as well, because their visibility is kept by name like that of
    // any other row.
    return {menu, "-", name, "", shown, C::Separator};
}

MenuItem command(const char *menu, const char *caption, const char *name, const char *shortcut,
                 MenuShown shown, MenuCommand what)
{
    return {menu, caption, name, shortcut, shown, what};
}

MenuItem voucherCopy(const char *caption, const char *name, const char *type)
{
    // The menu, window and hidden state are the same for these report rows, so only the voucher
    // type tells them apart. It is set after the braces because it is not among the values listed
    // there.
    MenuItem item{"mnureports", caption, name, "", S::Hidden, C::VoucherCopy, "frmReports"};
    item.voucherType = type;
    return item;
}

// The order of the rows is the order in which shownMenuBar lists the top-level captions. Object
// names must be unique, since find returns the first match and the flags are keyed by name. They
// do not always follow the captions: "mnupayment" is the Receipt row and "paymentMade" the Payment
// row. A row marked Dynamic needs an apply method that sets it; otherwise it simply stays shown.
std::vector<MenuItem> buildItems()
{
    // Each of these names is used both for a top-level row and as the menu of its children. The
    // two must match exactly, because isShown reports false for a row whose menu cannot be found.
    const char *const main = "mnumain";
    const char *const admin = "MNUAdministration";
    const char *const master = "mnumaster";
    const char *const trans = "mnuVoucher";
    const char *const reports = "mnureports";
    const char *const help = "help";
    return {
        sub(nullptr, "Main", main, S::Yes),
        sub(main, "Log-In", "MNULogin", S::Dynamic),
        command("MNULogin", "Admin", "MNULoginAdmin", "F12", S::Yes, C::Login),
        command("MNULogin", "User", "MnuLoginUser", "", S::Hidden, C::Login),
        command(main, "Log-Off", "MnuLogoff", "", S::Dynamic, C::LogOff),
        sub(main, "&Setting", "setting", S::Hidden),
        open("setting", "Back Image", "mnubackimgae", "", S::Yes, "FrmBackFile"),
        command(main, "E&xit", "mnuExit", "", S::Yes, C::Exit),

        sub(nullptr, "A&dmininstration", admin, S::Dynamic),
        open(admin, "Terms && Conditions for bills", "mnutc", "", S::Yes, "FrmTC"),
        sub(admin, "&Finaccial Year", "finalcialYear", S::Yes),
        open("finalcialYear", "&Create", "CreateFYear", "", S::Yes, "frmFinancialYear"),
        open("finalcialYear", "&Modify", "modifyFYear", "", S::Yes, "frmFinancialYear", nullptr,
             "Financial Year Modify"),
        open(admin, "Back-Up", "mnubackup", "", S::Yes, "FrmBackUp"),
        open(admin, "Merge Data", "mnumerge", "", S::Yes, "FrmBackUp", nullptr,
             "-::- Data Base Merge -::-"),
        sep(admin, "mnuusep"),
        sub(admin, "&User", "Users", S::Yes),
        open("Users", "&New User", "mnunewuser", "", S::Yes, "FrmNewUser"),
        open("Users", "&Change Password", "mnuchangepassword", "", S::Yes, "FrmChangePass"),
        open("Users", "&Delete Users", "mnudeleteusers", "", S::Yes, "FrmDeleteUser"),
        open(admin, "Company Information", "mnucompanyinfo", "", S::Yes, "FrmCompanyInfo"),

        sub(nullptr, "&Master", master, S::Dynamic),
        open(master, "Ledger &Group", "ledgerGroup", "", S::Yes, "frmNewGroup"),
        open(master, "&Supplier/Customer Entry", "ledger", "F3", S::Yes, "FrmLedgerEntry"),
        open(master, "Unit Master", "mnuunit", "Ctrl+U", S::Yes, "FrmUnitMaster"),
        open(master, "GST Master", "MNUTaxes", "Ctrl+T", S::Yes, "FrmTaxes"),
        open(master, "Item Location", "mnulocation", "", S::Yes, "FrmLocation"),
        sep(master, "mnusepcompinfo"),
        open(master, "Item Master", "mnuITEMMaster", "F2", S::Yes, "FrmItems"),
        sub(master, "Item", "mnuProductionItem", S::Hidden),
        open("mnuProductionItem", "&Raw Material", "rawMaterialItm", "Ctrl+I", S::Yes, "FrmItems"),
        open("mnuProductionItem", "&Finished Goods", "mnuProduction", "", S::Dynamic,
             "frmItemProduct"),
        open("mnuProductionItem", "&Production", "addProduct", "", S::Yes, "FrmAddProducts"),
        open(master, "Address Book", "mnuaddressbook", "", S::Hidden, "FrmAddressBook"),

        // No two items shown together share a key: Qt only moves between
        // the items of a shared letter, so the later ones take another.
        sub(nullptr, "&Transaction", trans, S::Dynamic),
        open(trans, "&Purchase", "mnupurchase", "F6", S::Yes, "FrmPurchase"),
        open(trans, "Purchase &Order", "mnupurchaseorder", "", S::Hidden, "FrmPurchaseOrder"),
        open(trans, "Purchase &Return", "comp_Replacement", "", S::Yes, "frmCompReplacement"),
        sep(trans, "mnusepmaster"),
        open(trans, "&Sales", "mnusales", "F7", S::Dynamic, "FrmSales"),
        open(trans, "Whole Sales", "mnuWholeSales", "F8", S::Dynamic, "FrmSalesH"),
        open(trans, "Sale &Order", "MnuSaleOrder", "", S::Hidden, "FrmSalesOrder"),
        open(trans, "Sale Re&turn", "Cust_Replacement", "", S::Yes, "frmCustReplacement"),
        sep(trans, "mnuref"),
        open(trans, "Pa&yment", "paymentMade", "Shift+F6", S::Yes, "frmPayment"),
        open(trans, "Re&ceipt", "mnupayment", "Shift+F7", S::Yes, "FrmReceiptS"),
        sep(trans, "sep8"),
        open(trans, "&Journal", "JournalVoucher", "Ctrl+J", S::Hidden, "frmJournal"),
        open(trans, "&Contra", "contraVoucher", "", S::Hidden, "frmContra"),
        sep(trans, "sep7", S::Hidden),
        open(trans, "&Debit Note", "debitNote", "", S::Hidden, "frmDebitNote"),
        open(trans, "Credit Note", "creditNote", "", S::Hidden, "frmCreditNote"),
        sep(trans, "sep9"),
        command(trans, "Stock Transfer", "mnustocktransfer", "", S::Hidden, C::Nothing),
        open(trans, "View/Update", "mnupurview", "", S::Hidden, "FrmPDiAlog", nullptr,
             "-::- View/Modify Old Purchases -::-"),
        open(trans, "Delete Bills", "returnBill", "Shift+Del", S::Dynamic, "frmReturnBill"),
        open(trans, "C-Form(Pending/Recieved)", "mnucform", "", S::Hidden, "FrmCform"),
        open(trans, "Refresh DataBase", "mnurefreshdata", "", S::Hidden, "FrmRefreshData"),
        open(trans, "Cash In Hand", "mnuCIH", "", S::Yes, "FrmCashInHand"),

        sub(nullptr, "&Reports", reports, S::Dynamic),
        open(reports, "Item Stock Reort", "mnuItemStockReort", "Ctrl+F2", S::Yes,
             "ItemEnquiryForm", "Item Details"),
        open(reports, "Purchase Report", "mnuPurchaseReport", "Ctrl+F6", S::Yes,
             "PurchaseEnquiry", "Purchase Details"),
        open(reports, "Sale Report", "mnuSaleReport", "Ctrl+F7", S::Yes, "SaleEnquiry",
             "Sales Details"),
        sep(reports, "mnuday"),
        open(reports, "Day Book", "mnudaybook", "Ctrl+D", S::Yes, "frmReports", "Day Book"),
        open(reports, "&Balance Sheet", "balanceSheet", "F11", S::Yes, "frmBalanceSheet"),
        open(reports, "Profit && Loss A/c", "profitLoss", "", S::Yes, "frmPnL"),
        open(reports, "&Sale Graph", "graph", "", S::Yes, "FrmGraph"),
        open(reports, "&Trial Balance", "trialBalance", "", S::Hidden, "frmBalanceSheet", nullptr,
             "Trial Balance"),
        sep(reports, "SepR2"),
        open(reports, "&Old Bills", "MnuShowBill", "", S::Hidden, "FrmOldBill"),
        command(reports, "Customers Rate List", "mnucustomerratelist", "", S::Hidden, C::Nothing),
        command(reports, "Customer wise rate List", "mnucustomerwiseratelistreport", "", S::Hidden,
                C::Nothing),
        open(reports, "Client Details", "mnuLedger", "", S::Hidden, "frmLedger", nullptr,
             "Ledger Preview"),
        open(reports, "Item Price History", "nuestsum", "", S::Yes, "frmReports",
             "Price History Report"),
        open(reports, "Date Wise Sale History", "mnuestimatereport", "", S::Hidden,
             "FrmEstimateReport"),
        sep(reports, "mnud"),
        open(reports, "Ledger", "mnuledgerc", "", S::Yes, "frmSingLedg"),
        open(reports, "GST Report", "vatreport", "", S::Yes, "frmVatReport"),
        open(reports, "Cash / Bank Book", "cashBook", "", S::Yes, "frmBankBook"),
        open(reports, "Manual Ledger", "mnumanualledgerPrint", "", S::Hidden, "frmLedger", nullptr,
             "Manual Ledger"),
        sep(reports, "sep4"),
        open(reports, "Sale Return", "salereturnReport", "", S::Yes, "frmReports", "Sale Return"),
        open(reports, "Purchase Return", "purchasereturnreport", "", S::Yes, "frmReports",
             "Purchase Return"),
        voucherCopy("Journal Report", "journalReport", "Journal"),
        voucherCopy("Debit Note Report", "debitNoteReport", "DebitNote"),
        voucherCopy("Credit Note Report", "CreditNoteReport", "CreditNote"),
        sep(reports, "mnusepreport"),
        sub(reports, "Location Wise Stock", "mnustockLocationWise", S::Hidden),
        command("mnustockLocationWise", "&Raw Material", "rawMaterial", "", S::Yes, C::Nothing),
        command("mnustockLocationWise", "&Finished Goods", "FinishGoods", "", S::Yes, C::Nothing),
        open(reports, "Stock Register", "mnustockregister", "", S::Yes, "FrmStocKRegister"),
        open(reports, "Goods Report", "mnuSaleReportCustomer", "", S::Yes, "frmLedger", nullptr,
             "-::- Sale Report Customer Cum Item Wise -::-"),
        command(reports, "Stock Position", "mnustockposition", "", S::Hidden, C::Nothing),
        open(reports, "Stock Analysis", "mnustockanalysis", "", S::Yes, "FrmStockAnalysis"),
        sep(reports, "mnustocksepr"),
        open(reports, "Payment Report", "paymentReport", "", S::Yes, "frmReports",
             "Payment Report"),
        open(reports, "Receipt Report", "receiptReport", "", S::Yes, "frmReports",
             "Receipt Report"),
        sep(reports, "rpreport"),
        open(reports, "Envelop Printing", "mnuenvelop", "", S::Yes, "FrmEnvelop"),

        sub(nullptr, "&Help", help, S::Yes),
        open(help, "&Help", "helps", "F1", S::Hidden, "frmHelp"),
        command(help, "Update Latest Software", "mnuUpdateLatest", "", S::Yes, C::Update),
        open(help, "&About Us", "about", "", S::Yes, "frmAbout"),
        open(help, "&System Info..", "systeminfo", "Ctrl+Shift+F1", S::Hidden, "frmAbout1"),
        command(help, "Keyboard", "mnu_OSK", "", S::Yes, C::Keyboard),
    };
}

// Group and item are the numbers findSideBarItem searches for, so each pair may occur only once.
// The menu name has to match a row of the menu table, or sideBarAction returns null for the entry.
SideBarItem actsAs(int group, int item, const char *caption, const char *icon, const char *menu)
{
    SideBarItem entry{group, item, caption, icon};
    entry.actsAs = menu;
    return entry;
}

std::vector<SideBarItem> buildSideBar()
{
    // The one entry with two targets: sideBarAction picks "mnuWholeSales" for a wholesale company
    // and "mnusales" for the others.
    SideBarItem sale = actsAs(2, 4, "Sale", "sale", "mnusales");
    sale.actsAsWholesale = "mnuWholeSales";

    // This entry names its window directly instead of a menu item. Window and report kind are the
    // same pair as in the "mnuItemStockReort" row, so a change to one probably belongs in the
    // other.
    SideBarItem enquiry{3, 1, "Enquiry", "enquiry"};
    enquiry.window = "ItemEnquiryForm";
    enquiry.reportKind = "Item Details";

    // Besides the menu item it stands for, this entry names a further window. The menu row opens
    // PurchaseEnquiry, the entry adds EnquiryForm, and both use the report kind "Purchase
    // Details".
    SideBarItem purchaseReport = actsAs(3, 3, "Purchase", "purchaseReport", "mnuPurchaseReport");
    purchaseReport.thenWindow = "EnquiryForm";
    purchaseReport.thenReportKind = "Purchase Details";

    // Built like the purchase entry: the menu row gives SaleEnquiry and the entry adds
    // EnquiryForm, both with "Sales Details".
    SideBarItem saleReport = actsAs(3, 4, "Sale", "saleReport", "mnuSaleReport");
    saleReport.thenWindow = "EnquiryForm";
    saleReport.thenReportKind = "Sales Details";

    return {
        actsAs(1, 1, "User", "user", "mnunewuser"),
        actsAs(1, 2, "Backup", "backup", "mnubackup"),
        actsAs(2, 1, "Item Master", "items", "mnuITEMMaster"),
        actsAs(2, 2, "Ledger", "ledger", "ledger"),
        actsAs(2, 3, "Purchase", "purchase", "mnupurchase"),
        sale,
        actsAs(2, 5, "Payment", "payment", "paymentMade"),
        actsAs(2, 6, "Receipt", "receipt", "mnupayment"),
        actsAs(2, 7, "Cash-in-Hand", "cash", "mnuCIH"),
        enquiry,
        actsAs(3, 2, "Day Book", "dayBook", "mnudaybook"),
        purchaseReport,
        saleReport,
        actsAs(3, 5, "Chart", "chart", "graph"),
    };
}

} // namespace

// The table is built on the first call and lives until the program ends, so the pointers that find
// returns stay valid and may be kept.
const std::vector<MenuItem> &MainMenus::items()
{
    static const std::vector<MenuItem> all = buildItems();
    return all;
}

// Compares letter case too: "mnuLedger" finds the Client Details row, "mnuledger" finds nothing.
// Returns null for an unknown name, which callers have to check.
const MenuItem *MainMenus::find(const QString &name)
{
    for (const MenuItem &item : items()) {
        if (name == QLatin1String(item.name))
            return &item;
    }
    return nullptr;
}

// The captions are in group order, so the first one belongs to group 1 of the side bar entries.
QStringList MainMenus::groupCaptions()
{
    return {QStringLiteral("Admin"), QStringLiteral("Trnansaction"), QStringLiteral("Report")};
}

const std::vector<SideBarItem> &MainMenus::sideBarItems()
{
    static const std::vector<SideBarItem> all = buildSideBar();
    return all;
}

// Both numbers start at 1. A pair that is not in the table, such as group 1 with item 3, gives
// null.
const SideBarItem *MainMenus::findSideBarItem(int group, int item)
{
    for (const SideBarItem &entry : sideBarItems()) {
        if (entry.group == group && entry.item == item)
            return &entry;
    }
    return nullptr;
}

// Finds the menu row an entry stands for, whether or not that row is visible now. Null means that
// the entry has no such row, as with Enquiry, and that its own window applies.
const MenuItem *MainMenus::sideBarAction(const SideBarItem &entry, const QString &businessMode)
{
    // Checked before actsAs, because the Sale entry has both names and the ordinary one would
    // otherwise win for a wholesale company as well.
    if (entry.actsAsWholesale && companyTypeOf(businessMode) == CompanyType::Wholesale)
        return find(QLatin1String(entry.actsAsWholesale));
    return entry.actsAs ? find(QLatin1String(entry.actsAs)) : nullptr;
}

// Gives each row of the table a flag, separators included. "Transaction" and "Delete Bills"
// therefore count as visible until the apply methods below have run.
MainMenus::MainMenus()
{
    // Items set by the login state or the company type start shown, as the
    // window was drawn; start-up applies the logged-off state at once.
    for (const MenuItem &item : items())
        m_visible.insert(QLatin1String(item.name), item.shown != MenuShown::Hidden);
}

// The name is not checked against the table. A misspelt one adds a flag that belongs to no row,
// and the intended item keeps its old state without any error.
void MainMenus::setVisible(const char *name, bool visible)
{
    m_visible.insert(QLatin1String(name), visible);
}

// Hides whole menus by their top-level row only. The flags of the items inside stay as they are,
// and isShown still reports those items as not shown because it looks at their menus too.
// CurrentUser and UserType are not touched here, so LoggedIn is the field that tells whether
// somebody is logged in.
void MainMenus::applyLoggedOffMenus(AppState &state)
{
    setVisible("MNUAdministration", false);
    setVisible("mnureports", false);
    setVisible("MNULogin", true);
    setVisible("MnuLogoff", false);
    setVisible("mnuVoucher", false);
    setVisible("mnumaster", false);
    state.StatusBarUser.clear();
    state.LoginTime.clear();
    state.LoggedIn = false;
}

// Needs UserType from LoginCheck::begin, and applyLoggedOffMenus must have run before it. The
// branch for a normal user does not set "mnuVoucher", which the constructor starts as visible, so
// without the earlier log-off state such a user would get the Transaction menu.
void MainMenus::applyLoginMenus(AppState &state)
{
    if (state.UserType == QLatin1String("1")) {
        setVisible("MNUAdministration", true);
        setVisible("mnureports", true);
        setVisible("mnumaster", true);
        setVisible("mnuVoucher", true);
    } else {
        // "&Transaction" keeps the hidden state of the log-off before.
        setVisible("MNUAdministration", false);
        // Reports is the only one of the four login-dependent menus that a normal user gets.
        setVisible("mnureports", true);
        setVisible("mnumaster", false);
    }
    // This sets only the item's own flag. Its submenu "mnuProductionItem" starts hidden, and while
    // it stays so isShown is false here for every company type.
    setVisible("mnuProduction", state.companyType() != CompanyType::Retail);
    // Log-In and Log-Off are exchanged as a pair; applyLoggedOffMenus sets both the other way
    // round.
    setVisible("MNULogin", false);
    setVisible("MnuLogoff", true);
    // Applies to administrators as well, and has to be repeated at login because the constructor
    // starts this item as visible.
    setVisible("returnBill", false);
    state.LoggedIn = true;
}

// Copies two flags that must already be set in the state; the company type itself is not examined
// here. Both items sit in the Transaction menu, so a true flag shows them only while that menu is
// visible.
void MainMenus::applyCompanyType(const AppState &state)
{
    setVisible("mnusales", state.SalesMenuVisible);
    setVisible("mnuWholeSales", state.WholeSalesMenuVisible);
}

// Answers for the item's own flag alone, ignoring the menus above it; isShown takes those into
// account. An unknown name reads as hidden.
bool MainMenus::isVisible(const QString &name) const
{
    return m_visible.value(name, false);
}

// Climbs from the item to its top-level menu and stops at the first hidden level. After a log-off,
// "mnunewuser" and "Users" are still visible but "MNUAdministration" is not, so the answer is
// false.
bool MainMenus::isShown(const QString &name) const
{
    const MenuItem *item = find(name);
    while (item) {
        if (!isVisible(QLatin1String(item->name)))
            return false;
        if (!item->menu)
            return true;
        // The climb ends because each menu stands in the table before its children and a top-level
        // row has no menu. Two rows naming each other as menu would loop forever.
        item = find(QLatin1String(item->menu));
    }
    // Reached only when a name is not in the table, be it the one asked for or that of a menu on
    // the way up.
    return false;
}

// Returns the captions in table order with their "&" key marks left in. After a log-off these are
// "Main" and "&Help"; a normal user's login adds "&Reports" between them.
QStringList MainMenus::shownMenuBar() const
{
    QStringList captions;
    for (const MenuItem &item : items()) {
        if (!item.menu && isVisible(QLatin1String(item.name)))
            captions << QLatin1String(item.caption);
    }
    return captions;
}
