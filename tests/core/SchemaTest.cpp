/*
 * Pins down the layout, the seed rows, the views and the indexes of a newly opened database file.
 * A list of expected columns drives the first test, which compares every listed table with the
 * file, writes a row to it and looks at how the values were stored. The other tests read the
 * seeded account groups and period, prepare the schema's column names as SQL, run report queries
 * over the views on a small set of bought and sold goods, and ask SQLite's planner whether common
 * statements would scan a table.
 */
#include "core/Schema.h"
#include "core/Startup.h"
#include "support/DatabaseFixture.h"

#include <gtest/gtest.h>

namespace {

// A table as the delivered file must hold it: its columns in table order,
// each marked with its kind: "#name" a number, "@name" a date, a bare name
// a text.
struct ExpectedTable
{
    // Compared with the file in lower case, whereas the column names below must match in letter
    // case too.
    const char *name;
    // The marks are stripped before the names are compared, so "#Quantity" expects a column called
    // Quantity.
    QString columns;
};

// Within a table the order of the columns counts, because the rows below are inserted without a
// column list. A table that is added to the schema has to be entered here or in one of the lists
// after this one, unless Schema::kept() names it; otherwise the final comparison of table names
// fails.
const ExpectedTable kTables[] = {
    // Administration.
    {"Companyinfo",
     "CompanyName ContactNo ContactNo1 MobileNo FaxNo EmailID WebSite Address LogoPath "
     "CompanyType Status"},
    {"settings",
     "itemnomode ItemNoPrefix #ItemNoStart SaleBillMode SaleBillPrefix #SaleNoStart "
     "PurchaseNoMode PurchasePrefix #PurchaseNoStart RetailInvoiceMode RetailInvoicePrefix "
     "#RetailNoStart estimateNoMode EstimateNoPrefix #EstimateStartNo QuotationNoMode "
     "QuotationnoPrefix #quotationNoStart poNoMode PoPrefix #PoStartno soNoMode soPrefix "
     "#soStartno #issueslipno FileIdentity"},
    {"users", "userids userpasswords usertype"},
    {"financialYear", "@StartingYear @EndingYear Status"},
    {"TC", "conditions"},
    {"printer", "#Height #Width"},
    // Items and stock.
    {"ItemInfo",
     "ItemCode Description ItemUnit #Quantity #Rate #Discount #ReorderLevel #PastItem "
     "#PurchaseRate #Product Category #Priority #MinSalePrice #MaxSalePrice #Service Tax Rack"},
    {"UnitMaster", "unit subunit #Factor"},
    {"Location", "Location Address ContactNo salepoint production"},
    {"LocationItem", "Location BatchNo ItemCode #Quantity"},
    {"Tax", "description #tax"},
    {"OpeningStock", "BatchNo Category ItemCode #Quantity #Rate @Exp DocumentIdentity"},
    {"ItemSupplier", "category itemcode supplier"},
    {"ProductComposition",
     "category itemcode rowmaterialcategory rowmaterialcode unit #quantity #rate"},
    {"ProductionDetails",
     "Location #PCode @PDate Category ItemCode #Quantity DocumentIdentity DocumentRevision"},
    {"ProductionMaterials",
     "#PCode Category ItemCode Location MaterialCategory MaterialCode BatchNo #Quantity"},
    // Parties and account groups.
    {"AccGroup", "MainGroup Alias PrimaryGroup UnderGroup main"},
    {"LedgerGroup",
     "Name ContactPerson GroupName #OpeningBal Address City ContactNo MobileNo EmailId TinNo "
     "ITPAN Ward LSTNo DLNO ServiceTaxNo Remarks #CreditLimit #MaximumDays"},
    {"SupplierInfo",
     "sname contactno contactperson tinno address remarks #purchaselimit #openingBal"},
    {"AddressBook",
     "companyname city state address tin ServiceTax CST Other contactperson contactpno "
     "contactperson1 contactpno1 contactno1 contactno2 contactno3 contactno4 contactno5 "
     "contactno6 contactno7 contactno8 EmailID websiteaddress FaxNo Transport PrivateMarka"},
    {"ShipToAddresses", "CName City ShipTo ContactPerson ContactNo"},
    // The merge copies ten values by position: six texts, a number, a text,
    // two numbers; cname first.
    {"Customers", "cname contactno contactperson address city tinno #openingBal remarks "
                  "#CreditLimit #Discount"},
    // Sales and purchases.
    {"Sales",
     "#IssueSlipNo BillNo @BillDate #DiscountValue #GrNo Transport PmNo #PnF #Payment BillType "
     "TaxType CForm #E1Sales Patient FormDate MobileNo BillTo Shipto Notes Station #Octroi "
     "Transaction #TotalTax #BillAmount #NetAmount user Party"},
    {"SaleItems",
     "#IssueSlipNo Category ItemCode Unit #Quantity #Rate #Discount #TotalDis TaxType #TotalTax "
     "#Total @ExpDate BatchNo #FreeQty #MRP"},
    {"IssueSlips", "#IssueSlipNo CName @IDate SaleOrder DocumentIdentity DocumentRevision"},
    {"SO", "SONo @SDate CName Location DocumentIdentity DocumentRevision"},
    {"SODetails", "SONo Category ItemCode #Quantity #Rate Unit #Discount #TotalDis"},
    {"Cust_Replacement",
     "#IssueSlipNo BatchNo ItemCode Unit #Quantity #Rate #Discount #TotalDis Customer "
     "@Rep_Date #Total DocumentIdentity DocumentRevision"},
    {"PriceHistory", "CName Category ItemCode #Rate #Discount"},
    {"Purchase",
     "#PID @PDate SName PONo User #TotalAmt TaxType #TaxAmount #DiscountValue #TotalDiscount "
     "#PFCharges #OthersCharges #NetAmount InvNo"},
    {"PurchaseMaster", "#PID @PDate SName PONo Location DocumentIdentity DocumentRevision"},
    {"PurchaseItems",
     "#PID Category ItemCode #Quantity #Rate Unit #DisVal #TotDisc TaxVal #TotTax #Total #MRP "
     "@ExpDate BatchNo #FreeQty"},
    {"PO", "PONo @PDate SupplierName DocumentIdentity DocumentRevision"},
    {"PODetails", "PONo Category ItemCode #Quantity #Rate Unit"},
    {"PurPriceHistory", "@pDate Category ItemCode #Rate #RateHigh Unit"},
    {"Comp_Replacement",
     "#SR @Rep_Date Supplier IssueSlipNo Batch ItemCode Unit #Quantity #MRP #Rate #Discount "
     "#TotalDis TaxType #TaxAmt #Total Remarks @Exp DocumentIdentity DocumentRevision"},
    // Postings and vouchers.
    {"AccountLedger", "@BillDate Type BillType BillNo AccType AccName #Debit #Credit"},
    {"Receipt",
     "#ChequeNo @PayDate Customer #PayAmt Description DocumentIdentity DocumentRevision"},
    {"Payment",
     "#ChequeNo @PayDate Supplier #PayAmt Description DocumentIdentity DocumentRevision"},
    {"Contra", "#ChequeNo @PayDate Supplier #PayAmt Description DocumentIdentity DocumentRevision"},
    {"Journal",
     "#ChequeNo @PayDate Supplier #PayAmt Description DocumentIdentity DocumentRevision"},
    {"DebitNote",
     "#ChequeNo @PayDate Supplier #PayAmt Description DocumentIdentity DocumentRevision"},
    {"CreditNote",
     "#ChequeNo @PayDate Supplier #PayAmt Description DocumentIdentity DocumentRevision"},
    {"PaymentMade",
     "#ChequeNo @PayDate Supplier #PayAmt Description DocumentIdentity DocumentRevision"},
    {"CashInHand",
     "#Sr @sDate #Receipt #Payment #Note2000 #Note500 #Note200 #Note100 #Note50 #Note20 "
     "#Note10 #Note5 #CashInHand Remarks #Expenses #DR_Exp #OtherExp DocumentIdentity"
     " DocumentRevision"},
    // Work tables.
    {"tmpSaleItems",
     "IssueSlipNo SrNo Description Quantity Rate Discount Total Pack ItemCode Tax TotalTax "
     "BatchNo ExpDate MRP"},
    {"BalanceSheet",
     "#EntryNo LiabilityHead LiabilityAmount AssetHead AssetAmount Source SlipNo"},
    {"CustomerLedger",
     "VType Bill BillDate #BillAmount #DiscountValue #TotalDiscount #PnF TaxType #Tax "
     "#NetAmount #Payment #Balance #Octroi #Transport #GrNo"},
    {"Ledger", "Date Particulars Details VchNo Debit Credit #srno"},
    {"tmpDayBook", "Date Particulars Details VchNo Debit Credit #srno"},
    {"SaleReport",
     "#SrNo Category ItemCode Description Quantity #Total_Qty #Rate #Total #Discount"},
    {"tmpGroupBalance", "@BillDate Type BillType BillNo AccType AccName #Debit #Credit"},
    {"Pnl", "LeftParticulars LeftAmount RightParticulars RightAmount"},
    {"tmpTaxReport", "FromDate ToDate TaxName #Reserved #TaxAmount"},
    {"StockPosition", "Category ItemCode #Reserved1 #Purchased #Sold #Reserved2"},
    {"StockDetails", "Kind RefNo TrnDate Name #Quantity #Rate Unit"},
    {"gDate", "@FromDate @ToDate"},
    // Tables that no window fills.
    {"BackLog", "PONo Category ItemCode Quantity Received"},
    {"CnEIForms", "CName BillDate BillNo #BillAmount ShipTo"},
    {"GroupBalance", "GroupName SubGroup Kind DebitSide CreditSide"},
    {"tmpBalanceSheet", "Liabilities CreditAmount Assets DebitAmount"},
    {"TrialBalance", "GroupName Blank DebitAmount CreditAmount"},
    {"TrialBalanceCal", "GroupName Blank DebitAmount CreditAmount"},
    {"tmpTrialBalance", "AccType AccName #DebitAmount #CreditAmount"},
    {"taxReport", "TDate #quantity taxType taxAmount totalWithtax"},
    {"Payment_Reminder", "PartyName ContactNo #Opening_Bal #Billings #Paid #Balance"},
};

// Tables whose columns are ours: they only have to exist, empty.
const char *const kTablesOfOurOwn[] = {"gtest",        "StockMovement",    "ManualLedger",
                                       "CForms",       "MergeSales",       "RequirementSheet",
                                       "serviceItems", "MergedDocuments",
                                       "SharedInvoices", "RemovedDocuments", "Renames",
                                       "DocumentCarries"};
// Tables of our own the rows above reach: a document's line written revises
// it, and the revision it leaves is recorded.
const char *const kTablesOfOurOwnReached[] = {"DocumentRevisions"};

// Gives one question mark a value, so 3 becomes "?,?,?" for a VALUES list.
QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << "?";
    return marks.join(',');
}

// EXPLAIN QUERY PLAN makes SQLite describe a statement without running it, so an UPDATE or DELETE
// handed in here changes no rows. The result is the plan's text, one entry a step.
QStringList planOf(Database &db, const QString &sql, const QVariantList &values)
{
    const Rows plan = db.select("EXPLAIN QUERY PLAN " + sql, values);
    // This check does not stop the function. If the plan could not be read, the error is printed
    // here and the caller's check for an empty plan ends the test.
    EXPECT_TRUE(plan.ok()) << plan.error().toStdString();
    QStringList details;
    for (int i = 0; i < plan.size(); ++i)
        details << plan.at(i).text("detail");
    return details;
}

} // namespace

TEST(Schema, EveryTableHoldsItsColumnsInOrderWithTheirKinds)
{
    TestDatabase fixture;
    auto db = fixture.open();

    // Gathers the names from all the lists in this test, for the comparison with the file at the
    // end.
    QStringList expectedTables;
    for (const ExpectedTable &t : kTables) {
        SCOPED_TRACE(t.name);
        expectedTables << QString(t.name).toLower();
        // Skipping empty parts keeps a doubled blank, easily made where two string literals are
        // joined, from counting as a column without a name.
        const QStringList marked = t.columns.split(' ', Qt::SkipEmptyParts);
        QStringList names;
        QVariantList values;
        // Turns each entry into a name and a value to store: "#Rate" gives Rate and the text 7,
        // "@BillDate" gives BillDate and the date, and "BillNo" stays as it is and gets MiXed.
        for (const QString &column : marked) {
            const bool number = column.startsWith('#');
            const bool date = column.startsWith('@');
            names << ((number || date) ? column.mid(1) : column);
            // Numbers are written quoted, as the windows write some of them.
            values << (number ? "7" : date ? "2026-04-01" : "MiXed");
        }

        const Rows info = db->select(QString("PRAGMA table_info(%1)").arg(t.name));
        QStringList actual;
        for (int i = 0; i < info.size(); ++i)
            actual << info.at(i).text("name");
        // A mismatch ends the test here, because the insert and the checks after it pair names and
        // values by position.
        ASSERT_EQ(actual, names);

        // An insert without a column list takes exactly one value a column.
        EXPECT_FALSE(db->exec(QString("INSERT INTO %1 VALUES (%2)")
                                  .arg(t.name, placeholders(values.size() + 1)),
                              values + QVariantList{"one more"}));
        // This must follow the insert with one value too many, which has to be refused: together
        // they show that the table takes exactly this number of values.
        ASSERT_TRUE(db->exec(
            QString("INSERT INTO %1 VALUES (%2)").arg(t.name, placeholders(values.size())), values))
            << db->lastError().toStdString();

        // Text compares without regard to case; a number written quoted is
        // stored as a number; a date stays the ISO text it was given.
        const qint64 row = db->lastInsertId();
        for (int i = 0; i < marked.size(); ++i) {
            SCOPED_TRACE(names.at(i).toStdString());
            const QString column = Schema::quoteName(names.at(i));
            const QString where = QString(" FROM %1 WHERE rowid = ?").arg(t.name);
            // typeof() tells how SQLite stored the value and not how the column was declared. The
            // text 7 becomes an integer or a real in a column with a numeric affinity and would
            // stay text in a text column.
            const QString kind =
                db->scalar("SELECT typeof(" + column + ")" + where, {row}).toString();
            if (marked.at(i).startsWith('#')) {
                EXPECT_TRUE(kind == "integer" || kind == "real") << kind.toStdString();
            } else if (marked.at(i).startsWith('@')) {
                // The date is compared as an exact string, so a column that turned it into a
                // number or another format would fail.
                EXPECT_EQ(db->scalar("SELECT " + column + where, {row}).toString(), "2026-04-01");
            } else {
                // The row holds "MiXed" and the query asks for 'mixed', so the count is 1 only if
                // the column itself compares without regard to case.
                EXPECT_EQ(db->scalar("SELECT count(*)" + where + " AND " + column + " = 'mixed'",
                                     {row})
                              .toInt(),
                          1);
            }
        }
    }

    // Nothing more than these and the tables of our own.
    for (const char *t : kTablesOfOurOwn) {
        expectedTables << QString(t).toLower();
        EXPECT_TRUE(db->tableExists(t)) << t;
        // The count is taken after a row was written to each table listed above, so it also shows
        // that those inserts put nothing into these tables.
        EXPECT_EQ(db->scalar(QString("SELECT count(*) FROM %1").arg(t)).toInt(), 0) << t;
    }
    // For these the count is left out, since the rows written above may have added to them.
    for (const char *t : kTablesOfOurOwnReached) {
        expectedTables << QString(t).toLower();
        EXPECT_TRUE(db->tableExists(t)) << t;
    }
    // And the tables the file keeps itself, which the rows above reach.
    for (const Schema::Kept &kept : Schema::kept())
        expectedTables << kept.table.toLower();
    // sqlite_master lists the tables that SQLite creates for itself as well, such as the one
    // behind AUTOINCREMENT, so one of those would also have to be expected.
    QStringList inFile;
    const Rows master = db->select("SELECT name FROM sqlite_master WHERE type = 'table'");
    for (int i = 0; i < master.size(); ++i)
        inFile << master.at(i).text(0).toLower();
    // Both lists are in lower case and sorted, so the order of creation plays no part. A missing,
    // an extra or a doubly listed table each makes them differ.
    expectedTables.sort();
    inFile.sort();
    EXPECT_EQ(inFile, expectedTables);
}

TEST(Schema, BuiltInAccountGroupsAndTheGraphPeriodAreSeeded)
{
    // The tree by which the statements add up their accounts.
    const struct
    {
        // A group at the top has "Yes" as primary and an empty parent, a group below it has "No"
        // and the parent's name. Bank Accounts is "No" under Current Assets, which is "Yes" with
        // no parent.
        const char *group;
        const char *primary;
        const char *under;
    } tree[] = {
        {"Capital Account", "Yes", ""},
        {"Reserves & Surplus", "No", "Capital Account"},
        {"Loans (Liability)", "Yes", ""},
        {"Bank O/D Account", "No", "Loans (Liability)"},
        {"Secured Loans", "No", "Loans (Liability)"},
        {"Unsecured Loans", "No", "Loans (Liability)"},
        {"Current Liabilities", "Yes", ""},
        {"Duties & Taxes", "No", "Current Liabilities"},
        {"Provisions/Expenses Payable", "No", "Current Liabilities"},
        {"Sundry Creditors", "No", "Current Liabilities"},
        {"Fixed Assets", "Yes", ""},
        {"Investments", "Yes", ""},
        {"Current Assets", "Yes", ""},
        {"Bank Accounts", "No", "Current Assets"},
        {"Cash-in-hand", "No", "Current Assets"},
        {"Loans & Advances (Asset)", "No", "Current Assets"},
        {"Sundry Debtors", "No", "Current Assets"},
        {"Securities & Deposits (Asset)", "No", "Current Assets"},
        {"Stock-in-hand", "No", "Current Assets"},
        {"Suspense Account", "Yes", ""},
        {"Pre-Operative Expenses", "Yes", ""},
        {"Revenue Accounts", "Yes", ""},
        {"Purchase Accounts", "No", "Revenue Accounts"},
        {"Sale Accounts", "No", "Revenue Accounts"},
        {"Expenses (Direct/Mfg.)", "No", "Revenue Accounts"},
        {"Expenses (Indirect/Admn.)", "No", "Revenue Accounts"},
        {"Income (Direct/Opr.)", "No", "Revenue Accounts"},
        {"Income (Indirect)", "No", "Revenue Accounts"},
        {"Profit & Loss", "Yes", ""},
    };
    // The date is fixed so that the seeded period can be predicted. February 2027 belongs to the
    // year that began in April 2026, so the period checked below starts in the calendar year
    // before the date.
    TestDatabase fixture(QDate(2027, 2, 10));
    auto db = fixture.open();
    // The 29 groups of the tree and the three party groups make 32, so a further seeded group
    // would fail here even though the loops would not look for it.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM AccGroup").toInt(), 32);
    // The same number with main = '1' as without it means that every seeded group carries that
    // value.
    EXPECT_EQ(db->scalar("SELECT count(*) FROM AccGroup WHERE main = '1'").toInt(), 32);
    for (const auto &g : tree) {
        const Rows rows = db->select("SELECT PrimaryGroup, UnderGroup FROM AccGroup "
                                     "WHERE MainGroup = ? AND main = '1'",
                                     {g.group});
        // Exactly one row, so a group seeded twice fails just as a missing one does. The check
        // also guards the reads of the first row below.
        ASSERT_EQ(rows.size(), 1) << g.group;
        EXPECT_EQ(rows.first().text(0), g.primary) << g.group;
        EXPECT_EQ(rows.first().text(1), g.under) << g.group;
    }
    // The party groups hang below the tree's debtors and creditors, so a
    // report that adds up the tree never finds a group without a parent.
    for (const char *party : {"Doctor", "Customer", "Supplier"}) {
        const Rows rows = db->select("SELECT PrimaryGroup, UnderGroup FROM AccGroup "
                                     "WHERE MainGroup = ? AND main = '1'",
                                     {party});
        ASSERT_EQ(rows.size(), 1) << party;
        EXPECT_EQ(rows.first().text(0), "No");
        // The parent's name is read from the row and looked up again, so the test asks that the
        // parent exists once without fixing which one it is.
        EXPECT_EQ(db->scalar("SELECT count(*) FROM AccGroup WHERE MainGroup = ?",
                             {rows.first().text(1)})
                      .toInt(),
                  1);
    }
    // Groups are found in any case of letters, as the windows type them.
    EXPECT_EQ(db->scalar("SELECT MainGroup FROM AccGroup WHERE MainGroup = 'SUNDRY debtors'")
                  .toString(),
              "Sundry Debtors");

    const Rows period = db->select("SELECT * FROM gDate");
    // There must be a single row, or the period would depend on which of them is read first.
    ASSERT_EQ(period.size(), 1);
    EXPECT_EQ(period.first().text("FromDate"), "2026-04-01");
    EXPECT_EQ(period.first().text("ToDate"), "2027-03-31");
    // A merge file is written without seed rows.
    auto merge = Database::open(fixture.writeMergeFile("merge.mdb"), kMergePassword, nullptr);
    // The merge file is opened by its own password and the result can be null, so this check has
    // to come before the first query.
    ASSERT_NE(merge, nullptr);
    EXPECT_EQ(merge->scalar("SELECT count(*) FROM AccGroup").toInt(), 0);
}

TEST(Schema, EveryNameSQLiteReservesIsListedAndQuoted)
{
    TestDatabase fixture;
    auto db = fixture.open();
    // A name that does not parse bare must be on the list, so that every
    // statement built through quoteName works.
    for (const Schema::Table &table : Schema::tables()) {
        for (const Schema::Column &column : table.columns) {
            const QString name = column.name;
            // Preparing is enough to find out whether SQLite accepts the bare name, and no row is
            // needed. A word like Transaction is a keyword and fails to parse. The check runs one
            // way only: a listed name that would parse bare is accepted.
            if (!db->prepare(QString("SELECT %1 FROM %2").arg(name, table.name)).isValid()) {
                EXPECT_TRUE(Schema::reservedNames().contains(name, Qt::CaseInsensitive))
                    << table.name << "." << column.name;
            }
            // The name is used both as a result column and in a condition, since a statement may
            // need it in either position. arg() replaces both occurrences of %1 with the same
            // quoted name.
            EXPECT_TRUE(db->prepare(QString("SELECT %1 FROM %2 WHERE %1 IS NULL")
                                        .arg(Schema::quoteName(name), table.name))
                            .isValid())
                << table.name << "." << column.name;
        }
    }
    // The list is matched in any letter case, but the name keeps the spelling it came with. A name
    // that is not reserved is returned without quotes.
    EXPECT_EQ(Schema::quoteName("transaction"), "\"transaction\"");
    EXPECT_EQ(Schema::quoteName("BillNo"), "BillNo");

    // The payment type of a bill, written and read by name.
    const QString transaction = Schema::quoteName("Transaction");
    // The quoted name goes into the text of the statement because a column name cannot be bound;
    // the values are bound as usual.
    ASSERT_TRUE(db->exec(QString("INSERT INTO Sales (IssueSlipNo, %1, Payment) VALUES (?, ?, ?)")
                             .arg(transaction),
                         {1, "Cash", 250}));
    EXPECT_EQ(
        db->scalar(QString("SELECT sum(Payment) FROM Sales WHERE %1 = 'CASH'").arg(transaction))
            .toDouble(),
        250);
    // The quotes belong to the SQL and not to the name, so the result is read with the plain
    // column name.
    EXPECT_EQ(db->select("SELECT * FROM Sales").first().text("Transaction"), "Cash");
}

namespace {

// A purchase and a payment of one supplier, a sale bill and a receipt of one
// customer, and the batches of the purchase.
class SavedQueries : public DatabaseFixture, public ::testing::Test
{
protected:
    // If an ASSERT in SetUp fails, the test body is not run, so the tests below can count on all
    // of these rows being present.
    void SetUp() override
    {
        const QString sales = QString("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, "
                                      "BillType, NetAmount, Party) VALUES (?,?,?,?,?,?)");
        const QString purchase = "INSERT INTO Purchase (PID, PDate, SName, InvNo, NetAmount) "
                                 "VALUES (?,?,?,?,?)";
        // The later purchase is written first, and further down bill 7 before bill 6. The
        // statements then come out in the right order only because of their ORDER BY and not by
        // the order of insertion.
        ASSERT_TRUE(db().exec(purchase, {2, "2026-05-03", "Ravi Traders", "RT-88", 5000}));
        ASSERT_TRUE(db().exec(purchase, {1, "2026-04-20", "Ravi Traders", "RT-12", 1000}));
        // A payment has no invoice. The view gives its cheque number as both PID and InvNo, so
        // 100000 is what the statement test expects in the two columns.
        ASSERT_TRUE(db().exec("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt, Description) VALUES (?,?,?,?,?)",
                              {100000, "2026-05-10", "Ravi Traders", 1500, "Cheque"}));
        // Both bills carry the same date, so in the customer's statement the number of the bill
        // decides which comes first.
        ASSERT_TRUE(db().exec(sales, {7, "T-7", "2026-05-04", "TAX", 2000, "Mehta Stores"}));
        ASSERT_TRUE(db().exec("INSERT INTO Receipt (ChequeNo, PayDate, Customer, PayAmt, Description) VALUES (?,?,?,?,?)",
                              {100000, "2026-05-12", "Mehta Stores", 500, "Cash"}));
        ASSERT_TRUE(db().exec(sales, {6, "T-6", "2026-05-04", "TAX", 300, "Mehta Stores"}));

        // One item code in two categories shares its batch rows.
        const QString item = "INSERT INTO ItemInfo (ItemCode, Description, Category, "
                             "ReorderLevel) VALUES (?,?,?,?)";
        // Two items with one code differ in reorder level, 10 for TAB and 4 for SYP. A report row
        // that shows 10 has thus found the item by category and code, not by code alone.
        ASSERT_TRUE(db().exec(item, {"P500", "Paracetamol 500", "TAB", 10}));
        ASSERT_TRUE(db().exec(item, {"P500", "Paracetamol Syrup", "SYP", 4}));
        const QString line = "INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, "
                             "Unit, MRP, ExpDate, BatchNo) VALUES (?,?,?,?,?,?,?,?)";
        // Three batches of one item: B1 and B2 come with purchase 2 and B0 with purchase 1. The
        // prices 20, 22 and 18 differ, so a stock value worked out with another batch's price
        // would show.
        ASSERT_TRUE(db().exec(line, {2, "TAB", "P500", 100, "STRIP", 20, "2026-06-30", "B1"}));
        ASSERT_TRUE(db().exec(line, {2, "TAB", "P500", 50, "STRIP", 22, "2027-01-31", "B2"}));
        ASSERT_TRUE(db().exec(line, {1, "TAB", "P500", 10, "STRIP", 18, "2026-05-31", "B0"}));
        // The values go in by position: Location, BatchNo, ItemCode, Quantity. Location holds the
        // expiry date of the matching purchase line here.
        const QString batch = "INSERT INTO LocationItem VALUES (?,?,?,?)";
        ASSERT_TRUE(db().exec(batch, {"2026-06-30", "B1", "P500", 60}));
        // The same batch as the next row, written in lower case. The two quantities, 30 and 5,
        // must be added up to 35.
        ASSERT_TRUE(db().exec(batch, {"2027-01-31", "b2", "P500", 30}));
        ASSERT_TRUE(db().exec(batch, {"2027-01-31", "B2", "P500", 5}));
        // A batch that is sold out keeps its row with a quantity of 0, so reports of stock have to
        // filter on the quantity and not on whether a row exists.
        ASSERT_TRUE(db().exec(batch, {"2026-05-31", "B0", "P500", 0}));
    }
};

} // namespace

// For a supplier, purchases stand in Debit and payments in Credit. The balance is 1000 + 5000 -
// 1500 = 4500, and the name is asked for in other letter cases than it was stored in.
TEST_F(SavedQueries, SupplierBalanceAndStatementRunOnDebitLessCredit)
{
    // The purchase window's balance of the chosen supplier.
    EXPECT_EQ(db().scalar("select SUM(DEBIT)-SUM(CREDIT) from VW_AccountDetails "
                          "where Sname='RAVI TRADERS'")
                  .toDouble(),
              4500);

    // The supplier balance sheet: suppliers only, one line each.
    const Rows sheet = db().select("select SName, sum(debit),sum(credit),sum(debit)-sum(credit) "
                                   "as balance from VW_AccountDetails "
                                   "where Type IN('PURCHASE','PAYMENT') group by SName");
    // The filter on Type keeps sales and receipts out, so Mehta Stores gets no line although the
    // view holds rows for it.
    ASSERT_EQ(sheet.size(), 1);
    EXPECT_EQ(sheet.first().text(0), "Ravi Traders");
    // Both purchases add up to 6000, set against the one payment of 1500.
    EXPECT_EQ(sheet.first().number(1), 6000);
    EXPECT_EQ(sheet.first().number(2), 1500);
    EXPECT_EQ(sheet.first().number("balance"), 4500);

    // The supplier's statement in date order, the balance growing with Debit.
    const Rows rows = db().select("SELECT SName, PDate, InvNo, PID, Type, Debit, Credit "
                                  "FROM VW_AccountDetails WHERE SName = ? ORDER BY PDate, InvNo",
                                  {"ravi traders"});
    ASSERT_TRUE(rows.ok()) << rows.error().toStdString();
    // The balance in each line is the running total after that row: 1000, then 1000 + 5000 = 6000,
    // then 6000 - 1500 = 4500. One wrong amount therefore shows in every later line too.
    const struct
    {
        const char *date;
        const char *invoice;
        int id;
        const char *type;
        double balance;
    } expected[] = {
        {"2026-04-20", "RT-12", 1, "PURCHASE", 1000},
        {"2026-05-03", "RT-88", 2, "PURCHASE", 6000},
        {"2026-05-10", "100000", 100000, "PAYMENT", 4500},
    };
    // The number of rows is settled before the loop, which uses the same index for the rows and
    // for the expected lines.
    ASSERT_EQ(rows.size(), 3);
    double balance = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const Row r = rows.at(i);
        balance += r.number("Debit") - r.number("Credit");
        EXPECT_EQ(r.text("PDate"), expected[i].date);
        EXPECT_EQ(r.text("InvNo"), expected[i].invoice);
        EXPECT_EQ(r.value("PID").toInt(), expected[i].id);
        EXPECT_EQ(r.text("Type"), expected[i].type);
        // The amounts are whole numbers, which a double holds exactly, so they can be compared
        // without a tolerance.
        EXPECT_EQ(balance, expected[i].balance);
    }
    // The view's Type also compares without regard to case: 'purchase' finds the two rows that
    // read PURCHASE.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM VW_AccountDetails WHERE Type = 'purchase'").toInt(),
              2);
}

// A customer's side is turned round: bills stand in Credit and receipts in Debit, so the balance
// owed grows with Credit. The same columns serve both parties, and the sign has to be chosen by
// the kind of party.
TEST_F(SavedQueries, CustomerStatementRunsOnCreditLessDebitAndTheGraphSplitsTheSides)
{
    const Rows rows = db().select("Select * from vw_accountDetails where SName='Mehta Stores' "
                                  "order by PDate, PID");
    ASSERT_EQ(rows.size(), 3);
    // Bill 6 opens with 300, bill 7 of the same day brings it to 2300, and the receipt of 500
    // leaves 1800.
    const struct
    {
        int id;
        const char *type;
        double balance;
    } expected[] = {
        {6, "SALE", 300},
        {7, "SALE", 2300},
        {100000, "RECEIPT", 1800},
    };
    double balance = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const Row r = rows.at(i);
        balance += r.number("Credit") - r.number("Debit");
        EXPECT_EQ(r.value("PID").toInt(), expected[i].id);
        EXPECT_EQ(r.text("Type"), expected[i].type);
        EXPECT_EQ(balance, expected[i].balance);
    }
    // For a bill the view's InvNo is the bill number, while PID is the slip number.
    EXPECT_EQ(rows.at(0).text("InvNo"), "T-6");

    // The graph: purchases in Debit, sales in Credit, by day.
    const Rows days = db().select("select PDate, sum(Debit) as Debit, Sum(Credit) as Credit "
                                  "from VW_AccountDetails where Type IN('PURCHASE','SALE') "
                                  "AND PDate BETWEEN ? AND ? GROUP BY pDate",
                                  {"2026-05-01", "2026-05-31"});
    // May has entries on more days than these two, but the payment and the receipt are left out by
    // Type, and the purchase of 20 April lies before the range.
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days.at(0).text("PDate"), "2026-05-03");
    EXPECT_EQ(days.at(0).number("Debit"), 5000);
    EXPECT_EQ(days.at(1).text("PDate"), "2026-05-04");
    // Both bills of 4 May are added together, 2000 + 300.
    EXPECT_EQ(days.at(1).number("Credit"), 2300);
}

// The view gives a row for a batch that was purchased, with stock added up from LocationItem and
// the value worked out from the MRP. The supplier and the date are not taken from the view here;
// the query joins Purchase by PID to get them.
TEST_F(SavedQueries, ItemDetailsGiveEachPurchasedBatchWithItsStock)
{
    // The expiry report: batches in stock expiring on or before a date.
    const Rows expiring = db().select(
        "SELECT DISTINCT I.PID, P.PDate,P.SName, I.Category,I.ItemCode,Description,I.unit,"
        "I.BatchNo ,I.MRP,I.ExpDate,I.StockQty, I.StockValue,ReorderLevel "
        "FROM VW_ItemDetails I, Purchase P WHERE P.PID=I.PID and I.StockQty >0 "
        "AND I.ExpDate <= ? Order By Description,I.ExpDate",
        {"2027-01-31"});
    ASSERT_TRUE(expiring.ok()) << expiring.error().toStdString();
    ASSERT_EQ(expiring.size(), 2); // B0 is sold out
    // Both rows have the same description, so the expiry date decides the order: B1 ends in June
    // 2026, before B2 in January 2027.
    const Row b1 = expiring.at(0);
    EXPECT_EQ(b1.text("BatchNo"), "B1");
    EXPECT_EQ(b1.text("SName"), "Ravi Traders");
    EXPECT_EQ(b1.text("Description"), "Paracetamol 500");
    EXPECT_EQ(b1.text("unit"), "STRIP");
    EXPECT_EQ(b1.number("StockQty"), 60);
    // 60 in stock at an MRP of 20 make 1200. The quantity is what is left and not the 100 that
    // were bought.
    EXPECT_EQ(b1.number("StockValue"), 1200);
    EXPECT_EQ(b1.number("ReorderLevel"), 10);
    // Both rows of batch B2 count, whatever the case of the batch number.
    const Row b2 = expiring.at(1);
    // The batch number is spelled as on the purchase line, although one of its stock rows has it
    // as b2.
    EXPECT_EQ(b2.text("BatchNo"), "B2");
    // The two stock rows of the batch, 30 and 5, count as one batch, and the value below follows
    // from their sum.
    EXPECT_EQ(b2.number("StockQty"), 35);
    EXPECT_EQ(b2.number("StockValue"), 35 * 22);
    // This batch expires on the very day the report asks for, so the limit includes its own date.
    EXPECT_EQ(b2.text("ExpDate"), "2027-01-31");

    // The syrup of the same code was never bought: no row of its own.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM VW_ItemDetails WHERE Category = 'SYP'").toInt(), 0);
}

// A statement that reads a whole table gets slower with each year of bills kept in the file. The
// test reads the plan instead of measuring time, so it gives the same answer on a slow machine and
// needs no large set of data.
TEST(Schema, PathsOverYearsOfDataUseAnIndex)
{
    const struct
    {
        // Names the case in a failure message, as the plan's steps alone do not tell which
        // statement they belong to.
        const char *what;
        // The statements include UPDATE and DELETE, since finding the rows to change can scan a
        // table just as a SELECT can.
        const char *sql;
        // One value for each question mark, in order. The pattern para% matters to the plan:
        // SQLite can turn a LIKE into a range of an index only if the pattern begins with fixed
        // text.
        QVariantList values;
    } cases[] = {
        {"ledger of one account over a period",
         "SELECT * FROM AccountLedger WHERE AccName = ? AND BillDate BETWEEN ? AND ? "
         "ORDER BY BillDate",
         {"Cash", "2026-04-01", "2027-03-31"}},
        {"postings of one document",
         "DELETE FROM AccountLedger WHERE Type = ? AND BillType = ? AND BillNo = ?",
         {"Sale", "TAX", "T-1"}},
        {"lines of one bill", "SELECT * FROM SaleItems WHERE IssueSlipNo = ?", {7}},
        {"one line of a bill",
         "UPDATE SaleItems SET Quantity = Quantity + 1 WHERE IssueSlipNo = ? AND ItemCode = ? "
         "AND Category = ? AND BatchNo = ?",
         {7, "P500", "TAB", "B1"}},
        {"bill by type and number", "SELECT * FROM Sales WHERE BillNo = ? AND BillType = ?",
         {"T-1", "TAX"}},
        {"bills of a day", "SELECT * FROM Sales WHERE BillDate = ?", {"2026-05-04"}},
        {"lines of one purchase", "SELECT * FROM PurchaseItems WHERE PID = ?", {2}},
        {"stock of one batch",
         "SELECT sum(Quantity) FROM LocationItem WHERE ItemCode = ? AND BatchNo = ?",
         {"P500", "B1"}},
        {"one item", "SELECT * FROM ItemInfo WHERE ItemCode = ? AND Category = ?",
         {"P500", "TAB"}},
        {"items by description", "SELECT * FROM ItemInfo WHERE Description LIKE ?", {"para%"}},
        {"item codes of a category", "SELECT ItemCode FROM ItemInfo WHERE Category = ?",
         {"TAB"}},
        {"raw materials of a finished good",
         "SELECT * FROM ProductComposition WHERE itemcode = ? AND category = ?", {"F1", "SYP"}},
        {"one ledger", "SELECT GroupName FROM LedgerGroup WHERE Name = ?", {"Cash"}},
        {"balance of one supplier",
         "SELECT SUM(DEBIT)-SUM(CREDIT) FROM VW_AccountDetails WHERE SName = ?", {"Ravi"}},
        {"batches of one item in stock",
         "SELECT * FROM VW_ItemDetails WHERE ItemCode = ? AND StockQty > 0", {"P500"}},
        {"one supplier", "UPDATE SupplierInfo SET remarks = ? WHERE sname = ?", {"", "Ravi"}},
        {"one company of the address book", "DELETE FROM AddressBook WHERE companyname = ?",
         {"Ravi"}},
        {"companies of a state", "SELECT * FROM AddressBook WHERE state = ?", {"Kerala"}},
        {"companies of a city", "SELECT * FROM AddressBook WHERE city = ?", {"Kochi"}},
    };
    // The large tables stay empty, which is enough here because the plan is made from the
    // statement and the indexes.
    TestDatabase fixture;
    auto db = fixture.open();
    for (const auto &c : cases) {
        const QStringList plan = planOf(*db, c.sql, c.values);
        // The loop below would pass without a single check if the plan were empty, so a statement
        // that could not be planned has to stop the test here.
        ASSERT_FALSE(plan.isEmpty()) << c.what;
        // A step that finds rows through an index or a rowid begins with SEARCH and passes. A SCAN
        // that mentions a SUBQUERY is let through, as it walks the result of an inner query and
        // not a stored table; the tables inside that query have steps of their own.
        for (const QString &step : plan) {
            // A full pass over a table (with or without an index) is a scan.
            EXPECT_FALSE(step.startsWith("SCAN") && !step.contains("SUBQUERY"))
                << c.what << ": " << step.toStdString();
        }
    }
}
