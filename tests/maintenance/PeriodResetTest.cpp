/*
 * Tests the reset that closes a period: it adds the bills and purchases it deletes to the parties'
 * opening balances, so that the ledger balances stay the same. The fixture builds a small set of
 * books whose sums can be worked out by hand, and most tests run PeriodReset on it and compare
 * rows from before and after. Cases that share one database are wrapped in BEGIN and ROLLBACK, so
 * each starts from the same rows. The last two tests work as a pair: one runs the reset in a child
 * process, the other kills that child midway and opens the file again.
 */
#include "MaintenanceFixture.h"

#include "core/DocumentKinds.h"
#include "core/KeptTables.h"
#include "core/Schema.h"
#include "core/Startup.h"
#include "maintenance/PeriodReset.h"
#include "maintenance/SelectiveReset.h"
#include "support/BooksCheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <optional>

namespace {

// The first answer is for the price history, the second for the customers.
const PeriodReset::Answers kYesToAll{true, true};

// The shop of the period being closed, every document with its pair:
// 'Meena' (a debtor with a customer row, opening 40 in both masters) with two
// bills (79.5 and 30), returns of 15 on the first and a receipt of 25;
// 'Walk In' (a debtor without a customer row) with a bill of 60; the
// supplier 'Zen' (no opening balance) with a purchase of 70 and a payment of
// 30, and 'Idle' with nothing.
class PeriodResetTest : public MaintenanceFixture, public ::testing::Test
{
protected:
    PeriodResetTest()
    {
        // The ledger accounts go in first, because pair() looks up an account's group here when it
        // posts. 'Meena ' has a blank after the name while her documents have none, so the name
        // has to be matched trimmed. Walk In's NULL opening balance has to count as 0.
        exec("INSERT INTO LedgerGroup (Name, GroupName, OpeningBal) VALUES "
             "('Meena ', 'Sundry Debtors', 40), ('Walk In', 'Sundry Debtors', NULL), "
             "('Zen', 'Sundry Creditors', 0), ('Cash', 'Cash-in-hand', 500), "
             "('Sale Accounts', 'Sale Accounts', 0), ('Purchase Accounts', 'Purchase Accounts', 0)");
        exec("INSERT INTO Customers (cname, openingBal) VALUES ('Meena', 40), ('Other', 7)");
        bill(10, "Meena", "RETAIL", "R/10", 79.5);
        bill(11, "Meena", "RETAIL", "R/11", 30);
        bill(12, "Walk In", "RETAIL", "R/12", 60);
        exec("INSERT INTO Cust_Replacement (IssueSlipNo, ItemCode, Quantity, Customer, Total) "
             "VALUES (10, 'P100', 1, 'Meena', 15)");
        // A return is posted under the type and number of the bill it belongs to, here RETAIL
        // R/10. That is how the returns on estimates can be told from those on other bills.
        pair("Sale", "Sale Return", "RETAIL R/10", "Sale Accounts", "Meena", 15);
        exec("INSERT INTO Receipt (ChequeNo, PayDate, Customer, PayAmt, Description) VALUES (21, '2026-04-05', 'Meena', 25, 'NA')");
        pair("Receipt", "Receipt", "21", "Cash", "Meena", 25, "2026-04-05");

        exec("INSERT INTO SupplierInfo (sname, openingBal) VALUES ('Zen', NULL), ('Idle', 12.5)");
        // A purchase stands in both Purchase and PurchaseMaster under the same PID, and a reset
        // has to clear both.
        exec("INSERT INTO Purchase (PID, PDate, SName, NetAmount) VALUES (8, '2026-04-06', 'Zen',"
             " 70)");
        exec("INSERT INTO PurchaseMaster (PID, PDate, SName) VALUES (8, '2026-04-06', 'Zen')");
        // The lines add up to the purchase's net amount: 3 at 20 and 5 at 2 make 70.
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, Rate) VALUES "
             "(8, 'TAB', 'P100', 3, 20), (8, 'TAB', 'P100', 5, 2)");
        pair("Purchase", "Purchase", "8", "Purchase Accounts", "Zen", 70, "2026-04-06");
        exec("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt, Description) VALUES (22, '2026-04-07', 'Zen', 30, 'NA')");
        pair("Payment", "Payment", "22", "Zen", "Cash", 30, "2026-04-07");
    }

    // Writes a whole bill: slip, Sales row, one item and the posted pair, with the party on the
    // debit side. The single item has quantity 1 and the net amount as its rate, so the item
    // total, the bill and the posting agree for whatever amount is given.
    void bill(int slip, const char *name, const char *type, const char *number, double net)
    {
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES (?, ?, '2026-04-04')",
             {slip, QLatin1String(name)});
        exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, Party, NetAmount,"
             " FormDate) VALUES (?, ?, '2026-04-04', ?, ?, ?, '10:30:00')",
             {slip, QLatin1String(number), QLatin1String(type), QLatin1String(name), net});
        exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity, Rate, Total) "
             "VALUES (?, 'TAB', 'P100', 1, ?, ?)",
             {slip, net, net});
        pair("Sale", type, QLatin1String(number), name, "Sale Accounts", net);
    }

    // Each party's ledger balance: its opening balance and every posting.
    QStringList ledgers()
    {
        // total() gives 0 where an account has no postings, while sum() would give NULL and lose
        // the balance. The sale and purchase accounts are left out, since their postings go with
        // the period and their balances do change.
        return rows("SELECT trim(Name), round(ifnull(OpeningBal, 0) + (SELECT total(Debit) -"
                    " total(Credit) FROM AccountLedger WHERE AccName = trim(LedgerGroup.Name)), 2)"
                    " FROM LedgerGroup WHERE GroupName LIKE 'Sundry%' OR GroupName = 'Cash-in-hand'"
                    " ORDER BY 1");
    }

    QStringList openings()
    {
        return rows("SELECT trim(Name), OpeningBal FROM LedgerGroup ORDER BY 1");
    }

    // Customers come first, then suppliers, with rows that have no name left out. A supplier's
    // balance here has the opposite sign to his ledger account: Zen is owed 70 in SupplierInfo and
    // stands at -70 in LedgerGroup.
    QStringList balances()
    {
        return rows("SELECT cname, openingBal FROM Customers WHERE cname IS NOT NULL "
                    "UNION ALL SELECT sname, openingBal FROM SupplierInfo "
                    "WHERE sname IS NOT NULL");
    }

    // Both carry-forwards together with the deletions they sum up, a combination that is not
    // refused. The price history is kept and the customers are not deleted, so the reset has no
    // question and empty answers will do.
    static PeriodResetOptions closing()
    {
        PeriodResetOptions options;
        options.keepPriceHistory = true;
        options.partyOpeningBalance = options.allBills = true;
        options.supplierOpeningBalance = options.purchases = true;
        return options;
    }
};

} // namespace

TEST_F(PeriodResetTest, CarriesWhatItDeletesIntoTheOpeningBalancesSoEveryLedgerStandsWhereItStood)
{
    expectBooksBalance(db());
    const QStringList ledgersBefore = ledgers();
    // Worked from the postings: Meena has 40 + 79.5 + 30 - 15 - 25 = 109.5, Cash 500 + 25 - 30 =
    // 495, and Zen 0 - 70 + 30 = -40.
    EXPECT_EQ(ledgersBefore,
              QStringList({"Cash|495", "Meena|109.5", "Walk In|60", "Zen|-40"}));
    const ActionResult result = PeriodReset::run(db(), closing(), {});
    ASSERT_TRUE(result.done) << result.message().toStdString();
    EXPECT_EQ(result.messages, QStringList{"Data Base Resetted Successfully!"});
    // Meena's opening balance becomes 40 + 79.5 + 30 - 15 = 134.5, and her receipt of 25, still
    // posted, brings her back to 109.5. Carrying the receipt as well would count it twice, because
    // its posting stays.
    EXPECT_EQ(ledgers(), ledgersBefore);
    // The bills, returns and purchase in the opening balances; the income and
    // expense accounts close with the period; the receipt and the payment
    // stay posted beside them.
    EXPECT_EQ(openings(), QStringList({"Cash|500", "Meena|134.5", "Purchase Accounts|0",
                                       "Sale Accounts|0", "Walk In|60", "Zen|-70"}));
    // 'Walk In' had no customer row: he takes one, so his client ledger
    // keeps his bill.
    EXPECT_EQ(balances(),
              QStringList({"Meena|134.5", "Other|7", "Walk In|60", "Zen|70", "Idle|12.5"}));
    EXPECT_EQ(rows("SELECT DISTINCT Type FROM AccountLedger ORDER BY 1"),
              QStringList({"Payment", "Receipt"}));
    for (const char *table : {"Sales", "SaleItems", "IssueSlips", "Cust_Replacement", "Purchase",
                              "PurchaseItems", "PurchaseMaster"})
        EXPECT_EQ(count(table), 0) << table;
    expectBooksBalance(db());

    // Run again, it finds nothing more to carry or delete.
    const QStringList after = everything();
    // With the bills and purchases gone there is nothing left to add, so a second run must not
    // raise the opening balances again.
    ASSERT_TRUE(PeriodReset::run(db(), closing(), {}).done);
    EXPECT_EQ(everything(), after);
}

// Either half alone would falsify the balances. With the carry alone Meena's 94.5 of bills less
// returns would stand in her opening balance and still be posted, making 204 instead of 109.5.
// With the deletion alone she would drop to 40 - 25 = 15.
TEST_F(PeriodResetTest, ACarryWithoutItsDeletionOrADeletionWithoutItsCarryIsRefused)
{
    // Builds options with the price history kept and then lets the given function tick what the
    // case is about, so that each case differs from the others in one option.
    const auto with = [](auto tick) {
        PeriodResetOptions options;
        options.keepPriceHistory = true;
        tick(options);
        return options;
    };
    const struct
    {
        const char *label;
        PeriodResetOptions options;
        const char *says;
    } cases[] = {
        {"the party carry alone", with([](auto &o) { o.partyOpeningBalance = true; }),
         "count those bills again"},
        {"every bill without the carry", with([](auto &o) { o.allBills = true; }),
         "tick \"Update Party Opening Balance\" too"},
        {"the estimates without the carry", with([](auto &o) { o.estimates = true; }),
         "tick \"Update Party Opening Balance\" too"},
        {"the supplier carry alone", with([](auto &o) { o.supplierOpeningBalance = true; }),
         "count those purchases again"},
        {"the purchases without the carry", with([](auto &o) { o.purchases = true; }),
         "tick \"Update Supplier Opening Balance\" too"},
    };
    const QStringList before = everything();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Every question is answered Yes, so the refusal cannot come from an answer.
        const ActionResult result = PeriodReset::run(db(), c.options, kYesToAll);
        EXPECT_FALSE(result.done);
        EXPECT_EQ(result.kind, MessageKind::Warning);
        EXPECT_TRUE(result.message().contains(QLatin1String(c.says)))
            << result.message().toStdString();
        EXPECT_EQ(everything(), before);
    }
    EXPECT_TRUE(PeriodReset::refusal(closing()).isEmpty());
}

// Meena's retail bills stay posted, so they must not enter her opening balance: it becomes 40 + 10
// - 4 = 46. The return on slip 30 goes with its estimate, while the one on slip 10 stays.
TEST_F(PeriodResetTest, TheEstimatesCarryOnlyTheirOwnPairsAndReturns)
{
    bill(30, "Meena", "ESTIMATE", "E/1", 10);
    exec("INSERT INTO Cust_Replacement (IssueSlipNo, ItemCode, Quantity, Customer, Total) "
         "VALUES (30, 'P100', 1, 'Meena', 4)");
    pair("Sale", "Sale Return", "ESTIMATE E/1", "Sale Accounts", "Meena", 4);
    PeriodResetOptions options;
    options.keepPriceHistory = true;
    options.partyOpeningBalance = options.estimates = true;
    const QStringList ledgersBefore = ledgers();
    ASSERT_TRUE(PeriodReset::run(db(), options, {}).done);
    EXPECT_EQ(ledgers(), ledgersBefore);
    EXPECT_EQ(rows("SELECT openingBal FROM Customers WHERE cname = 'Meena'"), QStringList{"46"});
    EXPECT_EQ(rows("SELECT group_concat(IssueSlipNo) FROM Cust_Replacement"), QStringList{"10"});
    EXPECT_EQ(count("Sales"), 3);
    expectBooksBalance(db());
}

TEST_F(PeriodResetTest, TheCustomerCarryForwardSaysWhenItBeginsAndWhenItIsDone)
{
    PeriodResetOptions options;
    options.partyOpeningBalance = true;
    const std::vector<SteppedChange::Step> steps = PeriodReset::stepsFor(options, {});
    // The size is asserted before steps[0] is read, which would be out of range in an empty list.
    // stepsFor gives the carry-forward alone, a choice that run() refuses, so the steps can be
    // looked at without running them.
    ASSERT_EQ(steps.size(), 1u); // price history kept on No
    EXPECT_EQ(steps[0].before, "Updating Opening Balance for customers...");
    EXPECT_EQ(steps[0].after, "Opening Balance Updated...");
}

TEST_F(PeriodResetTest, RenumbersEachSeriesAfterItsDocumentsFromOneReadOfTheSettings)
{
    fillShop();
    // The documents of the fixture and of fillShop are cleared so that the numbers in a case are
    // the ones it writes itself.
    exec("DELETE FROM Sales");
    exec("DELETE FROM PurchaseMaster");
    exec("DELETE FROM PO");
    exec("DELETE FROM SO");
    // In AUTO mode the counter ends on the highest number used. Five bills after 10 make 15, but
    // with A16 among them it has to be 16, or the next bill would take a number already in use.
    // Any other mode, even 'auto' in lower case, takes the number of documents instead: three
    // orders give 3, although the counter stood at 6.
    const struct
    {
        const char *label;
        const char *settings; // an update of the settings row
        const char *documents;
        const char *column;
        qint64 start;
    } cases[] = {
        {"tax bills A11 to A15 after 10", "SaleBillMode = 'AUTO', SaleBillPrefix = 'A', SaleNoStart = 10",
         "INSERT INTO Sales (IssueSlipNo, BillType, BillNo) VALUES (1, 'TAX', 'A11'), "
         "(2, 'TAX', 'A12'), (3, 'TAX', 'A13'), (4, 'TAX', 'A14'), (5, 'TAX', 'A15')",
         "SaleNoStart", 15},
        {"and A16 taken too", "SaleBillMode = 'AUTO', SaleBillPrefix = 'A', SaleNoStart = 10",
         "INSERT INTO Sales (IssueSlipNo, BillType, BillNo) VALUES (1, 'TAX', 'A11'), "
         "(2, 'TAX', 'A12'), (3, 'TAX', 'A13'), (4, 'TAX', 'A14'), (5, 'TAX', 'A16')",
         "SaleNoStart", 16},
        {"a manual series of three orders", "poNoMode = 'MANUAL', PoPrefix = 'PO/', PoStartno = 6",
         "INSERT INTO PO (PONo) VALUES ('PO/1'), ('PO/2'), ('PO/3')", "PoStartno", 3},
        {"a mode not upper case is manual", "soNoMode = 'auto', soPrefix = 'S', soStartno = 9",
         "INSERT INTO SO (SONo) VALUES ('1'), ('2')", "soStartno", 2},
        {"purchases by the bare number", "PurchaseNoMode = 'AUTO', PurchasePrefix = 'P/', "
         "PurchaseNoStart = 1",
         "INSERT INTO PurchaseMaster (PID) VALUES (1), (5), (6)", "PurchaseNoStart", 6},
    };
    PeriodResetOptions options;
    options.billSeries = true;
    options.keepPriceHistory = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // The reset runs inside this open transaction and leaves it open, so the ROLLBACK below
        // takes back the settings, the documents and the reset together. SQLite refuses a second
        // BEGIN within a transaction, so the reset cannot simply begin one of its own.
        ASSERT_TRUE(db().exec("BEGIN"));
        exec(QStringLiteral("UPDATE settings SET ") + QLatin1String(c.settings));
        exec(QLatin1String(c.documents));
        const ActionResult result = PeriodReset::run(db(), options, {});
        EXPECT_TRUE(result.done) << result.message().toStdString();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT %1 FROM settings").arg(c.column)).toLongLong(),
                  c.start);
        // The issue-slip counter is not the series'.
        EXPECT_EQ(db().scalar("SELECT issueslipno FROM settings").toLongLong(), 420);
        ASSERT_TRUE(db().exec("ROLLBACK"));
    }
}

// fillShop leaves the slip counter at 420. Deleting every bill sets it back to 1, but when the
// bill series are renumbered in the same run it keeps its 420.
TEST_F(PeriodResetTest, DeletingEveryBillSetsTheSlipCounterBackUnlessTheSeriesAreRenumbered)
{
    fillShop();
    const struct
    {
        bool billSeries;
        qint64 counter;
    } cases[] = {{true, 420}, {false, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.billSeries);
        PeriodResetOptions options;
        options.keepPriceHistory = true;
        options.allBills = options.partyOpeningBalance = true;
        options.billSeries = c.billSeries;
        ASSERT_TRUE(db().exec("BEGIN"));
        ASSERT_TRUE(PeriodReset::run(db(), options, {}).done);
        EXPECT_EQ(db().scalar("SELECT issueslipno FROM settings").toLongLong(), c.counter);
        for (const char *table : {"Sales", "SaleItems", "IssueSlips", "Cust_Replacement"})
            EXPECT_EQ(count(table), 0) << table;
        // The numbers count again from the start with nothing of the old bills
        // left under them.
        EXPECT_EQ(rows("SELECT count(*) FROM AccountLedger WHERE Type = 'Sale'"),
                  QStringList{"0"});
        ASSERT_TRUE(db().exec("ROLLBACK"));
    }
}

TEST_F(PeriodResetTest, EstimatesTakeTheSaleOrdersWithThemOnlyWhenThereIsOne)
{
    fillShop();
    PeriodResetOptions options;
    options.keepPriceHistory = true;
    options.estimates = options.partyOpeningBalance = true;
    // The shop has no estimate yet, so this run leaves the sale order alone, although the option
    // is ticked.
    ASSERT_TRUE(PeriodReset::run(db(), options, {}).done);
    EXPECT_EQ(count("SO"), 1);
    EXPECT_EQ(count("SODetails"), 1);

    bill(30, "Meena", "ESTIMATE", "E/1", 10);
    // Counted after the estimate was added, so exactly that one bill has to be missing afterwards.
    const qint64 sales = count("Sales");
    ASSERT_TRUE(PeriodReset::run(db(), options, {}).done);
    // SO1 is Dr. D'Souza's and has no tie to Meena's estimate: one estimate is enough for the sale
    // orders to be emptied as a whole.
    EXPECT_EQ(count("SO"), 0);
    EXPECT_EQ(count("SODetails"), 0);
    EXPECT_EQ(count("Sales"), sales - 1);
    EXPECT_EQ(rows("SELECT count(*) FROM IssueSlips WHERE IssueSlipNo = 30"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT count(*) FROM SaleItems WHERE IssueSlipNo = 30"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT count(*) FROM SaleItems WHERE IssueSlipNo = 10"), QStringList{"1"});
}

TEST_F(PeriodResetTest, AsksAboutThePriceHistoryAndTheCustomersAndSkipsOnlyTheStepAnsweredNo)
{
    fillShop();
    using Q = PeriodReset::Question;
    const QString customers = "It will delete all customers along with their price history.\n"
                              "Do you want to continue anyway...";
    const QString prices = "Want to delete customer price history...";
    // Before each run there are 2 price rows, and 3 customers: Meena, Other and the blank row from
    // fillShop. Deleting the customers takes the price history along even when it was to be kept,
    // hence 0 and 0 in the fourth case. A No leaves out its own step and the reset still succeeds.
    const struct
    {
        const char *label;
        bool keep;
        bool customers;
        std::vector<Q> asked;
        PeriodReset::Answers answers;
        qint64 priceHistory;
        qint64 customerRows;
    } cases[] = {
        {"kept: no question", true, false, {}, {}, 2, 3},
        {"not kept, No", false, false, {Q::PriceHistory}, {false, false}, 2, 3},
        {"not kept, Yes", false, false, {Q::PriceHistory}, {true, false}, 0, 3},
        {"kept, customers confirmed", true, true, {Q::Customers}, {false, true}, 0, 0},
        {"kept, customers refused", true, true, {Q::Customers}, {false, false}, 2, 3},
        {"both asked, in order", false, true, {Q::PriceHistory, Q::Customers}, {true, false}, 0, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        PeriodResetOptions options;
        options.keepPriceHistory = c.keep;
        options.customers = c.customers;
        std::vector<Q> asked;
        // The questions are collected apart from the run, which takes the answers as plain values
        // and shows nothing itself. Their order matters, because a window asks them one by one in
        // this order.
        for (const PeriodReset::Asked &question : PeriodReset::questions(options)) {
            asked.push_back(question.question);
            EXPECT_EQ(question.text, question.question == Q::Customers ? customers : prices);
        }
        EXPECT_EQ(asked, c.asked);
        ASSERT_TRUE(db().exec("BEGIN"));
        ASSERT_TRUE(PeriodReset::run(db(), options, c.answers).done);
        EXPECT_EQ(count("PriceHistory"), c.priceHistory);
        EXPECT_EQ(count("Customers"), c.customerRows);
        ASSERT_TRUE(db().exec("ROLLBACK"));
    }
}

TEST_F(PeriodResetTest, EveryOptionEmptiesItsDocumentsWholeAndLeavesStockAndVouchers)
{
    fillShop();
    // Tables that have to come through unchanged even with every option on. The purchase price
    // history and the returns to suppliers are among them, although the purchases and suppliers
    // themselves go.
    const QStringList kept = {"ItemInfo", "LocationItem", "Payment", "PaymentMade", "Receipt",
                              "PurPriceHistory", "Comp_Replacement"};
    std::map<QString, QStringList> before;
    for (const QString &table : kept)
        before[table] = rowsOf(table);
    const ActionResult result = PeriodReset::run(db(), PeriodResetOptions::everyOption(), kYesToAll);
    ASSERT_TRUE(result.done) << result.message().toStdString();
    for (const char *table : {"Sales", "SaleItems", "IssueSlips", "Cust_Replacement", "Customers",
                              "PriceHistory", "SO", "SODetails", "Purchase", "PurchaseItems",
                              "PurchaseMaster", "SupplierInfo", "PO", "PODetails"})
        EXPECT_EQ(count(table), 0) << table;
    for (const auto &[table, rowsBefore] : before)
        EXPECT_EQ(rowsOf(table), rowsBefore) << table.toStdString();
    // Just these two types have to be gone from the ledger; the vouchers keep their postings.
    EXPECT_EQ(rows("SELECT count(*) FROM AccountLedger WHERE Type IN ('Sale', 'Purchase')"),
              QStringList{"0"});
}

// X1 is kept as tablets and as capsules; purchase 8 alone tells which batch
// is which. Deleting the purchases, by either reset, leaves each batch in its
// category as an opening batch, so each category's stock is still its
// batches'.
TEST_F(PeriodResetTest, ABatchThePurchasesAlonePlacedStaysInItsCategoryWhenTheyGo)
{
    exec("INSERT INTO ItemInfo (ItemCode, Category, Quantity) VALUES ('X1', 'TAB', 7),"
         " ('X1', 'CAP', 4)");
    // A batch row holds expiry, batch, item and quantity but no category, so nothing in it says
    // that T1 is tablets and C1 capsules.
    exec("INSERT INTO LocationItem VALUES ('2027-01-01', 'T1', 'X1', 7),"
         " ('2027-02-01', 'C1', 'X1', 4)");
    exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, Rate, BatchNo) VALUES"
         " (8, 'TAB', 'X1', 7, 3, 'T1'), (8, 'CAP', 'X1', 4, 5, 'C1')");
    expectBooksBalance(db());
    ResetOptions purchases;
    purchases.purchases = true;
    // The period reset carries the supplier balances along, while the selective one is told to
    // delete the purchases and nothing else. Both have to leave the same opening batches.
    const std::function<ActionResult()> resets[] = {
        [&] { return PeriodReset::run(db(), closing(), {}); },
        [&] { return SelectiveReset::change(db(), purchases)->run(); },
    };
    for (const auto &reset : resets) {
        ASSERT_TRUE(db().exec("BEGIN"));
        const ActionResult result = reset();
        ASSERT_TRUE(result.done) << result.message().toStdString();
        EXPECT_EQ(count("PurchaseItems"), 0);
        // The category and rate come from the purchase line, and the expiry from the batch row's
        // Location. The P100 lines of purchase 8 name no batch and leave no opening row.
        EXPECT_EQ(rows("SELECT BatchNo, Category, ItemCode, Quantity, Rate, Exp FROM OpeningStock"
                       " ORDER BY BatchNo"),
                  (QStringList{"C1|CAP|X1|4|5|2027-02-01", "T1|TAB|X1|7|3|2027-01-01"}));
        expectBooksBalance(db());
        ASSERT_TRUE(db().exec("ROLLBACK"));
    }
}

// Tables emptied whole keep the records their rows going one by one would
// write: each identity removed, with its table and day, and each last
// revision where revisions are not set aside. The triggers stand again
// after, so a row taken off later is still recorded.
TEST_F(PeriodResetTest, TablesEmptiedWholeRecordWhatTheirRowsGoingOneByOneWould)
{
    fillShop();
    const QStringList tables = QStringList{"SaleItems", "Sales", "PurchaseItems"}
        + DocumentKinds::identityTables() + DocumentKinds::rowIdentityTables();
    const char *removed =
        "SELECT DocumentIdentity, TableName, Removed FROM RemovedDocuments ORDER BY rowid";
    const char *revisions =
        "SELECT DocumentIdentity, DocumentRevision FROM DocumentRevisions ORDER BY rowid";
    const char *triggers =
        "SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'trigger' UNION ALL"
        " SELECT name, tbl_name, sql FROM sqlite_temp_master WHERE type = 'trigger' ORDER BY 1";
    const QStringList triggersBefore = rows(triggers);
    for (const bool aside : {true, false}) {
        SCOPED_TRACE(aside ? "revisions set aside" : "revisions given");
        // Held in an optional so that the setting lasts to the end of this pass when it is wanted
        // and is not made at all otherwise. It is declared before the saves, so they end first.
        std::optional<Database::RevisionsAside> revisionsAside;
        if (aside)
            revisionsAside.emplace(db());
        QStringList oneByOne, revised;
        {
            // This save ends with its block and is not committed, so the rows and the records come
            // back and the second way starts from the same state. The two lists are declared
            // outside the block to outlive it.
            Save save(db(), "The tables could not be emptied.");
            for (const QString &table : tables)
                ASSERT_TRUE(save.exec("DELETE FROM " + Schema::quoteName(table)));
            oneByOne = rows(removed);
            revised = rows(revisions);
        }
        // Guards the comparison below, which two empty lists would pass as well.
        ASSERT_GE(oneByOne.size(), 8);
        Save save(db(), "The tables could not be emptied.");
        // A table named twice, in another case, is emptied and recorded once.
        ASSERT_TRUE(KeptTables::emptyTables(save, tables + QStringList{"issueslips"}));
        EXPECT_EQ(rows(removed), oneByOne);
        EXPECT_EQ(rows(revisions), revised);
        EXPECT_EQ(rows(triggers), triggersBefore);
        ASSERT_TRUE(save.exec("INSERT INTO IssueSlips (IssueSlipNo) VALUES (77)"));
        // The table was just emptied, so this deletes slip 77 alone and has to add exactly one
        // record.
        ASSERT_TRUE(save.exec("DELETE FROM IssueSlips"));
        EXPECT_EQ(rows(removed).size(), oneByOne.size() + 1);
    }
}

TEST_F(PeriodResetTest, AFailingDeletionLeavesEveryTableAsItWasAndSaysWhy)
{
    fillShop();
    // The bills are deleted before the purchases, so when this trigger stops the reset there is
    // finished work to undo. An untouched listing therefore shows a full rollback, not just a
    // reset that failed at its first step.
    exec("CREATE TRIGGER purchasesLocked BEFORE DELETE ON PurchaseMaster "
         "BEGIN SELECT RAISE(ABORT, 'the purchases are locked'); END");
    const QStringList before = everything();
    const ActionResult result = PeriodReset::run(db(), PeriodResetOptions::everyOption(), kYesToAll);
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.kind, MessageKind::Critical);
    EXPECT_TRUE(result.message().contains("The database could not be reset; nothing was changed."))
        << result.message().toStdString();
    EXPECT_TRUE(result.message().contains("the purchases are locked"));
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(everything(), before);
}

// Runs in a child process started by the test below, never on its own: the
// reset on the file named by the environment, stopped once both
// carry-forwards have run, until the parent kills the process.
TEST(PeriodResetInterruptedChild, CarriesForwardAndWaits)
{
    const QString path = qEnvironmentVariable("TESSELIN_PERIOD_RESET_CHILD");
    // In an ordinary run of all tests the variable is not set, and the test is skipped rather than
    // failed.
    if (path.isEmpty())
        GTEST_SKIP() << "run by PeriodResetInterrupted.KilledAfterTheCarryForwardsLeavesTheFile";
    QString error;
    auto db = Database::open(path, kDatabasePassword, &error);
    ASSERT_NE(db, nullptr) << error.toStdString();
    // With a cache of 10 pages SQLite has to write changed pages into the database file before the
    // commit. With the usual cache they could all stay in memory, and a kill would leave nothing
    // to roll back.
    ASSERT_TRUE(db->exec("PRAGMA cache_size = 10"));
    PeriodResetOptions options;
    options.partyOpeningBalance = true;
    options.allBills = true;
    options.supplierOpeningBalance = true;
    options.purchases = true;
    // The steps are driven by hand instead of through PeriodReset::run, so that the child can stop
    // between two of them with the transaction still open.
    SteppedChange reset(*db, PeriodReset::stepsFor(options, {}), PeriodReset::failure(),
                        PeriodReset::done());
    // The party carry-forward, the slip counter, the bills and the supplier
    // carry-forward; the purchases are left.
    while (reset.stepsDone() < 4)
        ASSERT_EQ(reset.next(), SteppedChange::State::More) << reset.result().message().toStdString();
    std::printf("\ncarried forward\n");
    // Output to a pipe is buffered, so without the flush the parent would wait for the words while
    // they still sat in this process.
    std::fflush(stdout);
    std::getchar(); // until killed
}

TEST_F(PeriodResetTest, KilledAfterTheCarryForwardsLeavesTheFileAsItWas)
{
    // Enough bills that the carry-forwards and the bills' deletes fill more
    // pages than the child's cache holds.
    ASSERT_TRUE(db().exec("BEGIN"));
    // Slips 100 to 2099, that is 2000 bills. They are written in one transaction because SQLite
    // would otherwise commit, and sync to disk, after each insert.
    for (int slip = 100; slip < 2100; ++slip) {
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES (?, 'Meena', '2026-04-04')",
             {slip});
        exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillType) VALUES (?, ?, 'RETAIL')",
             {slip, QString::number(slip)});
        exec("INSERT INTO SaleItems (IssueSlipNo, ItemCode, Quantity, Rate, Total) "
             "VALUES (?, 'P100', 1, 5, 5)",
             {slip});
    }
    ASSERT_TRUE(db().exec("COMMIT"));
    const QStringList before = everything();
    const QString path = m_database.path();
    // The connection is closed before the bytes are read and the child starts, so the file is
    // complete and this process holds no lock on it.
    m_state.DbConnection.reset();
    const QByteArray bytesBefore = fileBytes(path);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TESSELIN_PERIOD_RESET_CHILD", path);
    child.setProcessEnvironment(environment);
    // The filter has to match the suite and test name of the child test above; after renaming one
    // without the other no test would run in the child.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=PeriodResetInterruptedChild.CarriesForwardAndWaits"});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray said;
    // The words may arrive in pieces, so the output is gathered until they are complete. The loop
    // also ends if the child exits early, and the assertion below then prints what it said.
    while (!said.contains("carried forward") && child.state() == QProcess::Running) {
        child.waitForReadyRead(5000);
        said += child.readAllStandardOutput();
    }
    ASSERT_TRUE(said.contains("carried forward")) << said.toStdString();
    // A killed process runs no destructors, so the child cannot roll back its own transaction;
    // that is left to whoever opens the file next.
    child.kill(); // SIGKILL
    ASSERT_TRUE(child.waitForFinished());
    // These two checks prove that the kill came at the right moment: a journal was left behind and
    // the file already held uncommitted pages. Without them the test could pass on a file that had
    // not been touched.
    EXPECT_TRUE(QFileInfo::exists(path + "-journal"));
    EXPECT_NE(fileBytes(path), bytesBefore);

    QString error;
    // SQLite finds the leftover journal when the file is next read and puts the old pages back, so
    // the rows have to match the listing from before the child ran.
    m_state.DbConnection = Database::open(path, kDatabasePassword, &error);
    ASSERT_TRUE(m_state.DbConnection) << error.toStdString();
    EXPECT_EQ(db().scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(everything(), before);
}
