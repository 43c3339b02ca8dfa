// Sale bills, issue slips, sale orders and returns, the last prices given,
// purchases with their lines, purchase orders, the log of rising MRPs and
// purchase returns.

#include "core/SchemaGroups.h"

namespace Schema::Groups {

namespace {
using T = Type;
using R = Ref;
}

std::vector<Table> tradeTables()
{
    return {
        {"Sales",
         {{"IssueSlipNo", T::Integer},
          {"BillNo", T::Text},
          {"BillDate", T::Date},
          {"DiscountValue", T::Number},
          {"GrNo", T::Number},
          {"Transport", T::Text},
          {"PmNo", T::Text},
          {"PnF", T::Number},
          {"Payment", T::Number},
          {"BillType", T::Text},
          {"TaxType", T::Text, R::Tax},
          {"CForm", T::Text},
          {"E1Sales", T::Integer},
          {"Patient", T::Text},
          {"FormDate", T::Text},
          {"MobileNo", T::Text},
          {"BillTo", T::Text},
          {"Shipto", T::Text},
          {"Notes", T::Text},
          {"Station", T::Text},
          {"Octroi", T::Number},
          {"Transaction", T::Text, R::PaidInto},
          {"TotalTax", T::Number},
          {"BillAmount", T::Number},
          {"NetAmount", T::Number},
          {"user", T::Text},
          {"Party", T::Text, R::Account}}},
        {"SaleItems",
         {{"IssueSlipNo", T::Integer},
          {"Category", T::Text, R::ItemCategory},
          {"ItemCode", T::Text, R::ItemCode},
          {"Unit", T::Text},
          {"Quantity", T::Number},
          {"Rate", T::Number},
          {"Discount", T::Number},
          {"TotalDis", T::Number},
          {"TaxType", T::Text, R::Tax},
          {"TotalTax", T::Number},
          {"Total", T::Number},
          {"ExpDate", T::Date},
          {"BatchNo", T::Text},
          {"FreeQty", T::Number},
          {"MRP", T::Number}}},
        {"IssueSlips",
         {{"IssueSlipNo", T::Integer},
          {"CName", T::Text, R::Account},
          {"IDate", T::Date},
          {"SaleOrder", T::Text},
          {"DocumentIdentity", T::Text},
          {"DocumentRevision", T::Text}}},
        {"SO",
         {{"SONo", T::Text},
          {"SDate", T::Date},
          {"CName", T::Text, R::Account},
          {"Location", T::Text, R::Godown},
          {"DocumentIdentity", T::Text},
          {"DocumentRevision", T::Text}}},
        {"SODetails",
         {{"SONo", T::Text},
          {"Category", T::Text, R::ItemCategory},
          {"ItemCode", T::Text, R::ItemCode},
          {"Quantity", T::Number},
          {"Rate", T::Number},
          {"Unit", T::Text},
          {"Discount", T::Number},
          {"TotalDis", T::Number}}},
        {"Cust_Replacement",
         {{"IssueSlipNo", T::Integer},
          {"BatchNo", T::Text},
          // A return names the code alone; its category is its bill line's.
          {"ItemCode", T::Text, R::ItemCode},
          {"Unit", T::Text},
          {"Quantity", T::Number},
          {"Rate", T::Number},
          {"Discount", T::Number},
          {"TotalDis", T::Number},
          {"Customer", T::Text},
          {"Rep_Date", T::Date},
          {"Total", T::Number},
          {"DocumentIdentity", T::Text},
          {"DocumentRevision", T::Text}}},
        {"PriceHistory",
         {{"CName", T::Text, R::Account},
          {"Category", T::Text, R::ItemCategory},
          {"ItemCode", T::Text, R::ItemCode},
          {"Rate", T::Number},
          {"Discount", T::Number}}},
        {"Purchase",
         {{"PID", T::Integer},
          {"PDate", T::Date},
          {"SName", T::Text, R::Account},
          {"PONo", T::Text},
          {"User", T::Text},
          {"TotalAmt", T::Number},
          {"TaxType", T::Text, R::Tax},
          {"TaxAmount", T::Number},
          {"DiscountValue", T::Number},
          {"TotalDiscount", T::Number},
          {"PFCharges", T::Number},
          {"OthersCharges", T::Number},
          {"NetAmount", T::Number},
          {"InvNo", T::Text}}},
        {"PurchaseMaster",
         {{"PID", T::Integer},
          {"PDate", T::Date},
          {"SName", T::Text, R::Account},
          {"PONo", T::Text},
          {"Location", T::Text, R::Godown},
          {"DocumentIdentity", T::Text},
          {"DocumentRevision", T::Text}}},
        // A purchase a merge brought in on a supplier's invoice this file
        // already held, as the merge's report named it: the two stand side by
        // side, each saved as it is, and only a clash typed anew is refused.
        {"SharedInvoices",
         {{"PID", T::Integer},
          {"SName", T::Text, R::Account},
          {"InvNo", T::Text}}},
        {"PurchaseItems",
         {{"PID", T::Integer},
          {"Category", T::Text, R::ItemCategory},
          {"ItemCode", T::Text, R::ItemCode},
          {"Quantity", T::Number},
          {"Rate", T::Number},
          {"Unit", T::Text},
          {"DisVal", T::Number},
          {"TotDisc", T::Number},
          {"TaxVal", T::Text, R::Tax},
          {"TotTax", T::Number},
          {"Total", T::Number},
          {"MRP", T::Number},
          {"ExpDate", T::Date},
          {"BatchNo", T::Text},
          {"FreeQty", T::Number}}},
        {"PO",
         {{"PONo", T::Text},
          {"PDate", T::Date},
          {"SupplierName", T::Text, R::Account},
          {"DocumentIdentity", T::Text},
          {"DocumentRevision", T::Text}}},
        {"PODetails",
         {{"PONo", T::Text},
          {"Category", T::Text, R::ItemCategory},
          {"ItemCode", T::Text, R::ItemCode},
          {"Quantity", T::Number},
          {"Rate", T::Number},
          {"Unit", T::Text}}},
        {"PurPriceHistory",
         {{"pDate", T::Date},
          {"Category", T::Text, R::ItemCategory},
          {"ItemCode", T::Text, R::ItemCode},
          {"Rate", T::Number},
          {"RateHigh", T::Number},
          {"Unit", T::Text}}},
        {"Comp_Replacement",
         {{"SR", T::Integer},
          {"Rep_Date", T::Date},
          {"Supplier", T::Text, R::Account},
          {"IssueSlipNo", T::Text},
          {"Batch", T::Text},
          {"ItemCode", T::Text, R::ItemCode},
          {"Unit", T::Text},
          {"Quantity", T::Number},
          {"MRP", T::Number},
          {"Rate", T::Number},
          {"Discount", T::Number},
          {"TotalDis", T::Number},
          {"TaxType", T::Text, R::Tax},
          {"TaxAmt", T::Number},
          {"Total", T::Number},
          {"Remarks", T::Text},
          {"Exp", T::Date},
          {"DocumentIdentity", T::Text},
          {"DocumentRevision", T::Text}}},
        // A document a merge brought in under a new key or bill number: what
        // the merged file called it (its key, bill type and number, party and
        // day, as that file stores them) and the key and number it has here.
        // A second merge of the file finds it by these and brings it in once.
        {"MergedDocuments",
         {{"Family", T::Text},
          {"OldKey", T::Text},
          {"OldBillType", T::Text},
          {"OldBillNo", T::Text},
          {"OtherParty", T::Text},
          {"OtherDate", T::Text},
          {"NewKey", T::Text},
          {"NewBillNo", T::Text}}},
        // The identity of each document a reset or a deletion removed (or
        // carried into the openings), with the table it stood in and the day
        // it went: a merge brings none of them back.
        {"RemovedDocuments",
         {{"DocumentIdentity", T::Text},
          {"TableName", T::Text},
          {"Removed", T::Date}}},
        // Every revision a document had before its present one (and the
        // last of one removed), each written once: a merge tells by it
        // which of two files changed a document both hold since they parted.
        {"DocumentRevisions",
         {{"DocumentIdentity", T::Text},
          {"DocumentRevision", T::Text}}},
        // What each document a reset or a deletion removed carried into the
        // openings, written in the save that carried it: the quantities it
        // moved batches by, each into the opening row named by that row's
        // identity (Shares, one row a document; StockCarry::packed), or its
        // share of an account's (or a customer's) opening balance, or of a
        // supplier's in the older supplier master (Amount). A file written
        // before Shares keeps a row for each batch, its opening row in
        // OpeningIdentity. A merge of the file into another brings in what
        // the documents that other file never held carried, and no more of
        // what those it holds carried.
        {"DocumentCarries",
         {{"DocumentIdentity", T::Text},
          {"TableName", T::Text},
          {"Opening", T::Text},
          {"OpeningIdentity", T::Text},
          {"Account", T::Text, R::Account},
          {"Supplier", T::Text, R::Supplier},
          {"Amount", T::Number},
          {"Shares", T::Text}}},
        // Each rename made in this file (a party's or an account's, a
        // supplier's, a godown's, a group's, an item's code or category), in
        // the order made, with an identity of its own: a merge reads the names
        // a file copied before a rename still holds as they are called here.
        {"Renames",
         {{"RenameIdentity", T::Text},
          {"Kind", T::Text},
          {"OldCategory", T::Text},
          {"OldName", T::Text},
          {"NewCategory", T::Text},
          {"NewName", T::Text},
          {"CodesToo", T::Integer},
          {"Renamed", T::Date}}},
    };
}

} // namespace Schema::Groups

namespace Schema::Groups {

std::vector<Unmarked> unmarkedTradeColumns()
{
    // A line's pack is read from its unit's text ("10": a strip of ten), so
    // a stored line keeps the unit it was priced under: renamed, the line
    // would give back other stock than it took.
    const QString lineUnit = QStringLiteral("the unit the line was priced and stocked under,"
                                            " as typed");
    const QString identity = QStringLiteral("DocumentIdentity");
    const QString identityReason = QStringLiteral("a document's own identity, which no name of"
                                                  " it is part of");
    const QString revision = QStringLiteral("DocumentRevision");
    const QString revisionReason = QStringLiteral("a document's revision, given anew by the file"
                                                  " at each save that changes it");
    return {
        {QStringLiteral("SaleItems"), QStringLiteral("Unit"), lineUnit},
        {QStringLiteral("SODetails"), QStringLiteral("Unit"), lineUnit},
        {QStringLiteral("Cust_Replacement"), QStringLiteral("Unit"), lineUnit},
        {QStringLiteral("PurchaseItems"), QStringLiteral("Unit"), lineUnit},
        {QStringLiteral("PODetails"), QStringLiteral("Unit"), lineUnit},
        {QStringLiteral("Comp_Replacement"), QStringLiteral("Unit"), lineUnit},
        {QStringLiteral("PurPriceHistory"), QStringLiteral("Unit"),
         QStringLiteral("the unit a past rate was paid for: the log keeps it as paid")},
        // The sale return writes the bill's patient here; the bill's party is
        // found through the bill itself.
        {QStringLiteral("Cust_Replacement"), QStringLiteral("Customer"),
         QStringLiteral("the patient's name from the bill, not an account")},
        // Given by the file as a document is first stored, and carried by
        // every merge: nothing of the document it names.
        {QStringLiteral("IssueSlips"), identity, identityReason},
        {QStringLiteral("Cust_Replacement"), identity, identityReason},
        {QStringLiteral("PurchaseMaster"), identity, identityReason},
        {QStringLiteral("Comp_Replacement"), identity, identityReason},
        {QStringLiteral("SO"), identity, identityReason},
        {QStringLiteral("PO"), identity, identityReason},
        {QStringLiteral("ProductionDetails"), identity, identityReason},
        {QStringLiteral("Payment"), identity, identityReason},
        {QStringLiteral("Receipt"), identity, identityReason},
        {QStringLiteral("Contra"), identity, identityReason},
        {QStringLiteral("Journal"), identity, identityReason},
        {QStringLiteral("DebitNote"), identity, identityReason},
        {QStringLiteral("CreditNote"), identity, identityReason},
        {QStringLiteral("PaymentMade"), identity, identityReason},
        {QStringLiteral("CashInHand"), identity, identityReason},
        {QStringLiteral("CForms"), identity, identityReason},
        // Given by the file as a document changes, and carried by every
        // merge with the record of those it had before.
        {QStringLiteral("IssueSlips"), revision, revisionReason},
        {QStringLiteral("Cust_Replacement"), revision, revisionReason},
        {QStringLiteral("PurchaseMaster"), revision, revisionReason},
        {QStringLiteral("Comp_Replacement"), revision, revisionReason},
        {QStringLiteral("SO"), revision, revisionReason},
        {QStringLiteral("PO"), revision, revisionReason},
        {QStringLiteral("ProductionDetails"), revision, revisionReason},
        {QStringLiteral("Payment"), revision, revisionReason},
        {QStringLiteral("Receipt"), revision, revisionReason},
        {QStringLiteral("Contra"), revision, revisionReason},
        {QStringLiteral("Journal"), revision, revisionReason},
        {QStringLiteral("DebitNote"), revision, revisionReason},
        {QStringLiteral("CreditNote"), revision, revisionReason},
        {QStringLiteral("PaymentMade"), revision, revisionReason},
        {QStringLiteral("CashInHand"), revision, revisionReason},
        {QStringLiteral("CForms"), revision, revisionReason},
        {QStringLiteral("DocumentRevisions"), identity, identityReason},
        {QStringLiteral("DocumentRevisions"), revision, revisionReason},
        {QStringLiteral("RemovedDocuments"), identity, identityReason},
        {QStringLiteral("DocumentCarries"), identity, identityReason},
        {QStringLiteral("DocumentCarries"), QStringLiteral("TableName"),
         QStringLiteral("the table the removed document's identity stood in")},
        {QStringLiteral("DocumentCarries"), QStringLiteral("Opening"),
         QStringLiteral("which openings took the carry: a table's name")},
        {QStringLiteral("DocumentCarries"), QStringLiteral("OpeningIdentity"),
         QStringLiteral("an opening row's own identity, which no name of it is part of")},
        {QStringLiteral("DocumentCarries"), QStringLiteral("Shares"),
         QStringLiteral("opening rows' own identities with the quantities they took, packed")},
        // An opening row's and a stock correction's own, given the same way.
        {QStringLiteral("OpeningStock"), identity, identityReason},
        {QStringLiteral("StockMovement"), identity, identityReason},
        {QStringLiteral("Renames"), QString(),
         QStringLiteral("the record of renames: the names as they were and became, which a"
                        " later rename leaves as they stand")},
        {QStringLiteral("MergedDocuments"), QStringLiteral("OtherParty"),
         QStringLiteral("the party as the merged file stores it: a second merge of that file"
                        " finds the document by it")},
    };
}

} // namespace Schema::Groups
