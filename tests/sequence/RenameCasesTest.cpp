#include "LedgerThroughWindow.h"
#include "ShopFigures.h"

#include "core/Numbers.h"
#include "maintenance/FrmBackUp.h"
#include "statements/frmLedger.h"
#include "support/BooksCheck.h"
#include "support/PartyReportWindows.h"
#include "support/PartyReports.h"
#include "support/PrintedReports.h"
#include "support/ScriptedMessages.h"
#include "support/WindowProbe.h"
#include "vouchers/VoucherPolicy.h"
#include "widgets/InputFilter.h"
#include "widgets/ReportPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

#include <cmath>

namespace {

const QDate kRenameDay{2026, 4, 10};

// The reset for a new period through the back-up window: every bill
// deleted, what it left to pay carried into the parties' openings, the
// price history kept.
void resetThePeriodInTheWindow(Sequence &shop)
{
    ScriptedMessages messages;
    shop.state().AppFolder = QFileInfo(shop.path()).absolutePath();
    QPointer<FrmBackUp> window = new FrmBackUp(shop.state());
    EXPECT_TRUE(activate(window));
    window->offerPeriodReset();
    child<QCheckBox>(window, "ChkReset")->click();
    for (const char *option :
         {"ChkUpdatePartyOpeningBalance", "ChkKeepPriceHistory", "ChkdeleteAllTypeOfBills"})
        child<QCheckBox>(window, option)->setChecked(true);
    click(window, "CmdReset");
    EXPECT_EQ(messages.shown(), QStringList{QStringLiteral("Data Base Resetted Successfully!")});
    delete window;
}

double sumOf(Sequence &shop, const QString &sql, const QVariantList &values = {})
{
    return shop.db().scalar(sql, values).toDouble();
}

} // namespace

// A customer who owes 250 from last year (his ledger's and his client
// ledger's opening, as the last reset left them), with two bills and a
// receipt, renamed in the ledger window; then the period reset deletes the
// bills. Every report window shows under his new name what the file's
// documents sum to, the client ledger too, and his one opening row follows
// him; nothing stands under the old name.
TEST(RenameCases, ARenamedCustomerKeepsEveryReportThroughThePeriodReset)
{
    InputFilter::install();
    Sequence shop(1);
    const QString old = shop.customer;
    shop.doctor = old; // the party the bills are made out to
    const QString renamed = old + QStringLiteral(" & CO");
    shop.exec("UPDATE LedgerGroup SET OpeningBal = 250 WHERE Name = ?", {old});
    shop.exec("INSERT INTO Customers (cname, openingBal) VALUES (?, 250)", {old});
    buy(shop, kRenameDay, "TAB", "P500", "B1", 50);
    sell(shop, kRenameDay, {{"TAB", "B1", "20"}, {"TAB", "B1", "10"}});
    sell(shop, kRenameDay.addDays(1), {{"TAB", "B1", "5"}});
    ASSERT_TRUE(voucher(shop, kRenameDay.addDays(2), VoucherPolicy::receipt(), old, Sequence::kCash, 30));
    ASSERT_FALSE(::testing::Test::HasFailure());

    // What he owes, summed from the file's documents: his opening and his
    // bills, less his receipt.
    const double bills =
        sumOf(shop, "SELECT total(NetAmount) - total(Payment) FROM Sales WHERE Party = ?", {old});
    const double received = sumOf(shop, "SELECT total(PayAmt) FROM Receipt WHERE Customer = ?", {old});
    ASSERT_GT(bills, 0);
    const double owed = 250 + bills - received;
    const auto expectOwes = [&](const char *when) {
        SCOPED_TRACE(when);
        const std::map<QString, ShownFigures> shown = shownReports(shop.state(), {renamed});
        EXPECT_EQ(shownReportFaults(shop.db(), shown), QStringList());
        const ShownFigures &his = shown.at(renamed);
        for (const auto &[report, figure] :
             {std::pair{"ledger", his.ledger}, {"client ledger", his.clientLedger},
              {"customer statement", his.customerStatement}}) {
            ASSERT_TRUE(figure.has_value()) << report;
            EXPECT_LT(std::fabs(*figure - owed), 0.005) << report << ": " << *figure << " for "
                                                         << owed;
        }
        EXPECT_EQ(partyReports(shop.db(), old).text(), PartyFigures().text());
        expectBooksBalance(shop.db());
    };

    editInTheLedgerWindow(shop, old, {{"TxtName", renamed}});
    expectOwes("renamed");
    resetThePeriodInTheWindow(shop);
    EXPECT_EQ(sumOf(shop, "SELECT count(*) FROM Sales"), 0);
    expectOwes("renamed, then the period reset");
    EXPECT_EQ(shop.column("SELECT cname FROM Customers"), QStringList{renamed});
    // His client ledger's opening took his bills; his receipt still stands.
    EXPECT_LT(std::fabs(sumOf(shop, "SELECT total(openingBal) FROM Customers") - (250 + bills)),
              0.005);
}

namespace {

class LooseTabletsCase : public PrintedReports, public ::testing::Test
{
};

} // namespace

// The doctor's paracetamol, a strip of 10, sold as 20, 10 and 10 tablets
// over three bills (each 10 typed as the strip itself) beside two syrups: the goods report window's amounts are what the lines were billed
// before their discounts, the tablets at the share of a strip they are,
// and its totals less its discounts what the bills came to.
TEST_F(LooseTabletsCase, TheGoodsReportAddsUpToTheBills)
{
    InputFilter::install();
    Sequence shop(1);
    buy(shop, kRenameDay, "TAB", "P500", "B1", 10);
    buy(shop, kRenameDay, "SYP", "C20", "S1", 10);
    sell(shop, kRenameDay, {{"TAB", "B1", "20"}, {"SYP", "S1", "2"}});
    sell(shop, kRenameDay.addDays(1), {{"TAB", "B1", "10"}});
    sell(shop, kRenameDay.addDays(1), {{"TAB", "B1", "10"}});
    ASSERT_FALSE(::testing::Test::HasFailure());
    const QVariantList party{shop.doctor};
    const QString ofHisLines = QStringLiteral(
        " FROM IssueSlips I JOIN SaleItems L ON L.IssueSlipNo = I.IssueSlipNo WHERE I.CName = ?");
    const double tablets = sumOf(shop, "SELECT total(L.Total) + total(L.TotalDis)" + ofHisLines
                                           + " AND L.ItemCode = 'P500'",
                                 party);
    const double billed = sumOf(shop, "SELECT total(L.Total) + total(L.TotalDis)" + ofHisLines, party);
    const double discounts = sumOf(shop, "SELECT total(L.TotalDis)" + ofHisLines, party);
    const double bills = sumOf(shop, "SELECT total(BillAmount) FROM Sales WHERE Party = ?", party);
    // Four strips' worth of tablets, not forty strips.
    const double strip = sumOf(shop, "SELECT Rate FROM SaleItems WHERE ItemCode = 'P500' LIMIT 1");
    EXPECT_LT(std::fabs(tablets - 4 * strip), 0.005) << tablets;
    EXPECT_LT(std::fabs(billed - discounts - bills), 0.005);

    ScriptedMessages messages;
    frmLedger window(shop.state());
    window.setWindowTitle(QStringLiteral("-::- Sale Report Customer Cum Item Wise -::-"));
    ASSERT_TRUE(activate(&window));
    child<QComboBox>(&window, "CmbParty")->setEditText(shop.doctor);
    child<QDateEdit>(&window, "DTPFrom")->setDate(kRenameDay);
    child<QDateEdit>(&window, "DTPTo")->setDate(kRenameDay.addDays(1));
    click(&window, "cmdOK");
    ASSERT_TRUE(finishRun(&window));
    ASSERT_EQ(shownPreviews().size(), 1);
    const QStringList lines = printedLines(shownPreviews().first()->report());
    delete shownPreviews().first();
    const QString printed = lines.join(QLatin1Char('\n'));
    const QString tabletsRow = QStringLiteral("PARACETAMOL 500 20+10+10 40 %1 %2")
                                   .arg(Numbers::numberText(strip), Numbers::numberText(tablets));
    EXPECT_TRUE(printed.contains(tabletsRow)) << tabletsRow.toStdString() << "\n"
                                              << printed.toStdString();
    const QString totals = QStringLiteral("Total 42 %1 %2")
                               .arg(Numbers::numberText(billed), Numbers::numberText(discounts));
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(totals)
                                              + QStringLiteral("$")))
                  .size(),
              1)
        << totals.toStdString() << "\n" << printed.toStdString();
    EXPECT_TRUE(messages.shown().isEmpty());
}
