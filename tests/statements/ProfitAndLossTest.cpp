#include "PnlFixture.h"

#include "books/DocumentLinks.h"
#include "core/OpenValue.h"
#include "core/StatementTrace.h"
#include "statements/ProfitAndLoss.h"
#include "support/VoucherListOpening.h"

namespace {

class ProfitAndLossTest : public PnlFixture, public ::testing::Test
{
protected:
    QStringList calculate()
    {
        const ActionResult result = ProfitAndLoss(db()).calculate();
        EXPECT_TRUE(result.done) << result.message().toStdString();
        return pnlRows();
    }
    // The listing's work done, then its rows as the list reads them.
    QStringList listed(int column, const QString &text)
    {
        const ReportRun run = ProfitAndLoss(db()).list(ProfitAndLoss::listingAt(column, text));
        WorkProgress progress;
        EXPECT_EQ(run.work(progress), WorkStep::Done) << progress.message().toStdString();
        return run.sql.isEmpty() ? QStringList() : rows(run.sql, run.values);
    }
    Loaded<WindowOpening> opening(const LinkedDocument &linked)
    {
        return DocumentLinks(db(), ProfitAndLoss::documentLinks()).target(linked);
    }
};

} // namespace

// Every figure of the shop in its place; a second computation writes the
// same twelve rows, not twenty-four.
TEST_F(ProfitAndLossTest, WritesTheTwelveLinesOfTheStatement)
{
    addShop();
    EXPECT_EQ(calculate(), shopStatement());
    EXPECT_EQ(calculate(), shopStatement());
    EXPECT_EQ(rows(ProfitAndLoss::statementSql()), shopStatement());
}

TEST_F(ProfitAndLossTest, AnEmptyDatabaseGivesNoughtInEveryFigure)
{
    EXPECT_EQ(calculate(),
              QStringList({"Opening Stock|0|Closing Stock|0", "Purchase Accounts|0|Sale Accounts|0",
                           "Expenses (Direct/Mfg.)|0|Income (Direct/Opr.)|0", "Gross Profit|0|| ",
                           "|-----------------||----------------", "Total|0|Total|0",
                           "|-----------------||----------------", "||Gross Profit b/d|0 ",
                           "Expenses (Indirect/Admn.)|0|Income (Indirect)|0",
                           "Nett Profit b/d|0 ||", "|-----------------||----------------",
                           "Total|0|Total|0"}));
}

// The figures that move the profits: direct income stands with the sales, a
// loss stays on its side as a negative figure, a head's own sum is written
// unrounded while totals and profits are rounded half to even, and group
// names are matched as the database matches them, without regard to case.
TEST_F(ProfitAndLossTest, WorksTheProfitsOutOfEachFigure)
{
    const struct
    {
        const char *what;
        const char *sql;
        QStringList expected; // rows 1 to 4, 6, 8 to 10 and 12 as "row:text"
    } cases[] = {
        {"a debit to direct income lowers the gross profit",
         "INSERT INTO AccountLedger (Type, BillType, BillNo, AccType, AccName, Debit, Credit)"
         " VALUES ('Journal', 'Journal', '1', 'Income (Direct/Opr.)', 'Commission', 100, 0)",
         {"3:Expenses (Direct/Mfg.)|0|Income (Direct/Opr.)|-100", "4:Gross Profit|-100|| ",
          "6:Total|-100|Total|-100", "8:||Gross Profit b/d|-100 ",
          "10:Nett Profit b/d|-100 ||", "12:Total|-100|Total|-100"}},
        {"purchases above sales: a loss on the left",
         "INSERT INTO Purchase (PID, NetAmount) VALUES (1, 800);"
         " INSERT INTO Sales (IssueSlipNo, BillAmount, GrNo) VALUES (1, 500, 20)",
         {"2:Purchase Accounts|800|Sale Accounts|480", "4:Gross Profit|-320|| ",
          "6:Total|480|Total|480", "12:Total|-320|Total|-320"}},
        {"a third of a rupee's stock, written as summed",
         "INSERT INTO OpeningStock (Quantity, Rate) VALUES (3, 11.111111)",
         {"1:Opening Stock|33.333333|Closing Stock|0", "4:Gross Profit|-33.33|| ",
          "6:Total|0|Total|0"}},
        {"indirect heads rounded half to even, group names in capitals",
         "INSERT INTO AccountLedger (AccType, AccName, Debit, Credit) VALUES"
         " ('EXPENSES (INDIRECT/ADMN.)', 'Rent', 50.125, 0), ('income (indirect)', 'Interest', 0, 20.135)",
         {"9:Expenses (Indirect/Admn.)|50.12|Income (Indirect)|20.14",
          "10:Nett Profit b/d|-29.98 ||", "12:Total|20.14|Total|20.14"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM AccountLedger");
        exec("DELETE FROM Purchase");
        exec("DELETE FROM Sales");
        exec("DELETE FROM OpeningStock");
        for (const QString &statement : QString::fromLatin1(c.sql).split(';'))
            exec(statement);
        const QStringList written = calculate();
        ASSERT_EQ(written.size(), 12);
        for (const QString &line : c.expected) {
            const int row = line.section(':', 0, 0).toInt();
            EXPECT_EQ(written.at(row - 1), line.section(':', 1)) << row;
        }
    }
}

// A statement failing at the tenth line leaves the last computation's rows
// and says why.
TEST_F(ProfitAndLossTest, AFailedComputationKeepsTheLastStatement)
{
    calculate();
    const QStringList before = pnlRows();
    addShop();
    exec("CREATE TEMP TRIGGER tenthLineFails BEFORE INSERT ON main.Pnl"
         " WHEN (SELECT count(*) FROM main.Pnl) >= 9"
         " BEGIN SELECT RAISE(ABORT, 'statement table full'); END");
    const ActionResult result = ProfitAndLoss(db()).calculate();
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.message().contains("statement table full")) << result.message().toStdString();
    EXPECT_EQ(pnlRows(), before);
}

// The head and the column it stands in decide the list; the amounts, the
// profits, the totals and a head on the wrong side list nothing.
TEST_F(ProfitAndLossTest, EachHeadListsWhatStandsBehindIt)
{
    addShop();
    using Kind = ProfitAndLoss::Listing::Kind;
    const struct
    {
        int column;
        const char *text;
        Kind kind;
        const char *group;
    } cases[] = {
        {0, "Opening Stock", Kind::OpeningStock, ""},
        {2, " Closing Stock ", Kind::ClosingStock, ""},
        {2, "Sale Accounts", Kind::Postings, "Sale Accounts"},
        {0, "Purchase Accounts", Kind::Postings, "Purchase Accounts"},
        {0, "Expenses (Direct/Mfg.)", Kind::Postings, "Expenses (Direct/Mfg.)"},
        {0, "Expenses (Indirect/Admn.)", Kind::Postings, "Expenses (Indirect/Admn.)"},
        {2, "Income (Direct/Opr.)", Kind::Postings, "Income (Direct/Opr.)"},
        {2, "Income (Indirect)", Kind::Postings, "Income (Indirect)"},
        {1, "Opening Stock", Kind::None, ""},
        {1, "800", Kind::None, ""},
        {0, "Gross Profit", Kind::None, ""},
        {0, "Total", Kind::None, ""},
        {2, "Gross Profit b/d", Kind::None, ""},
        {0, "Nett Profit b/d", Kind::None, ""},
        {1, "-----------------", Kind::None, ""},
        {0, "", Kind::None, ""},
        {0, "Closing Stock", Kind::None, ""},
        {2, "Purchase Accounts", Kind::None, ""},
        {0, "opening stock", Kind::None, ""},
    };
    for (const auto &c : cases) {
        const ProfitAndLoss::Listing listing = ProfitAndLoss::listingAt(c.column, c.text);
        EXPECT_EQ(listing.kind, c.kind) << c.column << ' ' << c.text;
        EXPECT_EQ(listing.group, QLatin1String(c.group)) << c.column << ' ' << c.text;
    }
}

// The stock lists show each item's rack, the postings list a group's rows by
// kind of document; every Enter empties the copy, a cell without a list
// included.
TEST_F(ProfitAndLossTest, ListsTheStockAndTheGroupsPostings)
{
    addShop();
    EXPECT_EQ(listed(0, "Opening Stock"),
              QStringList({"R1|TAB|P1|Paracip 500|2|10", "R2|TAB|P2|Crocin|3|5"}));
    EXPECT_EQ(listed(2, "Closing Stock"),
              QStringList({"R1|TAB|P1|Paracip 500|4|20", "R2|TAB|P2|Crocin|0|15"}));
    EXPECT_EQ(listed(0, "Expenses (Indirect/Admn.)"),
              QStringList({"05-Mar-2026|Rent|Journal|Journal|100004|0|20|2026-03-05",
                           "05-Mar-2026|Rent|Payment|Payment|100003|150|0|2026-03-05"}));
    // Listed from the postings in the group index's own order: no copy, no sort.
    const ReportRun sales =
        ProfitAndLoss(db()).list({ProfitAndLoss::Listing::Kind::Postings, "Sale Accounts"});
    const QString plan = StatementTrace::planOf(db(), sales.sql).join(u'\n');
    EXPECT_TRUE(plan.contains("ixAccountLedgerGroupType")) << plan.toStdString();
    EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
    exec("INSERT INTO tmpGroupBalance (Type, BillNo) VALUES ('Old', '9')");
    EXPECT_EQ(listed(2, "Income (Indirect)"),
              QStringList({"05-Mar-2026|Interest|Receipt|Receipt|100005|0|40|2026-03-05"}));
    EXPECT_EQ(listed(0, "Gross Profit"), QStringList());
    EXPECT_EQ(count("tmpGroupBalance"), 0);
    listed(0, "Expenses (Direct/Mfg.)");
    listed(0, "Opening Stock");
    EXPECT_EQ(count("tmpGroupBalance"), 0);
    EXPECT_EQ(listed(2, "Sale Accounts"), QStringList());
}

// A posting of the list opens its document: bills and purchases read-only,
// a bill in the window it was sold in, vouchers as their account's list of
// the day; a sale return and a stock row open nothing.
TEST_F(ProfitAndLossTest, APostingOpensItsDocument)
{
    addShop();
    const QDate day = march5();
    const auto list = [&day](const char *window, const char *account, const char *criterion) {
        return voucherListOpening(window, account, day, criterion);
    };
    const struct
    {
        const char *what;
        LinkedDocument linked;
        WindowOpening opens;
    } cases[] = {
        {"a purchase", {{"Purchase", "Purchase", "106"}, "Purchase", day},
         {"FrmPurchase", {{OpenValue::PurchaseId, qint64(106)}, {OpenValue::ReadOnly, true}}}},
        {"a retail bill", {{"Sale", "RETAIL", "R/142"}, "Sales", day},
         {"FrmSales", {{OpenValue::SaleSlip, qint64(42)}, {OpenValue::ReadOnly, true}}}},
        {"a sale return", {{"Sale", "Sale Return", "RETAIL R/142"}, "Sales", day},
         {{}, {}, "A sale return opens from the sale return window."}},
        {"a payment", {{"Payment", "Payment", "100003"}, "Rent", day},
         list("frmPayment", "Rent", "Date Wise")},
        {"a receipt", {{"Receipt", "Receipt", "100005"}, "Interest", day},
         list("frmReceipt", "Interest", "Date Wise")},
        {"a contra", {{"Contra", "Contra", "7"}, "Bank", day},
         list("frmContra", "Bank", "Account Wise")},
        {"a journal", {{"Journal", "Journal", "100004"}, "Rent", day},
         list("frmJournal", "Rent", "Account Wise")},
        {"a debit note", {{"DebitNote", "DebitNote", "8"}, "Rent", day},
         list("frmDebitNote", "Rent", "Account Wise")},
        {"a credit note", {{"CreditNote", "CreditNote", "9"}, "Rent", day},
         list("frmCreditNote", "Rent", "Account Wise")},
        {"a stock row", {{"P1", "Paracip 500", "2"}, "TAB", {}}, {}},
    };
    for (const auto &c : cases) {
        const Loaded<WindowOpening> opened = opening(c.linked);
        ASSERT_TRUE(opened.ok()) << c.what << ": " << opened.message().toStdString();
        EXPECT_EQ(*opened, c.opens) << c.what;
    }
}
