#include "MaintenanceFixture.h"

#include "core/DocumentKinds.h"
#include "core/Startup.h"
#include "maintenance/SelectiveReset.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// One choice of options and what it must leave: the tables it empties, the
// postings left ("Type/BillType") and whether the counters are set back.
// Every other table keeps every row.
struct ResetCase
{
    const char *label;
    ResetOptions options;
    QStringList emptied;
    QStringList postingsGone; // every posting of these "Type/BillType" goes
    bool series = false;
};

ResetOptions keeping(ResetOptions options)
{
    options.keepPriceHistory = true;
    return options;
}

ResetOptions everyOption()
{
    return {true, true, true, true, true, true, true, true, false, true, true, true};
}

const QStringList kAllPostings = {"Contra/Contra",   "DebitNote/DebitNote", "Journal/Journal",
                                  "Payment/Payment", "Purchase/Purchase",   "Receipt/Receipt",
                                  "Sale/RETAIL",     "Sale/Sale Return",    "Sale/TAX"};

const QStringList kSaleTables = {"SaleItems", "Sales",     "IssueSlips",
                                 "SO",        "SODetails", "CustomerLedger"};
const QStringList kPurchaseTables = {"PurchaseItems", "Purchase",  "PurPriceHistory",
                                     "PO",            "PODetails", "PurchaseMaster"};
const QStringList kItemTables = {"ItemInfo",          "LocationItem",  "OpeningStock",
                                 "ProductComposition", "ProductionDetails", "ProductionMaterials",
                                 "StockMovement", "StockPosition"};

std::vector<ResetCase> resetCases()
{
    ResetOptions o;
    const auto with = [](auto set) {
        ResetOptions options;
        set(options);
        return keeping(options);
    };
    return {
        {"no option ticked", o, {"PriceHistory"}, {}},
        {"Keep Price History alone", keeping(o), {}, {}},
        // A document's postings go only with it: the one pair no stored
        // document holds is the return's that names no bill ("1").
        {"Delete All Type Entry", with([](ResetOptions &x) { x.allPostings = true; }), {},
         {"Sale/Sale Return"}},
        // A bill's returns go with it.
        {"Delete All Sales Record", with([](ResetOptions &x) { x.sales = true; }),
         kSaleTables + QStringList{"Cust_Replacement"},
         {"Sale/RETAIL", "Sale/TAX", "Sale/Sale Return"}},
        {"Delete Purchase Records", with([](ResetOptions &x) { x.purchases = true; }),
         kPurchaseTables, {"Purchase/Purchase"}},
        {"Delete All Ledger Informations", with([](ResetOptions &x) { x.ledgers = true; }),
         {"LedgerGroup", "AddressBook", "ShipToAddresses"}, {}},
        {"Delete Payment Informations", with([](ResetOptions &x) { x.payments = true; }),
         {"Payment", "Contra"}, {"Payment/Payment", "Contra/Contra"}},
        {"Delete Receipt Informations", with([](ResetOptions &x) { x.receipts = true; }),
         {"Receipt"}, {"Receipt/Receipt"}},
        {"Delete Journal Informations", with([](ResetOptions &x) { x.journals = true; }),
         {"Journal"}, {"Journal/Journal"}},
        {"Delete Item Informations", with([](ResetOptions &x) { x.items = true; }), kItemTables,
         {}},
        {"Update Bill Series", with([](ResetOptions &x) { x.billSeries = true; }), {}, {}, true},
        {"Delete Cash In Hand", with([](ResetOptions &x) { x.cashInHand = true; }),
         {"CashInHand"}, {}},
        {"Delete Return Informations", with([](ResetOptions &x) { x.returns = true; }),
         {"Cust_Replacement", "Comp_Replacement"}, {"Sale/Sale Return"}},
        {"every option",
         everyOption(),
         QStringList{"LedgerGroup", "AddressBook", "ShipToAddresses", "Payment",
                     "Contra", "Receipt", "Journal", "CashInHand", "PriceHistory",
                     "Cust_Replacement", "Comp_Replacement"}
             + kSaleTables + kPurchaseTables + kItemTables,
         // The debit note stays, with its pair.
         QStringList(kAllPostings).filter(QRegularExpression("^(?!DebitNote)")),
         true},
    };
}

// The customers' openings take what the bills, returns and receipts going
// left to the client ledger (the carry's own test checks the figures).
bool carriesIntoCustomers(const ResetOptions &options)
{
    return options.sales || options.returns || options.receipts || options.allPostings;
}

// The opening stock takes what the bills, purchases and returns going moved
// (the carry's own tests check the figures).
bool carriesIntoOpeningStock(const ResetOptions &options)
{
    return options.sales || options.purchases || options.returns;
}

class SelectiveResetTest : public MaintenanceFixture, public ::testing::Test
{
protected:
    SelectiveResetTest() { fillShop(); }

    // What a carry records is of the documents the reset removed alone.
    void expectCarriesOfRemovedOnly(const QStringList &removing)
    {
        for (const QString &carried : rows("SELECT DISTINCT DocumentIdentity FROM DocumentCarries"
                                           " WHERE DocumentIdentity IS NOT NULL"))
            EXPECT_TRUE(removing.contains(carried)) << carried.toStdString();
    }
};

} // namespace

TEST_F(SelectiveResetTest, EachOptionEmptiesItsTablesAndPostingsAndNothingElse)
{
    std::map<QString, QStringList> before;
    for (const QString &table : tables())
        before[table] = rowsOf(table);
    for (const ResetCase &c : resetCases()) {
        SCOPED_TRACE(c.label);
        // Each case runs inside the test's own transaction and is undone
        // after it, so every case starts from the same shop.
        ASSERT_TRUE(db().exec("BEGIN"));
        const QStringList removing = identitiesIn(c.emptied);
        const ActionResult result = SelectiveReset::run(db(), c.options);
        EXPECT_TRUE(result.done) << result.message().toStdString();
        EXPECT_EQ(result.messages, QStringList{"Successfully! Reset Database."});
        EXPECT_EQ(result.kind, MessageKind::Plain);

        for (const auto &[table, rowsBefore] : before) {
            SCOPED_TRACE(table.toStdString());
            if (c.emptied.contains(table)) {
                EXPECT_EQ(count(table), 0);
            } else if (table == QLatin1String("AccountLedger")) {
                QStringList left;
                for (const QString &kind : kAllPostings) {
                    if (!c.postingsGone.contains(kind))
                        left << kind << kind;
                }
                EXPECT_EQ(postings(), left);
            } else if (table == QLatin1String("Customers") && carriesIntoCustomers(c.options)) {
                continue;
            } else if (table == QLatin1String("OpeningStock")
                       && carriesIntoOpeningStock(c.options)) {
                continue;
            } else if (table == DocumentKinds::carriesTable()) {
                expectCarriesOfRemovedOnly(removing);
            } else if (table == DocumentKinds::removedTable()) {
                // Every document removed is recorded so, and nothing else
                // but an opening row the carry made that the emptying of the
                // items then removed.
                QStringList removed = removedIdentities();
                for (const QString &made :
                     rows("SELECT DocumentIdentity FROM RemovedDocuments"
                          " WHERE TableName = 'OpeningStock'")) {
                    if (c.emptied.contains(QStringLiteral("OpeningStock"))
                        && !removing.contains(made))
                        removed.removeOne(made);
                }
                EXPECT_EQ(removed, removing);
            } else if (table == QLatin1String("settings") && c.series) {
                // The counters only: modes, prefixes, the quotation start
                // and the file's identity stay.
                EXPECT_EQ(rowsOf(table),
                          QStringList{"MANUAL|IT|1|AUTO|T/|0|AUTO|P/|0|AUTO|R/|0|AUTO|E/|0|"
                                      "AUTO|Q/|9|AUTO|PO/|0|AUTO|SO/|0|1|"
                                      + rows("SELECT FileIdentity FROM settings").join(QString())});
            } else {
                EXPECT_EQ(rowsOf(table), rowsBefore);
            }
        }
        ASSERT_TRUE(db().exec("ROLLBACK"));
    }
}

// Each option empties the tables the document register gives its steps
// (its kinds' tables and its master and work tables) with its kinds'
// postings, and leaves every other row of the file, a row standing in every
// table.
TEST_F(SelectiveResetTest, EachOptionEmptiesTheRegistersTablesOfItsStepsAndNothingElse)
{
    using Reset = DocumentKinds::Reset;
    for (const Schema::Table &table : Schema::tables()) {
        if (count(QLatin1String(table.name)) == 0)
            exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QLatin1String(table.name)));
    }
    const struct
    {
        const char *label;
        bool ResetOptions::*option;
        std::vector<Reset> steps;
    } cases[] = {
        {"sales", &ResetOptions::sales, {Reset::Sales}},
        {"purchases", &ResetOptions::purchases, {Reset::Purchases}},
        {"ledgers", &ResetOptions::ledgers, {Reset::Ledgers}},
        {"payments and contra", &ResetOptions::payments, {Reset::Payments, Reset::Contra}},
        {"receipts", &ResetOptions::receipts, {Reset::Receipts}},
        {"journals", &ResetOptions::journals, {Reset::Journals}},
        {"items", &ResetOptions::items, {Reset::Items}},
        {"price history", &ResetOptions::keepPriceHistory, {Reset::PriceHistory}},
        {"cash in hand", &ResetOptions::cashInHand, {Reset::CashInHand}},
        {"returns", &ResetOptions::returns, {Reset::Returns}},
        {"every posting", &ResetOptions::allPostings, {}},
    };
    std::map<QString, QStringList> before;
    for (const Schema::Table &table : Schema::tables())
        before[QLatin1String(table.name)] = rowsOf(QLatin1String(table.name));
    const QString postingTable = DocumentKinds::postingsTable();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ResetOptions options;
        options.keepPriceHistory = true;
        options.*(c.option) = !(options.*(c.option));

        QStringList emptied;
        std::vector<Postings::DocumentType> postingsGone;
        for (const Reset step : c.steps) {
            emptied << DocumentKinds::tablesOf(step);
            for (const Postings::DocumentType &type : DocumentKinds::postingsOf(step))
                postingsGone.push_back(type);
        }
        // The one pair no stored document holds.
        if (options.allPostings)
            postingsGone.push_back({QStringLiteral("Sale"), QStringLiteral("Sale Return")});
        // The bills go whole: the returns stored under their slips with them.
        if (c.option == &ResetOptions::sales)
            emptied << QStringLiteral("Cust_Replacement");
        QStringList postingsLeft;
        for (const QString &posting : postings()) {
            const QString type = posting.section('/', 0, 0);
            const QString billType = posting.section('/', 1);
            const bool gone = std::any_of(
                postingsGone.begin(), postingsGone.end(), [&](const Postings::DocumentType &t) {
                    return t.type == type && (t.billType.isEmpty() || t.billType == billType);
                });
            if (!gone)
                postingsLeft << posting;
        }
        // A reset step that empties nothing would pass unseen.
        EXPECT_FALSE(emptied.isEmpty() && postingsGone.empty());

        ASSERT_TRUE(db().exec("BEGIN"));
        const QStringList removing = identitiesIn(emptied);
        const ActionResult result = SelectiveReset::run(db(), options);
        EXPECT_TRUE(result.done) << result.message().toStdString();
        for (const auto &[table, rowsBefore] : before) {
            SCOPED_TRACE(table.toStdString());
            if (emptied.contains(table))
                EXPECT_EQ(count(table), 0);
            else if (table == postingTable)
                EXPECT_EQ(postings(), postingsLeft);
            else if (table == QLatin1String("Customers") && carriesIntoCustomers(options))
                continue;
            else if (table == QLatin1String("OpeningStock") && carriesIntoOpeningStock(options))
                continue;
            else if (table == DocumentKinds::carriesTable())
                expectCarriesOfRemovedOnly(removing);
            else if (table == DocumentKinds::removedTable())
                EXPECT_EQ(removedIdentities(), removing);
            else
                EXPECT_EQ(rowsOf(table), rowsBefore);
        }
        ASSERT_TRUE(db().exec("ROLLBACK"));
    }
}

TEST_F(SelectiveResetTest, RunsItsStepsInOrderCountingOnlyTheTickedOnes)
{
    ResetOptions options;
    options.sales = true;
    options.payments = true;
    SelectiveReset reset(db(), options);
    EXPECT_EQ(reset.stepCount(), 5);
    QStringList names;
    SelectiveReset::State state = reset.next(); // begins
    while (state == SelectiveReset::State::More && !reset.nextStepName().isEmpty()) {
        names << reset.nextStepName();
        const int done = reset.stepsDone();
        state = reset.next();
        EXPECT_EQ(reset.stepsDone(), done + 1);
        // Nothing is saved until the last step has run.
        EXPECT_TRUE(db().inTransaction());
    }
    EXPECT_EQ(names, QStringList({"Update Opening Balances", "Delete All Sales Record",
                                  "Delete Payment Informations",
                                  "Delete Contra Informations", "Delete Price History"}));
    EXPECT_EQ(reset.next(), SelectiveReset::State::Done);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count("Sales"), 0);
    EXPECT_EQ(count("Contra"), 0);
}

TEST_F(SelectiveResetTest, AResetStoppedHalfWayLeavesEveryTableAsItWas)
{
    const QStringList before = everything();
    {
        SelectiveReset reset(db(), everyOption());
        for (int call = 0; call < 4; ++call)
            ASSERT_EQ(reset.next(), SelectiveReset::State::More);
        ASSERT_EQ(count("Sales"), 0); // the steps run so far are in the transaction
    } // as the progress dialog's Cancel drops it
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(everything(), before);
}

TEST_F(SelectiveResetTest, AFailingStatementLeavesEveryTableAsItWasAndSaysWhy)
{
    exec("CREATE TRIGGER contraLocked BEFORE DELETE ON Contra "
         "BEGIN SELECT RAISE(ABORT, 'the contra vouchers are locked'); END");
    const QStringList before = everything();
    const ActionResult result = SelectiveReset::run(db(), everyOption());
    EXPECT_FALSE(result.done);
    EXPECT_EQ(result.kind, MessageKind::Critical);
    EXPECT_TRUE(result.message().contains("The database could not be reset"))
        << result.message().toStdString();
    EXPECT_TRUE(result.message().contains("the contra vouchers are locked"))
        << result.message().toStdString();
    EXPECT_FALSE(result.message().contains("Successfully"));
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(everything(), before);
}

// Runs in a child process started by the test below, never on its own: the
// reset on the file named by the environment, stopped between two steps
// until the parent kills the process.
TEST(ResetInterruptedChild, RunsTwoStepsAndWaits)
{
    const QString path = qEnvironmentVariable("TESSELIN_RESET_CHILD");
    if (path.isEmpty())
        GTEST_SKIP() << "run by ResetInterrupted.KilledBetweenTwoStepsLeavesTheFileAsItWas";
    QString error;
    auto db = Database::open(path, kDatabasePassword, &error);
    ASSERT_NE(db, nullptr) << error.toStdString();
    // A small page cache spills the deletes into the file itself before the
    // commit, as a reset of a large shop does.
    ASSERT_TRUE(db->exec("PRAGMA cache_size = 10"));
    ResetOptions options;
    options.sales = true;
    options.purchases = true;
    options.payments = true;
    SelectiveReset reset(*db, options);
    for (int call = 0; call < 3; ++call)
        ASSERT_EQ(reset.next(), SelectiveReset::State::More)
            << reset.result().message().toStdString();
    sayAndWaitToBeKilled(QStringLiteral("between steps %1 and %2")
                             .arg(reset.stepsDone())
                             .arg(reset.stepsDone() + 1)
                             .toUtf8());
}

namespace {

class ResetInterrupted : public MaintenanceFixture, public ::testing::Test
{
};

} // namespace

TEST_F(ResetInterrupted, KilledBetweenTwoStepsLeavesTheFileAsItWas)
{
    fillShop();
    // Enough bill lines and postings that the deletes fill more pages than
    // the child's cache holds.
    ASSERT_TRUE(db().exec("BEGIN"));
    for (int line = 0; line < 2000; ++line) {
        exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity, Total) "
             "VALUES (?, 'TAB', 'P100', 1, 12.5)",
             {100 + line});
        exec("INSERT INTO AccountLedger (Type, BillType, BillNo, AccName, Debit) "
             "VALUES ('Sale', 'RETAIL', ?, 'Cash', 12.5)",
             {QString::number(100 + line)});
    }
    ASSERT_TRUE(db().exec("COMMIT"));
    const QStringList before = everything();
    const QString path = m_database.path();
    m_state.DbConnection.reset();
    const QByteArray bytesBefore = fileBytes(path);

    const QByteArray said =
        killChildOnceItSays("ResetInterruptedChild.RunsTwoStepsAndWaits",
                            {{"TESSELIN_RESET_CHILD", path}}, "between steps");
    ASSERT_TRUE(said.contains("between steps 2 and 3")) << said.toStdString();
    // The reset was under way and had written into the file: its journal is
    // left for the next opening.
    EXPECT_TRUE(QFileInfo::exists(path + "-journal"));
    EXPECT_NE(fileBytes(path), bytesBefore);

    expectReopenedAsBefore(path, before);
}
