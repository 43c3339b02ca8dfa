/*
 * Drives the window that shows an account's postings, as the ledger of a period and as the cash
 * and bank book, and follows Enter from a line to its document. The fixture posts a small set of
 * documents and registers recording windows that note in m_opened the values they are opened with.
 * A test opens the window by kind, scripts the answer where a print question will come, calls
 * build() for an account, and then reads the grid, the labels or m_opened. The last test registers
 * the program's own payment and purchase windows instead.
 */
#include "books/frmSingLedg.h"

#include "core/OpenValue.h"
#include "purchasing/FrmPurchase.h"
#include "vouchers/VoucherStore.h"
#include "vouchers/frmPayment.h"
#include "widgets/InputFilter.h"
#include "widgets/WindowHelpers.h"
#include "widgets/WindowRegistry.h"
#include "support/DatabaseFixture.h"
#include "support/RecordingWindow.h"
#include "support/ScriptedMessages.h"
#include "support/VoucherListOpening.h"
#include "support/WindowProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Cash-book and ledger postings of a small shop: DR SHARMA's retail bill
// R/142 (slip 42) and a TAX bill of the same number (slip 43) with a
// return; Zen's purchase 106, payment 100000 from Cash, receipt 100003 and
// debit note 100007 with Ram; a journal and a contra of Cash.
class FrmSingLedgTest : public DatabaseFixture, public ::testing::Test
{
protected:
    FrmSingLedgTest()
    {
        exec("INSERT INTO LedgerGroup (Name, GroupName, OpeningBal) VALUES"
             " ('DR SHARMA', 'Sundry Debtors', 0), ('Zen', 'Sundry Creditors', 1000),"
             " ('Cash', 'Cash-in-hand', 500), ('Bank', 'Bank Accounts', 0),"
             " ('Ram', 'Sundry Debtors', 0), ('Rent', 'Expenses (Indirect/Admn.)', 0)");
        // Both bills are R/142 of the same date, so the BillType of a ledger line has to decide
        // which slip opens: RETAIL is 42, TAX is 43.
        exec("INSERT INTO Sales (IssueSlipNo, BillType, BillNo, BillDate, FormDate) VALUES"
             " (42, 'RETAIL', 'R/142', '2026-04-05', '10:15:00 AM'),"
             " (43, 'TAX', 'R/142', '2026-04-05', '11:40:00 AM')");
        exec("INSERT INTO PurchaseMaster (PID, PDate, SName) VALUES (106, '2026-04-06', 'Zen')");
        pair("2026-04-05", "Sale", "RETAIL", "R/142", "DR SHARMA", "Sale Account", 52);
        pair("2026-04-05", "Sale", "TAX", "R/142", "DR SHARMA", "Sale Account", 70);
        pair("2026-04-07", "Sale", "Sale Return", "TAX R/142", "Sale Account", "DR SHARMA", 20);
        pair("2026-04-06", "Purchase", "Purchase", "106", "Purchase Account", "Zen", 900);
        pair("2026-04-07", "Payment", "Payment", "100000", "Zen", "Cash", 300);
        pair("2026-04-08", "Receipt", "Receipt", "100003", "Cash", "Zen", 40);
        // These last three dates lie outside 1 April 2026 to 31 March 2027, the period build()
        // sets by default: the debit note and the journal before it, the contra after it. They
        // show whether the window heeds the dates.
        pair("2026-03-09", "DebitNote", "DebitNote", "100007", "Zen", "Ram", 15);
        pair("2025-12-01", "Journal", "Journal", "100004", "Cash", "Rent", 5);
        pair("2027-05-01", "Contra", "Contra", "100005", "Bank", "Cash", 60);

        WindowRegistry &windows = WindowRegistry::instance();
        windows.clear();
        const QList<QLatin1String> bills = {OpenValue::SaleSlip, OpenValue::ReadOnly};
        const QList<QLatin1String> purchases = {OpenValue::PurchaseId, OpenValue::ReadOnly};
        const QList<QLatin1String> vouchers = {OpenValue::VoucherNumber, OpenValue::VoucherAccount,
                                               OpenValue::VoucherDay, OpenValue::VoucherCriterion,
                                               OpenValue::VoucherLockAccount};
        // The factory outlives this constructor, so it holds copies of name and takes; name points
        // to a string literal and stays valid. Reading m_opened with [] adds an entry when a
        // window is made, so an empty m_opened means that none was made.
        const auto record = [this, &windows](const char *name, QList<QLatin1String> takes) {
            windows.add(QLatin1String(name), [this, name, takes] {
                auto *window = new RecordingWindow(takes, m_opened[QLatin1String(name)]);
                window->setObjectName(QLatin1String(name));
                return window;
            });
        };
        record("FrmSales", bills);
        record("FrmPurchase", purchases);
        for (const char *voucher :
             {"frmPayment", "frmReceipt", "frmJournal", "frmContra", "frmDebitNote"})
            record(voucher, vouchers);
        InputFilter::install(); // as the program runs
    }
    // The ledger window goes first; its pointer is null if Esc closed it already, and deleting
    // null does nothing. The others are found by name, so the program's own windows registered by
    // the last test are deleted here too.
    ~FrmSingLedgTest() override
    {
        delete m_window.data();
        for (const char *name : {"FrmSales", "FrmPurchase", "frmPayment", "frmReceipt",
                                 "frmJournal", "frmContra", "frmDebitNote"})
            delete WindowRegistry::instance().find(QLatin1String(name));
        WindowRegistry::instance().clear();
        settle();
    }

    // Writes one posting as two rows, the debited account first: the payment gives Zen 300 and 0,
    // then Cash 0 and 300. The account is bound twice, once to fetch its group for AccType, which
    // is NULL where LedgerGroup has no such name, and once as AccName.
    void pair(const char *date, const char *type, const char *billType, const char *billNo,
              const char *debited, const char *credited, double amount)
    {
        for (const bool debit : {true, false}) {
            const char *account = debit ? debited : credited;
            exec("INSERT INTO AccountLedger (BillDate, Type, BillType, BillNo, AccType, AccName,"
                 " Debit, Credit) VALUES (?, ?, ?, ?, (SELECT GroupName FROM LedgerGroup"
                 " WHERE Name = ?), ?, ?, ?)",
                 {date, type, billType, billNo, account, account, debit ? amount : 0,
                  debit ? 0 : amount});
        }
    }

    QWidget *open(frmSingLedg::Kind kind)
    {
        m_window = new frmSingLedg(m_state, kind);
        EXPECT_TRUE(activate(m_window));
        settle();
        return m_window.data();
    }
    // The statement of `account` from `from` (1 April 2026) to 31 March 2027.
    void build(const char *account, const QDate &from = QDate(2026, 4, 1))
    {
        // The account is typed as text, so one the list does not offer can be built too, as Zen in
        // the book. The ledger's print question comes up during this call, so its answer must be
        // scripted before. A failing ASSERT here ends build() but not the test that called it.
        auto *party = child<QComboBox>(m_window, "CmbParty");
        party->setEditText(QLatin1String(account));
        child<QDateEdit>(m_window, "DTPFrom")->setDate(from);
        child<QDateEdit>(m_window, "DTPTo")->setDate(QDate(2027, 3, 31));
        click(m_window, "cmdOK");
        ASSERT_TRUE(finishRun(m_window));
        settle();
        // The run's progress took the activation for a while.
        ASSERT_TRUE(activate(m_window));
    }
    QTableView *grid() { return child<QTableView>(m_window, "Grid"); }
    QStringList lines() { return listRows(m_window, "Grid"); }
    QStringList labels()
    {
        // In order: the account's group, the opening balance and its side, the debit and credit
        // totals, the closing balance and its side.
        QStringList texts;
        for (const char *name : {"lblAcc", "lblOpnBal", "Label3", "lblDr", "lblCr", "lblClBal",
                                 "lblDC"})
            texts << text(m_window, name);
        return texts;
    }
    // Enter on the line that holds `cell` in its Vch./Bill No column.
    void enterOn(const QString &number)
    {
        // Compares the whole cell, trimmed because the numbers are shown with a blank after them,
        // so R/142 does not match TAX R/142. The first match wins; a second line of the same
        // number has to be reached by its row.
        for (int row = 0; row < grid()->model()->rowCount(); ++row) {
            if (grid()->model()->index(row, 2).data().toString().trimmed() == number) {
                grid()->setFocus();
                grid()->setCurrentIndex(grid()->model()->index(row, 1));
                QTest::keyClick(grid(), Qt::Key_Return);
                settle();
                return;
            }
        }
        ADD_FAILURE() << "no line " << number.toStdString();
    }
    QList<QVariantMap> openedIn(const char *window) { return m_opened.value(QLatin1String(window)); }

    // Turns null by itself when the window is deleted, which is how the Esc test sees that it has
    // closed.
    QPointer<QWidget> m_window;
    QHash<QString, QList<QVariantMap>> m_opened;
    ScriptedMessages m_messages;
};

QVariantMap listOf(const char *window, const char *account, const QDate &day)
{
    return voucherListOpening(window, account, day, "Account Wise").values;
}

} // namespace

// The ledger of a period: the lines with their running balance, the labels,
// "Want to Print Ledger?" (No), and the grid headed as the statement is.
TEST_F(FrmSingLedgTest, TheLedgerShowsAPeriodAndOffersToPrintIt)
{
    QWidget *window = open(frmSingLedg::Kind::Ledger);
    EXPECT_EQ(window->windowTitle(), "Ledger");
    // To starts at today, so build() sets both dates itself and the figures below do not hang on
    // the day of the run.
    EXPECT_EQ(child<QDateEdit>(window, "DTPTo")->date(), QDate::currentDate());
    EXPECT_TRUE(child<QComboBox>(window, "CmbParty")->findText("Rent") >= 0);

    m_messages.answer(Answer::No);
    build("Zen");
    EXPECT_EQ(m_messages.asked(), QStringList{"Want to Print Ledger?"});
    // The balance starts from the opening 1015, and each line adds its debit and takes off its
    // credit: 1015 - 900 = 115, 115 + 300 = 415, 415 - 40 = 375.
    EXPECT_EQ(lines(), QStringList({"06-Apr-2026|Purchase|106 |Purchase |0|900|115",
                                    "07-Apr-2026|Payment|100000 |Cash |300|0|415",
                                    "08-Apr-2026|Receipt|100003 |Cash |0|40|375"}));
    // The opening is Zen's 1000 and the 15 debited on 9 March. With 300 debited and 940 credited
    // in the period it closes at 1015 + 300 - 940 = 375.
    EXPECT_EQ(labels(), QStringList({"Sundry Creditors", "1015", "Dr", "300", "940", "375",
                                     "Dr"}))
        << "the debit note of March is in the opening";
    QStringList headings;
    for (int c = 0; c < 7; ++c)
        headings << grid()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings.join(u'|'), "Date|Type|Vch./Bill No|Account|Debit|Credit|Balance");
    EXPECT_TRUE(window->focusWidget() == grid());
    EXPECT_TRUE(shownPreviews().isEmpty());

    m_messages.answer(Answer::Yes);
    build("Zen");
    EXPECT_EQ(shownPreviews().size(), 1);
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}

// OK is the default button while To has the focus, not while the grid has
// it; Esc on the grid closes the window.
TEST_F(FrmSingLedgTest, EnterBuildsFromToAndEscClosesFromTheGrid)
{
    QWidget *window = open(frmSingLedg::Kind::Ledger);
    auto *ok = child<QPushButton>(window, "cmdOK");
    m_messages.answer(Answer::No);
    build("Cash");
    EXPECT_FALSE(ok->isDefault()) << "the grid has the focus after a build";
    child<QDateEdit>(window, "DTPTo")->setFocus();
    settle();
    EXPECT_TRUE(ok->isDefault());
    grid()->setFocus();
    settle();
    EXPECT_FALSE(ok->isDefault());
    QTest::keyClick(grid(), Qt::Key_A);
    QTest::keyClick(grid(), Qt::Key_Backspace);
    settle();
    EXPECT_TRUE(m_opened.isEmpty());
    // The window is deleted on Esc, so window and ok must not be used after this.
    QTest::keyClick(grid(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(m_window.isNull());
}

// Enter on a ledger line opens its document: bills and purchases to be
// changed, payments, receipts and journals by number, the other vouchers as
// the locked list of the line's account and day; a sale return nothing, and
// says where it opens.
TEST_F(FrmSingLedgTest, TheLedgersLinesOpenTheirDocuments)
{
    open(frmSingLedg::Kind::Ledger);
    m_messages.answer(Answer::No);
    build("DR SHARMA");
    enterOn("R/142");
    // R/142 stands on two lines and enterOn takes the first, the RETAIL bill. The values hold no
    // ReadOnly, as the ledger opens a bill to be changed.
    EXPECT_EQ(openedIn("FrmSales"), (QList<QVariantMap>{{{OpenValue::SaleSlip, qint64(42)}}}));
    grid()->setCurrentIndex(grid()->model()->index(1, 0));
    QTest::keyClick(grid(), Qt::Key_Return);
    settle();
    EXPECT_EQ(openedIn("FrmSales").value(1), QVariantMap({{OpenValue::SaleSlip, qint64(43)}}));
    enterOn("TAX R/142");
    EXPECT_EQ(m_messages.shown(), QStringList{"A sale return opens from the sale return window."});

    m_messages.answer(Answer::No);
    // From 1 March, so that the debit note of the 9th is a line of its own and not part of the
    // opening balance.
    build("Zen", QDate(2026, 3, 1));
    enterOn("106");
    EXPECT_EQ(openedIn("FrmPurchase"), (QList<QVariantMap>{{{OpenValue::PurchaseId, qint64(106)}}}));
    enterOn("100003");
    EXPECT_EQ(openedIn("frmReceipt"), (QList<QVariantMap>{{{OpenValue::VoucherNumber, 100003}}}));
    enterOn("100007");
    // The line is in Zen's ledger, yet the list opened is for Ram, the account on the other side
    // of the posting.
    EXPECT_EQ(openedIn("frmDebitNote"),
              QList<QVariantMap>{listOf("frmDebitNote", "Ram", QDate(2026, 3, 9))});
    EXPECT_EQ(m_messages.shown().size(), 1);
}

// The book: cash and bank accounts only, every posting whatever the dates,
// no print question; purchases and bills read-only, payments, receipts and
// journals by number, a contra as the list of its account's day.
TEST_F(FrmSingLedgTest, TheBookShowsEveryPostingAndOpensEveryVoucher)
{
    QWidget *window = open(frmSingLedg::Kind::Book);
    EXPECT_EQ(window->windowTitle(), "Bank Book");
    EXPECT_EQ(window->objectName(), "frmBankBook");
    auto *party = child<QComboBox>(window, "CmbParty");
    EXPECT_GE(party->findText("Bank"), 0);
    EXPECT_LT(party->findText("Zen"), 0);

    build("Cash");
    EXPECT_TRUE(m_messages.asked().isEmpty());
    // The journal of 2025 and the contra of May 2027 are listed although build() set dates that
    // leave them out. The balance starts from the account's own opening: 500 + 5 = 505, 505 - 300
    // = 205, 205 + 40 = 245, 245 - 60 = 185.
    EXPECT_EQ(lines(), QStringList({"01-Dec-2025|Journal|100004 |Rent |5|0|505",
                                    "07-Apr-2026|Payment|100000 |Zen |0|300|205",
                                    "08-Apr-2026|Receipt|100003 |Zen |40|0|245",
                                    "01-May-2027|Contra|100005 |Bank |0|60|185"}));
    EXPECT_EQ(labels(), QStringList({"Cash-in-hand", "500", "Dr", "45", "360", "185", "Dr"}));
    EXPECT_TRUE(window->focusWidget() == grid());

    enterOn("100000");
    EXPECT_EQ(openedIn("frmPayment"), (QList<QVariantMap>{{{OpenValue::VoucherNumber, 100000}}}));
    enterOn("100004");
    EXPECT_EQ(openedIn("frmJournal"), (QList<QVariantMap>{{{OpenValue::VoucherNumber, 100004}}}));
    enterOn("100005");
    EXPECT_EQ(openedIn("frmContra"),
              QList<QVariantMap>{listOf("frmContra", "Bank", QDate(2027, 5, 1))});
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();

    build("Zen"); // typed, though not listed
    enterOn("106");
    // The book adds ReadOnly, where the ledger opens the same purchase with PurchaseId alone.
    EXPECT_EQ(openedIn("FrmPurchase"),
              QList<QVariantMap>({{{OpenValue::PurchaseId, qint64(106)}, {OpenValue::ReadOnly, true}}}));
}

// In the program's own windows: the book's payment line loads the payment
// with the party first and the cash account second; its purchase line shows
// the purchase with its number frame off.
TEST_F(FrmSingLedgTest, TheBooksLinesLoadInTheirOwnWindows)
{
    // The posting is enough for the book's line, but the real payment window is checked for the
    // voucher's own boxes, so the voucher is stored as well. Zen goes in first and Cash second,
    // the order the two account boxes are checked in.
    const ActionResult saved =
        VoucherStore(db(), VoucherPolicy::payment(), QStringLiteral("RETAIL"))
            .save({"100000", QDate(2026, 4, 7), "Zen", 300.0, "Cash", 300, "April bill"});
    ASSERT_TRUE(saved.done) << saved.message().toStdString();
    exec("INSERT INTO Purchase (PID, PDate, SName, InvNo, NetAmount)"
         " VALUES (106, '2026-04-06', 'Zen', 'Z-6', 900)");
    WindowRegistry &windows = WindowRegistry::instance();
    // Registered again under the same names, these take the place of the recording windows, and
    // must do so before a line is opened.
    windows.add(QStringLiteral("frmPayment"), [this] { return new frmPayment(m_state); });
    windows.add(QStringLiteral("FrmPurchase"), [this] { return new FrmPurchase(m_state); });

    open(frmSingLedg::Kind::Book);
    build("Cash");
    enterOn("100000");
    QWidget *payment = windows.find(QStringLiteral("frmPayment"));
    ASSERT_NE(payment, nullptr);
    EXPECT_EQ(text(payment, "TxtRecieptNo"), "100000");
    EXPECT_EQ(text(payment, "CmbCustomer"), "Zen");
    EXPECT_EQ(text(payment, "CmbCustomerCr"), "Cash");

    build("Zen");
    enterOn("106");
    QWidget *purchase = windows.find(QStringLiteral("FrmPurchase"));
    ASSERT_NE(purchase, nullptr);
    EXPECT_EQ(text(purchase, "TxtPID"), "106");
    EXPECT_EQ(text(purchase, "txtInvNo"), "Z-6");
    EXPECT_FALSE(enabled(purchase, "FramP"));
    EXPECT_TRUE(m_messages.shown().isEmpty()) << m_messages.lastShown().toStdString();
}
