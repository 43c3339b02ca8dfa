#include "MaintenanceFixture.h"

#include "core/KeptTables.h"
#include "core/Schema.h"
#include "maintenance/Rebuilds.h"
#include "support/KeptTotalsCheck.h"

#include <map>

namespace {

class RebuildsTest : public MaintenanceFixture, public ::testing::Test
{
protected:
    // A purchase line; a PID of 0 stands for a line whose purchase has no
    // `Purchase` row.
    void bought(int pid, const QString &date, const QString &code, const QVariant &mrp,
                const QString &unit = "STRIP", const QString &category = "TAB")
    {
        if (pid && count(QStringLiteral("Purchase WHERE PID = %1").arg(pid)) == 0)
            exec("INSERT INTO Purchase (PID, PDate, SName) VALUES (?, ?, 'Medi Supply')",
                 {pid, date});
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Unit, MRP) VALUES "
             "(?, ?, ?, ?, ?)",
             {pid ? pid : 999, category, code, unit, mrp});
    }

    // Each progress call as "text|done|total".
    Rebuilds::Progress recordInto(QStringList *calls)
    {
        return [calls](const QString &row, qint64 done, qint64 total) {
            *calls << QStringLiteral("%1|%2|%3").arg(row).arg(done).arg(total);
        };
    }

    static void expectDone(const ActionResult &result, const QString &message)
    {
        EXPECT_TRUE(result.done) << result.message().toStdString();
        EXPECT_EQ(result.message(), message);
        EXPECT_EQ(result.kind, MessageKind::Plain);
    }
};

} // namespace

// Each category of a code gets the exact sum of the batches that belong to
// it (named by its opening batch or purchase line), in one statement however
// many items there are; a code without batches keeps its stock, and a
// finished product's godown row is no batch.
TEST_F(RebuildsTest, StockIsTheExactSumOfEachCategorysBatches)
{
    exec("INSERT INTO Location (Location, production) VALUES ('Works', 'Yes')");
    exec("INSERT INTO ItemInfo (ItemCode, Category, Quantity) VALUES ('A1', 'TAB', 0), "
         "('A1', 'CAP', 99), ('B2', 'TAB', 7), ('E5', 'TAB', 4), ('O''NEIL', 'TAB', 0)");
    exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity) VALUES "
         "('May-2027', 'B1', 'A1', 1.125), ('Jun-2027', 'B2', 'A1', 1), "
         "('Jun-2027', 'B3', 'A1', 29.0 / 3), ('May-2027', 'X', 'E5', NULL), "
         "('May-2027', 'K''1', 'O''NEIL', 3), ('May-2027', 'Z', 'Z9', 5), "
         "('Works', 'TAB', 'B2', 40)");
    exec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity) VALUES "
         "('B1', 'TAB', 'A1', 1.125), ('B3', 'TAB', 'A1', 10)");
    bought(1, "2026-03-10", "A1", 40, "STRIP", "CAP");
    exec("UPDATE PurchaseItems SET BatchNo = 'B2'");
    const QStringList batches = rowsOf("LocationItem");

    QStringList calls;
    expectDone(Rebuilds::refreshStock(db(), recordInto(&calls)), "Stock Refresh Done");
    EXPECT_EQ(rows("SELECT ItemCode, Category, Quantity FROM ItemInfo WHERE rowid > 1"
                   " ORDER BY rowid"),
              QStringList({"A1|CAP|1", "B2|TAB|7", "E5|TAB|0", "O'NEIL|TAB|3"}));
    // Not rounded: a third of a pack stays a third.
    EXPECT_NEAR(db().scalar("SELECT Quantity FROM ItemInfo WHERE rowid = 1").toDouble(),
                1.125 + 29.0 / 3, 1e-12);
    EXPECT_EQ(count("ItemInfo WHERE ItemCode = 'Z9'"), 0);
    EXPECT_EQ(rowsOf("LocationItem"), batches);
    // The kept totals are worked out again a table a step before the stock.
    QStringList told;
    const qsizetype kept = qsizetype(Schema::kept().size());
    for (qsizetype k = 1; k <= kept; ++k)
        told << QStringLiteral("Totals kept for the reports worked out again: %1 of %2|0|4")
                    .arg(k)
                    .arg(kept);
    told << QStringLiteral("Stock of every item set to the sum of its batches|4|4");
    EXPECT_EQ(calls, told);
}

// The refresh of the data also works out again what the file keeps beside
// its tables, so kept figures that drifted (a file written by hand, a
// trigger dropped) stand as their rows say once it has run.
TEST_F(RebuildsTest, StockRefreshWorksTheKeptFiguresOutAgain)
{
    fillShop();
    exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES (3, 'Walk In', '2026-04-05')");
    exec("UPDATE Sales SET \"Transaction\" = 'Cash', Payment = 60 WHERE IssueSlipNo = 1");
    // A bill of a month whose date names no day: its year of the books
    // cannot be read, though its month can, beside a bill of a day of that
    // month and of the year before.
    exec("UPDATE Sales SET BillDate = '2026-04' WHERE IssueSlipNo = 2");
    exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, NetAmount) VALUES"
         " (1, 'R/9', '2026-03-31', 'RETAIL', 5)");
    // And a bill without a date, with a tax of its own.
    exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, NetAmount, TaxType,"
         " TotalTax) VALUES (2, 'R/8', NULL, 'RETAIL', 5, 'GST 5', 1)");
    QStringList faults;
    keptTotalsFaults(db(), faults);
    ASSERT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

    exec("UPDATE PostingTotals SET Debit = Debit + 5 WHERE AccName = 'Cash'");
    exec("DELETE FROM PostingTotals WHERE AccName = 'Sales'");
    exec("INSERT INTO PostingTotals VALUES ('Gone', '', 'Sale', '2026-04', 9, 0)");
    exec("UPDATE SaleTakings SET Payment = 1");
    exec("DELETE FROM UnbilledSlips");
    exec("INSERT INTO UnbilledSlips VALUES (1)");
    exec("UPDATE SupplierTotals SET Purchases = Purchases + 1");
    exec("INSERT INTO SupplierTotals VALUES ('Nobody', 5, 0, 1)");
    exec("UPDATE SaleItemMonths SET Quantity = Quantity + 1");
    exec("UPDATE SaleItemYears SET Lines = Lines + 1");
    exec("UPDATE SaleTaxDays SET BillTax = BillTax + 1");
    exec("INSERT INTO SaleItemYears VALUES ('2024', 'TAB', 'GONE', 'STRIP', 1, 3)");
    exec("UPDATE SaleItemTotals SET Lines = Lines + 1");
    exec("INSERT INTO PurchaseItemTotals VALUES ('TAB', 'GONE', 'STRIP', 1, 3)");
    exec("UPDATE SaleDays SET NetAmount = NetAmount + 1");
    exec("INSERT INTO SaleDays VALUES ('2026-04-31', 1, 3)");
    exec("INSERT INTO SaleItemMonths VALUES ('2026-04', 'TAB', 'GONE', 'STRIP', 1, 3)");
    exec("UPDATE PartySaleMonths SET Payment = Payment + 1");
    exec("INSERT INTO PartySaleMonths VALUES ('Gone', '2026-04', 1, 3, 0)");
    exec("UPDATE PartyBillDays SET Bills = Bills + 1");
    exec("INSERT INTO PartyBillDays VALUES ('Gone', '2026-04-01', 77, 1)");
    keptTotalsFaults(db(), faults);
    ASSERT_FALSE(faults.isEmpty());

    expectDone(Rebuilds::refreshStock(db()), "Stock Refresh Done");
    faults.clear();
    keptTotalsFaults(db(), faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    // The slip without a bill, and the table's marker.
    EXPECT_EQ(rows("SELECT IssueSlipNo FROM UnbilledSlips ORDER BY IssueSlipNo"),
              QStringList({"-1", "3"}));
}

// Worked out a bill's month or a few postings at a time, every kept table
// holds what its fill gives at once: runs of months that meet at a month's
// end, a time of day on the last day, a month without a day, bills without
// a date or with one that is no date, a slip's two bills in two months, a
// party written in two cases, postings in runs of two by rowid, and the
// lines' years an item at a time (an item and a category written in two
// cases, which are one); and every kept table's indexes stand again after,
// those it kept while filled and those made again.
TEST_F(RebuildsTest, KeptTablesWorkedOutAPartAtATimeHoldWhatTheirFillsGive)
{
    const struct
    {
        int slip;
        const char *party;
        QVariant day;
    } bills[] = {
        {1, "Ravi", "2025-12-31"},           {2, "RAVI", "2026-01-01"},
        {3, "Ravi", "2026-01-31 18:45:00"},  {3, "Ravi", "2026-02-01"},
        {4, "Meena", "2026-02"},             {5, "Meena", QVariant()},
        {6, "", ""},                         {7, "Sita", "soon"},
        {8, "Sita", "2027-03-31"},           {9, "Sita", "2027-04-01"},
    };
    int number = 0;
    for (const auto &bill : bills) {
        const QString billNo = QStringLiteral("R/%1").arg(++number);
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES (?, ?, ?)",
             {bill.slip, QLatin1String(bill.party), bill.day});
        exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, NetAmount, BillAmount,"
             " Payment, \"Transaction\", TaxType, TotalTax, CForm) VALUES"
             " (?, ?, ?, ?, ?, 90, 40, 'Cash', 'GST 5', 2.5, '1')",
             {bill.slip, billNo, bill.day, number % 2 ? "RETAIL" : "TAX", 10.25 * number});
        for (const auto &[category, code] : {std::pair("TAB", "P100"), std::pair("tab", "p100"),
                                             std::pair("TAB", "C7"), std::pair("CAP", "P100")})
            exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Unit, Quantity, TaxType,"
                 " TotalTax) VALUES (?, ?, ?, 'STRIP', ?, 'GST 12', 1.5)",
                 {bill.slip, QLatin1String(category), QLatin1String(code), number});
        for (const char *account : {"Cash", "cash", "Sales"})
            exec("INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccName, Debit,"
                 " Credit) VALUES (?, 'Sale', 'RETAIL', ?, ?, ?, 1.25)",
                 {bill.day, billNo, QLatin1String(account), number});
    }
    exec("INSERT INTO Purchase (PID, PDate, SName, NetAmount) VALUES (7, '2026-04-02', 'Medi', 50)");
    exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Unit, Quantity) VALUES"
         " (7, 'TAB', 'P100', 'STRIP', 50)");

    std::vector<const Schema::Kept *> every;
    for (const Schema::Kept &kept : Schema::kept())
        every.push_back(&kept);
    // Each table's rows, its names in one case (the fill may keep either
    // spelling of a name grouped without regard to case).
    const auto rowsOf = [this](const Schema::Kept &kept) {
        QStringList held = rows(QStringLiteral("SELECT * FROM ") + kept.table);
        for (QString &row : held)
            row = row.toUpper();
        held.sort();
        return held;
    };
    std::map<QString, QStringList> whole;
    {
        Save save(db(), QStringLiteral("Not worked out."));
        for (const Schema::Kept *kept : every) {
            ASSERT_TRUE(save.exec(QStringLiteral("DELETE FROM ") + kept->table));
            ASSERT_TRUE(save.exec(kept->fill)) << kept->table.toStdString();
            if (!kept->marker.isEmpty()) {
                ASSERT_TRUE(save.exec(kept->marker)) << kept->table.toStdString();
            }
            whole[kept->table] = rowsOf(*kept);
        }
    }
    exec("UPDATE PostingTotals SET Debit = Debit + 1");
    exec("DELETE FROM SaleDays");

    const QString indexesSql = QStringLiteral(
        "SELECT name || ' ' || sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"
        " ORDER BY name");
    const QStringList indexes = rows(indexesSql);
    ASSERT_TRUE(indexes.join('\n').contains("ixSaleItemMonthsItem CREATE INDEX"));

    Save save(db(), QStringLiteral("Not worked out."));
    KeptTables::Refills refills(every, {}, KeptTables::RefillParts{2, 2, 0, 1, 2});
    int mostParts = 0;
    std::map<QString, int> parts;
    while (!refills.done()) {
        const QString table = every.at(size_t(refills.tablesDone()))->table;
        ASSERT_NE(refills.next(save), KeptTables::Refills::Step::Failed) << save.error().toStdString();
        mostParts = std::max(mostParts, refills.parts());
        parts[table] = std::max(parts[table], refills.parts());
    }
    EXPECT_GE(mostParts, 9);
    // The odd months, three items, the odd months put away, its index made
    // again.
    EXPECT_EQ(parts["SaleItemYears"], 6);
    for (const Schema::Kept *kept : every)
        EXPECT_EQ(rowsOf(*kept), whole[kept->table]) << kept->table.toStdString();
    EXPECT_EQ(rows(indexesSql), indexes);
    ASSERT_TRUE(save.commit().done);
    QStringList faults;
    keptTotalsFaults(db(), faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_F(RebuildsTest, MrpIsTheHighestBoughtInTheItemsOwnUnit)
{
    exec("INSERT INTO ItemInfo (ItemCode, Category, ItemUnit, Rate) VALUES "
         "('A1', 'TAB', 'STRIP', 30), ('A1', 'CAP', 'STRIP', 31), ('C3', 'TAB', 'STRIP', 50), "
         "('N1', 'TAB', 'STRIP', 9), ('E5', 'TAB', 'STRIP', 4), ('O''NEIL', 'TAB', 'STRIP', 10)");
    bought(1, "2026-03-10", "A1", 40);
    bought(2, "2026-06-10", "A1", 35);
    bought(2, "2026-06-10", "A1", QVariant());
    bought(2, "2026-06-10", "C3", 60, "BOX");
    bought(2, "2026-06-10", "E5", QVariant());
    bought(2, "2026-06-10", "O'NEIL", 12);

    QStringList calls;
    expectDone(Rebuilds::resetMrp(db(), recordInto(&calls)), "MRP Reset Done");
    EXPECT_EQ(rows("SELECT ItemCode, Category, Rate FROM ItemInfo ORDER BY rowid"),
              QStringList({"A1|TAB|40", "A1|CAP|31", "C3|TAB|50", "N1|TAB|9", "E5|TAB|4",
                           "O'NEIL|TAB|12"}));
    EXPECT_TRUE(calls.contains("MRP of A1, TAB, STRIP: 40|1|4"))
        << calls.join('\n').toStdString();
}

TEST_F(RebuildsTest, PriceHistoryHoldsEachMrpAtItsFirstPurchaseWithItsRise)
{
    exec("INSERT INTO PurPriceHistory VALUES ('2020-01-01', 'TAB', 'A1', 99, 0, 'STRIP')");
    bought(1, "2026-01-05", "A1", 20);
    bought(2, "2026-02-05", "A1", 25);
    bought(2, "2026-02-05", "B2", 0);
    bought(3, "2026-03-05", "A1", 22);
    bought(3, "2026-03-05", "B2", 10);
    bought(3, "2026-03-05", "O'NEIL", 7, "BOX");
    bought(3, "2026-03-05", "O'NEIL", QVariant(), "BOX");
    bought(0, "2026-03-06", "A1", 50); // its purchase is gone
    bought(4, "2026-04-05", "a1", 25); // the same item, typed in lower case
    // A 0 once an MRP is recorded is a row; an MRP as text is read by its
    // leading number, an empty one is none.
    bought(4, "2026-04-05", "B2", 0);
    bought(4, "2026-04-05", "C3", "  ");
    // Two purchases of one day: walked by purchase, then by line.
    bought(9, "2026-05-05", "A1", 28);
    bought(8, "2026-05-05", "A1", 27);
    bought(8, "2026-05-05", "A1", 26);
    bought(9, "2026-05-05", "C3", "15 Rs");

    QStringList calls;
    expectDone(Rebuilds::rebuildPriceHistory(db(), recordInto(&calls)),
               "Purchase Price History Updated!");
    EXPECT_EQ(rows("SELECT * FROM PurPriceHistory ORDER BY rowid"),
              QStringList({"2026-01-05|TAB|A1|20|0|STRIP", "2026-02-05|TAB|A1|25|5|STRIP",
                           "2026-03-05|TAB|A1|22|-3|STRIP", "2026-03-05|TAB|B2|10|0|STRIP",
                           "2026-03-05|TAB|O'NEIL|7|0|BOX", "2026-04-05|TAB|B2|0|-10|STRIP",
                           "2026-05-05|TAB|A1|27|2|STRIP", "2026-05-05|TAB|A1|26|-1|STRIP",
                           "2026-05-05|TAB|A1|28|1|STRIP", "2026-05-05|TAB|C3|15|0|STRIP"}));
    // Shown a step at a time, each named; every line with its purchase is
    // counted once the history is written, and the last text is that of the
    // last row written.
    EXPECT_EQ(calls, QStringList({"Price history: the purchase lines put in date order|0|14",
                                  "Price history: the first purchase of each MRP found|0|14",
                                  "Price history of C3, STRIP: 15|14|14"}));
}

TEST_F(RebuildsTest, ExpiryMovesToTheFirstOfTheMonthForEveryLineOfTheBatch)
{
    exec("INSERT INTO PurchaseItems (PID, ItemCode, BatchNo, ExpDate) VALUES "
         "(1, 'A1', 'B1', '2027-05-17'), (2, 'A1', 'B1', '2027-05-17'), "
         "(3, 'A1', 'B1', '2027-05-01'), (3, 'A1', 'B2', NULL), "
         "(3, 'O''NEIL', 'K''7', '2027-06-30'), (4, 'A1', NULL, '2027-07-09 00:00:00'), "
         "(4, 'A1', 'B3', '2027-05-17')");
    exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity) VALUES "
         "('17-May-2027', 'B1', 'A1', 5)");
    exec("INSERT INTO SaleItems (IssueSlipNo, ItemCode, BatchNo, ExpDate) VALUES "
         "(1, 'A1', 'B1', '2027-05-17')");
    const QStringList untouched = rowsOf("LocationItem") + rowsOf("SaleItems");

    QStringList calls;
    expectDone(Rebuilds::resetExpiry(db(), recordInto(&calls)), "Purchase ExpDate Updated!");
    EXPECT_EQ(rows("SELECT ItemCode, BatchNo, ExpDate FROM PurchaseItems ORDER BY rowid"),
              QStringList({"A1|B1|2027-05-01", "A1|B1|2027-05-01", "A1|B1|2027-05-01",
                           "A1|B2|<null>", "O'NEIL|K'7|2027-06-01", "A1|<null>|2027-07-01",
                           "A1|B3|2027-05-01"}));
    EXPECT_EQ(rowsOf("LocationItem") + rowsOf("SaleItems"), untouched);
    // The first line moves the second with it: the count goes by lines moved.
    EXPECT_EQ(calls, QStringList({"|2|5", "|2|5", "|3|5", "|4|5", "|5|5"}));
}

// Each rebuild made to fail on its second or third write, and each stopped
// after its first row: every table stays as it was and no completion shows.
struct Stopped
{
    RebuildKind kind;
    const char *lock; // a trigger that fails a write part of the way
    const char *completion;
};

class RebuildsStoppedTest : public MaintenanceFixture, public ::testing::TestWithParam<Stopped>
{
protected:
    RebuildsStoppedTest()
    {
        exec("INSERT INTO ItemInfo (ItemCode, Category, ItemUnit, Quantity, Rate) VALUES "
             "('A1', 'TAB', 'STRIP', 1, 1), ('B2', 'TAB', 'STRIP', 1, 1), "
             "('C3', 'TAB', 'STRIP', 1, 1)");
        exec("INSERT INTO LocationItem (ItemCode, Quantity) VALUES ('A1', 5), ('B2', 6), "
             "('C3', 7)");
        exec("INSERT INTO Purchase (PID, PDate) VALUES (1, '2026-01-05'), (2, '2026-02-05')");
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Unit, MRP, BatchNo, ExpDate) "
             "VALUES (1, 'TAB', 'A1', 'STRIP', 20, 'X', '2027-05-17'), "
             "(2, 'TAB', 'A1', 'STRIP', 25, 'X', '2027-06-17'), "
             "(2, 'TAB', 'B2', 'STRIP', 25, 'Y', '2027-06-17'), "
             "(2, 'TAB', 'C3', 'STRIP', 30, 'Z', '2027-08-17')");
        exec("INSERT INTO PurPriceHistory VALUES ('2020-01-01', 'TAB', 'A1', 99, 0, 'STRIP'), "
             "('2020-01-02', 'TAB', 'A1', 98, -1, 'STRIP')");
    }
};

TEST_P(RebuildsStoppedTest, AFailureOrAStopLeavesEveryTableAsItWas)
{
    const QStringList before = everything();
    {
        Rebuilds stopped(db(), GetParam().kind);
        EXPECT_EQ(stopped.next({}), Rebuilds::State::More);
        EXPECT_EQ(stopped.next({}, 1), Rebuilds::State::More);
    }
    EXPECT_EQ(everything(), before);

    exec(GetParam().lock);
    const ActionResult failed = Rebuilds::run(db(), GetParam().kind);
    EXPECT_FALSE(failed.done);
    EXPECT_EQ(failed.kind, MessageKind::Critical);
    EXPECT_TRUE(failed.message().contains("locked")) << failed.message().toStdString();
    EXPECT_FALSE(failed.message().contains(GetParam().completion));
    exec("DROP TRIGGER locked");
    EXPECT_EQ(everything(), before);
}

INSTANTIATE_TEST_SUITE_P(
    EachRebuild, RebuildsStoppedTest,
    ::testing::Values(
        Stopped{RebuildKind::Stock,
                "CREATE TRIGGER locked BEFORE UPDATE ON ItemInfo WHEN NEW.ItemCode = 'B2' "
                "BEGIN SELECT RAISE(ABORT, 'items locked'); END",
                "Stock Refresh Done"},
        Stopped{RebuildKind::Mrp,
                "CREATE TRIGGER locked BEFORE UPDATE ON ItemInfo WHEN NEW.ItemCode = 'B2' "
                "BEGIN SELECT RAISE(ABORT, 'items locked'); END",
                "MRP Reset Done"},
        // The third insert fails, after the history was emptied.
        Stopped{RebuildKind::PriceHistory,
                "CREATE TRIGGER locked BEFORE INSERT ON PurPriceHistory "
                "WHEN (SELECT count(*) FROM PurPriceHistory) >= 2 "
                "BEGIN SELECT RAISE(ABORT, 'history locked'); END",
                "Purchase Price History Updated!"},
        Stopped{RebuildKind::Expiry,
                "CREATE TRIGGER locked BEFORE UPDATE ON PurchaseItems WHEN NEW.ItemCode = 'B2' "
                "BEGIN SELECT RAISE(ABORT, 'purchases locked'); END",
                "Purchase ExpDate Updated!"}));
