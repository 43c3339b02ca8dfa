// Account groups, ledgers, delivery addresses, the address book and the older
// supplier and customer masters.

#include "core/SchemaGroups.h"

namespace Schema::Groups {

namespace {
using T = Type;
using R = Ref;
}

// Describes the tables that name the shop's parties and the groups their accounts fall under, and
// supplies the group tree to start from. The tables are tied together by names held as text, not
// by row numbers, so columns holding another table's name carry a Ref mark that tells a rename
// where to reach. Names left without a mark are listed by unmarkedPartyColumns, each with its
// reason. Of these tables only AccGroup is given seed rows here.
std::vector<Table> partyTables()
{
    // Column order counts in AccGroup as well as in Customers: partySeedRows hands over its five
    // values by position, so a change to the columns there needs the same change in the seed rows.
    return {
        {"AccGroup",
         {{"MainGroup", T::Text},
          {"Alias", T::Text},
          {"PrimaryGroup", T::Text},
          {"UnderGroup", T::Text, R::Group},
          {"main", T::Text}}},
        {"LedgerGroup",
         {{"Name", T::Text},
          {"ContactPerson", T::Text},
          {"GroupName", T::Text, R::Group},
          {"OpeningBal", T::Number},
          {"Address", T::Text},
          {"City", T::Text},
          {"ContactNo", T::Text},
          {"MobileNo", T::Text},
          {"EmailId", T::Text},
          {"TinNo", T::Text},
          {"ITPAN", T::Text},
          {"Ward", T::Text},
          {"LSTNo", T::Text},
          {"DLNO", T::Text},
          {"ServiceTaxNo", T::Text},
          {"Remarks", T::Text},
          {"CreditLimit", T::Number},
          {"MaximumDays", T::Number}}},
        {"SupplierInfo",
         {{"sname", T::Text},
          {"contactno", T::Text},
          {"contactperson", T::Text},
          {"tinno", T::Text},
          {"address", T::Text},
          {"remarks", T::Text},
          {"purchaselimit", T::Number},
          {"openingBal", T::Number}}},
        {"AddressBook",
         {{"companyname", T::Text},    {"city", T::Text},
          {"state", T::Text},          {"address", T::Text},
          {"tin", T::Text},            {"ServiceTax", T::Text},
          {"CST", T::Text},            {"Other", T::Text},
          {"contactperson", T::Text},  {"contactpno", T::Text},
          {"contactperson1", T::Text}, {"contactpno1", T::Text},
          {"contactno1", T::Text},     {"contactno2", T::Text},
          {"contactno3", T::Text},     {"contactno4", T::Text},
          {"contactno5", T::Text},     {"contactno6", T::Text},
          {"contactno7", T::Text},     {"contactno8", T::Text},
          {"EmailID", T::Text},        {"websiteaddress", T::Text},
          {"FaxNo", T::Text},          {"Transport", T::Text},
          {"PrivateMarka", T::Text}}},
        {"ShipToAddresses",
         {{"CName", T::Text, R::Account},
          {"City", T::Text},
          {"ShipTo", T::Text},
          {"ContactPerson", T::Text},
          {"ContactNo", T::Text}}},
        // The merge copies rows by position: six texts, a number, a text and
        // two numbers.
        // The client ledger's opening of each party, by the account's name.
        {"Customers",
         {{"cname", T::Text, R::Account},
          {"contactno", T::Text},
          {"contactperson", T::Text},
          {"address", T::Text},
          {"city", T::Text},
          {"tinno", T::Text},
          {"openingBal", T::Number},
          {"remarks", T::Text},
          {"CreditLimit", T::Number},
          {"Discount", T::Number}}},
    };
}

// Turns the fixed list of groups into AccGroup rows, one for each entry. An entry gives only a
// name and its parent's name; the primary flag is derived from whether there is a parent, so the
// two cannot disagree.
std::vector<SeedRow> partySeedRows()
{
    // The built-in groups: the tree by which the statements add up their
    // accounts, then the three groups by which windows list their parties.
    static const struct
    {
        // This text is the key by which accounts and lower groups refer to the group, so changing
        // its spelling here means changing it in each `under` that repeats it.
        const char *group;
        // Must repeat a `group` of this list letter for letter, as nothing here checks that the
        // parent exists. It must not be a null pointer, since its first character is read below.
        const char *under; // empty for a group at the top of the tree
    } builtIn[] = {
        {"Capital Account", ""},
        {"Reserves & Surplus", "Capital Account"},
        {"Loans (Liability)", ""},
        {"Bank O/D Account", "Loans (Liability)"},
        {"Secured Loans", "Loans (Liability)"},
        {"Unsecured Loans", "Loans (Liability)"},
        {"Current Liabilities", ""},
        {"Duties & Taxes", "Current Liabilities"},
        {"Provisions/Expenses Payable", "Current Liabilities"},
        {"Sundry Creditors", "Current Liabilities"},
        {"Fixed Assets", ""},
        {"Investments", ""},
        {"Current Assets", ""},
        {"Bank Accounts", "Current Assets"},
        {"Cash-in-hand", "Current Assets"},
        {"Loans & Advances (Asset)", "Current Assets"},
        {"Sundry Debtors", "Current Assets"},
        {"Securities & Deposits (Asset)", "Current Assets"},
        {"Stock-in-hand", "Current Assets"},
        {"Suspense Account", ""},
        {"Pre-Operative Expenses", ""},
        {"Revenue Accounts", ""},
        {"Purchase Accounts", "Revenue Accounts"},
        {"Sale Accounts", "Revenue Accounts"},
        {"Expenses (Direct/Mfg.)", "Revenue Accounts"},
        {"Expenses (Indirect/Admn.)", "Revenue Accounts"},
        {"Income (Direct/Opr.)", "Revenue Accounts"},
        {"Income (Indirect)", "Revenue Accounts"},
        {"Profit & Loss", ""},
        {"Doctor", "Sundry Debtors"},
        {"Customer", "Sundry Debtors"},
        {"Supplier", "Sundry Creditors"},
    };
    std::vector<SeedRow> rows;
    // Rows keep the order of the list, where a parent stands before the groups under it. The tree
    // may be several levels deep: Supplier lies under Sundry Creditors, which lies under Current
    // Liabilities.
    for (const auto &g : builtIn) {
        // An empty string holds just its terminator, so testing the first character is enough to
        // tell a top group from the rest.
        const bool primary = g.under[0] == '\0';
        // In column order: MainGroup, Alias, PrimaryGroup, UnderGroup, main. Capital Account gives
        // "Yes" with an empty parent; Sundry Debtors gives "No" with "Current Assets". Alias is
        // left null for every built-in group.
        rows.push_back({QStringLiteral("AccGroup"),
                        {QString::fromUtf8(g.group), QString(),
                         primary ? QStringLiteral("Yes") : QStringLiteral("No"),
                         QString::fromUtf8(g.under), QStringLiteral("1")}});
    }
    return rows;
}

} // namespace Schema::Groups

namespace Schema::Groups {

// Accounts for the columns of partyTables that bear a name yet carry no Ref mark. A new column of
// that kind belongs either under a mark in the table or in this list with its reason.
std::vector<Unmarked> unmarkedPartyColumns()
{
    // Each entry is a table, a column and the reason. The first two must follow the spelling in
    // partyTables, since they are plain text that the compiler cannot check against it.
    return {
        {QStringLiteral("LedgerGroup"), QStringLiteral("Name"),
         QStringLiteral("the ledger master's own key: its window renames it")},
        {QStringLiteral("AccGroup"), QStringLiteral("MainGroup"),
         QStringLiteral("the group master's own key: its window renames it")},
        {QStringLiteral("SupplierInfo"), QStringLiteral("sname"),
         QStringLiteral("the older supplier master's own key: its window renames it, and the"
                        " cheque register's suppliers with it")},
        {QStringLiteral("AddressBook"), QStringLiteral("companyname"),
         QStringLiteral("the address book's entry: the ledger window renames it with its account"
                        " unless another entry has the new name (one entry a name)")},
    };
}

} // namespace Schema::Groups
