#include "MaintenanceFixture.h"

#include "core/Startup.h"
#include "maintenance/PeriodReset.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>

namespace {

const PeriodReset::Answers kYesToAll{true, true};

// The shop of the period being closed: 'Meena' (a debtor with a customer
// row, opening 40) with a discounted, taxed, part-paid bill, an unpaid bill
// of a tax type without a rate, a receipt and a payment voucher; 'Walk In'
// (a debtor without a customer row) with a bill; the supplier 'Zen' (no
// opening balance) with a purchase and a payment made, and 'Idle' with
// nothing; and the documents of fillShop besides.
class PeriodResetTest : public MaintenanceFixture, public ::testing::Test
{
protected:
    PeriodResetTest()
    {
        fillShop();
        exec("INSERT INTO Tax (description, tax) VALUES ('GST 5', 5)");
        exec("INSERT INTO LedgerGroup (Name, GroupName) VALUES ('Meena ', 'Sundry Debtors'), "
             "('Walk In', 'Sundry Debtors'), ('Zen', 'Sundry Creditors')");
        exec("INSERT INTO Customers (cname, openingBal) VALUES ('Meena', 40), ('Other', 7)");
        bill(10, "Meena", "RETAIL", "R/10", "GST 5", 2, 50, 10, 5, 20, 79.5);
        bill(11, "Meena", "RETAIL", "R/11", "Multi Tax", 1, 30, 0, 0, 0, 30);
        bill(12, "Walk In", "RETAIL", "R/12", "", 1, 60, 0, 0, 0, 60);
        exec("INSERT INTO Receipt VALUES (21, '2026-04-05', 'meena', 25, 'NA')");
        exec("INSERT INTO Payment VALUES (22, '2026-04-05', 'Meena', 25, 'NA')");

        exec("INSERT INTO SupplierInfo (sname, openingBal) VALUES ('Zen', NULL), ('Idle', 12.5)");
        exec("INSERT INTO PurchaseMaster (PID, PDate, SName) VALUES (8, '2026-04-06', 'Zen')");
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, Rate) VALUES "
             "(8, 'TAB', 'P100', 3, 20), (8, 'TAB', 'P100', 5, 8)");
        exec("INSERT INTO PaymentMade VALUES (23, '2026-04-07', 'Zen', 30, 'NA')");
    }

    void bill(int slip, const char *name, const char *type, const char *number,
              const char *taxType, double quantity, double rate, double discountPercent,
              double octroi, double payment, double due)
    {
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES (?, ?, '2026-04-04')",
             {slip, QLatin1String(name)});
        exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, TaxType, DiscountValue,"
             " Octroi, Payment, PnF, FormDate) VALUES (?, ?, '2026-04-04', ?, ?, ?, ?, ?, ?,"
             " '10:30:00')",
             {slip, QLatin1String(number), QLatin1String(type), QLatin1String(taxType),
              discountPercent, octroi, payment, due});
        exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity, Rate, Total,"
             " TotalTax) VALUES (?, 'TAB', 'P100', ?, ?, ?, 0)",
             {slip, quantity, rate, quantity * rate});
    }

    QStringList balances()
    {
        return rows("SELECT cname, openingBal FROM Customers WHERE cname IS NOT NULL "
                    "UNION ALL SELECT sname, openingBal FROM SupplierInfo "
                    "WHERE sname IS NOT NULL");
    }
};

} // namespace

TEST_F(PeriodResetTest, CarriesEachPartysBillsLessReceiptsAndEachSuppliersPurchasesLessPayments)
{
    PeriodResetOptions options;
    options.partyOpeningBalance = true;
    options.supplierOpeningBalance = true;
    options.keepPriceHistory = true;
    const QStringList before = everything();
    const ActionResult result = PeriodReset::run(db(), options, {});
    ASSERT_TRUE(result.done) << result.message().toStdString();
    EXPECT_EQ(result.messages, QStringList{"Data Base Resetted Successfully!"});
    EXPECT_EQ(result.kind, MessageKind::Information);
    // 40 + (100 - 10 + 4.5 + 5 - 20) + 30 - 25: the amount due is not added
    // again, the payment voucher is no receipt. 'Walk In' has no customer row
    // and 'Other' is no account; 'Zen' starts from nothing, 'Idle' had nothing.
    EXPECT_EQ(balances(), QStringList({"Meena|124.5", "Other|7", "Zen|70", "Idle|12.5"}));
    // Nothing else changes: no posting, no stock, no document.
    QStringList after = everything();
    QStringList expected = before;
    for (QStringList *all : {&after, &expected})
        all->erase(std::remove_if(all->begin(), all->end(),
                                  [](const QString &row) {
                                      return row.startsWith("Meena|") || row.startsWith("Zen|");
                                  }),
                   all->end());
    EXPECT_EQ(after, expected);
}

TEST_F(PeriodResetTest, TheCustomerCarryForwardSaysWhenItBeginsAndWhenItIsDone)
{
    PeriodResetOptions options;
    options.partyOpeningBalance = true;
    const std::vector<SteppedChange::Step> steps = PeriodReset::stepsFor(options, {});
    ASSERT_EQ(steps.size(), 1u); // price history kept on No
    EXPECT_EQ(steps[0].before, "Updating Opening Balance for customers...");
    EXPECT_EQ(steps[0].after, "Opening Balance Updated...");
}

TEST_F(PeriodResetTest, RenumbersEachSeriesAfterItsDocumentsFromOneReadOfTheSettings)
{
    exec("DELETE FROM Sales");
    exec("DELETE FROM PurchaseMaster");
    exec("DELETE FROM PO");
    exec("DELETE FROM SO");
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

TEST_F(PeriodResetTest, DeletingEveryBillSetsTheSlipCounterBackUnlessTheSeriesAreRenumbered)
{
    const struct
    {
        bool billSeries;
        qint64 counter;
    } cases[] = {{true, 420}, {false, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.billSeries);
        PeriodResetOptions options;
        options.keepPriceHistory = true;
        options.allBills = true;
        options.billSeries = c.billSeries;
        ASSERT_TRUE(db().exec("BEGIN"));
        ASSERT_TRUE(PeriodReset::run(db(), options, {}).done);
        EXPECT_EQ(db().scalar("SELECT issueslipno FROM settings").toLongLong(), c.counter);
        for (const char *table : {"Sales", "SaleItems", "IssueSlips"})
            EXPECT_EQ(count(table), 0) << table;
        ASSERT_TRUE(db().exec("ROLLBACK"));
    }
}

TEST_F(PeriodResetTest, EstimatesTakeTheSaleOrdersWithThemOnlyWhenThereIsOne)
{
    PeriodResetOptions options;
    options.keepPriceHistory = true;
    options.estimates = true;
    ASSERT_TRUE(PeriodReset::run(db(), options, {}).done);
    EXPECT_EQ(count("SO"), 1);
    EXPECT_EQ(count("SODetails"), 1);

    bill(30, "Meena", "ESTIMATE", "E/1", "", 1, 10, 0, 0, 0, 10);
    const qint64 sales = count("Sales");
    ASSERT_TRUE(PeriodReset::run(db(), options, {}).done);
    EXPECT_EQ(count("SO"), 0);
    EXPECT_EQ(count("SODetails"), 0);
    EXPECT_EQ(count("Sales"), sales - 1);
    EXPECT_EQ(rows("SELECT count(*) FROM IssueSlips WHERE IssueSlipNo = 30"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT count(*) FROM SaleItems WHERE IssueSlipNo = 30"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT count(*) FROM SaleItems WHERE IssueSlipNo = 10"), QStringList{"1"});
}

TEST_F(PeriodResetTest, AsksAboutThePriceHistoryAndTheCustomersAndSkipsOnlyTheStepAnsweredNo)
{
    using Q = PeriodReset::Question;
    const QString customers = "It will delete all customers along with their price history.\n"
                              "Do you want to continue anyway...";
    const QString prices = "Want to delete customer price history...";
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

TEST_F(PeriodResetTest, EveryOptionEmptiesItsTablesAndLeavesStockPostingsAndPurchaseTotals)
{
    const QStringList kept = {"AccountLedger", "ItemInfo", "LocationItem", "Purchase",
                              "Payment", "PaymentMade", "Receipt", "LedgerGroup",
                              "Cust_Replacement", "PurPriceHistory"};
    std::map<QString, QStringList> before;
    for (const QString &table : kept)
        before[table] = rowsOf(table);
    const ActionResult result = PeriodReset::run(db(), PeriodResetOptions::everyOption(), kYesToAll);
    ASSERT_TRUE(result.done) << result.message().toStdString();
    for (const char *table : {"Sales", "SaleItems", "IssueSlips", "Customers", "PriceHistory",
                              "SO", "SODetails", "PurchaseItems", "PurchaseMaster",
                              "SupplierInfo", "PO", "PODetails"})
        EXPECT_EQ(count(table), 0) << table;
    for (const auto &[table, rowsBefore] : before)
        EXPECT_EQ(rowsOf(table), rowsBefore) << table.toStdString();
}

TEST_F(PeriodResetTest, AFailingDeletionLeavesEveryTableAsItWasAndSaysWhy)
{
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
    if (path.isEmpty())
        GTEST_SKIP() << "run by PeriodResetInterrupted.KilledAfterTheCarryForwardsLeavesTheFile";
    QString error;
    auto db = Database::open(path, kDatabasePassword, &error);
    ASSERT_NE(db, nullptr) << error.toStdString();
    ASSERT_TRUE(db->exec("PRAGMA cache_size = 10"));
    PeriodResetOptions options;
    options.partyOpeningBalance = true;
    options.allBills = true;
    options.supplierOpeningBalance = true;
    options.purchases = true;
    SteppedChange reset(*db, PeriodReset::stepsFor(options, {}), PeriodReset::failure(),
                        PeriodReset::done());
    // The party carry-forward, the slip counter, the bills and the supplier
    // carry-forward; the purchases are left.
    while (reset.stepsDone() < 4)
        ASSERT_EQ(reset.next(), SteppedChange::State::More) << reset.result().message().toStdString();
    std::printf("\ncarried forward\n");
    std::fflush(stdout);
    std::getchar(); // until killed
}

TEST_F(PeriodResetTest, KilledAfterTheCarryForwardsLeavesTheFileAsItWas)
{
    ASSERT_TRUE(db().exec("BEGIN"));
    for (int slip = 100; slip < 6100; ++slip) {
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
    m_state.DbConnection.reset();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TESSELIN_PERIOD_RESET_CHILD", path);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=PeriodResetInterruptedChild.CarriesForwardAndWaits"});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray said;
    while (!said.contains("carried forward") && child.state() == QProcess::Running) {
        child.waitForReadyRead(5000);
        said += child.readAllStandardOutput();
    }
    ASSERT_TRUE(said.contains("carried forward")) << said.toStdString();
    child.kill(); // SIGKILL
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_TRUE(QFileInfo::exists(path + "-journal"));

    QString error;
    m_state.DbConnection = Database::open(path, kDatabasePassword, &error);
    ASSERT_TRUE(m_state.DbConnection) << error.toStdString();
    EXPECT_EQ(db().scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(everything(), before);
}
