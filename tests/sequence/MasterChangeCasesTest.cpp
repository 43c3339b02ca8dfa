#include "LedgerThroughWindow.h"
#include "ShopFigures.h"

#include "core/AccountGroups.h"
#include "masters/FrmItems.h"
#include "masters/FrmTaxes.h"
#include "masters/ItemDeletion.h"
#include "masters/TaxStore.h"
#include "purchasing/Production.h"
#include "statements/GstReport.h"
#include "statements/ProfitAndLoss.h"
#include "support/BooksCheck.h"
#include "support/PartyReports.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"
#include "vouchers/VoucherPolicy.h"
#include "widgets/PagedList.h"

#include <QTableWidget>

// Masters changed in their windows while documents stand: each change
// reaches every document that names the master, or is refused with what
// keeps it.

namespace {

const QDate kChangeDay{2026, 4, 10};

// The account moved to `group` in the ledger window.
void moveInTheLedgerWindow(Sequence &shop, const QString &account, const QString &group)
{
    editInTheLedgerWindow(shop, account, {{"Combo1", group}});
}

class MasterChangeCasesTest : public ::testing::Test
{
protected:
    // The profit and loss account's rows, each its four texts.
    QStringList statement()
    {
        ProfitAndLoss pnl(m_shop.db());
        EXPECT_TRUE(pnl.calculate().done);
        return m_shop.column(QStringLiteral("SELECT LeftParticulars || '|' || LeftAmount || '|'"
                                            " || RightParticulars || '|' || RightAmount FROM Pnl"
                                            " ORDER BY rowid"));
    }
    // The debits of the postings the drill-down lists under a group's head.
    QStringList drilledDown(const QString &group)
    {
        const ReportRun run =
            ProfitAndLoss(m_shop.db()).list({ProfitAndLoss::Listing::Kind::Postings, group});
        WorkProgress progress;
        EXPECT_EQ(run.work(progress), WorkStep::Done);
        QStringList listed;
        for (const QVariantList &row : m_shop.read(run.sql, run.values))
            listed << row.value(5).toString();
        return listed;
    }
    void expectBooksClean()
    {
        const QStringList faults = booksFaults(m_shop.db());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }

    Sequence m_shop{109};
};

} // namespace

// Rent moved from the indirect to the direct expenses between two journals:
// one head of 800 in the statement and in its drill-down, none left behind;
// moved back, the same the other way.
TEST_F(MasterChangeCasesTest, AnAccountMovedBetweenGroupsTakesItsPostingsToOneHead)
{
    m_shop.exec("INSERT INTO LedgerGroup (Name, GroupName, City, Address)"
                " VALUES ('Rent', ?, 'Pune', 'Main Road')",
                {AccountGroups::IndirectExpenses});
    ASSERT_TRUE(voucher(m_shop, kChangeDay, VoucherPolicy::journal(), "Rent", Sequence::kCash, 500));
    moveInTheLedgerWindow(m_shop, "Rent", AccountGroups::DirectExpenses);
    ASSERT_TRUE(voucher(m_shop, kChangeDay.addDays(1), VoucherPolicy::journal(), "Rent",
                        Sequence::kCash, 300));

    const QStringList moved = statement();
    ASSERT_EQ(moved.size(), 12);
    EXPECT_TRUE(moved.at(2).startsWith(AccountGroups::DirectExpenses + "|800|")) << moved.at(2).toStdString();
    EXPECT_TRUE(moved.at(8).startsWith(AccountGroups::IndirectExpenses + "|0|")) << moved.at(8).toStdString();
    EXPECT_EQ(drilledDown(AccountGroups::DirectExpenses), (QStringList{"500", "300"}));
    EXPECT_TRUE(drilledDown(AccountGroups::IndirectExpenses).isEmpty());
    expectBooksClean();

    moveInTheLedgerWindow(m_shop, "Rent", AccountGroups::IndirectExpenses);
    const QStringList back = statement();
    EXPECT_TRUE(back.at(2).startsWith(AccountGroups::DirectExpenses + "|0|")) << back.at(2).toStdString();
    EXPECT_TRUE(back.at(8).startsWith(AccountGroups::IndirectExpenses + "|800|")) << back.at(8).toStdString();
    expectBooksClean();
}

// A supplier moved among the debtors: every report of his agrees with his
// ledger, before and after.
TEST_F(MasterChangeCasesTest, ASupplierMovedToTheDebtorsKeepsHisReportsInStep)
{
    buy(m_shop, kChangeDay, "TAB", "P500", "B1", 20);
    ASSERT_TRUE(voucher(m_shop, kChangeDay, VoucherPolicy::payment(), m_shop.supplier, Sequence::kCash, 100));
    ASSERT_TRUE(voucher(m_shop, kChangeDay, VoucherPolicy::journal(), m_shop.supplier, Sequence::kCash, 40));
    EXPECT_EQ(partyReportFaults(m_shop.db(), {m_shop.supplier}), QStringList());

    moveInTheLedgerWindow(m_shop, m_shop.supplier, AccountGroups::SundryDebtors);
    EXPECT_EQ(m_shop.column("SELECT DISTINCT AccType FROM AccountLedger WHERE AccName = ?",
                            {m_shop.supplier}),
              QStringList{AccountGroups::SundryDebtors});
    EXPECT_EQ(partyReportFaults(m_shop.db(), {m_shop.supplier}), QStringList());
    expectBooksClean();
}

// A tax a bill and the items name stays: the tax window says what names it,
// and the GST report reads as before; a tax nothing names goes.
TEST_F(MasterChangeCasesTest, ATaxInUseStaysAndTheGstReportWithIt)
{
    buy(m_shop, kChangeDay, "TAB", "P500", "B1", 20);
    sell(m_shop, kChangeDay, {{"TAB", "B1", "3"}});
    GstReport report(m_shop.db());
    const auto gst = [&] {
        EXPECT_TRUE(report.fill(kChangeDay, kChangeDay).done);
        return m_shop.column("SELECT TaxName || '|' || TaxAmount FROM tmpTaxReport ORDER BY rowid");
    };
    const QStringList before = gst();
    ASSERT_FALSE(before.filter("GST 12|").isEmpty());
    EXPECT_NE(before.filter("GST 12|").first(), QStringLiteral("GST 12|0"));

    ScriptedMessages messages;
    FrmTaxes window(m_shop.state());
    auto *grid = child<QTableWidget>(&window, "Grid1");
    clickRow(grid, rowOf(grid, 0, "GST 12"));
    click(&window, "CmdDelete");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown().first().startsWith("The tax \"GST 12\" cannot be deleted: 5 items"))
        << messages.shown().first().toStdString();
    EXPECT_EQ(m_shop.column("SELECT tax FROM Tax WHERE description = 'GST 12'"), QStringList{"12"});
    EXPECT_EQ(gst(), before);

    clickRow(grid, rowOf(grid, 0, "GST 5"));
    click(&window, "CmdDelete");
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(m_shop.column("SELECT tax FROM Tax WHERE description = 'GST 5'").isEmpty());
    expectBooksClean();
}

// A raw material a stored production took is kept by the item window, which
// names the voucher and its day; the production still reverses.
TEST_F(MasterChangeCasesTest, ARawMaterialOfAStoredProductionIsKeptAndTheProductionReverses)
{
    // Opening batches of the materials: no purchase keeps them.
    m_shop.exec("INSERT INTO LocationItem (Location, BatchNo, ItemCode, Quantity)"
                " VALUES ('2027-06-01', 'B1', 'P500', 40), ('2027-06-01', 'S1', 'C20', 10)");
    m_shop.exec("INSERT INTO OpeningStock (BatchNo, Category, ItemCode, Quantity, Rate)"
                " VALUES ('B1', 'TAB', 'P500', 40, 20), ('S1', 'SYP', 'C20', 10, 40)");
    m_shop.exec("UPDATE ItemInfo SET Quantity = 40 WHERE Category = 'TAB' AND ItemCode = 'P500'");
    m_shop.exec("UPDATE ItemInfo SET Quantity = 10 WHERE Category = 'SYP' AND ItemCode = 'C20'");
    Production production(m_shop.db());
    Production::Entry entry;
    entry.godown = Sequence::kWorks;
    entry.voucher = QStringLiteral("1");
    entry.category = QStringLiteral("OWN");
    entry.product = QStringLiteral("F1");
    entry.quantity = 2;
    entry.date = kChangeDay;
    const ActionResult made = production.save(entry, m_shop.yes);
    ASSERT_TRUE(made.done) << made.message().toStdString();
    const QStringList stock = m_shop.column("SELECT ItemCode || '|' || Quantity FROM LocationItem"
                                            " ORDER BY rowid");

    ScriptedMessages messages;
    FrmItems window(m_shop.state());
    ASSERT_TRUE(activate(&window));
    auto *list = child<PagedList>(&window, "ListView1");
    const int row = listRowOf(list, -1, QStringLiteral("C20"));
    ASSERT_GE(row, 0);
    emit list->doubleClicked(list->model()->index(row, 1));
    click(&window, "CmdDelete");
    EXPECT_TRUE(messages.shown().contains(ItemDeletion::rawMaterialMessage("1", "10-Apr-2026")))
        << messages.shown().join('\n').toStdString();
    EXPECT_EQ(m_shop.column("SELECT count(*) FROM ItemInfo WHERE ItemCode = 'C20'"), QStringList{"1"});
    EXPECT_EQ(m_shop.column("SELECT ItemCode || '|' || Quantity FROM LocationItem ORDER BY rowid"),
              stock);

    const ActionResult reversed = production.reverse({1, "OWN", "F1"});
    EXPECT_TRUE(reversed.done) << reversed.message().toStdString();
    EXPECT_EQ(m_shop.column("SELECT count(*) FROM ProductionDetails"), QStringList{"0"});
    expectBooksClean();
}
