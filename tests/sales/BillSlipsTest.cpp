/*
 * Runs the BillSlips queries on a small database that is filled afresh for each test, and checks
 * the clients, slips, dates and bill numbers they give. The fixture seeds four slips, two of them
 * billed, and each test adds or changes rows before it reads. A slip counts as billed once a Sales
 * row carries its number, so several tests hold the lists against plain SQL that tests every slip
 * against Sales. Others read SQLite's query plan to make sure the lists are found without passing
 * over whole tables.
 */
#include "SalesFixture.h"

#include "sales/BillSlips.h"

#include "core/StatementTrace.h"

#include <QRegularExpression>

namespace {

class BillSlipsTest : public SalesFixture, public ::testing::Test
{
protected:
    // Slip 6 goes in before slip 5, so the expected order 5, 6 cannot come from the order of
    // insertion.
    BillSlipsTest()
    {
        // DR RAO: slips 5 and 6 pending, 7 billed; DR SHARMA: 8 billed.
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES"
             " (6, 'DR RAO', '2026-12-02', ''), (5, 'DR RAO', '2026-12-01', ''),"
             " (7, 'DR RAO', '2026-12-03', ''), (8, 'DR SHARMA', '2026-12-03', '')");
        addBill(7, "RETAIL", "R/7");
        addBill(8, "TAX", "W/2");
    }
};

TEST_F(BillSlipsTest, ClientsAndSlipsOfEachKind)
{
    using BillSlips::Kind;
    EXPECT_EQ(*BillSlips::clients(db(), Kind::Pending), QStringList({"DR RAO"}));
    EXPECT_EQ(*BillSlips::clients(db(), Kind::Billed), QStringList({"DR RAO", "DR SHARMA"}));
    EXPECT_EQ(*BillSlips::slips(db(), Kind::Pending, "DR RAO"), QStringList({"5", "6"}));
    EXPECT_EQ(*BillSlips::slips(db(), Kind::Billed, "DR RAO"), QStringList({"7"}));
    // His one slip, 8, is billed, so the list is empty and not an error.
    EXPECT_EQ(*BillSlips::slips(db(), Kind::Pending, "DR SHARMA"), QStringList());
}

TEST_F(BillSlipsTest, ClientListsAsEverySlipTestedAgainstItsBill)
{
    // Slip numbers against name order, a slip without a number (never
    // billed), a billed slip without a name (no name to list), a slip with
    // two bills and a
    // bill whose slip is gone: each list is what testing every slip against
    // its bill gives.
    exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES"
         " (20, 'ZED', '2026-12-01', ''), (21, 'abe', '2026-12-01', ''),"
         " (NULL, 'NONUM', '2026-12-01', ''), (23, 'MID', '2026-12-01', ''),"
         " (24, NULL, '2026-12-01', '')");
    addBill(23, "RETAIL", "R/23");
    addBill(23, "TAX", "W/23");
    addBill(24, "RETAIL", "R/24");
    addBill(99, "RETAIL", "R/99");
    const struct
    {
        BillSlips::Kind kind;
        // Spliced into the reference SQL in place of %1, so it has to be EXISTS or NOT EXISTS.
        const char *test;
        QStringList names;
    } cases[] = {
        {BillSlips::Kind::Pending, "NOT EXISTS", {"abe", "DR RAO", "NONUM", "ZED"}},
        {BillSlips::Kind::Billed, "EXISTS", {"DR RAO", "DR SHARMA", "MID"}},
    };
    for (const auto &c : cases) {
        const Loaded<QStringList> names = BillSlips::clients(db(), c.kind);
        ASSERT_TRUE(names.ok()) << names.message().toStdString();
        EXPECT_EQ(*names, c.names) << c.test;
        // The reference names no collation, so its order is that of the CName column: abe comes
        // before DR RAO, where plain byte order would put the capitals first. NONUM is pending
        // because a NULL slip number equals no bill's number.
        const Loaded<QStringList> everySlip = db().readColumn(
            "reference",
            QString("SELECT DISTINCT I.CName FROM IssueSlips I WHERE %1 (SELECT 1 FROM Sales S"
                    " WHERE S.IssueSlipNo = I.IssueSlipNo) ORDER BY I.CName")
                .arg(c.test));
        EXPECT_EQ(*names, *everySlip) << c.test;
    }
    // Index 1 is the Billed case, so the order of the table above matters here.
    EXPECT_EQ(*BillSlips::billedNames(db()), cases[1].names);
}

// The pending clients follow every way a slip or a bill comes and goes, and
// are found without a pass over every slip or bill.
TEST_F(BillSlipsTest, PendingClientsFollowBillsAndSlipsRemovedAndRenumbered)
{
    const auto reference = [this] {
        return *db().readColumn(
            "reference", "SELECT DISTINCT I.CName FROM IssueSlips I WHERE NOT EXISTS (SELECT 1"
                         " FROM Sales S WHERE S.IssueSlipNo = I.IssueSlipNo) ORDER BY I.CName");
    };
    // Each client's pending slips as testing every slip of his against its
    // bill lists them.
    const auto slipsAsEverySlipTested = [this](const QString &client) {
        // Undated slips sort first in SQLite, then the earliest date; slip number and rowid settle
        // ties.
        return *db().readColumn(
            "reference", "SELECT I.IssueSlipNo FROM IssueSlips I WHERE I.CName = ? AND NOT EXISTS"
                         " (SELECT 1 FROM Sales S WHERE S.IssueSlipNo = I.IssueSlipNo)"
                         " ORDER BY I.IDate, I.IssueSlipNo, I.rowid",
            {client});
    };
    const QStringList clients{"DR RAO", "DR SHARMA", "NEW"};
    // The changes build on each other and cannot be reordered. Removing bill 8 frees slip 8;
    // moving bill 7 to slip 8 bills that one and frees 7; renumbering slip 8 to 30 leaves its bill
    // behind, so 30 is pending; after 5, 6 and 7 are deleted only 30 waits, until it is billed as
    // well.
    const struct
    {
        const char *change;
        QStringList pending;
    } changes[] = {
        {"DELETE FROM Sales WHERE IssueSlipNo = 8", {"DR RAO", "DR SHARMA"}},
        {"UPDATE Sales SET IssueSlipNo = 8 WHERE IssueSlipNo = 7", {"DR RAO"}},
        {"UPDATE IssueSlips SET IssueSlipNo = 30 WHERE IssueSlipNo = 8", {"DR RAO", "DR SHARMA"}},
        {"DELETE FROM IssueSlips WHERE IssueSlipNo IN (5, 6, 7)", {"DR SHARMA"}},
        {"INSERT INTO Sales (IssueSlipNo, BillType, BillNo) VALUES (30, 'RETAIL', 'R/30')", {}},
        {"INSERT INTO IssueSlips (IssueSlipNo, CName) VALUES (31, 'NEW')", {"NEW"}},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.change);
        exec(c.change);
        EXPECT_EQ(*BillSlips::clients(db(), BillSlips::Kind::Pending), c.pending);
        EXPECT_EQ(reference(), c.pending);
        // Clients with nothing pending are asked too, so a slip that wrongly stays listed shows up
        // here.
        for (const QString &client : clients)
            EXPECT_EQ(*BillSlips::slips(db(), BillSlips::Kind::Pending, client),
                      slipsAsEverySlipTested(client))
                << client.toStdString();
    }
    // A slip without a number is pending among the client's others.
    exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES (NULL, 'NEW', '2026-11-30')");
    exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES (32, 'NEW', '2026-11-29')");
    // Slip 31 was entered without a date and comes before 32 of 29 November. The slip without a
    // number is in the query's rows but not in this list.
    EXPECT_EQ(*BillSlips::slips(db(), BillSlips::Kind::Pending, "NEW"), QStringList({"31", "32"}));
    // The number is swapped for '-' where it is NULL, to make that row visible. The replacement
    // needs the query to begin its columns with exactly this text; otherwise it changes nothing
    // and the third row would not appear as '-'.
    EXPECT_EQ(*db().readColumn("with the slip without a number",
                               BillSlips::slipsQuery(BillSlips::Kind::Pending, "NEW").sql
                                   .replace("SELECT I.IssueSlipNo,", "SELECT ifnull(I.IssueSlipNo, '-'),"),
                               {"NEW", "NEW"}),
              QStringList({"31", "32", "-"}));
    // Rows left behind for slips 5, 6, 7 and 30, by now deleted or billed, would push the count
    // past 3.
    EXPECT_LE(count("UnbilledSlips"), 3) << "two slips at most, and the table's marker";

    QStringList ran;
    {
        // The trace ends with this block, so the statements that read the plan below are not among
        // those recorded.
        StatementTrace trace(db());
        ASSERT_TRUE(BillSlips::clients(db(), BillSlips::Kind::Pending).ok());
        ran = trace.statements();
    }
    ASSERT_EQ(ran.size(), 1);
    const QString plan = StatementTrace::planOf(db(), ran.first()).join('\n');
    // TABLE is optional because SQLite releases differ in writing it in a plan.
    EXPECT_FALSE(plan.contains(QRegularExpression("SCAN (TABLE )?(IssueSlips|Sales)\\b")))
        << plan.toStdString();
    // A client's pending slips neither: nor are his slips walked by name.
    const BillSlips::ListQuery slips = BillSlips::slipsQuery(BillSlips::Kind::Pending, "DR RAO");
    const QString slipsPlan = StatementTrace::planOf(db(), slips.sql).join('\n');
    EXPECT_FALSE(slipsPlan.contains(QRegularExpression("SCAN (TABLE )?(IssueSlips|Sales)\\b")))
        << slipsPlan.toStdString();
    EXPECT_FALSE(slipsPlan.contains("ixIssueSlipsNameDate")) << slipsPlan.toStdString();
}

TEST_F(BillSlipsTest, NoPendingSlipGivesNoClient)
{
    // Slips 5 and 6 are the only pending ones of the fixture, so billing both empties the list.
    addBill(5, "RETAIL", "R/5");
    addBill(6, "RETAIL", "R/6");
    EXPECT_EQ(*BillSlips::clients(db(), BillSlips::Kind::Pending), QStringList());
}

TEST_F(BillSlipsTest, TheSlipsDateOnlyForTheClientsSlip)
{
    const struct
    {
        const char *client;
        const char *slip;
        QDate date;
    } cases[] = {
        {"DR RAO", "5", QDate(2026, 12, 1)},
        {"DR RAO", " 7 ", QDate(2026, 12, 3)}, // billed slips have their date too
        {"DR RAO", "8", QDate()},              // another client's slip
        {"DR RAO", "", QDate()},
        {"DR RAO", "5x", QDate()},
        {"DR RAO", "99", QDate()},
    };
    // A slip number that is empty, malformed, unknown or another client's is no failure: the load
    // succeeds and carries a null date. Blanks around the number are ignored, as " 7 " shows.
    for (const auto &c : cases) {
        const Loaded<QDate> date = BillSlips::slipDate(db(), c.client, c.slip);
        ASSERT_TRUE(date.ok());
        EXPECT_EQ(*date, c.date) << c.slip;
    }
}

TEST_F(BillSlipsTest, BillNumbersInTextOrderAndTheirSlip)
{
    exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES (9, 'X', '2026-12-03', '')");
    addBill(9, "TAX", "W/10");
    // The same number as the tax bill of slip 8, so a bill is only identified by type and number
    // together.
    addBill(5, "RETAIL", "W/2");
    // Numbers sort as text: W/10 comes before W/2 because '1' is less than '2'.
    EXPECT_EQ(*BillSlips::billNumbers(db(), "TAX"), QStringList({"W/10", "W/2"}));
    EXPECT_EQ(*BillSlips::billNumbers(db(), ""), QStringList());
    // The outer star takes the loaded result, the inner one the slip in it; a number not found
    // loads well but holds no slip.
    EXPECT_EQ(**BillSlips::slipOfBill(db(), "TAX", " W/2 "), 8);
    EXPECT_EQ(**BillSlips::slipOfBill(db(), "RETAIL", "W/2"), 5);
    EXPECT_FALSE(BillSlips::slipOfBill(db(), "RETAIL", "W/10")->has_value());
}

// The customer ledger's names from a typed text: the names with a bill that
// start with it as typed, without regard to case (a % or _ is no wildcard),
// in name order, found through the name index alone.
TEST_F(BillSlipsTest, BilledNamesFromATypedText)
{
    exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate, SaleOrder) VALUES"
         " (20, 'dr sen', '2026-12-01', ''), (21, 'DRAVID', '2026-12-01', ''),"
         " (22, 'DR SINGH', '2026-12-01', ''), (23, '50%_OFF', '2026-12-01', ''),"
         " (24, '50X OFF', '2026-12-01', ''), (25, 'DR\\AMIT', '2026-12-01', '')");
    for (int slip : {20, 21, 23, 24, 25})
        addBill(slip, "RETAIL", QStringLiteral("R/%1").arg(slip));
    // DR SINGH's one slip waits for its bill.
    const struct
    {
        // Taken as wildcards, "50%" would also find 50X OFF, and "50_" would find both names that
        // start with 50.
        const char *typed;
        QStringList names;
    } cases[] = {
        {"", {"50%_OFF", "50X OFF", "DR RAO", "dr sen", "DR SHARMA", "DR\\AMIT", "DRAVID"}},
        {"DR ", {"DR RAO", "dr sen", "DR SHARMA"}},
        {"dr s", {"dr sen", "DR SHARMA"}},
        {"DR SHARMA", {"DR SHARMA"}},
        {"DR\\", {"DR\\AMIT"}},
        {"50%", {"50%_OFF"}},
        {"50_", {}},
        {"DR SI", {}},
        {"Q", {}},
    };
    for (const auto &c : cases) {
        const BillSlips::ListQuery query = BillSlips::billedNamesQuery(QString::fromUtf8(c.typed));
        const Loaded<QStringList> names = db().readColumn("names", query.sql, query.values);
        ASSERT_TRUE(names.ok()) << names.message().toStdString();
        // The order ignores case by comparing in lower case: the backslash sorts before 'a', so
        // DR\AMIT precedes DRAVID, though it would follow it by the bytes of the capitals.
        EXPECT_EQ(*names, c.names) << c.typed;
    }
    EXPECT_EQ(*BillSlips::billedNames(db()), cases[0].names);

    const QStringList plan =
        StatementTrace::planOf(db(), BillSlips::billedNamesQuery(QStringLiteral("DR")).sql);
    // An empty plan would let the loop below pass without checking anything.
    ASSERT_FALSE(plan.isEmpty());
    for (const QString &step : plan) {
        EXPECT_FALSE(step.contains("SCAN TABLE IssueSlips") || step.contains("SCAN TABLE Sales"))
            << step.toStdString();
        // A temporary b-tree means SQLite gathers rows to sort or to drop duplicates, so the first
        // page could cost as much as the whole list. Names must come out of the index already in
        // order.
        EXPECT_FALSE(step.contains("TEMP B-TREE")) << step.toStdString();
    }
}

} // namespace
