/*
 * Checks what merging a second shop database into the open one leaves behind, row by row. Each
 * test fills the open file with exec and the other with otherExec, runs the merge, then compares
 * table rows, flattened to text with '|' between columns, against the expected ones. A document
 * whose number already belongs to a different document must come in under a new number, and its
 * lines, postings and returns must follow it there. Later tests also check that the books balance
 * after the merge and after further trade, and that a merge that fails or is stopped changes
 * nothing.
 */
#include "MergeFixture.h"

#include "support/BooksCheck.h"

namespace {

// The trade stages: orders, party prices, production, purchases, sale orders
// and bills, with and without the option that prices lines from the open
// database.
class DatabaseMergeTradeTest : public MergeFixture, public ::testing::TestWithParam<bool>
{
protected:
    // Goes to mergeWith and also picks the expected rows, so both runs share one set of input
    // data.
    bool option() const { return GetParam(); }
};

// Looks up the counts of one table in the report. A missing table is recorded as a failure and
// answered with an empty static one, so the caller's comparison still has something to read.
// EXPECT is used because ASSERT can only return from a void function. The result may refer into
// the report, so keep the report alive while using it.
const MergeReport::Table &countsOf(const MergeReport &report, const char *table)
{
    static const MergeReport::Table none;
    const MergeReport::Table *found = report.find(QLatin1String(table));
    EXPECT_NE(found, nullptr) << table;
    return found ? *found : none;
}

} // namespace

// Bool() runs each test of the suite twice, first with false and then with true. GoogleTest
// accepts only letters, digits and underscores in the generated names.
INSTANTIATE_TEST_SUITE_P(Option, DatabaseMergeTradeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "OpenPrices" : "OtherFilePrices";
                         });

// An order number taken by a different order is moved on, while a party price has no number to
// move: on a clash of party, category and item one of the two prices has to win, and the option
// decides which.
TEST_P(DatabaseMergeTradeTest, OrdersAndPartyPricesTakeTheOtherFilesValuesOrTheOpenPrices)
{
    // P1 has a purchase rate to price from and P2 has none, which gives the option one line it can
    // reprice and one it must leave.
    exec("INSERT INTO ItemInfo (ItemCode, Category, PurchaseRate, Rate, Discount) VALUES "
         "('P1', 'TAB', 7.25, 9, 2), ('P2', 'TAB', NULL, 9, 0)");
    exec("INSERT INTO PO (PONo, PDate, SupplierName) VALUES ('PO4', '2026-04-01', 'Medi Supply')");
    exec("INSERT INTO PODetails VALUES ('PO4', 'TAB', 'P1', 10, 8, 'STRIP')");
    exec("INSERT INTO PriceHistory VALUES ('Ravi', 'TAB', 'P1', 11, 1)");
    // The header carries a trailing space that its lines below lack. It must still count as PO4,
    // clash with the open order, and take its lines along to PO5.
    otherExec("INSERT INTO PO (PONo, PDate, SupplierName) VALUES ('PO4 ', '2026-05-02', 'Zen Pharma')");
    otherExec("INSERT INTO PODetails VALUES ('PO4', 'TAB', 'P1', 4, 6.5, 'BOX'), "
              "('PO4', 'TAB', 'P2', 3, 5, 'BOX'), ('PO4', 'SYP', 'Q9', 2, 40, 'BTL')");
    // 'Ravi ' with its space must meet the open 'Ravi' as the same key. Meena has no price in the
    // open file, so her row comes in unchanged in both runs.
    otherExec("INSERT INTO PriceHistory VALUES ('Ravi ', 'TAB', 'P1', 12, 3), "
              "('Meena', 'TAB', 'P1', 10, 0)");

    const Loaded<MergeReport> report = mergeWith(option());
    // ASSERT ends the test here on a failed merge, since the checks further down read the report
    // itself.
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    // PO4 is another order here: the other file's comes in as PO5.
    EXPECT_EQ(rowsOf("PO"),
              (QStringList{"PO4|2026-04-01|Medi Supply", "PO5|2026-05-02|Zen Pharma"}));
    // The open purchase rate with the option; none for P2 (empty) or Q9
    // (no item): the other file's.
    EXPECT_EQ(rowsOf("PODetails"),
              (QStringList{"PO4|TAB|P1|10|8|STRIP",
                           option() ? "PO5|TAB|P1|4|7.25|BOX" : "PO5|TAB|P1|4|6.5|BOX",
                           "PO5|TAB|P2|3|5|BOX", "PO5|SYP|Q9|2|40|BTL"}));
    EXPECT_EQ(rowsOf("PriceHistory"),
              (QStringList{option() ? "Ravi|TAB|P1|11|1" : "Ravi|TAB|P1|12|3",
                           "Meena|TAB|P1|10|0"}));
    // Only the run that keeps the open price lists a kept key; in the other run Ravi's row is
    // overwritten, so the list is empty.
    EXPECT_EQ(countsOf(*report, "PriceHistory").keptKeys,
              option() ? QStringList{"Ravi / TAB / P1"} : QStringList());
}

// Purchases arrive as documents only: their headers and lines are added, but stock, item prices
// and the ledger must not move because of them.
TEST_P(DatabaseMergeTradeTest, ProductionAndPurchasesOfOtherDocumentsComeInUnderNewNumbers)
{
    exec("INSERT INTO ItemInfo (ItemCode, Category, PurchaseRate, Quantity) VALUES "
         "('P1', 'TAB', 7.25, 30)");
    exec("INSERT INTO ProductComposition VALUES ('TAB', 'P1', 'RAW', 'R1', 'KG', 2, 50)");
    exec("INSERT INTO ProductionDetails (Location, PCode, PDate, Category, ItemCode, Quantity) VALUES ('Works', 3, '2026-04-01', 'TAB', 'P1', 10)");
    exec("INSERT INTO PurchaseMaster (PID, PDate, SName, PONo, Location) VALUES (21, '2026-04-01', 'Medi Supply', 'PO1', 'Shop')");
    exec("INSERT INTO PurchaseItems VALUES (21, 'TAB', 'P1', 5, 8, 'STRIP', 1, 2, 'GST 12', 3, "
         "40, 12, '2027-01-01', 'B1', 1)");
    // Same key as the open row once the space after P1 is dropped, so this must not become a
    // second row. The merged row has this unit and quantity, G and 2000, but its last column reads
    // 50 as in the open row, not 0.05, with and without the option.
    otherExec("INSERT INTO ProductComposition VALUES ('TAB', 'P1 ', 'RAW', 'R1', 'G', 2000, 0.05)");
    otherExec("INSERT INTO ProductionDetails (Location, PCode, PDate, Category, ItemCode, Quantity) VALUES ('Annexe', 3, '2026-05-01', 'TAB', 'P1', 12)");
    // Purchase 21 clashes with a different purchase of the open file. The next number, 22, is used
    // by this file itself, so 21 has to go to 23 while 22 keeps its number.
    otherExec("INSERT INTO PurchaseMaster (PID, PDate, SName, PONo, Location) VALUES (21, '2026-05-02', 'Zen Pharma', 'PO4', 'Godown'), "
              "(22, '2026-05-03', 'Zen Pharma', '', 'Shop')");
    // Batch B1 appears under both purchases, and 22 has two lines of the same item, so lines can't
    // be told apart by item or batch alone; each must stay with its own purchase.
    otherExec("INSERT INTO PurchaseItems VALUES "
              "(21, 'TAB', 'P1', 2, 6, 'BOX', 9, 9, 'GST 5', 9, 99, 99, '2029-01-01', 'B1', 9), "
              "(22, 'TAB', 'P1', 6, 6, 'STRIP', 0, 0, 'GST 12', 4, 40, 12, '2027-02-01', 'B1', 0), "
              "(22, 'TAB', 'P1', 4, 6, 'STRIP', 0, 0, 'GST 12', 3, 27, 12, '2027-02-01', 'B2', 0)");
    exec("INSERT INTO LocationItem VALUES ('2027-01-01', 'B1', 'P1', 30)");
    // Taken after the last setup insert and before the merge. The rows of the five tables are
    // joined into one list, so the comparison at the end must read the tables in this same order.
    const QStringList untouched = QStringList() << rowsOf("LocationItem") << rowsOf("ItemInfo")
                                                << rowsOf("Purchase") << rowsOf("PurPriceHistory")
                                                << rowsOf("AccountLedger");

    const Loaded<MergeReport> report = mergeWith(option());
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    EXPECT_EQ(rowsOf("ProductComposition"), QStringList{"TAB|P1|RAW|R1|G|2000|50"});
    // Production code 3 is taken by the Works entry, so the Annexe entry gets 4, the next one.
    EXPECT_EQ(rowsOf("ProductionDetails"), (QStringList{"Works|3|2026-04-01|TAB|P1|10",
                                                        "Annexe|4|2026-05-01|TAB|P1|12"}));
    EXPECT_EQ(rowsOf("PurchaseMaster"), (QStringList{"21|2026-04-01|Medi Supply|PO1|Shop",
                                                     "23|2026-05-02|Zen Pharma|PO4|Godown",
                                                     "22|2026-05-03|Zen Pharma||Shop"}));
    // P1's open purchase rate with the option, otherwise the rate of the other file's lines. Only
    // the rate changes: the remaining figures of each line are expected exactly as they were
    // written, with nothing worked out again from 7.25.
    const QString rate = option() ? "7.25" : "6";
    EXPECT_EQ(rowsOf("PurchaseItems"),
              (QStringList{"21|TAB|P1|5|8|STRIP|1|2|GST 12|3|40|12|2027-01-01|B1|1",
                           "23|TAB|P1|2|" + rate + "|BOX|9|9|GST 5|9|99|99|2029-01-01|B1|9",
                           "22|TAB|P1|6|" + rate + "|STRIP|0|0|GST 12|4|40|12|2027-02-01|B1|0",
                           "22|TAB|P1|4|" + rate + "|STRIP|0|0|GST 12|3|27|12|2027-02-01|B2|0"}));
    EXPECT_EQ(QStringList() << rowsOf("LocationItem") << rowsOf("ItemInfo") << rowsOf("Purchase")
                            << rowsOf("PurPriceHistory") << rowsOf("AccountLedger"),
              untouched);
    // One line of purchase 21 and two of purchase 22.
    EXPECT_EQ(countsOf(*report, "PurchaseItems").added, 3);
    EXPECT_TRUE(report->text().contains("21 -> 23")) << report->text().toStdString();
}

// A line's rate and discount percentage come from the party's own price if there is one, else from
// the item, else stay as the other file has them. The discount amount is worked out again in each
// of these cases, even without the option.
TEST_P(DatabaseMergeTradeTest, SaleOrdersAndBillsArePricedFromTheOpenPartyOrItem)
{
    exec("INSERT INTO ItemInfo (ItemCode, Category, Rate, Discount) VALUES "
         "('P1', 'TAB', 20, 2), ('P2', 'TAB', 15, 1)");
    exec("INSERT INTO PriceHistory VALUES ('Ravi', 'TAB', 'P1', 30, 5)");
    exec("INSERT INTO SO (SONo, SDate, CName, Location) VALUES ('SO1', '2026-04-01', 'Meena', 'Shop')");
    exec("INSERT INTO SODetails VALUES ('SO1', 'TAB', 'P1', 5, 9, 'STRIP', 0, 0)");
    otherExec("INSERT INTO SO (SONo, SDate, CName, Location) VALUES ('SO1', '2026-05-02', 'Ravi', 'Godown')");
    // The stored discount amount of 4 agrees with neither line, which shows whether the merge
    // computes the amount or copies it.
    otherExec("INSERT INTO SODetails VALUES ('SO1', 'TAB', 'P1', 2, 12.5, 'BOX', 10, 4), "
              "('SO1', 'TAB', 'Q9', 3, 12.5, 'BOX', 10, 4)");
    // Slip 1 is Ravi's and slip 2 Meena's. Both numbers are free in the open file, so they stay as
    // they are.
    for (int slip : {1, 2})
        otherExec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (?, ?, '2026-05-01', '')",
                  {slip, slip == 1 ? "Ravi" : "Meena"});
    otherExec("INSERT INTO Sales (IssueSlipNo, BillNo, BillType, Party) VALUES "
              "(1, 'R/1', 'RETAIL', 'Ravi'), (2, 'R/2', 'RETAIL', 'Meena')");
    // Ravi has his own price of P1; Meena none, so P1's own; Q9 is no item here.
    otherExec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity, Rate, Discount, "
              "TotalDis, TotalTax, Total, BatchNo) VALUES "
              "(1, 'TAB', 'P1', 2, 25, 0, 0, 6, 56, 'B1'), (2, 'TAB', 'P1', 2, 25, 0, 0, 6, 56, 'B1'),"
              " (2, 'TAB', 'Q9', 4, 10, 10, 0, 2, 38, 'B1')");

    const Loaded<MergeReport> report = mergeWith(option());
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    EXPECT_EQ(rowsOf("SO"),
              (QStringList{"SO1|2026-04-01|Meena|Shop", "SO2|2026-05-02|Ravi|Godown"}));
    // Discount amount is quantity x rate x percent / 100. For P1 that is 2 x 30 x 5% = 3 with the
    // option and 2 x 12.5 x 10% = 2.5 without; for Q9 it is 3 x 12.5 x 10% = 3.75 either way.
    EXPECT_EQ(rowsOf("SODetails"),
              (QStringList{"SO1|TAB|P1|5|9|STRIP|0|0",
                           option() ? "SO2|TAB|P1|2|30|BOX|5|3" : "SO2|TAB|P1|2|12.5|BOX|10|2.5",
                           "SO2|TAB|Q9|3|12.5|BOX|10|3.75"}));
    // The same sum gives Ravi 2 x 30 x 5% = 3, Meena 2 x 20 x 2% = 0.8 and Q9 4 x 10 x 10% = 4 in
    // place of the stored 0. Tax and total keep the billed figures, 6 and 56 for P1, although the
    // rate above them changed.
    EXPECT_EQ(rows("SELECT IssueSlipNo, ItemCode, Rate, Discount, TotalDis, TotalTax, Total "
                   "FROM SaleItems ORDER BY rowid"),
              (QStringList{option() ? "1|P1|30|5|3|6|56" : "1|P1|25|0|0|6|56",
                           option() ? "2|P1|20|2|0.8|6|56" : "2|P1|25|0|0|6|56",
                           "2|Q9|10|10|4|2|38"}));
}

namespace {

// Runs the merge without the pricing option as a parameter, for tests that need only one run.
class DatabaseMergeBillsTest : public MergeFixture, public ::testing::Test
{
};

} // namespace

// Follows three slips: one that is the same sale in both files, one whose number belongs to a
// different sale, and one that is new. The second must move with its lines, replacement, postings
// and return, and leave the open bill of that number alone.
TEST_F(DatabaseMergeBillsTest, ABillOfAnotherSaleComesInWholeUnderTheNextFreeSlipAndNumber)
{
    // One side of a posting. The lambda below runs it twice, once with the amount as debit and
    // once as credit, so the two rows balance.
    const QString pair = QStringLiteral(
        "INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccName, Debit, Credit)"
        " VALUES (?, 'Sale', ?, ?, ?, ?, ?)");
    // On the slip's day, as the bill window posts it.
    const auto posted = [&](Database &file, const char *type, const QString &number,
                            const char *debit, const char *credit, double amount,
                            const char *day = "2026-04-01") {
        EXPECT_TRUE(file.exec(pair, {QLatin1String(day), QLatin1String(type), number,
                                     QLatin1String(debit), amount, 0}));
        EXPECT_TRUE(file.exec(pair, {QLatin1String(day), QLatin1String(type), number,
                                     QLatin1String(credit), 0, amount}));
    };
    // The batches the bills sell from.
    exec("INSERT INTO ItemInfo (ItemCode, Category, Quantity) VALUES ('P1', 'TAB', 40)");
    exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity) VALUES"
         " ('2027-01-01', 'B1', 'P1', 40)");
    otherExec("INSERT INTO ItemInfo (ItemCode, Category, Quantity) VALUES ('P1', 'TAB', 60)");
    otherExec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity) VALUES"
              " ('2027-01-01', 'B1', 'P1', 40), ('2027-01-01', 'B2', 'P1', 10),"
              " ('2027-01-01', 'B3', 'P1', 10)");
    // Slips 12 and 13 are alike here: Ravi, 100, five of P1 from batch B1, and a posted pair.
    for (int slip : {12, 13}) {
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (?, 'Ravi', '2026-04-01', '')", {slip});
        exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillType, Party, NetAmount) VALUES "
             "(?, ?, 'RETAIL', 'Ravi', 100)",
             {slip, QStringLiteral("R/%1").arg(slip)});
        exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity, Rate, BatchNo) "
             "VALUES (?, 'TAB', 'P1', 5, 10, 'B1')",
             {slip});
        posted(db(), "RETAIL", QStringLiteral("R/%1").arg(slip), "Ravi", "Sale Accounts", 100);
    }
    // Slip 12 is the same sale in both files; 13 is another; 14 is new here.
    otherExec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (12, 'Ravi', '2026-04-01', ''), "
              "(13, 'Meena', '2026-04-01', ''), (14, 'Sita', '2026-04-02', '')");
    // Bill 12 repeats the open one in number, party and amount. Bill 13 shares only slip and
    // number with its namesake: its party is Meena and its amount 50.
    otherExec("INSERT INTO Sales (IssueSlipNo, BillNo, BillType, Party, NetAmount) VALUES "
              "(12, 'R/12', 'RETAIL', 'Ravi', 100), (13, 'R/13', 'RETAIL', 'Meena', 50)");
    // No column list, so there is a value for each column in table order. Nearly all of them
    // differ, which makes a dropped or swapped column show up when the row is compared as a whole
    // after the merge.
    otherExec("INSERT INTO Sales VALUES (14, 'R/14', '2026-04-02', 1, 2, 'T', 'P', 3, 4, "
              "'RETAIL', 'GST', 'C', 'E', 'Sita', 'F', 'M', 'BT', 'ST', 'N', 'S', 5, 'Cash', 6, "
              "70, 80, 'u', 'Sita')");
    otherExec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity, Rate, BatchNo) "
              "VALUES (12, 'TAB', 'P1', 5, 10, 'B1')");
    otherExec("INSERT INTO SaleItems VALUES "
              "(13, 'TAB', 'P1', 'STRIP', 1, 11, 0, 0, 'GST 12', 1, 11, '2027-01-01', 'B3', 0, 12), "
              "(14, 'TAB', 'P1', 'STRIP', 6, 10, 5, 3, 'GST 12', 7, 64, '2027-01-01', 'B1', 1, 12), "
              "(14, 'TAB', 'P1', 'STRIP', 4, 10, 5, 2, 'GST 12', 4, 42, '2027-01-01', 'B2', 0, 12)");
    // Tied to the sale by slip number alone, so it must move from 13 to 15 with the bill or it
    // would end up on Ravi's sale.
    otherExec("INSERT INTO Cust_Replacement (IssueSlipNo, ItemCode, BatchNo, Customer, Total)"
              " VALUES (13, 'P1', 'B3', 'Meena', 11)");
    posted(other(), "RETAIL", "R/12", "Ravi", "Sale Accounts", 100);
    posted(other(), "RETAIL", "R/13", "Meena", "Sale Accounts", 50);
    // A return is posted the other way round, with the party on the credit side, and its number
    // holds the type and number of the bill it belongs to. The merge has to rewrite the number
    // inside that text, from RETAIL R/13 to RETAIL R/15.
    posted(other(), "Sale Return", "RETAIL R/13", "Sale Accounts", "Meena", 11);
    posted(other(), "RETAIL", "R/14", "Sita", "Sale Accounts", 80, "2026-04-02");
    // The open file's own bills 12 and 13, read before the merge to show afterwards that neither
    // was overwritten.
    const QStringList openBills = rows("SELECT * FROM Sales WHERE IssueSlipNo IN (12, 13)");
    const QString triggers = "SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY 1";
    const QStringList madeTriggers = rows(triggers);

    const Loaded<MergeReport> report = merge();
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    EXPECT_EQ(rows("SELECT * FROM Sales WHERE IssueSlipNo IN (12, 13)"), openBills);
    EXPECT_EQ(rows("SELECT * FROM Sales WHERE IssueSlipNo = 14"),
              QStringList{"14|R/14|2026-04-02|1|2|T|P|3|4|RETAIL|GST|C|E|Sita|F|M|BT|ST|N|S|5|"
                          "Cash|6|70|80|u|Sita"});
    // 14 is the other file's own next slip, so 15 is the first number free in both files. The bill
    // number moves in step, from R/13 to R/15.
    EXPECT_EQ(rows("SELECT IssueSlipNo, BillNo, Party FROM Sales WHERE IssueSlipNo = 15"),
              QStringList{"15|R/15|Meena"});
    // The sale of both files is kept once, as the open database holds it.
    EXPECT_EQ(rows("SELECT IssueSlipNo, BatchNo, Quantity, Total FROM SaleItems "
                   "ORDER BY IssueSlipNo, BatchNo"),
              (QStringList{"12|B1|5|<null>", "13|B1|5|<null>", "14|B1|6|64", "14|B2|4|42",
                           "15|B3|1|11"}));
    EXPECT_EQ(rows("SELECT IssueSlipNo, Customer FROM Cust_Replacement"), QStringList{"15|Meena"});
    // DISTINCT folds the two rows of a pair into one, so this shows which bills are posted but not
    // how often.
    EXPECT_EQ(rows("SELECT DISTINCT BillType || ' ' || BillNo FROM AccountLedger ORDER BY 1"),
              (QStringList{"RETAIL R/12", "RETAIL R/13", "RETAIL R/14", "RETAIL R/15",
                           "Sale Return RETAIL R/15"}));
    // The debit side of a sale names the party. The return is not picked up, because its number is
    // 'RETAIL R/15' and not 'R/15'.
    EXPECT_EQ(rows("SELECT AccName, Debit FROM AccountLedger WHERE BillNo = 'R/15' AND Debit > 0"),
              QStringList{"Meena|50"});
    EXPECT_TRUE(report->text().contains("slip 13 -> 15 (RETAIL R/13 -> RETAIL R/15)"))
        << report->text().toStdString();
    expectBooksBalance(db());
    // The kept sums of the sales, which took the bills brought in at once,
    // follow each bill and line written after the merge again.
    EXPECT_EQ(rows(triggers), madeTriggers);
    // Written to slip 15, which exists only because of the merge, so the kept sums must already
    // know that bill for the new line to add up.
    exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity, TaxType,"
         " TotalTax, BatchNo) VALUES (15, 'TAB', 'P1', 'STRIP', 2, 'GST 12', 2.4, 'B3')");
    exec("UPDATE Sales SET BillAmount = 90, Payment = 20 WHERE IssueSlipNo = 14");
    expectBooksBalance(db());
}

// Both files hold just what the fixture gives them. Each stage must still report its table, with
// counts of zero, and the open file must read the same as before.
TEST_F(DatabaseMergeBillsTest, AFileWithEveryTableEmptyMergesNothing)
{
    const QStringList before = everything();
    const Loaded<MergeReport> report = merge();
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    EXPECT_EQ(report->tables().size(), DatabaseMerge::stages().size());
    for (const MergeReport::Table &table : report->tables())
        EXPECT_EQ(table.added + table.replaced + table.kept + table.equal, 0)
            << table.name.toStdString();
    EXPECT_EQ(everything(), before);
}

namespace {

// A sale bill of one of the two files: its slip, its bill with two lines of
// different tax, and (when posted) its pair.
struct Bill
{
    int slip;
    const char *party;
    const char *number;
    // The other amounts derive from this one in writeBill: with 100 the net amount and each side
    // of the pair are 100, the payment is 50 and the bill amount 102.
    double amount;
    const char *day;
    // False leaves out the ledger pair, as for a second bill that shares a number already posted.
    bool posted = true;
};

// The files of a merge, and how it ends: merged, stopped at a step, or
// failed naming a text.
struct KeptCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    std::vector<Bill> open;
    std::vector<Bill> other;
    // Extra statements for the open file, run after its bills are written; otherSql does the same
    // for the other file.
    std::vector<const char *> openSql = {};
    std::vector<const char *> otherSql = {};
    // Text to look for in the name of a merge step; the merge is told to stop at the first step
    // containing it. Empty means run to the end. The test reads the first character of this and of
    // fails, so neither may be null.
    const char *stopAt = "";
    // Text the error message must contain when the merge is expected to fail by itself; empty if
    // it should succeed.
    const char *fails = "";
};

// The batches the bills sell from, each item's stock theirs.
void stockSold(Database &file)
{
    for (const char *sql : {"INSERT INTO ItemInfo (ItemCode, Category, Quantity) VALUES"
                            " ('P1', 'TAB', 50), ('C7', 'SYP', 20)",
                            "INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
                            " VALUES ('2027-01-01', 'B1', 'P1', 50), ('2027-03-01', 'B2', 'C7', 20)"})
        EXPECT_TRUE(file.exec(QLatin1String(sql))) << sql << ": " << file.lastError().toStdString();
}

// Adds a bill through the slip, the header, two item lines and, if asked, the ledger pair. Two
// calls with one slip number leave one slip with two bills and four lines.
void writeBill(Database &file, const Bill &bill)
{
    const auto run = [&file](const char *sql, const QVariantList &values) {
        EXPECT_TRUE(file.exec(QLatin1String(sql), values)) << sql << ": "
                                                           << file.lastError().toStdString();
    };
    // A slip billed twice is one slip.
    run("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) SELECT ?1, ?2, ?3, '' WHERE NOT EXISTS"
        " (SELECT 1 FROM IssueSlips WHERE IssueSlipNo = ?1)",
        {bill.slip, bill.party, bill.day});
    run("INSERT INTO Sales (IssueSlipNo, BillNo, BillType, BillDate, Party, NetAmount, Payment,"
        " \"Transaction\", TaxType, TotalTax, BillAmount, GrNo, CForm) VALUES"
        " (?, ?, 'RETAIL', ?, ?, ?, ?, 'Cash', 'GST 12', 1.5, ?, 2, '')",
        {bill.slip, bill.number, bill.day, bill.party, bill.amount, bill.amount / 2,
         bill.amount + 2});
    // ?1 is bound once and used in both rows. The lines differ in item, unit, batch and tax type,
    // so sums kept by any of these get more than one group to fill.
    run("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity, TaxType,"
        " TotalTax, BatchNo) VALUES (?1, 'TAB', 'P1', 'STRIP', 2, 'GST 12', 1.2, 'B1'),"
        " (?1, 'SYP', 'C7', 'BTL', 1, 'GST 5', 0.5, 'B2')",
        {bill.slip});
    if (bill.posted) {
        // ?3 and ?4 are the account type and name, ?5 the debit and ?6 the credit. The party is
        // debited and the sales account credited with the same amount.
        const char *pair = "INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType,"
                           " AccName, Debit, Credit) VALUES (?1, 'Sale', 'RETAIL', ?2, ?3, ?4, ?5, ?6)";
        run(pair, {bill.day, bill.number, "Sundry Debtors", bill.party, bill.amount, 0});
        run(pair, {bill.day, bill.number, "Sales Accounts", "Sale Accounts", 0, bill.amount});
    }
}

// GoogleTest finds this by argument lookup, so it must stay in the namespace of KeptCase. Without
// it a failure would print the case as raw bytes.
void PrintTo(const KeptCase &c, std::ostream *out)
{
    *out << c.name;
}

class DatabaseMergeKeptTest : public MergeFixture, public ::testing::TestWithParam<KeptCase>
{
protected:
    // Reads each trigger's SQL along with its name, so one put back with a different body is
    // noticed as well as one that is gone.
    QStringList triggers()
    {
        return rows("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name");
    }
};

// Ravi's slips 12 and 13 here; the other file's 12 is the same sale.
const std::vector<Bill> kOpen = {{12, "Ravi", "R/12", 100, "2026-04-01"},
                                 {13, "Ravi", "R/13", 100, "2026-04-01"}};
// Slip 12 matches the open one in full, 13 differs in party, amount and day, and 14 has no
// counterpart. kKeptCases copies this list and kOpen during static initialisation, so both must
// stay defined above it.
const std::vector<Bill> kOther = {{12, "Ravi", "R/12", 100, "2026-04-01"},
                                  {13, "Meena", "R/13", 50, "2026-04-03"},
                                  {14, "Sita", "R/14", 80, "2026-05-02"}};

// Fields left out at the end of a case keep their defaults: no extra SQL, no stop, no failure. The
// first three cases must succeed; the last two must leave the open file as it was, one stopped
// from outside and one failing on a pair with amounts of -5.
const KeptCase kKeptCases[] = {
    // 13 comes in as slip 15 and R/15, 14 as it is; a return follows 13.
    {"OverlappingNumbers", kOpen, kOther, {},
     {"INSERT INTO Cust_Replacement (IssueSlipNo, ItemCode, BatchNo, Customer, Total) VALUES"
      " (13, 'P1', 'B1', 'Meena', 11)",
      "INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName, Debit,"
      " Credit) VALUES ('2026-04-05', 'Sale', 'Sale Return', 'RETAIL R/13', 'Sales Accounts',"
      " 'Sale Accounts', 11, 0), ('2026-04-05', 'Sale', 'Sale Return', 'RETAIL R/13',"
      " 'Sundry Debtors', 'Meena', 0, 11)"}},
    // Slip 20 is billed twice here and is another sale there; the other
    // file's slip 21 is billed twice (its first bill comes in), and two of
    // its slips carry one bill number, posted once.
    {"SlipsBilledTwice",
     {{20, "Ravi", "R/20", 40, "2026-04-01"}, {20, "Ravi", "R/21", 40, "2026-04-01"}},
     {{20, "Meena", "R/20", 30, "2026-04-02"},
      {21, "Sita", "R/30", 25, "2026-04-02"},
      {21, "Sita", "R/31", 25, "2026-04-02", false},
      {22, "Gita", "R/40", 60, "2026-06-01"},
      {23, "Gita", "R/40", 60, "2026-06-01", false}}},
    // A bill without its pair, a bill coming in under a number whose stale
    // pair stands here, a bill without a slip number, a voucher with its
    // pair under a number taken here and one without a pair.
    {"DocumentsWithAndWithoutPostings", kOpen,
     {{30, "Meena", "R/30", 70, "2026-04-02", false}, {31, "Sita", "R/50", 45, "2026-04-02"}},
     {"INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName, Debit,"
      " Credit) VALUES ('2026-03-01', 'Sale', 'RETAIL', 'R/50', 'Sundry Debtors', 'Old', 9, 0),"
      " ('2026-03-01', 'Sale', 'RETAIL', 'R/50', 'Sales Accounts', 'Sale Accounts', 0, 9)",
      "INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt, Description) VALUES (7, '2026-04-01', 'Rent', 250, 'April')"},
     {"INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt, Description) VALUES (7, '2026-05-02', 'Freight', 90, 'May'),"
      " (8, '2026-05-03', 'Freight', 40, 'June')",
      "INSERT INTO Sales (IssueSlipNo, BillNo, BillType, BillDate, Party, NetAmount, Payment,"
      " \"Transaction\", TaxType, TotalTax, BillAmount) VALUES (NULL, 'R/90', 'RETAIL',"
      " '2026-04-09', 'Hari', 33, 10, 'Bank', 'GST 12', 3.5, 36)",
      "INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName, Debit,"
      " Credit) VALUES ('2026-05-02', 'Payment', 'Payment', '7', 'Indirect Expenses', 'Freight',"
      " 90, 0), ('2026-05-02', 'Payment', 'Payment', '7', 'Cash-in-hand', 'Cash', 0, 90)"}},
    // Stopped while the lines come in, the kept sums' triggers set aside.
    {"StoppedWhileTheLinesComeIn", kOpen, kOther, {}, {}, "SaleItems"},
    // A pair that cannot be posted fails the merge after the bills are in.
    {"FailedPosting", kOpen, kOther, {},
     {"INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName, Debit,"
      " Credit) VALUES ('2026-05-02', 'Payment', 'Payment', '9', 'Indirect Expenses', 'Freight',"
      " -5, 0), ('2026-05-02', 'Payment', 'Payment', '9', 'Cash-in-hand', 'Cash', 0, -5)",
      "INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt, Description) VALUES (9, '2026-05-02', 'Freight', -5, 'Refund')"},
     "", "cannot be posted"},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Merges, DatabaseMergeKeptTest, ::testing::ValuesIn(kKeptCases),
                         [](const ::testing::TestParamInfo<KeptCase> &info) {
                             return std::string(info.param.name);
                         });

// The merge adds the bills it brings in to the kept sums of the sales, and
// their pairs to the kept totals of the postings, a statement a table with
// those tables' triggers set aside: the books check holds after it and after
// later trade on the merged bills, and a merge that fails or is stopped
// leaves every table and trigger as it was.
TEST_P(DatabaseMergeKeptTest, TheKeptSumsAndTotalsFollowWhatTheMergeBringsIn)
{
    const KeptCase &c = GetParam();
    // Both files get the same items and batches, so the bills of either one refer to stock that is
    // known in both.
    stockSold(db());
    stockSold(other());
    for (const Bill &bill : c.open)
        writeBill(db(), bill);
    for (const char *sql : c.openSql)
        exec(QLatin1String(sql));
    for (const Bill &bill : c.other)
        writeBill(other(), bill);
    for (const char *sql : c.otherSql)
        otherExec(QLatin1String(sql));
    // Both snapshots must be read after the setup and before the merge, as they are the state an
    // unfinished merge has to restore.
    const QStringList made = triggers();
    const QStringList before = everything();

    // The merge calls this with its progress, and a false answer stops it. With an empty stopAt
    // the answer is always true; with "SaleItems" it turns false at the first step whose name
    // contains that text.
    const Loaded<MergeReport> report = merge([&](const WorkProgress &progress) {
        return c.stopAt[0] == '\0' || !progress.step().contains(QLatin1String(c.stopAt));
    });
    // Checked before the outcome is looked at, because the triggers must be back after a success,
    // a stop and a failure alike.
    EXPECT_EQ(triggers(), made);
    if (c.stopAt[0] != '\0' || c.fails[0] != '\0') {
        ASSERT_FALSE(report.ok());
        EXPECT_TRUE(report.message().contains(QLatin1String(c.stopAt[0] ? "stopped" : c.fails)))
            << report.message().toStdString();
        // A transaction left open would hide a missing rollback, since the rows compared next
        // would be read from inside it.
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(everything(), before);
        return;
    }
    ASSERT_TRUE(report.ok()) << report.message().toStdString();
    // Makes sure something was brought in; otherwise the balance check below could pass on the
    // open file's own bills.
    EXPECT_GT(count("Sales"), qint64(c.open.size()));
    {
        // The braces end this trace before the later trade starts, so a failure there is not
        // labelled as one of the merge itself.
        SCOPED_TRACE("after the merge");
        expectBooksBalance(db());
    }
    // Later trade on the merged bills: a line added, a bill repriced and
    // moved to another day, a slip given to another party, a slip's bills
    // deleted with their pairs.
    const qint64 last = db().scalar("SELECT max(IssueSlipNo) FROM Sales").toLongLong();
    exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity, TaxType,"
         " TotalTax, BatchNo) VALUES (?, 'TAB', 'P1', 'STRIP', 3, 'GST 12', 2.4, 'B1')",
         {last});
    // The bill window writes such a change to the header, the slip and the
    // pair together.
    exec("UPDATE Sales SET BillDate = '2026-07-01', Party = 'Hari', BillAmount = 1, GrNo = 0,"
         " TotalTax = 0.1 WHERE IssueSlipNo = ?",
         {last});
    exec("UPDATE IssueSlips SET CName = 'Hari', IDate = '2026-07-01' WHERE IssueSlipNo = ?",
         {last});
    // Must run while the bills still carry this slip number, as it finds the pair through them.
    // Only the debit row names the party; the credit row keeps its sales account and just gets the
    // new day.
    exec("UPDATE AccountLedger SET BillDate = '2026-07-01',"
         " AccName = CASE WHEN Debit > 0 THEN 'Hari' ELSE AccName END"
         " WHERE Type = 'Sale' AND BillType = 'RETAIL' AND BillNo IN"
         " (SELECT BillNo FROM Sales WHERE IssueSlipNo = ?)",
         {last});
    // In a return the party is on the credit side, and the number is the bill's with 'RETAIL ' in
    // front. This finds rows only if the slip has a posted return, as in OverlappingNumbers.
    exec("UPDATE AccountLedger SET AccName = 'Hari' WHERE Type = 'Sale'"
         " AND BillType = 'Sale Return' AND Credit > 0 AND BillNo IN"
         " (SELECT 'RETAIL ' || BillNo FROM Sales WHERE IssueSlipNo = ?)",
         {last});
    // The lowest slip above 13, past the open file's 12 and 13. In OverlappingNumbers it is 14; in
    // SlipsBilledTwice it is 20, the open slip with two bills, so both go at once.
    const qint64 first =
        db().scalar("SELECT min(IssueSlipNo) FROM Sales WHERE IssueSlipNo > 13").toLongLong();
    // The pairs go first, because the bill numbers to look for are read from Sales. With the bills
    // deleted first, the subquery would find nothing and the pairs would stay behind.
    exec("DELETE FROM AccountLedger WHERE Type = 'Sale' AND BillType = 'RETAIL' AND BillNo IN"
         " (SELECT BillNo FROM Sales WHERE IssueSlipNo = ?)",
         {first});
    exec("DELETE FROM Sales WHERE IssueSlipNo = ?", {first});
    SCOPED_TRACE("after later trade");
    expectBooksBalance(db());
}
