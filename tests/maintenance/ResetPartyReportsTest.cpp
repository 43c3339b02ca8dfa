#include "MaintenanceFixture.h"

#include "core/Numbers.h"

#include "support/BooksCheck.h"
#include "support/PartyReportWindows.h"
#include "support/PartyReports.h"

#include "maintenance/PeriodReset.h"
#include "maintenance/SelectiveReset.h"
#include "purchasing/PurchaseBillService.h"
#include "sales/CustomerLedgerWork.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

// A shop whose parties each stand in every report in his own way, every
// document with its pair:
// - 'Meena' (a debtor, opening 40 in the ledger and the customer master):
//   a bill of 110 (its line 109.40, rounded off) of which 40 was paid at
//   the counter, an estimate of 30, a
//   return of 15 on the bill and a receipt of 25;
// - 'Walk In' (a debtor without a customer row): a bill of 60;
// - 'Zen' (a creditor owed 100 from before, a credit opening): a purchase of
//   608 and a payment of 200;
// - 'Kay' (a creditor who also bought from the shop): a purchase of 300, a
//   bill of 90 to him, no payment;
// and vouchers naming a party only in their pair: a journal moving 20 from
// Kay to Meena, a contra of 9 paying Kay, a debit note of 18 to Zen, a
// credit note of 7 to Meena, and a journal of 30 owed to 'Jay', a creditor
// with nothing else.
class ResetPartyReportsTest : public MaintenanceFixture, public ::testing::Test
{
protected:
    ResetPartyReportsTest()
    {
        exec("INSERT INTO LedgerGroup (Name, GroupName, OpeningBal) VALUES "
             "('Meena', 'Sundry Debtors', 40), ('Walk In', 'Sundry Debtors', NULL), "
             "('Zen', 'Sundry Creditors', -100), ('Kay', 'Sundry Creditors', 0), "
             "('Jay', 'Sundry Creditors', 0), "
             "('Cash', 'Cash-in-hand', 500), ('Sale Accounts', 'Sale Accounts', 0), "
             "('Purchase Accounts', 'Purchase Accounts', 0)");
        exec("INSERT INTO Customers (cname, openingBal) VALUES ('Meena', 40)");
        bill(10, "Meena", "RETAIL", "R/10", 110, 40, 109.4);
        bill(11, "Meena", "ESTIMATE", "E/1", 30, 0);
        bill(12, "Walk In", "RETAIL", "R/12", 60, 0);
        bill(13, "Kay", "TAX", "T/1", 90, 0);
        exec("INSERT INTO Cust_Replacement (IssueSlipNo, ItemCode, Quantity, Customer, Total)"
             " VALUES (10, 'P100', 1, 'Meena', 15)");
        pair("Sale", "Sale Return", "RETAIL R/10", "Sale Accounts", "Meena", 15);
        exec("INSERT INTO Receipt (ChequeNo, PayDate, Customer, PayAmt, Description) VALUES (21, '2026-04-05', 'Meena', 25, 'NA')");
        pair("Receipt", "Receipt", "21", "Cash", "Meena", 25, "2026-04-05");
        purchase(8, "Zen", 608);
        purchase(9, "Kay", 300);
        exec("INSERT INTO Payment (ChequeNo, PayDate, Supplier, PayAmt, Description) VALUES (22, '2026-04-07', 'Zen', 200, 'NA')");
        pair("Payment", "Payment", "22", "Zen", "Cash", 200, "2026-04-07");
        voucher("Journal", 31, "Meena", "Kay", 20);
        voucher("Contra", 32, "Kay", "Cash", 9);
        voucher("DebitNote", 33, "Zen", "Purchase Accounts", 18);
        voucher("CreditNote", 34, "Sale Accounts", "Meena", 7);
        voucher("Journal", 35, "Cash", "Jay", 30);
    }

    // A voucher of the kind, its first account in its own row, with its pair.
    void voucher(const char *kind, int number, const char *debit, const char *credit,
                 double amount)
    {
        // The last values are the voucher's identity and revision, which the
        // file gives.
        exec(QStringLiteral("INSERT INTO %1 VALUES (?, '2026-04-05', ?, ?, 'NA', NULL, NULL)")
                 .arg(QLatin1String(kind)),
             {number, QLatin1String(debit), amount});
        pair(kind, kind, QString::number(number), debit, credit, amount, "2026-04-05");
    }

    // A bill whose one line comes to `lines` (its net, unless the bill was
    // rounded off), stored at `net`.
    void bill(int slip, const char *name, const char *type, const char *number, double net,
              double paid, std::optional<double> lines = std::nullopt)
    {
        exec("INSERT INTO IssueSlips (IssueSlipNo, CName, IDate) VALUES (?, ?, '2026-04-04')",
             {slip, QLatin1String(name)});
        exec("INSERT INTO Sales (IssueSlipNo, BillNo, BillDate, BillType, Party, NetAmount,"
             " Payment, FormDate) VALUES (?, ?, '2026-04-04', ?, ?, ?, ?, '10:30:00')",
             {slip, QLatin1String(number), QLatin1String(type), QLatin1String(name), net, paid});
        exec("INSERT INTO SaleItems (IssueSlipNo, Category, ItemCode, Quantity, Rate, Total)"
             " VALUES (?, 'TAB', 'P100', 1, ?, ?)",
             {slip, lines.value_or(net), lines.value_or(net)});
        pair("Sale", type, QLatin1String(number), name, "Sale Accounts", net);
    }

    void purchase(int pid, const char *supplier, double net)
    {
        exec("INSERT INTO Purchase (PID, PDate, SName, NetAmount, InvNo) VALUES"
             " (?, '2026-04-06', ?, ?, ?)",
             {pid, QLatin1String(supplier), net, QStringLiteral("INV%1").arg(pid)});
        exec("INSERT INTO PurchaseMaster (PID, PDate, SName) VALUES (?, '2026-04-06', ?)",
             {pid, QLatin1String(supplier)});
        exec("INSERT INTO PurchaseItems (PID, Category, ItemCode, Quantity, Rate, Total)"
             " VALUES (?, 'TAB', 'P100', 1, ?, ?)",
             {pid, net, net});
        pair("Purchase", "Purchase", QString::number(pid), "Purchase Accounts", supplier, net,
             "2026-04-06");
    }

    // The old-bill window's customer ledger: its grand total.
    QString customerLedger(const QString &party)
    {
        const CustomerLedgerWork::Filled filled =
            CustomerLedgerWork(db()).fillCustomerLedger(party);
        EXPECT_TRUE(filled.result.done) << filled.result.message().toStdString();
        return filled.summary.grandTotal();
    }

    // The purchase window's balance of the supplier as he is chosen.
    QString purchaseWindowBalance(const QString &party)
    {
        const auto facts = PurchaseBillService(db()).chooseSupplier(party);
        EXPECT_TRUE(facts.ok()) << facts.message().toStdString();
        return facts.ok() && facts->balance ? Numbers::numberText(*facts->balance)
                                            : QStringLiteral("-");
    }

    // Every figure each party is shown: the report windows opened on him
    // (each equal to the sum the file gives), the reports' rules, the
    // old-bill window's customer ledger and the purchase window's balance,
    // which is his supplier statement's closing.
    std::map<QString, QString> reports(const QStringList &parties)
    {
        const std::map<QString, ShownFigures> windows = shownReports(m_state, parties);
        EXPECT_EQ(shownReportFaults(db(), windows), QStringList());
        std::map<QString, QString> shown;
        for (const QString &party : parties) {
            const PartyFigures figures = partyReports(db(), party);
            const QString balance = purchaseWindowBalance(party);
            if (figures.supplierSheet) {
                EXPECT_EQ(balance, Numbers::numberText(figures.supplierStatement))
                    << party.toStdString();
            }
            shown[party] = figures.text() + QStringLiteral(", customer ledger ")
                + customerLedger(party) + QStringLiteral(", purchase window ") + balance
                + QStringLiteral("; the windows: ") + windows.at(party).text();
        }
        return shown;
    }
};

} // namespace

// Each reset carries what it removes into the openings each report reads,
// so every figure a party is shown stands where it stood, and each still
// equals what the file sums to.
TEST_F(ResetPartyReportsTest, EveryResetLeavesEachPartysReportsWhereTheyStood)
{
    const auto period = [](auto tick) {
        return std::function<ActionResult(Database &)>([tick](Database &db) {
            PeriodResetOptions options;
            options.keepPriceHistory = true;
            tick(options);
            return PeriodReset::run(db, options, {});
        });
    };
    const auto selective = [](auto tick) {
        return std::function<ActionResult(Database &)>([tick](Database &db) {
            ResetOptions options;
            options.keepPriceHistory = true;
            tick(options);
            return SelectiveReset::run(db, options);
        });
    };
    const struct
    {
        const char *name;
        std::function<ActionResult(Database &)> reset;
    } cases[] = {
        {"new period: bills and purchases", period([](PeriodResetOptions &o) {
             o.partyOpeningBalance = o.allBills = o.supplierOpeningBalance = o.purchases = true;
         })},
        {"new period: estimates", period([](PeriodResetOptions &o) {
             o.partyOpeningBalance = o.estimates = true;
         })},
        {"new period: every option", period([](PeriodResetOptions &o) {
             o = PeriodResetOptions::everyOption();
             o.customers = false;
             o.suppliers = false;
             o.keepPriceHistory = true;
         })},
        {"after a back-up: sales", selective([](ResetOptions &o) { o.sales = true; })},
        {"after a back-up: purchases", selective([](ResetOptions &o) { o.purchases = true; })},
        {"after a back-up: payments", selective([](ResetOptions &o) { o.payments = true; })},
        {"after a back-up: receipts", selective([](ResetOptions &o) { o.receipts = true; })},
        {"after a back-up: journals", selective([](ResetOptions &o) { o.journals = true; })},
        {"after a back-up: returns", selective([](ResetOptions &o) { o.returns = true; })},
        {"after a back-up: every posting", selective([](ResetOptions &o) { o.allPostings = true; })},
        {"after a back-up: every document and posting", selective([](ResetOptions &o) {
             o.sales = o.purchases = o.payments = o.receipts = o.journals = o.returns = true;
             o.allPostings = true;
         })},
    };
    const QStringList parties = partiesOf(db());
    EXPECT_EQ(parties, QStringList({"Jay", "Kay", "Meena", "Walk In", "Zen"}));
    EXPECT_EQ(partyReportFaults(db(), parties), QStringList());
    // Zen is owed his opening 100 and 608 - 200 less the debit note's 18;
    // Kay 300 less his bill of 90, with the journal's 20 and less the
    // contra's 9, in both supplier views; Jay the journal's 30; Meena owes
    // 40 + 110 + 30 - 15 - 25 + 20 - 7 as her account has it, and the
    // client ledger counts her bill less the 40 paid at the counter and no
    // voucher but her receipt.
    EXPECT_EQ(partyReports(db(), QStringLiteral("Zen")).supplierSheet, 490);
    EXPECT_EQ(partyReports(db(), QStringLiteral("Kay")).supplierSheet, 221);
    EXPECT_EQ(partyReports(db(), QStringLiteral("Kay")).supplierStatement, 221);
    EXPECT_EQ(partyReports(db(), QStringLiteral("Jay")).supplierSheet, 30);
    EXPECT_EQ(partyReports(db(), QStringLiteral("Meena")).customerStatement, 153);
    EXPECT_EQ(partyReports(db(), QStringLiteral("Meena")).ledger, 153);
    EXPECT_EQ(partyReports(db(), QStringLiteral("Meena")).clientLedger, 100);
    // The old-bill window's customer ledger counts her bills as the client
    // ledger does, as stored (110, not its line's 109.40), from the same
    // opening.
    EXPECT_EQ(customerLedger(QStringLiteral("Meena")), QStringLiteral("100"));
    // The windows show it too: Kay in the payment window's list and the
    // sheet, not in the receipt window's; Meena in the receipt window's.
    const std::map<QString, ShownFigures> shown =
        shownReports(m_state, {QStringLiteral("Kay"), QStringLiteral("Meena")});
    EXPECT_EQ(shown.at(QStringLiteral("Kay")).text(),
              QStringLiteral("ledger -221, client ledger 90, customer statement -, supplier"
                             " statement 221, supplier sheet 221, its statement 221, its bar 221"));
    EXPECT_EQ(shown.at(QStringLiteral("Meena")).text(),
              QStringLiteral("ledger 153, client ledger 100, customer statement 153, supplier"
                             " statement -, supplier sheet -, its statement -, its bar -"));
    const std::map<QString, QString> before = reports(parties);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db().exec("BEGIN"));
        const ActionResult result = c.reset(db());
        ASSERT_TRUE(result.done) << result.message().toStdString();
        EXPECT_EQ(reports(parties), before);
        EXPECT_EQ(partyReportFaults(db(), parties), QStringList());
        expectBooksBalance(db());
        ASSERT_TRUE(db().exec("ROLLBACK"));
    }
}

// A document's postings go only with it: "Delete All Type Entry" takes
// away only postings no stored document holds (left by a removal that
// missed them: a journal of 12 from Cash to Jay whose voucher is gone, the
// returns' pair of 8 of a bill of Walk In no longer stored), carrying what
// they left into the openings, so each report stands. Every bill, purchase
// and voucher keeps its pair, and the books check, which found the two,
// holds after.
TEST_F(ResetPartyReportsTest, DeleteAllTypeEntryTakesOnlyThePostingsNoDocumentHolds)
{
    pair("Journal", "Journal", "36", "Cash", "Jay", 12);
    pair("Sale", "Sale Return", "RETAIL R/99", "Sale Accounts", "Walk In", 8);
    EXPECT_NE(booksFaults(db()), QStringList());
    const QStringList parties = partiesOf(db());
    const std::map<QString, QString> before = reports(parties);
    const QString held = QStringLiteral(
        "SELECT Type, BillType, BillNo, AccName, Debit, Credit FROM AccountLedger"
        " WHERE NOT (BillNo IN ('36', 'RETAIL R/99') AND Type IN ('Journal', 'Sale'))"
        " ORDER BY 1, 2, 3, 4");
    const QStringList kept = rows(held);

    ResetOptions options;
    options.keepPriceHistory = true;
    options.allPostings = true;
    const ActionResult result = SelectiveReset::run(db(), options);
    ASSERT_TRUE(result.done) << result.message().toStdString();

    EXPECT_EQ(rows(held), kept);
    EXPECT_EQ(count("AccountLedger"), kept.size());
    EXPECT_EQ(reports(parties), before);
    EXPECT_EQ(partyReportFaults(db(), parties), QStringList());
    expectBooksBalance(db());
}
