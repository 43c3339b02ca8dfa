// The two saved queries of the database file and the indexes for the paths
// that run over years of a shop's data. Indexes never enforce uniqueness:
// the windows keep their keys themselves.

#include "core/SchemaGroups.h"

#include "core/AmountRules.h"

namespace Schema::Groups {

std::vector<View> savedQueries()
{
    return {
        // One money movement of a party. A supplier's balance is the sum of
        // Debit less the sum of Credit: a purchase raises it, a payment to
        // him lowers it. A customer's statement runs on Credit less Debit: a
        // sale bill raises it, a receipt from him lowers it. Every text column
        // compares without regard to case, like the tables, in each arm.
        {"VW_AccountDetails",
         "SELECT SName AS SName, PDate AS PDate, InvNo AS InvNo, PID AS PID,"
         " 'PURCHASE' COLLATE NOCASE AS Type, NetAmount AS Debit, 0 AS Credit"
         " FROM Purchase"
         " UNION ALL"
         " SELECT Supplier, PayDate, CAST(ChequeNo AS TEXT) COLLATE NOCASE, ChequeNo,"
         " 'PAYMENT' COLLATE NOCASE, 0, PayAmt"
         " FROM Payment"
         " UNION ALL"
         " SELECT Party, BillDate, BillNo, IssueSlipNo,"
         " 'SALE' COLLATE NOCASE, 0, NetAmount"
         " FROM Sales"
         " UNION ALL"
         " SELECT Customer, PayDate, CAST(ChequeNo AS TEXT) COLLATE NOCASE, ChequeNo,"
         " 'RECEIPT' COLLATE NOCASE, PayAmt, 0"
         " FROM Receipt"},
        // One purchased batch with the stock left in it (the batch's rows of
        // LocationItem added up) and that stock's value at the batch's MRP.
        {"VW_ItemDetails",
         QStringLiteral("SELECT PID, Category, ItemCode, Description, unit, BatchNo, MRP,"
                        " ExpDate, StockQty, %1 AS StockValue, ReorderLevel")
                 .arg(AmountRules::stockValueSql(QStringLiteral("MRP"), QStringLiteral("StockQty")))
             + QStringLiteral(
         " FROM (SELECT PI.PID AS PID, PI.Category AS Category, PI.ItemCode AS ItemCode,"
         " I.Description AS Description, PI.Unit AS unit, PI.BatchNo AS BatchNo,"
         " PI.MRP AS MRP, PI.ExpDate AS ExpDate,"
         " (SELECT total(LI.Quantity) FROM LocationItem LI"
         " WHERE LI.ItemCode = PI.ItemCode AND LI.BatchNo = PI.BatchNo) AS StockQty,"
         " I.ReorderLevel AS ReorderLevel"
         " FROM PurchaseItems PI"
         " JOIN ItemInfo I ON I.ItemCode = PI.ItemCode AND I.Category = PI.Category)")},
    };
}

QStringList indexStatements()
{
    static const struct
    {
        const char *name;
        const char *table;
        const char *columns;
        const char *where = nullptr; // a partial index: the rows it holds
    } indexes[] = {
        // Postings: one account over a period; one document's rows; a group's
        // accounts (profit and loss, the GST report), by kind of document.
        {"ixAccountLedgerAccount", "AccountLedger", "AccName, BillDate"},
        {"ixAccountLedgerDocument", "AccountLedger", "Type, BillType, BillNo"},
        {"ixAccountLedgerGroupType", "AccountLedger", "AccType, BillType"},
        // An account's balance read from the index alone: 'Cash' gathers a
        // posting for every payment and receipt of the years.
        {"ixAccountLedgerBalance", "AccountLedger", "AccName, Debit, Credit"},
        // The postings' kept totals: an account's months (its balance before
        // a day, the key each posting's trigger finds its row by); a group's
        // accounts by kind of document.
        {"ixPostingTotalsAccount", "PostingTotals", "AccName, Month, AccType, BillType"},
        {"ixPostingTotalsGroup", "PostingTotals", "AccType, BillType"},
        // An account's sums of one kind of document over every month, read
        // from the index alone (the supplier balance sheet's receipts,
        // journals and notes of each supplier), not every month of its
        // years of every kind.
        {"ixPostingTotalsAccountType", "PostingTotals", "AccName, BillType, Debit, Credit"},
        // The payments a retail company's bills took, by account.
        {"ixSaleTakingsAccount", "SaleTakings", "Account"},
        // Each supplier's kept purchases and payments, by name (the sheet's
        // order, the key each trigger finds its row by).
        {"ixSupplierTotals", "SupplierTotals", "Supplier"},
        // The bills' tax kept by day and name: a period's days (the GST
        // report), the key each trigger finds its row by.
        {"ixSaleTaxDays", "SaleTaxDays", "Day, TaxType"},
        // The slips that may be pending, by number.
        {"ixUnbilledSlips", "UnbilledSlips", "IssueSlipNo"},
        // The patients' kept dues in the patient search's order, the key
        // each trigger finds its row by.
        {"ixPatientDues", "PatientDues", "Patient, CForm, MobileNo, BillTo"},
        // Sale bills by slip, by type and number, by date and by party. The
        // date's index holds what each bill was paid: the day book adds up a
        // year's takings day by day from the index alone.
        {"ixSalesSlip", "Sales", "IssueSlipNo"},
        {"ixSalesNumber", "Sales", "BillType, BillNo"},
        {"ixSalesDatePaid", "Sales", "BillDate, Payment"},
        {"ixSalesParty", "Sales", "Party"},
        // The cash a retail company took on its bills into one account, which
        // the payment's balance question adds up from the index alone (a
        // shop's bills go into one or two accounts).
        {"ixSalesTransaction", "Sales", "Transaction, Payment"},
        // The patient search, grouped in this order, its due sums read from
        // the index alone (a counter sale's empty name holds years of
        // bills); a bill by its number alone, the index in the side bar's
        // order of bills (number, date, slip), which its list walks rather
        // than sort a year of bills before the first page; the bill-to
        // names.
        {"ixSalesPatientDue", "Sales", "Patient, CForm, MobileNo, BillTo, PnF"},
        {"ixSalesBillOrder", "Sales", "BillNo, BillDate, IssueSlipNo"},
        {"ixSalesBillTo", "Sales", "BillTo"},
        // Each month's lowest and highest bill number, a seek each: where the
        // side bar's walk of its order starts and ends for a period.
        {"ixSalesMonthBill", "Sales", "substr(BillDate, 1, 7), BillNo"},
        // The bills' mobile numbers, which the enquiries' pick list seeks a
        // number at a time (a patient's number stands on each of his bills).
        {"ixSalesMobile", "Sales", "MobileNo"},
        // The amounts the bills leave due, sought a value at a time by the
        // enquiries' pick list (most bills are due nothing).
        {"ixSalesDue", "Sales", "PnF"},
        {"ixIssueSlips", "IssueSlips", "IssueSlipNo"},
        // The C-form bills; the forms covering a bill.
        {"ixSalesCForm", "Sales", "CForm"},
        // The bills that name a tax on their header: the kept tax days'
        // look at the open reads the first.
        {"ixSalesTaxed", "Sales", "TaxType", "TaxType IS NOT NULL"},
        {"ixCFormsBill", "CForms", "BillType, BillNo"},
        // Bill lines by slip (down to the line) and by item.
        {"ixSaleItemsSlip", "SaleItems", "IssueSlipNo, ItemCode, Category, BatchNo"},
        {"ixSaleItemsItem", "SaleItems", "ItemCode, Category"},
        // The kept sales by month in item order, every figure in the index:
        // the stock analysis adds up years of months an item at a time.
        {"ixSaleItemMonthsItem", "SaleItemMonths", "Category, ItemCode, Unit, Month, Lines, Quantity"},
        // The kept sales and purchases of one year of the books by item,
        // every figure in the index: the stock analysis of a year reads an
        // item's rows of that year without walking its other years.
        {"ixSaleItemYearsYear", "SaleItemYears", "Year, Category, ItemCode, Unit, Lines, Quantity"},
        {"ixPurchaseItemYearsYear", "PurchaseItemYears",
         "Year, Category, ItemCode, Unit, Lines, Quantity"},
        // The returns of one bill line.
        {"ixCustReplacementLine", "Cust_Replacement", "IssueSlipNo, ItemCode, BatchNo"},
        // Purchases by id, by supplier and by date; their lines by purchase and
        // by batch.
        {"ixPurchaseId", "Purchase", "PID"},
        {"ixPurchaseSupplier", "Purchase", "SName"},
        {"ixPurchaseDate", "Purchase", "PDate"},
        // The side bar's purchases in their order (by id, date and supplier),
        // walked with the period tested from the index itself.
        {"ixPurchaseOrder", "Purchase", "PID, PDate, SName"},
        {"ixPurchaseItemsPurchase", "PurchaseItems", "PID, ItemCode, Category, BatchNo"},
        {"ixPurchaseItemsBatch", "PurchaseItems", "ItemCode, BatchNo"},
        {"ixSharedInvoicesInvoice", "SharedInvoices", "SName, InvNo"},
        // Batch stock.
        {"ixLocationItemBatch", "LocationItem", "ItemCode, BatchNo"},
        // The stock rows of a code and batch alone, which the batches' kept
        // stock follows: its look at the open reads the first (a shop of
        // unbatched stock has none to pass over).
        {"ixLocationItemBatched", "LocationItem", "ItemCode, BatchNo",
         "ItemCode IS NOT NULL AND BatchNo IS NOT NULL"},
        // Each month's lowest and highest purchase id (as the bills').
        {"ixPurchaseMonthId", "Purchase", "substr(PDate, 1, 7), PID"},
        // The batch numbers in stock, the batch numbers bought and the
        // suppliers' invoice numbers, in order: the enquiries' pick lists
        // read a page of them from the index, not every row sorted. (The
        // purchase lists name the items' index where their lines join the
        // items: with one more index here SQLite, without statistics, would
        // build an automatic index of every item instead.)
        {"ixLocationItemBatchNo", "LocationItem", "BatchNo"},
        {"ixPurchaseItemsBatchNo", "PurchaseItems", "BatchNo"},
        {"ixPurchaseInvoice", "Purchase", "InvNo"},
        // Items by code (and category), by description and by category.
        {"ixItemInfoCode", "ItemInfo", "ItemCode, Category"},
        {"ixItemInfoDescription", "ItemInfo", "Description"},
        {"ixItemInfoCategory", "ItemInfo", "Category"},
        // The raw materials of one finished good; the finished goods (an
        // index of them alone, which no search of the other items can take);
        // the lines of a production voucher (and the next voucher's number).
        {"ixProductComposition", "ProductComposition", "itemcode, category"},
        {"ixItemInfoProduct", "ItemInfo", "PastItem", "Product = 1"},
        {"ixProductionVoucher", "ProductionDetails", "PCode"},
        // A voucher line's record of the materials it took, by the line; a
        // raw material's takings, for the stock register; the product and
        // the godown, for their renames.
        {"ixProductionMaterialsLine", "ProductionMaterials", "PCode, ItemCode, Category"},
        {"ixProductionMaterialsMaterial", "ProductionMaterials", "MaterialCode, MaterialCategory"},
        {"ixProductionMaterialsProduct", "ProductionMaterials", "ItemCode, Category"},
        {"ixProductionMaterialsLocation", "ProductionMaterials", "Location"},
        // Ledger accounts by name; vouchers by party.
        {"ixLedgerGroupName", "LedgerGroup", "Name"},
        {"ixPaymentSupplier", "Payment", "Supplier"},
        // A day's payments with their amounts (the day book's sums of a
        // year read the index alone).
        {"ixPaymentDatePaid", "Payment", "PayDate, PayAmt"},
        // A payment by its number: the save's delete and the overwrite
        // question; the next number is the index's last entry.
        {"ixPaymentNumber", "Payment", "ChequeNo"},
        // A party's receipts by day with their amounts: the client ledger's
        // opening sums the index alone and its period reads a range of it.
        {"ixReceiptCustomerDate", "Receipt", "Customer, PayDate, PayAmt"},
        // A day's receipts with their amounts (as the payments'); a receipt
        // by its number (the save's delete, the overwrite question and the
        // next number of both receipt windows).
        {"ixReceiptDatePaid", "Receipt", "PayDate, PayAmt"},
        {"ixReceiptNumber", "Receipt", "ChequeNo"},
        // The contra, journal and note vouchers by number: their save's and
        // delete's key, and the document each of their postings names.
        {"ixContraNumber", "Contra", "ChequeNo"},
        {"ixJournalNumber", "Journal", "ChequeNo"},
        {"ixDebitNoteNumber", "DebitNote", "ChequeNo"},
        {"ixCreditNoteNumber", "CreditNote", "ChequeNo"},
        // The day listings of the contra, journal and note vouchers.
        {"ixContraDate", "Contra", "PayDate"},
        {"ixJournalDate", "Journal", "PayDate"},
        {"ixDebitNoteDate", "DebitNote", "PayDate"},
        {"ixCreditNoteDate", "CreditNote", "PayDate"},
        // Suppliers and address-book companies by name; companies by place.
        {"ixSupplierInfoName", "SupplierInfo", "sname"},
        {"ixAddressBookName", "AddressBook", "companyname"},
        {"ixAddressBookState", "AddressBook", "state, city"},
        {"ixAddressBookCity", "AddressBook", "city"},
        // The rest serve the renames: a new name is carried into every row
        // that holds the old one, and years of bills must not be read through
        // to find them. A party's name: slips, orders, prices, vouchers,
        // purchases, returns, item suppliers and delivery addresses. A
        // client's slips are also read in date order (the customer ledger,
        // the pending and billed slips).
        {"ixIssueSlipsNameDate", "IssueSlips", "CName, IDate"},
        {"ixSOCustomer", "SO", "CName"},
        {"ixPriceHistoryParty", "PriceHistory", "CName, ItemCode, Category"},
        {"ixContraAccount", "Contra", "Supplier"},
        {"ixJournalAccount", "Journal", "Supplier"},
        {"ixDebitNoteAccount", "DebitNote", "Supplier"},
        {"ixCreditNoteAccount", "CreditNote", "Supplier"},
        {"ixPurchaseMasterSupplier", "PurchaseMaster", "SName"},
        {"ixPOSupplier", "PO", "SupplierName"},
        {"ixCompReplacementSupplier", "Comp_Replacement", "Supplier"},
        {"ixItemSupplierSupplier", "ItemSupplier", "supplier"},
        {"ixShipToParty", "ShipToAddresses", "CName, City"},
        // An account group's name: its accounts and the groups under it
        // (the creditors' accounts, which the supplier sheet's look at the
        // open reads the first of).
        {"ixLedgerGroupGroup", "LedgerGroup", "GroupName"},
        {"ixAccGroupName", "AccGroup", "MainGroup"},
        {"ixAccGroupUnder", "AccGroup", "UnderGroup"},
        // An item's category and code (sale and purchase lines, batch stock
        // and compositions by product have theirs above).
        {"ixItemSupplierItem", "ItemSupplier", "itemcode, category"},
        {"ixPODetailsItem", "PODetails", "ItemCode, Category"},
        {"ixSODetailsItem", "SODetails", "ItemCode, Category"},
        {"ixPriceHistoryItem", "PriceHistory", "ItemCode, Category"},
        {"ixPurPriceHistoryItem", "PurPriceHistory", "ItemCode, Category"},
        {"ixOpeningStockItem", "OpeningStock", "ItemCode, Category"},
        {"ixStockMovementItem", "StockMovement", "ItemCode, Category"},
        {"ixMergedDocumentsKey", "MergedDocuments", "Family, OldKey"},
        // A document by its identity: the merge asks each one of another
        // file whether this file holds it, or removed it.
        {"ixIssueSlipsIdentity", "IssueSlips", "DocumentIdentity"},
        {"ixCustReplacementIdentity", "Cust_Replacement", "DocumentIdentity"},
        {"ixPurchaseMasterIdentity", "PurchaseMaster", "DocumentIdentity"},
        {"ixCompReplacementIdentity", "Comp_Replacement", "DocumentIdentity"},
        {"ixSOIdentity", "SO", "DocumentIdentity"},
        {"ixPOIdentity", "PO", "DocumentIdentity"},
        {"ixProductionIdentity", "ProductionDetails", "DocumentIdentity"},
        {"ixPaymentIdentity", "Payment", "DocumentIdentity"},
        {"ixReceiptIdentity", "Receipt", "DocumentIdentity"},
        {"ixContraIdentity", "Contra", "DocumentIdentity"},
        {"ixJournalIdentity", "Journal", "DocumentIdentity"},
        {"ixDebitNoteIdentity", "DebitNote", "DocumentIdentity"},
        {"ixCreditNoteIdentity", "CreditNote", "DocumentIdentity"},
        {"ixPaymentMadeIdentity", "PaymentMade", "DocumentIdentity"},
        {"ixCashInHandIdentity", "CashInHand", "DocumentIdentity"},
        {"ixCFormsIdentity", "CForms", "DocumentIdentity"},
        // The same of an opening row and a stock correction, each known by
        // an identity of its own, as a document is.
        {"ixOpeningStockIdentity", "OpeningStock", "DocumentIdentity"},
        {"ixStockMovementIdentity", "StockMovement", "DocumentIdentity"},
        {"ixRemovedDocuments", "RemovedDocuments", "DocumentIdentity"},
        // A document's earlier revisions, asked by a merge one at a time.
        {"ixDocumentRevisions", "DocumentRevisions", "DocumentIdentity, DocumentRevision"},
        // What each removed document carried, read by a merge a document's
        // records together.
        {"ixDocumentCarriesDocument", "DocumentCarries", "DocumentIdentity"},
        // The names it holds, which a rename reaches: only the records of
        // balances hold one, the records of documents' shares of the batches
        // none.
        {"ixDocumentCarriesAccountNamed", "DocumentCarries", "Account", "Account IS NOT NULL"},
        {"ixDocumentCarriesSupplierNamed", "DocumentCarries", "Supplier", "Supplier IS NOT NULL"},
        {"ixProductionItem", "ProductionDetails", "ItemCode, Category"},
        {"ixCompositionMaterial", "ProductComposition", "rowmaterialcode, rowmaterialcategory"},
        // A godown's name: its own row (also what tells a finished product's
        // godown rows from batches), its stock rows, purchases, production
        // and sale orders.
        {"ixLocationName", "Location", "Location"},
        {"ixLocationItemLocation", "LocationItem", "Location"},
        {"ixPurchaseMasterLocation", "PurchaseMaster", "Location"},
        {"ixProductionLocation", "ProductionDetails", "Location"},
        {"ixSOLocation", "SO", "Location"},
        // The returns of an item code (they name the code alone).
        {"ixCustReplacementItem", "Cust_Replacement", "ItemCode"},
        {"ixCompReplacementItem", "Comp_Replacement", "ItemCode"},
        // The cheque register: a cheque by its number (the save's delete and
        // its question, the next number), the listings at each keystroke by
        // supplier and by day. The cash sheets of one day (their delete).
        {"ixPaymentMadeNumber", "PaymentMade", "ChequeNo"},
        {"ixPaymentMadeSupplier", "PaymentMade", "Supplier"},
        {"ixPaymentMadeDate", "PaymentMade", "PayDate"},
        {"ixCashInHandDate", "CashInHand", "sDate"},
        // Purchase orders: an order by its number (picking it, numbering
        // past the numbers in use), its lines and the line of one item; the
        // re-order suggestions of one supplier test each item's link.
        {"ixPONumber", "PO", "PONo"},
        // The orders by the number their text starts with: the greatest,
        // which the order window proposes a number past, is its last entry.
        {"ixPONumberValue", "PO", "CAST(PONo AS INTEGER)"},
        {"ixPODetailsOrder", "PODetails", "PONo, ItemCode, Category"},
        {"ixItemSupplierLink", "ItemSupplier", "itemcode, supplier"},
        // The purchase bill: an item code's purchase lines by expiry (the
        // item search's latest batches); a purchase id in use (New Purchase).
        {"ixPurchaseItemsExpiry", "PurchaseItems", "ItemCode, ExpDate"},
        {"ixPurchaseMasterId", "PurchaseMaster", "PID"},
        // The last MRP logged for an item, category and unit, newest first.
        {"ixPurPriceHistoryUnit", "PurPriceHistory", "ItemCode, Category, Unit, pDate"},
        // Purchase returns by slip (the slip's lines, its first row, the next
        // slip number) and by slip line (the repeated-return check). The
        // purchases made against an order (pending orders, the back-log); the
        // orders of a day (the back-log).
        {"ixCompReplacementSlip", "Comp_Replacement", "SR"},
        {"ixCompReplacementLine", "Comp_Replacement", "IssueSlipNo, ItemCode, Batch"},
        {"ixPurchaseMasterOrder", "PurchaseMaster", "PONo"},
        // A sale order by its number and its lines (as a purchase order's);
        // the bills of one C form.
        {"ixSONumber", "SO", "SONo"},
        {"ixSODetailsOrder", "SODetails", "SONo, ItemCode, Category"},
        {"ixCFormsForm", "CForms", "FormNo"},
        {"ixPODate", "PO", "PDate"},
        // The report list's periods: returns, price rises and expiries by
        // date (the cash sheets' day is ixCashInHandDate).
        {"ixCustReplacementDate", "Cust_Replacement", "Rep_Date"},
        {"ixCompReplacementDate", "Comp_Replacement", "Rep_Date"},
        {"ixPurPriceHistoryDate", "PurPriceHistory", "pDate"},
        {"ixPurchaseItemsExpiryDate", "PurchaseItems", "ExpDate"},
        // The merge of another shop's file finds each of its rows in the open
        // database by the row's key: a customer by name, an item's supplier
        // link whole, a tax and a unit by name.
        {"ixCustomersName", "Customers", "cname"},
        {"ixItemSupplierLine", "ItemSupplier", "itemcode, category, supplier"},
        {"ixTaxDescription", "Tax", "description"},
        {"ixUnitMasterUnit", "UnitMaster", "unit"},
        // A batch row whole: without it a batch is looked for among every
        // batch of its expiry text.
        {"ixLocationItemLine", "LocationItem", "ItemCode, BatchNo, Location"},
    };
    QStringList statements;
    for (const auto &ix : indexes) {
        // A file written before an index was added gains it when it is
        // opened, so the statement must pass over one it already has.
        // A column SQLite reserves (Sales.Transaction) is quoted here as in
        // the tables.
        QStringList columns;
        for (const QString &column : QString::fromLatin1(ix.columns).split(QLatin1Char(',')))
            columns << quoteName(column.trimmed());
        QString statement = QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                .arg(QLatin1String(ix.name), QLatin1String(ix.table),
                                     columns.join(QStringLiteral(", ")));
        if (ix.where)
            statement += QStringLiteral(" WHERE ") + QLatin1String(ix.where);
        statements << statement;
    }
    // The C-form bills alone (cFormBill), in the order they were written:
    // the kept C-form customers' look at the open reads the first such bill
    // of a named slip, not the years of other bills.
    statements << QStringLiteral("CREATE INDEX IF NOT EXISTS ixSalesCFormBillsInOrder ON Sales"
                                 " (CForm, BillType) WHERE %1")
                      .arg(cFormBill(QString()));
    return statements;
}

// Indexes an older file may hold that the program no longer uses: an index
// whose columns (or the rows it holds) changed gets a new name, so a file
// that had the old one gains the new one and drops the old, rather than
// keeping an index the program no longer wants.
QStringList retiredIndexes()
{
    return {QStringLiteral("ixSalesPatient"), QStringLiteral("ixIssueSlipsName"),
            QStringLiteral("ixSalesDate"),    QStringLiteral("ixSalesBillNo"),
            QStringLiteral("ixPaymentDate"),  QStringLiteral("ixReceiptDate"),
            QStringLiteral("ixReceiptCustomer"), QStringLiteral("ixDocumentCarriesAccount"),
            QStringLiteral("ixDocumentCarriesSupplier")};
}

} // namespace Schema::Groups
