#include "MergeFixture.h"

#include "core/DocumentKinds.h"
#include "core/FileUpgrade.h"
#include "core/Schema.h"
#include "core/StatementTrace.h"
#include "support/BooksCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <set>


namespace {

class DatabaseMergeTest : public MergeFixture, public ::testing::Test
{
protected:
    const MergeReport::Table &counts(const MergeReport &report, const char *table)
    {
        const MergeReport::Table *found = report.find(QLatin1String(table));
        EXPECT_NE(found, nullptr) << table;
        static const MergeReport::Table none;
        return found ? *found : none;
    }
};

// Added, replaced, kept and equal of a table.
QList<qint64> figures(const MergeReport::Table &table)
{
    return {table.added, table.replaced, table.kept, table.equal};
}

} // namespace

TEST_F(DatabaseMergeTest, EveryStageReadsTheColumnsOfItsTableInOrder)
{
    int previous = 0;
    for (const DatabaseMerge::Stage &stage : DatabaseMerge::stages()) {
        const Schema::Table *table = Schema::findTable(stage.table);
        ASSERT_NE(table, nullptr) << stage.table.toStdString();
        ASSERT_EQ(stage.columns.size(), table->columns.size()) << stage.table.toStdString();
        for (size_t i = 0; i < stage.columns.size(); ++i)
            EXPECT_EQ(stage.columns[i].column, QLatin1String(table->columns[i].name))
                << stage.table.toStdString();
        EXPECT_GT(stage.number, previous);
        EXPECT_LE(stage.number, DatabaseMerge::kStageCount);
        previous = stage.number;
    }
}

// Each kind of document of the register is brought in by a stage of each of
// its tables, numbered as the register says, or is one the merge takes none
// of; a kind added to the register without its stages fails here.
TEST(MergeStages, EveryTableOfEveryKindTheMergeTakesHasItsStage)
{
    using DocumentKinds::Id;
    // Kept by their own windows and not the other shop's to bring: a day's
    // cash count, and the C forms the customers gave this shop.
    const std::set<Id> notTaken{Id::CashSheet, Id::CForm};
    std::set<int> numbers;
    for (const DatabaseMerge::Stage &stage : DatabaseMerge::stages())
        EXPECT_TRUE(numbers.insert(stage.number).second) << stage.number;
    EXPECT_EQ(int(numbers.size()), DatabaseMerge::kStageCount);
    for (const DocumentKinds::Kind &kind : DocumentKinds::kinds()) {
        SCOPED_TRACE(kind.name.toStdString());
        EXPECT_EQ(kind.merged(), !notTaken.count(kind.id));
        for (const DocumentKinds::Table &table : kind.tables) {
            EXPECT_EQ(table.mergeStage != 0, kind.merged()) << table.name.toStdString();
            const auto stage = std::find_if(
                DatabaseMerge::stages().begin(), DatabaseMerge::stages().end(),
                [&table](const DatabaseMerge::Stage &s) { return s.table == table.name; });
            if (kind.merged()) {
                ASSERT_NE(stage, DatabaseMerge::stages().end()) << table.name.toStdString();
                EXPECT_EQ(stage->number, table.mergeStage);
            }
        }
    }
}

// A file written before production recorded its takings merges; its
// vouchers come in without a record and reverse by the bill of materials.
TEST_F(DatabaseMergeTest, AnOlderFileWithoutTheProductionTakingsMerges)
{
    otherExec("DROP TABLE ProductionMaterials");
    otherExec("INSERT INTO ProductionDetails (Location, PCode, PDate, Category, ItemCode, Quantity)"
              " VALUES ('Works', 4, '2026-04-10', 'OWN', 'F1', 3)");
    const Loaded<MergeReport> report = merge();
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    EXPECT_EQ(rows("SELECT PCode, ItemCode, Quantity FROM ProductionDetails"),
              QStringList{"4|F1|3"});
    EXPECT_EQ(count("ProductionMaterials"), 0);
}

TEST_F(DatabaseMergeTest, PartiesAreAddedByTheirTrimmedNameWithTheirValuesReadAsTheyAre)
{
    exec("INSERT INTO Customers (cname, openingBal) VALUES ('RAVI', 10)");
    otherExec("INSERT INTO Customers VALUES ('Ravi ', 'x', 'x', 'x', 'x', 'x', 5, 'x', 0, 0), "
              "('Meena', '98', 'M', 'Main Rd', 'Pune', 'T1', '12.50', 'r', '500', NULL), "
              "('Sita', NULL, NULL, NULL, NULL, NULL, 'abc', NULL, NULL, '2.5%')");
    otherExec("INSERT INTO SupplierInfo VALUES ('D''Souza', '1', 'P', 'T', 'A', 'R', '9x', NULL)");
    otherExec("INSERT INTO AddressBook (companyname, CST, contactno4, PrivateMarka) VALUES "
              "('O''Brien & Co', '27AB/12', '022-123', 'XYZ')");

    const Loaded<MergeReport> report = merge();
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    EXPECT_EQ(rows("SELECT cname, openingBal, CreditLimit, Discount FROM Customers ORDER BY cname"),
              (QStringList{"Meena|12.5|500|0", "RAVI|10|<null>|<null>", "Sita|0|0|2.5"}));
    EXPECT_EQ(rows("SELECT * FROM SupplierInfo"),
              QStringList{"D'Souza|1|P|T|A|R|9|<null>"});
    EXPECT_EQ(rows("SELECT companyname, CST, contactno4, PrivateMarka FROM AddressBook"),
              QStringList{"O'Brien & Co|27AB/12|022-123|XYZ"});
    EXPECT_EQ(figures(counts(*report, "Customers")), (QList<qint64>{2, 0, 1, 0}));
    EXPECT_EQ(counts(*report, "Customers").keptKeys, QStringList{"Ravi"});
}

TEST_F(DatabaseMergeTest, ASlipOfAnotherSaleComesInUnderTheNextFreeSlipAndTheCounterTakesTheGreatest)
{
    for (int slip = 1; slip <= 30; ++slip)
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (?, 'Ravi', '2026-04-01', '')", {slip});
    exec("UPDATE settings SET issueslipno = 60");
    for (int slip = 1; slip <= 45; ++slip)
        otherExec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (?, ?, ?, '')",
                  {slip, slip == 12 ? "Meena" : "Ravi",
                   slip == 12 ? "2026-05-09" : "2026-04-01"});

    const Loaded<MergeReport> report = merge();
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    EXPECT_EQ(count("IssueSlips"), 46);
    EXPECT_EQ(rows("SELECT CName, IDate FROM IssueSlips WHERE IssueSlipNo IN (12, 46)"),
              (QStringList{"Ravi|2026-04-01", "Meena|2026-05-09"}));
    EXPECT_EQ(db().scalar("SELECT issueslipno FROM settings").toInt(), 46);
    // The slips of one sale in both files are there already: a file that
    // names its documents by no identity, told by what they say, as the
    // report names them.
    EXPECT_EQ(figures(counts(*report, "IssueSlips")), (QList<qint64>{16, 0, 0, 29}));
    EXPECT_TRUE(report->text().contains("slip 12 -> 46")) << report->text().toStdString();
    EXPECT_TRUE(report->text().contains(
        "The other file names its documents by no identity: found here by what they say"
        " (party, day, lines and amounts), kept once: slip 1, slip 2, slip 3,"))
        << report->text().toStdString();
}

// The slips of both files are read in step: a number either file holds in
// any table of the bills (a slip, a bill, lines, here a return too) is
// found whichever tables hold the numbers around it, and a number stored as
// no whole number is read as its leading one.
TEST_F(DatabaseMergeTest, EachSlipIsFoundWhicheverTablesOfEitherFileHoldIt)
{
    const auto slip = [](Database &file, int number, const char *party) {
        EXPECT_TRUE(file.exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (?, ?, '2026-04-01', '')",
                              {number, QLatin1String(party)}));
    };
    const auto bill = [](Database &file, int number) {
        EXPECT_TRUE(file.exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillType, NetAmount)"
                              " VALUES (?, ?, 'RETAIL', 10)",
                              {number, QStringLiteral("R/%1").arg(number)}));
    };
    const auto line = [](Database &file, int number) {
        EXPECT_TRUE(file.exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity,"
                              " BatchNo) VALUES (?, 'TAB', 'P1', 1, 'B1')",
                              {number}));
    };
    // Here: 2 and 8 are the other file's sales too; 3 holds only a return,
    // 5 only a line, 6 another party's slip.
    for (int number : {2, 6, 8})
        slip(db(), number, "Ravi");
    bill(db(), 2);
    bill(db(), 8);
    exec("INSERT INTO Cust_Replacement (IssueSlipNo, ItemCode, Quantity, Total) VALUES"
         " (3, 'P1', 1, 5)");
    line(db(), 5);
    // There: 1 only a line, 4 only a bill, 7 and 9 new slips.
    for (int number : {2, 8})
        slip(other(), number, "Ravi");
    for (int number : {3, 5, 7, 9})
        slip(other(), number, "Meena");
    slip(other(), 6, "Sita");
    for (int number : {2, 3, 4, 8})
        bill(other(), number);
    line(other(), 1);
    otherExec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (13.5, 'Odd', '2026-04-01', '')");

    const Loaded<MergeReport> report = merge();
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    EXPECT_TRUE(report->text().contains("Bills brought in under new numbers (old -> new): "
                                        "slip 3 -> 14, slip 5 -> 15, slip 6 -> 16."))
        << report->text().toStdString();
    EXPECT_EQ(rows("SELECT IssueSlipNo, CName FROM IssueSlips ORDER BY 1"),
              (QStringList{"2|Ravi", "6|Ravi", "7|Meena", "8|Ravi", "9|Meena", "13.5|Odd",
                           "14|Meena", "15|Meena", "16|Sita"}));
    EXPECT_EQ(rows("SELECT IssueSlipNo, BillNo FROM Sales ORDER BY 1"),
              (QStringList{"2|R/2", "4|R/4", "8|R/8", "14|R/3"}));
    EXPECT_EQ(rows("SELECT IssueSlipNo FROM SaleItems ORDER BY 1"), (QStringList{"1", "5"}));
    EXPECT_EQ(figures(counts(*report, "IssueSlips")), (QList<qint64>{6, 0, 0, 2}));
}

TEST_F(DatabaseMergeTest, AVoucherOfAnotherDocumentComesInUnderTheNextFreeNumberWithItsPair)
{
    exec("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt, Description) VALUES (100004, '2026-04-01', 'Medi Supply', 250, 'Rent')");
    exec("INSERT INTO PaymentMade (ChequeNo, PayDate, Supplier, PayAmt, Description) VALUES (7, '2026-04-01', 'Medi Supply', 250, 'Cheque')");
    otherExec("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt, Description) VALUES (100004, '2026-05-02', '  Cash  ', 90, 'Freight')");
    otherExec("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt, Description) VALUES (100005, '2026-05-03', 'Bank  ', 40, 'Fee')");
    otherExec("INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName,"
              " Debit, Credit) VALUES ('2026-05-02', 'Payment', 'Payment', '100004',"
              " 'Indirect Expenses', 'Freight', 90, 0), ('2026-05-02', 'Payment', 'Payment',"
              " '100004', 'Cash-in-hand', 'Cash', 0, 90)");
    otherExec("INSERT INTO PaymentMade (ChequeNo, PayDate, Supplier, PayAmt, Description) VALUES (7, '2026-05-02', 'Medi Supply  ', 90, 'Part')");
    otherExec("INSERT INTO PaymentMade (ChequeNo, PayDate, Supplier, PayAmt, Description) VALUES (8, '2026-05-02', 'Medi Supply  ', 30, NULL)");
    otherExec("INSERT INTO Receipt (ChequeNo, PayDate, Customer, PayAmt, Description) VALUES (4, '2026-05-02', 'Ravi', 15, 'NA')");

    const Loaded<MergeReport> report = merge();
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    EXPECT_EQ(rowsOf("Payment"), (QStringList{"100004|2026-04-01|Medi Supply|250|Rent",
                                              "100006|2026-05-02|  Cash  |90|Freight",
                                              "100005|2026-05-03|Bank  |40|Fee"}));
    EXPECT_EQ(rowsOf("PaymentMade"), (QStringList{"7|2026-04-01|Medi Supply|250|Cheque",
                                                  "9|2026-05-02|Medi Supply  |90|Part",
                                                  "8|2026-05-02|Medi Supply  |30|<null>"}));
    EXPECT_EQ(figures(counts(*report, "Payment")), (QList<qint64>{2, 0, 0, 0}));
    EXPECT_EQ(rows("SELECT BillNo, AccName, Debit, Credit FROM AccountLedger ORDER BY rowid"),
              (QStringList{"100006|Freight|90|0", "100006|Cash|0|90"}));
    EXPECT_TRUE(report->text().contains("100004 -> 100006")) << report->text().toStdString();
    EXPECT_TRUE(report->text().contains("7 -> 9")) << report->text().toStdString();
    // Every voucher comes in, a receipt as a payment.
    EXPECT_EQ(rowsOf("Receipt"), QStringList{"4|2026-05-02|Ravi|15|NA"});
    expectBooksBalance(db());
}

TEST_F(DatabaseMergeTest, ItemsAndMastersAreOnlyAddedAndABatchOfBothAddsTheOtherQuantity)
{
    exec("INSERT INTO ItemInfo (ItemCode, Category, Description, Quantity) VALUES "
         "('P7', 'TAB', 'Paracetamol', 5)");
    exec("INSERT INTO LocationItem VALUES ('2027-03-01', 'B1', 'P7', 5)");
    exec("INSERT INTO Tax VALUES ('GST 12', 12)");
    exec("INSERT INTO UnitMaster VALUES ('BOX', 'STRIP', 10)");
    otherExec("INSERT INTO ItemInfo (ItemCode, Category, Description, Quantity) VALUES "
              "('P7', 'SYP', 'Other syrup', 40)");
    otherExec("INSERT INTO ItemInfo VALUES ('C9', 'Cough Syrup', 'BTL', 12, 85, 5, '4x', 0, "
              "'60.5', NULL, ' SYP ', '3', 70, 90, 0, 'GST 12', 'R2')");
    otherExec("INSERT INTO LocationItem VALUES ('2027-03-01', 'B1', 'P7', 2), "
              "('2027-04-01', 'B1', 'P7', 3), ('2028-01-01', 'K1', 'C9', '12 strips')");
    otherExec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity, Rate, Exp)"
              " VALUES ('B1', 'TAB', 'P7', 2, 4, '2027-03-01')");
    otherExec("INSERT INTO ItemSupplier VALUES ('TAB', 'P7', 'Medi Supply')");
    otherExec("INSERT INTO Location VALUES ('Shop', 'Main Rd', '1', 'Yes', 'No')");
    otherExec("INSERT INTO Tax VALUES ('GST 12', 18), ('GST 5', 5)");
    otherExec("INSERT INTO UnitMaster VALUES ('BOX', 'TAB', 100), ('BTL', 'ML', 100)");

    const Loaded<MergeReport> report = merge();
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    // The other shop's P7 is a syrup, an item of its own beside this shop's
    // tablets of that code.
    EXPECT_EQ(rowsOf("ItemInfo"),
              (QStringList{"P7|Paracetamol|<null>|10|<null>|<null>|<null>|<null>|<null>|<null>|"
                           "TAB|<null>|<null>|<null>|<null>|<null>|<null>",
                           "C9|Cough Syrup|BTL|12|85|5|4|0|60.5|0|SYP|3|70|90|0|GST 12|R2",
                           "P7|Other syrup|<null>|0|<null>|<null>|0|<null>|0|0|SYP|0|0|0|0|"
                           "<null>|<null>"}));
    // The batch of both files holds both shops' stock, with both opening rows.
    EXPECT_EQ(rowsOf("LocationItem"),
              (QStringList{"2027-03-01|B1|P7|7", "2027-04-01|B1|P7|3", "2028-01-01|K1|C9|12"}));
    EXPECT_EQ(rowsOf("OpeningStock"), QStringList{"B1|TAB|P7|2|4|2027-03-01"});
    EXPECT_EQ(rowsOf("ItemSupplier"), QStringList{"TAB|P7|Medi Supply"});
    EXPECT_EQ(rowsOf("Location"), QStringList{"Shop|Main Rd|1|Yes|No"});
    EXPECT_EQ(rowsOf("Tax"), (QStringList{"GST 12|12", "GST 5|5"}));
    EXPECT_EQ(rowsOf("UnitMaster"), (QStringList{"BOX|STRIP|10", "BTL|ML|100"}));
    EXPECT_EQ(counts(*report, "ItemInfo").keptKeys, QStringList{});
    EXPECT_EQ(counts(*report, "LocationItem").replacedKeys, QStringList{"P7 / B1 / 2027-03-01"});
    EXPECT_EQ(counts(*report, "Tax").keptKeys, QStringList{"GST 12"});
}

// One code kept in two categories, each with its own batch: the stock a
// batch takes from the other file counts in the category it belongs to.
TEST_F(DatabaseMergeTest, AnItemOfTwoCategoriesTakesTheStockOfItsBatchesInEach)
{
    exec("INSERT INTO ItemInfo (ItemCode, Category, Quantity) VALUES ('P7', 'TAB', 5),"
         " ('P7', 'SYP', 7), ('Q1', 'TAB', 4)");
    exec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity) VALUES"
         " ('B1', 'TAB', 'P7', 5), ('S1', 'SYP', 'P7', 7), ('Q', 'TAB', 'Q1', 4)");
    exec("INSERT INTO LocationItem VALUES ('2027-03-01', 'B1', 'P7', 5),"
         " ('2027-05-01', 'S1', 'P7', 7), ('2027-05-01', 'Q', 'Q1', 4)");
    otherExec("INSERT INTO ItemInfo (ItemCode, Category, Quantity) VALUES ('P7', 'TAB', 2),"
              " ('P7', 'SYP', 10)");
    otherExec("INSERT INTO LocationItem VALUES ('2027-03-01', 'B1', 'P7', 2),"
              " ('2027-05-01', 'S1', 'P7', 9)");
    otherExec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity) VALUES"
              " ('B1', 'TAB', 'P7', 2), ('S1', 'SYP', 'P7', 9)");
    expectBooksBalance(db());

    const Loaded<MergeReport> report = merge();
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    EXPECT_EQ(rowsOf("LocationItem"),
              (QStringList{"2027-03-01|B1|P7|7", "2027-05-01|S1|P7|16", "2027-05-01|Q|Q1|4"}));
    const Rows stock = db().select(
        "SELECT ItemCode, Category, Quantity FROM ItemInfo ORDER BY ItemCode, Category");
    QStringList items;
    for (int i = 0; i < stock.size(); ++i)
        items << stock.at(i).text(0) + '|' + stock.at(i).text(1) + '|' + stock.at(i).text(2);
    EXPECT_EQ(items, (QStringList{"P7|SYP|16", "P7|TAB|7", "Q1|TAB|4"}));
    expectBooksBalance(db());
}

// A purchase of the other file on an invoice of SUP A this file holds comes
// in beside it under the next id, named in the report and recorded; a file
// written before such purchases were recorded gains the table.
TEST_F(DatabaseMergeTest, APurchaseOnAnInvoiceHeldHereIsNamedAndRecorded)
{
    exec("DROP TABLE SharedInvoices");
    for (Database *file : {&db(), &other()}) {
        const double quantity = file == &db() ? 5 : 7;
        ASSERT_TRUE(file->exec("INSERT INTO PurchaseMaster (PID, PDate, SName)"
                               " VALUES (100, '2026-05-01', 'SUP A')"));
        ASSERT_TRUE(file->exec("INSERT INTO Purchase (PID, PDate, SName, NetAmount, InvNo)"
                               " VALUES (100, '2026-05-01', 'SUP A', ?, 'INV100')",
                               {quantity * 10}));
        ASSERT_TRUE(file->exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, BatchNo,"
                               " Quantity, Total) VALUES (100, 'TAB', 'A1', 'B1', ?, ?)",
                               {quantity, quantity * 10}));
    }
    otherExec("INSERT INTO PurchaseMaster (PID, PDate, SName) VALUES (101, '2026-05-02', 'SUP A')");
    otherExec("INSERT INTO Purchase (PID, PDate, SName, NetAmount, InvNo)"
              " VALUES (101, '2026-05-02', 'SUP A', 20, 'INV101')");

    const Loaded<MergeReport> report = merge();
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    ASSERT_EQ(report->sharedInvoices().size(), 1u);
    EXPECT_TRUE(report->text().contains("Invoice INV100 of SUP A: the other file's purchase 100,"
                                        " here purchase 102, beside purchase 100"))
        << report->text().toStdString();
    EXPECT_EQ(rows("SELECT PID, InvNo FROM Purchase ORDER BY PID"),
              (QStringList{"100|INV100", "101|INV101", "102|INV100"}));
    EXPECT_EQ(rowsOf("SharedInvoices"), QStringList{"102|SUP A|INV100"});
}

// Batch B5 of X1 in both files, the other file's an opening batch of CAP
// (its items held in CAP alone): where B5 counts in TAB here, a batch row
// would serve both, and the merge is refused before anything changes.
struct BatchCategoryCase
{
    const char *name;
    bool namedHere;       // this file's B5 an opening batch of TAB, else typed in
    double stockHere;
    const char *theirs;   // the category the other file's opening row names
    bool olderOther;      // the other file written before corrections were kept
    bool refused;
};

class MergeBatchCategories : public DatabaseMergeTest,
                             public ::testing::WithParamInterface<BatchCategoryCase>
{
};

TEST_P(MergeBatchCategories, ABatchOfAnotherCategoryHereIsRefused)
{
    const BatchCategoryCase &c = GetParam();
    exec("INSERT INTO ItemInfo (ItemCode, Category, Quantity) VALUES ('X1', 'TAB', ?)",
         {c.stockHere});
    exec("INSERT INTO LocationItem VALUES ('2027-03-01', 'B5', 'X1', ?)", {c.stockHere});
    if (c.namedHere)
        exec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity, Rate, Exp)"
             " VALUES ('B5', 'TAB', 'X1', ?, 4, '2027-03-01')",
             {c.stockHere});
    otherExec("INSERT INTO ItemInfo (ItemCode, Category, Quantity) VALUES ('X1', 'CAP', 4)");
    otherExec("INSERT INTO LocationItem VALUES ('2027-03-01', 'B5', 'X1', 4)");
    otherExec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity, Rate, Exp)"
              " VALUES ('B5', ?, 'X1', 4, 4, '2027-03-01')",
              {QLatin1String(c.theirs)});
    if (c.olderOther)
        otherExec("DROP TABLE StockMovement");
    const QStringList before = everything();

    const Loaded<MergeReport> report = merge();
    if (c.refused) {
        ASSERT_FALSE(report.ok());
        EXPECT_EQ(report.error(),
                  QStringLiteral("Batches of the other file belong to another category here, and a"
                                 " batch row serves one category: batch B5 of item X1 (category"
                                 " %1 in the other file, TAB here). Merged, their stock would"
                                 " count under another item. Give such a batch another number in"
                                 " one of the files, then merge again.")
                      .arg(QLatin1String(c.theirs)));
        EXPECT_EQ(everything(), before);
        return;
    }
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    EXPECT_EQ(rows("SELECT Category, Quantity FROM ItemInfo ORDER BY Category"),
              (QStringList{QStringLiteral("CAP|%1").arg(QLatin1String(c.theirs) == "CAP" ? 4 : 0),
                           QStringLiteral("TAB|%1").arg(c.stockHere
                                                        + (QLatin1String(c.theirs) == "TAB" ? 4 : 0))}));
    expectBooksBalance(db());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeBatchCategories,
    ::testing::Values(BatchCategoryCase{"BoughtHereUnderAnother", true, 10, "CAP", false, true},
                      BatchCategoryCase{"FromAnOlderFile", true, 10, "CAP", true, true},
                      // Its stock here would move to CAP's.
                      BatchCategoryCase{"TypedInHere", false, 10, "CAP", false, true},
                      // Nothing here counts in it.
                      BatchCategoryCase{"EmptyAndUnnamedHere", false, 0, "CAP", false, false},
                      // The other file names TAB, which its items lack.
                      BatchCategoryCase{"OfTheSameCategory", true, 10, "TAB", false, false}),
    [](const ::testing::TestParamInfo<BatchCategoryCase> &info) {
        return std::string(info.param.name);
    });

TEST_F(DatabaseMergeTest, AReturnFollowsItsOwnBillAndAReturnOfNoBillIsListed)
{
    const auto bill = [](Database &file, const char *party, const char *day, double returned) {
        const QString pair = QStringLiteral(
            "INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName, Debit,"
            " Credit) VALUES (?, 'Sale', ?, ?, ?, ?, ?, ?)");
        EXPECT_TRUE(file.exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (9, ?, ?, '')",
                              {QLatin1String(party), QLatin1String(day)}));
        EXPECT_TRUE(file.exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, Party,"
                              " NetAmount) VALUES (9, 'R/9', ?, 'RETAIL', ?, 100)",
                              {QLatin1String(day), QLatin1String(party)}));
        EXPECT_TRUE(file.exec("INSERT INTO Cust_Replacement (IssueSlipNo, BatchNo, ItemCode, Unit, Quantity, Rate, Discount, TotalDis, Customer, Rep_Date, Total) VALUES (9, 'B1', 'P7', 'STRIP', 2, 10,"
                              " 0, 0, ?, ?, ?)",
                              {QLatin1String(party), QLatin1String(day), returned}));
        for (const QVariantList &row :
             {QVariantList{"RETAIL", "R/9", "Sundry Debtors", party, 100, 0},
              QVariantList{"RETAIL", "R/9", "Sale Accounts", "Sale Accounts", 0, 100},
              QVariantList{"Sale Return", "RETAIL R/9", "Sale Accounts", "Sale Accounts", returned, 0},
              QVariantList{"Sale Return", "RETAIL R/9", "Sundry Debtors", party, 0, returned}})
            EXPECT_TRUE(file.exec(pair, QVariantList{QLatin1String(day)} + row));
    };
    // The batches the returns bring back to.
    exec("INSERT INTO ItemInfo (ItemCode, Category, Quantity) VALUES ('P7', 'TAB', 12)");
    exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity) VALUES"
         " ('2027-01-01', 'B1', 'P7', 12)");
    otherExec("INSERT INTO ItemInfo (ItemCode, Category, Quantity) VALUES ('P7', 'TAB', 15)");
    otherExec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity) VALUES"
              " ('2027-01-01', 'B1', 'P7', 10), ('2027-02-01', 'B2', 'P7', 5)");
    bill(db(), "Ravi", "2026-05-01", 20);
    bill(other(), "Meena", "2026-05-03", 30);
    otherExec("INSERT INTO Cust_Replacement (IssueSlipNo, ItemCode, Quantity, Total) VALUES "
              "(50, 'P7', 1, 5)");
    exec("INSERT INTO Comp_Replacement (SR, IssueSlipNo, Batch, ItemCode, Quantity) VALUES "
         "(1, 'INV-4', 'B1', 'P7', 5)");
    otherExec("INSERT INTO Comp_Replacement (SR, IssueSlipNo, Batch, ItemCode, Quantity, Supplier)"
              " VALUES (1, 'INV-4', 'B1', 'P7', 5, NULL), (2, ' INV-4 ', 'B2', 'P7', 1, ' Medi ')");

    const Loaded<MergeReport> report = merge();
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    // Slip 9 is another sale here: the bill comes in as slip 51 (above the
    // other file's 50), number R/10, its return and both pairs behind it.
    EXPECT_EQ(rows("SELECT IssueSlipNo, BillNo, Party FROM Sales ORDER BY 1"),
              (QStringList{"9|R/9|Ravi", "51|R/10|Meena"}));
    EXPECT_EQ(rows("SELECT IssueSlipNo, Customer, Total FROM Cust_Replacement ORDER BY 1"),
              (QStringList{"9|Ravi|20", "51|Meena|30"}));
    EXPECT_EQ(rows("SELECT DISTINCT BillType || ' ' || BillNo FROM AccountLedger ORDER BY 1"),
              (QStringList{"RETAIL R/10", "RETAIL R/9", "Sale Return RETAIL R/10",
                           "Sale Return RETAIL R/9"}));
    EXPECT_TRUE(report->text().contains("slip 9 -> 51 (RETAIL R/9 -> RETAIL R/10)"))
        << report->text().toStdString();
    EXPECT_TRUE(report->text().contains("Cust_Replacement of slip 50"))
        << report->text().toStdString();
    expectBooksBalance(db());
    // The purchase return of both files is there once; the other comes in.
    EXPECT_EQ(rows("SELECT SR, Supplier, IssueSlipNo, Batch FROM Comp_Replacement"),
              (QStringList{"1|<null>|INV-4|B1", "2|Medi|INV-4|B2"}));
    EXPECT_EQ(figures(counts(*report, "Comp_Replacement")), (QList<qint64>{1, 0, 0, 1}));
}

TEST_F(DatabaseMergeTest, AFailingRowRollsEveryStageBackAndNamesItsStageAndKey)
{
    exec("CREATE TRIGGER thirdItem BEFORE INSERT ON ItemInfo "
         "WHEN (SELECT count(*) FROM ItemInfo) >= 2 "
         "BEGIN SELECT RAISE(ABORT, 'the item list is full'); END");
    otherExec("INSERT INTO Customers (cname) VALUES ('Meena')");
    otherExec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (5, 'Meena', '2026-05-01', '')");
    otherExec("INSERT INTO ItemInfo (ItemCode, Category) VALUES ('A1', 'TAB'), ('A2', 'TAB'), "
              "('A3', 'TAB'), ('A4', 'TAB')");
    const QStringList before = everything();

    const Loaded<MergeReport> report = merge();
    ASSERT_FALSE(report.ok());
    EXPECT_TRUE(report.message().startsWith(DatabaseMerge::notMerged()));
    EXPECT_TRUE(report.message().contains("Stage 7 of 35, ItemInfo, row A3"))
        << report.message().toStdString();
    EXPECT_TRUE(report.message().contains("the item list is full"));
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(everything(), before);
}

TEST_F(DatabaseMergeTest, ATableOrColumnMissingInTheOtherFileFailsTheMerge)
{
    const struct
    {
        const char *change;
        const char *named;
    } cases[] = {
        {"DROP TABLE PaymentMade", "Stage 12 of 35, PaymentMade"},
        {"ALTER TABLE Tax RENAME TO TaxOld", "Stage 24 of 35, Tax"},
        {"CREATE TABLE Location2 AS SELECT Location, Address FROM Location; DROP TABLE Location; "
         "ALTER TABLE Location2 RENAME TO Location",
         "Stage 9 of 35, Location"},
    };
    exec("INSERT INTO Customers (cname) VALUES ('Ravi')");
    const QStringList before = everything();
    for (const auto &c : cases) {
        TestDatabase another;
        const QString path = another.writeMergeFile("Other.mdb");
        {
            QString error;
            auto writer = Database::open(path, kMergePassword, &error);
            ASSERT_TRUE(writer) << error.toStdString();
            ASSERT_TRUE(writer->exec("INSERT INTO Customers (cname) VALUES ('Meena')"));
            for (const QString &sql : QString::fromLatin1(c.change).split("; "))
                ASSERT_TRUE(writer->exec(sql)) << writer->lastError().toStdString();
        }
        QString error;
        auto source = Database::openReadOnly(path, kMergePassword, &error);
        ASSERT_TRUE(source) << error.toStdString();
        const Loaded<MergeReport> report = DatabaseMerge::run(db(), *source, {});
        ASSERT_FALSE(report.ok()) << c.named;
        EXPECT_TRUE(report.message().contains(QLatin1String(c.named)))
            << report.message().toStdString();
        EXPECT_EQ(everything(), before) << c.named;
    }
}

TEST_F(DatabaseMergeTest, StoppedDuringAStageLeavesEveryTableAsItWas)
{
    otherExec("INSERT INTO Customers (cname) VALUES ('Meena')");
    for (int slip = 1; slip <= 30; ++slip)
        otherExec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (?, 'Ravi', '2026-04-01', '')", {slip});
    otherExec("INSERT INTO ItemInfo (ItemCode, Category) VALUES ('A1', 'TAB')");
    const QStringList before = everything();
    QStringList steps;
    const Loaded<MergeReport> report = merge([&](const WorkProgress &progress) {
        steps << progress.step();
        // Stopped once the slips are in the transaction.
        return !progress.step().contains("ItemInfo");
    });
    ASSERT_FALSE(report.ok());
    EXPECT_TRUE(steps.contains("Stage 6 of 35: IssueSlips")) << steps.join('\n').toStdString();
    EXPECT_EQ(steps.last(), "Stage 7 of 35: ItemInfo");
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(everything(), before);
}

// The planning and the reading of the postings go a piece at a time, each
// piece told as progress: the bills, the payments, the batches and the
// postings each over several pieces, their rows done rising; stopped in the
// midst of the bills, nothing is merged.
TEST_F(DatabaseMergeTest, ThePlanningTellsItsProgressAPieceAtATimeAndStopsWhenAsked)
{
    for (int slip = 1; slip <= 12; ++slip) {
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (?, 'Ravi', '2026-04-01', '')", {slip});
        otherExec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (?, 'Ravi', ?, '')",
                  {slip, slip % 2 ? "2026-04-01" : "2026-05-01"});
        otherExec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity, BatchNo)"
                  " VALUES (?, 'TAB', 'A1', 1, 'B1')",
                  {slip});
        otherExec("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt, Description) VALUES (?, '2026-05-01', 'Zen', 10, 'Rent')", {slip});
    }
    const QStringList before = everything();
    auto source = readOnlyOther();
    const auto planning = [&](const std::function<bool(const WorkProgress &)> &asked) {
        DatabaseMerge running(db(), *source, DatabaseMerge::Options{false, 3});
        WorkProgress progress;
        std::vector<std::pair<QString, qint64>> told;
        for (;;) {
            const WorkStep step = running.next(progress);
            if (step != WorkStep::More)
                return std::pair{step, told};
            told.push_back({progress.step(), progress.done()});
            if (!asked(progress))
                return std::pair{WorkStep::Failed, told};
        }
    };
    const auto [stopped, until] = planning([](const WorkProgress &progress) {
        return !(progress.step() == "Planning the merge: the bills" && progress.done() >= 6);
    });
    EXPECT_EQ(stopped, WorkStep::Failed);
    ASSERT_FALSE(until.empty());
    EXPECT_EQ(until.back().first, "Planning the merge: the bills");
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(everything(), before);

    const auto [merged, told] = planning([](const WorkProgress &) { return true; });
    ASSERT_EQ(merged, WorkStep::Done);
    for (const char *part : {"Planning the merge: the bills", "Planning the merge: Payments",
                             "Planning the merge: the batches", "Bringing in the postings"}) {
        std::vector<qint64> done;
        for (const auto &[step, rows] : told) {
            if (step == QLatin1String(part))
                done.push_back(rows);
        }
        EXPECT_GE(done.size(), 3u) << part;
        EXPECT_TRUE(std::is_sorted(done.begin(), done.end())) << part;
        EXPECT_LT(done.front(), done.back()) << part;
    }
    EXPECT_EQ(rows("SELECT count(*) FROM IssueSlips"), QStringList{"24"});
}

// A document brought in under a new slip, bill number or voucher number is
// known again by what the merged file calls it (its key, bill type and
// number, party and day), as the first merge recorded it.
TEST_F(DatabaseMergeTest, ASecondMergeAddsNothingAndTheOtherFileIsNeverWritten)
{
    for (int slip : {5, 7}) {
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (?, 'Ravi', '2026-04-01', '')", {slip});
        exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillType, Party) VALUES (?, ?, 'RETAIL',"
             " 'Ravi')",
             {slip, QStringLiteral("R/%1").arg(slip)});
    }
    exec("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt, Description) VALUES (3, '2026-04-01', 'Zen', 20, 'Rent')");
    otherExec("INSERT INTO Customers (cname) VALUES ('Meena')");
    // Slip 5 and its number are another sale's here; slip 6 is free, its
    // number taken.
    otherExec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (5, 'Meena', '2026-05-01', ''),"
              " (6, 'Sita', '2026-05-02', '')");
    otherExec("INSERT INTO Sales (IssueSlipNo, BillNo, BillType, Party) VALUES"
              " (5, 'R/5', 'RETAIL', 'Meena'), (6, 'R/7', 'RETAIL', 'Sita')");
    otherExec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity, BatchNo)"
              " VALUES (5, 'TAB', 'A1', 1, 'B1'), (6, 'TAB', 'A1', 1, 'B1')");
    otherExec("INSERT INTO ItemInfo (ItemCode, Category, Quantity) VALUES ('A1', 'TAB', 2)");
    otherExec("INSERT INTO LocationItem VALUES ('2027-03-01', 'B1', 'A1', 2)");
    otherExec("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt, Description) VALUES (3, '2026-05-01', 'Cash', 10, 'Tea')");
    m_writer.reset();
    const QByteArray bytes = fileBytes(m_otherPath);

    ASSERT_TRUE(merge().ok());
    EXPECT_EQ(rows("SELECT IssueSlipNo, BillNo, Party FROM Sales ORDER BY IssueSlipNo"),
              (QStringList{"5|R/5|Ravi", "6|R/9|Sita", "7|R/7|Ravi", "8|R/8|Meena"}));
    EXPECT_EQ(rows("SELECT ChequeNo, Supplier FROM Payment ORDER BY ChequeNo"),
              (QStringList{"3|Zen", "4|Cash"}));
    const QStringList once = everything();
    const Loaded<MergeReport> again = merge();
    ASSERT_TRUE(again.ok()) << again.message().toStdString();
    EXPECT_EQ(again->added(), 0);
    for (const MergeReport::Table &table : again->tables())
        EXPECT_EQ(table.replaced + table.kept, 0) << table.name.toStdString();
    EXPECT_TRUE(again->text().contains("Nothing was added")) << again->text().toStdString();
    EXPECT_TRUE(again->text().contains("kept once: slip 5 (here 8), slip 6 (here 6), Payment 3"
                                       " (here 4)"))
        << again->text().toStdString();
    EXPECT_EQ(everything(), once);
    EXPECT_EQ(fileBytes(m_otherPath), bytes);

    auto source = readOnlyOther();
    EXPECT_FALSE(source->exec("INSERT INTO Customers (cname) VALUES ('Sita')"));
    EXPECT_TRUE(source->lastError().contains("read-only")) << source->lastError().toStdString();
    EXPECT_EQ(fileBytes(m_otherPath), bytes);
}

TEST_F(DatabaseMergeTest, EveryStageFindsItsRowsThroughAnIndex)
{
    // One row in every table, so that every match runs.
    QStringList matches;
    {
        TestDatabase filled;
        const QString path = filled.writeMergeFile("Other.mdb");
        {
            QString error;
            auto writer = Database::open(path, kMergePassword, &error);
            ASSERT_TRUE(writer);
            for (const DatabaseMerge::Stage &stage : DatabaseMerge::stages())
                ASSERT_TRUE(writer->exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES")
                                             .arg(Schema::quoteName(stage.table))));
        }
        QString error;
        auto other = Database::openReadOnly(path, kMergePassword, &error);
        ASSERT_TRUE(other);
        StatementTrace trace(db());
        ASSERT_TRUE(DatabaseMerge::run(db(), *other, {}).ok());
        // Merged again over changed values, the present rows are updated;
        // and with the lines priced from the open database.
        for (const bool changeRateDiscount : {false, true}) {
            for (const DatabaseMerge::Stage &stage : DatabaseMerge::stages()) {
                if (!stage.update.empty())
                    exec(QStringLiteral("UPDATE %1 SET %2 = 1")
                             .arg(Schema::quoteName(stage.table), stage.update.front().column));
            }
            ASSERT_TRUE(
                DatabaseMerge::run(db(), *other, DatabaseMerge::Options{changeRateDiscount}).ok());
        }
        // A statement over a work table of its own (the kept sums taking
        // what came in) reads all of that table by design, not a row per
        // row of the other file; a kept table's triggers made again match
        // nothing themselves.
        for (const QString &sql : trace.statements()) {
            if (sql.contains(" WHERE ") && !sql.startsWith("INSERT") && !sql.startsWith("CREATE")
                && !sql.contains("temp."))
                matches << sql;
        }
    }
    matches.removeDuplicates();
    EXPECT_GE(matches.size(), int(DatabaseMerge::stages().size()));
    for (const QString &sql : matches) {
        const QStringList plan = StatementTrace::planOf(db(), sql);
        ASSERT_FALSE(plan.isEmpty()) << sql.toStdString();
        EXPECT_TRUE(plan.join('\n').contains("USING INDEX") || plan.join('\n').contains("USING COVERING INDEX")
                    || plan.join('\n').contains("USING INTEGER PRIMARY KEY"))
            << sql.toStdString() << "\n" << plan.join('\n').toStdString();
        EXPECT_FALSE(plan.join('\n').contains("SCAN")) << sql.toStdString();
    }
}

// Runs in a child process started by the test below, never on its own: the
// merge of the files named by the environment, stopped inside the stage of
// the table it names until the parent kills the process.
TEST(MergeInterruptedChild, MergesIntoAStageAndWaits)
{
    const QString path = qEnvironmentVariable("TESSELIN_MERGE_CHILD");
    if (path.isEmpty())
        GTEST_SKIP() << "run by MergeInterrupted.KilledInAStageLeavesTheFileAsItWas";
    QString error;
    auto db = Database::open(path, kDatabasePassword, &error);
    ASSERT_NE(db, nullptr) << error.toStdString();
    auto other = Database::openReadOnly(qEnvironmentVariable("TESSELIN_MERGE_OTHER"),
                                        kMergePassword, &error);
    ASSERT_NE(other, nullptr) << error.toStdString();
    // A small page cache spills the inserts into the file itself before the
    // commit, as a merge of a large shop does.
    ASSERT_TRUE(db->exec("PRAGMA cache_size = 10"));
    const QString table = qEnvironmentVariable("TESSELIN_MERGE_TABLE");
    DatabaseMerge merge(*db, *other, {});
    WorkProgress progress;
    while (!(progress.step().endsWith(": " + table) && progress.done() > 2000))
        ASSERT_EQ(merge.next(progress), WorkStep::More) << merge.failure().toStdString();
    sayAndWaitToBeKilled("in the stage");
}

namespace {

// Killed in the stage of the items, then in the stage of the bills.
class MergeInterrupted : public MergeFixture, public ::testing::TestWithParam<const char *>
{
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Stage, MergeInterrupted, ::testing::Values("ItemInfo", "Sales"));

TEST_P(MergeInterrupted, KilledInAStageLeavesTheFileAsItWas)
{
    fillShop();
    const QString table = QLatin1String(GetParam());
    ASSERT_TRUE(other().exec("BEGIN"));
    for (int row = 0; row < 5000; ++row) {
        if (table == "ItemInfo")
            otherExec("INSERT INTO ItemInfo (ItemCode, Category, Description) VALUES (?, 'TAB', "
                      "'A long enough description of an item')",
                      {QStringLiteral("X%1").arg(row, 6, 10, QLatin1Char('0'))});
        else
            otherExec("INSERT INTO Sales (IssueSlipNo, BillNo, Patient, Notes) VALUES (?, ?, "
                      "'Ravi', 'A long enough note on the bill')",
                      {1000 + row, QStringLiteral("R/%1").arg(1000 + row)});
    }
    ASSERT_TRUE(other().exec("COMMIT"));
    otherExec("INSERT INTO Customers (cname) VALUES ('Meena')");
    m_writer.reset();
    const QStringList before = everything();
    const QString path = m_database.path();
    m_state.DbConnection.reset();
    const QByteArray bytesBefore = fileBytes(path);

    const QByteArray said = killChildOnceItSays(
        "MergeInterruptedChild.MergesIntoAStageAndWaits",
        {{"TESSELIN_MERGE_CHILD", path},
         {"TESSELIN_MERGE_OTHER", m_otherPath},
         {"TESSELIN_MERGE_TABLE", table}},
        "in the stage");
    ASSERT_TRUE(said.contains("in the stage")) << said.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path + "-journal"));
    EXPECT_NE(fileBytes(path), bytesBefore);

    expectReopenedAsBefore(path, before);
    if (HasFatalFailure())
        return;

    const Loaded<MergeReport> report = merge();
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    EXPECT_EQ(count(table), 5002); // the shop's two and the other file's
    EXPECT_EQ(db().scalar("SELECT count(*) FROM Customers WHERE cname = 'Meena'").toInt(), 1);
}

// Where both files name their documents by identities, a document of the
// other file is the one here exactly when this file holds its identity,
// whatever it says (a payment whose party was renamed here), or removed it;
// one alike in every value but its identity is another payment, and comes
// in under the next free number. What the other file removed is recorded
// here too; merged again, nothing comes in.
TEST_F(DatabaseMergeTest, ADocumentIsKnownByItsIdentityAlone)
{
    otherGivesIdentities();
    const QString payments = QStringLiteral(
        "INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt, Description,"
        " DocumentIdentity) VALUES ");
    exec(payments + "(1, '2026-04-01', 'Zen Pharma', 20, 'Rent', 'held'),"
                    " (2, '2026-04-01', 'Zen', 30, 'Tea', 'mine'),"
                    " (3, '2026-04-01', 'Zen', 40, 'Fee', 'gone')");
    exec("DELETE FROM Payment WHERE ChequeNo = 3");
    otherExec(payments + "(1, '2026-04-01', 'Zen', 20, 'Rent', 'held'),"
                         " (2, '2026-04-01', 'Zen', 30, 'Tea', 'theirs'),"
                         " (3, '2026-04-01', 'Zen', 40, 'Fee', 'gone'),"
                         " (4, '2026-05-01', 'Zen', 50, 'Freight', 'gone there')");
    otherExec("DELETE FROM Payment WHERE ChequeNo = 4");

    const Loaded<MergeReport> report = merge();
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    EXPECT_EQ(rows("SELECT ChequeNo, Supplier, PayAmt, DocumentIdentity FROM Payment"
                   " ORDER BY ChequeNo"),
              (QStringList{"1|Zen Pharma|20|held", "2|Zen|30|mine", "4|Zen|30|theirs"}));
    EXPECT_TRUE(report->text().contains("Removed here by a reset or a deletion, not brought in"
                                        " again: Payment 3."))
        << report->text().toStdString();
    EXPECT_EQ(removedIdentities(), (QStringList{"gone", "gone there"}));

    const QStringList once = everything();
    const Loaded<MergeReport> again = merge();
    ASSERT_TRUE(again.ok()) << again.message().toStdString();
    EXPECT_EQ(again->added(), 0) << again->text().toStdString();
    EXPECT_EQ(everything(), once);
}

// The documents both files hold at the same revision are told apart in one
// read of each file: the statements the merge runs on the other file do not
// grow with them, and their rows are counted equal as before.
TEST_F(DatabaseMergeTest, DocumentsHeldAlikeAreNotLookedUpOneByOne)
{
    otherGivesIdentities();
    int written = 0;
    const auto mergedWith = [&](int more) -> qsizetype {
        const QString payment = QStringLiteral(
            "INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt, Description,"
            " DocumentIdentity, DocumentRevision) VALUES (?, '2026-04-01', 'Zen', ?, 'Rent', ?,"
            " 'first')");
        for (const int end = written + more; written < end; ++written) {
            const QVariantList values{written + 1, 10 + written, QStringLiteral("p%1").arg(written)};
            exec(payment, values);
            otherExec(payment, values);
        }
        auto source = readOnlyOther();
        StatementTrace trace(*source);
        const Loaded<MergeReport> report = DatabaseMerge::run(db(), *source, {});
        EXPECT_TRUE(report.ok()) << report.message().toStdString();
        if (!report.ok())
            return -1;
        EXPECT_EQ(report->added(), 0) << report->text().toStdString();
        EXPECT_TRUE(report->text().contains(
            QRegularExpression(QStringLiteral("\\nPayment +0 +0 +0 +%1\\n").arg(written))))
            << report->text().toStdString();
        return trace.expanded().size();
    };
    const qsizetype few = mergedWith(2);
    const qsizetype many = mergedWith(20);
    EXPECT_GT(few, 0);
    EXPECT_EQ(many, few);
    EXPECT_EQ(rows("SELECT count(*) FROM Payment"), QStringList{"22"});
}

namespace {

// Older files: the merge file as a program before identities kept it (no
// table holds its documents' identities, nothing records a removed one),
// with `file` its own identity (none: a program older still); and a file
// brought up to date as the program's open brings it.
class OlderFileMergeTest : public DatabaseMergeTest
{
protected:
    void otherIsOlder(const QVariant &file)
    {
        for (const QString &table : DocumentKinds::identityTables()) {
            QStringList columns;
            for (const QString &column : Schema::findTable(table)->columnNames()) {
                if (column != Schema::documentIdentity() && column != Schema::documentRevision())
                    columns << Schema::quoteName(column);
            }
            otherExec(QStringLiteral("CREATE TABLE OlderRows AS SELECT %1 FROM %2")
                          .arg(columns.join(", "), Schema::quoteName(table)));
            otherExec(QStringLiteral("DROP TABLE %1").arg(Schema::quoteName(table)));
            otherExec(QStringLiteral("ALTER TABLE OlderRows RENAME TO %1").arg(Schema::quoteName(table)));
        }
        otherExec(QStringLiteral("DROP TABLE %1").arg(DocumentKinds::removedTable()));
        // The merge file is written without the settings row a shop's file
        // holds.
        otherExec("INSERT INTO settings (issueslipno) SELECT 0"
                  " WHERE NOT EXISTS (SELECT 1 FROM settings)");
        otherExec("UPDATE settings SET FileIdentity = ?", {file});
    }

    static void upgrade(Database &file)
    {
        EXPECT_EQ(FileUpgrade(file).runToEnd(), QString());
    }

    // The open shop's own documents as an older shop without an identity
    // of its own had them, brought up to date.
    void openIsAnUpgradedOlderShop()
    {
        for (const QString &table : DocumentKinds::identityTables()) {
            exec(QStringLiteral("DROP TRIGGER tr%1IdentityKept").arg(table));
            exec(QStringLiteral("UPDATE %1 SET DocumentIdentity = NULL").arg(Schema::quoteName(table)));
        }
        exec("UPDATE settings SET FileIdentity = NULL");
        upgrade(db());
    }

    QStringList payments(Database &file)
    {
        const Rows read = file.select("SELECT ChequeNo, Supplier, PayAmt, DocumentIdentity"
                                      " FROM Payment ORDER BY ChequeNo");
        QStringList all;
        for (int r = 0; r < read.size(); ++r)
            all << QStringList{read.at(r).text(0), read.at(r).text(1), read.at(r).text(2),
                               read.at(r).text(3)}
                       .join('|');
        return all;
    }

    const QString kPayments = QStringLiteral(
        "INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt, Description) VALUES ");
};

} // namespace

// A file of an older program merged as it stands: what comes in is named by
// the identities the program's open gives that file's documents (a copy of
// it brought up to date names them alike); the same file, brought up to
// date and merged again, brings nothing. A payment alike in every value
// here is told by what it says, both times, and named so.
TEST_F(OlderFileMergeTest, ItsDocumentsComeInUnderTheIdentitiesItsUpgradeGivesThem)
{
    exec(kPayments + "(1, '2026-04-01', 'Zen', 20, 'Rent'), (3, '2026-04-01', 'Ravi', 5, 'Tip')");
    otherExec(kPayments + "(1, '2026-04-01', 'Zen', 20, 'Rent'), (2, '2026-04-02', 'Zen', 30, 'Tea'),"
                          " (3, '2026-04-03', 'Zen', 40, 'Fee')");
    otherExec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder)"
              " VALUES (7, 'Meena', '2026-04-01', '')");
    otherIsOlder(QStringLiteral("f1"));
    m_writer.reset();
    QTemporaryDir folder;
    const QString copyPath = folder.filePath("Copy.mdb");
    ASSERT_TRUE(QFile::copy(m_otherPath, copyPath));
    QString error;
    const std::unique_ptr<Database> copy = Database::open(copyPath, kMergePassword, &error);
    ASSERT_TRUE(copy) << error.toStdString();
    upgrade(*copy);
    const QStringList copied = payments(*copy);
    ASSERT_EQ(copied.size(), 3);
    const QString slip = copy->scalar("SELECT DocumentIdentity FROM IssueSlips").toString();
    EXPECT_TRUE(slip.startsWith("older/f1/IssueSlips/7/")) << slip.toStdString();

    const Loaded<MergeReport> first = merge();
    ASSERT_TRUE(first.ok()) << first.message().toStdString();
    const QStringList merged = payments(db());
    ASSERT_EQ(merged.size(), 4);
    EXPECT_EQ(merged.at(1), copied.at(1));
    EXPECT_EQ(merged.at(3), "4|Zen|40|" + copied.at(2).section('|', 3));
    EXPECT_EQ(db().scalar("SELECT DocumentIdentity FROM IssueSlips WHERE IssueSlipNo = 7").toString(),
              slip);
    EXPECT_TRUE(first->text().contains("The other file names its documents by no identity: found"
                                       " here by what they say (party, day, lines and amounts),"
                                       " kept once: Payment 1."))
        << first->text().toStdString();

    upgrade(other());
    const QStringList once = everything();
    const Loaded<MergeReport> again = merge();
    ASSERT_TRUE(again.ok()) << again.message().toStdString();
    EXPECT_EQ(again->added(), 0) << again->text().toStdString();
    EXPECT_EQ(everything(), once);
    EXPECT_EQ(payments(db()), merged);
    EXPECT_TRUE(again->text().contains("The other file names these documents by no identity given"
                                       " at a counter (they stood in a file of an older program):"
                                       " found here by what they say (party, day, lines and"
                                       " amounts), kept once: Payment 1."))
        << again->text().toStdString();
}

// Two shops of a program older still (no file identity), each brought up
// to date: a document's identity is derived from what its first row says,
// so one slip, party and day in both shares it whatever the lines. Such an
// identity tells nothing: the other shop's bill of other lines comes in as
// a sale of its own under a new slip and identity; a payment alike in
// every value is one, named as found by what it says.
TEST_F(OlderFileMergeTest, TwoShopsWithoutFileIdentitiesAreToldByWhatTheirDocumentsSay)
{
    const auto bill = [](Database &file, const char *quantity) {
        EXPECT_TRUE(file.exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder)"
                              " VALUES (5, 'Ravi', '2026-04-01', '')"));
        EXPECT_TRUE(file.exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity,"
                              " BatchNo) VALUES (5, 'TAB', 'P1', ?, 'B1')",
                              {QLatin1String(quantity)}));
    };
    bill(db(), "2");
    bill(other(), "3");
    exec(kPayments + "(1, '2026-04-01', 'Zen', 20, 'Rent')");
    otherExec(kPayments + "(1, '2026-04-01', 'Zen', 20, 'Rent')");
    openIsAnUpgradedOlderShop();
    otherIsOlder(QVariant());
    upgrade(other());
    const QString shared = db().scalar("SELECT DocumentIdentity FROM IssueSlips").toString();
    ASSERT_EQ(other().scalar("SELECT DocumentIdentity FROM IssueSlips").toString(), shared);
    ASSERT_TRUE(DocumentKinds::identityFromContent(shared)) << shared.toStdString();

    const Loaded<MergeReport> report = merge();
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    EXPECT_EQ(rows("SELECT IssueSlipNo, Quantity FROM SaleItems ORDER BY IssueSlipNo"),
              (QStringList{"5|2", "6|3"}));
    EXPECT_EQ(rows("SELECT IssueSlipNo FROM IssueSlips WHERE DocumentIdentity = ?", {shared}),
              QStringList{"5"});
    EXPECT_EQ(count("IssueSlips"), 2);
    EXPECT_EQ(rows("SELECT count(DISTINCT DocumentIdentity) FROM IssueSlips"), QStringList{"2"});
    EXPECT_EQ(count("Payment"), 1);
    EXPECT_TRUE(report->text().contains("slip 5 -> 6")) << report->text().toStdString();
    EXPECT_TRUE(report->text().contains("(they stood in a file of an older program): found here by"
                                        " what they say (party, day, lines and amounts), kept"
                                        " once: Payment 1."))
        << report->text().toStdString();

    const QStringList once = everything();
    const Loaded<MergeReport> again = merge();
    ASSERT_TRUE(again.ok()) << again.message().toStdString();
    EXPECT_EQ(again->added(), 0) << again->text().toStdString();
    EXPECT_EQ(everything(), once);
}

// A return an older copy made of a bill this file (the same older shop,
// brought up to date) has since removed: the bill and the return both files
// held are known by the identities derived for them and stay removed; the
// return made after the copy is named and comes in no more than they do.
TEST_F(OlderFileMergeTest, AReturnMadeAfterTheCopyOfABillRemovedHereIsNamed)
{
    const auto bill = [](Database &file) {
        EXPECT_TRUE(file.exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder)"
                              " VALUES (5, 'Ravi', '2026-04-01', '')"));
        EXPECT_TRUE(file.exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity,"
                              " BatchNo) VALUES (5, 'TAB', 'P1', 3, 'B1')"));
        EXPECT_TRUE(file.exec("INSERT INTO Cust_Replacement (IssueSlipNo, ItemCode, BatchNo,"
                              " Quantity, Rep_Date, Customer) VALUES (5, 'P1', 'B1', 1,"
                              " '2026-04-02', 'Ravi')"));
    };
    bill(db());
    bill(other());
    otherExec("INSERT INTO Cust_Replacement (IssueSlipNo, ItemCode, BatchNo, Quantity, Rep_Date,"
              " Customer) VALUES (5, 'P1', 'B1', 2, '2026-04-05', 'Ravi')");
    for (const QString &table : DocumentKinds::identityTables()) {
        exec(QStringLiteral("DROP TRIGGER tr%1IdentityKept").arg(table));
        exec(QStringLiteral("UPDATE %1 SET DocumentIdentity = NULL").arg(Schema::quoteName(table)));
    }
    exec("UPDATE settings SET FileIdentity = 'f1'");
    upgrade(db());
    for (const char *table : {"Cust_Replacement", "SaleItems", "IssueSlips"})
        exec(QStringLiteral("DELETE FROM %1 WHERE IssueSlipNo = 5").arg(table));
    otherIsOlder(QStringLiteral("f1"));

    const Loaded<MergeReport> report = merge();
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    const QString text = report->text();
    EXPECT_TRUE(text.contains("(P1 / B1 x 2): its bill was removed here")) << text.toStdString();
    EXPECT_FALSE(text.contains("(P1 / B1 x 1)")) << text.toStdString();
    EXPECT_EQ(count("Cust_Replacement"), 0);
    EXPECT_EQ(count("SaleItems"), 0);
}
