/*
 * Runs both receipt windows, frmReceipt and FrmReceiptS, which store in one Receipt table, share
 * one series of numbers and post to the same ledger. The fixture registers a factory for each, and
 * receive() enters a complete receipt in either of them. The tests then compare everything(), the
 * receipts followed by their postings, with m_ramIntoCash or with an empty list. A receipt is the
 * mirror of a payment: the receiving account is debited and the party credited. As elsewhere, an
 * answer must be queued before the click that asks, and a question without one counts as No.
 */
#include "VouchersFixture.h"

#include "widgets/InputFilter.h"
#include "widgets/PagedList.h"
#include "widgets/WindowRegistry.h"
#include "support/WindowProbe.h"
#include "vouchers/FrmReceiptS.h"
#include "vouchers/VoucherLinks.h"
#include "vouchers/frmReceipt.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

namespace {

// Both receipt windows, registered as the program registers them, over the
// customer 'Ram' and the fixture's cash and bank.
class frmReceiptTest : public VouchersFixture
{
protected:
    frmReceiptTest()
    {
        // The base fixture has only a supplier, cash and bank; a receipt needs a customer to
        // credit.
        account(QStringLiteral("Ram"), QStringLiteral("Sundry Debtors"));
        WindowRegistry::instance().clear();
        WindowRegistry::instance().add(QStringLiteral("frmReceipt"),
                                       [this] { return new frmReceipt(m_state); });
        WindowRegistry::instance().add(QStringLiteral("FrmReceiptS"),
                                       [this] { return new FrmReceiptS(m_state); });
    }
    ~frmReceiptTest() override
    {
        // A test may have opened one window, both or the same one twice; what the registry finds
        // under each name is deleted before the factories are cleared.
        for (const char *name : {"frmReceipt", "FrmReceiptS"})
            delete WindowRegistry::instance().find(QLatin1String(name));
        WindowRegistry::instance().clear();
    }

    static QWidget *open(const char *name)
    {
        QWidget *window = WindowRegistry::instance().open(QLatin1String(name));
        settle();
        return window;
    }

    static void pick(QWidget *window, const char *list, const QString &name)
    {
        auto *box = child<QComboBox>(window, list);
        // The text is set as well as the index, and before activated() is sent, so that a handler
        // reading the edit box already finds the new name.
        box->setCurrentIndex(box->findText(name));
        box->setEditText(name);
        emit box->activated(box->currentIndex());
        settle();
    }
    static void leave(QWidget *window, const char *name)
    {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(child<QWidget>(window, name), &event);
    }
    // Entering a control is an event of its own here: for a loaded receipt it empties the
    // receiving account and shows a hint.
    static void enter(QWidget *window, const char *name)
    {
        QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(child<QWidget>(window, name), &event);
    }

    // Receives `amount` from 'Ram' into 'Cash' as typed into the window.
    static void receive(QWidget *window, const QString &amount)
    {
        // The order counts. The amount stands before the second list is left, since it is copied
        // then, and that list is entered before the pick, since entering can empty it.
        child<QDateEdit>(window, "DTPDate")->setDate(march5());
        pick(window, "CmbCustomer", QStringLiteral("Ram"));
        leave(window, "CmbCustomer");
        type(window, "TxtAmount", amount);
        enter(window, "CmbCustomerCr");
        pick(window, "CmbCustomerCr", QStringLiteral("Cash"));
        leave(window, "CmbCustomerCr");
        type(window, "TxtRemarks", QStringLiteral("Part payment"));
        click(window, "CmdAdd");
        settle();
    }

    // Receipt rows come first and postings after them, which is the order m_ramIntoCash is written
    // in.
    QStringList everything()
    {
        return rows(QStringLiteral("SELECT ChequeNo, PayDate, Customer, PayAmt, Description FROM Receipt ORDER BY ChequeNo")) + postings();
    }

    // One receipt of 2500 as stored: the row, then 'Cash' debited, then 'Ram' credited. The debit
    // leads because postings() sorts by falling debit.
    const QStringList m_ramIntoCash = {
        "100000|2026-03-05|Ram|2500|Part payment",
        "2026-03-05|Receipt|Receipt|100000|Cash-in-hand|Cash|2500|0",
        "2026-03-05|Receipt|Receipt|100000|Sundry Debtors|Ram|0|2500"};
};

} // namespace

// Both windows are opened before anything is saved, so both propose 100000 and the second save
// runs into the first one's number.
TEST_F(frmReceiptTest, SavesOnOneSeriesAndConfirmsOnlyInTheBillsWindow)
{
    QWidget *bills = open("frmReceipt");
    QWidget *vouchers = open("FrmReceiptS");
    ASSERT_TRUE(bills && vouchers);
    EXPECT_EQ(bills->windowTitle(), "Receipt");
    EXPECT_EQ(vouchers->windowTitle(), "Payment Receipt");
    EXPECT_EQ(text(bills, "TxtRecieptNo"), "100000");
    EXPECT_EQ(text(vouchers, "TxtRecieptNo"), "100000");

    receive(bills, QStringLiteral("2500"));
    EXPECT_EQ(m_messages.shown(), QStringList{"Receipt Saved!"});
    // Money coming in cannot take 'Cash' below nothing, and the number is free, so nothing is
    // asked.
    EXPECT_EQ(m_messages.asked(), QStringList());
    EXPECT_EQ(everything(), m_ramIntoCash);
    EXPECT_EQ(text(bills, "TxtRecieptNo"), "100001");
    EXPECT_EQ(text(bills, "CmbCustomer"), "Ram");
    expectBooksBalance(db());

    // The other window still proposes the taken number: its save asks, and
    // No changes nothing.
    receive(vouchers, QStringLiteral("2500"));
    EXPECT_EQ(m_messages.asked(),
              QStringList{"A Cheque already exist with this Cheque no. Want to update that one"});
    EXPECT_EQ(everything(), m_ramIntoCash);
    m_messages.answer(Answer::Yes);
    // After the No the entry is still in the window, so a second click is enough to save it.
    click(vouchers, "CmdAdd");
    settle();
    // The replaced receipt has the same values, so the rows must look untouched. Postings added
    // instead of replaced would show as four lines.
    EXPECT_EQ(everything(), m_ramIntoCash);
    EXPECT_EQ(m_messages.shown(), QStringList{"Receipt Saved!"}) << "no message after its save";
    EXPECT_EQ(text(vouchers, "TxtRecieptNo"), "100001");
    // Nothing was sold to 'Ram', so the 2500 received stands wholly in his favour: "Cr". Counting
    // the receipt twice would give 5000.
    EXPECT_EQ(text(vouchers, "lblClBal"), "2500");
    EXPECT_EQ(text(vouchers, "lblDC"), "Cr");
    expectBooksBalance(db());
}

// Covers an update that changes nothing, and one refused because the receiving account has been
// emptied.
TEST_F(frmReceiptTest, ALedgerOpensAReceiptByItsNumberForUpdating)
{
    receive(open("FrmReceiptS"), QStringLiteral("2500"));
    ASSERT_EQ(everything(), m_ramIntoCash);

    QWidget *window = VoucherLinks::openVoucher(QStringLiteral("Receipt"), 100000);
    ASSERT_NE(window, nullptr);
    settle();
    // The receipt was entered in FrmReceiptS, yet opening it by number leads to frmReceipt; the
    // shared table makes that possible.
    EXPECT_EQ(window->objectName(), "frmReceipt");
    EXPECT_EQ(text(window, "CmbCustomer"), "Ram");
    EXPECT_EQ(text(window, "CmbCustomerCr"), "Cash");
    EXPECT_EQ(text(window, "TxtAmount"), "2500");
    EXPECT_EQ(text(window, "CmdAdd"), "&Update");

    // Saved without entering the second list, so the account that was loaded is kept.
    click(window, "CmdAdd");
    settle();
    EXPECT_EQ(everything(), m_ramIntoCash);
    EXPECT_EQ(m_messages.lastShown(), "Receipt Saved!");

    // Opened again, the receiving account must be picked afresh once its list
    // is entered.
    VoucherLinks::openVoucher(QStringLiteral("Receipt"), 100000);
    settle();
    // Entering empties the account, and the hint shows only while the list has the focus. Leaving
    // without a pick keeps it empty, so the update below is refused and the stored receipt stays
    // as it was.
    enter(window, "CmbCustomerCr");
    EXPECT_EQ(text(window, "CmbCustomerCr"), "");
    EXPECT_TRUE(shown(window, "lblMessage"));
    leave(window, "CmbCustomerCr");
    EXPECT_FALSE(shown(window, "lblMessage"));
    click(window, "CmdAdd");
    EXPECT_EQ(m_messages.lastShown(), "Please Select Account from the list...");
    EXPECT_EQ(everything(), m_ramIntoCash);
    expectBooksBalance(db());
}

TEST_F(frmReceiptTest, TheShortFormKeepsThePartyAndADeleteKeepsTheCash)
{
    // 'Cash' appears as a customer only so that the list has a row to leave out.
    exec(QStringLiteral("INSERT INTO Receipt (ChequeNo, PayDate, Customer, PayAmt) VALUES"
                        " (100000, '2026-03-01', 'Ram', 100), (100001, '2026-03-02', 'Cash', 50)"));
    QWidget *window = VoucherLinks::openList(QStringLiteral("Receipt"), QStringLiteral("Ram"),
                                             march5(), QStringLiteral("Date Wise"), true);
    ASSERT_NE(window, nullptr);
    settle();
    EXPECT_FALSE(enabled(window, "CmbCustomer"));
    PagedListModel *grid = child<PagedList>(window, "Grid")->list();
    ASSERT_EQ(grid->dataRowCount(), 1);
    // The number is in column 0 here, while the payment window's list has it in column 1.
    EXPECT_EQ(grid->value(0, 0).toString(), "100000");
    // Row 1 would follow the only data row, so this shows that the list ends without a totals row.
    EXPECT_FALSE(grid->isTotalsRow(1));

    type(window, "TxtRecieptNo", QStringLiteral("100002"));
    type(window, "TxtAmount", QStringLiteral("40"));
    enter(window, "CmbCustomerCr");
    pick(window, "CmbCustomerCr", QStringLiteral("Bank"));
    leave(window, "CmbCustomerCr");
    // No answer is queued: a receipt into 'Bank' under a free number has nothing to ask, unlike a
    // payment out of it.
    click(window, "CmdAdd");
    settle();
    EXPECT_EQ(count("Receipt"), 3);
    EXPECT_EQ(text(window, "CmbCustomer"), "Ram");

    m_messages.answer(Answer::Yes); // "Want To Continue..."
    // The save has cleared the entry, so the number, amount and account are put in again before
    // the delete.
    type(window, "TxtRecieptNo", QStringLiteral("100002"));
    type(window, "TxtAmount", QStringLiteral("40"));
    pick(window, "CmbCustomerCr", QStringLiteral("Bank"));
    leave(window, "CmbCustomerCr");
    click(window, "CmdDelete");
    settle();
    EXPECT_EQ(count("Receipt"), 2);
    EXPECT_EQ(text(window, "CmbCustomer"), "Ram");
    EXPECT_FALSE(enabled(window, "CmbCustomer"));
    // A delete resets only part of the window: the receiving account and its copied amount stay,
    // the typed amount is emptied.
    EXPECT_EQ(text(window, "CmbCustomerCr"), "Bank");
    EXPECT_EQ(text(window, "TxtAmountCr"), "40");
    EXPECT_EQ(text(window, "TxtAmount"), "");
    expectBooksBalance(db());
}

// The trigger lets the debit to 'Cash' through and refuses the credit to 'Ram', so the save fails
// halfway. The receipt row and the first posting must be undone with it.
TEST_F(frmReceiptTest, AFailedSaveIsNeverConfirmed)
{
    QWidget *window = open("frmReceipt");
    exec(QStringLiteral("CREATE TRIGGER refuseCredit BEFORE INSERT ON AccountLedger"
                        " WHEN NEW.Credit > 0 BEGIN SELECT RAISE(ABORT, 'ledger locked'); END"));
    receive(window, QStringLiteral("2500"));
    // Looks through every message shown, since a confirmation followed by the error would escape a
    // check of the last one.
    EXPECT_FALSE(m_messages.shown().contains("Receipt Saved!"));
    EXPECT_TRUE(m_messages.lastShown().contains("ledger locked"));
    EXPECT_EQ(everything(), QStringList());
    EXPECT_EQ(text(window, "TxtAmount"), "2500") << "what was typed stays";
    expectBooksBalance(db());
}

TEST_F(frmReceiptTest, TheChatButtonNeedsTheMobileNumberAndEscClosesFromTheBoxes)
{
    InputFilter::install(); // Esc goes through it, as the program runs
    account(QStringLiteral("Ram & Sons"), QStringLiteral("Sundry Debtors"));
    // account() sets no mobile number, so it is added here. 'Ram' stays without one for the
    // opposite case.
    exec(QStringLiteral("UPDATE LedgerGroup SET MobileNo = '9876543210' WHERE Name = 'Ram & Sons'"));
    auto *window = qobject_cast<frmReceipt *>(open("frmReceipt"));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(enabled(window, "cmdWA"));
    pick(window, "CmbCustomer", QStringLiteral("Ram & Sons"));
    EXPECT_TRUE(enabled(window, "cmdWA"));
    // The address puts 91 before the ten stored digits. The "&" of the name has to appear as %26,
    // since a plain one would end the value within the address.
    EXPECT_TRUE(window->chatAddress().contains("919876543210"));
    EXPECT_TRUE(window->chatAddress().contains("%26"));
    // The button must follow each change of customer; 'Ram' has no number, so it goes off again.
    pick(window, "CmbCustomer", QStringLiteral("Ram"));
    EXPECT_FALSE(enabled(window, "cmdWA"));

    // A click with no criterion loads nothing but takes the update captions.
    QTest::mouseClick(child<PagedList>(window, "Grid")->viewport(), Qt::LeftButton);
    EXPECT_EQ(text(window, "CmdAdd"), "&Update");
    EXPECT_EQ(text(window, "CmdExit"), "&Cancel");

    // Esc closes the window from the amount box but not from the remarks, so both are tried, the
    // one that leaves it open first.
    QTest::keyClick(child<QWidget>(window, "TxtRemarks"), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(child<QWidget>(window, "TxtAmount"), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(window->isVisible());
}
